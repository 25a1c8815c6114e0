#pragma once

#include "language.h"

#include <QString>

#include <vector>

namespace qbx {

// Which window's components an entry of the caption set writes.
enum class CaptionTarget {
    PrintWindow,      // component by name
    ResultGridHeader, // row 0 of the results board, by column
    ListGridHeader,   // row 0 of the competitor list, by column
    DetailLabels,     // label column of the detail window, by row
};

struct CaptionEntry {
    CaptionTarget target;
    QString component; // print window only
    int index;         // column or row; -1 for named components
    QString text;
};

// A window that writes the entries of the caption set aimed at it.
class CaptionHolder {
public:
    virtual ~CaptionHolder() = default;
    virtual void applyCaption(const CaptionEntry &entry) = 0;
};

// Every fixed text of the printed reports by number, in `language`; " błąd " for None or
// for a number the table does not hold.
QString printText(int id, Language language);

struct PrintTextEntry {
    int id;
    const char16_t *text;
};
const std::vector<PrintTextEntry> &polishPrintTexts();
// The same ids with the same lengths and word columns, so that every report keeps its layout.
const std::vector<PrintTextEntry> &englishPrintTexts();
const std::vector<PrintTextEntry> &germanPrintTexts();
// The table of `language`; empty for None.
const std::vector<PrintTextEntry> &printTexts(Language language);

// One caption of a set as it is written down: the target, the component (print window
// only) or the column or row, and the text.
struct CaptionRow {
    CaptionTarget target;
    const char *component;
    int index;
    const char16_t *text;
};

// The Polish captions in the order they are written.
const std::vector<CaptionEntry> &polishCaptionSet();
const std::vector<CaptionEntry> &englishCaptionSet();
const std::vector<CaptionEntry> &germanCaptionSet();
// The set of `language`; the Polish one for None.
const std::vector<CaptionEntry> &captionSet(Language language);
// The entries of a set from its rows.
std::vector<CaptionEntry> captionsFrom(const std::vector<CaptionRow> &rows);

} // namespace qbx
