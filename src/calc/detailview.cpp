/*
 * Turns one competitor's record into the text cells and visibility flags of a detail view, and the
 * stored crossing times into lap list lines. The view is laid out first from the group the list
 * was opened for, then filled from the competitor's own group and slot, heat by heat. The lap list
 * takes a separate path: a range is worked out from the lap count and work mode, and a visitor
 * formats the lines within it. Nothing is kept between calls.
 */
#include "detailview.h"

#include "bestlap.h"
#include "channels.h"
#include "formatting.h"
#include "ranking.h"
#include "record.h"
#include "texts.h"

#include <algorithm>

namespace qbx {

namespace {

// Written instead of leaving the cell unset, because an unset cell keeps its previous text.
const QString twoBlanks = QStringLiteral("  ");

QString number(long long n) {
    return QString::number(n);
}

void fillHeat(DetailView &v, const ClassData &data, int group, int slot, int k, Language language) {
    const std::int32_t workMode = data.workMode;
    const CompetitorRecord &r = data.groups[group][slot];
    auto &c = v.cells;
    const int col = k + 1;
    // A negative count is clamped for the arithmetic only; the test below needs the raw -1.
    const std::int32_t laps = std::max(r.laps[k], 0);
    const std::int32_t pen = r.penalties[k];
    const std::int32_t st = r.status[k];
    const long long net = static_cast<long long>(laps) - pen;
    // Zero laps mean no result in mode V only when there is no penalty either; the other modes
    // mark it with -1, so 0 laps there still count as a result.
    const bool noResult = st < statusValidAbove ||
                          (workMode == ModeV && r.laps[k] == 0 && pen == 0) ||
                          (workMode != ModeV && r.laps[k] == -1);
    if (noResult) {
        c[14][col] = st == statusDisqualified ? textIn(language, u"dyskw") : twoBlanks;
        c[17][col] = c[18][col] = c[19][col] = twoBlanks;
        if (st == statusNoResult) {
            c[15][col] = number(net);
            c[16][col] = number(pen);
            c[20][col] = QStringLiteral("0");
        } else {
            c[15][col] = c[16][col] = c[20][col] = twoBlanks;
        }
        return;
    }
    c[15][col] = number(net);
    c[16][col] = number(pen);
    c[17][col] = formatTime(r.runInTime[k] + r.extraTime[k]) + u' ';
    c[18][col] = formatTime(r.rideTime[k] + r.extraTime[k]) + u' ';
    // In the final of a single-group class this is the best over all heats, not that of heat k.
    c[19][col] = formatTime(bestLapShown(data, group, slot, k)) + u' ';
    if (workMode == ModeH) {
        c[20][col] = number(heatPoints(r, k));
        // Two places share one integer: 0x0302 shows 3 in mode H, from the second byte, and 2 in
        // the other modes, from the lowest.
        c[14][col] = number((r.place[k] >> 8) & 0xFF);
    } else {
        c[14][col] = number(r.place[k] & 0xFF);
    }
}

void layOut(DetailView &v, const ClassData &data, int group, Language language) {
    const std::int32_t workMode = data.workMode;
    for (int row = 13; row <= 19; ++row)
        v.visible[row].fill(true);
    v.visible[20].fill(workMode == ModeH);
    for (int col = 1; col <= 4; ++col)
        v.cells[13][col] = textIn(language, u" bieg ") + QString::number(col);
    v.visible[13][0] = false;
    if (group == 0) {
        // Only a mode H final with several groups that have starters keeps four heat columns; any
        // other final collapses into column 1.
        if (!(workMode == ModeH && countGroupsWithStarters(data) > 1)) {
            v.cells[13][1] = textIn(language, u" bieg finał");
            for (int row = 13; row <= 20; ++row)
                for (int col = 2; col <= 4; ++col)
                    v.visible[row][col] = false;
        }
    } else if (workMode == ModeV) {
        for (int row = 13; row <= 19; ++row)
            v.visible[row][3] = v.visible[row][4] = false;
    }
    v.toggleVisible = !(group == 0 && singleGroupClass(data));
    v.cells[20][0] = textIn(language, u" Punkty");
}

} // namespace

DetailView buildDetailView(const ClassData &data, int code, int layoutGroup,
                           const QStringList &transponders, Language language) {
    DetailView v;
    layOut(v, data, layoutGroup, language);
    // Code 203 is group 2, slot 3. An invalid code returns the layout with no competitor data.
    const int group = code / 100;
    const int slot = code % 100;
    if (!validGroup(group) || !validSlot(slot))
        return v;
    const CompetitorRecord &r = data.groups[group][slot];
    v.cells[0][1] = textIn(language, u"   nr- ") + QString::number(r.startNo) +
                    (group == 0 ? textIn(language, u"     grupa finałowa")
                                : textIn(language, u"     grupa- ") + QString::number(group));
    v.cells[1][1] = (u' ' + r.surname.text()).left(33);
    v.cells[2][1] = (u' ' + r.firstName.text()).left(33);
    v.cells[3][1] = (u' ' + r.licenceNo.text()).left(17);
    for (int k = 0; k <= 4; ++k)
        v.cells[4 + k][1] = u' ' + frequencyChannel(r.frequency[k]);
    for (int k = 0; k <= 3; ++k)
        v.cells[9 + k][1] = QStringLiteral("   ") + transponderText(r, k, transponders);
    for (int k = 0; k < 4; ++k)
        fillHeat(v, data, group, slot, k, language);
    // Must follow the heat loop, which has just written these cells; place and points in column 1
    // stay.
    if (group == 0 && data.workMode == ModeH && singleGroupClass(data))
        for (int row = 15; row <= 19; ++row)
            v.cells[row][1] = QStringLiteral(" ");
    return v;
}

QStringList lapListLines(const ClassData &c, int group, int slot, int k) {
    if (!validGroup(group) || !validSlot(slot))
        return {};
    return lapListLines(c.groups[group][slot], c.workMode, k);
}

LapListRange lapListRange(const CompetitorRecord &r, std::int32_t workMode, int k) {
    LapListRange range;
    if (k < 0 || k > 3)
        return range;
    std::int32_t n = r.laps[k];
    if (workMode == ModeH)
        n = std::min(n, 97);
    // Outside mode V a count of 0 still lists the start time, while -1 lists nothing.
    const bool list = (workMode == ModeV && n > 0) || (workMode != ModeV && n >= 0);
    if (!list)
        return range;
    // A count beyond the heat's block lists what the block holds, and nothing of the next.
    const int blockSize = lapBlockSize(workMode);
    if (workMode == ModeV && k > 1)
        return range;
    range.listed = true;
    range.startLine = workMode != ModeV;
    range.base = blockSize * k;
    // Entry 0 of the block is not a lap, so with a block of 100 a count of 120 gives 99, ending at
    // base + 99.
    range.count = std::min(n, blockSize - 1);
    return range;
}

QStringList lapListLines(const CompetitorRecord &r, std::int32_t workMode, int k) {
    QStringList lines;
    // The view dies with each call, so the line is copied.
    visitLapListLines(r, workMode, k, [&lines](QStringView line) { lines << line.toString(); });
    return lines;
}

} // namespace qbx
