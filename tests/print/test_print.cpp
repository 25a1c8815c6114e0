/*
 * Checks the printed reports by drawing them on a recording canvas and looking up the kept texts
 * and lines by device coordinates. The cases fill a class table, call a report or a page frame,
 * then compare positions with layout mm times dpi / 25.4 (23.622 dots at 600 dpi), the vertical
 * scale being cut to 0.7 in the compact layout. Row and heading texts truncate that product while
 * rules and the signature round it, so one layout height can be 1251 for a text and 1252 for a
 * line. The last test class drives a real QPrinter that writes PDF instead.
 */
#include "fixtures.h"
#include "pageframe.h"
#include "printfixtures.h"
#include "qtcanvas.h"
#include "recordingcanvas.h"
#include "reports.h"
#include "testmain.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <map>

using namespace qbx;
using qbxtest::emptyTable;
using qbxtest::entrant;
using qbxtest::freshClass;
using qbxtest::seconds;

namespace {

// The texts drawn at one device y, by their trimmed content: the character column their last
// character ends in and their x. Every report prints a row as several texts from one x.
struct RowTexts {
    // Holds the padded length, not the trimmed one: "      12" is stored under "12" with the value
    // 8.
    std::map<QString, int> endColumn;
    std::map<QString, int> x;
    std::vector<int> blankWidths; // columns left empty, by their width
    int count = 0;
};

// The column a text ends in, -1 when the row has no such text.
int endOf(const RowTexts &row, const QString &trimmed) {
    // A missing text must not be looked up with operator[], which would add an entry with column
    // 0; -1 can equal no text length, so a comparison with the expected column fails.
    const auto it = row.endColumn.find(trimmed);
    return it == row.endColumn.end() ? -1 : it->second;
}

// Collects what was drawn at exactly this device y. The caller has to pass the truncated value: a
// row at layout mm 70 lies at 1653.54 dots at 600 dpi and is found at 1653, while 1654 gives an
// empty result.
RowTexts rowAt(const RecordingCanvas &canvas, int y) {
    RowTexts row;
    for (const CanvasOp &op : canvas.texts()) {
        if (op.y1 != y)
            continue;
        // Blank texts are counted too, so the count shows how many drawing calls a row made and
        // not how many columns look filled.
        ++row.count;
        const QString trimmed = op.text.trimmed();
        if (trimmed.isEmpty())
            row.blankWidths.push_back(int(op.text.size()));
        // Two texts with the same trimmed content share one key and the later one wins, so a test
        // has to give the columns it looks up distinct values. Blank texts share the empty key,
        // which is why their widths are kept in a separate list.
        row.endColumn[trimmed] = int(op.text.size());
        row.x[trimmed] = op.x1;
    }
    return row;
}

// Counts strokes whatever their height or direction. A column rule drawn in pieces, one for the
// heading and one per row, counts once for each piece.
int verticalLinesAt(const RecordingCanvas &canvas, int x) {
    int n = 0;
    for (const CanvasOp &op : canvas.lines())
        if (op.x1 == x && op.x2 == x)
            ++n;
    return n;
}

PrintSettings settingsOf(PrintSize size) {
    PrintSettings s;
    s.size = size;
    return s;
}

} // namespace

// Covers the page geometry, the titles and the handling of the print job. The brace lists passed
// to PageFrame give, in order, the orientation, the left margin in mm, whether that margin is
// rounded or cut, whether the layout is compact, and the layout line printing starts from.
class TestPageFrame : public QObject {
    Q_OBJECT

    // The frame's geometry does not depend on the class it prints.
    const std::shared_ptr<ClassData> anyClass = freshClass(ModeV);

private slots:
    // 127 dpi gives exactly 5 dots per mm and, compact, 3.5 dots per layout mm: exact halves.
    void rulesRoundHalfToEven_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("dots");
        // An odd y times 3.5 ends in exactly one half, so these rows tell half-to-even from
        // half-up: 10.5 has to give 10 and 24.5 has to give 24, where half-up would give 11 and
        // 25.
        QTest::newRow("3.5 up") << 1 << 4;
        QTest::newRow("10.5 down") << 3 << 10;
        QTest::newRow("17.5 up") << 5 << 18;
        QTest::newRow("24.5 down") << 7 << 24;
    }
    void rulesRoundHalfToEven() {
        QFETCH(int, y);
        QFETCH(int, dots);
        RecordingCanvas canvas(127);
        PageFrame frame(canvas, 127, {PageOrientation::Portrait, 12, false, true, 0}, *anyClass,
                        Language::Polish);
        // Only y is compacted. The x ends 2 and 7 become 10 and 35 at the full 5 dots per mm, and
        // the left margin is not added to them.
        frame.drawRule(2, 7, y, y);
        QVERIFY(canvas.hasLine(10, dots, 35, dots));
    }

    void nextLineTruncatesAndAdvances() {
        RecordingCanvas canvas(127);
        PageFrame frame(canvas, 127, {PageOrientation::Portrait, 12, false, true, 3}, *anyClass,
                        Language::Polish);
        QCOMPARE(frame.nextLine(4), 10); // 10.5 cut
        QCOMPARE(frame.printLineY, 7);
        QCOMPARE(frame.nextLine(-2), 24); // 24.5 cut
        QCOMPARE(frame.printLineY, 5);
    }

    void marginsAndScales_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("rounded");
        QTest::addColumn<double>("mm");
        QTest::addColumn<int>("margin");
        // The products have to lie above one half, as .71 and .73 do here, or rounding and cutting
        // would give the same margin and the flag would go untested.
        QTest::newRow("14 mm rounded at 600") << 600 << true << 14.0 << 331; // 330.71
        QTest::newRow("14 mm cut at 600") << 600 << false << 14.0 << 330;    // 330.71
        QTest::newRow("12 mm cut at 300") << 300 << false << 12.0 << 141;    // 141.73
        QTest::newRow("12 mm rounded at 300") << 300 << true << 12.0 << 142; // 141.73
    }
    void marginsAndScales() {
        QFETCH(int, dpi);
        QFETCH(bool, rounded);
        QFETCH(double, mm);
        QFETCH(int, margin);
        RecordingCanvas canvas(dpi);
        PageFrame frame(canvas, dpi, {PageOrientation::Portrait, mm, rounded, false, 0}, *anyClass,
                        Language::Polish);
        QCOMPARE(frame.leftMargin, margin);
        // Same margin settings with the compact flag on: the horizontal scale has to stay as it
        // was and only the vertical one shrinks to 0.7.
        PageFrame compact(canvas, dpi, {PageOrientation::Portrait, mm, rounded, true, 0}, *anyClass,
                          Language::Polish);
        QCOMPARE(compact.printScaleX, frame.printScaleX);
        QVERIFY(std::fabs(compact.printScaleY - 0.7 * dpi / 25.4) < 1e-9);
    }

    // Padding is computed after trimming, so the outer blanks of "  12 " do not count towards the
    // width of 8: six blanks and two digits are drawn. A text longer than its width keeps its full
    // length, here 7 characters in a width of 3.
    void printRightPadsTrimmedTextAndNeverCuts() {
        RecordingCanvas canvas;
        PageFrame frame(canvas, 600, {}, *anyClass, Language::Polish);
        frame.printRight(5, 6, 8, QStringLiteral("  12 "));
        frame.printRight(5, 6, 3, QStringLiteral("toolong"));
        const auto texts = canvas.texts();
        QCOMPARE(texts.at(0).text, QStringLiteral("      12"));
        QCOMPARE(texts.at(0).x1, 5);
        QCOMPARE(texts.at(1).text, QStringLiteral("toolong"));
    }

    // Heats are numbered from 0 in the calls and from 1 in the titles, so heat 1 prints as "bieg
    // 2". Group 0 is the final. The blanks inside the expected titles count, as the texts are
    // compared exactly.
    void titles_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("heat");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("singleGroup");
        QTest::addColumn<QString>("title");
        const int results = int(TitleKind::HeatResults);
        QTest::newRow("V final") << int(ModeV) << 0 << 0 << results << false
                                 << QString::fromUtf8("K   FINAŁ  wyniki");
        QTest::newRow("O group 3 heat 2") << int(ModeO) << 3 << 1 << results << false
                                          << QStringLiteral("C3   grupa 3 bieg 2  wyniki");
        // In mode H the final loses its heat number only when a single group has entrants; with
        // two groups the same call names the final group and the heat, as the next row shows.
        QTest::newRow("H final single group")
            << int(ModeH) << 0 << 0 << results << true << QString::fromUtf8("K   FINAŁ  wyniki");
        QTest::newRow("H group 0 heat 4") << int(ModeH) << 0 << 3 << results << false
                                          << QString::fromUtf8("K grupa finałowa bieg 4  wyniki");
        // A single group changes the title of the final alone: group 1 keeps its group and heat
        // numbers.
        QTest::newRow("H group 1") << int(ModeH) << 1 << 0 << results << true
                                   << QStringLiteral("C1   grupa 1 bieg 1  wyniki");
        QTest::newRow("start list final")
            << int(ModeV) << 0 << 0 << int(TitleKind::StartList) << false
            << QString::fromUtf8("K   FINAŁ     lista startowa");
        QTest::newRow("start list group 3")
            << int(ModeV) << 3 << 0 << int(TitleKind::StartList) << false
            << QStringLiteral("C3   grupa 3   lista startowa");
        QTest::newRow("summary H final")
            << int(ModeH) << 0 << 0 << int(TitleKind::HeatSummary) << false
            << QString::fromUtf8("K grupa finałowa    wyniki");
        QTest::newRow("summary V group 2") << int(ModeV) << 2 << 0 << int(TitleKind::HeatSummary)
                                           << false << QStringLiteral("C2   grupa 2  wyniki");
        QTest::newRow("before final") << int(ModeO) << 0 << 0 << int(TitleKind::BeforeFinal)
                                      << false << QString::fromUtf8("K lista przed finałem");
    }
    void titles() {
        QFETCH(int, mode);
        QFETCH(int, group);
        QFETCH(int, heat);
        QFETCH(int, kind);
        QFETCH(bool, singleGroup);
        QFETCH(QString, title);
        const auto c = freshClass(WorkMode(mode));
        GroupTable &groups = c->groups;
        // Slot 0 of a group holds no entrant but the name the title starts with. The outer blanks
        // check that the title trims it.
        groups[0][0].firstName.assign("  K ");
        for (int g = 1; g <= 6; ++g)
            groups[g][0].firstName.assign(QByteArray("C") + QByteArray::number(g));
        entrant(groups, 1, 1, "A");
        // An entrant in a second group is what makes the final count as one of several groups.
        if (!singleGroup)
            entrant(groups, 2, 1, "B");
        QCOMPARE(titleText(*c, group, heat, group, TitleKind(kind), Language::Polish), title);
    }

    // The start time is a floating-point date value. At midnight the time of day is left out, and
    // zero, NaN or a value too large for a date all print a question mark instead of failing.
    void heatStartLine_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("line");
        const QString prefix = QString::fromUtf8("Data i godzina rozpoczęcia wyścigu : ");
        QTest::newRow("date and time")
            << gen::dateTimeValue(QDateTime(QDate(2026, 9, 3), QTime(9, 5, 7)))
            << prefix + QStringLiteral("3.09.2026 09:05:07");
        QTest::newRow("midnight") << gen::dateTimeValue(QDateTime(QDate(2026, 12, 24), QTime(0, 0)))
                                  << prefix + QStringLiteral("24.12.2026");
        QTest::newRow("none") << 0.0
                              << QString::fromUtf8("Data i godzina rozpoczęcia wyścigu :     ?");
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN()
            << QString::fromUtf8("Data i godzina rozpoczęcia wyścigu :     ?");
        QTest::newRow("beyond any calendar")
            << 1e300 << QString::fromUtf8("Data i godzina rozpoczęcia wyścigu :     ?");
    }
    void heatStartLine() {
        QFETCH(double, t);
        QFETCH(QString, line);
        const auto c = freshClass(ModeV);
        GroupTable &groups = c->groups;
        // The start time of a heat is kept in the ride time of slot 0, indexed by heat, so it
        // shares an array with the entrants' results but not their slots.
        groups[2][0].rideTime[1] = t;
        RecordingCanvas canvas;
        PageFrame frame(canvas, 600, {PageOrientation::Portrait, 12, false, false, 39}, *c,
                        Language::Polish);
        frame.naglowekC(2, 1, 283, 14);
        QCOMPARE(canvas.texts().at(0).text, line);
        QCOMPARE(canvas.texts().at(0).points, 12);
        QCOMPARE(canvas.texts().at(0).y1, 921); // 39 x 23.622 = 921.26
        QCOMPARE(frame.printLineY, 53);
    }

    void jobRestoresOrientation_data() {
        QTest::addColumn<bool>("failBegin");
        QTest::addColumn<bool>("failEnd");
        QTest::newRow("ok") << false << false;
        QTest::newRow("begin fails") << true << false;
        QTest::newRow("end fails") << false << true;
    }
    // A report switches the canvas to its own orientation before it begins the document and puts
    // the caller's one back on each way out, including a failed begin or end.
    void jobRestoresOrientation() {
        QFETCH(bool, failBegin);
        QFETCH(bool, failEnd);
        const auto c = freshClass(ModeV);
        GroupTable &groups = c->groups;
        entrant(groups, 1, 1, "Nowak");
        RecordingCanvas canvas;
        canvas.setOrientation(PageOrientation::Landscape);
        // Drops the record of the switch to landscape just made, so that the first operation
        // examined below is the report's own.
        canvas.clear();
        canvas.setFailBegin(failBegin);
        canvas.setFailEnd(failEnd);
        QCOMPARE(DrukujRaport0(canvas, *c, 1, {}, {}), !failBegin && !failEnd);
        QCOMPARE(canvas.orientation(), PageOrientation::Landscape);
        const auto &ops = canvas.ops();
        QCOMPARE(ops.front().kind, CanvasOp::Orientation);
        QCOMPARE(ops.front().orientation, PageOrientation::Portrait);
        QCOMPARE(ops.back().kind, CanvasOp::Orientation);
        QCOMPARE(ops.back().orientation, PageOrientation::Landscape);
        if (failBegin) {
            // After a failed begin nothing may be drawn or ended: the two operations are the
            // switch to portrait and the switch back.
            QCOMPARE(int(ops.size()), 2);
        } else {
            QCOMPARE(ops.at(1).kind, CanvasOp::Begin);
            // The orientation goes back only after the document has ended, so the end is the last
            // operation but one. This holds for a failed end too, where the page has been drawn in
            // full but the report returns false.
            QCOMPARE(ops.at(ops.size() - 2).kind, CanvasOp::End);
            QVERIFY(canvas.findText(QStringLiteral("Nowak")));
            // Drawn with a clear brush and a black pen two dots wide.
            QCOMPARE(canvas.lines().at(0).penWidth, 2);
            QCOMPARE(canvas.lines().at(0).penColour, 0u);
            QVERIFY(canvas.lines().at(0).brushClear);
        }
    }
};

// Covers the start list in its normal and small sizes: rows, rules, comment lines and signature.
class TestStartList : public QObject {
    Q_OBJECT

    std::shared_ptr<ClassData> c;

private slots:
    // Qt Test runs this before each test function, so a test may change or replace the table
    // without affecting the others.
    void init() {
        c = freshClass(ModeV);
        GroupTable &groups = c->groups;
        groups[2][0].firstName.assign("V3.5");
        // The gaps between the slots show that numbers come from the slot while rows follow each
        // other closely; slot 15 checks a number of two digits.
        for (int s : {1, 2, 4, 15})
            entrant(groups, 2, s, QStringLiteral("Surname%1").arg(s), QStringLiteral("First"))
                .licenceNo.assign("PL-1");
        // A surname alone does not make an entrant: the row has to be left out because of the
        // status.
        groups[2][3].surname.assign("Gone"); // an empty slot keeps its status of -2000
    }

    // 600 dpi: 23.622 dots per mm; margin Round(330.71) = 331; entrant row at Round(377.95).
    void rowsNumberedBySlot() {
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport0(canvas, *c, 2, {}, settingsOf(PrintSize::Normal)));
        const CanvasOp *title = canvas.findText(QStringLiteral("lista startowa"));
        QVERIFY(title);
        // The lookup matches a part of a text, so the whole title is compared separately,
        // including its inner blanks.
        QCOMPARE(title->text, QStringLiteral("V3.5   grupa 2   lista startowa"));
        QCOMPARE(title->x1, 354); // Round(331 + 23.622) - 1
        QCOMPARE(title->y1, 661); // 28 x 23.622 = 661.42
        QCOMPARE(title->points, 14);
        QVERIFY(title->bold);
        const CanvasOp *heading = canvas.findText(QStringLiteral("Częstotliwość"));
        QVERIFY(heading);
        QCOMPARE(heading->x1, 331);
        QCOMPARE(heading->y1, 1157); // 49 x 23.622 = 1157.48
        QCOMPARE(heading->points, 8);
        QVERIFY(!heading->bold);
        QCOMPARE(canvas.findText(QStringLiteral("licencji"))->y1, 1251); // 53: 1251.97

        // Rows from layout mm 62 in steps of 9: 1464.57, 1677.17, 1889.76, 2102.36.
        const std::pair<int, QString> rows[] = {{1464, QStringLiteral(" 1")},
                                                {1677, QStringLiteral(" 2")},
                                                {1889, QStringLiteral(" 4")},
                                                {2102, QStringLiteral("15")}};
        for (const auto &expected : rows) {
            // Plain names: clang 14 cannot capture a structured binding in a lambda.
            const int y = expected.first;
            const QString &number = expected.second;
            // Rows are found by position and not by name, because "Surname1" is also a part of
            // "Surname15".
            const auto texts = canvas.texts();
            const auto entrantRow =
                std::find_if(texts.begin(), texts.end(),
                             [&](const CanvasOp &op) { return op.y1 == y && op.x1 == 378; });
            QVERIFY2(entrantRow != texts.end(), qPrintable(number));
            QCOMPARE(entrantRow->text.left(2), number);
            // The row is one padded text: the number in columns 0 and 1, the surname from column 5
            // and the licence from column 38. A change to one width moves the fields after it.
            QCOMPARE(entrantRow->text.mid(5, 15).trimmed(),
                     QStringLiteral("Surname%1").arg(number.trimmed()));
            QCOMPARE(entrantRow->text.mid(38, 10).trimmed(), QStringLiteral("PL-1"));
            QVERIFY(entrantRow->bold);
            QCOMPARE(entrantRow->points, 10);
            const RowTexts row = rowAt(canvas, y);
            // An entrant takes two texts at the same y, the names and the radio data, which start
            // from different x.
            QCOMPARE(row.count, 2);
            const auto radio = std::find_if(texts.begin(), texts.end(), [&](const CanvasOp &op) {
                return op.y1 == y && op.x1 == 331;
            });
            QVERIFY(radio != texts.end());
            QCOMPARE(radio->text.size(), 90);
            // The radio text starts at the margin and overlaps the names on the page, so its first
            // 50 columns have to be blank or it would print over them.
            QVERIFY(radio->text.left(50).trimmed().isEmpty());
        }
        QVERIFY(!canvas.findText(QStringLiteral("Gone")));

        // Rules: frame top at 25 (590.55), sides to 55 (1299.21), the heading rule at 47
        // (1110.24), the column rules from each row's bottom (69: 1629.92) up to 53 (1251.97).
        QVERIFY(canvas.hasLine(307, 591, 4488, 591));
        QVERIFY(canvas.hasLine(307, 591, 307, 1299));
        QVERIFY(canvas.hasLine(4488, 591, 4488, 1299));
        QVERIFY(canvas.hasLine(307, 1110, 4488, 1110));
        for (int x : {307, 591, 2220, 2787, 3732, 4488}) {
            QVERIFY(canvas.hasLine(x, 1110, x, 1252));
            // Row pieces run upwards from the row's bottom to the heading. The first row is at 62
            // and its bottom at 62 + 7 = 69, hence a line from 1630 to 1252.
            QVERIFY(canvas.hasLine(x, 1630, x, 1252));
        }
        QVERIFY(canvas.hasLine(307, 1417, 4488, 1417)); // heading underline at 60
        QVERIFY(canvas.hasLine(307, 2268, 4488, 2268)); // last row's underline at 96: 2267.72
        // One piece from the heading and one for each of the four entrants.
        QCOMPARE(verticalLinesAt(canvas, 591), 5);
    }

    // Normal: the rows end at layout mm 98, +10 for the block, 5 x 7 for the lines, and the
    // signature 6 below: 149 x 23.622 = 3519.69. Comment x: Trunc(4 x 23.622 + 331) = 425.
    void commentBlockMovesSignature_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("comments");
        QTest::addColumn<int>("signatureY");
        QTest::addColumn<int>("commentLines");
        // The five lines take up their room even when empty, so the signature stands at the same
        // height with no comments as with two.
        QTest::newRow("five empty lines") << int(PrintSize::Normal) << QStringList{} << 3520 << 5;
        QTest::newRow("two lines")
            << int(PrintSize::Normal) << QStringList{"Sędzia: X", "Tor 2"} << 3520 << 5;
        // Small: rows end at 26 + 16 + 13 + 36 = 91; signature at 97 x 16.535 = 1603.94.
        QTest::newRow("small has none")
            << int(PrintSize::Small) << QStringList{"lost"} << 1604 << 0;
    }
    void commentBlockMovesSignature() {
        QFETCH(int, size);
        QFETCH(QStringList, comments);
        QFETCH(int, signatureY);
        QFETCH(int, commentLines);
        PrintSettings settings = settingsOf(PrintSize(size));
        // Only the given lines are overwritten; the remaining ones keep their default, which
        // prints as an empty text.
        std::copy(comments.begin(), comments.end(), settings.comments.begin());
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport0(canvas, *c, 2, {}, settings));
        const CanvasOp *signature = canvas.findText(QString::fromUtf8("Podpis sędziego głównego"));
        QVERIFY(signature);
        QCOMPARE(signature->x1, 2835); // 120 x 23.622 = 2834.65
        QCOMPARE(signature->y1, signatureY);
        QVERIFY(!signature->bold);
        // 108, 115, ... x 23.622: 2551.18, 2716.54, 2881.89, 3047.24, 3212.60.
        const int commentYs[] = {2551, 2716, 2881, 3047, 3212};
        int found = 0;
        // Comment lines are recognised by their x alone. Their order in the record is also
        // checked, as each one found is compared with the next expected height.
        for (const CanvasOp &op : canvas.texts())
            if (op.x1 == 425) {
                QCOMPARE(op.y1, commentYs[found]);
                // For an index past the end of the list value() returns an empty string, which is
                // what the unused lines have to contain.
                QCOMPARE(op.text, comments.value(found));
                QVERIFY(op.bold);
                ++found;
            }
        QCOMPARE(found, commentLines);
    }

    // Compact: 16.535 dots per layout mm. Frame top 23 (380.31), title at 26 (429.92),
    // headings at 42 and 46 (694.49, 760.63), rows from 55 (909.45) by 9 (148.82).
    void smallSizeIsCompact() {
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport0(canvas, *c, 2, {}, settingsOf(PrintSize::Small)));
        QVERIFY(canvas.hasLine(307, 380, 4488, 380));
        QCOMPARE(canvas.findText(QStringLiteral("lista startowa"))->y1, 429);
        QCOMPARE(canvas.findText(QStringLiteral("Częstotliwość"))->y1, 694);
        QCOMPARE(canvas.findText(QStringLiteral("licencji"))->y1, 760);
        QCOMPARE(canvas.findText(QStringLiteral("Surname1"))->y1, 909);
        QCOMPARE(canvas.findText(QStringLiteral("Surname2"))->y1, 1058); // 64: 1058.27
        // The x is the same as in the normal size, since only heights are compacted.
        QCOMPARE(canvas.findText(QStringLiteral("Surname1"))->x1, 378);
        QVERIFY(canvas.hasLine(307, 661, 4488, 661)); // heading rule at 40: 661.42
    }

    // Without entrants the page still has its title, heading and signature, but no row adds a
    // rule: nothing may be drawn below the heading underline at 60 x 23.622 = 1417.
    void emptyTableHasOnlyHeadingRules() {
        c->groups = emptyTable();
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport0(canvas, *c, 0, {}, settingsOf(PrintSize::Normal)));
        QVERIFY(canvas.findText(QString::fromUtf8("   FINAŁ     lista startowa")));
        for (int x : {307, 591, 2220, 2787, 3732, 4488})
            QVERIFY(canvas.hasLine(x, 1110, x, 1252));
        for (const CanvasOp &op : canvas.lines())
            QVERIFY(std::max(op.y1, op.y2) <= 1417 || (op.y2 == 1299 && op.y1 == 591));
        // The single piece left is the one drawn with the heading.
        QCOMPARE(verticalLinesAt(canvas, 591), 1);
        QVERIFY(canvas.findText(QStringLiteral("Podpis")));
    }

    // Valid groups run from 0, the final, to 6. The values tried lie just outside both ends and at
    // the largest int, which would overflow if one were added to it.
    void groupsOutsideTheFileAreRefused() {
        RecordingCanvas canvas;
        for (int g : {-1, 7, 8, std::numeric_limits<int>::max()})
            QVERIFY(!DrukujRaport0(canvas, *c, g, {}, {}));
        // The group is checked before the canvas is touched, so a refused call does not even
        // switch the orientation.
        QVERIFY(canvas.ops().empty());
    }
};

// Covers the heat results: the timed table of DrukujRaport1 and the points table of
// DrukujRaport1H, whose final has a narrower form when there is one group.
class TestHeatResults : public QObject {
    Q_OBJECT

    // 600 dpi: margin Trunc(283.46) = 283; headings at 53, 57, 61; rows from 70 by 9.
    static int rowY(int row) { return int(std::trunc((70 + 9 * row) * 600 / 25.4)); }

private slots:
    // Rows follow the place in the heat and not the slot. Each entrant stands for one case: a full
    // result, two entrants on one place, a disqualification, no result, a status that removes the
    // row, and a place with high bits set.
    void rowsInPlaceOrderModeV() {
        const auto c = freshClass(ModeV);
        GroupTable &groups = c->groups;
        groups[1][0].firstName.assign("V3.5");
        CompetitorRecord &a = entrant(groups, 1, 3, "Winner");
        a.place[1] = 1;
        a.status[1] = 10;
        // The printed laps are net of penalties, 12 - 2 = 10, with the penalties beside them.
        a.laps[1] = 12;
        a.penalties[1] = 2;
        a.rideTime[1] = seconds(65.43);
        // The extra time is added to both printed times: 65.43 + 1 = 66.43 s gives "1:06,43" and
        // 2.5 + 1 = 3.5 s gives "3,50".
        a.extraTime[1] = seconds(1.0);
        a.runInTime[1] = seconds(2.5);
        a.startNo = 33;
        entrant(groups, 1, 2, "Shadowed").place[1] = 2; // the higher slot wins place 2
        entrant(groups, 1, 6, "Second").place[1] = 2;
        CompetitorRecord &dq = entrant(groups, 1, 4, "Disq");
        dq.place[1] = 3;
        dq.status[1] = statusDisqualified;
        CompetitorRecord &nr = entrant(groups, 1, 7, "NoResult");
        nr.place[1] = 4;
        nr.status[1] = statusNoResult;
        CompetitorRecord &gone = entrant(groups, 1, 8, "Gone");
        gone.place[1] = 5;
        // This entrant has a place but must take no row, so the one on the next place moves up and
        // no gap is left.
        gone.status[1] = -1600;
        CompetitorRecord &zero = entrant(groups, 1, 10, "Zero");
        // The low byte of 0x307 is 7, which is both the sorting key and the printed place in this
        // report.
        zero.place[1] = 0x307; // only the low byte orders the rows
        // The negative count has to print as 0 and not as -3.
        zero.laps[1] = -3;
        // Never given a place, so the status alone must not bring it onto the page.
        entrant(groups, 1, 11, "Unplaced").status[1] = statusDisqualified;
        for (int s : {2, 6, 10})
            groups[1][s].status[1] = 1;

        RecordingCanvas canvas;
        QVERIFY(DrukujRaport1(canvas, *c, 1, 1, settingsOf(PrintSize::Normal)));
        QCOMPARE(canvas.findText(QStringLiteral("wyniki"))->text,
                 QStringLiteral("V3.5   grupa 1 bieg 2  wyniki"));
        QCOMPARE(canvas.findText(QStringLiteral("wyniki"))->x1, 282);
        QCOMPARE(canvas.findText(QStringLiteral("wyniki"))->y1, 637); // 27: 637.80
        QCOMPARE(canvas.findText(QStringLiteral("Miej."))->y1, 1251); // 53: 1251.97
        QCOMPARE(canvas.findText(QStringLiteral("Miej."))->x1, 283);
        QCOMPARE(canvas.findText(QStringLiteral("dojazdów"))->y1, 1346);        // 57: 1346.46
        QCOMPARE(canvas.findText(QStringLiteral("  ms   m  s  ms"))->y1, 1440); // 61: 1440.94

        RowTexts row = rowAt(canvas, rowY(0)); // 1653.54
        QCOMPARE(rowY(0), 1653);
        // The columns of a row are separate texts starting from one x and padded to different
        // lengths, so the length fixes where each column ends on the paper.
        QCOMPARE(endOf(row, "3,50"), 85);
        QCOMPARE(endOf(row, "1:06,43"), 76);
        QCOMPARE(endOf(row, "10     2"), 64); // net laps end at 58, penalties at 64
        QCOMPARE(endOf(row, "33"), 51);
        QCOMPARE(row.x["33"], 283);
        QVERIFY(canvas.findText(QStringLiteral(" 1   Winner")));

        QVERIFY(canvas.findText(QStringLiteral(" 2   Second")));
        QCOMPARE(canvas.findText(QStringLiteral(" 2   Second"))->y1, rowY(1));
        QVERIFY(!canvas.findText(QStringLiteral("Shadowed")));

        row = rowAt(canvas, rowY(2));
        QCOMPARE(endOf(row, "dyskwalifikacja"), 72);
        // The start number, the names and the word for the disqualification; times and laps are
        // left out, and blanks stand where the place would be.
        QCOMPARE(row.count, 3);
        QVERIFY(canvas.findText(QStringLiteral("     Disq")));
        QCOMPARE(canvas.findText(QStringLiteral("     Disq"))->y1, rowY(2));

        row = rowAt(canvas, rowY(3));
        QCOMPARE(row.count, 2); // start number and names only
        QCOMPARE(canvas.findText(QStringLiteral("     NoResult"))->y1, rowY(3));

        row = rowAt(canvas, rowY(4));
        QCOMPARE(canvas.findText(QStringLiteral(" 7   Zero"))->y1, rowY(4));
        // Zero times are still drawn, as blanks of the full column width. The order of the widths
        // also checks that the text ending at 85 is drawn before the one ending at 76.
        QCOMPARE(row.blankWidths, (std::vector<int>{85, 76})); // both times blank
        QCOMPARE(endOf(row, "0     0"), 64);
        QCOMPARE(row.count, 5);
        QVERIFY(!canvas.findText(QStringLiteral("Gone")));
        QVERIFY(!canvas.findText(QStringLiteral("Unplaced")));
        // Five rows are used, so nothing may stand where a sixth would begin.
        QCOMPARE(rowAt(canvas, rowY(5)).count, 0);

        // Rules 11..193 mm: 259.84, 496.06, 2125.98, 2669.29, 2952.76, 3307.09, 3590.55,
        // 4133.86, 4559.06; from the last row's bottom (113: 2669.29) up to 53.
        for (int x : {260, 496, 2126, 2669, 2953, 3307, 3591, 4134, 4559}) {
            QVERIFY(canvas.hasLine(x, 1205, x, 1252)); // heading: from 51
            // The last of the five rows is at 70 + 4 x 9 = 106 and its bottom at 113. The value
            // 2669 also occurs among the x positions because one column rule happens to lie 113 mm
            // across.
            QVERIFY(canvas.hasLine(x, 2669, x, 1252));
        }
        QVERIFY(canvas.hasLine(260, 567, 4559, 567));   // frame top at 24
        QVERIFY(canvas.hasLine(260, 1205, 4559, 1205)); // under the start line
        QVERIFY(canvas.hasLine(260, 1606, 4559, 1606)); // heading underline at 68
        QVERIFY(canvas.hasLine(260, 2669, 4559, 2669)); // last row at 113
        // The next line after five rows is 115; + 10 + 5 x 7 + 6 = 166 x 23.622 = 3921.26
        QCOMPARE(canvas.findText(QStringLiteral("Podpis"))->y1, 3921);
    }

    void finalTitleModeO() {
        const auto c = freshClass(ModeO);
        GroupTable &groups = c->groups;
        groups[0][0].firstName.assign("O7.5");
        // The first heat of the final: in this mode the title then has neither a group nor a heat
        // number.
        entrant(groups, 0, 1, "A").place[0] = 1;
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport1(canvas, *c, 0, 0, settingsOf(PrintSize::Small)));
        QVERIFY(canvas.findText(QString::fromUtf8("O7.5   FINAŁ  wyniki")));
        // Compact: title at 25 x 16.535 = 413.39, rows from 25 + 26 + 17 = 68: 1124.41.
        QCOMPARE(canvas.findText(QString::fromUtf8("FINAŁ"))->y1, 413);
        QCOMPARE(canvas.findText(QStringLiteral(" 1   A"))->y1, 1124);
        QVERIFY(!canvas.findText(QStringLiteral("Podpis"))->bold);
    }

    // Runs the points table for the final and for an ordinary group with the same data, so that a
    // difference between the two pages comes from the group alone.
    void pointsModeH() {
        const auto cls = freshClass(ModeH);
        GroupTable &groups = cls->groups;
        entrant(groups, 1, 1, "Other");
        entrant(groups, 2, 1, "Elsewhere"); // two groups: the final is not narrow
        for (int g : {0, 1}) {
            CompetitorRecord &a = entrant(groups, g, 2, "Tied");
            // In this report the low byte orders the rows and the next byte is the printed place.
            // Both tied entrants have 1 in the second byte and print as first, while the low bytes
            // 1 and 2 keep them in separate rows.
            a.place[1] = 1 | (1 << 8);
            a.status[1] = 1500;
            a.lapTime[198] = seconds(1.5);
            a.laps[1] = 15;
            a.penalties[1] = 2;
            a.rideTime[1] = seconds(330.89);
            // These are times since the start, not single laps: 20, 41 and 60.5 give laps of 20,
            // 21 and 19.5 s, and the shortest prints as "19,50".
            a.lapTime[101] = seconds(20);
            a.lapTime[102] = seconds(41);
            a.lapTime[103] = seconds(60.5);
            a.lapTime[97] = seconds(0.002);
            CompetitorRecord &b = entrant(groups, g, 5, "Tied2");
            b.place[1] = 2 | (1 << 8);
            b.status[1] = 1500;
            b.lapTime[198] = seconds(1.5);
            CompetitorRecord &c = entrant(groups, g, 6, "Empty");
            c.place[1] = 3;
            c.status[1] = statusNoResult;
            c.laps[1] = -4;
            c.penalties[1] = 1;
        }
        for (int g : {0, 1}) {
            RecordingCanvas canvas;
            QVERIFY(DrukujRaport1H(canvas, *cls, g, 1, settingsOf(PrintSize::Normal)));
            QVERIFY(canvas.findText(QString::fromUtf8("Czas najl.")));
            RowTexts row = rowAt(canvas, rowY(0));
            QCOMPARE(endOf(row, "19,50"), 85);
            QCOMPARE(endOf(row, "5:30,89"), 76);
            // Laps and penalties are shown side by side here and not subtracted, unlike in the
            // timed report.
            QCOMPARE(endOf(row, "15/2"), 65);
            QCOMPARE(endOf(row, "1500"), 59);
            QCOMPARE(row.endColumn.count("d"), size_t(g == 0 ? 1 : 0)); // run-off mark: final only
            if (g == 0)
                QCOMPARE(endOf(row, "d"), 61);
            // The trailing blank tells "Tied" from "Tied2", which would otherwise match as well.
            QVERIFY(canvas.findText(QStringLiteral(" 1   Tied ")));
            QCOMPARE(canvas.findText(QStringLiteral(" 1   Tied2"))->y1, rowY(1));
            row = rowAt(canvas, rowY(2));
            // Without a result the points print as 0 and the negative laps as 0, while the penalty
            // is kept and the place stays blank.
            QCOMPARE(endOf(row, "0"), 59);
            QCOMPARE(endOf(row, "0/1"), 65);
            QCOMPARE(canvas.findText(QStringLiteral("     Empty"))->y1, rowY(2));
            // Closing rule at the last row's bottom (95 x 23.622 = 2244.09), full width.
            QVERIFY(canvas.hasLine(260, 2244, 4559, 2244));
            QVERIFY(canvas.hasLine(3307, 2244, 3307, 1252));
        }
    }

    // With one group the final has no columns for times and laps, and its inner rules move: one at
    // 145 mm replaces those at 140, 152 and 175.
    void narrowFinalModeH() {
        const auto c = freshClass(ModeH);
        GroupTable &groups = c->groups;
        groups[0][0].firstName.assign("H1");
        entrant(groups, 1, 1, "OnlyGroup");
        CompetitorRecord &a = entrant(groups, 0, 4, "Champion");
        a.place[0] = 1 | (1 << 8);
        a.status[0] = 900;
        a.lapTime[98] = seconds(0.9);
        // The time and the laps are filled in on purpose: their absence from the page then comes
        // from the layout and not from empty data.
        a.rideTime[0] = seconds(300);
        a.laps[0] = 14;
        RecordingCanvas canvas;
        QVERIFY(DrukujRaport1H(canvas, *c, 0, 0, settingsOf(PrintSize::Normal)));
        QVERIFY(canvas.findText(QString::fromUtf8("H1   FINAŁ  wyniki")));
        QVERIFY(canvas.findText(QStringLiteral("puktów")));
        QVERIFY(!canvas.findText(QStringLiteral("jazdy")));
        const RowTexts row = rowAt(canvas, rowY(0));
        QCOMPARE(row.count, 3); // points, start number, names: no times, no laps
        QCOMPARE(endOf(row, "900"), 59);
        // Rules 11, 21, 90, 113, 125, 145 (3425.20), 193; underline to 145 at 77 (1818.90).
        for (int x : {260, 496, 2126, 2669, 2953, 3425, 4559})
            QVERIFY(canvas.hasLine(x, 1819, x, 1252));
        // No piece at all may remain at the x of the dropped columns, neither in the heading nor
        // in the row.
        for (int x : {3307, 3591, 4134})
            QCOMPARE(verticalLinesAt(canvas, x), 0);
        // The row and heading underlines stop at the last inner rule, 145 mm, while the closing
        // rule at the same height as the row's underline and the frame go on to 193 mm.
        QVERIFY(canvas.hasLine(260, 1819, 3425, 1819));
        QVERIFY(canvas.hasLine(260, 1606, 3425, 1606));
        QVERIFY(canvas.hasLine(260, 1819, 4559, 1819)); // the closing rule
        QVERIFY(canvas.hasLine(260, 567, 4559, 567));
        QVERIFY(canvas.hasLine(260, 1205, 4559, 1205));
    }

    // Whatever a damaged file holds, the page is drawn without undefined behaviour.
    void extremeValues() {
        // Each mode is run through each report, including the combinations in which the report and
        // the mode do not belong together; the calls still have to succeed.
        for (WorkMode mode : {ModeV, ModeO, ModeH}) {
            const auto c = freshClass(mode);
            GroupTable &groups = c->groups;
            constexpr auto lo = std::numeric_limits<std::int32_t>::min();
            constexpr auto hi = std::numeric_limits<std::int32_t>::max();
            const double nan = std::numeric_limits<double>::quiet_NaN();
            const double inf = std::numeric_limits<double>::infinity();
            for (int s = 1; s <= 15; ++s) {
                CompetitorRecord &r = entrant(groups, 0, s, "X");
                r.startNo = s % 2 ? lo : hi;
                // The low bytes of these two values are 0 and 255, the ends of the range a place
                // can take when the rows are ordered.
                r.place.fill(s % 2 ? lo : hi);
                // The third heat gets the proper places 1 to 15, so that there the extreme values
                // can reach the printing of rows and are not just passed over for want of a place.
                r.place[2] = s;
                r.status.fill(s % 3 ? hi : lo);
                r.laps.fill(s % 2 ? lo : hi);
                r.penalties.fill(s % 2 ? hi : lo);
                r.rideTime.fill(s % 2 ? nan : inf);
                r.extraTime.fill(-inf);
                r.runInTime.fill(1e300);
                r.lapTime.fill(s % 2 ? nan : -1e300);
                r.frequency.fill(lo);
                r.transponder.fill(hi);
            }
            // The start time of each heat is made unusable too, as it is read from slot 0, which
            // the loop above leaves out.
            groups[0][0].rideTime.fill(nan);
            RecordingCanvas canvas;
            for (int h = 0; h < 4; ++h) {
                QVERIFY(DrukujRaport0(canvas, *c, 0, {}, {}));
                QVERIFY(DrukujRaport1(canvas, *c, 0, h, {}));
                QVERIFY(DrukujRaport1H(canvas, *c, 0, h, {}));
            }
            // Heats run from 0 to 3; the values just outside that range and the first group past
            // the last one are refused.
            QVERIFY(!DrukujRaport1(canvas, *c, 0, 4, {}));
            QVERIFY(!DrukujRaport1H(canvas, *c, 0, -1, {}));
            QVERIFY(!DrukujRaport1H(canvas, *c, 7, 0, {}));
        }
    }
};

// Uses the printer itself, so these tests depend on Qt's PDF output and on the fonts of the
// machine.
class TestQtCanvas : public QObject {
    Q_OBJECT

private slots:
    void pdfPrinterSetsUpThePage() {
        QTemporaryDir dir;
        auto printer = makePdfPrinter(dir.filePath("a.pdf"));
        QCOMPARE(printer->resolution(), 1200);
        // With the full page set, Qt measures from the corner of the paper and not from the
        // printable area, so positions do not depend on the printer's own margins.
        QVERIFY(printer->fullPage());
        QtPrinterCanvas canvas(*printer);
        QCOMPARE(canvas.horizontalDpi(), 1200);
        // Tried both ways before the document begins, as the reports do when they set the
        // orientation and put it back.
        canvas.setOrientation(PageOrientation::Landscape);
        QCOMPARE(canvas.orientation(), PageOrientation::Landscape);
        canvas.setOrientation(PageOrientation::Portrait);
        QVERIFY(canvas.beginDocument());
        canvas.setFontName(QStringLiteral("Courier new"));
        canvas.drawText(10, 10, QStringLiteral("x"));
        QVERIFY(canvas.endDocument());
        // Checked only after the document has ended, because the PDF is not complete before that.
        QVERIFY(QFileInfo(dir.filePath("a.pdf")).size() > 0);
    }

    // The directory does not exist, so the output file cannot be opened. The report has to return
    // false, leave an error text for the user and still put back the orientation it found.
    void unwritableFileFailsToBegin() {
        auto printer = makePdfPrinter(QStringLiteral("/nonexistent/dir/a.pdf"));
        QtPrinterCanvas canvas(*printer);
        canvas.setOrientation(PageOrientation::Landscape);
        const auto c = freshClass(ModeV);
        QVERIFY(!DrukujRaport0(canvas, *c, 1, {}, {}));
        QVERIFY(!canvas.errorText().isEmpty());
        QCOMPARE(canvas.orientation(), PageOrientation::Landscape);
    }

    void courierResolvesToTheMonospacedFont() {
        // The substitutes have to be in place before the fonts below are resolved.
        installPrintFontSubstitutes();
        for (const char *name : {"Courier New", "Courier new"}) {
            // QFontInfo describes the font really chosen, not the one asked for. A proportional
            // font here would break the columns, as they are aligned by padding with blanks. Both
            // spellings are tried because the name may reach Qt in either case.
            const QFontInfo info{QFont(QString::fromLatin1(name))};
            QVERIFY2(info.fixedPitch(), qPrintable(info.family()));
        }
    }
};

// The generated moc code included at the end needs the full definitions of the Q_OBJECT classes
// above, so that include has to stay below them.
QBX_TEST_CLASS(TestPageFrame)
QBX_TEST_CLASS(TestStartList)
QBX_TEST_CLASS(TestHeatResults)
QBX_TEST_CLASS(TestQtCanvas)
#include "test_print.moc"
