#include "bestlap.h"

#include "ranking.h"
#include "timevalue.h"

#include <cmath>

namespace qbx {

namespace {

// What the scans read of a group record (in the work mode of the table) and of a ranked entry
// (in the mode it was ranked by, through the lap times its ranked copy would hold).
struct RecordLaps {
    const CompetitorRecord &r;
    std::int32_t workMode;
    static constexpr bool ranked = false;
    std::int32_t mode() const { return workMode; }
    double lap(int n) const { return r.lapTime[std::size_t(n)]; }
    std::int32_t status(int h) const { return r.status[std::size_t(h)]; }
    std::int32_t points(int h) const { return heatPoints(r, h); }
};

struct RankedLaps {
    const RankEntry &e;
    static constexpr bool ranked = true;
    std::int32_t mode() const { return e.workMode; }
    double lap(int n) const { return e.lapTime(n); }
    std::int32_t status(int h) const { return e.status[std::size_t(h)]; }
    std::int32_t points(int h) const { return heatPoints(e, h); }
};

int heatsOf(std::int32_t mode) {
    return mode == ModeV ? 2 : 4;
}

// Crossing time n without its mark; times that are no numbers end the list like a zero.
template <class Laps> double crossing(const Laps &r, int n) {
    if (n < 0 || n >= lapTimeCount)
        return 0.0;
    const double t = r.lap(n);
    return std::isfinite(t) ? stripFlag(t) : 0.0;
}

template <class Laps> double bestInHeat(const Laps &r, int h) {
    const std::int32_t mode = r.mode();
    if (h < 0 || h >= heatsOf(mode))
        return 0.0;
    const int size = mode == ModeV ? 200 : 100;
    const int base = size * h;
    const int first = base + 1;
    int last = 0;
    double best = 0.0;
    if (mode == ModeV) {
        last = base + size;
        best = crossing(r, first); // the first lap counts from time 0
    } else {
        // Ranked entries stay inside the heat's block; in mode H entries 97 and 98
        // hold the tie value and the points, no crossing times.
        last = mode == ModeH ? base + 95 : (Laps::ranked ? base + 98 : base + size);
        if (crossing(r, first) == 0.0)
            return 0.0;
        best = crossing(r, first) - crossing(r, base);
    }
    for (int n = first; n <= last; ++n) {
        const double next = crossing(r, n + 1);
        if (next == 0.0)
            break;
        const double lap = next - crossing(r, n);
        if (lap < best)
            best = lap;
    }
    return best;
}

template <class Laps> double bestOverHeats(const Laps &r) {
    const std::int32_t mode = r.mode();
    double best = flagOffset;
    for (int h = 0; h < heatsOf(mode); ++h) {
        const double t = bestInHeat(r, h);
        if (!(t > 0.0 && t < best))
            continue;
        if (mode == ModeH && r.points(h) == 0)
            continue;
        if (Laps::ranked && mode != ModeH && r.status(h) <= 0)
            continue;
        best = t;
    }
    return best < flagOffset ? best : 0.0;
}

} // namespace

double bestLapInHeatOf(const CompetitorRecord &r, std::int32_t mode, int h) {
    return bestInHeat(RecordLaps{r, mode}, h);
}

double bestLapOf(const CompetitorRecord &r, std::int32_t mode) {
    return bestOverHeats(RecordLaps{r, mode});
}

double bestLapInHeat(const ClassData &c, int group, int slot, int h) {
    if (!validGroup(group) || !validSlot(slot))
        return 0.0;
    return bestLapInHeatOf(c.groups[group][slot], c.workMode, h);
}

double bestLap(const ClassData &c, int group, int slot) {
    if (!validGroup(group) || !validSlot(slot))
        return 0.0;
    return bestLapOf(c.groups[group][slot], c.workMode);
}

double bestLapShown(const ClassData &c, int group, int slot, int h) {
    return group == 0 && singleGroupClass(c) ? bestLap(c, group, slot)
                                             : bestLapInHeat(c, group, slot, h);
}

double bestLapInHeatRanked(const RankEntry &e, int h) {
    return bestInHeat(RankedLaps{e}, h);
}

double bestLapRanked(const RankEntry &e) {
    return bestOverHeats(RankedLaps{e});
}

} // namespace qbx
