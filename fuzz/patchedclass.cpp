#include "fuzzinput.h"

#include "generator.h"
#include "resultsfile.h"

#include <QtEndian>

namespace qbxfuzz {

using namespace qbx;

const PatchedClass::Base &PatchedClass::base(std::int32_t mode, int which) {
    Base &b = bases_[std::size_t(mode - 1)][std::size_t(which)];
    if (b.decoded)
        return b;
    if (which < 2) {
        b.bytes = QByteArray(layout::fileSize, which == 0 ? '\0' : '\xFF');
    } else {
        static const std::array<std::pair<std::uint32_t, gen::SimulationOptions>, 4> generated = {{
            {1, {}},
            {2, {0, true, {}, {}}},
            {3, {1, false, {}, {}}},
            {2026, {3, true, {}, {}}},
        }};
        const auto &[seed, options] = generated[std::size_t(which - 2)];
        b.bytes = gen::encodeResultsFile(gen::simulateClass(WorkMode(mode), seed, options));
    }
    b.decoded = std::make_unique<GroupTable>();
    if (!decodeTable(b.bytes, *b.decoded))
        std::abort();
    return b;
}

const ClassData &PatchedClass::build(Input &in, std::int32_t mode) {
    const Base &b = base(mode, in.choose(baseCount));
    // Copied into a buffer kept for the process: a fresh one per input costs more than the
    // ranking.
    if (bytes_.size() != b.bytes.size())
        bytes_.resize(b.bytes.size());
    std::memcpy(bytes_.data(), b.bytes.constData(), std::size_t(b.bytes.size()));
    std::bitset<layout::recordsRead> touched;
    const std::uint8_t *p = in.data();
    std::size_t left = in.size();
    while (left >= 4) {
        const int record = p[0] % layout::recordsRead;
        const int offset = qFromLittleEndian<std::uint16_t>(p + 1) % layout::recordSize;
        const std::size_t length =
            std::min({std::size_t(p[3]), left - 4, std::size_t(layout::recordSize - offset)});
        std::memcpy(bytes_.data() + qsizetype(record) * layout::recordSize + offset, p + 4, length);
        touched.set(std::size_t(record));
        p += 4 + length;
        left -= 4 + length;
    }
    class_.workMode = mode;
    class_.groups = *b.decoded;
    for (int r = 0; r < layout::recordsRead; ++r)
        if (touched[std::size_t(r)])
            decodeRecordInto(QByteArrayView(bytes_).sliced(qsizetype(r) * layout::recordSize,
                                                           layout::recordSize),
                             class_.groups[std::size_t(r / slotCount)][std::size_t(r % slotCount)]);
    normaliseGroups(class_.groups);
    class_.className = takeClassName(class_.groups);
    return class_;
}

} // namespace qbxfuzz
