#include "bestlap.h"

#include "ranking.h"
#include "timevalue.h"

#include <cmath>

namespace qbx {

namespace {

// Crossing time n without its mark; times that are no numbers end the list like a zero.
double crossing(const CompetitorRecord &r, int n) {
    if (n < 0 || n >= lapTimeCount)
        return 0.0;
    const double t = r.lapTime[n];
    return std::isfinite(t) ? stripFlag(t) : 0.0;
}

} // namespace

double bestLapInHeatOf(const CompetitorRecord &r, int h, bool ranked) {
    if (h < 0 || h >= heatsOfMode())
        return 0.0;
    const int size = lapBlockSize();
    const int base = size * h;
    const int first = base + 1;
    int last = 0;
    double best = 0.0;
    if (workMode == ModeV) {
        last = base + size;
        best = crossing(r, first); // the first lap counts from time 0
    } else {
        // Ranked entries stay inside the heat's block; in mode H entries 97 and 98
        // hold the tie value and the points, no crossing times.
        last = workMode == ModeH ? base + 95 : (ranked ? base + 98 : base + size);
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

double bestLapOf(const CompetitorRecord &r, bool ranked) {
    double best = flagOffset;
    for (int h = 0; h < heatsOfMode(); ++h) {
        const double t = bestLapInHeatOf(r, h, ranked);
        if (!(t > 0.0 && t < best))
            continue;
        if (workMode == ModeH && heatPoints(r, h) == 0)
            continue;
        if (ranked && workMode != ModeH && r.status[h] <= 0)
            continue;
        best = t;
    }
    return best < flagOffset ? best : 0.0;
}

double bestLapInHeat(int group, int slot, int h) {
    if (!validGroup(group) || !validSlot(slot))
        return 0.0;
    return bestLapInHeatOf(groups[group][slot], h, false);
}

double bestLap(int group, int slot) {
    if (!validGroup(group) || !validSlot(slot))
        return 0.0;
    return bestLapOf(groups[group][slot], false);
}

double bestLapShown(int group, int slot, int h) {
    return group == 0 && singleGroupClass() ? bestLap(group, slot) : bestLapInHeat(group, slot, h);
}

double bestLapInHeatRanked(int k, int h) {
    if (k < 0 || k >= rankBufferSize)
        return 0.0;
    return bestLapInHeatOf(rankBuffer[k], h, true);
}

double bestLapRanked(int k) {
    if (k < 0 || k >= rankBufferSize)
        return 0.0;
    return bestLapOf(rankBuffer[k], true);
}

} // namespace qbx
