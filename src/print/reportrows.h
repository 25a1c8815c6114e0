#pragma once

#include "classdata.h"
#include "language.h"

#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <vector>

namespace qbx {

class Ranking;

// One text a report row draws: right-aligned to character column `rightTo` from the left
// margin (printRight) when rightTo > 0; otherwise as it is, at xMm millimetres, or at the
// left margin when xMm < 0.
struct RowText {
    QString text;
    int rightTo = 0;
    double xMm = -1;
};

// What a printed column of a report holds, for titles outside the page.
enum class ReportColumn {
    Ordinal,
    Place,
    StartNumber, // the start list's number: the slot
    Names,
    Licence,
    Frequency,
    Transponder,
    StartNo,
    Laps,
    Penalties,
    RideTime,
    RunInTime,
    Points,
    LapsPenalties,
    BestLap,
    Group,
    CountedHeats,
    HeatCount, // of `heat` in the heat summary: laps or points
    HeatTime,
    TotalCount,
    TotalTime,
};

struct ColumnId {
    ReportColumn kind;
    int heat = 0; // 1..4 for HeatCount and HeatTime
    bool operator==(const ColumnId &) const = default;
};

// One printed row of a report: the texts the page draws, in the order it draws them, and
// the same texts cut into the report's printed columns (see the column functions below),
// each trimmed; a column the work mode does not use is left out.
struct ReportRow {
    int group = 0;
    int slot = 0; // the competitor's slot in `group`; 0 when the row names none there
    std::vector<RowText> drawn;
    // The cells one after another in cellText, the i-th ending at cellEnds[i]: one string for
    // all of a row's cells, as a site's table shows up to 14 of them in every row. None when
    // the rows were asked for the page only.
    QString cellText;
    QVarLengthArray<qsizetype, 16> cellEnds;

    qsizetype cellCount() const { return cellEnds.size(); }
    // Cell i; an empty one outside the row.
    QStringView cell(qsizetype i) const {
        if (i < 0 || i >= cellCount())
            return {};
        const qsizetype begin = i > 0 ? cellEnds[i - 1] : 0;
        return QStringView(cellText).sliced(begin, cellEnds[i] - begin);
    }
};

// Whether rows are cut into their cells too: a printed page draws only the texts, and a
// web page's table shows only the cells (Only: the rows' drawn texts are left empty).
enum class RowCells { Cut, Skipped, Only };

// The start list of a group: every entered competitor in slot order.
std::vector<ColumnId> startListColumns();
std::vector<ReportRow> startListRows(const ClassData &c, int group, const QStringList &transponders,
                                     RowCells cells = RowCells::Cut);

// The results of heat 0..3 of a group in place order, in the layout of the work mode.
std::vector<ColumnId> heatResultColumns(const ClassData &c, int group);
std::vector<ReportRow> heatResultRows(const ClassData &c, int group, int heat, Language language,
                                      RowCells cells = RowCells::Cut);

// The heat summary of a group from its ranking (that of rankFinalGroup for the final group in
// mode H): at most its first 15 positions.
std::vector<ColumnId> summaryColumns(const ClassData &c);
std::vector<ReportRow> summaryRows(const ClassData &c, int group, const Ranking &ranking,
                                   Language language, RowCells cells = RowCells::Cut);

// The list before the final from the ranking of all qualifying groups.
std::vector<ColumnId> beforeFinalColumns(const ClassData &c);
std::vector<ReportRow> beforeFinalRows(const ClassData &c, const Ranking &ranking,
                                       Language language, RowCells cells = RowCells::Cut);

} // namespace qbx
