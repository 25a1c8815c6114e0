#pragma once

#include "record.h"

namespace qbx {

// Shortest lap of heat h (0..3) of a group record or a ranked entry; 0 = no lap.
double bestLapInHeat(int group, int slot, int h);
double bestLap(int group, int slot);
double bestLapInHeatRanked(int k, int h);
double bestLapRanked(int k);

// The same scans on any record; `ranked` selects the rules for ranked entries.
double bestLapInHeatOf(const CompetitorRecord &r, int h, bool ranked);
double bestLapOf(const CompetitorRecord &r, bool ranked);

} // namespace qbx
