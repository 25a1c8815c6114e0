/*
 * Turns class data into the text of a competitor list: the work mode decides rows and groups,
 * while the cell builder checks only table bounds, not the mode's row count.
 */
#include "listboard.h"

#include "channels.h"
#include "formatting.h"
#include "record.h"

namespace qbx {

int listRowCount(std::int32_t mode, int group) {
    switch (mode) {
    case ModeO:
        return 10;
    case ModeH:
        return 8;
    default:
        return group == 0 ? 12 : 15;
    }
}

std::vector<int> offeredGroups(std::int32_t mode) {
    if (mode == ModeH)
        return {0, 1};
    return {0, 1, 2, 3, 4, 5, 6};
}

ListRowCells listRowCells(const ClassData &c, int group, int row, const QStringList &transponders) {
    ListRowCells cells;
    cells.fill(QStringLiteral(" "));
    // Must precede the lookup below, which indexes by both numbers; row 0 yields blanks too.
    if (!validGroup(group) || row < 1 || row >= slotCount)
        return cells;
    const CompetitorRecord &r = c.groups[group][row];
    if (r.status[0] == statusEmpty || r.surname.isBlank())
        return cells;
    const QString blank = QStringLiteral(" ");
    cells[0] = QString::number(row);
    // The cut counts the leading blank, so at most 32 characters of the surname remain.
    cells[1] = (blank + r.surname.text()).left(33);
    cells[2] = (blank + r.firstName.text()).left(33);
    cells[3] = (blank + r.licenceNo.text()).left(17);
    // A channel text of six characters or fewer leaves just the blank.
    cells[4] = blank + frequencyChannel(r.frequency[0]).mid(6, 7);
    cells[5] = transponderText(r, 0, transponders) + blank;
    return cells;
}

} // namespace qbx
