#pragma once

#include <QByteArray>
#include <QStringView>

namespace qbx {

class ByteTail;

// Text that needs no escaping (the site's own words, numbers, times) as UTF-8.
void appendText(QByteArray &out, QStringView text);

// The room escaped text may take: "&quot;" the longest for a character.
inline constexpr qsizetype escapedSize = 6;

// Text for an element's content or a quoted attribute, as UTF-8: markup characters escaped,
// and the control characters a results file may hold (which no HTML page may) shown as
// U+FFFD, as are surrogates, so that every character left is one of the basic plane.
// `tail` must have room for escapedSize bytes a character.
void putEscaped(ByteTail &tail, QStringView text);
void appendEscaped(QByteArray &out, QStringView text);

} // namespace qbx
