#pragma once

#include "classdata.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace qbx {

constexpr int listColumns = 6;
using ListRowCells = std::array<QString, listColumns>;

// The slots the competitor list shows for a group in a work mode.
int listRowCount(std::int32_t mode, int group);
// The groups a work mode offers: the final group first, then 1..6 (mode H: 1 only).
std::vector<int> offeredGroups(std::int32_t mode);

// The six cells of list row `row` of `group` as the board writes them ("" cells never;
// blank rows are " "). Empty slots were marked when the class was loaded.
ListRowCells listRowCells(const ClassData &c, int group, int row, const QStringList &transponders);

} // namespace qbx
