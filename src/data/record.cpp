/*
 * Brings competitor records into their empty state and recognises that state again. clearRecord
 * decides what empty means, and isClearedRecord tests for the same values, so a change to one
 * needs the same change in the other. Whole groups are cleared slot by slot through the index
 * check of resetRecord.
 */
#include "record.h"

#include <algorithm>
#include <cstring>

namespace qbx {

const QString versionText = QStringLiteral("wer.3.60");

QString workModeLetter(int mode) {
    switch (mode) {
    case ModeO:
        return QStringLiteral("O");
    case ModeH:
        return QStringLiteral("H");
    default:
        return QStringLiteral("V");
    }
}

void clearRecord(CompetitorRecord &r) {
    r.firstName.clear();
    r.surname.clear();
    r.licenceNo.clear();
    r.startNo = 0;
    r.heatProgress = 0;
    for (int h = 0; h < heatEntries; ++h) {
        r.frequency[h] = 0;
        r.transponder[h] = 0;
        // statusEmpty, not 0, marks an empty slot: isPresent() tests for a status above -2000, so
        // a 0 would count as present.
        r.status[h] = statusEmpty;
        clearHeatFigures(r, h);
    }
    r.lapTime.fill(0.0);
    // The reserved bytes are deliberately left as they are.
}

bool isClearedRecord(const CompetitorRecord &r) {
    // Compared as bytes: a cleared time is +0.0, all bits zero.
    static const std::array<double, lapTimeCount> zeroTimes{};
    // sizeof takes the size of the array passed in, 40 bytes for 5 heat times and 3248 for the 406
    // lap times; zeroTimes has to be as long as the longest of them.
    const auto zeroBits = [](const auto &times) {
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what is compared
        return std::memcmp(times.data(), zeroTimes.data(), sizeof times) == 0;
    };
    const auto zero = [](const HeatInts &v) {
        return std::all_of(v.begin(), v.end(), [](std::int32_t x) { return x == 0; });
    };
    return r.firstName.length == 0 && r.surname.length == 0 && r.licenceNo.length == 0 &&
           r.startNo == 0 && r.heatProgress == 0 && zero(r.frequency) && zero(r.transponder) &&
           std::all_of(r.status.begin(), r.status.end(),
                       [](std::int32_t x) { return x == statusEmpty; }) &&
           zero(r.laps) && zero(r.penalties) && zero(r.place) && zero(r.heatNo) &&
           zeroBits(r.rideTime) && zeroBits(r.extraTime) && zeroBits(r.runInTime) &&
           zeroBits(r.lapTime);
}

void resetRecord(GroupTable &groups, int group, int slot) {
    if (validGroup(group) && validSlot(slot))
        clearRecord(groups[group][slot]);
}

void resetGroups(GroupTable &groups) {
    for (int g = 0; g < loadedGroups; ++g)
        for (int s = 0; s < slotCount; ++s)
            resetRecord(groups, g, s);
}

// Only the status changes; the slot's other fields keep their values.
void markEmptySlot(CompetitorRecord &record) {
    if (record.surname.isBlank())
        record.status.fill(statusEmpty);
}

} // namespace qbx
