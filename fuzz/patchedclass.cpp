#include "fuzzinput.h"

#include "generator.h"
#include "resultsfile.h"

#include <QtEndian>

namespace qbxfuzz {

using namespace qbx;

PatchedClass::Base &PatchedClass::base(std::int32_t mode, int which) {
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
    // Normalising is done record by record and a second time changes nothing, so a
    // normalised record can stand in the table that is normalised after the patches.
    normaliseGroups(*b.decoded);
    // A copy of its own now: shared, the first patch would allocate it within an input.
    b.patchedBytes = QByteArray(b.bytes.constData(), b.bytes.size());
    b.patched = std::make_unique<ClassData>();
    b.patched->groups = *b.decoded;
    return b;
}

const ClassData &PatchedClass::build(Input &in, std::int32_t mode) {
    Base &b = base(mode, in.choose(baseCount));
    last_ = &b;
    ClassData &c = *b.patched;
    // What the last input on this base wrote, back as the base has it.
    for (const auto &[at, length] : b.written)
        std::memcpy(b.patchedBytes.data() + at, b.bytes.constData() + at, std::size_t(length));
    b.written.clear();
    std::bitset<layout::recordsRead> touched;
    const std::uint8_t *p = in.data();
    std::size_t left = in.size();
    while (left >= 4) {
        const int record = p[0] % layout::recordsRead;
        const int offset = qFromLittleEndian<std::uint16_t>(p + 1) % layout::recordSize;
        const std::size_t length =
            std::min({std::size_t(p[3]), left - 4, std::size_t(layout::recordSize - offset)});
        const qsizetype at = qsizetype(record) * layout::recordSize + offset;
        std::memcpy(b.patchedBytes.data() + at, p + 4, length);
        b.written.emplace_back(at, qsizetype(length));
        touched.set(std::size_t(record));
        p += 4 + length;
        left -= 4 + length;
    }
    c.workMode = mode;
    // A patched record is decoded whole; one the last input patched is the base's again;
    // the other group headers differ from the base only by the class name stored in them.
    for (int r = 0; r < layout::recordsRead; ++r) {
        CompetitorRecord &record = c.groups[std::size_t(r / slotCount)][std::size_t(r % slotCount)];
        const CompetitorRecord &base =
            (*b.decoded)[std::size_t(r / slotCount)][std::size_t(r % slotCount)];
        if (touched[std::size_t(r)])
            decodeRecordInto(QByteArrayView(b.patchedBytes)
                                 .sliced(qsizetype(r) * layout::recordSize, layout::recordSize),
                             record);
        else if (b.changed[std::size_t(r)])
            record = base;
        else if (r % slotCount == 0)
            record.firstName = base.firstName;
    }
    normaliseGroups(c.groups);
    c.className = takeClassName(c.groups);
    b.changed = touched;
    return c;
}

} // namespace qbxfuzz
