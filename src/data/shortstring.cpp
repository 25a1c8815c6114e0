#include "shortstring.h"

#include <utility>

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

namespace {

// Where the text is left when every character at or below the blank is cut off both ends.
// By pointers: every field of every row is trimmed, most of them padded with blanks.
std::pair<qsizetype, qsizetype> trimmedRange(const QString &text) {
    const QChar *const data = text.constData();
    const QChar *begin = data;
    const QChar *end = data + text.size();
    while (begin != end && begin->unicode() <= 32)
        ++begin;
    while (end != begin && end[-1].unicode() <= 32)
        --end;
    return {begin - data, end - data};
}

} // namespace

QString trimmedText(const QString &text) {
    const auto [begin, end] = trimmedRange(text);
    return text.mid(begin, end - begin);
}

QString trimmedText(QString &&text) {
    const auto [begin, end] = trimmedRange(text);
    if (!text.isDetached() || (begin == 0 && end == text.size()))
        return text.mid(begin, end - begin);
    text.truncate(end);
    text.remove(0, begin);
    return std::move(text);
}

} // namespace qbx
