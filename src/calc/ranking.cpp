#include "ranking.h"

#include "timevalue.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace qbx {

namespace {

// The scratch entry: what scoring changes in a competitor's copy, laid over the group
// record. Only these figures are scored and sorted; each record is then copied once,
// straight into its ranked position, instead of once to be scored and again by the sort.
struct ScratchEntry {
    const CompetitorRecord *record = nullptr;
    HeatInts status{};
    HeatInts laps{};
    HeatInts penalties{};
    HeatInts place{};
    HeatInts heatNo{};
    HeatTimes rideTime{};
    HeatTimes extraTime{};
    HeatTimes runInTime{};
    unsigned clearedBlocks = 0; // bit h: lap block h cleared
    bool lapsCleared = false;   // every lap time cleared
    bool tieSumSet = false;     // mode H: lapTime[97] replaced by tieSumTime
    double tieSumTime = 0.0;

    void take(const CompetitorRecord &r) {
        record = &r;
        status = r.status;
        laps = r.laps;
        penalties = r.penalties;
        place = r.place;
        heatNo = r.heatNo;
        rideTime = r.rideTime;
        extraTime = r.extraTime;
        runInTime = r.runInTime;
        clearedBlocks = 0;
        lapsCleared = false;
        tieSumSet = false;
        tieSumTime = 0.0;
    }
};

// One past the last rank buffer entry the latest ranking filled; at the start nothing is
// known of the buffer.
int filledEnd = rankBufferSize;

// Sums and differences of values from a file are taken wide and kept in range.
std::int32_t clampInt32(long long v) {
    return static_cast<std::int32_t>(std::clamp<long long>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

double finiteOrZero(double t) {
    return std::isfinite(t) ? t : 0.0;
}

bool validResult(std::int32_t status) {
    return status > statusValidAbove;
}

int competitorSlotsOfMode() {
    return workMode == ModeH ? 8 : 15;
}

// Lap time i of the scratch entry as the ranked copy will hold it.
double scratchLapTime(const ScratchEntry &e, int i) {
    if (i == 97 && e.tieSumSet)
        return e.tieSumTime;
    if (e.lapsCleared || (e.clearedBlocks >> (i / lapBlockSize()) & 1u))
        return 0.0;
    return e.record->lapTime[static_cast<size_t>(i)];
}

// Points coded in a time, as mode H stores them: seconds * 1000 + milliseconds.
std::int32_t pointsOfTime(double t) {
    const TimeParts p = decodeTime(t);
    return p.seconds * 1000 + p.milliseconds;
}

template <class Entry> double heatTimeOf(const Entry &r, int i) {
    return finiteOrZero(r.rideTime[i]) + finiteOrZero(r.extraTime[i]);
}

// Appends a heat number to the decimal list of counted heats (2, 3, 1 -> 231); numbers
// from a damaged file saturate instead of overflowing.
long long appendDigits(long long number, std::int32_t d) {
    long long scale = 10;
    for (long long v = std::llabs(static_cast<long long>(d)); v >= 10; v /= 10)
        scale *= 10;
    long long grown = 0;
    if (__builtin_mul_overflow(number, scale, &grown) || __builtin_add_overflow(grown, d, &grown))
        return number < 0 ? std::numeric_limits<long long>::min()
                          : std::numeric_limits<long long>::max();
    return grown;
}

long long saturatingAdd(long long a, long long b) {
    long long sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return a < 0 ? std::numeric_limits<long long>::min()
                     : std::numeric_limits<long long>::max();
    return sum;
}

std::int32_t groupBase(int group) {
    return group * 10000;
}

// The steps of scoring, on the scratch entry.

void copyHeatEntry(ScratchEntry &r, int d, int s) {
    if (d < 0 || d >= heatEntries || s < 0 || s >= heatEntries)
        return;
    r.status[d] = r.status[s];
    r.laps[d] = r.laps[s];
    r.penalties[d] = r.penalties[s];
    r.rideTime[d] = r.rideTime[s];
    r.runInTime[d] = r.runInTime[s];
    r.extraTime[d] = r.extraTime[s];
    r.heatNo[d] = r.heatNo[s];
}

// Heat entry 4 serves as the temporary.
void swapHeatEntries(ScratchEntry &r, int i) {
    copyHeatEntry(r, 4, i + 1);
    copyHeatEntry(r, i + 1, i);
    copyHeatEntry(r, i, 4);
}

// Entry a is better than entry b: larger result, or equal with the shorter heat time.
bool heatEntryBetter(const ScratchEntry &r, int a, int b) {
    if (r.status[a] != r.status[b])
        return r.status[a] > r.status[b];
    return heatTimeOf(r, a) < heatTimeOf(r, b);
}

void sortHeatEntries(ScratchEntry &r) {
    for (int i = 2; i >= 0; --i)
        if (heatEntryBetter(r, i + 1, i))
            swapHeatEntries(r, i);
}

void appendWithoutResult(ScratchEntry &r, int group) {
    for (int i = 0; i < heatEntries; ++i)
        clearHeatFigures(r, i);
    r.lapsCleared = true;
    r.heatNo[0] = groupBase(group);
}

// Scores every heat of the scratch entry; true when one of them is valid.
bool scoreHeats(ScratchEntry &r) {
    const bool blank = r.record->surname.isBlank();
    for (int i = 0; i < heatsOfMode(); ++i) {
        if (blank)
            r.status[i] = statusEmpty;
        if (r.status[i] >= 0) {
            // The blocks cleared so far are those of earlier heats, so the points are the
            // group record's.
            const long long result = workMode == ModeH
                                         ? heatPoints(*r.record, i)
                                         : static_cast<long long>(r.laps[i]) - r.penalties[i];
            if (result <= 0) {
                r.status[i] = statusComputedZero;
                r.clearedBlocks |= 1u << i;
            } else {
                r.status[i] = clampInt32(result);
            }
            r.heatNo[i] = i + 1;
        }
    }
    for (int i = 0; i < heatsOfMode(); ++i)
        if (validResult(r.status[i]))
            return true;
    return false;
}

bool hasStartedHeat(const ScratchEntry &r) {
    for (int i = 0; i < heatsOfMode(); ++i)
        if (r.status[i] > statusEmpty)
            return true;
    return false;
}

void finishModeV(ScratchEntry &r, int group) {
    if (r.status[1] > r.status[0] ||
        (r.status[1] == r.status[0] && heatTimeOf(r, 1) < heatTimeOf(r, 0)))
        copyHeatEntry(r, 0, 1);
    r.heatNo[0] = clampInt32(static_cast<long long>(r.heatNo[0]) + groupBase(group));
}

void sortAllHeatEntries(ScratchEntry &r) {
    for (int pass = 0; pass < 4; ++pass)
        sortHeatEntries(r);
}

void finishModeO(ScratchEntry &r, int group) {
    sortAllHeatEntries(r);
    for (int j = 0; j < 3; ++j)
        r.laps[j] = std::max(r.laps[j], 0);
    // The first three sorted entries are summed whatever their status.
    r.laps[0] = clampInt32(static_cast<long long>(r.laps[0]) + r.laps[1] + r.laps[2]);
    r.penalties[0] =
        clampInt32(static_cast<long long>(r.penalties[0]) + r.penalties[1] + r.penalties[2]);
    for (HeatTimes *times : {&r.rideTime, &r.runInTime, &r.extraTime})
        (*times)[0] =
            finiteOrZero((*times)[0]) + finiteOrZero((*times)[1]) + finiteOrZero((*times)[2]);
    long long digits = 0;
    for (int j = 0; j < 3; ++j)
        if (validResult(r.status[j]))
            digits = appendDigits(digits, r.heatNo[j]);
    r.status[0] = clampInt32(static_cast<long long>(r.laps[0]) - r.penalties[0]);
    r.heatNo[0] = clampInt32(saturatingAdd(digits, groupBase(group)));
}

void finishModeH(ScratchEntry &r, int group) {
    sortAllHeatEntries(r);
    long long total = 0;
    long long digits = 0;
    std::int32_t ties = 0;
    for (int i = 0; i < 4; ++i) {
        if (!validResult(r.status[i]))
            continue;
        total += r.status[i];
        digits = appendDigits(digits, r.heatNo[i]);
        // The lap blocks are not sorted: the tie value comes from the block at position i.
        ties += decodeTime(scratchLapTime(r, 100 * i + 97)).milliseconds;
    }
    r.status[0] = clampInt32(total);
    r.tieSumSet = true;
    r.tieSumTime = *encodeTime(0, 0, ties / 1000, ties % 1000);
    r.heatNo[0] = clampInt32(saturatingAdd(digits, groupBase(group)));
}

// The scored competitors in the order they are appended: group by group, slot by slot.
using ScratchList = std::array<ScratchEntry, rankBufferSize - 1>;

void scoreGroup(int group, ScratchList &appended, int &count) {
    if (!validGroup(group))
        return;
    for (int s = 1; s <= competitorSlotsOfMode() && count < int(appended.size()); ++s) {
        ScratchEntry &r = appended[size_t(count)];
        r.take(groups[group][s]);
        if (!scoreHeats(r)) {
            if (hasStartedHeat(r)) {
                appendWithoutResult(r, group);
                ++count;
            }
            continue;
        }
        switch (workMode) {
        case ModeO:
            finishModeO(r, group);
            break;
        case ModeH:
            finishModeH(r, group);
            break;
        default:
            finishModeV(r, group);
            break;
        }
        ++count;
    }
}

// What the final order compares of an appended competitor.
struct SortKey {
    std::int32_t result;
    double heatTime;
    std::int32_t tieSum;
    int appended;
};

SortKey sortKey(const ScratchEntry &e, int appended) {
    SortKey key{e.status[0], heatTimeOf(e, 0), 0, appended};
    if (workMode == ModeH)
        key.tieSum = pointsOfTime(scratchLapTime(e, 97));
    return key;
}

// Entry a ranks before entry b: the larger result, then in mode H the larger tie sum and
// otherwise the shorter heat time; equal entries keep the order in which they were appended,
// which makes the sort stable without a merge buffer.
bool rankedBeforeH(const SortKey &a, const SortKey &b) {
    if (a.result != b.result)
        return a.result > b.result;
    if (a.tieSum != b.tieSum)
        return a.tieSum > b.tieSum;
    return a.appended < b.appended;
}

bool rankedBeforeVO(const SortKey &a, const SortKey &b) {
    if (a.result != b.result)
        return a.result > b.result;
    if (a.heatTime != b.heatTime) // finite: times that are no numbers count as 0
        return a.heatTime < b.heatTime;
    return a.appended < b.appended;
}

// The ranked copy: the group record with the scored figures laid over it.
void placeEntry(int k, const ScratchEntry &e) {
    CompetitorRecord &r = rankBuffer[size_t(k)];
    static_assert(std::is_trivially_copyable_v<CompetitorRecord>);
    std::memcpy(&r, e.record, sizeof r); // the whole record, reserved bytes included
    r.status = e.status;
    r.laps = e.laps;
    r.penalties = e.penalties;
    r.place = e.place;
    r.heatNo = e.heatNo;
    r.rideTime = e.rideTime;
    r.extraTime = e.extraTime;
    r.runInTime = e.runInTime;
    if (e.lapsCleared) {
        r.lapTime.fill(0.0);
    } else {
        const int size = lapBlockSize();
        for (int h = 0; h < heatsOfMode(); ++h)
            if (e.clearedBlocks >> h & 1u)
                std::fill_n(r.lapTime.begin() + h * size, size, 0.0);
    }
    if (e.tieSumSet)
        r.lapTime[97] = e.tieSumTime;
    r.place[0] = k;
}

void sharePlaces() {
    int d = 1;
    for (int k = 1; k <= rankCount; ++k) {
        CompetitorRecord &r = rankBuffer[k];
        if (r.status[0] < 0) {
            r.place[0] = 0;
            r.lapTime[98] = 0.0;
            continue;
        }
        r.place[0] += 256 * d;
        if (k + 1 < rankBufferSize) {
            const CompetitorRecord &next = rankBuffer[k + 1];
            if (next.status[0] < r.status[0] || tieSum(next) < tieSum(r))
                ++d;
        }
        r.lapTime[98] = pointsAsTime(r.status[0]);
    }
}

} // namespace

double heatTime(const CompetitorRecord &r, int i) {
    return heatTimeOf(r, i);
}

std::int32_t heatPoints(const CompetitorRecord &r, int i) {
    return pointsOfTime(r.lapTime[100 * i + 98]);
}

std::int32_t tieSum(const CompetitorRecord &r) {
    return pointsOfTime(r.lapTime[97]);
}

double pointsAsTime(std::int32_t points) {
    return points <= 0 ? 0.0 : points / msPerDay;
}

void computeRanking(int groupSelector) {
    static ScratchList appended;
    int count = 0;
    if (groupSelector == rankAllQualifying) {
        for (int g = 1; g <= 6; ++g)
            scoreGroup(g, appended, count);
    } else if (groupSelector >= 1 && groupSelector <= 6) {
        scoreGroup(groupSelector, appended, count);
    } else if (groupSelector == rankFinalGroup) {
        scoreGroup(0, appended, count);
    }

    std::array<SortKey, rankBufferSize - 1> keys;
    for (int i = 0; i < count; ++i)
        keys[size_t(i)] = sortKey(appended[size_t(i)], i);
    std::sort(keys.begin(), keys.begin() + count,
              workMode == ModeH ? rankedBeforeH : rankedBeforeVO);

    resetRankEntry(0);
    // Copied in the order of the group records, which reads the groups front to back.
    std::array<int, rankBufferSize - 1> position;
    for (int k = 1; k <= count; ++k)
        position[size_t(keys[size_t(k - 1)].appended)] = k;
    for (int i = 0; i < count; ++i)
        placeEntry(position[size_t(i)], appended[size_t(i)]);
    // Only the ranking writes its buffer, so behind the entries it filled last time every
    // entry is still cleared; clearing them all again would cost more than ranking a small
    // class.
    for (int k = count + 1; k < filledEnd; ++k)
        resetRankEntry(k);
#ifndef QT_NO_DEBUG
    for (int k = std::max(count + 1, filledEnd); k < rankBufferSize; ++k)
        Q_ASSERT_X(isClearedRecord(rankBuffer[size_t(k)]), "computeRanking",
                   "a rank buffer entry was written outside the ranking");
#endif
    rankCount = std::max(count, 1);
    if (count == 0)
        rankBuffer[1].place[0] = 1; // the cleared entry 1 still takes position 1
    filledEnd = rankCount + 1;
    if (workMode == ModeH)
        sharePlaces();
}

std::int32_t countStarters(int group) {
    if (!validGroup(group))
        return 0;
    std::int32_t n = 0;
    for (int s = 1; s < slotCount; ++s)
        if (groups[group][s].isPresent())
            ++n;
    return n;
}

std::int32_t countGroupsWithStarters() {
    std::int32_t n = 0;
    for (int g = 1; g <= 6; ++g)
        if (countStarters(g) > 0)
            ++n;
    return n;
}

bool singleGroupClass() {
    return (countGroupsWithStarters() & 0xFF) == 1;
}

} // namespace qbx
