#pragma once

#include "codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace qbx {

// Removes every character at or below the blank (code 32) at both ends.
QByteArray trimmedBytes(QByteArrayView bytes);
QString trimmedText(const QString &text);
// The same as a view of the text: nothing copied.
QStringView trimmedView(QStringView text);
// The same, cut in place when the text is not shared: no copy of its own.
QString trimmedText(QString &&text);

// A length-prefixed single-byte string of fixed capacity, kept as the file's
// bytes so that every character can be shown exactly as the timing program wrote it.
template <int Capacity> struct ShortString {
    static constexpr int capacity = Capacity;

    std::uint8_t length = 0;
    std::array<char, Capacity> chars{};

    // The stored bytes in place; a length past the capacity reads as the capacity.
    QByteArrayView view() const { return {chars.data(), std::min<int>(length, Capacity)}; }
    QByteArray bytes() const { return view().toByteArray(); }
    QString text() const;
    // Room for the decoded characters, and the text decoded into it: for a text that is only
    // copied on, as every row of a report does with the names.
    using Buffer = std::array<char16_t, Capacity>;
    QStringView decoded(Buffer &buffer) const { return decodeCp1250(view(), buffer.data()); }
    // Nothing but characters at or below the blank; asked for every competitor of a ranking,
    // so it looks at the bytes in place.
    bool isBlank() const {
        const QByteArrayView v = view();
        return std::all_of(v.begin(), v.end(),
                           [](char c) { return static_cast<unsigned char>(c) <= 32; });
    }

    // Stores at most Capacity bytes; the bytes behind the new length are left as they are.
    void assign(QByteArrayView value) {
        const auto n = std::min<qsizetype>(value.size(), Capacity);
        std::copy_n(value.data(), n, chars.data());
        length = static_cast<std::uint8_t>(n);
    }
    void clear() { length = 0; }
};

template <int Capacity> QString ShortString<Capacity>::text() const {
    // Straight from the record: every field of every row is decoded.
    return decodeCp1250(view());
}

} // namespace qbx
