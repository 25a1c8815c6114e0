#pragma once

#include "record.h"

#include <cstdint>

namespace qbx {

// Group selectors of computeRanking.
constexpr int rankAllQualifying = 0; // groups 1..6 together
constexpr int rankFinalGroup = 10;   // group 0 alone (mode H)

// Rebuilds rankBuffer (entries 1..rankCount, best first) by the rule of workMode. The buffer
// belongs to the ranking: the entries behind rankCount are known to be cleared and are not
// cleared again, so nothing else may write them (debug builds check it).
void computeRanking(int groupSelector);

std::int32_t countStarters(int group);
std::int32_t countGroupsWithStarters();
// Only one qualifying group has starters: its final is the whole class.
bool singleGroupClass();

// Heat time of heat entry i: ride time plus extra time; times that are no numbers count as 0.
double heatTime(const CompetitorRecord &r, int i);
// Mode H: points of heat i (seconds * 1000 + milliseconds of lapTime[100i + 98]).
std::int32_t heatPoints(const CompetitorRecord &r, int i);
// Mode H: a ranked entry's tie sum.
std::int32_t tieSum(const CompetitorRecord &r);
// A points total as the time the reports read back: seconds * 1000 + milliseconds,
// with minutes and hours used for totals of 60,000 and more.
double pointsAsTime(std::int32_t points);

} // namespace qbx
