#pragma once

// What the results targets share: the choices an input opens with, and the class decoded
// from the bytes behind them as the loader decodes a file.

#include "classdata.h"
#include "language.h"
#include "recordlayout.h"
#include "resultsfile.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace qbxfuzz {

// The languages of the reports, the site and the charts: one line a language.
inline constexpr qbx::Language languages[] = {
    qbx::Language::Polish,
    qbx::Language::English,
    qbx::Language::German,
};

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
    qbx::Language language() { return languages[std::size_t(choose(int(std::size(languages))))]; }

    const std::uint8_t *data() const { return data_; }
    std::size_t size() const { return size_; }

    // The rest as the table a loader reads, padded with zeros or cut to one table, decoded
    // as decodeClass does (records, normalisation, class name) but into one class kept for
    // the process: a fresh one per input costs more than everything a target does with it.
    // Valid until the next decode.
    const qbx::ClassData &decode(std::int32_t mode) const {
        static auto *const c = new qbx::ClassData;
        c->workMode = mode;
        if (!qbx::decodeTable(table(), c->groups))
            std::abort();
        qbx::normaliseGroups(c->groups);
        c->className = qbx::takeClassName(c->groups);
        return *c;
    }

    // The bytes of the table: the input's own when it holds one whole. A short input is
    // padded once, whoever asks how often; choices taken after that do not move it.
    QByteArrayView table() const {
        if (!table_.isNull())
            return table_;
        if (size_ >= std::size_t(qbx::layout::fileSize)) {
            table_ = QByteArrayView(data_, qsizetype(qbx::layout::fileSize));
            return table_;
        }
        // Zeros behind what the inputs before held: only those bytes are cleared again.
        static QByteArray padded(qbx::layout::fileSize, '\0');
        static std::size_t held = 0;
        if (size_ > 0)
            std::memcpy(padded.data(), data_, size_);
        if (held > size_)
            std::memset(padded.data() + size_, 0, held - size_);
        held = size_;
        table_ = padded;
        return table_;
    }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    mutable QByteArrayView table_;
};

// The class of the ranking, view and report targets: a base table and patches over it, so
// that an input is a few hundred bytes where a results file is 404,096, and only the records
// it touches are decoded again.
//
// After the choices: a byte choosing the base (0 all zeros, 1 all 0xFF, 2..5 generated
// classes of the work mode: seed 1; seed 2 complete; seed 3 with one qualifying group; seed
// 2026 with three qualifying groups complete, the class the damaged-file tests patch), then
// patches to the end of the input: the record (1 byte, mod 112), the offset in it (2 bytes
// little-endian, mod 3608), a length byte and that many bytes, cut at the record's end.
class PatchedClass {
public:
    static constexpr int baseCount = 6;

    const qbx::ClassData &build(Input &in, std::int32_t mode);
    // The bytes of the file the last build decoded.
    QByteArrayView fileBytes() const { return last_->patchedBytes; }

private:
    // A base, and the class of the last input built on it: only the records that input
    // patched, and the group headers the class name is taken from, differ from the base. A
    // whole copy per input costs more than the statistics or a report.
    struct Base {
        QByteArray bytes;
        std::unique_ptr<qbx::GroupTable> decoded; // normalised, the class name not taken
        QByteArray patchedBytes;
        std::unique_ptr<qbx::ClassData> patched;
        std::bitset<qbx::layout::recordsRead> changed;        // the records that input patched
        std::vector<std::pair<qsizetype, qsizetype>> written; // its bytes: offset, length
    };
    Base &base(std::int32_t mode, int which);

    std::array<std::array<Base, baseCount>, 3> bases_;
    const Base *last_ = nullptr;
};

// Groups 0..6 of two tables hold the same bytes; a record has no gaps the compiler added,
// so this compares every field, times bit by bit.
static_assert(sizeof(qbx::CompetitorRecord) == qbx::layout::recordSize);
inline bool sameTable(const qbx::GroupTable &a, const qbx::GroupTable &b) {
    // Bit by bit on purpose: a NaN time equals itself, and -0.0 is not 0.0.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    return std::memcmp(a.data(), b.data(), sizeof(qbx::Group) * qbx::loadedGroups) == 0;
}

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
