#include "offered.h"

#include "pageframe.h"
#include "ranking.h"
#include "record.h"

namespace qbx {

int printableHeats(int progress) {
    if (progress < 4 || progress > 35)
        return 0;
    return (progress - 4) / 8 + 1;
}

OfferedReports offeredReports(const ClassData &c, int group) {
    OfferedReports o;
    if (!printableGroup(group))
        return o;
    const int progress = c.groups[group][0].heatProgress;
    o.startList = countStarters(c, group) > 0;
    // In mode H the final group is a final only for a class that ran in one group, and only
    // once its first heat has finished; otherwise it runs heats like any group.
    o.finalGroup = group == 0 && (c.workMode != ModeH || (singleGroupClass(c) && progress > 3));
    if (o.finalGroup) {
        o.finalResults = progress >= 4 && progress <= 11;
        o.beforeFinal = true;
    } else {
        o.heats = printableHeats(progress);
        o.summary = true;
    }
    return o;
}

} // namespace qbx
