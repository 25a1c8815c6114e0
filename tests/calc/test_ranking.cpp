/*
 * Checks how a class table becomes a ranking in modes V, O and H, what the heat panels show for a
 * group's progress number, and how the shortest lap is found. A test fills records of the shared
 * class through competitor(), picks the work mode, then ranks or calls the function under test and
 * compares with figures worked out by hand. The class is replaced by a blank one in mode V before
 * a test function and before its data rows, so the mode has to be set before ranking. Ranking
 * entries refer back to the records and read lap times through them, so the class must outlive its
 * rankings.
 */
#include "bestlap.h"
#include "heatstates.h"
#include "ranking.h"
#include "record.h"
#include "timevalue.h"

#include "classfixture.h"
#include "testmain.h"
#include "timefixtures.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace qbx;
using qbxtest::blankClass;
using qbxtest::seconds;

namespace {

// Trailing members may be left out in a braced list and keep these defaults: {-1000} is a
// disqualified heat without laps, {-2000} an empty one.
struct Heat {
    int status = -2000;
    int laps = 0;
    int penalties = 0;
    double ride = 0.0; // seconds
    int points = 0;    // mode H
    int tie = 0;       // mode H
};

// Valid heat of modes V and O.
Heat laps(int net, double ride = 300.0, int penalties = 0) {
    // Status 0 marks a heat as valid but not yet scored. The stored count includes the penalties,
    // so that laps less penalties give net back: laps(0, 300, 3) stores 3 laps and 3 penalties, a
    // net result of zero.
    return {0, net + penalties, penalties, ride, 0, 0};
}
// Valid heat of mode H.
Heat points(int p, int tie = 0) {
    // Laps and ride time are the same for all such heats, so in mode H nothing but the points and
    // the tie value can decide the order.
    return {0, 20, 0, 300.0, p, tie};
}

// Positions count from 1, as in the ranking itself; k = 0 would read the cleared entry and give
// its surname, not fail.
QString surnameAt(const Ranking &ranking, int k) {
    return ranking[k].competitor().surname.text();
}

// Reads the order through the public positions 1..size, so comparing the list checks the size of
// the ranking as well.
QStringList surnames(const Ranking &ranking) {
    QStringList order;
    for (int k = 1; k <= ranking.size(); ++k)
        order << surnameAt(ranking, k);
    return order;
}

// What a position without an entry holds: the cleared record, status -2000, no laps.
bool isCleared(const RankEntry &e) {
    // The record alone is not enough: an entry keeps flags of its own for cleared lap blocks and
    // for mode H values, and these change what lapTime() returns even over an empty record.
    if (!isClearedRecord(e.competitor()) || e.lapsCleared || e.clearedBlocks != 0 || e.modeHValues)
        return false;
    for (int h = 0; h < heatEntries; ++h)
        if (e.status[h] != statusEmpty || e.laps(h) != 0 || e.penalties(h) != 0 ||
            e.place[h] != 0 || e.heatNo[h] != 0 || e.rideTime(h) != 0.0 || e.extraTime(h) != 0.0 ||
            e.runInTime(h) != 0.0)
            return false;
    // Lap times are read through the accessor and not from the record, because the accessor
    // applies the entry's clearing and mode H values.
    for (int i = 0; i < lapTimeCount; ++i)
        if (e.lapTime(i) != 0.0)
            return false;
    return true;
}

// Both ends of both vectors are passed to std::equal, so lists of different lengths compare as
// different instead of being read past the shorter end.
bool sameEntries(const std::vector<RankEntry> &a, const std::vector<RankEntry> &b) {
    const auto same = [](const RankEntry &x, const RankEntry &y) {
        // With == a NaN would differ from itself and -0.0 would equal 0.0; comparing the bytes
        // makes two rankings of one damaged table equal and still notices a changed sign of zero.
        const auto bits = [](double t, double u) {
            // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits, -0.0 and NaNs too
            return std::memcmp(&t, &u, sizeof t) == 0;
        };
        for (int h = 0; h < heatEntries; ++h)
            if (x.laps(h) != y.laps(h) || x.penalties(h) != y.penalties(h) ||
                !bits(x.rideTime(h), y.rideTime(h)) || !bits(x.extraTime(h), y.extraTime(h)) ||
                !bits(x.runInTime(h), y.runInTime(h)))
                return false;
        // The record is compared as well, so two entries with the same figures but of different
        // competitors are not the same entry.
        return x.record == y.record && x.status == y.status && x.place == y.place &&
               x.heatNo == y.heatNo && x.workMode == y.workMode &&
               x.clearedBlocks == y.clearedBlocks && x.lapsCleared == y.lapsCleared &&
               x.modeHValues == y.modeHValues && x.tieSumTime == y.tieSumTime &&
               x.pointsTime == y.pointsTime;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

} // namespace

// The tests share the fixture members below. Within one test the calls build on each other: a
// later competitor() call adds to the class or overwrites a slot, and later checks count on what
// is there by then.
class TestRanking : public QObject {
    Q_OBJECT

    // Each case fills a class of its own; the rankings point into it.
    std::shared_ptr<ClassData> c;

    // Fills slot s of group g and returns the record, so that a test can add lap times or damaged
    // values afterwards. Heats beyond the given list are left untouched, also when a slot is
    // filled a second time. Entries 97 and 98 of the listed blocks are overwritten, so own values
    // for them have to be set after this call.
    CompetitorRecord &competitor(int g, int s, const char *surname,
                                 std::initializer_list<Heat> heats) {
        CompetitorRecord &r = c->groups[g][s];
        r.surname.assign(surname);
        r.firstName.assign("Jan");
        r.startNo = s;
        int i = 0;
        for (const Heat &h : heats) {
            r.status[i] = h.status;
            r.laps[i] = h.laps;
            r.penalties[i] = h.penalties;
            r.rideTime[i] = seconds(h.ride);
            // Points are stored as a time in milliseconds, split so that the seconds take the
            // thousands: 45 points become 0.045 s and 59999 become 59 s and 999 ms. The step of
            // 100 is the block size of modes O and H; without points both entries just hold a zero
            // time.
            r.lapTime[100 * i + 98] = *encodeTime(0, 0, h.points / 1000, h.points % 1000);
            r.lapTime[100 * i + 97] = *encodeTime(0, 0, 0, h.tie);
            ++i;
        }
        return r;
    }
    // Uses the work mode the class has at the moment of the call, so one table can be ranked in
    // several modes by changing c->workMode in between.
    Ranking rankNow(int selector) const { return rank(*c, selector); }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no records or
    // progress numbers carry over.
    void init() { c = blankClass(ModeV); }

    // More net laps win, then the shorter time. B, C and A all reach 12 laps, in 305, 320 and 330
    // s, and D comes last with 11. The counted heat is read from heatNo[0], which is the group
    // times 10000 plus the heat number, so 30002 is heat 2 of group 3.
    void modeVBetterHeat() {
        c->workMode = ModeV;
        competitor(3, 1, "A", {laps(10), laps(12, 330)});
        competitor(3, 2, "B", {laps(12, 310), laps(12, 305)});
        competitor(3, 3, "C", {laps(12, 320), laps(12, 320)});
        competitor(3, 4, "D",
                   {laps(0, 300, 3), laps(11)}); // 3 laps less 3 penalties: heat 1 is zero
        // Mode V gives a heat 200 lap entries, so 5 belongs to heat 1 and 205 to heat 2. One lap
        // time in each block shows which of them the ranking clears.
        c->groups[3][4].lapTime[5] = seconds(30);
        c->groups[3][4].lapTime[205] = seconds(31);
        const Ranking r = rankNow(3);
        QCOMPARE(r.size(), 4);
        QCOMPARE(surnameAt(r, 1), QString("B"));
        QCOMPARE(r[1].heatNo[0], 30002); // equal laps, heat 2 shorter
        QCOMPARE(surnameAt(r, 2), QString("C"));
        QCOMPARE(r[2].heatNo[0], 30001); // equal times: heat 1 counts
        QCOMPARE(surnameAt(r, 3), QString("A"));
        QCOMPARE(r[3].status[0], 12);
        QCOMPARE(r[3].heatNo[0], 30002);
        QCOMPARE(surnameAt(r, 4), QString("D"));
        QCOMPARE(r[4].status[0], 11);
        QCOMPARE(r[4].status[1], 11);
        // Clearing is a property of the entry: the same lap time reads 0 through the ranking while
        // the group record still holds 30 s, as checked two lines on.
        QCOMPARE(r[4].lapTime(5), 0.0); // the zero heat's laps are cleared
        QCOMPARE(r[4].lapTime(205), seconds(31));
        QCOMPARE(c->groups[3][4].lapTime[5], seconds(30)); // in the ranking only
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(r[k].place[0], k);
    }

    // Equal laps: the shorter heat counts, a ride or extra time that is no number as 0.
    void modeVTimesThatAreNoNumbers_data() {
        // Both heats have 12 laps, so the time alone picks one. With no number for the ride, heat
        // 2 counts 0 + 5 = 5 s and beats 300. With an infinite extra time it counts its ride only:
        // 310 loses to 300, while 290 wins.
        QTest::addColumn<double>("ride2");  // seconds; heat 1 rode 300
        QTest::addColumn<double>("extra2"); // seconds
        QTest::addColumn<int>("counted");
        QTest::addColumn<double>("time"); // seconds
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("numbers") << 310.0 << 0.0 << 1 << 300.0;
        QTest::newRow("ride no number") << nan << 5.0 << 2 << 5.0;
        QTest::newRow("extra below all") << 310.0 << -inf << 1 << 300.0;
        QTest::newRow("extra above all") << 290.0 << inf << 2 << 290.0;
    }
    void modeVTimesThatAreNoNumbers() {
        QFETCH(double, ride2);
        QFETCH(double, extra2);
        QFETCH(int, counted);
        QFETCH(double, time);
        CompetitorRecord &r = competitor(1, 1, "A", {laps(12, 300), laps(12)});
        // Values that are not finite are stored raw, since converting them from seconds has no
        // meaning; the ranking has to meet them exactly as a damaged record would hold them.
        r.rideTime[1] = std::isfinite(ride2) ? seconds(ride2) : ride2;
        r.extraTime[1] = std::isfinite(extra2) ? seconds(extra2) : extra2;
        const Ranking ranked = rankNow(1);
        QCOMPARE(ranked.size(), 1);
        QCOMPARE(ranked[1].heatNo[0], 10000 + counted);
        QVERIFY(qAbs(heatTime(ranked[1], 0) - seconds(time)) < 1e-9);
    }

    // The heats sort to 25, 22, 20 and 18 laps, that is heats 2, 3, 1 and 4. The first three add
    // up to 67 laps and 301 + 302 + 300 = 903 s, and their numbers become the digits 231 behind
    // group 2, hence 20231.
    void modeOThreeBestOfFour() {
        c->workMode = ModeO;
        CompetitorRecord &first =
            competitor(2, 1, "A", {laps(20, 300), laps(25, 301), laps(22, 302), laps(18, 303)});
        // Distinct places are set beforehand so that the check at the end can tell an untouched
        // entry from a rewritten one: 7 becomes place 1, the other four stay.
        first.place = {7, 6, 5, 4, 3};
        // The run-in total counts the three best heats, a time that is no number as 0.
        first.runInTime = {seconds(1), std::numeric_limits<double>::quiet_NaN(), seconds(4),
                           seconds(8), seconds(16)};
        // Heat 2 is disqualified and heat 4 empty, so heats 1 and 3 are the valid ones. The
        // disqualified heat sorts third and still brings 7 laps less 1 penalty and 100 s into the
        // totals, but its number is not listed: 20013 names heats 1 and 3.
        competitor(2, 2, "B",
                   {laps(30, 300), {-1000, 7, 1, 100.0}, laps(10, 200), {-2000, 0, 0, 0.0}});
        const Ranking r = rankNow(2);
        QCOMPARE(r.size(), 2);
        const RankEntry &a = r[1];
        QCOMPARE(a.competitor().surname.text(), QString("A"));
        QCOMPARE(a.status[0], 67);
        QCOMPARE(a.heatNo[0], 20231);
        QCOMPARE(a.laps(0), 67);
        QVERIFY(qAbs(a.rideTime(0) - seconds(903)) < 1e-9);
        // The sum is written in the order of the sorted heats, 2, 3 and 1, with heat 2's NaN as
        // 0.0. The comparison of doubles here has no tolerance of its own, so another order could
        // differ in the last bit.
        QCOMPARE(a.runInTime(0), 0.0 + seconds(4) + seconds(1));
        // Entry 0 carries the totals, so the best heat's own figures no longer appear there; from
        // entry 1 on the figures follow the sorted order, and the last one is heat 4 with 8 s.
        QCOMPARE(a.runInTime(3), seconds(8));
        // Behind the totals the sorted heat entries, each with its own figures; the places
        // stay where they were.
        QCOMPARE(a.status[1], 22);
        QCOMPARE(a.heatNo[1], 3);
        QCOMPARE(a.status[3], 18);
        QCOMPARE(a.laps(3), 18);
        QCOMPARE(a.heatNo[3], 4);
        QVERIFY(qAbs(a.rideTime(3) - seconds(303)) < 1e-9);
        QCOMPARE(a.place, (HeatInts{1, 6, 5, 4, 3}));
        // Two valid heats still rank; the third sorted entry adds its laps and times.
        const RankEntry &b = r[2];
        QCOMPARE(b.status[0], 30 + 10 + 7 - 1);
        QCOMPARE(b.heatNo[0], 20013);
        QVERIFY(qAbs(b.rideTime(0) - seconds(600)) < 1e-9);
        QCOMPARE(b.status[1], 10);
        QCOMPARE(b.status[2], statusDisqualified);
        QCOMPARE(b.status[3], statusEmpty);
    }

    // Equal laps: the three shortest heats count, a ride or extra time that is no number as 0
    // in the order and in the totals.
    void modeOTimesThatAreNoNumbers_data() {
        // All four heats have 20 laps, so the listed digits show the order by time. With no number
        // for heat 4's ride it takes 0 + 4 s and leads: heats 4, 1, 2, listed as 10412, with a
        // ride total of 0 + 300 + 301 = 601 s. Heat 1 at 310 s drops out and leaves heats 2, 3 and
        // 4, listed as 10234, with 906 s.
        QTest::addColumn<int>("heat");     // 0..3 with these times, the others ride 300, 301, ...
        QTest::addColumn<double>("ride");  // seconds
        QTest::addColumn<double>("extra"); // seconds
        QTest::addColumn<int>("listed");
        QTest::addColumn<double>("rideTotal"); // seconds
        QTest::addColumn<double>("extraTotal");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("numbers") << 3 << 303.0 << 0.0 << 10123 << 903.0 << 0.0;
        QTest::newRow("ride no number") << 3 << nan << 4.0 << 10412 << 601.0 << 4.0;
        QTest::newRow("extra above all") << 2 << 290.0 << inf << 10312 << 891.0 << 0.0;
        QTest::newRow("extra below all") << 0 << 310.0 << -inf << 10234 << 906.0 << 0.0;
    }
    void modeOTimesThatAreNoNumbers() {
        QFETCH(int, heat);
        QFETCH(double, ride);
        QFETCH(double, extra);
        QFETCH(int, listed);
        QFETCH(double, rideTotal);
        QFETCH(double, extraTotal);
        c->workMode = ModeO;
        CompetitorRecord &r =
            competitor(1, 1, "A", {laps(20, 300), laps(20, 301), laps(20, 302), laps(20, 303)});
        r.rideTime[heat] = std::isfinite(ride) ? seconds(ride) : ride;
        r.extraTime[heat] = std::isfinite(extra) ? seconds(extra) : extra;
        const Ranking ranked = rankNow(1);
        QCOMPARE(ranked.size(), 1);
        QCOMPARE(ranked[1].heatNo[0], listed);
        QVERIFY(qAbs(ranked[1].rideTime(0) - seconds(rideTotal)) < 1e-9);
        QVERIFY(qAbs(ranked[1].extraTime(0) - seconds(extraTotal)) < 1e-9);
    }

    // Totals of times past the largest double count as 0 in the order of equal results.
    void modeOTotalTimesPastTheLargestDouble_data() {
        // Three rides of 1e308 add up to infinity, although each one is finite. Taken as 0, A's
        // total beats B's 900 s; in the second row the sum is minus infinity, again taken as 0,
        // and loses to B's -3 s.
        QTest::addColumn<double>("ride");      // A's ride time of every heat, as stored
        QTest::addColumn<double>("otherRide"); // B's, seconds
        QTest::addColumn<QString>("first");
        QTest::newRow("above") << 1e308 << 300.0 << "A";
        QTest::newRow("below") << -1e308 << -1.0 << "B";
    }
    void modeOTotalTimesPastTheLargestDouble() {
        QFETCH(double, ride);
        QFETCH(double, otherRide);
        QFETCH(QString, first);
        c->workMode = ModeO;
        // The ride times are assigned raw after the record is filled, because they stand for
        // stored values and must not be scaled from seconds.
        competitor(1, 1, "A", {laps(20), laps(20), laps(20), laps(20)}).rideTime = {ride, ride,
                                                                                    ride, ride, 0};
        const Heat other = laps(20, otherRide);
        competitor(1, 2, "B", {other, other, other, other});
        const Ranking ranked = rankNow(1);
        QCOMPARE(ranked.size(), 2);
        QCOMPARE(surnameAt(ranked, 1), first);
        // Equal lap totals are what makes the test meaningful: if they differed, the times would
        // never be consulted.
        QCOMPARE(ranked[1].status[0], ranked[2].status[0]);
    }

    // Valid statuses below 0 are not scored: the heats keep the numbers the file holds, and
    // the list of counted heats grows by each number's digits, saturating at the ends.
    void modeOCountedHeatNumbersFromTheFile_data() {
        // The list is built as list * 10 + number over the first three heats, then the group's
        // 10000 is added. For 12, 3 and -4 this gives 12, 123 and 1230 - 4 = 1226, hence 11226.
        // With the largest int as first number the next step would overflow, so the result stays
        // at that largest value.
        QTest::addColumn<HeatInts>("heatNo");
        QTest::addColumn<int>("listed");
        const int big = std::numeric_limits<int>::max();
        QTest::newRow("one digit each") << HeatInts{1, 2, 3, 4, 0} << 10123;
        QTest::newRow("nine, zero, seven") << HeatInts{9, 0, 7, 1, 0} << 10907;
        QTest::newRow("two digits, negative") << HeatInts{12, 3, -4, 1, 0} << 11226;
        QTest::newRow("too large") << HeatInts{big, 5, 5, 1, 0} << big;
    }
    void modeOCountedHeatNumbersFromTheFile() {
        QFETCH(HeatInts, heatNo);
        QFETCH(int, listed);
        c->workMode = ModeO;
        // The times rise from heat to heat and the laps are equal, so the sorting keeps the stored
        // order and the first three numbers are the ones listed. Their laps still count: 3 * 20 =
        // 60.
        CompetitorRecord &r = competitor(1, 1, "A",
                                         {{-100, 20, 0, 300.0},
                                          {-100, 20, 0, 301.0},
                                          {-100, 20, 0, 302.0},
                                          {-100, 20, 0, 303.0}});
        r.heatNo = heatNo;
        const Ranking ranked = rankNow(1);
        QCOMPARE(ranked.size(), 1);
        QCOMPARE(ranked[1].heatNo[0], listed);
        QCOMPARE(ranked[1].status[0], 60);
    }

    // Four competitors reach 95 points and the larger tie sum goes first: B has 2, C and D have 1,
    // A has 0. Somebody with nothing but empty heats, a blank surname or a slot past 8 is not
    // ranked, while the disqualified E is listed last without a place.
    void modeHPointsAndSharedPlaces() {
        c->workMode = ModeH;
        competitor(0, 1, "A", {points(30), points(0), points(45), points(20)});
        competitor(0, 2, "B", {points(50, 2), points(45)});
        competitor(0, 3, "C", {points(50, 1), points(45)});
        competitor(0, 4, "D", {points(50, 1), points(45)});
        competitor(0, 5, "E", {{-1000}, {-2000}, {-2000}, {-2000}});
        competitor(0, 6, "F", {{-2000}, {-2000}, {-2000}, {-2000}});
        competitor(0, 7, "  ", {points(90)});
        competitor(0, 8, "G", {points(10)});
        competitor(0, 9, "beyond slot 8", {points(99)});
        const Ranking r = rankNow(rankFinalGroup);
        QCOMPARE(surnames(r), (QStringList{"B", "C", "D", "A", "G", "E"}));
        QCOMPARE(r[1].status[0], 95);
        QCOMPARE(tieSum(r[1]), 2);
        QCOMPARE(r[4].status[0], 95);
        // A's heats sort to 45, 30 and 20 points, which are heats 3, 1 and 4. The final group is
        // number 0 and adds nothing in front of the digits.
        QCOMPARE(r[4].heatNo[0], 314);
        QCOMPARE(r[4].status[1], 30); // sorted heat entries
        // Mode H packs two numbers into a place: the shared place in the upper byte and the
        // position in the list in the lower one. C and D share place 2 at positions 2 and 3, A
        // follows with place 3 at position 4, and E without a result has 0 in both.
        QList<int> shared;
        for (int k = 1; k <= r.size(); ++k)
            shared << (r[k].place[0] >> 8) << (r[k].place[0] & 0xFF);
        QCOMPARE(shared, (QList<int>{1, 1, 2, 2, 2, 3, 3, 4, 4, 5, 0, 0}));
        QCOMPARE(heatPoints(r[1], 0), 95);
        QCOMPARE(r[6].status[0], -1000);
        QCOMPARE(r[6].lapTime(98), 0.0);
    }

    // Mode H keeps the tie sum and the total in the entry, where the ranked copy had them in
    // lap entries 97 and 98: a zero heat's block is cleared before the ties are summed, and
    // both values read through the cleared block; the group record keeps its own values.
    void modeHTieSumAndTotalAsFields() {
        c->workMode = ModeH;
        // Heat 1 has no points but a tie value of 7, which must disappear with its cleared block.
        // The total is 40 + 30 = 70 from heats 2 and 3, and the tie sum is 3: the 4 of heat 3 is
        // not part of it.
        CompetitorRecord &rec = competitor(1, 1, "A", {points(0, 7), points(40, 3), points(30, 4)});
        rec.lapTime[5] = seconds(25);
        rec.lapTime[105] = seconds(26);
        competitor(1, 2, "B", {{-1000, 3}});
        // A full copy taken before ranking, so that any write of the ranking into the group table
        // shows up in the byte comparison below.
        const CompetitorRecord before = rec;
        const Ranking r = rankNow(1);
        const RankEntry &e = r[1];
        QCOMPARE(e.status[0], 70);
        QCOMPARE(e.status[2], statusComputedZero);
        QCOMPARE(e.heatNo[0], 10023);
        QVERIFY(e.modeHValues);
        QCOMPARE(e.tieSumTime, *encodeTime(0, 0, 0, 3)); // block 0 cleared, heat 2's tie of 3
        QCOMPARE(e.pointsTime, *encodeTime(0, 0, 0, 70));
        // lapTime() answers 97 and 98 from the entry's two fields, so code that reads the total or
        // the tie sum by lap index works as well, even though block 0 is cleared.
        QCOMPARE(e.lapTime(97), e.tieSumTime);
        QCOMPARE(e.lapTime(98), e.pointsTime);
        QCOMPARE(tieSum(e), 3);
        QCOMPARE(heatPoints(e, 0), 70);
        // Entry 5 lies in the cleared block of heat 1, entry 105 in heat 2's, which still reads
        // through to the record.
        QCOMPARE(e.lapTime(5), 0.0);
        QCOMPARE(e.lapTime(105), seconds(26));
        QCOMPARE(e.lapTime(197), rec.lapTime[197]); // other heats' ties stay as they were
        QCOMPARE(e.place[0], 256 + 1);
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): every byte must stay as it was
        QVERIFY(std::memcmp(&rec, &before, sizeof rec) == 0);
        // The same function on the group record gives heat 1's own points, 0, and not the total of
        // 70, which exists in the ranking entry alone.
        QCOMPARE(heatPoints(rec, 0), 0);

        // Ranked without a result: every lap time and both values read 0.
        const RankEntry &b = r[2];
        QCOMPARE(surnameAt(r, 2), QString("B"));
        QVERIFY(b.modeHValues && b.lapsCleared);
        QCOMPARE(b.tieSumTime, 0.0);
        QCOMPARE(b.pointsTime, 0.0);
        QCOMPARE(b.lapTime(97), 0.0);
        QCOMPARE(b.place[0], 0);

        c->workMode = ModeO; // other modes hold no such values
        // Fills the slot that rec refers to once more. This also resets its entries 97 and 98, so
        // the two values below have to be set after the call.
        competitor(1, 1, "A", {laps(5)});
        rec.lapTime[97] = seconds(7);
        rec.lapTime[98] = seconds(8);
        const Ranking o = rankNow(1);
        QVERIFY(!o[1].modeHValues);
        QCOMPARE(o[1].lapTime(97), rec.lapTime[97]);
        QCOMPARE(o[1].lapTime(98), rec.lapTime[98]);
    }

    // A single heat's points fit into the seconds and milliseconds of a time, but 59999 + 59999 +
    // 1 = 119999 needs the minutes too: 1 minute, 59 seconds and 999 ms. Decoding all parts proves
    // that nothing is lost at the carry.
    void modeHTotalsOfSixtyThousandAndMore() {
        c->workMode = ModeH;
        competitor(1, 1, "A", {points(59999), points(59999), points(1)});
        const Ranking r = rankNow(1);
        QCOMPARE(r[1].status[0], 119999);
        const TimeParts p = decodeTime(r[1].lapTime(98));
        QCOMPARE(((p.hours * 60 + p.minutes) * 60 + p.seconds) * 1000 + p.milliseconds, 119999);
    }

    // The final group is left out of the list over all qualifying groups, although its 40 laps
    // would lead it. G1a and G2a are equal in laps and time, so the group number decides between
    // them.
    void selectorsAndGroupOrder() {
        c->workMode = ModeV;
        competitor(1, 1, "G1a", {laps(10)});
        competitor(1, 2, "G1b", {laps(12)});
        competitor(2, 1, "G2a", {laps(10)});
        competitor(2, 3, "G2c", {{-1400, 4, 0}});
        competitor(0, 1, "Final", {laps(40)});
        const Ranking all = rankNow(rankAllQualifying);
        QCOMPARE(surnames(all), (QStringList{"G1b", "G1a", "G2a", "G2c"})); // ties keep group order
        QCOMPARE(all[3].heatNo[0] / 10000, 2);
        // G2c has a status above the empty one and is therefore listed, but no heat of it counts:
        // the heat digit stays 0 behind group 2, and its 4 laps are not shown.
        QCOMPARE(all[4].heatNo[0], 20000);
        QCOMPARE(all[4].laps(0), 0);

        QCOMPARE(surnames(rankNow(2)), (QStringList{"G2a", "G2c"}));
        QVERIFY(rankNow(5).empty());
        // Numbers that select nothing give an empty ranking instead of reading a wrong part of the
        // table.
        for (int selector : {-1, 7, 9, 11})
            QVERIFY(rankNow(selector).empty());
    }

    // Positions outside 1..size read as one cleared entry: a report may look past the end.
    void positionsOutsideTheRankingReadCleared_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("selector");
        QTest::newRow("V, two ranked") << int(ModeV) << 1;
        QTest::newRow("H, two ranked") << int(ModeH) << 1;
        QTest::newRow("V, nobody") << int(ModeV) << 4;
        QTest::newRow("H final, nobody") << int(ModeH) << rankFinalGroup;
    }
    void positionsOutsideTheRankingReadCleared() {
        QFETCH(int, mode);
        QFETCH(int, selector);
        c->workMode = mode;
        for (int s = 1; s <= 2; ++s) {
            // Heat 1 serves mode V and heat 2 mode H, where a heat without points is zero, so both
            // competitors get a result in either mode.
            CompetitorRecord &r = competitor(1, s, "A", {laps(10 + s), points(5 * s, 1)});
            r.lapTime[1] = seconds(30);
            r.lapTime[2] = seconds(60);
        }
        const Ranking r = rankNow(selector);
        QCOMPARE(r.size(), selector == 1 ? 2 : 0);
        // Covers the places just beside the valid range, both sides of the capacity, and the
        // extreme ints, where computing k - 1 for an index could overflow if the range were not
        // checked first.
        for (int k : {0, -1, r.size() + 1, r.size() + 2, maxRanked, maxRanked + 1,
                      std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
            QVERIFY2(isCleared(r[k]), qPrintable(QString::number(k)));
            // The address is compared too: positions out of range share one entry, so a reference
            // to it stays usable after the ranking is gone.
            QCOMPARE(&r[k], &clearedRankEntry());
            QCOMPARE(bestLapRanked(r[k]), 0.0);
            QCOMPARE(bestLapInHeatRanked(r[k], 0), 0.0);
        }
        // The counter-check: a ranking that returned the cleared entry everywhere would pass the
        // loop above.
        for (int k = 1; k <= r.size(); ++k)
            QVERIFY(!isCleared(r[k]));
        QVERIFY(isCleared(Ranking()[1]));
    }

    // A ranking is a value: a second one, of another group or mode, leaves the first as it
    // was, and ranking the same table again gives the same entries.
    void rankingsHeldTogetherStayIndependent() {
        // Six groups of 15 make 90 competitors, which fills the ranking to its capacity. Heat 2
        // brings 30 - s laps, so slot 1 leads each group with 29, more than the 21 that s + g can
        // reach at most.
        for (int g = 1; g <= 6; ++g)
            for (int s = 1; s <= 15; ++s) {
                CompetitorRecord &r = competitor(g, s, "Racer", {laps(s + g), laps(30 - s)});
                r.lapTime[5] = seconds(20 + s);
            }
        const Ranking all = rankNow(rankAllQualifying);
        QCOMPARE(all.size(), maxRanked);
        // The entries are copied out before anything else is ranked; comparing with this copy
        // later shows whether another call touched the first ranking.
        const std::vector<RankEntry> allBefore = all.entries();
        const Ranking three = rankNow(3);
        c->workMode = ModeO;
        const Ranking threeO = rankNow(3);
        const Ranking nobody = rankNow(rankFinalGroup);
        // Back to mode V before the table is ranked again further down, as the entries would
        // otherwise differ by their mode.
        c->workMode = ModeV;

        QCOMPARE(three.size(), 15);
        QCOMPARE(three[1].heatNo[0], 30002); // group 3, heat 2 of 29 laps
        QCOMPARE(threeO[1].heatNo[0] / 10000, 3);
        QCOMPARE(threeO[1].workMode, std::int32_t(ModeO));
        QVERIFY(nobody.empty());
        QVERIFY(sameEntries(all.entries(), allBefore));
        QCOMPARE(all[1].heatNo[0], 10002); // 29 laps in every group: group 1 first

        QVERIFY(sameEntries(rankNow(rankAllQualifying).entries(), allBefore));
        // The entries point at the table's records, and lap times come through them.
        QCOMPARE(&three[1].competitor(), &c->groups[3][1]);
        QCOMPARE(three[1].lapTime(5), seconds(21));
    }

    // Entries given in an order rank in that order; one without its record reads the
    // cleared record.
    void rankingOfGivenEntries() {
        competitor(1, 1, "A", {laps(3)});
        competitor(1, 2, "B", {laps(5)});
        // Ranked by laps the order is B, A. Swapping the entries puts the 3 laps in front of the
        // 5, which shows that the constructor takes the order as given and does not sort.
        std::vector<RankEntry> entries = rankNow(1).entries();
        QCOMPARE(int(entries.size()), 2);
        std::swap(entries[0], entries[1]);
        entries.emplace_back();
        const Ranking given(entries);
        QCOMPARE(surnames(given), (QStringList{"A", "B", ""}));
        QVERIFY(isClearedRecord(given[3].competitor()));
        // Five entries more than the capacity: the surplus is cut off, so the positions never run
        // past maxRanked.
        std::vector<RankEntry> many(size_t(maxRanked + 5), entries[0]);
        QCOMPARE(Ranking(many).size(), maxRanked);
    }

    // Neither the final group 0 nor group 7 counts as a group with starters. A starter is
    // recognised by a status above the empty -2000, so -1999 is enough, whatever the heat's result
    // is.
    void countsOfStarters() {
        QCOMPARE(countGroupsWithStarters(*c), 0);
        competitor(0, 1, "F", {laps(1)});
        c->groups[7][1].status[0] = 5;
        QCOMPARE(countGroupsWithStarters(*c), 0);
        competitor(4, 15, "X", {{-1400}});
        competitor(4, 2, "Y", {{-1999}});
        QCOMPARE(countStarters(*c, 4), 2);
        QCOMPARE(countGroupsWithStarters(*c), 1);
        QCOMPARE(countStarters(*c, 8), 0);
    }

    // No exact order or figures are expected here. Laps of the largest int less penalties of the
    // smallest would overflow plain int arithmetic, and the times include NaN, infinities and
    // values near the largest double; ranking and lap search must cope with these in all three
    // modes.
    void damagedValuesStayDefined() {
        for (int mode : {1, 2, 3}) {
            c = blankClass(mode);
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
            const Ranking ranked = rankNow(mode == 3 ? 1 : 0);
            QVERIFY(ranked.size() >= 1 && ranked.size() <= 2);
            // The results are dropped on purpose: the calls have to come back without reading out
            // of range.
            for (int k = 1; k <= ranked.size(); ++k)
                for (int h = 0; h < 4; ++h)
                    bestLapInHeatRanked(ranked[k], h);
            bestLapRanked(ranked[1]);
            bestLap(*c, 1, 1);
        }
    }

    void heatPanelStates_data() {
        // A heat takes eight progress values: three waiting, four finished and one closed. So 13 =
        // 8 + 5 means heat 1 closed and heat 2 finished. From 32 to 40 all four heats are closed,
        // and outside 0..40 nothing is shown.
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
        // One data row per value, named after it, so a failure tells the progress number at once.
        for (const auto &[values, states] : table)
            for (int p : values)
                QTest::newRow(qPrintable(QString::number(p))) << p << states;
    }
    void heatPanelStates() {
        QFETCH(int, progress);
        QFETCH(QString, states);
        // A group without starters shows no panels at all, so one competitor is needed before the
        // progress in slot 0 has an effect.
        competitor(2, 1, "A", {laps(3)});
        c->groups[2][0].heatProgress = progress;
        const HeatPanels panels = heatPanelsFor(*c, 2);
        QString got;
        for (int h = 0; h < 4; ++h) {
            // The state's numeric value picks the letter, so the enumerators have to stay in the
            // order hidden, waiting, finished, closed; reordering them would break this test and
            // not the panels.
            const char letter = "-wfc"[int(panels.states[h])];
            got += letter;
            QCOMPARE(panels.heats[h].visible, letter != '-');
        }
        QCOMPARE(got, states);
        QVERIFY(!panels.finalPanel.visible);
    }

    // Progress 13 gives a closed and a finished heat at once, and 9 moves heat 2 back to waiting,
    // so the three captions and colours are covered with one group.
    void heatPanelCaptions() {
        competitor(2, 1, "A", {laps(3)});
        c->groups[2][0].heatProgress = 13;
        HeatPanels p = heatPanelsFor(*c, 2);
        QCOMPARE(*p.heats[0].caption, QString::fromUtf8("Bieg nr 1 zamknięty"));
        QCOMPARE(*p.heats[0].colour, 0x000000FFu);
        QCOMPARE(*p.heats[1].caption, QString::fromUtf8("Bieg nr 2 zakończony"));
        QCOMPARE(*p.heats[1].colour, 0x0000FFFFu);
        c->groups[2][0].heatProgress = 9;
        QCOMPARE(*heatPanelsFor(*c, 2).heats[1].caption, QString("Bieg nr 2 do startu"));
        QCOMPARE(*heatPanelsFor(*c, 2).heats[1].colour, 0x0000FF00u);

        // The final group of modes V and O names its heats FINAŁ; mode H numbers them.
        competitor(0, 1, "F", {laps(3)});
        // With this competitor two qualifying groups have starters, which keeps the final group on
        // its panels per heat; with a single one, progress 8 would bring up the wide results panel
        // instead.
        competitor(3, 1, "B", {laps(3)});
        c->groups[0][0].heatProgress = 13;
        p = heatPanelsFor(*c, 0);
        QCOMPARE(*p.heats[0].caption, QString::fromUtf8("Bieg FINAŁ zamknięty"));
        QCOMPARE(*p.heats[1].caption, QString::fromUtf8("Bieg FINAŁ zakończony"));
        c->groups[0][0].heatProgress = 1;
        QCOMPARE(*heatPanelsFor(*c, 0).heats[0].caption, QString::fromUtf8("Bieg FINAŁ do startu"));
        c->workMode = ModeH;
        c->groups[0][0].heatProgress = 13;
        QCOMPARE(*heatPanelsFor(*c, 0).heats[1].caption, QString::fromUtf8("Bieg nr 2 zakończony"));
    }

    // The wide panel replaces the heat panels when the final is at progress 8 and just one
    // qualifying group has starters. It carries a caption but no colour, which is why the colour
    // is tested for being absent.
    void finalGroupWidePanel() {
        competitor(0, 1, "F", {laps(3)});
        competitor(1, 1, "A", {laps(3)});
        c->groups[0][0].heatProgress = 8;
        HeatPanels p = heatPanelsFor(*c, 0);
        QVERIFY(p.finalPanel.visible);
        QCOMPARE(*p.finalPanel.caption, QString::fromUtf8("Bieg FINAŁ WYNIKI "));
        QVERIFY(!p.finalPanel.colour);
        for (const HeatPanelView &v : p.heats)
            QVERIFY(!v.visible);

        c->groups[0][0].heatProgress = 0;
        p = heatPanelsFor(*c, 0);
        QVERIFY(!p.finalPanel.visible && !p.heats[0].visible);

        c->groups[0][0].heatProgress = 8;
        // A second qualifying group with a starter switches the final back to heat panels at the
        // same progress of 8.
        competitor(2, 1, "B", {laps(3)});
        p = heatPanelsFor(*c, 0);
        QVERIFY(!p.finalPanel.visible);
        QCOMPARE(*p.heats[0].caption, QString::fromUtf8("Bieg FINAŁ zamknięty"));

        // A fresh class drops the competitors entered above; otherwise group 1 would still have
        // its starter and show two closed heats.
        c = blankClass();
        c->groups[1][0].heatProgress = 16; // no starters: nothing shows
        p = heatPanelsFor(*c, 1);
        QVERIFY(!p.heats[0].visible && !p.heats[1].visible);
    }

    // Mode V stores no start time, so the first lap is the first crossing itself: the laps of heat
    // 1 are 50, 55 and 53 s. In heat 2 the mark has to be taken off before subtracting, giving
    // laps of 60 and 40 s, so 40 is the best of both heats.
    void bestLapModeV() {
        c->workMode = ModeV;
        CompetitorRecord &r = competitor(1, 1, "A", {laps(3), laps(3)});
        r.lapTime[1] = seconds(50);
        r.lapTime[2] = seconds(105);
        r.lapTime[3] = seconds(158);
        QVERIFY(qAbs(bestLapInHeat(*c, 1, 1, 0) - seconds(50)) < 1e-9);
        r.lapTime[201] = seconds(60) + flagOffset; // marked, same lap
        r.lapTime[202] = seconds(100);
        QVERIFY(qAbs(bestLapInHeat(*c, 1, 1, 1) - seconds(40)) < 1e-9);
        QVERIFY(qAbs(bestLap(*c, 1, 1) - seconds(40)) < 1e-9);
        QCOMPARE(bestLapInHeat(*c, 1, 2, 0), 0.0);
        QCOMPARE(bestLap(*c, 1, 2), 0.0);
        QCOMPARE(bestLapInHeat(*c, 1, 1, 2), 0.0); // mode V has two heats
    }

    void bestLapModesOH() {
        for (int mode : {2, 3}) {
            c = blankClass(mode);
            CompetitorRecord &r = competitor(1, 1, "A", {points(10), points(0), points(5)});
            // In modes O and H entry 0 is the start time, so the laps are 60, 58 and, with the
            // mark removed, 61 s. Without the subtraction of the start the first lap would come
            // out as 65.
            r.lapTime[0] = seconds(5);
            r.lapTime[1] = seconds(65);
            r.lapTime[2] = seconds(123);
            r.lapTime[3] = seconds(184) + flagOffset;
            QVERIFY(qAbs(bestLapInHeat(*c, 1, 1, 0) - seconds(58)) < 1e-9);
            // Heat 2 has laps but, in mode H, no points.
            r.lapTime[100] = seconds(1);
            r.lapTime[101] = seconds(31);
            QVERIFY(qAbs(bestLapInHeat(*c, 1, 1, 1) - seconds(30)) < 1e-9);
            // The search within one heat ignores the points, but the best lap over all heats skips
            // a heat without points in mode H. The 30 s of heat 2 therefore win in mode O only.
            QVERIFY(qAbs(bestLap(*c, 1, 1) - seconds(mode == 3 ? 58 : 30)) < 1e-9);
            // A lap of ten hours or more never counts.
            r.lapTime[200] = 0.0;
            r.lapTime[201] = seconds(11 * 3600.0);
            QVERIFY(qAbs(bestLap(*c, 1, 1) - seconds(mode == 3 ? 58 : 30)) < 1e-9);
        }
    }

    void bestLapScansStayInTheirBlock() {
        c->workMode = ModeH;
        CompetitorRecord &r =
            competitor(1, 1, "A", {points(10), points(10), points(10), points(900, 3)});
        // Crossings 30 s apart fill heat 4's block and run on past it, up to entry 405.
        for (int n = 300; n <= 405; ++n)
            r.lapTime[n] = seconds(100.0 + 30.0 * (n - 300));
        // Read as crossings, these two would form a lap of 0.001 s and beat the real 30 s, so a
        // scan that went into entries 97 and 98 would be noticed.
        r.lapTime[397] = seconds(10000); // tie and points must not look like laps
        r.lapTime[398] = seconds(10000.001);
        QVERIFY(qAbs(bestLapInHeat(*c, 1, 1, 3) - seconds(30)) < 1e-9);
        c->workMode = ModeO;
        // Mode O, with all entries one second apart: 1 s is the answer for the record and for its
        // ranking entry alike.
        for (int n = 0; n < 406; ++n)
            r.lapTime[n] = seconds(1.0 + n);
        QVERIFY(qAbs(bestLapInHeat(*c, 1, 1, 3) - seconds(1)) < 1e-9);
        const Ranking ranked = rankNow(1);
        QVERIFY(qAbs(bestLapInHeatRanked(ranked[1], 3) - seconds(1)) < 1e-9);
        // One competitor is ranked, so position 2 is the cleared entry and has no lap, just as a
        // slot that does not exist gives 0.
        QCOMPARE(bestLapInHeatRanked(ranked[2], 0), 0.0);
        QCOMPARE(bestLapInHeat(*c, 0, 16, 0), 0.0);
    }

    void bestLapRankedNeedsAResult() {
        c->workMode = ModeO;
        // Heat 2 is disqualified, so its faster lap of 30 s must not become the ranked best lap;
        // the 40 s of the valid heat do.
        CompetitorRecord &r = competitor(1, 1, "A", {laps(10), {-1000, 5}});
        r.lapTime[1] = seconds(40);
        r.lapTime[101] = seconds(30);
        QVERIFY(qAbs(bestLapRanked(rankNow(1)[1]) - seconds(40)) < 1e-9);
    }
};

// The class with its Q_OBJECT macro is defined in a source file, so the generated moc code has to
// be included after it; without that the test slots could not be found or linked.
QBX_TEST_CLASS(TestRanking)
#include "test_ranking.moc"
