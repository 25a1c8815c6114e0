#include "reportrows.h"

#include "bestlap.h"
#include "formatting.h"
#include "jezPol.h"
#include "ranking.h"
#include "record.h"
#include "resultboard.h"
#include "shortstring.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace qbx {

namespace {

constexpr int firstSlot = 1;
constexpr int lastSlot = 15;
constexpr int summaryRowLimit = 15;
// Room for the rows of a whole group at once: grown a row at a time, a table would take
// its vector four times over.
constexpr std::size_t groupRows = lastSlot - firstSlot + 1;

// Builds rows: every text goes to the page, and into the cell of the printed column it
// stands in, at the character column where the page shows it. One builder makes all rows of a
// report, each cell a line of its own in the page's character columns, whose room is kept
// from row to row; a row's cells, trimmed, are put into one string at the end. A line holds
// its columns from the first one written on: the blanks before it, most of a line in the
// right-hand columns, would only be trimmed off again.
class RowBuilder {
public:
    // The rows of `columns` cut as `cells` asks.
    RowBuilder(RowCells cells, const std::vector<ColumnId> &columns)
        : lines_(cells == RowCells::Skipped ? 0 : columns.size()), texts_(cells != RowCells::Only) {
    }
    // Starts the next row.
    void start(int group, int slot) {
        row_ = {};
        row_.group = group;
        row_.slot = slot;
        if (texts_)
            row_.drawn.reserve(8); // room for a row's texts at once
        for (Line &line : lines_)
            line.text.resize(0); // keeps its room
    }
    // printRight(width, text) into `cell` (-1: a column the work mode does not use).
    void right(int width, const QString &text, int cell) {
        if (texts_)
            row_.drawn.push_back({text, width, -1});
        if (!hasCell(cell))
            return;
        const QStringView t = trimmedView(text);
        put(cell, std::max<qsizetype>(0, width - t.size()), t);
    }
    // The same of a number's digits: a string of its own only when the text is drawn.
    void right(int width, long long number, int cell) {
        if (texts_) {
            right(width, QString::number(number), cell);
            return;
        }
        if (!hasCell(cell))
            return;
        char digits[24];
        const qsizetype n = std::to_chars(digits, digits + sizeof digits, number).ptr - digits;
        std::array<char16_t, sizeof digits> chars{};
        std::copy_n(digits, n, chars.begin());
        put(cell, std::max<qsizetype>(0, width - n), QStringView(chars.data(), n));
    }
    // The same of a time as formatTime writes it.
    void time(int width, double t, int cell) {
        if (texts_) {
            right(width, formatTime(t), cell);
            return;
        }
        if (!hasCell(cell))
            return;
        std::array<QChar, timeWidth> chars;
        putTime(t, chars.data());
        const QStringView shown = trimmedView(QStringView(chars.data(), timeWidth));
        put(cell, std::max<qsizetype>(0, width - shown.size()), shown);
    }
    // A text drawn as it is; its fields go to the cells through field().
    void raw(const QString &text, double xMm = -1) {
        if (texts_)
            row_.drawn.push_back({text, 0, xMm});
    }
    // Characters from..from+count-1 (0-based) of a drawn text, as a cell's content.
    void field(const QString &text, int from, int count, int cell) {
        if (hasCell(cell))
            put(cell, from, QStringView(text).mid(from, count));
    }
    ReportRow take() {
        QVarLengthArray<QStringView, 16> cells;
        qsizetype size = 0;
        for (const Line &line : lines_) {
            cells.push_back(trimmedView(line.text));
            size += cells.back().size();
        }
        row_.cellText.reserve(size);
        for (const QStringView cell : cells) {
            row_.cellText += cell;
            row_.cellEnds.push_back(row_.cellText.size());
        }
        return std::move(row_);
    }

private:
    bool hasCell(int cell) const { return cell >= 0 && std::size_t(cell) < lines_.size(); }
    // The texts are views of the drawn ones: no copy but the line's own. Nothing written
    // leaves only blanks, which change nothing of the trimmed cell.
    void put(int cell, qsizetype at, QStringView text) {
        if (text.isEmpty())
            return;
        Line &line = lines_[std::size_t(cell)];
        if (line.text.isEmpty()) {
            line.from = at;
        } else if (at < line.from) {
            line.text.prepend(QString(line.from - at, u' '));
            line.from = at;
        }
        const qsizetype to = at - line.from;
        if (line.text.size() < to + text.size())
            line.text.resize(to + text.size(), u' '); // in place, not a padded copy
        line.text.replace(to, text.size(), text.data(), text.size());
    }

    // A cell's line: its text from character column `from` on.
    struct Line {
        QString text;
        qsizetype from = 0;
    };
    ReportRow row_;
    std::vector<Line> lines_;
    bool texts_; // whether the drawn texts are kept
};

// A competitor's names decoded into buffers of their own: only a part of each reaches a row.
struct DecodedNames {
    explicit DecodedNames(const CompetitorRecord &r)
        : surname(r.surname.decoded(surnameRoom)), firstName(r.firstName.decoded(firstNameRoom)),
          licence(r.licenceNo.decoded(licenceRoom)) {}
    DecodedNames(const DecodedNames &) = delete; // the views point into the object's rooms
    DecodedNames &operator=(const DecodedNames &) = delete;

    decltype(CompetitorRecord::surname)::Buffer surnameRoom;
    decltype(CompetitorRecord::firstName)::Buffer firstNameRoom;
    decltype(CompetitorRecord::licenceNo)::Buffer licenceRoom;
    QStringView surname;
    QStringView firstName;
    QStringView licence;
};

QString entrantRow(std::int32_t number, const CompetitorRecord &r) {
    const DecodedNames n(r);
    return formatEntrantRow(number, n.surname, n.firstName, n.licence);
}

// The entrant row's number (place or start number), names and licence fields.
void entrantFields(RowBuilder &b, const QString &entrant, int numberCell, int namesCell,
                   int licenceCell) {
    b.field(entrant, 0, 2, numberCell);
    b.field(entrant, 5, 31, namesCell);
    b.field(entrant, 38, 10, licenceCell);
}

// `lead` blanks, the surname, two blanks and the first name, cut or padded to `width`
// characters, then `gap` blanks and the licence's first 16 characters. The timing program
// joins them in strings of fixed capacities, which cut nothing of these characters: built
// in one string here, as a report's every row has one.
QString nameBlock(const CompetitorRecord &r, int lead, int width, int gap) {
    const DecodedNames n(r);
    // Room for all of it before it is cut: one string, grown no more.
    QString line;
    line.reserve(
        std::max<qsizetype>(lead + n.surname.size() + 2 + n.firstName.size(), width + gap) + 16);
    line.resize(lead, u' ');
    line += n.surname;
    line += QLatin1String("  ");
    line += n.firstName;
    line.resize(width, u' ');
    line.resize(width + gap, u' ');
    line += n.licence.left(16);
    return line;
}

// Name block in characters 1..30, the licence from character 32.
QString summaryNameText(const CompetitorRecord &r) {
    return nameBlock(r, 5, 30, 1);
}

// Names in characters 11..35, the licence from character 38.
QString listNameText(const CompetitorRecord &e) {
    return nameBlock(e, 10, 35, 2);
}

int heatsOfMode(std::int32_t workMode) {
    return workMode == ModeV ? 2 : 4;
}

bool narrowHeatLayout(const ClassData &c, int group) {
    // The final of a class that ran in one group is shown in points only.
    return c.workMode == ModeH && group == 0 && singleGroupClass(c);
}

} // namespace

std::vector<ColumnId> startListColumns() {
    using C = ReportColumn;
    return {{C::StartNumber}, {C::Names}, {C::Licence}, {C::Frequency}, {C::Transponder}};
}

std::vector<ReportRow> startListRows(const ClassData &c, int group, const QStringList &transponders,
                                     RowCells cells) {
    std::vector<ReportRow> rows;
    if (!validGroup(group))
        return rows;
    rows.reserve(groupRows);
    const QString radioIndent(50, u' ');
    RowBuilder b(cells, startListColumns());
    for (int s = firstSlot; s <= lastSlot; ++s) {
        const CompetitorRecord &r = c.groups[group][s];
        if (r.status[0] <= statusEmpty)
            continue;
        b.start(group, s);
        const QString radio = radioIndent + formatRadioColumns(r, transponders);
        const QString entrant = entrantRow(s, r);
        b.raw(radio);
        b.raw(entrant, 16);
        entrantFields(b, entrant, 0, 1, 2);
        b.field(radio, 50, 16, 3);
        b.field(radio, 69, 12, 4);
        rows.push_back(b.take());
    }
    return rows;
}

std::vector<ColumnId> heatResultColumns(const ClassData &c, int group) {
    using C = ReportColumn;
    if (c.workMode != ModeH)
        return {{C::Place}, {C::Names},     {C::Licence},  {C::StartNo},
                {C::Laps},  {C::Penalties}, {C::RideTime}, {C::RunInTime}};
    if (narrowHeatLayout(c, group))
        return {{C::Place},   {C::Names},  {C::Licence},
                {C::StartNo}, {C::Points}, {C::LapsPenalties}};
    return {{C::Place},  {C::Names},         {C::Licence},  {C::StartNo},
            {C::Points}, {C::LapsPenalties}, {C::RideTime}, {C::BestLap}};
}

std::vector<ReportRow> heatResultRows(const ClassData &c, int group, int heat, Language language,
                                      RowCells cells) {
    std::vector<ReportRow> rows;
    if (!validGroup(group) || heat < 0 || heat > 3)
        return rows;
    rows.reserve(groupRows);
    const bool modeH = c.workMode == ModeH;
    const bool narrow = narrowHeatLayout(c, group);
    RowBuilder b(cells, heatResultColumns(c, group));
    // Rows in place order, each slot at most once; very poor codes are never listed.
    for (int p = firstSlot; p <= lastSlot; ++p) {
        const int s = slotAtPosition(c, group, heat, p);
        if (s == 0 || c.groups[group][s].status[heat] <= -1600)
            continue;
        const CompetitorRecord &r = c.groups[group][s];
        b.start(group, s);
        std::int32_t shown = 0;
        const std::int32_t status = r.status[heat];
        if (!modeH) {
            if (status < statusValidAbove) {
                if (status == statusDisqualified)
                    b.right(72, printText(1070, language), 4);
            } else {
                b.time(85, r.extraTime[heat] + r.runInTime[heat], 7);
                b.time(76, r.rideTime[heat] + r.extraTime[heat], 6);
                const QString lapsPenalties =
                    formatLapsPenalties(std::max(r.laps[heat], 0), r.penalties[heat]);
                b.right(64, lapsPenalties, -1);
                b.field(lapsPenalties, 1, 3, 4);
                b.field(lapsPenalties, 7, 3, 5);
                shown = r.place[heat] & 0xFF;
            }
        } else if (status < statusValidAbove) {
            if (status == statusDisqualified) {
                b.right(72, printText(1070, language), 4);
            } else if (status == statusNoResult) {
                b.right(59, QStringLiteral("0"), 4);
                b.right(65, lapsSlashPenalties(r.laps[heat], r.penalties[heat]), 5);
            }
        } else {
            if (!narrow) {
                b.time(85, bestLapInHeat(c, group, s, heat), 7);
                b.time(76, r.rideTime[heat], 6);
                b.right(65, lapsSlashPenalties(r.laps[heat], r.penalties[heat]), 5);
            }
            // The run-off mark belongs to the points it follows.
            if (group == 0 && r.lapTime[97] > 0)
                b.right(61, QStringLiteral(" d"), 4);
            b.right(59, heatPoints(r, heat), 4);
            shown = (r.place[heat] >> 8) & 0xFF;
        }
        b.right(51, r.startNo, 3);
        const QString entrant = entrantRow(shown, r);
        b.raw(entrant);
        entrantFields(b, entrant, 0, 1, 2);
        rows.push_back(b.take());
    }
    return rows;
}

std::vector<ColumnId> summaryColumns(const ClassData &c) {
    using C = ReportColumn;
    std::vector<ColumnId> columns{{C::Place}, {C::Names}, {C::Licence}, {C::StartNo}};
    for (int h = 1; h <= heatsOfMode(c.workMode); ++h) {
        columns.push_back({C::HeatCount, h});
        columns.push_back({C::HeatTime, h});
    }
    columns.push_back({C::TotalCount});
    if (c.workMode != ModeH)
        columns.push_back({C::TotalTime});
    return columns;
}

std::vector<ReportRow> summaryRows(const ClassData &data, int group, const Ranking &ranking,
                                   Language language, RowCells cells) {
    std::vector<ReportRow> rows;
    if (!validGroup(group))
        return rows;
    rows.reserve(groupRows);
    const std::int32_t mode = data.workMode;
    const int heats = heatsOfMode(mode);
    RowBuilder b(cells, summaryColumns(data));
    const int total = 4 + 2 * heats;
    for (int k = 1; k <= summaryRowLimit; ++k) {
        // Positions behind the ranked ones read as cleared entries of start number 0.
        const RankEntry &e = ranking[k];
        // The start number is the competitor's slot; anything else has no record here.
        const std::int32_t startNo = e.competitor().startNo;
        if (startNo < 1 || startNo >= slotCount)
            continue;
        const CompetitorRecord &r = data.groups[group][startNo];
        if (r.status[0] <= statusEmpty)
            continue;
        b.start(group, startNo);
        for (int h = 0; h < 4; ++h) {
            // Heats 3 and 4 of mode V are printed but hold nothing of the mode.
            const int count = h < heats ? 4 + 2 * h : -1;
            const int time = h < heats ? 5 + 2 * h : -1;
            if (r.status[h] < statusValidAbove) {
                if (r.status[h] == statusDisqualified)
                    b.right(16 * h + 56, printText(1071, language), count);
                else if (r.status[h] == statusNoResult)
                    b.right(16 * h + 50, QStringLiteral("0"), count);
                continue;
            }
            if (mode == ModeH) {
                if (r.place[h] > 0) {
                    b.time(16 * h + 60, r.rideTime[h], time);
                    b.right(16 * h + 50, heatPoints(r, h), count);
                }
                continue;
            }
            if (mode == ModeV && h > 1)
                continue;
            if (static_cast<long long>(r.laps[h]) - r.penalties[h] > 0)
                b.time(16 * h + 60, r.rideTime[h] + r.extraTime[h], time);
            b.right(16 * h + 49, formatNetLaps(mode, r.laps[h], r.penalties[h]), count);
        }
        if (mode == ModeH) {
            // The total is read from the status: the copy kept as a time is only a cache.
            if (e.status[0] > 0) {
                if (r.lapTime[97] > 0)
                    b.right(120, QStringLiteral(" d"), total);
                b.right(118, e.status[0], total);
            } else {
                b.right(118, QStringLiteral("0"), total);
            }
        } else {
            b.time(124, e.rideTime(0) + e.extraTime(0), total + 1);
            b.right(113, formatNetLaps(mode, e.laps(0), e.penalties(0)), total);
        }
        b.right(43, r.startNo, 3);
        const QString name = summaryNameText(r);
        b.raw(name);
        b.field(name, 0, 30, 1);
        b.field(name, 31, 16, 2);
        if (e.status[0] > statusValidAbove) {
            const int place = mode == ModeH ? (e.place[0] >> 8) & 0xFF : e.place[0] & 0xFF;
            const QString placeText = u' ' + QString::number(place);
            b.raw(placeText);
            b.field(placeText, 0, int(placeText.size()), 0);
        }
        rows.push_back(b.take());
    }
    return rows;
}

std::vector<ColumnId> beforeFinalColumns(const ClassData &c) {
    using C = ReportColumn;
    std::vector<ColumnId> columns{{C::Ordinal}, {C::Place}, {C::Names},
                                  {C::Licence}, {C::Group}, {C::CountedHeats}};
    if (c.workMode == ModeH) {
        columns.push_back({C::Points});
        columns.push_back({C::BestLap});
    } else {
        columns.push_back({C::Laps});
        columns.push_back({C::Penalties});
        columns.push_back({C::RideTime});
        columns.push_back({C::RunInTime});
    }
    return columns;
}

std::vector<ReportRow> beforeFinalRows(const ClassData &c, const Ranking &ranking,
                                       Language language, RowCells cells) {
    std::vector<ReportRow> rows;
    const bool modeH = c.workMode == ModeH;
    RowBuilder b(cells, beforeFinalColumns(c));
    for (int k = 1; k <= ranking.size(); ++k) {
        const RankEntry &e = ranking[k];
        if (e.status[0] <= statusEmpty)
            continue;
        // The ranked record is the group's own: its group and start number find it there.
        const CompetitorRecord &r = e.competitor();
        const int group = e.heatNo[0] / 10000;
        const bool found = group >= 1 && group < loadedGroups && r.startNo >= firstSlot &&
                           r.startNo <= lastSlot && &c.groups[group][r.startNo] == &r;
        b.start(found ? group : 0, found ? r.startNo : 0);
        std::int32_t shown = 0;
        if (e.status[0] < statusValidAbove) {
            if (e.status[0] == statusDisqualified)
                b.right(66, printText(1071, language), 6);
            else if (e.status[0] == statusNoResult)
                b.right(54, QStringLiteral("0"), 5);
        } else {
            if (modeH) {
                if (e.place[0] > 0) {
                    b.time(77, bestLapRanked(e), 7);
                    if (e.lapTime(97) > 0)
                        b.right(66, QStringLiteral(" d"), 6);
                    b.right(64, e.status[0], 6);
                    shown = e.place[0] >> 8;
                }
            } else {
                b.time(85, e.extraTime(0) + e.runInTime(0), 9);
                if (static_cast<long long>(e.laps(0)) - e.penalties(0) > 0)
                    b.time(75, e.rideTime(0) + e.extraTime(0), 8);
                b.right(65, e.penalties(0), 7);
                b.right(61, formatNetLaps(c.workMode, e.laps(0), e.penalties(0)), 6);
                shown = e.place[0] & 0xFF;
            }
            b.right(55, e.heatNo[0] % 10000, 5);
            b.right(48, e.heatNo[0] / 10000, 4);
        }
        const QString name = listNameText(r);
        b.raw(name);
        b.field(name, 10, 25, 2);
        b.field(name, 37, 16, 3);
        if (shown > 0)
            b.right(7, shown, 1);
        b.right(2, k, 0);
        rows.push_back(b.take());
    }
    return rows;
}

} // namespace qbx
