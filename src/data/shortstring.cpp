#include "shortstring.h"

namespace qbx {

QByteArray trimmedBytes(QByteArrayView bytes) {
    // Bytes are compared unsigned: the letters of the upper half are never trimmed.
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    auto low = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]) <= 32; };
    while (begin < end && low(begin))
        ++begin;
    while (end > begin && low(end - 1))
        --end;
    return bytes.sliced(begin, end - begin).toByteArray();
}

QString trimmedText(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace qbx
