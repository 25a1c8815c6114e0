/*
 * Checks the generator from the bytes of one record up to a whole sample directory read back
 * through the viewer's loaders. One test looks up record fields at fixed offsets, and another
 * compares simulated classes byte by byte. A third walks many simulated classes group by group,
 * first deriving from record 0 how many heats were run and then holding every entrant, place and
 * lap list to that number. Times are fractions of a day, so they are turned into whole
 * milliseconds before being compared, which keeps rounding noise out of the checks.
 */
#include "generator.h"

#include "channels.h"
#include "classdata.h"
#include "config.h"
#include "recordlayout.h"
#include "resultsfile.h"
#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace qbx;

// QtTest stores column values in a QVariant, so the enum must be registered here, outside any
// namespace, before a table uses it.
Q_DECLARE_METATYPE(qbx::WorkMode)

namespace {

// Rounds a fraction of a day to the nearest millisecond: 0.5 gives 43,200,000. Truncating instead
// could lose a millisecond to the floating-point error of a stored time.
std::int64_t ms(double t) {
    return std::llround(t * 86'400'000.0);
}

constexpr std::int64_t flagMs = std::int64_t(10) * 3'600'000;

// Some crossings carry an extra ten hours, which is taken off here: 36,025,000 ms becomes 25,000.
// The test is strict, so exactly ten hours stays as it is, and a real time beyond ten hours could
// not be told from a marked one.
std::int64_t crossingMs(double t) {
    const std::int64_t v = ms(t);
    return v > flagMs ? v - flagMs : v;
}

// The most heats a group may have run, used as an upper bound and not as an exact count. Outside
// ModeH, group 0 has a single heat.
int heatsOf(WorkMode mode, int group) {
    if (mode == ModeH)
        return 4;
    return group == 0 ? 1 : mode == ModeV ? 2 : 4;
}

// The highest slot an entrant may occupy. Counting starts at 1, because record 0 of a group holds
// the class name, heat progress and start times.
int slotLimit(WorkMode mode, int group) {
    return mode == ModeV ? (group == 0 ? 12 : 15) : mode == ModeO ? 10 : 8;
}

} // namespace

class TestGen : public QObject {
    Q_OBJECT

private slots:
    void encodeRecordOffsets_data();
    void encodeRecordOffsets();
    void simulationIsDeterministic_data();
    void simulationIsDeterministic();
    void simulatedClassObeysTheRules_data();
    void simulatedClassObeysTheRules();
    void viewerReadsTheSampleSet();
};

// Each row gives a byte offset and the bytes expected there. Rows for later array elements also
// pin the element size and count: transponder[4] at 124 is 108 + 4 * 4, and lapTime[405] at 3592
// is 352 + 405 * 8, which ends where heatProgress begins at 3600.
void TestGen::encodeRecordOffsets_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("expected");
    // The literal is split after the length byte because a hex escape swallows all hex digits that
    // follow it, and the A of the name is one.
    QTest::newRow("firstName") << 0
                               << QByteArray("\x03"
                                             "Ala");
    // Five letters must give a length byte of 5. In UTF-8 the two Polish letters would take two
    // bytes each and make it 7.
    QTest::newRow("surname length and cp1250 text") << 33 << QByteArray::fromHex("05a3b9636b69");
    // The text fills its field: one length byte and 17 characters from 66 end right before startNo
    // at 84.
    QTest::newRow("licenceNo, 17 characters") << 66
                                              << QByteArray("\x11"
                                                            "POL-NAVIGA-123456");
    QTest::newRow("startNo") << 84 << QByteArray::fromHex("07000000");
    QTest::newRow("frequency[0]") << 88 << QByteArray::fromHex("11000000");
    QTest::newRow("transponder[4]") << 124 << QByteArray::fromHex("04030201");
    QTest::newRow("laps[0]") << 128 << QByteArray::fromHex("0e000000");
    QTest::newRow("penalties[1]") << 152 << QByteArray::fromHex("02000000");
    QTest::newRow("place[0]") << 168 << QByteArray::fromHex("05030000");
    // The little-endian form of -2000, the value of statusEmpty.
    QTest::newRow("status[1]") << 192 << QByteArray::fromHex("30f8ffff");
    QTest::newRow("heatNo[4]") << 224 << QByteArray::fromHex("feffffff");
    QTest::newRow("reserved228") << 228 << QByteArray::fromHex("deadbeef");
    QTest::newRow("rideTime[0]") << 232 << QByteArray::fromHex("000000000000e03f");
    QTest::newRow("extraTime[4]") << 304 << QByteArray::fromHex("000000000000f03f");
    QTest::newRow("runInTime[0]") << 312 << QByteArray::fromHex("0000000000000040");
    QTest::newRow("lapTime[0]") << 352 << QByteArray::fromHex("000000000000d0bf");
    QTest::newRow("lapTime[405]") << 3592 << QByteArray::fromHex("0000000000000840");
    QTest::newRow("heatProgress") << 3600 << QByteArray::fromHex("0d000000");
    QTest::newRow("reserved3604") << 3604 << QByteArray::fromHex("cafe0102");
}

void TestGen::encodeRecordOffsets() {
    QFETCH(int, offset);
    QFETCH(QByteArray, expected);
    CompetitorRecord r;
    r.firstName.assign("Ala");
    r.surname.assign(encodeCp1250(QStringLiteral("Łącki")));
    r.licenceNo.assign("POL-NAVIGA-123456");
    r.startNo = 7;
    r.frequency[0] = 17;
    // Four different bytes, so that a wrong byte order shows up in the comparison.
    r.transponder[4] = 0x01020304;
    r.laps[0] = 14;
    r.penalties[1] = 2;
    r.place[0] = 0x0305;
    r.status[1] = statusEmpty;
    r.heatNo[4] = -2;
    r.reserved228 = {0xde, 0xad, 0xbe, 0xef};
    r.rideTime[0] = 0.5;
    r.extraTime[4] = 1.0;
    r.runInTime[0] = 2.0;
    r.lapTime[0] = -0.25;
    r.lapTime[405] = 3.0;
    r.heatProgress = 13;
    r.reserved3604 = {0xca, 0xfe, 0x01, 0x02};

    const QByteArray bytes = gen::encodeRecord(r);
    QCOMPARE(bytes.size(), 3608);
    QCOMPARE(bytes.mid(offset, expected.size()).toHex(), expected.toHex());
}

void TestGen::simulationIsDeterministic_data() {
    QTest::addColumn<WorkMode>("mode");
    QTest::newRow("V") << ModeV;
    QTest::newRow("O") << ModeO;
    QTest::newRow("H") << ModeH;
}

void TestGen::simulationIsDeterministic() {
    QFETCH(WorkMode, mode);
    const QByteArray first = gen::encodeResultsFile(gen::simulateClass(mode, 77));
    // 404096 is 112 records of 3608 bytes each.
    QCOMPARE(first.size(), 404096);
    QVERIFY(first == gen::encodeResultsFile(gen::simulateClass(mode, 77)));
    // A different seed must change the bytes; otherwise a simulation that ignored its seed would
    // pass the check above.
    QVERIFY(first != gen::encodeResultsFile(gen::simulateClass(mode, 78)));
}

void TestGen::simulatedClassObeysTheRules_data() {
    simulationIsDeterministic_data();
}

// Over many seeds: what the viewer relies on when it shows and ranks a class.
void TestGen::simulatedClassObeysTheRules() {
    QFETCH(WorkMode, mode);
    const QStringList &channels = frequencyChannelList();
    const int listItems = gen::transponderItemCount(gen::sampleConfig());
    const double from2026 = gen::dateTimeValue(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    const double from2027 = gen::dateTimeValue(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));

    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        const gen::GroupTable table = gen::simulateClass(mode, seed);
        for (int g = 0; g < loadedGroups; ++g) {
            const Group &group = table[std::size_t(g)];
            QCOMPARE(group[0].firstName.text(), gen::defaultClassName(mode));
            const std::int32_t progress = group[0].heatProgress;
            // Progress advances by eight for each heat, and a heat counts as run from its fourth
            // step on. So 13 is 1 full heat plus step 5, giving 2, while 11 stops at step 3 and
            // gives 1.
            const int run = progress / 8 + (progress % 8 >= 4 ? 1 : 0);
            QVERIFY(progress >= 0 && run <= heatsOf(mode, g));
            for (int h = 0; h < heatEntries; ++h) {
                const double start = group[0].rideTime[std::size_t(h)];
                // Heats that were run start within 2026, the end being exclusive; the remaining
                // entries must be zero.
                QVERIFY(h < run ? start >= from2026 && start < from2027 : start == 0.0);
            }

            for (int s = 1; s < slotCount; ++s) {
                const CompetitorRecord &r = group[std::size_t(s)];
                // A blank surname marks a free slot. It must have no status in any heat, or it
                // would be picked up below when the places are collected.
                if (r.surname.isBlank()) {
                    QVERIFY(std::all_of(r.status.begin(), r.status.end(),
                                        [](std::int32_t v) { return v == statusEmpty; }));
                    continue;
                }
                QVERIFY2(
                    s <= slotLimit(mode, g) && (mode != ModeH || g <= 1),
                    qPrintable(QStringLiteral("seed %1 group %2 slot %3").arg(seed).arg(g).arg(s)));
                QCOMPARE(r.startNo, s);
                for (std::int32_t f : r.frequency)
                    QVERIFY(f > 0 && f < channels.size() && channels.at(f).at(5) == u'-');
                for (std::size_t k = 0; k < 4; ++k) {
                    const std::int32_t t = r.transponder[k];
                    // The first two numbers are required, while the third and fourth may be 0. A
                    // number from 1 to listItems points into the configured list, and from 100 up
                    // it is accepted without a list entry.
                    QVERIFY((k >= 2 && t == 0) || (t >= 1 && t <= listItems) || t >= 100);
                }
                // The first number must occur again later in the array. The search includes the
                // fifth entry, which the loop above does not look at.
                QVERIFY(std::find(r.transponder.begin() + 1, r.transponder.end(),
                                  r.transponder[0]) != r.transponder.end());
                for (int h = 0; h < heatEntries; ++h)
                    QCOMPARE(r.status[std::size_t(h)] > statusEmpty, h < run);
            }

            for (int h = 0; h < run; ++h) {
                const auto i = std::size_t(h);
                std::vector<const CompetitorRecord *> byPlace;
                for (int s = 1; s < slotCount; ++s)
                    if (group[std::size_t(s)].status[i] > statusEmpty)
                        byPlace.push_back(&group[std::size_t(s)]);
                // The low byte of place is the unique position and the bits above it are the
                // shared one, so 0x0305 is position 5 with shared place 3. After sorting by the
                // low byte, comparing with k + 1 proves that the positions have no gap or
                // duplicate.
                std::sort(byPlace.begin(), byPlace.end(), [i](auto *a, auto *b) {
                    return (a->place[i] & 0xff) < (b->place[i] & 0xff);
                });
                for (std::size_t k = 0; k < byPlace.size(); ++k) {
                    const CompetitorRecord &r = *byPlace[k];
                    QCOMPARE(r.place[i] & 0xff, int(k) + 1);
                    const bool valid = r.status[i] > statusValidAbove;
                    const std::int64_t time = ms(r.rideTime[i] + r.extraTime[i]);

                    // Lap list: crossings inside the heat's block, then a zero entry.
                    const std::size_t base = mode == ModeV ? 200 * i : 100 * i;
                    const int laps = r.laps[i];
                    // The zero entry that ends the list sits at base + laps + 1 and must stay
                    // inside the heat's block. In ModeV 198 laps put it at 199 of 200. Otherwise
                    // 95 laps put it at 96, just before entries 97 and 98, which hold other values
                    // in ModeH.
                    QVERIFY(laps >= 0 && (mode == ModeV ? laps < 199 : laps < 96));
                    // ModeV measures from zero, whereas the other modes keep the starting crossing
                    // in the block's first entry, so that one must be set.
                    std::int64_t previous = mode == ModeV ? 0 : ms(r.lapTime[base]);
                    QVERIFY(mode == ModeV || previous > 0);
                    for (int n = 1; n <= laps; ++n) {
                        const std::int64_t at = crossingMs(r.lapTime[base + std::size_t(n)]);
                        QVERIFY2(
                            at - previous >= 20000 && at - previous <= 40000,
                            qPrintable(QStringLiteral("lap %1: %2 ms").arg(n).arg(at - previous)));
                        previous = at;
                    }
                    QCOMPARE(r.lapTime[base + std::size_t(laps) + 1], 0.0);
                    if (valid) {
                        QCOMPARE(r.status[i], laps - r.penalties[i]);
                        const std::int64_t startMs = mode == ModeV ? 0 : ms(r.lapTime[base]);
                        QCOMPARE(ms(r.rideTime[i]), previous - startMs);
                        // With laps of 20 to 40 seconds, a ride of 300 to 370 seconds needs
                        // between 8 and 18 laps, so a valid result without laps fails here.
                        QVERIFY(ms(r.rideTime[i]) >= 300000 && ms(r.rideTime[i]) <= 370000);
                    }

                    if (k == 0)
                        continue;
                    const CompetitorRecord &before = *byPlace[k - 1];
                    const bool beforeValid = before.status[i] > statusValidAbove;
                    const std::int64_t beforeTime = ms(before.rideTime[i] + before.extraTime[i]);
                    // Valid results come first. The points check below relies on this: once it has
                    // passed, a valid entrant has a valid one before it.
                    QVERIFY(beforeValid || !valid);
                    if (valid && beforeValid)
                        QVERIFY(before.status[i] > r.status[i] ||
                                (before.status[i] == r.status[i] && beforeTime <= time));

                    if (mode != ModeH || !valid)
                        continue;
                    const int shared = r.place[i] >> 8;
                    const int sharedBefore = before.place[i] >> 8;
                    const bool same = before.status[i] == r.status[i] && beforeTime == time;
                    // Equal result and time share a place, and the next different one gets the
                    // following number without a gap: 1, 1, 2 and not 1, 1, 3.
                    QCOMPARE(shared, same ? sharedBefore : sharedBefore + 1);
                    // Points are stored in the lap array as if they were milliseconds of a day,
                    // hence the conversion with ms. Ties must have equal points, and each lower
                    // place strictly fewer.
                    const std::int64_t points = ms(r.lapTime[base + 98]);
                    const std::int64_t pointsBefore = ms(before.lapTime[base + 98]);
                    QVERIFY(same ? points == pointsBefore : points < pointsBefore);
                    QVERIFY(ms(r.lapTime[base + 97]) <= 9);
                }
            }
        }
    }
}

void TestGen::viewerReadsTheSampleSet() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString error;
    QVERIFY2(gen::writeSampleSet(dir.path(), &error), qPrintable(error));

    for (WorkMode mode : {ModeV, ModeO, ModeH}) {
        const QString path = dir.filePath(QStringLiteral("DANE/") + gen::sampleFileName(mode));
        QCOMPARE(workModeForExtension(path), std::optional<WorkMode>(mode));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), 404096);
        const LoadResult loaded = loadClass(path);
        QVERIFY2(loaded.data, qPrintable(loaded.reason));
        // The table as the file holds it, and the class the viewer makes of those bytes.
        const auto table = std::make_unique<GroupTable>();
        QVERIFY(decodeTable(bytes, *table));
        // Decoding and encoding again must reproduce the file exactly, so a field dropped or
        // altered on the way is noticed.
        QVERIFY(gen::encodeResultsFile(*table) == bytes);
        QVERIFY(gen::encodeResultsFile(loaded.data->groups) ==
                gen::encodeResultsFile(decodeClass(bytes, mode)->groups));
        QVERIFY(loaded.data->groups[0][1].isPresent()); // a sample always has a final with results
    }

    const ConfigurationRead read =
        readConfigurationFile(dir.filePath(QStringLiteral("konfig.da0")));
    QVERIFY(read.loaded);
    QCOMPARE(read.configuration.printSize, std::optional(ConfiguredPrintSize::Normal));
    const QStringList &transponders = read.configuration.transponders;
    // The list has one extra entry at index 0, so transponder numbers from 1 can be used as
    // indexes directly.
    QCOMPARE(transponders.size(), 1 + gen::transponderItemCount(gen::sampleConfig()));
    QCOMPARE(transponders.at(1), QStringLiteral("A1 2117"));
}

QBX_TEST_CLASS(TestGen)
#include "test_gen.moc"
