#pragma once

#include "shortstring.h"

#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

// Readers of the fields of the results and configuration files; internal to src/data.
// The caller makes sure the bytes hold the field.
namespace qbx {

inline std::int32_t readInt32(QByteArrayView b, int offset) {
    return qFromLittleEndian<std::int32_t>(b.data() + offset);
}

inline double readDouble(QByteArrayView b, int offset) {
    const auto bits = qFromLittleEndian<std::uint64_t>(b.data() + offset);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

template <int Cap> void readString(QByteArrayView b, int offset, ShortString<Cap> &s) {
    std::memcpy(s.chars.data(), b.data() + offset + 1, Cap);
    // A length beyond the capacity can only come from a damaged file: cut it.
    s.length = std::min<std::uint8_t>(static_cast<std::uint8_t>(b[offset]), Cap);
}

template <std::size_t N>
void readInts(QByteArrayView b, int offset, std::array<std::int32_t, N> &out) {
    for (std::size_t i = 0; i < N; ++i)
        out[i] = readInt32(b, offset + 4 * int(i));
}

template <std::size_t N>
void readDoubles(QByteArrayView b, int offset, std::array<double, N> &out) {
    for (std::size_t i = 0; i < N; ++i)
        out[i] = readDouble(b, offset + 8 * int(i));
}

} // namespace qbx
