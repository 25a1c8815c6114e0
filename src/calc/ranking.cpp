#include "ranking.h"

#include "timevalue.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace qbx {

namespace {

// The entry in which one competitor is scored: entry 0, except while a group is scored,
// when the competitor is scored in the free entry it is appended to, which saves copying
// whole records (entry 0 is cleared at the end either way).
CompetitorRecord *scored = &rankBuffer[0];

CompetitorRecord &scratch() {
    return *scored;
}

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

int heatsOfMode() {
    return workMode == ModeV ? 2 : 4;
}

int competitorSlotsOfMode() {
    return workMode == ModeH ? 8 : 15;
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

// Entry a is better than entry b: larger result, or equal with the shorter heat time.
bool heatEntryBetter(const CompetitorRecord &r, int a, int b) {
    if (r.status[a] != r.status[b])
        return r.status[a] > r.status[b];
    return heatTime(r, a) < heatTime(r, b);
}

void append() {
    if (rankCount < 1 || rankCount >= rankBufferSize)
        return;
    if (scored != &rankBuffer[rankCount])
        rankBuffer[rankCount] = scratch();
    ++rankCount;
}

void clearLapBlock(CompetitorRecord &r, int heat) {
    const int size = workMode == ModeV ? 200 : 100;
    std::fill_n(r.lapTime.begin() + heat * size, size, 0.0);
}

// Scores every heat of the scratch entry; true when one of them is valid.
bool scoreHeats() {
    CompetitorRecord &r = scratch();
    const bool blank = r.surname.isBlank();
    for (int i = 0; i < heatsOfMode(); ++i) {
        if (blank)
            r.status[i] = statusEmpty;
        if (r.status[i] >= 0) {
            const long long result = workMode == ModeH
                                         ? heatPoints(r, i)
                                         : static_cast<long long>(r.laps[i]) - r.penalties[i];
            if (result <= 0) {
                r.status[i] = statusComputedZero;
                clearLapBlock(r, i);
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

bool hasStartedHeat() {
    const CompetitorRecord &r = scratch();
    for (int i = 0; i < heatsOfMode(); ++i)
        if (r.status[i] > statusEmpty)
            return true;
    return false;
}

std::int32_t groupBase(int group) {
    return group * 10000;
}

void finishModeV(int group) {
    CompetitorRecord &r = scratch();
    if (r.status[1] > r.status[0] ||
        (r.status[1] == r.status[0] && heatTime(r, 1) < heatTime(r, 0)))
        copyHeatEntry(0, 1);
    r.heatNo[0] = clampInt32(static_cast<long long>(r.heatNo[0]) + groupBase(group));
}

void sortAllHeatEntries() {
    for (int pass = 0; pass < 4; ++pass)
        sortHeatEntries();
}

void finishModeO(int group) {
    CompetitorRecord &r = scratch();
    sortAllHeatEntries();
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

void finishModeH(int group) {
    CompetitorRecord &r = scratch();
    sortAllHeatEntries();
    long long total = 0;
    long long digits = 0;
    std::int32_t ties = 0;
    for (int i = 0; i < 4; ++i) {
        if (!validResult(r.status[i]))
            continue;
        total += r.status[i];
        digits = appendDigits(digits, r.heatNo[i]);
        // The lap blocks are not sorted: the tie value comes from the block at position i.
        ties += tieValue(r, i);
    }
    r.status[0] = clampInt32(total);
    r.lapTime[97] = *encodeTime(0, 0, ties / 1000, ties % 1000);
    r.heatNo[0] = clampInt32(saturatingAdd(digits, groupBase(group)));
}

void scoreGroup(int group) {
    if (!validGroup(group))
        return;
    for (int s = 1; s <= competitorSlotsOfMode() && rankCount < rankBufferSize; ++s) {
        scored = &rankBuffer[rankCount];
        scratch() = groups[group][s];
        if (!scoreHeats()) {
            if (hasStartedHeat())
                appendWithoutResult(group);
            continue;
        }
        switch (workMode) {
        case ModeO:
            finishModeO(group);
            break;
        case ModeH:
            finishModeH(group);
            break;
        default:
            finishModeV(group);
            break;
        }
        append();
    }
    scored = &rankBuffer[0];
}

bool rankedBefore(const CompetitorRecord &a, const CompetitorRecord &b) {
    if (a.status[0] != b.status[0])
        return a.status[0] > b.status[0];
    if (workMode == ModeH)
        return tieSum(a) > tieSum(b);
    return heatTime(a, 0) < heatTime(b, 0);
}

void sortRanked() {
    std::vector<int> order(static_cast<size_t>(rankCount));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return rankedBefore(rankBuffer[a], rankBuffer[b]); });
    if (std::is_sorted(order.begin(), order.end())) {
        for (int k = 1; k <= rankCount; ++k)
            rankBuffer[k].place[0] = k;
        return;
    }
    // Move the records into their order cycle by cycle, one copy each.
    static CompetitorRecord held;
    std::vector<bool> placed(order.size(), false);
    for (size_t i = 0; i < order.size(); ++i) {
        if (placed[i] || order[i] == int(i) + 1)
            continue;
        held = rankBuffer[i + 1];
        size_t j = i;
        for (;;) {
            placed[j] = true;
            const size_t from = size_t(order[j] - 1);
            if (from == i) {
                rankBuffer[j + 1] = held;
                break;
            }
            rankBuffer[j + 1] = rankBuffer[from + 1];
            j = from;
        }
    }
    for (int k = 1; k <= rankCount; ++k)
        rankBuffer[k].place[0] = k;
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
    return finiteOrZero(r.rideTime[i]) + finiteOrZero(r.extraTime[i]);
}

std::int32_t heatPoints(const CompetitorRecord &r, int i) {
    const TimeParts p = decodeTime(r.lapTime[100 * i + 98]);
    return p.seconds * 1000 + p.milliseconds;
}

std::int32_t tieValue(const CompetitorRecord &r, int i) {
    return decodeTime(r.lapTime[100 * i + 97]).milliseconds;
}

std::int32_t tieSum(const CompetitorRecord &r) {
    const TimeParts p = decodeTime(r.lapTime[97]);
    return p.seconds * 1000 + p.milliseconds;
}

double pointsAsTime(std::int32_t points) {
    return points <= 0 ? 0.0 : points / msPerDay;
}

void copyHeatEntry(int d, int s) {
    if (d < 0 || d >= heatEntries || s < 0 || s >= heatEntries)
        return;
    CompetitorRecord &r = scratch();
    r.status[d] = r.status[s];
    r.laps[d] = r.laps[s];
    r.penalties[d] = r.penalties[s];
    r.rideTime[d] = r.rideTime[s];
    r.runInTime[d] = r.runInTime[s];
    r.extraTime[d] = r.extraTime[s];
    r.heatNo[d] = r.heatNo[s];
}

void swapHeatEntries(int i) {
    copyHeatEntry(4, i + 1);
    copyHeatEntry(i + 1, i);
    copyHeatEntry(i, 4);
}

void sortHeatEntries() {
    for (int i = 2; i >= 0; --i)
        if (heatEntryBetter(scratch(), i + 1, i))
            swapHeatEntries(i);
}

void appendWithoutResult(int group) {
    CompetitorRecord &r = scratch();
    for (int i = 0; i < heatEntries; ++i)
        clearHeatFigures(r, i);
    r.lapTime.fill(0.0);
    r.heatNo[0] = groupBase(group);
    append();
}

void computeRanking(int groupSelector) {
    // Every entry ends cleared or overwritten whole by an appended competitor, so only the
    // scratch entry needs clearing now and the unused tail once the appending is done.
    resetRankEntry(0);
    rankCount = 1;
    if (groupSelector == rankAllQualifying) {
        for (int g = 1; g <= 6; ++g)
            scoreGroup(g);
    } else if (groupSelector >= 1 && groupSelector <= 6) {
        scoreGroup(groupSelector);
    } else if (groupSelector == rankFinalGroup) {
        scoreGroup(0);
    }
    for (int k = rankCount; k < rankBufferSize; ++k)
        resetRankEntry(k);
    rankCount = std::max(rankCount - 1, 1);
    sortRanked();
    if (workMode == ModeH)
        sharePlaces();
    resetRankEntry(0);
}

std::int32_t countStarters(int group) {
    if (!validGroup(group))
        return 0;
    std::int32_t n = 0;
    for (int s = 1; s < slotCount; ++s)
        if (groups[group][s].status[0] > statusEmpty)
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

} // namespace qbx
