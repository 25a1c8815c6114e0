#pragma once

#include "classdata.h"
#include "record.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace qbx {

// Group selectors of rank.
constexpr int rankAllQualifying = 0; // groups 1..6 together
constexpr int rankFinalGroup = 10;   // group 0 alone (mode H)

// At most six groups of fifteen are ever ranked together.
constexpr int maxRanked = 6 * 15;

// The heat entries of a record in another order: entry j is entry from[j], an entry past 4
// counting as 4.
class HeatOrder {
public:
    constexpr HeatOrder() = default; // the record's own order
    constexpr explicit HeatOrder(std::array<std::uint8_t, heatEntries> from) {
        for (std::size_t j = 0; j < from_.size(); ++j)
            from_[j] = from[j] < heatEntries ? from[j] : heatEntries - 1;
    }
    constexpr std::size_t operator[](std::size_t j) const { return from_[j]; }

private:
    std::array<std::uint8_t, heatEntries> from_{0, 1, 2, 3, 4};
};

// One ranked competitor: the figures the ranking scores, laid over the competitor's group
// record, which still gives the names, licence, start number and lap times. The scored
// status, places and heat numbers are held; the other heat figures are read from the record
// through the entry's order of heats, so a ranking writes a few dozen bytes per competitor.
struct RankEntry {
    const CompetitorRecord *record = nullptr; // never null in a Ranking
    HeatInts status{};
    HeatInts place{}; // [0]: the position; mode H: + 256 x the shared place
    HeatInts heatNo{};
    std::int32_t workMode = ModeV; // the rule it was scored by, and so its lap blocks
    unsigned clearedBlocks = 0;    // bit h: lap block h cleared (a heat of no result)
    bool lapsCleared = false;      // every lap time cleared (ranked without a result)
    // Mode H: the tie sum and the total points, coded as times, stand for lap entries 97
    // and 98 of the ranked competitor.
    bool modeHValues = false;
    double tieSumTime = 0.0;
    double pointsTime = 0.0;

    RankEntry() = default;
    // The record's figures as they stand, not yet scored.
    RankEntry(const CompetitorRecord &r, std::int32_t mode)
        : record(&r), status(r.status), place(r.place), heatNo(r.heatNo), workMode(mode) {}
    // The record's figures with the given status and heat numbers, heat entry j taken from
    // entry from[j] (place and lap times stay as they are).
    RankEntry(const CompetitorRecord &r, std::int32_t mode, const HeatInts &status,
              const HeatInts &heatNo, const HeatOrder &from);
    // Mode O's totals of its three best heats.
    struct Totals {
        std::int32_t laps = 0;
        std::int32_t penalties = 0;
        double ride = 0.0;
        double extra = 0.0;
    };
    // The same in mode O, heat entry 0 holding the totals, and entries 1 and 2 counting laps
    // below 0 as 0. The run-in time of entry 0 is then the sum of those of entries 0..2.
    RankEntry(const CompetitorRecord &r, const HeatInts &status, const HeatInts &heatNo,
              const HeatOrder &from, unsigned clearedBlocks, const Totals &totals);

    const CompetitorRecord &competitor() const { return *record; }
    // Lap time i (0..405) as a ranked copy of the record holds it: cleared blocks read 0,
    // and in mode H entries 97 and 98 read the tie sum and the points; 0 outside the list.
    double lapTime(int i) const;

    // Heat entry j (0..4) of the ranked figures; 0 outside the entries.
    std::int32_t laps(int j) const {
        const std::int32_t v = figure(record->laps, j, laps0_);
        return lapsFloored_ && (j == 1 || j == 2) ? std::max(v, 0) : v;
    }
    std::int32_t penalties(int j) const { return figure(record->penalties, j, penalties0_); }
    double rideTime(int j) const { return figure(record->rideTime, j, ride0_); }
    double extraTime(int j) const { return figure(record->extraTime, j, extra0_); }
    // The run-in total of mode O is summed when it is asked for: only one report reads it.
    double runInTime(int j) const {
        return j == 0 && ownTotals_ && !figuresCleared_ ? runInTotal()
                                                        : figure(record->runInTime, j, 0.0);
    }

    // Scoring: the heat entries are the record's in this order.
    void useOrder(const HeatOrder &from) { from_ = from; }
    // Scoring: every heat's figures read 0 (ranked without a result).
    void clearFigures();

private:
    template <class T> T figure(const std::array<T, heatEntries> &f, int j, T first) const {
        if (j < 0 || j >= heatEntries || figuresCleared_)
            return T{};
        if (j == 0 && ownTotals_)
            return first;
        return f[from_[std::size_t(j)]];
    }

    double runInTotal() const;

    HeatOrder from_;
    bool figuresCleared_ = false;
    bool ownTotals_ = false;
    bool lapsFloored_ = false;
    std::int32_t laps0_ = 0;
    std::int32_t penalties0_ = 0;
    double ride0_ = 0.0;
    double extra0_ = 0.0;
};

// What an entry reads as where a ranking has none: a cleared record, status -2000.
const RankEntry &clearedRankEntry();

// A classification, best first, at positions 1..size(). Any other position reads as the
// cleared entry, so a report may look at positions behind the last one.
//
// The entries point into the group table they were ranked from: a Ranking must not outlive
// that table. A ClassData is never changed and is held by a shared_ptr, so whoever ranks
// one keeps the pointer as long as the ranking.
class Ranking {
public:
    Ranking() = default;
    // The given entries in this order, the first maxRanked of them; an entry without its
    // record reads the cleared record.
    explicit Ranking(std::vector<RankEntry> ranked);

    int size() const { return int(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const RankEntry &operator[](int k) const {
        return k >= 1 && k <= size() ? entries_[order_[std::size_t(k - 1)]] : clearedRankEntry();
    }
    // The entries in ranked order.
    std::vector<RankEntry> entries() const;

private:
    friend Ranking rank(const GroupTable &groups, std::int32_t workMode, int groupSelector);

    std::vector<RankEntry> entries_;              // in the order they were scored
    std::array<std::uint8_t, maxRanked> order_{}; // position k at entries_[order_[k - 1]]
};

// Ranks by the rule of workMode: selector 0 groups 1..6 together, 1..6 that group, 10 the
// final group 0 (mode H); other selectors rank nobody. Reads groups, writes nothing else.
Ranking rank(const GroupTable &groups, std::int32_t workMode, int groupSelector);
inline Ranking rank(const ClassData &c, int groupSelector) {
    return rank(c.groups, c.workMode, groupSelector);
}

std::int32_t countStarters(const ClassData &c, int group);
std::int32_t countGroupsWithStarters(const ClassData &c);
// Only one qualifying group has starters: its final is the whole class.
bool singleGroupClass(const ClassData &c);

// Heat time of heat entry i of a ranked entry: ride time plus extra time; times that are no
// numbers count as 0.
double heatTime(const RankEntry &e, int i);
// Mode H: points of heat i (seconds * 1000 + milliseconds of lapTime[100i + 98]), of a group
// record or of a ranked entry (where heat 0 reads the total).
std::int32_t heatPoints(const CompetitorRecord &r, int i);
std::int32_t heatPoints(const RankEntry &e, int i);
// Mode H: a ranked entry's tie sum.
std::int32_t tieSum(const RankEntry &e);
// A points total as the time the reports read back: seconds * 1000 + milliseconds,
// with minutes and hours used for totals of 60,000 and more.
double pointsAsTime(std::int32_t points);

} // namespace qbx
