#pragma once

// What the results targets share: the choices an input opens with, and the class decoded
// from the bytes behind them as the loader decodes a file.

#include "classdata.h"
#include "recordlayout.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace qbxfuzz {

// An input read from its front: first its choices, one byte each, then the file.
class Input {
public:
    Input(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    // One of `count` choices (count > 0); 0 once the input is used up, so a short input is
    // still a valid one.
    int choose(int count) {
        if (size_ == 0)
            return 0;
        const int choice = *data_ % count;
        ++data_;
        --size_;
        return choice;
    }
    // A work mode: V, O or H.
    std::int32_t mode() { return choose(3) + 1; }

    const std::uint8_t *data() const { return data_; }
    std::size_t size() const { return size_; }

    // The rest as the table a loader reads: padded with zeros or cut to one table.
    std::shared_ptr<qbx::ClassData> decode(std::int32_t mode) const {
        static QByteArray table(qbx::layout::fileSize, '\0');
        const std::size_t used = std::min(size_, std::size_t(qbx::layout::fileSize));
        if (used > 0)
            std::memcpy(table.data(), data_, used);
        std::memset(table.data() + used, 0, std::size_t(qbx::layout::fileSize) - used);
        return qbx::decodeClass(table, mode);
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
};

// A failed check: libFuzzer keeps the input that made it.
[[noreturn]] inline void fail(const char *what) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}
inline void check(bool ok, const char *what) {
    if (!ok)
        fail(what);
}

} // namespace qbxfuzz
