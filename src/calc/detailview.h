#pragma once

#include "classdata.h"
#include "formatting.h"
#include "language.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qbx {

constexpr int detailRows = 21;
constexpr int detailColumns = 5;

// What the competitor detail window shows; a cell without a value keeps its text.
struct DetailView {
    std::array<std::array<std::optional<QString>, detailColumns>, detailRows> cells;
    // Visibility of rows 13..20 (rows 0..12 show columns 0 and 1 only, always).
    std::array<std::array<bool, detailColumns>, detailRows> visible{};
    bool toggleVisible = true;
};

// The view of competitor `code` (group * 100 + slot) laid out for the group whose list it
// was chosen from.
DetailView buildDetailView(const ClassData &c, int code, int layoutGroup,
                           const QStringList &transponders, Language language = Language::Polish);

// Where the lap list of heat index k (0..3) reads: laps 1..count at base + i, after the
// start time at base in modes O and H. Nothing is listed when `listed` is false.
struct LapListRange {
    bool listed = false;
    bool startLine = false; // the start time is the list's first line, numbered 0
    int base = 0;
    int count = 0;
};
LapListRange lapListRange(const CompetitorRecord &r, std::int32_t mode, int k);

// The lines of the lap list of heat index k (0..3) of a record in work mode `mode`, as
// formatLapLine writes them. Never reads outside the heat's own block of lap times.
QStringList lapListLines(const CompetitorRecord &r, std::int32_t mode, int k);
// The same for a slot of a class; none outside the table.
QStringList lapListLines(const ClassData &c, int group, int slot, int k);

// Each of those lines in turn, as a view valid during the call only: no string of a line's
// own, for a caller that copies it on.
template <typename Visit>
void visitLapListLines(const CompetitorRecord &r, std::int32_t mode, int k, Visit &&visit) {
    const LapListRange range = lapListRange(r, mode, k);
    if (!range.listed)
        return;
    std::array<QChar, lapLineWidth> line;
    const auto put = [&](int number, double current, double previous) {
        putLapLine(number, current, previous, line.data());
        visit(QStringView(line.data(), lapLineWidth));
    };
    double previous = 0.0;
    if (range.startLine) {
        previous = r.lapTime[std::size_t(range.base)];
        put(0, previous, previous);
    }
    for (int i = 1; i <= range.count; ++i) {
        const double current = r.lapTime[std::size_t(range.base) + std::size_t(i)];
        put(i, current, previous);
        previous = current;
    }
}

} // namespace qbx
