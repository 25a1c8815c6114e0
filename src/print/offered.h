#pragma once

#include "classdata.h"

namespace qbx {

// The reports the print window offers for a group, from the work mode, the heat progress
// of the groups and who has started.
struct OfferedReports {
    bool finalGroup = false;   // group 0 printed as the final (start list, final, list before it)
    bool startList = false;    // the group has starters
    int heats = 0;             // heat results of heats 1..heats (0 = none)
    bool finalResults = false; // the final heat's results
    bool summary = false;      // the heat summary
    bool beforeFinal = false;  // the list before the final
};

// Heats whose results can be printed at heat progress p: one more from every finished state.
int printableHeats(int progress);

// group 0 (final) .. 6; any other group is offered nothing.
OfferedReports offeredReports(const ClassData &c, int group);

} // namespace qbx
