#pragma once

#include <QByteArray>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qbx {

// Writes at the end of a byte array through a pointer, in room made once for a whole
// element: SVG and HTML are written a few bytes at a time, and an append of its own for each
// piece costs more than its bytes. The room asked for must hold everything written; what is
// left of it is cut off when the tail goes.
class ByteTail {
public:
    ByteTail(QByteArray &out, qsizetype most) : out_(out), at_(room(out, most)) {}
    ~ByteTail() {
        // Past the room, bytes went where the array holds nothing of its own: stop before
        // anything reads them.
        if (at_ > out_.constData() + out_.size())
            qFatal("ByteTail: more written than the room asked for");
        out_.truncate(at_ - out_.constData());
    }
    ByteTail(const ByteTail &) = delete;
    ByteTail &operator=(const ByteTail &) = delete;

    // The longest number written: "-9223372036854775808".
    static constexpr qsizetype numberSize = 20;

    // Inlined always, as put: most pieces are literals, whose copies then fold to a few words.
    [[gnu::always_inline]] ByteTail &operator<<(std::string_view text) {
        put(text.data(), text.size());
        return *this;
    }
    ByteTail &operator<<(char c) {
        *at_++ = c;
        return *this;
    }
    ByteTail &operator<<(std::int64_t value) {
        // Most numbers are a chart's coordinates, below 10,000: their four digits made in a
        // word and stored at once, the leading zeros shifted out (the room holds numberSize).
        if (value >= 0 && value < 10000) {
            static_assert(std::endian::native == std::endian::little);
            const auto v = std::uint32_t(value);
            const int digits = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
            const std::uint32_t word = (v / 1000 | (v / 100 % 10) << 8 | (v / 10 % 10) << 16 |
                                        (v % 10) << 24 | 0x30303030u) >>
                                       (8 * (4 - digits));
            std::memcpy(at_, &word, 4);
            at_ += digits;
            return *this;
        }
        at_ = std::to_chars(at_, at_ + numberSize, value).ptr;
        return *this;
    }
    ByteTail &operator<<(int value) { return *this << std::int64_t(value); }
    // A character of the basic plane but a surrogate as UTF-8 (at most 3 bytes).
    void utf8(char16_t u) {
        if (u < 0x80) {
            *at_++ = char(u);
        } else if (u < 0x800) {
            *at_++ = char(0xC0 | (u >> 6));
            *at_++ = char(0x80 | (u & 0x3F));
        } else {
            *at_++ = char(0xE0 | (u >> 12));
            *at_++ = char(0x80 | ((u >> 6) & 0x3F));
            *at_++ = char(0x80 | (u & 0x3F));
        }
    }

private:
    // Copied a word at a time, the last word over the one before where the bytes do not fill
    // it: a piece of markup is a few to some dozens of bytes, and a call of memcpy for each
    // costs more than its copying.
    [[gnu::always_inline]] void put(const char *from, std::size_t size) {
        if (size >= 8) {
            for (std::size_t i = 0; i + 8 < size; i += 8)
                std::memcpy(at_ + i, from + i, 8);
            std::memcpy(at_ + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(at_, from, 4);
            std::memcpy(at_ + size - 4, from + size - 4, 4);
        } else if (size > 0) {
            at_[0] = from[0];
            at_[size / 2] = from[size / 2];
            at_[size - 1] = from[size - 1];
        }
        at_ += size;
    }

    static char *room(QByteArray &out, qsizetype most) {
        const qsizetype at = out.size();
        out.resize(at + most);
        return out.data() + at;
    }

    QByteArray &out_;
    char *at_;
};

} // namespace qbx
