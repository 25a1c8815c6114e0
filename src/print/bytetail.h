#pragma once

#include <QByteArray>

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

    ByteTail &operator<<(std::string_view text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
        return *this;
    }
    ByteTail &operator<<(char c) {
        *at_++ = c;
        return *this;
    }
    ByteTail &operator<<(std::int64_t value) {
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
    static char *room(QByteArray &out, qsizetype most) {
        const qsizetype at = out.size();
        out.resize(at + most);
        return out.data() + at;
    }

    QByteArray &out_;
    char *at_;
};

} // namespace qbx
