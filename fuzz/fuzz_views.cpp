// libFuzzer target: one view of the main window or the detail window per input, for the
// group, slot and heat the input chooses, also just outside their ranges.
//
// Input: byte 0 the work mode (mod 3 + 1), byte 1 the view (list cells, results board,
// heat panels, detail view, lap list), byte 2 the group (-1..8), byte 3 the slot (-1..16),
// byte 4 the heat (-1..5), byte 5 the transponder list; the rest is a base class and
// patches over it (fuzzinput.h).

#include "bestlap.h"
#include "classdata.h"
#include "detailview.h"
#include "formatting.h"
#include "heatstates.h"
#include "listboard.h"
#include "record.h"
#include "resultboard.h"

#include "fuzzinput.h"
#include "fuzzprocess.h"

#include <QStringList>

#include <cmath>

using namespace qbx;
using qbxfuzz::check;

namespace {

// Shared by every input of the process; the class that build returns is a reference, which the
// entry point passes on to one view.
qbxfuzz::PatchedClass patched;

// The order decides which view byte 1 selects, so moving an entry changes what stored inputs
// exercise. viewCount has to stay last, as it is the bound given to choose.
enum View { List, Board, Panels, Detail, Laps, viewCount };

// None, the blank item only, and a full list of both transponder lists.
const std::array<QStringList, 3> &transponderLists() {
    // Built on the first call and kept, because the entry point holds a reference to one of the
    // lists while a view runs.
    static const std::array<QStringList, 3> lists = [] {
        std::array<QStringList, 3> l;
        l[1] << QString(12, u' ');
        l[2] = l[1];
        // The full list has 41 items: the blank one, then A1 to A20 and B1 to B20. Entry 3 of list
        // A reads "A3 307".
        for (const char *list : {"A", "B"})
            for (int entry = 1; entry <= 20; ++entry)
                l[2] << QStringLiteral("%1%2 %3")
                            .arg(QLatin1String(list))
                            .arg(entry)
                            .arg(100 * entry + 7);
        return l;
    }();
    return lists;
}

void showList(const ClassData &c, int g, const QStringList &transponders) {
    const int rows = listRowCount(c.workMode, g);
    check(rows >= 8 && rows <= 15, "rows of the list");
    // Starts at row 0 and ends one past the last row, so both edges are asked for as well.
    for (int row = 0; row <= rows + 1; ++row) {
        const ListRowCells cells = listRowCells(c, g, row, transponders);
        for (const QString &cell : cells)
            check(!cell.isEmpty(), "a list cell is never empty");
        check(cells[1].size() <= 33 && cells[2].size() <= 33 && cells[3].size() <= 17,
              "list cells cut to their width");
        // Rows between the list's own count and slotCount are left out of this check. With 15 rows
        // the loop ends at row 16, which is slotCount and must be blank; with 8 it ends at row 9,
        // where only the checks above apply.
        if (!validGroup(g) || row < 1 || row >= slotCount)
            for (const QString &cell : cells)
                check(cell == QStringLiteral(" "), "a row outside the group is blank");
    }
}

void showBoard(const ClassData &c, int g, int heat) {
    const QString caption = QStringLiteral("QBX-") + c.className;
    for (bool force : {true, false}) {
        const ResultBoard board = buildResultBoard(c, g, heat, force, caption);
        if (!validGroup(g))
            check(!board.foundResult, "no results outside the groups");
    }
    // Tries -1, 36, 73, 110, 147, 184 and 221. Whatever the position, group or heat, the answer
    // must be a slot that can index a group.
    for (int r = -1; r <= 256; r += 37)
        check(validSlot(slotAtPosition(c, g, heat, r)), "slot at a position");
}

void showPanels(const ClassData &c, int g) {
    const HeatPanels panels = heatPanelsFor(c, g);
    if (!validGroup(g)) {
        for (const HeatPanelView &panel : panels.heats)
            check(!panel.visible, "no panels outside the groups");
        check(!panels.finalPanel.visible, "no final panel outside the groups");
    }
    // The group is folded into range before it indexes the table: -1 becomes 0, and 8 wraps round
    // to 0.
    for (int h = 0; h < 4; ++h)
        heatStateFor(c.groups[std::size_t(std::max(g, 0) % groupCount)][0].heatProgress, h);
}

void showDetail(const ClassData &c, int g, int s, int heat, const QStringList &transponders) {
    // The competitor is passed as group times 100 plus slot: group 2, slot 5 gives 205, while slot
    // -1 gives 199. The second call pairs the same number with group 0.
    buildDetailView(c, g * 100 + s, g, transponders);
    buildDetailView(c, g * 100 + s, 0, transponders);
    // These calls index the class directly, so both numbers must be valid first.
    if (validGroup(g) && validSlot(s)) {
        formatRadioColumns(c.groups[std::size_t(g)][std::size_t(s)], transponders);
        for (int entry = -1; entry <= heatEntries; ++entry)
            transponderText(c.groups[std::size_t(g)][std::size_t(s)], entry, transponders);
    }
    check(!std::isnan(bestLap(c, g, s)), "best lap");
    check(!std::isnan(bestLapShown(c, g, s, heat)), "best lap shown");
}

void showLaps(const ClassData &c, int g, int s, int heat) {
    const QStringList lines = lapListLines(c, g, s, heat);
    check(lines.size() <= lapBlockSize(c.workMode), "a lap list stays in its block");
    // Heat 4 counts as outside here too, although heatEntries lets the input choose it.
    if (!validGroup(g) || !validSlot(s) || heat < 0 || heat > 3)
        check(lines.isEmpty(), "no laps outside the table");
    check(!std::isnan(bestLapInHeat(c, g, s, heat)), "best lap of the heat");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    qbxfuzz::Input in(data, size);
    const std::int32_t mode = in.mode();
    const int view = in.choose(viewCount);
    // One is taken off after the choice, so 0 to 9 becomes -1 to 8, one step outside the groups at
    // either end.
    const int g = in.choose(groupCount + 2) - 1;
    const int s = in.choose(slotCount + 2) - 1;
    const int heat = in.choose(heatEntries + 2) - 1;
    const QStringList &transponders = transponderLists()[std::size_t(in.choose(3))];
    // Comes after all the choices, since the class is built from what they leave of the input.
    const ClassData &c = patched.build(in, mode);

    switch (view) {
    case List:
        showList(c, g, transponders);
        break;
    case Board:
        showBoard(c, g, heat);
        break;
    case Panels:
        showPanels(c, g);
        break;
    case Detail:
        showDetail(c, g, s, heat, transponders);
        break;
    default:
        showLaps(c, g, s, heat);
        break;
    }
    return 0;
}
