/*
 * Builds the text of a results board for one heat of one group. buildResultBoard blanks the rows,
 * asks slotAtPosition which slot holds each row's position, and has fillResult format that slot;
 * boardTitle then adds the heading. When no slot has a position yet, the names alone are listed in
 * slot order. The functions keep no state: everything comes from the ClassData passed in.
 */
#include "resultboard.h"

#include "bestlap.h"
#include "formatting.h"
#include "ranking.h"
#include "record.h"
#include "texts.h"

namespace qbx {

namespace {

void fillNames(std::array<QString, resultColumns> &row, const CompetitorRecord &r) {
    row[1] = QString::number(r.startNo);
    // The leading space counts towards the 33 characters, so at most 32 of the name remain.
    row[2] = (u' ' + r.surname.text()).left(33);
    row[3] = (u' ' + r.firstName.text()).left(33);
}

void fillResult(std::array<QString, resultColumns> &row, const ClassData &c, int g, int s, int h,
                Language language) {
    const CompetitorRecord &r = c.groups[g][s];
    fillNames(row, r);
    const std::int32_t laps = r.laps[h] < 0 ? 0 : r.laps[h];
    // A status at or above the limit goes on to the figures; below it only the two named statuses
    // write a result, and any other keeps just number and names.
    if (r.status[h] < statusValidAbove) {
        if (r.status[h] == statusDisqualified) {
            row[4] = textIn(language, u"dyskwal");
        } else if (r.status[h] == statusNoResult) {
            row[4] = QStringLiteral("0");
            row[5] = lapsSlashPenalties(laps, r.penalties[h]);
        }
        return;
    }
    if (c.workMode == ModeH) {
        // In mode H the place shown sits in bits 8 to 11, apart from the row position in the low
        // byte: 0x0203 goes to row 3 and shows place 2.
        row[0] = QString::number((r.place[h] >> 8) & 15);
        row[4] = QString::number(heatPoints(r, h));
        if (g == 0 && r.lapTime[97] > 0)
            row[4] += QStringLiteral(" d");
        row[5] = lapsSlashPenalties(laps, r.penalties[h]);
        row[7] = formatTime(bestLapShown(c, g, s, h)) + u' ';
    } else {
        row[0] = QString::number(r.place[h]);
        // Widened to 64 bits first, so that extreme stored values do not overflow the subtraction.
        row[4] = QString::number(static_cast<long long>(laps) - r.penalties[h]);
        row[5] = QString::number(r.penalties[h]);
        row[7] = trimmedText(formatTime(r.runInTime[h] + r.extraTime[h])) + u' ';
    }
    row[6] = trimmedText(formatTime(r.rideTime[h] + r.extraTime[h])) + u' ';
}

QString boardTitle(const ClassData &c, int g, int h, const QString &classCaption,
                   Language language) {
    const QString t = trimmedText(classCaption);
    const auto tx = [language](const char16_t *polish) { return textIn(language, polish); };
    QString title = QStringLiteral(" ");
    if (g == 0)
        title = t + tx(u" finał ");
    if (g >= 1 && g <= 6)
        title = t + tx(u" grupa ") + QString::number(g) + tx(u"  bieg ") + QString::number(h + 1);
    // The later conditions overwrite the earlier ones, so the most special case must stay last.
    if (g == 0 && c.workMode == ModeH)
        title = t + tx(u" grupa finałowa  bieg ") + QString::number(h + 1);
    if (g == 0 && c.workMode == ModeH && singleGroupClass(c))
        title = t + tx(u" grupa finałowa  FINAŁ ");
    return title;
}

} // namespace

int slotAtPosition(const ClassData &c, int g, int h, int r) {
    int found = 0;
    if (!validGroup(g) || h < 0 || h >= heatEntries)
        return found;
    for (int s = 1; s < slotCount; ++s)
        if ((c.groups[g][s].place[h] & 0xFF) == r)
            found = s;
    return found;
}

ResultBoard buildResultBoard(const ClassData &c, int g, int heat, bool force,
                             const QString &classCaption, Language language) {
    ResultBoard board;
    const int h = heat == 4 ? 0 : heat;
    board.resultColumnsHidden =
        c.workMode == ModeH && (heat == 4 || (g == 0 && singleGroupClass(c)));
    for (int r = 1; r < resultRows; ++r)
        board.cells[r].fill(QStringLiteral(" "));
    board.title = QStringLiteral(" ");
    // Group 8 stands for none; any other group or heat outside the table shows nothing.
    if ((!force && g == 8) || g < 0 || g > 6 || h < 0 || h > 3)
        return board;
    for (int r = 1; r < resultRows; ++r) {
        const int s = slotAtPosition(c, g, h, r);
        if (s == 0)
            continue;
        board.foundResult = true;
        if (c.groups[g][s].status[h] > -1600)
            fillResult(board.cells[r], c, g, s, h, language);
    }
    // The slot number doubles as the row here, so slotCount must not exceed resultRows.
    if (!board.foundResult)
        for (int s = 1; s < slotCount; ++s)
            if (c.groups[g][s].status[h] > -1600)
                fillNames(board.cells[s], c.groups[g][s]);
    board.title = boardTitle(c, g, h, classCaption, language);
    return board;
}

} // namespace qbx
