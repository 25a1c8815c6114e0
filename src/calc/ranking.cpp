#include "ranking.h"

#include "timevalue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace qbx {

namespace {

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

// Heats a competitor rides in a work mode, the lap times each heat's block holds and the
// slots a group has.
int heatsOf(std::int32_t mode) {
    return mode == ModeV ? 2 : 4;
}
int lapBlockOf(std::int32_t mode) {
    return mode == ModeV ? 200 : 100;
}
int competitorSlotsOf(std::int32_t mode) {
    return mode == ModeH ? 8 : 15;
}

// Points coded in a time, as mode H stores them: seconds * 1000 + milliseconds.
std::int32_t pointsOfTime(double t) {
    const TimeParts p = decodeTime(t);
    return p.seconds * 1000 + p.milliseconds;
}

// The heat times of heats 1..Heats straight from the record, ride plus extra time, and true
// when they are all the times counted. A sum over times that are no numbers or infinite is
// itself no finite number, and the sum of finite times is then each counted time as it
// stands; sums too large for a double are counted one by one as well.
template <std::size_t Heats>
bool plainHeatTimes(const CompetitorRecord &r, std::array<double, Heats> &time) {
    double sum = 0.0;
    for (std::size_t i = 0; i < Heats; ++i) {
        time[i] = r.rideTime[i] + r.extraTime[i];
        sum += time[i];
    }
    return std::isfinite(sum);
}

double heatTimeOf(const RankEntry &r, int i) {
    return finiteOrZero(r.rideTime(i)) + finiteOrZero(r.extraTime(i));
}
double heatTimeOf(const CompetitorRecord &r, std::size_t i) {
    return finiteOrZero(r.rideTime[i]) + finiteOrZero(r.extraTime[i]);
}

// Appends a heat number to the decimal list of counted heats (2, 3, 1 -> 231); numbers
// from a damaged file saturate instead of overflowing.
long long appendDigits(long long number, std::int32_t d) {
    if (d >= 0 && d <= 9 && number >= 0 &&
        number <= (std::numeric_limits<long long>::max() - 9) / 10)
        return number * 10 + d; // the heat numbers of any file that is not damaged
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

const CompetitorRecord &clearedRecord() {
    static const CompetitorRecord cleared = [] {
        CompetitorRecord r;
        clearRecord(r);
        return r;
    }();
    return cleared;
}

// Signed values in an order of unsigned ones, larger first, and back.
std::uint32_t largerFirst(std::int32_t v) {
    return ~(static_cast<std::uint32_t>(v) ^ 0x80000000u);
}
std::int32_t ofLargerFirst(std::uint32_t u) {
    return static_cast<std::int32_t>(~u ^ 0x80000000u);
}

// A double's bits in the order of its values, smaller first; -0.0 counts as 0.0 and equal
// values give equal bits. The heat times are never NaN: times that are no numbers count as 0.
std::uint64_t smallerFirst(double t) {
    const auto bits = std::bit_cast<std::uint64_t>(t + 0.0); // -0.0 + 0.0 is 0.0
    // Negative values have all bits turned, the others the sign bit set.
    const auto sign = static_cast<std::uint64_t>(static_cast<std::int64_t>(bits) >> 63);
    return bits ^ (sign | std::uint64_t(1) << 63);
}

// What the order of two heat entries compares: the result, larger first, and the heat time,
// shorter first.
bool heatEntryBetter(std::int32_t statusA, double timeA, std::int32_t statusB, double timeB) {
    return int(statusA > statusB) | (int(statusA == statusB) & int(timeA < timeB));
}

// Heat entries 0..3 are sorted best first by four bubble passes from the bottom: for i = 2,
// 1, 0 entries i+1 and i swap when i+1 is better, through heat entry 4 as the temporary, so
// that entry 4 ends holding what the last swap put at its position i. Equal entries never
// swap, so the passes are fixed by the places of the four entries in the stable order. This
// table gives, for each arrangement of places (place of entry i in bits 2i, 2i+1), the entry
// that each position takes, so that the entries move once, straight from the group record.
constexpr std::array<HeatOrder, 256> sortedHeatsTable() {
    std::array<HeatOrder, 256> table{};
    std::array<int, 4> place{0, 1, 2, 3};
    do {
        std::array<int, 4> at = place; // at[p]: the place of the entry at position p
        std::array<std::uint8_t, heatEntries> from{0, 1, 2, 3, 4};
        for (int pass = 0; pass < 4; ++pass)
            for (std::size_t i = 3; i-- > 0;)
                if (at[i + 1] < at[i]) {
                    std::swap(at[i], at[i + 1]);
                    std::swap(from[i], from[i + 1]);
                    from[4] = from[i];
                }
        const int code = place[0] | place[1] << 2 | place[2] << 4 | place[3] << 6;
        table[std::size_t(code)] = HeatOrder(from);
    } while (std::next_permutation(place.begin(), place.end()));
    return table;
}

constexpr std::array<HeatOrder, 256> sortedHeatsOf = sortedHeatsTable();

// The entries of f in an order of entries 0..4.
template <class T>
std::array<T, heatEntries> inOrder(const std::array<T, heatEntries> &f, const HeatOrder &from) {
    const HeatOrder at = from; // a copy the stores below cannot touch, kept in registers
    std::array<T, heatEntries> sorted;
    for (std::size_t j = 0; j < std::size_t(heatEntries); ++j)
        sorted[j] = f[at[j]];
    return sorted;
}

} // namespace

// Inline: only the ranking's loop below builds and totals sorted entries.
inline RankEntry::RankEntry(const CompetitorRecord &r, std::int32_t mode,
                            const HeatInts &scoredStatus, const HeatInts &scoredHeatNo,
                            const HeatOrder &from)
    : record(&r), status(inOrder(scoredStatus, from)), place(r.place),
      heatNo(inOrder(scoredHeatNo, from)), workMode(mode), from_(from) {}

inline RankEntry::RankEntry(const CompetitorRecord &r, const HeatInts &scoredStatus,
                            const HeatInts &scoredHeatNo, const HeatOrder &from,
                            unsigned clearedBlocks, const Totals &totals)
    : record(&r), status(inOrder(scoredStatus, from)), place(r.place),
      heatNo(inOrder(scoredHeatNo, from)), workMode(ModeO), clearedBlocks(clearedBlocks),
      from_(from), ownTotals_(true), lapsFloored_(true), laps0_(totals.laps),
      penalties0_(totals.penalties), ride0_(totals.ride), extra0_(totals.extra) {}

double RankEntry::runInTotal() const {
    const auto &t = record->runInTime;
    return finiteOrZero(t[from_[0]]) + finiteOrZero(t[from_[1]]) + finiteOrZero(t[from_[2]]);
}

void RankEntry::clearFigures() {
    figuresCleared_ = true;
    place = {};
    heatNo = {};
}

namespace {

// The steps of scoring.

// Scores a competitor's heats, on the figures of its group record, into h (an entry or the
// heat figures before they are sorted): a valid stored status becomes the heat's result,
// -1500 for 0 or less (the heat's lap block is then cleared), and the heat gets its number.
// True when a heat of the mode has a valid result.
template <class Heats> bool scoreHeats(const CompetitorRecord &r, std::int32_t mode, Heats &h) {
    const auto heats = std::size_t(heatsOf(mode));
    if (r.surname.isBlank()) {
        for (std::size_t k = 0; k < heats; ++k)
            h.status[k] = statusEmpty;
        return false;
    }
    bool valid = false;
    for (std::size_t k = 0; k < heats; ++k) {
        if (h.status[k] >= 0) {
            const long long result = mode == ModeH
                                         ? heatPoints(r, int(k))
                                         : static_cast<long long>(r.laps[k]) - r.penalties[k];
            if (result <= 0) {
                h.status[k] = statusComputedZero;
                h.clearedBlocks |= 1u << k;
            } else {
                h.status[k] = static_cast<std::int32_t>( // above 0: only the top can be passed
                    std::min<long long>(result, std::numeric_limits<std::int32_t>::max()));
            }
            h.heatNo[k] = std::int32_t(k) + 1;
        }
        valid = valid || validResult(h.status[k]);
    }
    return valid;
}

bool hasStartedHeat(const HeatInts &status, std::int32_t mode) {
    for (std::size_t k = 0; k < std::size_t(heatsOf(mode)); ++k)
        if (status[k] > statusEmpty)
            return true;
    return false;
}

// The ride and extra times of heats 1..4 as the sort and the sums count them: those of the
// record when they are all numbers, else copies with 0 for those that are not.
struct CountedTimes {
    const HeatTimes *ride = nullptr;
    const HeatTimes *extra = nullptr;
    HeatTimes rideCopy;
    HeatTimes extraCopy;
};

// Modes O and H: where the sorted heat entries come from, and the counted times.
inline const HeatOrder &sortedOrder(const CompetitorRecord &r, const HeatInts &status,
                                    CountedTimes &counted) {
    std::array<double, 4> time{};
    if (plainHeatTimes(r, time)) {
        counted.ride = &r.rideTime;
        counted.extra = &r.extraTime;
    } else {
        for (std::size_t i = 0; i < 4; ++i) {
            counted.rideCopy[i] = finiteOrZero(r.rideTime[i]);
            counted.extraCopy[i] = finiteOrZero(r.extraTime[i]);
            time[i] = counted.rideCopy[i] + counted.extraCopy[i];
        }
        counted.ride = &counted.rideCopy;
        counted.extra = &counted.extraCopy;
    }
    // The places in the stable order: for i < j, j goes first only when it is better, and
    // whichever goes second moves one place down.
    unsigned code = 0;
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = i + 1; j < 4; ++j)
            code +=
                heatEntryBetter(status[j], time[j], status[i], time[i]) ? 1u << 2 * i : 1u << 2 * j;
    return sortedHeatsOf[code];
}

void appendWithoutResult(RankEntry &r, int group) {
    r.clearFigures();
    r.lapsCleared = true;
    r.heatNo[0] = groupBase(group);
}

// Returns the heat time of the heat that counts.
double finishModeV(RankEntry &r, int group) {
    static constexpr HeatOrder secondFirst({1, 1, 2, 3, 4});
    const CompetitorRecord &c = r.competitor();
    std::array<double, 2> time{};
    if (!plainHeatTimes(c, time))
        time = {heatTimeOf(c, 0), heatTimeOf(c, 1)};
    const double first = time[0];
    const double second = time[1];
    const bool better = heatEntryBetter(r.status[1], second, r.status[0], first);
    if (better) {
        // Heat entry 1 over heat entry 0; place[0] and the lap blocks stay.
        r.status[0] = r.status[1];
        r.heatNo[0] = r.heatNo[1];
        r.useOrder(secondFirst);
    }
    r.heatNo[0] = clampInt32(static_cast<long long>(r.heatNo[0]) + groupBase(group));
    return better ? second : first;
}

// Returns the tie sum.
std::int32_t finishModeH(RankEntry &r, int group) {
    long long total = 0;
    long long digits = 0;
    std::int32_t ties = 0;
    for (int i = 0; i < 4; ++i) {
        if (!validResult(r.status[i]))
            continue;
        total += r.status[i];
        digits = appendDigits(digits, r.heatNo[i]);
        // The lap blocks are not sorted: the tie value comes from the block at position i.
        ties += decodeTime(r.lapTime(100 * i + 97)).milliseconds;
    }
    r.status[0] = clampInt32(total);
    r.modeHValues = true; // the points follow when the places are shared
    r.tieSumTime = *encodeTime(0, 0, ties / 1000, ties % 1000);
    r.heatNo[0] = clampInt32(saturatingAdd(digits, groupBase(group)));
    return ties;
}

// What the final order compares of an appended competitor, as one unsigned number, from
// the top: the result (larger first, 32 bits), then in mode H the tie sum (larger first, 32
// bits) and otherwise the heat time (shorter first, 64 bits), and at the bottom the order of
// appending, which makes the sort stable without a merge buffer. A comparison is then one
// wide integer compare instead of a chain of branches on mixed types.
// NOLINTNEXTLINE(modernize-use-using): __extension__ takes no alias declaration
__extension__ typedef unsigned __int128 SortKey;

SortKey keyOf(std::uint64_t high, std::uint64_t low) {
    return SortKey(high) << 64 | low;
}

int appendedIndexOf(SortKey key) {
    return int(static_cast<std::uint64_t>(key) & 0xFFu);
}

// Mode H orders by the tie sum, the others by the heat time of heat entry 0.
template <std::int32_t Rule>
SortKey sortKey(const RankEntry &e, std::int32_t tieSum, double heatTime, int appended) {
    const std::uint64_t result = std::uint64_t(largerFirst(e.status[0])) << 32;
    if constexpr (Rule == ModeH)
        return keyOf(result | largerFirst(tieSum), std::uint64_t(appended));
    const std::uint64_t time = smallerFirst(heatTime);
    return keyOf(result | (time >> 32), (time << 32) | std::uint64_t(appended));
}

// Mode H: the tie sum in a key.
std::int32_t tieSumOf(SortKey key) {
    return ofLargerFirst(static_cast<std::uint32_t>(key >> 64));
}

// Modes O and H: the heat figures that scoring changes, while they are still in the record's
// order.
struct ScoredHeats {
    HeatInts status;
    HeatInts heatNo;
    unsigned clearedBlocks = 0;
};

// The heat number of mode O's totals: the group's base plus the decimal list of the counted
// heats, from sorted heat entries 0..2.
std::int32_t countedHeatNumber(const HeatInts &status, const HeatInts &heatNo,
                               const HeatOrder &from, int group) {
    const auto digit = [&](std::size_t j) { return static_cast<std::uint32_t>(heatNo[from[j]]); };
    if ((digit(0) | digit(1) | digit(2)) <= 9) {
        // Heat numbers 0..9, as in any file that is not damaged: three digits and the base
        // cannot overflow.
        std::uint32_t digits = 0;
        for (std::size_t j = 0; j < 3; ++j)
            if (validResult(status[from[j]]))
                digits = digits * 10 + digit(j);
        return std::int32_t(digits) + groupBase(group);
    }
    long long digits = 0;
    for (std::size_t j = 0; j < 3; ++j)
        if (validResult(status[from[j]]))
            digits = appendDigits(digits, heatNo[from[j]]);
    return clampInt32(saturatingAdd(digits, groupBase(group)));
}

// Modes O and H: scores a competitor and appends its entry; nothing for a competitor without
// any started heat. Returns the entry, or null, and in mode H the tie sum, in mode O the heat
// time of heat entry 0.
template <std::int32_t Mode>
RankEntry *appendSortedHeats(const CompetitorRecord &r, int group, std::vector<RankEntry> &appended,
                             std::int32_t &ties, double &heatTime) {
    ties = 0;
    heatTime = 0.0; // of cleared figures
    ScoredHeats h{r.status, r.heatNo};
    if (!scoreHeats(r, Mode, h)) {
        if (!hasStartedHeat(h.status, Mode))
            return nullptr;
        RankEntry &e = appended.emplace_back(r, Mode, h.status, h.heatNo, HeatOrder());
        e.clearedBlocks = h.clearedBlocks;
        appendWithoutResult(e, group);
        return &e;
    }
    CountedTimes counted;
    const HeatOrder from = sortedOrder(r, h.status, counted);
    if constexpr (Mode == ModeH) {
        RankEntry &e = appended.emplace_back(r, Mode, h.status, h.heatNo, from);
        e.clearedBlocks = h.clearedBlocks;
        ties = finishModeH(e, group);
        return &e;
    } else {
        // Everything is read from the record before the entry is written, so that each of
        // its fields is stored once.
        // The first three sorted entries are summed whatever their status, laps below 0 as 0.
        const auto laps = [&](std::size_t j) {
            return static_cast<long long>(std::max(r.laps[from[j]], 0));
        };
        const auto penalties = [&](std::size_t j) {
            return static_cast<long long>(r.penalties[from[j]]);
        };
        // The laps are 0 or more, so their total and the total less the penalties can only
        // pass the top of the range.
        constexpr long long top = std::numeric_limits<std::int32_t>::max();
        RankEntry::Totals t;
        t.laps = std::int32_t(std::min(laps(0) + laps(1) + laps(2), top));
        t.penalties = clampInt32(penalties(0) + penalties(1) + penalties(2));
        const HeatTimes &ride = *counted.ride;
        const HeatTimes &extra = *counted.extra;
        t.ride = ride[from[0]] + ride[from[1]] + ride[from[2]];
        t.extra = extra[from[0]] + extra[from[1]] + extra[from[2]];
        const auto total =
            std::int32_t(std::min(static_cast<long long>(t.laps) - t.penalties, top));
        const std::int32_t heatNo = countedHeatNumber(h.status, h.heatNo, from, group);
        // A finite sum is a sum of finite times.
        const double sum = t.ride + t.extra;
        heatTime = std::isfinite(sum) ? sum : finiteOrZero(t.ride) + finiteOrZero(t.extra);
        RankEntry &e = appended.emplace_back(r, h.status, h.heatNo, from, h.clearedBlocks, t);
        e.status[0] = total;
        e.heatNo[0] = heatNo;
        return &e;
    }
}

// The other modes: scores a competitor and appends its entry, as appendSortedHeats does.
// Rule is the mode the entry is scored by: ModeV, or 0 for any other mode, which all score
// alike.
template <std::int32_t Rule>
RankEntry *appendCompetitor(const CompetitorRecord &r, std::int32_t mode, int group,
                            std::vector<RankEntry> &appended, std::int32_t &ties,
                            double &heatTime) {
    ties = 0;
    heatTime = 0.0; // of cleared figures
    // Heat entries never move in mode V: the entry is scored where it stands.
    RankEntry &e = appended.emplace_back(r, mode);
    if (scoreHeats(r, Rule, e)) {
        heatTime = finishModeV(e, group);
    } else if (hasStartedHeat(e.status, Rule)) {
        appendWithoutResult(e, group);
    } else {
        appended.pop_back();
        return nullptr;
    }
    return &e;
}

using SortKeys = std::array<SortKey, maxRanked>;

// Each rule's loop over a group is one of its own, with the rule known when it is compiled.
template <std::int32_t Rule>
void scoreGroupBy(const Group &records, std::int32_t mode, int group,
                  std::vector<RankEntry> &appended, SortKeys &keys) {
    for (std::size_t s = 1; s <= std::size_t(competitorSlotsOf(Rule)); ++s) {
        std::int32_t ties = 0;
        double heatTime = 0.0;
        const int appendedIndex = int(appended.size());
        const RankEntry *e = nullptr;
        if constexpr (Rule == ModeO || Rule == ModeH)
            e = appendSortedHeats<Rule>(records[s], group, appended, ties, heatTime);
        else
            e = appendCompetitor<Rule>(records[s], mode, group, appended, ties, heatTime);
        if (e)
            keys[std::size_t(appendedIndex)] = sortKey<Rule>(*e, ties, heatTime, appendedIndex);
    }
}

// Scores the competitors of a group slot by slot and appends those that are ranked, with
// their keys.
void scoreGroup(const GroupTable &groups, std::int32_t mode, int group,
                std::vector<RankEntry> &appended, SortKeys &keys) {
    if (!validGroup(group))
        return;
    const Group &records = groups[std::size_t(group)];
    if (mode == ModeO)
        return scoreGroupBy<ModeO>(records, mode, group, appended, keys);
    if (mode == ModeH)
        return scoreGroupBy<ModeH>(records, mode, group, appended, keys);
    if (mode == ModeV)
        return scoreGroupBy<ModeV>(records, mode, group, appended, keys);
    scoreGroupBy<0>(records, mode, group, appended, keys);
}

} // namespace

double RankEntry::lapTime(int i) const {
    if (i < 0 || i >= lapTimeCount)
        return 0.0;
    if (modeHValues && (i == 97 || i == 98))
        return i == 97 ? tieSumTime : pointsTime;
    if (lapsCleared || (clearedBlocks >> (i / lapBlockOf(workMode)) & 1u))
        return 0.0;
    return record->lapTime[std::size_t(i)];
}

const RankEntry &clearedRankEntry() {
    static const RankEntry cleared(clearedRecord(), ModeV);
    return cleared;
}

Ranking::Ranking(std::vector<RankEntry> ranked) : entries_(std::move(ranked)) {
    if (entries_.size() > std::size_t(maxRanked))
        entries_.resize(std::size_t(maxRanked));
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        order_[k] = std::uint8_t(k);
        if (!entries_[k].record)
            entries_[k].record = &clearedRecord();
    }
}

std::vector<RankEntry> Ranking::entries() const {
    std::vector<RankEntry> ranked;
    ranked.reserve(entries_.size());
    for (int k = 1; k <= size(); ++k)
        ranked.push_back((*this)[k]);
    return ranked;
}

double heatTime(const RankEntry &e, int i) {
    return heatTimeOf(e, i);
}

std::int32_t heatPoints(const CompetitorRecord &r, int i) {
    const int at = 100 * i + 98;
    return pointsOfTime(r.lapTime[std::size_t(at)]);
}

std::int32_t heatPoints(const RankEntry &e, int i) {
    return pointsOfTime(e.lapTime(100 * i + 98));
}

std::int32_t tieSum(const RankEntry &e) {
    return pointsOfTime(e.lapTime(97));
}

double pointsAsTime(std::int32_t points) {
    return points <= 0 ? 0.0 : points / msPerDay;
}

Ranking rank(const GroupTable &groups, std::int32_t workMode, int groupSelector) {
    Ranking ranking;
    std::vector<RankEntry> &appended = ranking.entries_;
    SortKeys keys; // set up to the number appended
    if (groupSelector == rankAllQualifying) {
        appended.reserve(6 * std::size_t(competitorSlotsOf(workMode)));
        for (int g = 1; g <= 6; ++g)
            scoreGroup(groups, workMode, g, appended, keys);
    } else if (groupSelector >= 1 && groupSelector <= 6) {
        appended.reserve(std::size_t(competitorSlotsOf(workMode)));
        scoreGroup(groups, workMode, groupSelector, appended, keys);
    } else if (groupSelector == rankFinalGroup) {
        appended.reserve(std::size_t(competitorSlotsOf(workMode)));
        scoreGroup(groups, workMode, 0, appended, keys);
    }

    // Only the keys are sorted; the entries stay where they were scored.
    const int count = int(appended.size());
    std::sort(keys.begin(), keys.begin() + count);
    for (int k = 1; k <= count; ++k) {
        const int i = appendedIndexOf(keys[std::size_t(k - 1)]);
        ranking.order_[std::size_t(k - 1)] = std::uint8_t(i);
        appended[std::size_t(i)].place[0] = k;
    }
    if (workMode != ModeH)
        return ranking;

    // Shared places: equal totals with equal tie sums share one, and the next competitor
    // gets the next number (1, 2, 2, 3).
    int d = 1;
    for (int k = 1; k <= count; ++k) {
        RankEntry &r = appended[ranking.order_[std::size_t(k - 1)]];
        r.modeHValues = true;
        if (r.status[0] < 0) {
            r.place[0] = 0;
            r.pointsTime = 0.0;
            continue;
        }
        r.place[0] += 256 * d;
        // Behind the last entry the cleared entry: status -2000, tie sum 0.
        const RankEntry &next = ranking[k + 1];
        const std::int32_t nextTies = k < count ? tieSumOf(keys[std::size_t(k)]) : 0;
        if (next.status[0] < r.status[0] || nextTies < tieSumOf(keys[std::size_t(k - 1)]))
            ++d;
        r.pointsTime = pointsAsTime(r.status[0]);
    }
    return ranking;
}

std::int32_t countStarters(const ClassData &c, int group) {
    if (!validGroup(group))
        return 0;
    std::int32_t n = 0;
    for (int s = 1; s < slotCount; ++s)
        if (c.groups[group][s].isPresent())
            ++n;
    return n;
}

std::int32_t countGroupsWithStarters(const ClassData &c) {
    std::int32_t n = 0;
    for (int g = 1; g <= 6; ++g)
        if (countStarters(c, g) > 0)
            ++n;
    return n;
}

bool singleGroupClass(const ClassData &c) {
    return (countGroupsWithStarters(c) & 0xFF) == 1;
}

} // namespace qbx
