#pragma once

#include "ranking.h"
#include "record.h"

namespace qbx {

// Shortest lap of heat h (0..3) of a group record or a ranked entry; 0 = no lap.
double bestLapInHeat(const ClassData &c, int group, int slot, int h);
double bestLap(const ClassData &c, int group, int slot);
double bestLapInHeatRanked(const RankEntry &e, int h);
double bestLapRanked(const RankEntry &e);
// The best lap shown for heat h of a group record: in the final of a class with a single
// group, where the final is the whole race, the best over all heats.
double bestLapShown(const ClassData &c, int group, int slot, int h);

// The same scans on any group record, by the rule of a work mode.
double bestLapInHeatOf(const CompetitorRecord &r, std::int32_t mode, int h);
double bestLapOf(const CompetitorRecord &r, std::int32_t mode);

} // namespace qbx
