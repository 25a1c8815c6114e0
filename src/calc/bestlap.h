#pragma once

#include "record.h"

namespace qbx {

// Shortest lap of heat h (0..3) of a group record or a ranked entry; 0 = no lap.
double bestLapInHeat(int group, int slot, int h);
double bestLap(int group, int slot);
double bestLapInHeatRanked(int k, int h);
double bestLapRanked(int k);
// The best lap shown for heat h of a group record: in the final of a class with a single
// group, where the final is the whole race, the best over all heats.
double bestLapShown(int group, int slot, int h);

// The same scans on any record; `ranked` selects the rules for ranked entries.
double bestLapInHeatOf(const CompetitorRecord &r, int h, bool ranked);
double bestLapOf(const CompetitorRecord &r, bool ranked);

} // namespace qbx
