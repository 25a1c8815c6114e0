/*
 * Builds a class in memory, asks buildResultBoard for one group and heat, and compares the title,
 * the hidden-column flag and the cell texts it returns. init() replaces the shared class before
 * each test and each data row, so the mode and competitors set by one case do not reach the next.
 * A test sets the mode and fills slots first and builds the board last, because the occupied
 * groups decide how the mode H final is shown.
 */
#include "record.h"
#include "resultboard.h"

#include "classfixture.h"
#include "testmain.h"

#include <QTest>

using namespace qbx;

class TestResultBoard : public QObject {
    Q_OBJECT

    std::shared_ptr<ClassData> c;

    void competitor(int g, int s) {
        c->groups[g][s].surname.assign("X");
        c->groups[g][s].status[0] = 0;
    }

private slots:
    void init() { c = qbxtest::blankClass(ModeV); }

    void titles_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("heat");
        QTest::addColumn<int>("qualifyingGroups");
        QTest::addColumn<QString>("title");
        // Heats count from 0 here, so heat 2 is titled bieg 3. The trailing spaces belong to the
        // expected titles.
        QTest::newRow("V final") << 1 << 0 << 0 << 2 << "QBX-A finał ";
        QTest::newRow("O group 2 heat 3") << 2 << 2 << 2 << 2 << "QBX-A grupa 2  bieg 3";
        QTest::newRow("H group 1 heat 4") << 3 << 1 << 3 << 1 << "QBX-A grupa 1  bieg 4";
        QTest::newRow("H final, two groups") << 3 << 0 << 1 << 2 << "QBX-A grupa finałowa  bieg 2";
        QTest::newRow("H final, one group") << 3 << 0 << 1 << 1 << "QBX-A grupa finałowa  FINAŁ ";
        QTest::newRow("H final view") << 3 << 0 << 4 << 1 << "QBX-A grupa finałowa  FINAŁ ";
        QTest::newRow("none") << 1 << 8 << 0 << 1 << " ";
    }
    void titles() {
        QFETCH(int, mode);
        QFETCH(int, group);
        QFETCH(int, heat);
        QFETCH(int, qualifyingGroups);
        QFETCH(QString, title);
        c->workMode = mode;
        // One competitor per group makes that many groups occupied. In mode H the final is titled
        // FINAŁ with one and gets a heat number with two.
        for (int g = 1; g <= qualifyingGroups; ++g)
            competitor(g, 1);
        const ResultBoard board = buildResultBoard(*c, group, heat, true, "  QBX-A  ");
        QCOMPARE(board.title, title);
    }

    void hiddenColumnsAndEmptyBoard() {
        c->workMode = ModeH;
        competitor(1, 1);
        QVERIFY(buildResultBoard(*c, 0, 0, true, "T").resultColumnsHidden);
        QVERIFY(buildResultBoard(*c, 1, 4, true, "T").resultColumnsHidden);
        // A second occupied group brings the result columns of the mode H final back.
        competitor(2, 1);
        QVERIFY(!buildResultBoard(*c, 0, 0, true, "T").resultColumnsHidden);
        c->workMode = ModeV;
        QVERIFY(!buildResultBoard(*c, 0, 4, true, "T").resultColumnsHidden);
        const ResultBoard none = buildResultBoard(*c, 8, 0, false, "T");
        QCOMPARE(none.title, QString(" "));
        QCOMPARE(none.cells[1][2], QString(" "));
        QVERIFY(!none.foundResult);
    }

    void modeVOPlaceShownWhole() {
        c->workMode = ModeO;
        competitor(1, 2);
        c->groups[1][2].place[0] = 0x0305; // row 5, shown as 773
        c->groups[1][2].laps[0] = -4;
        c->groups[1][2].penalties[0] = 1;
        const ResultBoard board = buildResultBoard(*c, 1, 0, true, "T");
        QCOMPARE(board.cells[5][0], QString("773"));
        QCOMPARE(board.cells[5][4], QString("-1")); // negative laps count as 0
        c->workMode = ModeH;
        // Mode H shows the high byte of the place alone: 0x0305 gives 3, and the low byte 5 is
        // still the row.
        QCOMPARE(buildResultBoard(*c, 1, 0, true, "T").cells[5][0], QString("3"));
    }
};

QBX_TEST_CLASS(TestResultBoard)
#include "test_resultboard.moc"
