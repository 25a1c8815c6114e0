#include "listboard.h"

#include "channels.h"
#include "formatting.h"
#include "record.h"

namespace qbx {

int listRowCount(int group) {
    switch (workMode) {
    case ModeO:
        return 10;
    case ModeH:
        return 8;
    default:
        return group == 0 ? 12 : 15;
    }
}

std::vector<int> offeredGroups() {
    if (workMode == ModeH)
        return {0, 1};
    return {0, 1, 2, 3, 4, 5, 6};
}

ListRowCells listRowCells(int group, int row) {
    ListRowCells cells;
    cells.fill(QStringLiteral(" "));
    if (!validGroup(group) || row < 1 || row >= slotCount)
        return cells;
    // Empty slots were marked when the class was loaded; a view only reads.
    const CompetitorRecord &r = groups[group][row];
    if (r.status[0] == statusEmpty || r.surname.isBlank())
        return cells;
    const QString blank = QStringLiteral(" ");
    cells[0] = QString::number(row);
    cells[1] = (blank + r.surname.text()).left(33);
    cells[2] = (blank + r.firstName.text()).left(33);
    cells[3] = (blank + r.licenceNo.text()).left(17);
    cells[4] = blank + frequencyChannel(r.frequency[0]).mid(6, 7);
    cells[5] = transponderText(group, row, 0) + blank;
    return cells;
}

} // namespace qbx
