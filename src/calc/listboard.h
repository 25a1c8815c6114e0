#pragma once

#include <QString>

#include <array>
#include <vector>

namespace qbx {

constexpr int listColumns = 6;
using ListRowCells = std::array<QString, listColumns>;

// The slots the competitor list shows for a group in the current work mode.
int listRowCount(int group);
// The groups the current work mode offers: the final group first, then 1..6 (mode H: 1 only).
std::vector<int> offeredGroups();

// Repeats the empty-slot repair of the loader on the slot, then gives the six cells of
// list row `row` of `group` as the board writes them ("" cells never; blank rows are " ").
ListRowCells listRowCells(int group, int row);

} // namespace qbx
