#pragma once

#include <QString>

namespace qbx {

// The file names suggested when a report is saved as PDF: the class, the report and its
// group, heat or competitor ("V3.5_grupa1_bieg1.pdf"), safe to use as one file name.
QString startListFileName(int group);
// heat is 0-based, as the print window's heat buttons count.
QString heatResultsFileName(int group, int heat);
QString finalResultsFileName();
QString summaryFileName(int group);
QString beforeFinalFileName();
// heat is 1..4; the competitor by start number.
QString lapSheetFileName(int group, int slot, int heat);

// `text` as part of a file name: no folder separators, blanks, control or shell-special
// characters, and no leading dot.
QString fileNamePart(const QString &text);

} // namespace qbx
