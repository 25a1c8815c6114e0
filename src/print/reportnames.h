#pragma once

#include "classdata.h"

#include <QString>

namespace qbx {

// The file names suggested when a report is saved as PDF: the class, the report and its
// group, heat or competitor ("V3.5_grupa1_bieg1.pdf"), safe to use as one file name.
QString startListFileName(const ClassData &c, int group);
// heat is 0-based, as the print window's heat buttons count.
QString heatResultsFileName(const ClassData &c, int group, int heat);
QString finalResultsFileName(const ClassData &c);
QString summaryFileName(const ClassData &c, int group);
QString beforeFinalFileName(const ClassData &c);
// heat is 0-based; the final's analysis is group 0, heat 0.
QString analysisFileName(const ClassData &c, int group, int heat);
// heat is 1..4; the competitor by start number.
QString lapSheetFileName(const ClassData &c, int group, int slot, int heat);

// `text` as part of a file name: no folder separators, blanks, control or shell-special
// characters, and no leading dot.
QString fileNamePart(const QString &text);

} // namespace qbx
