#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace qbx {

// Fails with a message naming the missing code page; call it once at start-up.
bool codePageAvailable();
QString codePageFailureText();

// One character per byte, in both directions. Characters that Windows-1250 has
// no byte for become '?'.
QString decodeCp1250(QByteArrayView bytes);
// The same into `into`, which has room for a character per byte: for a text that is only
// looked at, no string of its own.
QStringView decodeCp1250(QByteArrayView bytes, char16_t *into);
QByteArray encodeCp1250(const QString &text);

} // namespace qbx
