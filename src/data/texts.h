#pragma once

#include "language.h"

#include <QString>

#include <vector>

namespace qbx {

// A fixed text of the windows, messages and screen cells with its English and German
// forms. The Polish text names the entry: it is the one the code writes.
struct TextEntry {
    const char16_t *polish;
    const char16_t *english;
    const char16_t *german;
};

// Every such text, one entry each; blanks at either end keep their meaning in every language.
const std::vector<TextEntry> &fixedTexts();

// `polish` in `language` (Polish for None). A text with no entry stays Polish.
QString textIn(Language language, const char16_t *polish);

// The one of a table row's three texts that `language` reads (Polish for None). The texts
// are literals of a table, kept to the end: the string holds them, not a copy.
QString textOfRow(Language language, const char16_t *polish, const char16_t *english,
                  const char16_t *german);

} // namespace qbx
