/*
 * The tests fill a class made by freshClass with competitors and heat results, rank them, and have
 * the report functions draw on a RecordingCanvas, whose recorded texts and lines are then compared
 * with positions worked out by hand for 600 dpi. The expected values follow the layout arithmetic:
 * texts in rows are placed by truncating, ruled lines by rounding, and compact reports shrink
 * vertical distances by 0.7. Three groups of tests cover the heat summary, the list before the
 * final and the lap sheet in this way. The other two draw nothing: they check which reports are
 * offered for a group's progress, and that report rows built without cells or without texts agree
 * with rows holding both.
 */
#include "bestlap.h"
#include "fixtures.h"
#include "formatting.h"
#include "generator.h"
#include "offered.h"
#include "printfixtures.h"
#include "ranking.h"
#include "recordingcanvas.h"
#include "reportrows.h"
#include "reports.h"
#include "testmain.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using namespace qbx;
using qbxtest::emptyTable;
using qbxtest::entrant;
using qbxtest::freshClass;
using qbxtest::seconds;

namespace {

// Trimmed texts drawn at one device y with the character column they end in.
using Row = std::vector<std::pair<QString, int>>;

// The end column is the length of the untrimmed text, because numbers are right-aligned by padding
// with blanks: a place drawn as a blank and "2" gives the pair "2" and 2. The y must match to the
// dot.
Row rowAt(const std::vector<CanvasOp> &texts, int y) {
    Row row;
    for (const CanvasOp &op : texts)
        if (op.y1 == y)
            row.emplace_back(op.text.trimmed(), int(op.text.size()));
    return row;
}

// Both parts must match exactly, so a right value in the wrong column counts as missing.
bool has(const Row &row, const QString &text, int endColumn) {
    return std::find(row.begin(), row.end(), std::make_pair(text, endColumn)) != row.end();
}

QString rowDump(const Row &row) {
    QStringList parts;
    for (const auto &[t, c] : row)
        parts << QStringLiteral("'%1'@%2").arg(t).arg(c);
    return parts.join(u' ');
}

// This is a macro so that a failing check leaves the test function itself and reports the line of
// the caller. The row argument is evaluated again for the failure message, so pass only
// expressions without side effects.
#define ROW_HAS(row, text, column) QVERIFY2(has(row, text, column), qPrintable(rowDump(row)))

// Heats are counted from 0 here, though the reports number them from 1. Status 0 marks a valid
// result. Laps are given before penalties are taken off: 12 laps with 1 penalty print as 11. The
// same record is returned, so a call can wrap entrant() and still be changed further.
CompetitorRecord &heat(CompetitorRecord &r, int h, int laps, int penalties, double ride) {
    r.status[h] = 0;
    r.laps[h] = laps;
    r.penalties[h] = penalties;
    r.rideTime[h] = seconds(ride);
    return r;
}

// Finds vertical lines at exactly this x that reach higher than y. The smaller end is taken
// because rules may be drawn upwards, and a line that just touches y does not count.
bool anyLineAbove(const RecordingCanvas &canvas, int x, int y) {
    for (const CanvasOp &op : canvas.lines())
        if (op.x1 == x && op.x2 == x && std::min(op.y1, op.y2) < y)
            return true;
    return false;
}

} // namespace

// 600 dpi: 23.622 dots per mm, compact 16.535 per layout mm; margin Trunc(17 mm) = 401.
class TestHeatSummary : public QObject {
    Q_OBJECT

    // Rows from layout mm 69 by 9: 1140.94, 1289.76, 1438.58, ...
    static int rowY(int row) { return int(std::trunc((69 + 9 * row) * 600 / 25.4 * 0.7)); }

private slots:
    // Four ranked entries give three printed rows: the first has no usable record, then come a
    // competitor with two valid heats, one whose first heat nets no laps, and one disqualified.
    void modeVRowsFromTheRanking() {
        const auto c = freshClass(ModeV);
        GroupTable &groups = c->groups;
        // Slot 0 of a group is its header, and its firstName supplies the start of the summary's
        // title.
        groups[2][0].firstName.assign("V3.5");
        // The net result of heat 1 is 12 - 1 = 11 laps in 300 + 2 = 302 s. It beats the 10 laps of
        // heat 2, so it is repeated in the overall columns.
        CompetitorRecord &a = heat(entrant(groups, 2, 3, "Nowak", "Jan"), 0, 12, 1, 300);
        a.extraTime[0] = seconds(2);
        heat(a, 1, 10, 0, 310);
        a.status[2] = statusDisqualified; // heats 3 and 4 have no results in mode V
        a.status[3] = statusNoResult;
        a.laps[2] = 40;
        a.licenceNo.assign("PL-123");
        // Three laps less three penalties leave 0 in heat 1, so the 8 laps of heat 2 become the
        // overall result.
        CompetitorRecord &b = heat(entrant(groups, 2, 5, "Kot", "Ala"), 0, 3, 3, 100);
        heat(b, 1, 8, 0, 320);
        entrant(groups, 2, 7, "Zielinski", "Piotr").status[0] = statusDisqualified;
        // Ranked on heat 2 (first of all) but without a group record for its row.
        CompetitorRecord &ghost = entrant(groups, 2, 9, "Ghost");
        // An empty status for heat 1 marks the slot as not entered, even though heat 2 is valid.
        // The 30 laps there still put the entry first in the ranking, which makes the gap between
        // place and row visible.
        ghost.status = {statusEmpty, 0, statusEmpty, statusEmpty, statusEmpty};
        ghost.laps[1] = 30;
        const Ranking ranking = rank(*c, 2);
        // Indexing a Ranking starts at 1. This check secures the precondition for expecting place
        // 2 on the first printed row.
        QCOMPARE(ranking[1].competitor().startNo, 9);

        RecordingCanvas canvas;
        QVERIFY(DrukujRaport4(canvas, *c, 2, ranking, {}));
        QCOMPARE(canvas.ops().front().orientation, PageOrientation::Landscape);
        const CanvasOp *title = canvas.findText(QStringLiteral("wyniki"));
        QCOMPARE(title->text, QStringLiteral("V3.5   grupa 2  wyniki"));
        QCOMPARE(title->x1, 400);
        QCOMPARE(title->y1, 413);                                              // 25: 413.39
        QCOMPARE(canvas.findText(QStringLiteral("Zawodnik"))->y1, 711);        // 43: 711.02
        // Rounding would give 860 here, so this value and the 925 below prove that heading texts
        // are truncated.
        QCOMPARE(canvas.findText(QStringLiteral("Numer"))->y1, 859);           // 52: 859.84
        QCOMPARE(canvas.findText(QStringLiteral("Nazwisko i Imię"))->y1, 925); // 56: 925.98
        QCOMPARE(canvas.findText(QStringLiteral("m   s  ms"))->y1, 992);       // 60: 992.13
        QCOMPARE(canvas.findText(QStringLiteral("Zawodnik"))->points, 8);
        const CanvasOp *miejsce = canvas.findText(QStringLiteral("Miejsce"));
        // Only vertical distances carry the factor 0.7. Horizontally a millimetre stays 23.622
        // dots, which is also how a 17 mm margin comes to 401.
        QCOMPARE(miejsce->x1, 307); // 13 mm: 307.09
        QCOMPARE(miejsce->y1, 992);

        const auto texts = canvas.texts();
        QVERIFY(!canvas.findText(QStringLiteral("Ghost")));
        // Skipped entries leave no gap: the second in the ranking is drawn on row 0 but keeps its
        // place number.
        Row row = rowAt(texts, rowY(0));
        ROW_HAS(row, QStringLiteral("2"), 2); // its position, behind the rowless entry
        // Heat columns repeat every 16 characters: laps end at 49 and 65, times at 60 and 76. The
        // word for a disqualification ends at 56 in heat 1, so in heat 3 it ends at 56 + 32 = 88.
        ROW_HAS(row, QStringLiteral("11"), 49);
        ROW_HAS(row, trimmedText(formatTime(seconds(302))), 60);
        ROW_HAS(row, QStringLiteral("10"), 65);
        ROW_HAS(row, trimmedText(formatTime(seconds(310))), 76);
        ROW_HAS(row, QStringLiteral("dyskwal."), 88);
        ROW_HAS(row, QStringLiteral("0"), 98);
        ROW_HAS(row, QStringLiteral("11"), 113);
        ROW_HAS(row, trimmedText(formatTime(seconds(302))), 124);
        ROW_HAS(row, QStringLiteral("3"), 43);
        // The eleven texts are the place, laps and time for each of heats 1 and 2, one text each
        // for heats 3 and 4, the overall laps and time, the start number, and the names. The count
        // would catch an extra text that the checks above don't look for.
        QCOMPARE(int(row.size()), 11); // heat 3's 40 laps are never shown
        const CanvasOp *name = canvas.findText(QStringLiteral("Nowak"));
        // Names and licence number are one text, so the distance between them rests on the blanks
        // inside it and not on separate positions.
        QCOMPARE(name->text, QStringLiteral("     Nowak  Jan                PL-123"));
        QCOMPARE(name->x1, 401);
        QCOMPARE(name->y1, rowY(0));
        QVERIFY(name->bold);
        QCOMPARE(name->points, 10);

        row = rowAt(texts, rowY(1)); // no net laps in heat 1: "0" and no time
        ROW_HAS(row, QStringLiteral("3"), 2);
        ROW_HAS(row, QStringLiteral("0"), 49);
        ROW_HAS(row, QStringLiteral("8"), 65);
        ROW_HAS(row, QStringLiteral("8"), 113);
        // The 100 s were ridden, but a time without net laps has no meaning as a result and must
        // stay out of the heat's time column.
        QVERIFY(!has(row, trimmedText(formatTime(seconds(100))), 60));

        row = rowAt(texts, rowY(2)); // disqualified: no place, no laps
        ROW_HAS(row, QStringLiteral("dyskwal."), 56);
        ROW_HAS(row, QStringLiteral("7"), 43);
        // Four entries were ranked, so 4 is the place this row would show if a disqualified
        // competitor were given one.
        QVERIFY(!has(row, QStringLiteral("4"), 2));
        QVERIFY(rowAt(texts, rowY(3)).empty());
        // The signature at 220 mm, six below the next line (96): 102 x 16.535 = 1686.61.
        const CanvasOp *signature = canvas.findText(QStringLiteral("Podpis"));
        // The signature is rounded on both axes, unlike the rows: 5196.85 becomes 5197 and 1686.61
        // becomes 1687.
        QCOMPARE(signature->x1, 5197); // 5196.85
        QCOMPARE(signature->y1, 1687);
    }

    // x: Round(mm x 23.622); y: Round(layout mm x 16.535).
    void gridWithPartialRules_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("V") << int(ModeV);
        QTest::newRow("H") << int(ModeH);
    }
    // Two competitors suffice to show that each row draws its own vertical rules, from its bottom
    // edge up towards the headings. Row bottoms lie 7 layout mm below the text: 69 + 7 = 76 and 78
    // + 7 = 85, thus 1257 and 1406 dots.
    void gridWithPartialRules() {
        QFETCH(int, mode);
        const auto c = freshClass(WorkMode(mode));
        GroupTable &groups = c->groups;
        heat(entrant(groups, 1, 1, "A"), 0, 5, 0, 60);
        heat(entrant(groups, 1, 2, "B"), 0, 4, 0, 60);
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport4(canvas, *c, 1, rank(*c, 1), {}));
        QVERIFY(canvas.hasLine(283, 364, 6638, 364)); // frame top at 22
        QVERIFY(canvas.hasLine(283, 364, 283, 909));  // sides to 55
        QVERIFY(canvas.hasLine(6638, 364, 6638, 909));
        QVERIFY(canvas.hasLine(283, 678, 6638, 678));   // under the title at 41
        QVERIFY(canvas.hasLine(2622, 843, 6638, 843));  // under the heat titles at 51
        QVERIFY(canvas.hasLine(283, 1108, 6638, 1108)); // under the headings at 67
        // These are the borders of whole columns. From 2622 on they stand at 111, 145, 179, 213,
        // 247 and 281 mm: five columns of 34 mm, for four heats and the overall result.
        for (int x : {283, 614, 1913, 2386, 2622, 3425, 4228, 5031, 5835, 6638}) {
            QVERIFY(canvas.hasLine(x, 678, x, 876));  // heading area up to 53
            QVERIFY(canvas.hasLine(x, 1257, x, 876)); // row 1 from 76
            QVERIFY(canvas.hasLine(x, 1406, x, 876)); // row 2 from 85
        }
        // These rules split each heat column 14 mm from its left border into laps and time: 111 +
        // 14 = 125 mm is 2953 dots. They must stop at 843, the line under the heat titles, because
        // a title spans both halves.
        for (int x : {2953, 3756, 4559, 5362}) {
            QVERIFY(canvas.hasLine(x, 1257, x, 843)); // 76 up to 49 ... clipped by 51
            QVERIFY(canvas.hasLine(x, 1406, x, 992)); // 85 up to 58
            QVERIFY(!anyLineAbove(canvas, x, 843));
        }
        // The overall column is split only where it holds laps and a time.
        QCOMPARE(canvas.hasLine(6165, 1257, 6165, 843), mode != ModeH);
        QVERIFY(canvas.hasLine(283, 1406, 6638, 1406)); // the last row's underline
    }

    // In mode H points are kept in the lap times, as milliseconds in slot 98 of each heat's block
    // of 100. The 30 in slot 98 and the 45 in slot 198 therefore make the total of 75.
    void modeHFinalGroup() {
        const auto cls = freshClass(ModeH);
        GroupTable &groups = cls->groups;
        // The name given to group 1 must not appear in the title of the final group, which reads
        // QBX-T below.
        groups[1][0].firstName.assign("H1");
        entrant(groups, 1, 1, "Other"); // two groups: the final group runs heats
        entrant(groups, 2, 1, "Third");
        CompetitorRecord &a = entrant(groups, 0, 1, "Adam", "A");
        a.lapTime[98] = gen::timeFromMs(30);
        // A value in slot 97 brings out the letter "d" beside the total.
        a.lapTime[97] = gen::timeFromMs(1);
        a.place[0] = 1;
        a.rideTime[0] = seconds(200);
        a.status[1] = 0;
        a.lapTime[198] = gen::timeFromMs(45);
        // Place 0 only empties the column of heat 2. Its 45 points still count towards the total.
        a.place[1] = 0; // valid but unplaced: nothing in its column
        CompetitorRecord &b = entrant(groups, 0, 2, "Bak", "B");
        b.status[0] = statusNoResult;
        CompetitorRecord &c = entrant(groups, 0, 3, "Cis", "C");
        c.place[0] = 2; // a heat of 0 points
        c.rideTime[0] = seconds(210);
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport4(canvas, *cls, 0, rank(*cls, rankFinalGroup), {}));
        QCOMPARE(canvas.findText(QStringLiteral("wyniki"))->text,
                 QString::fromUtf8("QBX-T grupa finałowa    wyniki"));
        QVERIFY(canvas.findText(QStringLiteral("start.punktów")));
        const auto texts = canvas.texts();
        Row row = rowAt(texts, rowY(0));
        ROW_HAS(row, QStringLiteral("1"), 2);
        ROW_HAS(row, QStringLiteral("30"), 50);
        ROW_HAS(row, trimmedText(formatTime(seconds(200))), 60);
        // The mark ends two characters after the total, which ends at 118, so the two are separate
        // texts.
        ROW_HAS(row, QStringLiteral("d"), 120);
        ROW_HAS(row, QStringLiteral("75"), 118);
        QCOMPARE(int(row.size()), 7); // place, two for heat 1, mark, total, start no., names

        // Ranked without a result: place 0, no place text, "0" in heat 1 and as total.
        const int yB = canvas.findText(QStringLiteral("Bak"))->y1;
        const int yC = canvas.findText(QStringLiteral("Cis"))->y1;
        // Both have 0 points, so the test accepts either order and looks up their rows by name
        // instead of by position.
        QCOMPARE(std::set<int>({yB, yC}), std::set<int>({rowY(1), rowY(2)}));
        row = rowAt(texts, yB);
        ROW_HAS(row, QStringLiteral("0"), 50);
        ROW_HAS(row, QStringLiteral("0"), 118);
        QCOMPARE(int(row.size()), 4);
        row = rowAt(texts, yC);
        ROW_HAS(row, QStringLiteral("0"), 50); // the heat's own 0 points
        ROW_HAS(row, QStringLiteral("0"), 118);
        QCOMPARE(int(row.size()), 5);
    }

    // The 15 competitors of a group use slots 1 to 15. The cases are the slot just below, the
    // first one above, and values far out on both sides.
    void rowsOnlyForStartNumbersOfTheGroup_data() {
        QTest::addColumn<int>("startNo");
        QTest::newRow("header slot") << 0;
        QTest::newRow("16") << 16;
        QTest::newRow("negative") << -5;
        QTest::newRow("huge") << 300;
    }
    void rowsOnlyForStartNumbersOfTheGroup() {
        QFETCH(int, startNo);
        const auto c = freshClass(ModeO);
        GroupTable &groups = c->groups;
        // The start number is changed after the record was placed in slot 1. Ranking still finds
        // the competitor there, but the printed row is looked up by the start number the entry
        // carries.
        heat(entrant(groups, 3, 1, "First"), 0, 9, 0, 60).startNo = startNo;
        heat(entrant(groups, 3, 2, "Second"), 0, 8, 0, 60);
        groups[3][0].status[0] = 0; // a header that looked entered would still give no row
        const Ranking ranking = rank(*c, 3);
        // The entry must really have been ranked first, otherwise its missing row would prove
        // nothing about the start number.
        QCOMPARE(ranking[1].competitor().surname.text(), QStringLiteral("First"));
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport4(canvas, *c, 3, ranking, {}));
        QVERIFY(!canvas.findText(QStringLiteral("First")));
        // The next entry moves up to row 0, so a refused start number leaves no blank row.
        QCOMPARE(canvas.findText(QStringLiteral("Second"))->y1, rowY(0));
    }

    // A ranking held by its caller stays its own: printing another group's summary, which
    // ranks that group, leaves it as it was.
    void heldRankingOutlivesAnotherSummary() {
        const auto c = freshClass(ModeV);
        GroupTable &groups = c->groups;
        heat(entrant(groups, 1, 1, "Nowak"), 0, 9, 0, 60);
        heat(entrant(groups, 1, 2, "Kot"), 0, 12, 0, 60);
        heat(entrant(groups, 2, 1, "Lis"), 0, 20, 0, 60);
        const Ranking groupOne = rank(*c, 1);
        RecordingCanvas other;
        QVERIFY(printHeatSummary(other, *c, 2, {}));
        // Lis has 20 laps, more than either competitor of group 1, and would head the page below
        // if the two summaries shared one ranking.
        QVERIFY(other.findText(QStringLiteral("Lis")) && !other.findText(QStringLiteral("Kot")));
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport4(canvas, *c, 1, groupOne, {}));
        // The held ranking also keeps its order: 12 laps come before 9.
        QCOMPARE(canvas.findText(QStringLiteral("Kot"))->y1, rowY(0));
        QCOMPARE(canvas.findText(QStringLiteral("Nowak"))->y1, rowY(1));
        QVERIFY(!canvas.findText(QStringLiteral("Lis")));
    }

    // Groups 1 and 2 ranked together hold 20 entries; the page takes 15 rows.
    void atMostFifteenRows() {
        const auto c = freshClass(ModeO);
        GroupTable &groups = c->groups;
        // Start numbers 1 to 10 are entered in both groups, so no entry is dropped for lack of a
        // record and only the page's limit can shorten the list.
        for (int g = 1; g <= 2; ++g)
            for (int s = 1; s <= 10; ++s)
                heat(entrant(groups, g, s, QStringLiteral("N%1").arg(g * 100 + s)), 0, 50 - s - g,
                     0, 60);
        const Ranking ranking = rank(*c, rankAllQualifying);
        QCOMPARE(ranking.size(), 20);
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport4(canvas, *c, 1, ranking, {}));
        // Names are the bold texts at the left margin. Collecting their y values in a set counts
        // rows, whatever the number of texts in each.
        std::set<int> rows;
        for (const CanvasOp &op : canvas.texts())
            if (op.x1 == 401 && op.bold)
                rows.insert(op.y1);
        QCOMPARE(int(rows.size()), 15);
        QCOMPARE(*rows.rbegin(), rowY(14)); // 195: 3224.41
        // Six below the next line (204): 210 x 16.535 = 3472.44.
        QCOMPARE(canvas.findText(QStringLiteral("Podpis"))->y1, 3472);
    }
};

// Portrait, compact: margin 401; title at 25, headings at 43, 47, 51, lines from 60 by 7.
class TestBeforeFinal : public QObject {
    Q_OBJECT

    static int lineY(int line) { return int(std::trunc((60 + 7 * line) * 600 / 25.4 * 0.7)); }

private slots:
    // The list runs over all groups together: Lis of group 2 leads with 15 laps, then Nowak of
    // group 1 with 12 - 1 = 11, then Kot, disqualified.
    void modeVList() {
        const auto c = freshClass(ModeV);
        GroupTable &groups = c->groups;
        // The list covers several groups, so the name of one of them must not get into the title.
        groups[1][0].firstName.assign("not this one");
        CompetitorRecord &a = heat(entrant(groups, 1, 1, "Nowak", "Jan"), 0, 12, 1, 300);
        a.extraTime[0] = seconds(2);
        // The extra 2 s are added to both times: the ride time prints as 300 + 2 = 302 and the
        // last time column as 5 + 2 = 7.
        a.runInTime[0] = seconds(5);
        a.licenceNo.assign("PL-9");
        entrant(groups, 1, 2, "Kot", "Ala").status[0] = statusDisqualified;
        heat(entrant(groups, 2, 4, "Lis", "Ewa"), 0, 15, 0, 290);

        RecordingCanvas canvas;
        QVERIFY(DrukujRaport6(canvas, *c, rank(*c, rankAllQualifying), {}));
        QCOMPARE(canvas.ops().front().orientation, PageOrientation::Portrait);
        const CanvasOp *title = canvas.findText(QStringLiteral("przed"));
        QCOMPARE(title->text, QString::fromUtf8("QBX-T lista przed finałem"));
        QCOMPARE(title->x1, 400);
        QCOMPARE(title->y1, 413);
        QCOMPARE(canvas.findText(QStringLiteral("Karne"))->y1, 711);     // 43
        QCOMPARE(canvas.findText(QStringLiteral("dojazdów"))->y1, 777);  // 47: 777.17
        QCOMPARE(canvas.findText(QStringLiteral("m   s  ms"))->y1, 843); // 51: 843.31
        // Unlike the heat summary, this list is drawn without any ruled lines.
        QVERIFY(canvas.lines().empty());

        const auto texts = canvas.texts();
        Row row = rowAt(texts, lineY(0)); // 992.13
        // The first number is the running ordinal and the second, ending at 7, the place. They
        // agree here, but a competitor without a place keeps only the ordinal.
        ROW_HAS(row, QStringLiteral("1"), 2);
        ROW_HAS(row, QStringLiteral("1"), 7);
        // Column 48 holds the group, needed because the list mixes groups. Column 61 holds net
        // laps and 65 the penalties.
        ROW_HAS(row, QStringLiteral("2"), 48);
        ROW_HAS(row, QStringLiteral("1"), 55);
        ROW_HAS(row, QStringLiteral("15"), 61);
        ROW_HAS(row, QStringLiteral("0"), 65);
        ROW_HAS(row, trimmedText(formatTime(seconds(290))), 75);
        const CanvasOp *lis = canvas.findText(QStringLiteral("Lis"));
        QCOMPARE(lis->y1, lineY(0));
        QCOMPARE(lis->x1, 401);
        // The names have a field of 25 characters from position 10 of the text, and the licence
        // number starts at position 37.
        QCOMPARE(lis->text.mid(10, 25).trimmed(), QStringLiteral("Lis  Ewa"));

        row = rowAt(texts, lineY(1)); // 1107.87
        ROW_HAS(row, QStringLiteral("2"), 2);
        ROW_HAS(row, QStringLiteral("2"), 7);
        ROW_HAS(row, QStringLiteral("11"), 61);
        ROW_HAS(row, QStringLiteral("1"), 65);
        ROW_HAS(row, trimmedText(formatTime(seconds(302))), 75);
        ROW_HAS(row, trimmedText(formatTime(seconds(7))), 85);
        const CanvasOp *nowak = canvas.findText(QStringLiteral("Nowak"));
        QCOMPARE(nowak->text.mid(37), QStringLiteral("PL-9"));

        row = rowAt(texts, lineY(2)); // disqualified: ordinal, names and the word only
        ROW_HAS(row, QStringLiteral("3"), 2);
        ROW_HAS(row, QStringLiteral("dyskwal."), 66);
        QCOMPARE(int(row.size()), 3);
        // Six below the next line (81): 87 x 16.535 = 1438.58.
        const CanvasOp *signature = canvas.findText(QStringLiteral("Podpis"));
        // The signature stands at 120 mm: 2834.65 rounds to 2835. Three lines were used, so the
        // next would be at 60 + 3 x 7 = 81 before the six are added.
        QCOMPARE(signature->x1, 2835);
        QCOMPARE(signature->y1, 1439);
    }

    void ordinalRunsOverEntriesWithoutLine() {
        const auto c = freshClass(ModeO);
        GroupTable &groups = c->groups;
        for (int s = 1; s <= 3; ++s)
            heat(entrant(groups, 1, s, QStringLiteral("S%1").arg(s)), 0, 20 - s, 0, 60);
        std::vector<RankEntry> entries = rank(*c, rankAllQualifying).entries();
        // The vector from entries() counts from 0, unlike the Ranking itself, so this is the
        // competitor in second place. An empty status for heat 1 takes away the line, while the
        // entry stays in the ranking.
        entries[1].status[0] = statusEmpty;
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport6(canvas, *c, Ranking(entries), {}));
        QVERIFY(!canvas.findText(QStringLiteral("S2")));
        // The line number and the ordinal part here: S3 moves up to the second line but is still
        // counted as 3.
        QCOMPARE(canvas.findText(QStringLiteral("S3"))->y1, lineY(1));
        ROW_HAS(rowAt(canvas.texts(), lineY(1)), QStringLiteral("3"), 2);
    }

    void modeHPointsAndMarks() {
        const auto c = freshClass(ModeH);
        GroupTable &groups = c->groups;
        CompetitorRecord &a = entrant(groups, 1, 1, "Adam");
        a.lapTime[98] = gen::timeFromMs(30);
        a.lapTime[97] = gen::timeFromMs(2);
        a.status[1] = 0;
        a.lapTime[198] = gen::timeFromMs(45);
        a.laps[0] = 2;
        // Lap times run from the start of the heat, so the second lap took 38 - 20 = 18 s.
        a.lapTime[1] = seconds(20);
        a.lapTime[2] = seconds(38);
        entrant(groups, 1, 2, "Bak").lapTime[98] = gen::timeFromMs(10);
        entrant(groups, 1, 3, "Cis").status[0] = statusNoResult;
        std::vector<RankEntry> entries = rank(*c, rankAllQualifying).entries();
        // The second entry is Bak. Without a place the line loses place, points, mark and best
        // lap, as the count of four texts further down shows.
        entries[1].place[0] = 0; // valid but without a place
        const Ranking ranking(entries);

        RecordingCanvas canvas;
        QVERIFY(DrukujRaport6(canvas, *c, ranking, {}));
        QVERIFY(canvas.findText(QStringLiteral("punktów")));
        const auto texts = canvas.texts();
        Row row = rowAt(texts, lineY(0));
        ROW_HAS(row, QStringLiteral("1"), 2);
        ROW_HAS(row, QStringLiteral("1"), 7);
        ROW_HAS(row, QStringLiteral("75"), 64);
        ROW_HAS(row, QStringLiteral("d"), 66);
        // The expected time comes from bestLapRanked on the same entry, so this checks that the
        // list prints that value, not how it is found.
        ROW_HAS(row, trimmedText(formatTime(bestLapRanked(ranking[1]))), 77);
        ROW_HAS(row, QStringLiteral("21"), 55);
        ROW_HAS(row, QStringLiteral("1"), 48);
        row = rowAt(texts, lineY(1));
        QCOMPARE(int(row.size()), 4); // ordinal, group, heats, names
        ROW_HAS(row, QStringLiteral("1"), 55);
        ROW_HAS(row, QStringLiteral("1"), 48);
        row = rowAt(texts, lineY(2));
        ROW_HAS(row, QStringLiteral("0"), 54);
        QCOMPARE(int(row.size()), 3);
    }

    // 48 lines end at or above layout mm 400 (280 mm); the rest start page 2 below the title
    // and headings repeated at their first-page places.
    void ninetyCompetitorsGoOnToASecondPage() {
        const auto c = freshClass(ModeO);
        GroupTable &groups = c->groups;
        // The laps fall by one from each competitor to the next, from 184 for N101 to 95 for N615.
        // With no ties the ordinal is 15 x (g - 1) + s, so N403 must be number 48.
        for (int g = 1; g <= 6; ++g)
            for (int s = 1; s <= 15; ++s)
                heat(entrant(groups, g, s, QStringLiteral("N%1").arg(g * 100 + s)), 0,
                     200 - 15 * g - s, 0, 60);
        const Ranking ranking = rank(*c, rankAllQualifying);
        QCOMPARE(ranking.size(), 90);
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport6(canvas, *c, ranking, {}));
        const auto newPages =
            std::count_if(canvas.ops().begin(), canvas.ops().end(),
                          [](const CanvasOp &op) { return op.kind == CanvasOp::NewPage; });
        QCOMPARE(int(newPages), 1);
        const auto page1 = canvas.textsOnPage(0);
        const auto page2 = canvas.textsOnPage(1);
        // Searches one page only and returns -1 when the text is missing, a value no expected
        // position can equal. This is what lets the test say that a text is absent from one page
        // though present on the other.
        const auto find = [](const std::vector<CanvasOp> &texts, const QString &part) {
            const auto it = std::find_if(texts.begin(), texts.end(), [&](const CanvasOp &op) {
                return op.text.contains(part);
            });
            return it == texts.end() ? -1 : it->y1;
        };
        QCOMPARE(find(page1, "N101"), lineY(0));
        QCOMPARE(find(page1, "N403"), lineY(47)); // ordinal 48 at 389: 6432.28
        QCOMPARE(find(page1, "N404"), -1);
        // The signature belongs under the last competitor, so a page that is continued must not
        // carry it.
        QCOMPARE(find(page1, "Podpis"), -1);
        QCOMPARE(find(page2, "przed"), 413);
        QCOMPARE(find(page2, "dojazdów"), 777);
        QCOMPARE(find(page2, "N404"), lineY(0));
        // The ordinal goes on across the page break, while the line position starts again at the
        // top.
        ROW_HAS(rowAt(page2, lineY(0)), QStringLiteral("49"), 2);
        // Page 2 holds numbers 49 to 90, which is 42 lines, so the last has index 41.
        QCOMPARE(find(page2, "N615"), lineY(41));
        ROW_HAS(rowAt(page2, lineY(41)), QStringLiteral("90"), 2);
        // Six below the next line (354): 360 x 16.535 = 5952.76.
        QCOMPARE(find(page2, "Podpis"), 5953);
    }
};

// Portrait, full size: margin Trunc(12 mm) = 283, header texts at Round(2 mm + 283) = 330.
class TestLapSheet : public QObject {
    Q_OBJECT

    static int lineY(double layoutMm) { return int(std::trunc(layoutMm * 600 / 25.4)); }
    // Rules are rounded while texts are truncated, and the two can differ by a dot: 32 mm is
    // 755.91, so a text goes to 755 and a rule to 756.
    static int dots(double mm) { return int(std::lround(mm * 600 / 25.4)); }

    // Fills the slots after base with times counted from the start, so lap i ends at 10.01 x i
    // seconds and each lap takes 10.01 s. Slot base itself, which holds lap 0, is left alone.
    // Different times in each slot make a lap read from the wrong one stand out.
    static void lapTimes(CompetitorRecord &r, int base, int count) {
        for (int i = 1; i <= count; ++i)
            r.lapTime[base + i] = seconds(10.0 * i + 0.01 * i);
    }

private slots:
    void header() {
        const auto c = freshClass(ModeO);
        GroupTable &groups = c->groups;
        groups[2][0].firstName.assign("other class");
        CompetitorRecord &r = entrant(groups, 2, 4, "Nowak", "Jan");
        // A lap count of -1 suppresses even the line for lap 0, which mode O prints for a count of
        // 0. That leaves just the header to be counted.
        r.laps[1] = -1; // no lap table
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport5(canvas, *c, 2, 4, 2, {}));
        const CanvasOp *who = canvas.findText(QStringLiteral("Nowak"));
        QCOMPARE(who->text, QStringLiteral("Nowak Jan     QBX-T"));
        QCOMPARE(who->x1, 330);
        QCOMPARE(who->y1, 283); // 12: 283.46
        QCOMPARE(who->points, 12);
        QVERIFY(who->bold);
        const CanvasOp *heatLine = canvas.findText(QStringLiteral("bieg"));
        QCOMPARE(heatLine->text, QString::fromUtf8("   grupa 2 bieg 2   czasy okrążeń"));
        QCOMPARE(heatLine->y1, 425); // 18: 425.20
        QVERIFY(!heatLine->bold);
        QCOMPARE(canvas.findText(QStringLiteral("rozpoczęcia"))->y1, 543); // 23: 543.31
        QCOMPARE(canvas.findText(QStringLiteral("Numer"))->y1, 685);       // 29: 685.04
        QCOMPARE(canvas.findText(QStringLiteral("od startu"))->y1, 755);   // 32: 755.91
        QCOMPARE(canvas.findText(QStringLiteral("od startu"))->points, 7);
        // 11..193 at 10, 18, 28, 36; sides from 10 to 36, inner rules from 28.
        for (int y : {10, 18, 28, 36})
            QVERIFY(canvas.hasLine(260, dots(y), 4559, dots(y)));
        QVERIFY(canvas.hasLine(260, 236, 260, 850));
        QVERIFY(canvas.hasLine(4559, 236, 4559, 850));
        // The inner rules at 72 and 132 mm divide the heading into three columns. They begin at 28
        // mm, below the two lines of text that span the full width.
        QVERIFY(canvas.hasLine(1701, 661, 1701, 850));
        QVERIFY(canvas.hasLine(3118, 661, 3118, 850));
        // Four horizontal rules, two sides and two inner rules make 8. This count and the 5 texts
        // are the base on which the later tests add their lap lines.
        QCOMPARE(int(canvas.lines().size()), 8);
        QCOMPARE(int(canvas.texts().size()), 5);
    }

    // Lap 0 in its box only in modes O and H.
    void noLaps_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("startLine");
        QTest::newRow("V") << int(ModeV) << false;
        QTest::newRow("O") << int(ModeO) << true;
        QTest::newRow("H") << int(ModeH) << true;
    }
    void noLaps() {
        QFETCH(int, mode);
        QFETCH(bool, startLine);
        const auto c = freshClass(WorkMode(mode));
        GroupTable &groups = c->groups;
        // The lap count stays 0, so whatever is printed below the header can only come from this
        // start time.
        entrant(groups, 1, 1, "A").lapTime[0] = seconds(1);
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport5(canvas, *c, 1, 1, 1, {}));
        const auto texts = canvas.texts();
        QCOMPARE(int(texts.size()), startLine ? 6 : 5);
        if (startLine) {
            QCOMPARE(texts.back().x1, 377); // 16 mm: 377.95
            QCOMPARE(texts.back().y1, 897); // 38: 897.64
            // Lap 0 has no predecessor and is therefore formatted with its own time as the
            // previous one.
            QCOMPARE(texts.back().text, formatLapLine(0, seconds(1), seconds(1)));
            QVERIFY(!texts.back().bold);
            // The box around lap 0 adds three lines to the header's 8: a bottom rule at 41.8 mm
            // and two sides going up to the header at 36 mm.
            QVERIFY(canvas.hasLine(260, 987, 1677, 987)); // 41.8: 987.40
            QVERIFY(canvas.hasLine(260, 987, 260, 850));
            QVERIFY(canvas.hasLine(1677, 987, 1677, 850));
        }
        QCOMPARE(int(canvas.lines().size()), startLine ? 11 : 8);
    }

    // Mode V lines start at 38 with lap 1; modes O and H put lap 0 there and lap 1 at 42.
    void columns_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("heat");
        QTest::addColumn<int>("laps");
        QTest::addColumn<int>("lastShown");
        QTest::newRow("V 60") << int(ModeV) << 2 << 60 << 60;
        QTest::newRow("V 61") << int(ModeV) << 1 << 61 << 61;
        // Three columns of 60 laps are all the sheet has room for, so laps from 181 on are left
        // out.
        QTest::newRow("V 200") << int(ModeV) << 2 << 200 << 180;
        QTest::newRow("O 61") << int(ModeO) << 4 << 61 << 61;
        // Each heat has slots 0 to 99 in this mode, so 99 is the last lap that doesn't read into
        // another block.
        QTest::newRow("O 200 stops at the block") << int(ModeO) << 4 << 200 << 99;
        // Slot 98 of the block holds the heat's points in mode H and must not be printed as a lap.
        QTest::newRow("H 150 stops before the points") << int(ModeH) << 4 << 150 << 97;
    }
    void columns() {
        QFETCH(int, mode);
        QFETCH(int, heat);
        QFETCH(int, laps);
        QFETCH(int, lastShown);
        const auto c = freshClass(WorkMode(mode));
        GroupTable &groups = c->groups;
        const bool modeV = mode == ModeV;
        const int h = heat - 1;
        // Mode V gives each of its two heats 200 slots, the other modes give each of four heats
        // 100. Heat 2 in mode V thus starts at 200 and heat 4 in mode O at 300.
        const int base = (modeV ? 200 : 100) * h;
        CompetitorRecord &r = entrant(groups, 3, 15, "A");
        r.laps[h] = laps;
        lapTimes(r, base, std::min(lastShown, modeV ? 199 : 99));
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport5(canvas, *c, 3, 15, heat, {}));

        const int first = modeV ? 0 : 1; // line index of lap 1 in column 1
        // A lap line needs the time before it as well. For lap 1 that is slot base, the start.
        const auto lapText = [&](int i) {
            return formatLapLine(i, r.lapTime[base + i], r.lapTime[base + i - 1]);
        };
        const auto textAt = [&](int x, int y) {
            for (const CanvasOp &op : canvas.texts())
                if (op.x1 == x && op.y1 == y)
                    return op.text;
            return QString();
        };
        const int xs[] = {377, 1795, 3236}; // 16, 76, 137 mm
        int lines = 0;
        for (int i = 1; i <= lastShown; ++i) {
            const int c = (i - 1) / 60;
            const int line = (i - 1) % 60 + (c == 0 ? first : 0);
            QCOMPARE(textAt(xs[c], lineY(38 + 4 * line)), lapText(i));
            ++lines;
        }
        // Five header texts, one for each lap shown, and one for lap 0 outside mode V. Laps past
        // the limit would raise this count.
        QCOMPARE(int(canvas.texts().size()), 5 + lines + (modeV ? 0 : 1));

        // Column 1's rules end under its last line; columns 2 and 3 in modes O and H keep one
        // ruled cell more. Borders 11/71, 73/131, 133/193 mm.
        const int borders[3][2] = {{260, 1677}, {1724, 3094}, {3142, 4559}};
        for (int c = 0; c < 3; ++c) {
            // The number of laps falling in this column: with 61 laps the three columns get 60, 1
            // and 0, and a column without laps has no rules to check.
            const int m = std::clamp(lastShown - 60 * c, 0, 60);
            if (m == 0)
                continue;
            const int bottomLine = modeV ? m - 1 : m;
            const int bottom = dots(41.8 + 4 * bottomLine);
            const auto [a, b] = borders[c];
            QVERIFY(canvas.hasLine(a, 987, b, 987));
            QVERIFY(canvas.hasLine(a, bottom, b, bottom));
            // Checking that the next rule is missing fixes the end of the column. The rules found
            // above would also be there in a longer table.
            QVERIFY(!canvas.hasLine(a, dots(41.8 + 4 * (bottomLine + 1)), b,
                                    dots(41.8 + 4 * (bottomLine + 1))));
            QVERIFY(canvas.hasLine(a, bottom, a, 850));
            QVERIFY(canvas.hasLine(b, bottom, b, 850));
        }
    }

    // Lap 61 opens column 2 at the top and is timed from lap 60.
    void lapSixtyOneFromLapSixty() {
        const auto c = freshClass(ModeV);
        GroupTable &groups = c->groups;
        CompetitorRecord &r = entrant(groups, 1, 2, "A");
        r.laps[0] = 61;
        lapTimes(r, 0, 61);
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport5(canvas, *c, 1, 2, 1, {}));
        // The blank before the number keeps the search from matching digits inside a time, such as
        // hundredths of 61.
        const CanvasOp *line = canvas.findText(QStringLiteral(" 61"));
        QCOMPARE(line->x1, 1795);
        QCOMPARE(line->y1, 897);
        // The time for lap 60 stands in the previous column, at its foot. Taken from there, the
        // lap lasts 610.61 - 600.6 = 10.01 s.
        QCOMPARE(line->text, formatLapLine(61, seconds(610.61), seconds(600.6)));
    }

    // Mode V has no lap block for heats 3 and 4; no heat chosen prints nothing at all.
    void heatsWithoutLapsOrChoice_data() {
        QTest::addColumn<int>("heat");
        QTest::addColumn<bool>("printed");
        QTest::newRow("V heat 3") << 3 << true;
        QTest::newRow("V heat 4") << 4 << true;
        QTest::newRow("none") << 0 << false;
        QTest::newRow("5") << 5 << false;
    }
    void heatsWithoutLapsOrChoice() {
        QFETCH(int, heat);
        QFETCH(bool, printed);
        const auto c = freshClass(ModeV);
        GroupTable &groups = c->groups;
        // Laps are set for heats 3 and 4 and also in the fifth element, so a heat that is not
        // refused would have something to print. Heats 3 and 4 show the header alone, while 0 and
        // 5 draw nothing and return false.
        entrant(groups, 1, 1, "A").laps = {0, 0, 50, 50, 50};
        RecordingCanvas canvas;
        QCOMPARE(DrukujRaport5(canvas, *c, 1, 1, heat, {}), printed);
        QCOMPARE(int(canvas.texts().size()), printed ? 5 : 0);
    }
};

// Each case turns the offer into a short string, so one comparison covers all reports at once, and
// a failure shows which of them differ.
class TestOfferedReports : public QObject {
    Q_OBJECT

private slots:
    void table_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("progress");
        QTest::addColumn<bool>("oneGroup");
        QTest::addColumn<QString>("offered"); // s start list, h heats, f final, z summary, b before
        QTest::newRow("V final running") << int(ModeV) << 0 << 5 << false << "s0fb";
        QTest::newRow("V final closed") << int(ModeV) << 0 << 12 << false << "s0b";
        QTest::newRow("O final waiting") << int(ModeO) << 0 << 3 << true << "s0b";
        // The cases from here trace the limits of the heat count. They fit (progress + 4) / 8 with
        // the remainder dropped: 3 gives 0, 4 and 11 give 1, 12 gives 2, 27 gives 3, 28 and 35
        // give 4. At 36 the result would be 5, and no heat is offered.
        QTest::newRow("O group 3 at 3") << int(ModeO) << 3 << 3 << false << "s0z";
        QTest::newRow("O group 3 at 4") << int(ModeO) << 3 << 4 << false << "s1z";
        QTest::newRow("O group 3 at 11") << int(ModeO) << 3 << 11 << false << "s1z";
        QTest::newRow("O group 3 at 12") << int(ModeO) << 3 << 12 << false << "s2z";
        QTest::newRow("O group 3 at 27") << int(ModeO) << 3 << 27 << false << "s3z";
        QTest::newRow("O group 3 at 28") << int(ModeO) << 3 << 28 << false << "s4z";
        QTest::newRow("O group 3 at 35") << int(ModeO) << 3 << 35 << false << "s4z";
        QTest::newRow("O group 3 at 36") << int(ModeO) << 3 << 36 << false << "s0z";
        QTest::newRow("H one group, final run") << int(ModeH) << 0 << 4 << true << "s0fb";
        // With one group in mode H, the final group is treated as a final only once its progress
        // reaches 4. At 3 it is offered a summary like a group that runs heats.
        QTest::newRow("H one group, final waiting") << int(ModeH) << 0 << 3 << true << "s0z";
        QTest::newRow("H two groups") << int(ModeH) << 0 << 12 << false << "s2z";
        // Nobody is entered in group 5, so it gets no start list, though its progress of 20 still
        // offers three heats.
        QTest::newRow("empty group 5") << int(ModeV) << 5 << 20 << false << "3z";
    }
    void table() {
        QFETCH(int, mode);
        QFETCH(int, group);
        QFETCH(int, progress);
        QFETCH(bool, oneGroup);
        QFETCH(QString, offered);
        const auto c = freshClass(WorkMode(mode));
        GroupTable &groups = c->groups;
        entrant(groups, 0, 2, "F");
        entrant(groups, 3, 4, "C");
        // Group 3 is filled in each case, so leaving out group 1 makes it the only group besides
        // the final one.
        if (!oneGroup)
            entrant(groups, 1, 1, "A");
        groups[group][0].heatProgress = progress;
        const OfferedReports o = offeredReports(*c, group);
        QString got = o.startList ? QStringLiteral("s") : QString();
        // The digit is added even when it is 0 for a final group or one with a summary. It is left
        // out only where none of these apply.
        if (o.heats > 0 || o.finalGroup || o.summary)
            got += QString::number(o.heats);
        if (o.finalResults)
            got += u'f';
        if (o.summary)
            got += u'z';
        if (o.beforeFinal)
            got += u'b';
        QCOMPARE(got, offered);
        QCOMPARE(o.finalGroup, offered.contains(u'b'));
    }

    void groupsOutsideTheFileOfferNothing() {
        const auto c = freshClass(ModeV);
        // Groups run from 0 for the final to 6, so -1 and 7 are the nearest numbers outside and
        // 100 is far beyond.
        for (int g : {-1, 7, 100}) {
            const OfferedReports o = offeredReports(*c, g);
            QVERIFY(!o.startList && o.heats == 0 && !o.finalResults && !o.summary &&
                    !o.beforeFinal);
        }
    }
};

// The rows of a report of a class, with or without their cells.
using Rows = std::function<std::vector<qbx::ReportRow>(const qbx::ClassData &, qbx::RowCells)>;
// Qt needs this declaration to carry the function type through a test data column and QFETCH. It
// has to stand at global scope, before the first use as a column.
Q_DECLARE_METATYPE(Rows)

// The rows a printed report asks for without their cells draw what the cut rows draw, and
// those a web page asks for without their texts hold the cut rows' cells.
class TestPrintedRows : public QObject {
    Q_OBJECT

    static std::shared_ptr<ClassData> simulated(int mode) {
        // Encoding the simulated class and decoding it again means that the rows are built from
        // data as it is read from a results file. The result may be null, so the callers check it
        // first.
        return decodeClass(
            gen::encodeResultsFile(gen::simulateClass(WorkMode(mode), 2026, {3, true, {}, {}})),
            mode);
    }

private slots:
    // Five kinds of report in three modes give 15 cases. Each function makes any ranking it needs
    // from the class it is given, so nothing is carried from one call to the next.
    void sameTextsWithoutCells_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Rows>("rows");
        const Rows startList = [](const ClassData &c, RowCells cells) {
            return startListRows(c, 1, {QStringLiteral("T1")}, cells);
        };
        const Rows heat = [](const ClassData &c, RowCells cells) {
            return heatResultRows(c, 1, 1, Language::English, cells);
        };
        const Rows summary = [](const ClassData &c, RowCells cells) {
            return summaryRows(c, 1, rank(c, 1), Language::German, cells);
        };
        // Group 0 with heat 0 asks for the results of the final.
        const Rows final = [](const ClassData &c, RowCells cells) {
            return heatResultRows(c, 0, 0, Language::Polish, cells);
        };
        const Rows list = [](const ClassData &c, RowCells cells) {
            return beforeFinalRows(c, rank(c, rankAllQualifying), Language::Polish, cells);
        };
        for (int mode : {ModeV, ModeO, ModeH}) {
            // The letter is picked by position, which needs the modes numbered 1 to 3 in the order
            // V, O, H.
            const QByteArray m = QByteArray(1, "VOH"[mode - 1]);
            QTest::newRow(m + " start list") << mode << startList;
            QTest::newRow(m + " heat") << mode << heat;
            QTest::newRow(m + " summary") << mode << summary;
            QTest::newRow(m + " final") << mode << final;
            QTest::newRow(m + " list before the final") << mode << list;
        }
    }
    void sameTextsWithoutCells() {
        QFETCH(int, mode);
        QFETCH(Rows, rows);
        const auto c = simulated(mode);
        QVERIFY(c);
        const std::vector<ReportRow> cut = rows(*c, RowCells::Cut);
        const std::vector<ReportRow> printed = rows(*c, RowCells::Skipped);
        // Without rows the loop would check nothing and the test would pass, so an empty report
        // must fail here. The check for cells in each row serves the same end.
        QVERIFY(!cut.empty());
        QCOMPARE(printed.size(), cut.size());
        for (std::size_t i = 0; i < cut.size(); ++i) {
            QVERIFY(cut[i].cellCount() > 0);
            // This shows that the cells were really left out, so the equal texts below were
            // produced without them.
            QCOMPARE(printed[i].cellCount(), 0);
            // Outside the row a cell is empty, as the site reads a short row.
            QVERIFY(cut[i].cell(-1).isEmpty());
            QVERIFY(cut[i].cell(cut[i].cellCount()).isEmpty());
            QVERIFY(printed[i].cell(0).isEmpty());
            QCOMPARE(printed[i].group, cut[i].group);
            QCOMPARE(printed[i].slot, cut[i].slot);
            // The sizes are compared first because a failed comparison leaves the function, which
            // keeps the index in the loop below within both lists.
            QCOMPARE(printed[i].drawn.size(), cut[i].drawn.size());
            for (std::size_t t = 0; t < cut[i].drawn.size(); ++t) {
                QCOMPARE(printed[i].drawn[t].text, cut[i].drawn[t].text);
                QCOMPARE(printed[i].drawn[t].rightTo, cut[i].drawn[t].rightTo);
                QCOMPARE(printed[i].drawn[t].xMm, cut[i].drawn[t].xMm);
            }
        }
    }

    // Both tests need the same reports and modes, so one table serves the two.
    void sameCellsWithoutTexts_data() { sameTextsWithoutCells_data(); }
    void sameCellsWithoutTexts() {
        QFETCH(int, mode);
        QFETCH(Rows, rows);
        const auto c = simulated(mode);
        QVERIFY(c);
        const std::vector<ReportRow> cut = rows(*c, RowCells::Cut);
        const std::vector<ReportRow> cells = rows(*c, RowCells::Only);
        QVERIFY(!cut.empty());
        QCOMPARE(cells.size(), cut.size());
        for (std::size_t i = 0; i < cut.size(); ++i) {
            // The full rows must have texts, otherwise their absence in the reduced rows would say
            // nothing.
            QVERIFY(!cut[i].drawn.empty());
            QVERIFY(cells[i].drawn.empty());
            QCOMPARE(cells[i].group, cut[i].group);
            QCOMPARE(cells[i].slot, cut[i].slot);
            QCOMPARE(cells[i].cellCount(), cut[i].cellCount());
            // Equal text alone would not show that it is divided at the same points, so the cells
            // are also compared one by one.
            QCOMPARE(cells[i].cellText, cut[i].cellText);
            for (qsizetype k = 0; k < cut[i].cellCount(); ++k)
                QCOMPARE(cells[i].cell(k), cut[i].cell(k));
        }
    }
};

// The generated moc code is included after these lines because the Q_OBJECT classes are defined in
// a .cpp file and their definitions must come before it.
QBX_TEST_CLASS(TestHeatSummary)
QBX_TEST_CLASS(TestBeforeFinal)
QBX_TEST_CLASS(TestLapSheet)
QBX_TEST_CLASS(TestOfferedReports)
QBX_TEST_CLASS(TestPrintedRows)
#include "test_summaries.moc"
