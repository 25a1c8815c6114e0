#include "bestlap.h"
#include "heatstates.h"
#include "ranking.h"
#include "record.h"
#include "timevalue.h"

#include "testmain.h"
#include "timefixtures.h"

#include <QTest>

#include <cstring>
#include <limits>

using namespace qbx;
using qbxtest::seconds;

namespace {

struct Heat {
    int status = -2000;
    int laps = 0;
    int penalties = 0;
    double ride = 0.0; // seconds
    int points = 0;    // mode H
    int tie = 0;       // mode H
};

CompetitorRecord &competitor(int g, int s, const char *surname, std::initializer_list<Heat> heats) {
    CompetitorRecord &r = groups[g][s];
    r.surname.assign(surname);
    r.firstName.assign("Jan");
    r.startNo = s;
    int i = 0;
    for (const Heat &h : heats) {
        r.status[i] = h.status;
        r.laps[i] = h.laps;
        r.penalties[i] = h.penalties;
        r.rideTime[i] = seconds(h.ride);
        r.lapTime[100 * i + 98] = *encodeTime(0, 0, h.points / 1000, h.points % 1000);
        r.lapTime[100 * i + 97] = *encodeTime(0, 0, 0, h.tie);
        ++i;
    }
    return r;
}

// Valid heat of modes V and O.
Heat laps(int net, double ride = 300.0, int penalties = 0) {
    return {0, net + penalties, penalties, ride, 0, 0};
}
// Valid heat of mode H.
Heat points(int p, int tie = 0) {
    return {0, 20, 0, 300.0, p, tie};
}

QString surnameAt(int k) {
    return rankBuffer[k].surname.text();
}

} // namespace

class TestRanking : public QObject {
    Q_OBJECT

private slots:
    void init() {
        resetGroups();
        workMode = ModeV;
    }

    void modeVBetterHeat() {
        workMode = ModeV;
        competitor(3, 1, "A", {laps(10), laps(12, 330)});
        competitor(3, 2, "B", {laps(12, 310), laps(12, 305)});
        competitor(3, 3, "C", {laps(12, 320), laps(12, 320)});
        competitor(3, 4, "D",
                   {laps(0, 300, 3), laps(11)}); // 3 laps less 3 penalties: heat 1 is zero
        groups[3][4].lapTime[5] = seconds(30);
        computeRanking(3);
        QCOMPARE(rankCount, 4);
        QCOMPARE(surnameAt(1), QString("B"));
        QCOMPARE(rankBuffer[1].heatNo[0], 30002); // equal laps, heat 2 shorter
        QCOMPARE(surnameAt(2), QString("C"));
        QCOMPARE(rankBuffer[2].heatNo[0], 30001); // equal times: heat 1 counts
        QCOMPARE(surnameAt(3), QString("A"));
        QCOMPARE(rankBuffer[3].status[0], 12);
        QCOMPARE(rankBuffer[3].heatNo[0], 30002);
        QCOMPARE(surnameAt(4), QString("D"));
        QCOMPARE(rankBuffer[4].status[0], 11);
        QCOMPARE(rankBuffer[4].status[1], 11);
        QCOMPARE(rankBuffer[4].lapTime[5], 0.0); // the zero heat's laps are cleared
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(rankBuffer[k].place[0], k);
        QCOMPARE(rankBuffer[0].status[0], statusEmpty); // scratch entry cleared
    }

    void modeOThreeBestOfFour() {
        workMode = ModeO;
        competitor(2, 1, "A", {laps(20, 300), laps(25, 301), laps(22, 302), laps(18, 303)});
        competitor(2, 2, "B",
                   {laps(30, 300), {-1000, 7, 1, 100.0}, laps(10, 200), {-2000, 0, 0, 0.0}});
        computeRanking(2);
        QCOMPARE(rankCount, 2);
        const CompetitorRecord &a = rankBuffer[1];
        QCOMPARE(a.surname.text(), QString("A"));
        QCOMPARE(a.status[0], 67);
        QCOMPARE(a.heatNo[0], 20231);
        QCOMPARE(a.laps[0], 67);
        QVERIFY(qAbs(a.rideTime[0] - seconds(903)) < 1e-9);
        // Two valid heats still rank; the third sorted entry adds its laps and times.
        const CompetitorRecord &b = rankBuffer[2];
        QCOMPARE(b.status[0], 30 + 10 + 7 - 1);
        QCOMPARE(b.heatNo[0], 20013);
        QVERIFY(qAbs(b.rideTime[0] - seconds(600)) < 1e-9);
    }

    void modeHPointsAndSharedPlaces() {
        workMode = ModeH;
        competitor(0, 1, "A", {points(30), points(0), points(45), points(20)});
        competitor(0, 2, "B", {points(50, 2), points(45)});
        competitor(0, 3, "C", {points(50, 1), points(45)});
        competitor(0, 4, "D", {points(50, 1), points(45)});
        competitor(0, 5, "E", {{-1000}, {-2000}, {-2000}, {-2000}});
        competitor(0, 6, "F", {{-2000}, {-2000}, {-2000}, {-2000}});
        competitor(0, 7, "  ", {points(90)});
        competitor(0, 8, "G", {points(10)});
        competitor(0, 9, "beyond slot 8", {points(99)});
        computeRanking(rankFinalGroup);
        QCOMPARE(rankCount, 6);
        QStringList order;
        for (int k = 1; k <= rankCount; ++k)
            order << surnameAt(k);
        QCOMPARE(order, (QStringList{"B", "C", "D", "A", "G", "E"}));
        QCOMPARE(rankBuffer[1].status[0], 95);
        QCOMPARE(tieSum(rankBuffer[1]), 2);
        QCOMPARE(rankBuffer[4].status[0], 95);
        QCOMPARE(rankBuffer[4].heatNo[0], 314);
        QCOMPARE(rankBuffer[4].status[1], 30); // sorted heat entries
        QList<int> shared;
        for (int k = 1; k <= rankCount; ++k)
            shared << (rankBuffer[k].place[0] >> 8) << (rankBuffer[k].place[0] & 0xFF);
        QCOMPARE(shared, (QList<int>{1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 0, 0}));
        QCOMPARE(heatPoints(rankBuffer[1], 0), 95);
        QCOMPARE(rankBuffer[6].status[0], -1000);
        QCOMPARE(rankBuffer[6].lapTime[98], 0.0);
    }

    // A zero heat's block is cleared before the ties are summed, and the tie sum and the
    // total are written over the cleared block.
    void modeHTieOfAClearedBlock() {
        workMode = ModeH;
        CompetitorRecord &r = competitor(1, 1, "A", {points(0, 7), points(40, 3), points(30, 4)});
        r.lapTime[5] = seconds(25);
        r.lapTime[105] = seconds(26);
        computeRanking(1);
        const CompetitorRecord &e = rankBuffer[1];
        QCOMPARE(e.status[0], 70);
        QCOMPARE(e.status[2], statusComputedZero);
        QCOMPARE(e.heatNo[0], 10023);
        QCOMPARE(tieSum(e), 3); // block 0 (cleared) and block 1 (heat 2's tie of 3)
        QCOMPARE(e.lapTime[5], 0.0);
        QCOMPARE(e.lapTime[105], seconds(26));
        QCOMPARE(heatPoints(e, 0), 70);
        QCOMPARE(e.place[0], 256 + 1);
    }

    void modeHTotalsOfSixtyThousandAndMore() {
        workMode = ModeH;
        competitor(1, 1, "A", {points(59999), points(59999), points(1)});
        computeRanking(1);
        QCOMPARE(rankBuffer[1].status[0], 119999);
        const TimeParts p = decodeTime(rankBuffer[1].lapTime[98]);
        QCOMPARE(((p.hours * 60 + p.minutes) * 60 + p.seconds) * 1000 + p.milliseconds, 119999);
    }

    void selectorsAndGroupOrder() {
        workMode = ModeV;
        competitor(1, 1, "G1a", {laps(10)});
        competitor(1, 2, "G1b", {laps(12)});
        competitor(2, 1, "G2a", {laps(10)});
        competitor(2, 3, "G2c", {{-1400, 4, 0}});
        competitor(0, 1, "Final", {laps(40)});
        computeRanking(rankAllQualifying);
        QStringList order;
        for (int k = 1; k <= rankCount; ++k)
            order << surnameAt(k);
        QCOMPARE(order, (QStringList{"G1b", "G1a", "G2a", "G2c"})); // ties keep group order
        QCOMPARE(rankBuffer[3].heatNo[0] / 10000, 2);
        QCOMPARE(rankBuffer[4].heatNo[0], 20000);
        QCOMPARE(rankBuffer[4].laps[0], 0);

        computeRanking(2);
        QCOMPARE(rankCount, 2);
        QCOMPARE(surnameAt(1), QString("G2a"));

        computeRanking(5);
        QCOMPARE(rankCount, 1);
        QCOMPARE(rankBuffer[1].status[0], statusEmpty);
    }

    // A ranking after a larger one clears what the larger one left behind its own entries,
    // and a ranking after it gives the same entries again.
    void successiveRankingsLeaveOnlyTheirOwnEntries() {
        for (int g = 1; g <= 6; ++g)
            for (int s = 1; s <= 15; ++s) {
                CompetitorRecord &r = competitor(g, s, "Racer", {laps(s + g), laps(30 - s)});
                r.lapTime[5] = seconds(20 + s); // lap times travel with the ranked copy
            }
        computeRanking(rankAllQualifying);
        QCOMPARE(rankCount, 90);
        const auto full = rankBuffer;

        computeRanking(3);
        QCOMPARE(rankCount, 15);
        QCOMPARE(rankBuffer[1].heatNo[0], 30002); // group 3, heat 2 of 29 laps
        for (int k = 16; k < rankBufferSize; ++k)
            QVERIFY2(isClearedRecord(rankBuffer[k]), qPrintable(QString::number(k)));

        computeRanking(rankFinalGroup); // nobody in the final group
        QCOMPARE(rankCount, 1);
        CompetitorRecord entry1 = rankBuffer[1];
        QCOMPARE(entry1.place[0], 1);
        entry1.place[0] = 0;
        QVERIFY(isClearedRecord(entry1));
        for (int k = 2; k < rankBufferSize; ++k)
            QVERIFY2(isClearedRecord(rankBuffer[k]), qPrintable(QString::number(k)));
        QVERIFY(isClearedRecord(rankBuffer[0]));

        computeRanking(rankAllQualifying);
        QVERIFY(std::memcmp(&rankBuffer, &full, sizeof full) == 0);
    }

    void countsOfStarters() {
        QCOMPARE(countGroupsWithStarters(), 0);
        competitor(0, 1, "F", {laps(1)});
        groups[7][1].status[0] = 5;
        QCOMPARE(countGroupsWithStarters(), 0);
        competitor(4, 15, "X", {{-1400}});
        competitor(4, 2, "Y", {{-1999}});
        QCOMPARE(countStarters(4), 2);
        QCOMPARE(countGroupsWithStarters(), 1);
        QCOMPARE(countStarters(8), 0);
        groups[7][1] = CompetitorRecord{};
    }

    void damagedValuesStayDefined() {
        for (int mode : {1, 2, 3}) {
            workMode = mode;
            resetGroups();
            const int big = std::numeric_limits<int>::max();
            const int small = std::numeric_limits<int>::min();
            CompetitorRecord &r = competitor(
                1, 1, "X", {{0, big, small}, {0, small, big}, {-3, big, 0}, {big, big, big}});
            r.heatNo = {big, small, big, small, big};
            r.rideTime = {std::numeric_limits<double>::quiet_NaN(), 1e308, -1e308,
                          std::numeric_limits<double>::infinity(), 0};
            r.extraTime = r.rideTime;
            r.lapTime.fill(std::numeric_limits<double>::quiet_NaN());
            competitor(1, 2, "Y", {{0, big, small}});
            computeRanking(mode == 3 ? 1 : 0);
            QVERIFY(rankCount >= 1 && rankCount <= 2);
            bestLapRanked(1);
            bestLap(1, 1);
        }
    }

    void heatPanelStates_data() {
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("states"); // per heat: - hidden, w waiting, f finished, c closed
        const QList<QPair<QList<int>, QString>> table = {
            {{0}, "----"},
            {{1, 2, 3}, "w---"},
            {{4, 5, 6, 7}, "f---"},
            {{8}, "c---"},
            {{9, 10, 11}, "cw--"},
            {{12, 13, 14, 15}, "cf--"},
            {{16}, "cc--"},
            {{17, 19}, "ccw-"},
            {{20, 23}, "ccf-"},
            {{24}, "ccc-"},
            {{25, 27}, "cccw"},
            {{28, 31}, "cccf"},
            {{32, 33, 39, 40}, "cccc"},
            {{-1, 41, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}, "----"},
        };
        for (const auto &[values, states] : table)
            for (int p : values)
                QTest::newRow(qPrintable(QString::number(p))) << p << states;
    }
    void heatPanelStates() {
        QFETCH(int, progress);
        QFETCH(QString, states);
        competitor(2, 1, "A", {laps(3)});
        groups[2][0].heatProgress = progress;
        const HeatPanels panels = heatPanelsFor(2);
        QString got;
        for (int h = 0; h < 4; ++h) {
            const char c = "-wfc"[int(panels.states[h])];
            got += c;
            QCOMPARE(panels.heats[h].visible, c != '-');
        }
        QCOMPARE(got, states);
        QVERIFY(!panels.finalPanel.visible);
    }

    void heatPanelCaptions() {
        competitor(2, 1, "A", {laps(3)});
        groups[2][0].heatProgress = 13;
        HeatPanels p = heatPanelsFor(2);
        QCOMPARE(*p.heats[0].caption, QString::fromUtf8("Bieg nr 1 zamknięty"));
        QCOMPARE(*p.heats[0].colour, 0x000000FFu);
        QCOMPARE(*p.heats[1].caption, QString::fromUtf8("Bieg nr 2 zakończony"));
        QCOMPARE(*p.heats[1].colour, 0x0000FFFFu);
        groups[2][0].heatProgress = 9;
        QCOMPARE(*heatPanelsFor(2).heats[1].caption, QString("Bieg nr 2 do startu"));
        QCOMPARE(*heatPanelsFor(2).heats[1].colour, 0x0000FF00u);

        // The final group of modes V and O names its heats FINAŁ; mode H numbers them.
        competitor(0, 1, "F", {laps(3)});
        competitor(3, 1, "B", {laps(3)});
        groups[0][0].heatProgress = 13;
        p = heatPanelsFor(0);
        QCOMPARE(*p.heats[0].caption, QString::fromUtf8("Bieg FINAŁ zamknięty"));
        QCOMPARE(*p.heats[1].caption, QString::fromUtf8("Bieg FINAŁ zakończony"));
        groups[0][0].heatProgress = 1;
        QCOMPARE(*heatPanelsFor(0).heats[0].caption, QString::fromUtf8("Bieg FINAŁ do startu"));
        workMode = ModeH;
        groups[0][0].heatProgress = 13;
        QCOMPARE(*heatPanelsFor(0).heats[1].caption, QString::fromUtf8("Bieg nr 2 zakończony"));
    }

    void finalGroupWidePanel() {
        competitor(0, 1, "F", {laps(3)});
        competitor(1, 1, "A", {laps(3)});
        groups[0][0].heatProgress = 8;
        HeatPanels p = heatPanelsFor(0);
        QVERIFY(p.finalPanel.visible);
        QCOMPARE(*p.finalPanel.caption, QString::fromUtf8("Bieg FINAŁ WYNIKI "));
        QVERIFY(!p.finalPanel.colour);
        for (const HeatPanelView &v : p.heats)
            QVERIFY(!v.visible);

        groups[0][0].heatProgress = 0;
        p = heatPanelsFor(0);
        QVERIFY(!p.finalPanel.visible && !p.heats[0].visible);

        groups[0][0].heatProgress = 8;
        competitor(2, 1, "B", {laps(3)});
        p = heatPanelsFor(0);
        QVERIFY(!p.finalPanel.visible);
        QCOMPARE(*p.heats[0].caption, QString::fromUtf8("Bieg FINAŁ zamknięty"));

        resetGroups();
        groups[1][0].heatProgress = 16; // no starters: nothing shows
        p = heatPanelsFor(1);
        QVERIFY(!p.heats[0].visible && !p.heats[1].visible);
    }

    void bestLapModeV() {
        workMode = ModeV;
        CompetitorRecord &r = competitor(1, 1, "A", {laps(3), laps(3)});
        r.lapTime[1] = seconds(50);
        r.lapTime[2] = seconds(105);
        r.lapTime[3] = seconds(158);
        QVERIFY(qAbs(bestLapInHeat(1, 1, 0) - seconds(50)) < 1e-9);
        r.lapTime[201] = seconds(60) + flagOffset; // marked, same lap
        r.lapTime[202] = seconds(100);
        QVERIFY(qAbs(bestLapInHeat(1, 1, 1) - seconds(40)) < 1e-9);
        QVERIFY(qAbs(bestLap(1, 1) - seconds(40)) < 1e-9);
        QCOMPARE(bestLapInHeat(1, 2, 0), 0.0);
        QCOMPARE(bestLap(1, 2), 0.0);
        QCOMPARE(bestLapInHeat(1, 1, 2), 0.0); // mode V has two heats
    }

    void bestLapModesOH() {
        for (int mode : {2, 3}) {
            workMode = mode;
            resetGroups();
            CompetitorRecord &r = competitor(1, 1, "A", {points(10), points(0), points(5)});
            r.lapTime[0] = seconds(5);
            r.lapTime[1] = seconds(65);
            r.lapTime[2] = seconds(123);
            r.lapTime[3] = seconds(184) + flagOffset;
            QVERIFY(qAbs(bestLapInHeat(1, 1, 0) - seconds(58)) < 1e-9);
            // Heat 2 has laps but, in mode H, no points.
            r.lapTime[100] = seconds(1);
            r.lapTime[101] = seconds(31);
            QVERIFY(qAbs(bestLapInHeat(1, 1, 1) - seconds(30)) < 1e-9);
            QVERIFY(qAbs(bestLap(1, 1) - seconds(mode == 3 ? 58 : 30)) < 1e-9);
            // A lap of ten hours or more never counts.
            r.lapTime[200] = 0.0;
            r.lapTime[201] = seconds(11 * 3600.0);
            QVERIFY(qAbs(bestLap(1, 1) - seconds(mode == 3 ? 58 : 30)) < 1e-9);
        }
    }

    void bestLapScansStayInTheirBlock() {
        workMode = ModeH;
        CompetitorRecord &r =
            competitor(1, 1, "A", {points(10), points(10), points(10), points(900, 3)});
        for (int n = 300; n <= 405; ++n)
            r.lapTime[n] = seconds(100.0 + 30.0 * (n - 300));
        r.lapTime[397] = seconds(10000); // tie and points must not look like laps
        r.lapTime[398] = seconds(10000.001);
        QVERIFY(qAbs(bestLapInHeat(1, 1, 3) - seconds(30)) < 1e-9);
        workMode = ModeO;
        for (int n = 0; n < 406; ++n)
            r.lapTime[n] = seconds(1.0 + n);
        QVERIFY(qAbs(bestLapInHeat(1, 1, 3) - seconds(1)) < 1e-9);
        computeRanking(1);
        QVERIFY(qAbs(bestLapInHeatRanked(1, 3) - seconds(1)) < 1e-9);
        QCOMPARE(bestLapInHeatRanked(96, 0), 0.0);
        QCOMPARE(bestLapInHeat(0, 16, 0), 0.0);
    }

    void bestLapRankedNeedsAResult() {
        workMode = ModeO;
        CompetitorRecord &r = competitor(1, 1, "A", {laps(10), {-1000, 5}});
        r.lapTime[1] = seconds(40);
        r.lapTime[101] = seconds(30);
        computeRanking(1);
        QVERIFY(qAbs(bestLapRanked(1) - seconds(40)) < 1e-9);
    }
};

QBX_TEST_CLASS(TestRanking)
#include "test_ranking.moc"
