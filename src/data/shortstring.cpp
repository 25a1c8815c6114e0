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

// By pointers: every field of every row is trimmed, most of them padded with blanks.
QStringView trimmedView(QStringView text) {
    const QChar *begin = text.begin();
    const QChar *end = text.end();
    while (begin != end && begin->unicode() <= 32)
        ++begin;
    while (end != begin && end[-1].unicode() <= 32)
        --end;
    return {begin, end};
}

QString trimmedText(const QString &text) {
    const QStringView whole(text);
    const QStringView kept = trimmedView(whole);
    return text.mid(kept.data() - whole.data(), kept.size());
}

QString trimmedText(QString &&text) {
    const QStringView whole(text);
    const QStringView kept = trimmedView(whole);
    const qsizetype begin = kept.data() - whole.data();
    const qsizetype end = begin + kept.size();
    if (!text.isDetached() || (begin == 0 && end == text.size()))
        return text.mid(begin, end - begin);
    text.truncate(end);
    text.remove(0, begin);
    return std::move(text);
}

} // namespace qbx
