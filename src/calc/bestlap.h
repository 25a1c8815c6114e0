#pragma once

#include "ranking.h"
#include "record.h"

namespace qbx {

// Shortest lap of heat h (0..3) of a group record or a ranked entry; 0 = no lap.
double bestLapInHeat(int group, int slot, int h);
double bestLap(int group, int slot);
double bestLapInHeatRanked(const RankEntry &e, int h);
double bestLapRanked(const RankEntry &e);
// The best lap shown for heat h of a group record: in the final of a class with a single
// group, where the final is the whole race, the best over all heats.
double bestLapShown(int group, int slot, int h);

// The same scans on any group record.
double bestLapInHeatOf(const CompetitorRecord &r, int h);
double bestLapOf(const CompetitorRecord &r);

} // namespace qbx
