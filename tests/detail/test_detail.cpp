/*
 * Drives one competitor detail window through its public widgets and compares what it shows with
 * records built in memory. Each case fills a fresh ClassData, and open() puts mode, group and
 * competitor into the session before the window reads them. The table is checked by row and
 * column, and the wide layout by its heat buttons, lap list, statistics and chart. The window is
 * shared by all cases while the class data is not, so a case that changes the scale has to set it
 * back. Lap times are running totals in one array, with 200 slots a heat in mode V and 100 in
 * modes O and H.
 */
#include "calc/classfixture.h"
#include "codepage.h"
#include "jezPol.h"
#include "record.h"
#include "scaledgeometry.h"
#include "scaler.h"
#include "session.h"
#include "systemplatform.h"
#include "testmain.h"
#include "timefixtures.h"
#include "timevalue.h"
#include "zawodnikEDIT.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <memory>

using namespace qbx;
using qbxtest::seconds;

namespace {

// Row first, then column: column 0 holds the labels, and columns 1 to 4 hold the heats in the
// lower rows.
QString cell(const TZawodnikEdycja &w, int r, int k) {
    return w.detailCells[r][k]->caption();
}

// The seven result rows of one heat, from top to bottom: place, laps, penalties, run-in time, ride
// time, best lap and points.
QStringList column(const TZawodnikEdycja &w, int k) {
    QStringList t;
    for (int r = 14; r <= 20; ++r)
        t << cell(w, r, k);
    return t;
}

QStringList listLines(const TZawodnikEdycja &w) {
    QStringList t;
    for (int i = 0; i < w.ListBox1->count(); ++i)
        t << w.ListBox1->item(i)->text();
    return t;
}

} // namespace

// The window works on this session, so a case changes what is shown by changing the session and
// then opening or refreshing the window.
class TestDetail : public QObject {
    Q_OBJECT

    Session session;
    std::shared_ptr<ClassData> c; // the class the window shows, filled by each case
    std::unique_ptr<TZawodnikEdycja> w;

    // Fills the record in place and returns a reference into c, which init() replaces before the
    // next case or data row. The start number is also the index in the group. A second call for
    // the same slot resets names and status but leaves laps and times as they were.
    CompetitorRecord &competitor(int g, int s, const QByteArray &surname = "Nowak") {
        CompetitorRecord &r = c->groups[g][s];
        r.surname.assign(surname);
        r.firstName.assign("Jan");
        r.startNo = s;
        r.status = {0, 0, 0, 0, -2000};
        return r;
    }
    // The session has to be complete before OtworzDoObejrzenia() is called. The competitor is
    // coded as group * 100 + number, so number 7 of group 2 is 207 and numbers must stay below
    // 100.
    void open(int g, int s, int mode) {
        c->workMode = mode;
        session.currentGroup = g;
        session.selectedCompetitor = g * 100 + s;
        w->OtworzDoObejrzenia();
    }
    // Competitor 7 of group 2 in mode V: heat 2 of laps 30.5, 30.75 (marked) and 28.75 s.
    CompetitorRecord &threeLapsInHeat2() {
        CompetitorRecord &r = competitor(2, 7);
        r.laps = {0, 3, 0, 0, 0};
        // Heat 2 starts at slot 200 in mode V, and slot 200 + n holds the total after lap n. Laps
        // are differences: 61.25 - 30.5 = 30.75 and 90 - 61.25 = 28.75. Adding flagOffset marks a
        // lap without changing its time.
        r.lapTime[201] = seconds(30.5);
        r.lapTime[202] = flagOffset + seconds(61.25);
        r.lapTime[203] = seconds(90);
        return r;
    }
    // The toggle is clicked only when the window is narrow, since a click on a wide one would
    // close the lap panel. The heat asked for must not be down already: a second click on its
    // button releases it.
    void showLaps(int heat) {
        if (!w->isWide())
            w->SpeedButton9->click();
        w->heatButtons[heat - 1]->click();
    }

private slots:
    void initTestCase() {
        initAssets();
        // Built once and kept for all cases. The captions are applied here because the cases
        // compare Polish texts.
        w = std::make_unique<TZawodnikEdycja>(session);
        for (const CaptionEntry &e : polishCaptionSet())
            w->applyCaption(e);
    }
    // Runs before each data row too, so no row sees the records of another. Transponder entry 0 is
    // twelve blanks and entry 1 is "A1 101", which identityRows() looks up by index.
    void init() {
        c = qbxtest::blankClass();
        session.loadedClass = c;
        session.configuration.transponders = {QString(12, ' '), "A1 101"};
    }
    // Widgets must be destroyed while the application object still exists, so the window is
    // released here and not left to the destructor of the test object.
    void cleanupTestCase() { w.reset(); }

    void windowAndLabels() {
        QCOMPARE(w->windowTitle(), QString("Dane zawodnika"));
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(cell(*w, 1, 0), QString(" Nazwisko "));
        QCOMPARE(cell(*w, 19, 0), QString::fromUtf8(" Czas najl.okrąż."));
        // Row tops with the block gaps, 2-pixel overlaps.
        QList<int> tops;
        for (int r = 0; r < 21; ++r)
            tops << w->detailCells[r][0]->y();
        // Rows follow each other every 29 pixels, and a new block adds 7. The steps of 36 come
        // before rows 1, 4, 9 and 13: 72 + 36 = 108, then 108 + 29 = 137.
        QCOMPARE(tops, (QList<int>{72,  108, 137, 166, 202, 231, 260, 289, 318, 354, 383,
                                   412, 441, 477, 506, 535, 564, 593, 622, 651, 680}));
        QCOMPARE(w->detailCells[0][2]->x(), 363);
        QCOMPARE(w->detailCells[14][4]->x(), 298);
        QCOMPARE(w->detailCells[14][4]->width(), 67);
    }

    void identityRows() {
        CompetitorRecord &r = competitor(2, 5, QByteArray(32, 'W'));
        // 17 characters, of which the cell shows the first 16, so the final 4 is missing in the
        // expected text.
        r.licenceNo.assign("PL-12345678901234");
        // Entry i is shown in row 4 + i. Zero, a negative number and one beyond the list all leave
        // a blank cell and must not index the list.
        r.frequency = {0, 50, 17, 241, -5};
        // Rows 9 to 12 show the first four entries: 1 is looked up in the configured list, 4711 is
        // shown as the number itself, and 7 and -1 stay blank.
        r.transponder = {1, 4711, 7, -1, 0};
        open(2, 5, ModeO);
        QCOMPARE(cell(*w, 0, 1), QString("   nr- 5     grupa- 2"));
        QCOMPARE(cell(*w, 1, 1), " " + QString(32, 'W'));
        QCOMPARE(cell(*w, 3, 1), QString(" PL-1234567890123"));
        QCOMPARE(cell(*w, 4, 1), QString(" "));
        QCOMPARE(cell(*w, 5, 1), QString("       Syn A35 MHz"));
        QCOMPARE(cell(*w, 6, 1), QString("     1- 26.965 MHz"));
        QCOMPARE(cell(*w, 7, 1), QString(" ")); // beyond the channel list
        QCOMPARE(cell(*w, 8, 1), QString(" "));
        QCOMPARE(cell(*w, 9, 1), QString("   A1 101"));
        QCOMPARE(cell(*w, 10, 1), QString("   4711"));
        QCOMPARE(cell(*w, 11, 1), QString("   ")); // beyond the transponder list
        QCOMPARE(cell(*w, 12, 1), QString("   "));
        // Group 0 is the final, and its heading names it in words instead of by number.
        competitor(0, 3);
        open(0, 3, ModeV);
        QCOMPARE(cell(*w, 0, 1), QString::fromUtf8("   nr- 3     grupa finałowa"));
    }

    void heatValues() {
        CompetitorRecord &r = competitor(1, 2);
        competitor(2, 1);
        // One status for each heat: -1000 shows "dyskw" and blanks the rest of the column, -1400
        // blanks the place and the times but keeps laps, penalties and points, and the positive
        // values show everything.
        r.status = {-1000, -1400, 5, 7, -2000};
        r.laps = {9, 12, -3, 20, 0};
        r.penalties = {1, 2, 1, 0, 0};
        // Two places are packed in one number. Mode H shows the high byte, so 0x0203 reads 2 here
        // and 3 when the same record is opened in mode O below.
        r.place = {4, 0x0302, 0x0501, 0x0203, 0};
        r.rideTime[3] = seconds(301.5);
        r.runInTime[3] = seconds(4.25);
        r.extraTime[3] = seconds(1);
        r.lapTime[300] = seconds(2);
        r.lapTime[301] = seconds(32);
        r.lapTime[302] = seconds(61);
        // Slot 98 of a heat's hundred holds the points as a time in this mode: 1.25 s in slot 398
        // is shown as 1250.
        r.lapTime[398] = seconds(1.25);
        open(1, 2, ModeH);
        QCOMPARE(column(*w, 1), (QStringList{"dyskw", "  ", "  ", "  ", "  ", "  ", "  "}));
        // Laps are shown less the penalties: 12 - 2 = 10 here, and 20 - 0 = 20 in heat 4. The
        // negative count of heat 3 is expected as -1.
        QCOMPARE(column(*w, 2), (QStringList{"  ", "10", "2", "  ", "  ", "  ", "0"}));
        QCOMPARE(column(*w, 3).mid(0, 3), (QStringList{"5", "-1", "1"}));
        // The extra second is added to both times: 4.25 + 1 = 5,25 and 301.5 + 1 = 5:02,50. The
        // best lap is the smaller of 32 - 2 = 30 and 61 - 32 = 29.
        QCOMPARE(column(*w, 4),
                 (QStringList{"2", "20", "0", "     5,25 ", "  5:02,50 ", "    29,00 ", "1250"}));
        QCOMPARE(cell(*w, 13, 1), QString(" bieg 1"));
        QVERIFY(w->detailCells[20][4]->isVisible());
        QCOMPARE(cell(*w, 20, 0), QString(" Punkty"));

        c->workMode = ModeO; // the place is the low byte there
        open(1, 2, ModeO);
        QCOMPARE(cell(*w, 14, 4), QString("3"));
        QVERIFY(!w->detailCells[20][1]->isVisible());
    }

    void emptyColumnInModeV() {
        CompetitorRecord &r = competitor(3, 1);
        r.laps = {0, 11, 0, 0, 0};
        r.lapTime[5] = seconds(10); // not listed: the heat has no laps
        open(3, 1, ModeV);
        // The last value is compared with itself, so this check says nothing about row 20.
        QCOMPARE(column(*w, 1),
                 (QStringList{"  ", "  ", "  ", "  ", "  ", "  ", column(*w, 1)[6]}));
        QVERIFY(w->detailCells[14][2]->isVisible());
        QVERIFY(!w->detailCells[14][3]->isVisible()); // two heats in mode V
        QVERIFY(w->SpeedButton9->isVisible());
        showLaps(1);
        QCOMPARE(w->ListBox1->count(), 0);
    }

    void columnsPerGroupAndMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("qualifying"); // groups with starters
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("toggle");
        QTest::newRow("V group") << 1 << 3 << 2 << 2 << true;
        QTest::newRow("O group") << 2 << 3 << 2 << 4 << true;
        QTest::newRow("H group") << 3 << 1 << 1 << 4 << true;
        // A final has one column in mode V. In modes O and H it has one column and no toggle when
        // a single group has starters, and four columns in mode H when two groups have.
        QTest::newRow("V final") << 1 << 0 << 2 << 1 << true;
        QTest::newRow("O final, one group") << 2 << 0 << 1 << 1 << false;
        QTest::newRow("H final, one group") << 3 << 0 << 1 << 1 << false;
        QTest::newRow("H final, two groups") << 3 << 0 << 2 << 4 << true;
    }
    void columnsPerGroupAndMode() {
        QFETCH(int, mode);
        QFETCH(int, group);
        QFETCH(int, qualifying);
        QFETCH(int, columns);
        QFETCH(bool, toggle);
        // Puts a starter into each qualifying group, as the layout of a final depends on how many
        // groups have any. Number 9 keeps clear of the shown competitor, who has number 4.
        for (int g = 1; g <= qualifying; ++g)
            competitor(g, 9);
        CompetitorRecord &r = competitor(group, 4);
        r.laps = {10, 10, 10, 10, 0};
        r.lapTime[98] = seconds(0.5);
        open(group, 4, mode);
        int shown = 0;
        // Row 14 is visible in each column the mode uses, so counting it over the four heats gives
        // the number of columns.
        for (int k = 1; k <= 4; ++k)
            shown += w->detailCells[14][k]->isVisible() ? 1 : 0;
        QCOMPARE(shown, columns);
        QCOMPARE(w->SpeedButton9->isVisible(), toggle);
        if (group == 0 && columns == 1)
            QCOMPARE(cell(*w, 13, 1), QString::fromUtf8(" bieg finał"));
        if (group == 0 && mode == 3 && qualifying == 1) {
            // The ten laps do not appear in this layout, only the place and the points: 0.5 s in
            // slot 98 reads 500.
            QCOMPARE(column(*w, 1), (QStringList{"0", " ", " ", " ", " ", " ", "500"}));
        }
    }

    void lapLists_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("heat");
        QTest::addColumn<int>("laps");
        QTest::addColumn<int>("lines");
        // The list is cut at the end of a heat's slots. Mode H shows laps 0 to 97, since slot 98
        // holds the points; mode O shows 0 to 99, and mode V shows 1 to 199.
        QTest::newRow("H 120 laps") << 3 << 2 << 120 << 98;
        QTest::newRow("O 0 laps") << 2 << 3 << 0 << 1;
        QTest::newRow("H 0 laps") << 3 << 1 << 0 << 1;
        // Modes O and H list a lap 0, so 0 laps still give one line, while -1 gives none.
        QTest::newRow("O negative") << 2 << 1 << -1 << 0;
        QTest::newRow("O 150 laps") << 2 << 4 << 150 << 100;
        QTest::newRow("V 250 laps") << 1 << 2 << 250 << 199;
        // The largest int shows that the count is limited before anything is added to it; laps + 1
        // would overflow.
        QTest::newRow("V int max") << 1 << 1 << std::numeric_limits<int>::max() << 199;
    }
    void lapLists() {
        QFETCH(int, mode);
        QFETCH(int, heat);
        QFETCH(int, laps);
        QFETCH(int, lines);
        CompetitorRecord &r = competitor(1, 1);
        r.laps[heat - 1] = laps;
        // Fills slots 0 to 405, which covers the last heat in each mode, so a list shorter than
        // the lap count comes from the limit and not from missing times.
        for (int i = 0; i < 406; ++i)
            r.lapTime[i] = seconds(1 + i);
        open(1, 1, mode);
        showLaps(heat);
        QCOMPARE(w->ListBox1->count(), lines);
        if (lines > 1 && mode != 1)
            QCOMPARE(w->ListBox1->item(0)->text().left(3), QString("  0"));
        QVERIFY(w->SpeedButton19->isEnabled());
    }

    void lapListLines() {
        threeLapsInHeat2();
        open(2, 7, ModeV);
        showLaps(2);
        // Each line holds the lap number, a k for a marked lap, the running total and the time of
        // the lap itself, padded to 30 characters.
        QCOMPARE(listLines(*w),
                 (QStringList{"  1    0:30,50   0:30,50      ", "  2 k  1:01,25   0:30,75      ",
                              "  3    1:30,00   0:28,75      "}));
        QCOMPARE(w->heatShown(), 2);
        // Whole lines: the font's character cell is the list's 21 pixels, and a line of 30
        // characters fits beside the scroll bar.
        const QFontMetrics metrics(w->ListBox1->font());
        QVERIFY2(metrics.height() <= 21 && metrics.height() >= 19,
                 qPrintable(QString::number(metrics.height())));
        QVERIFY(metrics.horizontalAdvance(QString(30, u'0')) <=
                346 - 2 * w->ListBox1->frameWidth() -
                    w->ListBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        QCOMPARE(w->ListBox1->textElideMode(), Qt::ElideNone);
        // Both spies are set up before the clicks, since a QSignalSpy only records what is emitted
        // after it was made. The signals carry the number of the heat shown.
        QSignalSpy sheet(w.get(), &TZawodnikEdycja::lapSheetRequested);
        QSignalSpy preview(w.get(), &TZawodnikEdycja::lapSheetPreviewRequested);
        w->SpeedButton19->click();
        w->previewButton->click();
        QCOMPARE(sheet.count(), 1);
        QCOMPARE(sheet.at(0).at(0).toInt(), 2);
        QCOMPARE(preview.count(), 1);
        QCOMPARE(preview.at(0).at(0).toInt(), 2);

        // The heat buttons: one down at a time, all may be up.
        w->heatButtons[0]->click();
        // Heat 2 was down, so this click moves the choice to heat 1. The next click on the same
        // button releases it, and heatShown() then gives 0 for no heat.
        QVERIFY(w->heatButtons[0]->isDown() && !w->heatButtons[1]->isDown());
        w->heatButtons[0]->click();
        QCOMPARE(w->heatShown(), 0);
        w->SpeedButton19->click();
        QCOMPARE(sheet.count(), 1); // nothing printed without a heat

        w->SpeedButton9->click(); // narrow again
        QVERIFY(!w->SpeedButton19->isEnabled() && !w->previewButton->isEnabled());
    }

    // Under the lap list: the statistics of exactly its laps and the lap-time chart; both
    // follow the heat chosen, the toggle and a reload.
    void statisticsAndChart() {
        threeLapsInHeat2();
        open(2, 7, ModeV);
        showLaps(2);
        const QStringList stats = w->statsLabel->text().split(u'\n');
        QCOMPARE(stats.value(0), QString::fromUtf8("Statystyka biegu 2"));
        // simplified() turns each run of blanks and line breaks into one space, so the checks
        // don't depend on how the label is aligned.
        const QString all = w->statsLabel->text().simplified();
        // Worked from laps 30.5, 30.75 and 28.75: the mean is 90 / 3 = 30. The squared deviations
        // sum to 2.375, and the root of 2.375 / 3 is 0.89, so the divisor is the number of laps.
        // The regularity is 1 - 0.89 / 30 = 97,0 %. The marked lap counts in all of them.
        for (const char *part :
             {"Okrążenia 3", "Najlepsze 28,75 (3)", "Średnia 30,00", "Mediana 30,50",
              "Odchylenie std. 0,89", "Regularność 97,0 %", "Oznaczone 1"})
            QVERIFY2(all.contains(QString::fromUtf8(part)), qPrintable(all));
        // Inside the lap panel, one below the other, the list first.
        const QRect list = w->ListBox1->geometry();
        const QRect text = w->statsLabel->geometry();
        const QRect chart = w->lapTimeChart->geometry();
        QVERIFY(list.bottom() < text.top() && text.bottom() < chart.top());
        QVERIFY(w->Panel2->rect().contains(chart) && w->Panel2->rect().contains(list));
        QVERIFY(w->lapTimeChart->isVisible());
        // The chart is drawn: far more than its white ground.
        const QImage shot = w->lapTimeChart->grab().toImage();
        int ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                ink += shot.pixelColor(x, y) != Qt::white;
        QVERIFY2(ink > 2000, qPrintable(QString::number(ink)));

        // Heat 1 has no lap; then a reload with a fourth lap in heat 2.
        showLaps(1);
        QVERIFY(w->statsLabel->text().contains(QString::fromUtf8("brak okrążeń")));
        showLaps(2);
        // A copy, so that c keeps its three laps. The fourth lap ends at 118 s and takes 28 s.
        // refreshShown() must read the class from the session again and keep heat 2 chosen.
        auto next = std::make_shared<ClassData>(*c);
        next->groups[2][7].laps[1] = 4;
        next->groups[2][7].lapTime[204] = seconds(118);
        session.loadedClass = next;
        w->refreshShown();
        QVERIFY(w->statsLabel->text().simplified().contains(QString::fromUtf8("Okrążenia 4")));
        QCOMPARE(w->ListBox1->count(), 4);
        session.loadedClass = c;
        w->SpeedButton9->click(); // narrow: no heat chosen any more
        QCOMPARE(w->statsLabel->text(), QString());
        QVERIFY(w->lapTimeChart->hasDraw());
    }

    // Resized, both layouts show the described geometry times the scale; the toggle keeps
    // the scale and reads the layout from the design.
    void scaledLayouts_data() { qbxtest::addScaleRows(); }
    void scaledLayouts() {
        QFETCH(double, scale);
        using qbxtest::rectIn;
        using qbxtest::rectMismatch;
        using qbxtest::timesScale;
        competitor(3, 2);
        open(3, 2, ModeO);
        w->scaler()->setScale(scale);
        // The new size may arrive only with later events, so QTRY_COMPARE keeps the event loop
        // running until it matches or the time is up.
        QTRY_COMPARE(w->size(), QSize(qRound(409 * scale), qRound(737 * scale)));
        // Gives an empty text for a match and a named message otherwise. The results are
        // collected, so that one run reports every widget that is out of place and not just the
        // first.
        const auto check = [scale](const char *name, QWidget *widget, QWidget *reference,
                                   const QRect &described) {
            const QString m = rectMismatch(rectIn(widget, reference), timesScale(described, scale));
            return m.isEmpty() ? QString() : QString(name) + ": " + m;
        };
        QStringList mismatches;
        mismatches << check("table", w->Panel1, w.get(), {8, 7, 387, 722})
                   << check("name", w->detailCells[1][1], w->Panel1, {168, 108, 197, 29})
                   << check("frequency 4", w->detailCells[8][0], w->Panel1, {20, 318, 150, 29})
                   << check("ride time 4", w->detailCells[18][4], w->Panel1, {298, 622, 67, 29})
                   << check("close", w->SpeedButton10, w->Panel4, {321, 5, 45, 45});
        QCOMPARE(w->detailCells[1][1]->font().pointSizeF(), 12 * scale);
        w->SpeedButton9->click();
        QVERIFY(w->isWide());
        QTRY_COMPARE(w->size(), QSize(qRound(800 * scale), qRound(737 * scale)));
        // The close button keeps its distance from the right edge: the window grows by 800 - 409 =
        // 391 and the button moves from 321 to 712.
        mismatches << check("wide bar", w->Panel4, w.get(), {16, 15, 763, 55})
                   << check("wide close", w->SpeedButton10, w->Panel4, {712, 5, 45, 45})
                   << check("lap list", w->ListBox1, w->Panel2, {12, 35, 346, 257})
                   << check("lap statistics", w->statsLabel, w->Panel2, {12, 296, 346, 84})
                   << check("lap-time chart", w->lapTimeChart, w->Panel2, {12, 383, 346, 232})
                   << check("heat 4", w->heatButtons[3], w->Panel4, {532, 5, 45, 45});
        QCOMPARE(w->heatButtons[0]->font().pixelSize(), qRound(22 * scale));
        w->SpeedButton9->click();
        QVERIFY(!w->isWide());
        QTRY_COMPARE(w->size(), QSize(qRound(409 * scale), qRound(737 * scale)));
        // Matches left empty strings in the list; without removing them it would never be empty.
        mismatches.removeAll(QString());
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join("; ")));
        w->scaler()->setScale(1.0); // the window is shared by the cases
        QTRY_COMPARE(w->size(), QSize(409, 737));
        QCOMPARE(w->detailCells[1][1]->geometry(), QRect(168, 108, 197, 29));
        w->close();
    }

    void wideAndNarrow() {
        competitor(4, 2);
        open(4, 2, ModeV);
        QCOMPARE(w->width(), 409);
        QCOMPARE(w->SpeedButton9->toolTip(), QString::fromUtf8("Rozwinięcie okna"));
        w->SpeedButton9->click();
        QVERIFY(w->isWide());
        QCOMPARE(w->width(), 800);
        QCOMPARE(w->SpeedButton10->x(), 712);
        QCOMPARE(w->SpeedButton9->toolTip(), QString::fromUtf8("Zwinięcie okna"));
        // isVisibleTo() asks whether the button would show if Panel4 did, so the answer depends on
        // the button's own state and not on that of the window.
        QVERIFY(w->heatButtons[1]->isVisibleTo(w->Panel4));
        QVERIFY(!w->heatButtons[2]->isVisibleTo(w->Panel4)); // mode V: two heats
        // Equal cache keys mean that both buttons hold the same icon. SpeedButton21 supplies the
        // collapse glyph and SpeedButton20 the expand glyph.
        QCOMPARE(w->SpeedButton9->icon().cacheKey(), w->SpeedButton21->icon().cacheKey());
        // Reopened after it was left wide: narrow, with the expand glyph and hint.
        open(4, 2, ModeV);
        QCOMPARE(w->width(), 409);
        QCOMPARE(w->SpeedButton10->x(), 321);
        QCOMPARE(w->SpeedButton9->icon().cacheKey(), w->SpeedButton20->icon().cacheKey());
        QCOMPARE(w->SpeedButton9->toolTip(), QString::fromUtf8("Rozwinięcie okna"));
        QCOMPARE(w->y(), 0);

        QSignalSpy closed(w.get(), &TZawodnikEdycja::closed);
        w->SpeedButton10->click();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
    }
    // A cut cell shows its whole text in a tooltip; a cell that fits has none.
    void cutCellsShowTheirText_data() {
        QTest::addColumn<QByteArray>("surname");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QByteArray("Nowak") << false;
        QTest::newRow("32 wide letters") << QByteArray(32, 'W') << true;
    }
    void cutCellsShowTheirText() {
        QFETCH(QByteArray, surname);
        QFETCH(bool, cut);
        // This licence number has exactly 16 characters, the longest the cell shows, and must
        // still fit without a tooltip.
        competitor(1, 4, surname).licenceNo.assign("PL-1234567890123");
        open(1, 4, ModeV);
        QCOMPARE(w->detailCells[1][1]->toolTip(), cut ? QString(surname) : QString());
        QCOMPARE(w->detailCells[3][1]->toolTip(), QString()); // the licence fits here
        QCOMPARE(w->detailCells[1][0]->toolTip(), QString());
    }

    void escapeCloses() {
        competitor(1, 1);
        open(1, 1, ModeV);
        w->SpeedButton9->click();
        w->heatButtons[0]->click();
        w->activateWindow();
        // Activation is up to the window system and takes time, so the keys are sent only once the
        // window is active.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QSignalSpy closed(w.get(), &TZawodnikEdycja::closed);
        // Escape with Shift held must leave the window open; only the plain key closes it.
        QTest::keyClick(w.get(), Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(w->isVisible());
        // Sent to the lap list and not to the window, to show that Escape also works while a child
        // has the focus. The count of 1 covers both key presses.
        QTest::keyClick(w->ListBox1, Qt::Key_Escape);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
    }
};

QBX_TEST_CLASS(TestDetail)
#include "test_detail.moc"
