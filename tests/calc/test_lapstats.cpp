#include "calc/classfixture.h"
#include "detailview.h"
#include "formatting.h"
#include "lapstats.h"
#include "testmain.h"
#include "timefixtures.h"
#include "timevalue.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace qbx;
using qbxtest::seconds;

namespace {

// A record whose heat index k holds the given crossing times in seconds of the heat clock
// (36000 more for a mark); what no clock shows is stored as it is.
CompetitorRecord withCrossings(std::int32_t mode, int k, double start,
                               const QList<double> &crossings, int laps = -2) {
    CompetitorRecord r;
    const int base = lapBlockSize(mode) * k;
    if (mode != ModeV)
        r.lapTime[base] = seconds(start);
    for (int i = 0; i < crossings.size(); ++i) {
        const double t = crossings[i];
        r.lapTime[base + 1 + i] = std::isfinite(t) && std::abs(t) < 1e6 ? seconds(t) : t;
    }
    r.laps[k] = laps == -2 ? int(crossings.size()) : laps;
    return r;
}

bool near(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) < 1e-6;
}

} // namespace

class TestLapStats : public QObject {
    Q_OBJECT

private slots:
    // Every figure of the statistics against values worked out by hand; the laps are always
    // exactly the lines of the lap list.
    void statistics_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("heat");
        QTest::addColumn<double>("start");
        QTest::addColumn<QList<double>>("crossings");
        QTest::addColumn<int>("laps");  // stored count, -2 = as many as crossings
        QTest::addColumn<int>("count"); // laps in the statistics
        QTest::addColumn<double>("best");
        QTest::addColumn<int>("bestNo");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("deviation");
        QTest::addColumn<double>("consistency");
        QTest::addColumn<int>("marked");
        const QList<double> none;
        QTest::newRow("no laps, V") << 1 << 0 << 0.0 << none << 0 << 0 << noTime << 0 << noTime
                                    << noTime << noTime << noTime << 0;
        QTest::newRow("no laps, O: only the start line")
            << 2 << 1 << 5.0 << none << 0 << 0 << noTime << 0 << noTime << noTime << noTime
            << noTime << 0;
        QTest::newRow("one lap") << 1 << 0 << 0.0 << QList<double>{30.5} << -2 << 1 << 30500.0 << 1
                                 << 30500.0 << 30500.0 << 0.0 << 100.0 << 0;
        QTest::newRow("equal laps: the first is best, no deviation")
            << 1 << 1 << 0.0 << QList<double>{30, 60, 90} << -2 << 3 << 30000.0 << 1 << 30000.0
            << 30000.0 << 0.0 << 100.0 << 0;
        // Laps 60, 58, 61, 66 s: mean 61.25, median (60 + 61) / 2, deviation sqrt(8.6875).
        QTest::newRow("O, even count, from the start time")
            << 2 << 2 << 5.0 << QList<double>{65, 123, 184, 250} << -2 << 4 << 58000.0 << 2
            << 61250.0 << 60500.0 << 2947.456530637899 << 95.18782607243200 << 0;
        // Laps 30, 31.25, 28.75: the mark stripped, the lap counted and flagged.
        QTest::newRow("marked lap")
            << 1 << 0 << 0.0 << QList<double>{30, 36000 + 61.25, 90} << -2 << 3 << 28750.0 << 3
            << 30000.0 << 30000.0 << 1020.620726159658 << 96.59793091280114 << 1;
        // Lap 2 ends and lap 3 starts on a damaged time: neither has a time.
        QTest::newRow("NaN crossing")
            << 1 << 0 << 0.0 << QList<double>{30, noTime, 90, 121} << -2 << 4 << 30000.0 << 1
            << 30500.0 << 30500.0 << 500.0 << 100.0 * (1 - 500.0 / 30500) << 0;
        // The list shows the huge one with its "k", as any time above ten hours.
        QTest::newRow("huge crossing")
            << 2 << 0 << 0.0 << QList<double>{30, 1e300, -1e300, 121} << -2 << 4 << 30000.0 << 1
            << 30000.0 << 30000.0 << 0.0 << 100.0 << 1;
        QTest::newRow("a crossing before the previous one")
            << 1 << 0 << 0.0 << QList<double>{30, 20, 50} << -2 << 3 << 30000.0 << 1 << 30000.0
            << 30000.0 << 0.0 << 100.0 << 0;
        // The list reads only the heat's own block: 199 laps in mode V, 99 in O, 97 in H.
        QTest::newRow("V, a count past the block")
            << 1 << 0 << 0.0 << QList<double>{30, 60} << 500 << 199 << 0.0 << 3 << 0.0 << 0.0
            << noTime << noTime << 0;
        QTest::newRow("H, a count past 97") << 3 << 3 << 0.0 << QList<double>{30, 60} << 120 << 97
                                            << 0.0 << 3 << 0.0 << 0.0 << noTime << noTime << 0;
        QTest::newRow("V heat 3 has no block")
            << 1 << 2 << 0.0 << QList<double>{30} << -2 << 0 << noTime << 0 << noTime << noTime
            << noTime << noTime << 0;
    }
    void statistics() {
        QFETCH(int, mode);
        QFETCH(int, heat);
        QFETCH(double, start);
        QFETCH(QList<double>, crossings);
        QFETCH(int, laps);
        QFETCH(int, count);
        QFETCH(double, best);
        QFETCH(int, bestNo);
        QFETCH(double, mean);
        QFETCH(double, median);
        QFETCH(double, deviation);
        QFETCH(double, consistency);
        QFETCH(int, marked);
        const CompetitorRecord r = withCrossings(mode, heat, start, crossings, laps);
        const LapStats s = lapStatsOf(r, mode, heat);
        const int startLines = mode == ModeV ? 0 : 1;
        const QStringList lines = lapListLines(r, mode, heat);
        QCOMPARE(s.laps, std::max<int>(0, int(lines.size()) - startLines));
        QCOMPARE(s.laps, count);
        QCOMPARE(s.markedLaps, marked);
        if (laps > 100) // past the block: only the count and that nothing beyond was read
            return;
        QCOMPARE(s.bestLap, bestNo);
        QVERIFY2(near(s.bestMs, best), qPrintable(QString::number(s.bestMs)));
        QVERIFY2(near(s.meanMs, mean), qPrintable(QString::number(s.meanMs)));
        QVERIFY2(near(s.medianMs, median), qPrintable(QString::number(s.medianMs)));
        QVERIFY2(near(s.deviationMs, deviation), qPrintable(QString::number(s.deviationMs)));
        QVERIFY2(near(s.consistency, consistency), qPrintable(QString::number(s.consistency)));
        QCOMPARE(s.hasTimes(), !std::isnan(best));
    }

    // The median of any number of laps in any order, duplicates included, is that of the
    // sorted times: counts 1..40 and past them take each way the median is found.
    void medianOfAnyCount_data() {
        QTest::addColumn<int>("count");
        for (const int n : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 31, 32, 33, 40, 64, 65, 199})
            QTest::addRow("%d laps", n) << n;
    }
    void medianOfAnyCount() {
        QFETCH(int, count);
        for (unsigned seed = 1; seed <= 50; ++seed) {
            std::vector<Lap> laps;
            std::vector<double> sorted;
            unsigned x = seed * 2654435761u;
            for (int i = 1; i <= count; ++i) {
                x = x * 1103515245u + 12345u;
                const double ms = 20000.0 + double((x >> 16) % 40) * 250.0; // many equal
                laps.push_back({i, 0.0, ms, false});
                sorted.push_back(ms);
            }
            std::sort(sorted.begin(), sorted.end());
            const auto mid = std::size_t(count / 2);
            const double median =
                count % 2 == 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2.0;
            QCOMPARE(lapStats(laps).medianMs, median);
        }
    }

    // A lap list's lap times are its lines' own: the one formatted for the list and the one
    // counted agree on every lap of a sample-sized heat.
    void lapTimesAreTheListsOwn() {
        QList<double> crossings;
        for (int i = 1; i <= 40; ++i)
            crossings << 3 + i * 29.37 + (i % 7) * 0.413;
        const CompetitorRecord r = withCrossings(ModeO, 1, 3.0, crossings);
        const std::vector<Lap> laps = heatLaps(r, ModeO, 1);
        const QStringList lines = lapListLines(r, ModeO, 1);
        QCOMPARE(int(laps.size()), int(lines.size()) - 1);
        for (const Lap &lap : laps) {
            const int ms = int(lap.lapMs);
            const QString counted = QStringLiteral("%1:%2,%3")
                                        .arg(ms / 60000)
                                        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
                                        .arg(ms % 1000 / 10, 2, 10, QChar(u'0'));
            QCOMPARE(lines[lap.number].mid(16, 8).trimmed(), counted);
        }
    }

    // Positions after each lap and gaps to the leader: the crossing order, those who did not
    // complete a lap behind in their order at the lap before, equal times in that order too.
    void positions_data() {
        QTest::addColumn<QList<QList<double>>>("crossings"); // per start number 1, 2, 3
        QTest::addColumn<QList<QList<int>>>("positions");    // per lap: positions of 1, 2, 3
        QTest::addColumn<QList<QList<double>>>("gaps");      // per lap, seconds; NaN none
        QTest::newRow("an overtaking on lap 2")
            << QList<QList<double>>{{30, 62, 93}, {31, 61, 90}, {35, 70, 105}}
            << QList<QList<int>>{{1, 2, 3}, {2, 1, 3}, {2, 1, 3}}
            << QList<QList<double>>{{0, 1, 5}, {1, 0, 9}, {3, 0, 15}};
        QTest::newRow("a retirement falls behind, in its order at its last lap")
            << QList<QList<double>>{{30, 60}, {31, 62, 93}, {29}}
            << QList<QList<int>>{{2, 3, 1}, {1, 2, 3}, {2, 1, 3}}
            << QList<QList<double>>{{1, 2, 0}, {0, 2, noTime}, {noTime, 0, noTime}};
        QTest::newRow("equal crossing times keep the order of the lap before")
            << QList<QList<double>>{{31, 60}, {30, 60}, {32, 60}}
            << QList<QList<int>>{{2, 1, 3}, {2, 1, 3}}
            << QList<QList<double>>{{1, 0, 2}, {0, 0, 0}};
        QTest::newRow("a damaged crossing counts as not completed")
            << QList<QList<double>>{{30, noTime, 90}, {31, 61, 91}, {32, 62, 92}}
            << QList<QList<int>>{{1, 2, 3}, {3, 1, 2}, {1, 2, 3}}
            << QList<QList<double>>{{0, 1, 2}, {noTime, 0, 1}, {0, 1, 2}};
    }
    void positions() {
        QFETCH(QList<QList<double>>, crossings);
        QFETCH(QList<QList<int>>, positions);
        QFETCH(QList<QList<double>>, gaps);
        auto c = qbxtest::blankClass(ModeV);
        // Slots in reverse: the lines come in start-number order whatever the slots.
        for (int n = 1; n <= crossings.size(); ++n) {
            CompetitorRecord &r = c->groups[2][10 - n];
            r = withCrossings(ModeV, 1, 0, crossings[n - 1]);
            r.startNo = n;
            r.surname.assign("Nowak");
            r.status = {0, 0, 0, 0, 0};
        }
        const LapChart chart = lapChart(*c, 2, 1);
        QCOMPARE(chart.laps, int(positions.size()));
        QCOMPARE(int(chart.lines.size()), int(crossings.size()));
        for (int lap = 1; lap <= chart.laps; ++lap)
            for (int n = 0; n < int(chart.lines.size()); ++n) {
                const LapChartLine &line = chart.lines[std::size_t(n)];
                QCOMPARE(line.startNo, n + 1);
                QCOMPARE(line.position[std::size_t(lap - 1)], positions[lap - 1][n]);
                const double gap = gaps[lap - 1][n];
                QVERIFY2(near(line.gapMs[std::size_t(lap - 1)], gap * 1000),
                         qPrintable(QStringLiteral("lap %1, start number %2: %3")
                                        .arg(lap)
                                        .arg(n + 1)
                                        .arg(line.gapMs[std::size_t(lap - 1)])));
                QCOMPARE(line.completed(lap), !std::isnan(gap));
            }
    }

    // One row per competitor with laps, in start-number order, RFC 4180 quoting, three
    // decimals for times, one for the consistency, empty fields where there is no time.
    void statsCsv() {
        auto c = qbxtest::blankClass(ModeO);
        const auto put = [&](int slot, int startNo, const char *surname, const QList<double> &x) {
            CompetitorRecord &r = c->groups[3][slot];
            r = withCrossings(ModeO, 0, 2.0, x);
            r.startNo = startNo;
            r.surname.assign(surname);
            r.firstName.assign("Jan");
            r.status = {0, 0, 0, 0, 0};
        };
        put(1, 7, "Kowalski, \"Kowal\"", {62.5, 122.0});
        put(2, 3, "Nowak", {noTime});
        put(3, 5, "Bezokrazen", {});
        put(4, 1, "Zielinski", {32.0, 62.0, 92.0});
        QCOMPARE(heatStatsCsv(*c, 3, 0),
                 QStringLiteral("start_no,surname,first_name,laps,best_lap,best_lap_no,mean,"
                                "median,std_dev,consistency,marked_laps\r\n"
                                "1,Zielinski,Jan,3,30.000,1,30.000,30.000,0.000,100.0,0\r\n"
                                "3,Nowak,Jan,1,,,,,,,0\r\n"
                                "7,\"Kowalski, \"\"Kowal\"\"\",Jan,2,59.500,2,60.000,60.000,0.500,"
                                "99.2,0\r\n"));
        // Another heat, or a group outside the file: the header alone.
        QCOMPARE(heatStatsCsv(*c, 3, 1).count(u'\n'), 1);
        QCOMPARE(heatStatsCsv(*c, 9, 0).count(u'\n'), 1);
    }
};

QBX_TEST_CLASS(TestLapStats)
#include "test_lapstats.moc"
