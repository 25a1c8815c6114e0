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
std::pair<qsizetype, qsizetype> trimmedRange(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return {begin, end};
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
