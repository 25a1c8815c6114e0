// libFuzzer target: every ranking of a loaded class, and every figure of every ranked entry
// that the summaries and the list before the final read, asked also at positions and heat
// entries outside the ranking.
//
// Input: byte 0 chooses the work mode (mod 3 + 1), byte 1 the ranking whose entries are
// asked their best laps (mod 8: all qualifying groups, groups 1..6, the final group); the
// rest is a base class and patches over it (fuzzinput.h).

#include "bestlap.h"
#include "classdata.h"
#include "ranking.h"

#include "fuzzinput.h"
#include "fuzzprocess.h"

#include <climits>
#include <cmath>

using namespace qbx;
using qbxfuzz::check;

namespace {

qbxfuzz::PatchedClass patched;
unsigned long runs = 0;

bool inTable(const ClassData &c, const CompetitorRecord *r) {
    const CompetitorRecord *first = &c.groups[0][0];
    return r >= first && r < first + std::ptrdiff_t(groupCount) * slotCount;
}

// Every figure of an entry; none may be read outside the entry's own record. The best laps
// scan every lap block, so they are asked of one ranking per input.
void readEntry(const RankEntry &e, bool bestLaps) {
    for (int j = -1; j <= heatEntries; ++j) {
        const std::int32_t laps = e.laps(j);
        const std::int32_t penalties = e.penalties(j);
        const double rideTime = e.rideTime(j);
        e.runInTime(j);
        heatTime(e, j); // the ride time and the extra time
        if (bestLaps)
            bestLapInHeatRanked(e, j);
        if (j < 0 || j == heatEntries)
            check(laps == 0 && penalties == 0 && rideTime == 0.0,
                  "a heat entry outside the record reads 0");
    }
    // Lap entries 98, 198, 298 and 398, and 97 below.
    for (int i = 0; i < 4; ++i)
        heatPoints(e, i);
    for (int i : {INT_MIN, 0, 96, 99, 199, 200, 399, 400, lapTimeCount - 1, INT_MAX})
        e.lapTime(i);
    check(e.lapTime(-1) == 0.0 && e.lapTime(lapTimeCount) == 0.0,
          "a lap time outside the list reads 0");
    tieSum(e);
    if (bestLaps)
        check(!std::isnan(bestLapRanked(e)), "best lap");
}

void checkCleared(const RankEntry &e) {
    check(&e == &clearedRankEntry(), "a position outside the ranking reads the cleared entry");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    qbxfuzz::Input in(data, size);
    const std::int32_t mode = in.mode();
    constexpr int selectors[] = {rankAllQualifying, 1,  2, 3, 4, 5, 6,
                                 rankFinalGroup,    -1, 7, 8, 9, 11};
    const int withBestLaps = selectors[in.choose(8)];
    const ClassData &c = patched.build(in, mode);
    // Now and then: the patched class is the one its file decodes to.
    if (runs++ % 256 == 0) {
        const std::shared_ptr<const ClassData> whole = decodeClass(patched.fileBytes(), mode);
        check(whole && qbxfuzz::sameTable(whole->groups, c.groups) &&
                  whole->className == c.className,
              "a patched class as its file decodes");
    }

    for (int g = -1; g <= groupCount; ++g) {
        const std::int32_t n = countStarters(c, g);
        check(n >= 0 && n < slotCount, "starters of a group");
    }
    const std::int32_t groupsWithStarters = countGroupsWithStarters(c);
    check(groupsWithStarters >= 0 && groupsWithStarters <= loadedGroups, "groups with starters");
    singleGroupClass(c);

    for (int selector : selectors) {
        const Ranking ranking = rank(c, selector);
        const bool ranks = (selector >= 0 && selector < loadedGroups) || selector == rankFinalGroup;
        check(ranking.size() >= 0 && ranking.size() <= maxRanked, "ranking size");
        check(ranks || ranking.empty(), "an unknown selector ranks nobody");
        for (int k : {INT_MIN, -1, 0, ranking.size() + 1, ranking.size() + 2, INT_MAX})
            checkCleared(ranking[k]);
        const bool bestLaps = selector == withBestLaps;
        readEntry(ranking[0], bestLaps);
        for (int k = 1; k <= ranking.size(); ++k) {
            const RankEntry &e = ranking[k];
            check(inTable(c, e.record) || e.record == clearedRankEntry().record,
                  "a ranked entry reads a record of its class");
            check(e.workMode == mode, "the rule of the class");
            readEntry(e, bestLaps);
        }
        const std::vector<RankEntry> entries = ranking.entries();
        check(int(entries.size()) == ranking.size(), "entries in ranked order");
        for (std::size_t k = 0; k < entries.size(); ++k)
            check(entries[k].record == ranking[int(k) + 1].record, "the order of the entries");
    }
    return 0;
}
