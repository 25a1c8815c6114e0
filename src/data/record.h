#pragma once

#include "shortstring.h"

#include <array>
#include <cstdint>

namespace qbx {

constexpr int heatEntries = 5; // index 0..3 = heats 1..4, index 4 carried but never shown
constexpr int lapTimeCount = 406;
constexpr int groupCount = 8;   // 0 final, 1..6 qualifying, 7 reserved for a run-off
constexpr int slotCount = 16;   // slot 0 is the group header
constexpr int loadedGroups = 7; // the results file supplies groups 0..6

// Result codes stored in status[].
constexpr std::int32_t statusDisqualified = -1000;
constexpr std::int32_t statusNoResult = -1400;
constexpr std::int32_t statusComputedZero = -1500;
constexpr std::int32_t statusEmpty = -2000;
constexpr std::int32_t statusValidAbove = -500;

using HeatInts = std::array<std::int32_t, heatEntries>;
using HeatTimes = std::array<double, heatEntries>;

// One competitor in one group; also one record of the results file (layout in resultsfile.h).
struct CompetitorRecord {
    ShortString<32> firstName; // in slot 0: the class name
    ShortString<32> surname;
    ShortString<17> licenceNo;
    std::int32_t startNo = 0;
    HeatInts frequency{};   // index into frequencyChannelList
    HeatInts transponder{}; // 1..99 index into the configured transponders, 100+ the number itself
    HeatInts laps{};
    HeatInts penalties{};
    HeatInts place{}; // bits 0..7 position; mode H: bits 8..15 shared place
    HeatInts status{};
    HeatInts heatNo{}; // working field of the ranking
    std::array<std::uint8_t, 4> reserved228{};
    HeatTimes rideTime{}; // in slot 0: start date and time of the heat
    HeatTimes extraTime{};
    HeatTimes runInTime{};
    std::array<double, lapTimeCount> lapTime{};
    std::int32_t heatProgress = 0; // slot 0 only
    std::array<std::uint8_t, 4> reserved3604{};

    bool isPresent() const { return status[0] > statusEmpty; }
};

enum WorkMode : std::int32_t { ModeV = 1, ModeO = 2, ModeH = 3 };

// "V", "O" or "H".
QString workModeLetter(int mode);

using Group = std::array<CompetitorRecord, slotCount>;
using GroupTable = std::array<Group, groupCount>;

extern const QString versionText;

// The lap times each heat's block holds in a work mode.
constexpr int lapBlockSize(std::int32_t mode) {
    return mode == ModeV ? 200 : 100;
}

constexpr std::int32_t noCompetitor = 9000;

void clearRecord(CompetitorRecord &record);
// Holds exactly what clearRecord leaves (times compared bit by bit, so -0.0 is not cleared).
bool isClearedRecord(const CompetitorRecord &record);
// Laps, penalties, place, heat number and the three times of heat entry h; of a record or of
// anything else that carries the heat figures.
template <class Figures> void clearHeatFigures(Figures &r, int h) {
    r.laps[h] = 0;
    r.penalties[h] = 0;
    r.place[h] = 0;
    r.heatNo[h] = 0;
    r.rideTime[h] = 0.0;
    r.extraTime[h] = 0.0;
    r.runInTime[h] = 0.0;
}
void resetRecord(GroupTable &groups, int group, int slot);
// Clears groups 0..6.
void resetGroups(GroupTable &groups);

// Sets every status of a slot whose trimmed surname is empty to statusEmpty.
void markEmptySlot(CompetitorRecord &record);

// Bounds-checked access for indexes that come from a file or a caller.
inline bool validGroup(int g) {
    return g >= 0 && g < groupCount;
}
inline bool validSlot(int s) {
    return s >= 0 && s < slotCount;
}

} // namespace qbx
