#pragma once

#include "classdata.h"
#include "language.h"

#include <QString>

namespace qbx {

// The file names suggested when a report is saved as PDF: the class, the report and its
// group, heat or competitor ("V3.5_grupa1_bieg1.pdf"), in the words of `language`, safe to
// use as one file name.
QString startListFileName(const ClassData &c, int group, Language language = Language::Polish);
// heat is 0-based, as the print window's heat buttons count.
QString heatResultsFileName(const ClassData &c, int group, int heat,
                            Language language = Language::Polish);
QString finalResultsFileName(const ClassData &c, Language language = Language::Polish);
QString summaryFileName(const ClassData &c, int group, Language language = Language::Polish);
QString beforeFinalFileName(const ClassData &c, Language language = Language::Polish);
// heat is 0-based; the final's analysis is group 0, heat 0.
QString analysisFileName(const ClassData &c, int group, int heat,
                         Language language = Language::Polish);
// heat is 1..4; the competitor by start number.
QString lapSheetFileName(const ClassData &c, int group, int slot, int heat,
                         Language language = Language::Polish);

// `text` as part of a file name: no folder separators, blanks, control or shell-special
// characters, and no leading dot.
QString fileNamePart(const QString &text);

} // namespace qbx
