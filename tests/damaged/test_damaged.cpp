// Whole results files damaged in every field a reader trusts, each loaded in every work mode
// and taken through everything a user can reach.

#include "bestlap.h"
#include "channels.h"
#include "classdata.h"
#include "config.h"
#include "detailview.h"
#include "generator.h"
#include "heatstates.h"
#include "jezPol.h"
#include "listboard.h"
#include "ranking.h"
#include "recordingcanvas.h"
#include "reports.h"
#include "resultboard.h"
#include "resultsfile.h"
#include "testmain.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <tuple>

using namespace qbx;

namespace {

// A file is 7 groups of 16 records, 112 * 3608 = 404096 bytes. FileBytes computes every position
// from this size, so a change here has to agree with fullFile and with the offsets below.
constexpr int recordBytes = 3608;
constexpr qint64 fullFile = 404096;
// 2147483648 bytes, one more than an int32 can hold. The cast comes before the shift because 2 <<
// 30 overflows a 32-bit int.
constexpr qint64 sparseSize = qint64(2) << 30;
constexpr std::int32_t i32min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t i32max = std::numeric_limits<std::int32_t>::max();

// Record numbers in the file: group * 16 + slot.
constexpr int groupOneHeader = 16;
// Group 1, slot 1: 1 * 16 + 1 = 17. Slot 0 of a group is its header record, so competitors start
// at slot 1.
constexpr int groupOneFirst = 17;

// Byte offsets inside a record, as the timing program writes them.
constexpr int atFirstName = 0;
// A name is a length byte and up to 32 characters, 33 bytes in all, which is why the surname
// starts at 33 and the licence at 66.
constexpr int atSurname = 33;
constexpr int atLicence = 66;
constexpr int atStartNo = 84;
// From here to the status each field is five int32, one per heat entry, so the offsets go up by
// 20: 88, 108, 128, 148, 168, 188.
constexpr int atFrequency = 88;
constexpr int atTransponder = 108;
constexpr int atLaps = 128;
constexpr int atPenalties = 148;
constexpr int atPlace = 168;
constexpr int atStatus = 188;
// The three time fields are five doubles each, 40 bytes apart.
constexpr int atRideTime = 232;
constexpr int atExtraTime = 272;
constexpr int atRunInTime = 312;
// 406 doubles: 352 + 406 * 8 = 3600, which is where the heat progress begins.
constexpr int atLapTime = 352;
constexpr int atHeatProgress = 3600;

// Patches raw bytes of a whole file at record-relative offsets.
struct FileBytes {
    QByteArray b;
    // Nothing is checked here: the caller keeps the record below 112 and the field inside the
    // record. The cast to qsizetype makes the whole product wide.
    char *at(int record, int offset) { return b.data() + qsizetype(record) * recordBytes + offset; }
    void i32(int record, int offset, std::int32_t v) { qToLittleEndian(v, at(record, offset)); }
    void u32(int record, int offset, std::uint32_t v) { qToLittleEndian(v, at(record, offset)); }
    // The bits are copied as they are, so NaN, infinities and denormals reach the file exactly, in
    // little-endian order on any host.
    void f64(int record, int offset, double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        qToLittleEndian(bits, at(record, offset));
    }
    void u8(int record, int offset, std::uint8_t v) { *at(record, offset) = char(v); }
    // The same int32 in all five heat entries of a field.
    void heats(int record, int offset, std::int32_t v) {
        for (int h = 0; h < 5; ++h)
            i32(record, offset + 4 * h, v);
    }
    // Reads the length byte first and cuts it to 32, so a damaged length such as 255 does not run
    // into the licence field.
    QByteArray surname(int record) const {
        const char *p = b.constData() + qsizetype(record) * recordBytes + atSurname;
        return QByteArray(p + 1, std::min(int(std::uint8_t(*p)), 32));
    }
};

// The fixed seed gives each case the same starting bytes as the file behind the reference view of
// its mode. sameAsSample() depends on that; a seed that varied would make it fail.
QByteArray sampleBytes(WorkMode mode) {
    gen::SimulationOptions options;
    options.qualifyingGroups = 3;
    options.complete = true;
    return gen::encodeResultsFile(gen::simulateClass(mode, 2026, options));
}

QString extensionOf(WorkMode mode) {
    return QStringLiteral(".da") + workModeLetter(mode);
}

// Everything the windows and reports produce for the loaded class.
struct View {
    QStringList transponders; // those the views were given
    QString className;
    std::map<std::pair<int, int>, ListRowCells> list;
    std::map<std::pair<int, int>, ResultBoard> boards;
    std::map<int, DetailView> details;
    std::map<std::tuple<int, int, int>, QStringList> lapLists;
    std::array<HeatPanels, 7> panels;
    std::array<std::int32_t, 7> progress{};
    std::map<int, int> rankCounts;
    std::map<QString, QStringList> reports;
    std::map<QString, bool> printed;
    // userPath() appends in one fixed sequence, and sameAsSample() compares the whole list, so a
    // text that moves, vanishes or changes is noticed even when no check names it.
    QStringList all; // every text above in a fixed order

    // Looks for `part` anywhere inside a cell. An empty `part` is found in any cell, so the
    // surname searched for must not be empty. A group and heat that userPath() did not build make
    // at() throw.
    bool boardHas(int g, int heat, const QString &part) const {
        for (const auto &row : boards.at({g, heat}).cells)
            for (const QString &cell : row)
                if (cell.contains(part))
                    return true;
        return false;
    }
    bool reportHas(const QString &key, const QString &part) const {
        for (const QString &t : reports.at(key))
            if (t.contains(part))
                return true;
        return false;
    }
};

// The print call stands in the argument list and so has finished before this body runs; the
// canvas, taken by reference, already holds the texts of that report.
void record(View &v, const QString &key, bool ok, const RecordingCanvas &canvas) {
    QStringList texts;
    for (const CanvasOp &op : canvas.texts())
        texts << op.text;
    v.printed[key] = ok;
    v.reports[key] = texts;
    v.all << key << texts;
}

// After the open command: the list, the board, the detail window, the heat panels, the
// ranking and every report of the print window and of the detail window.
View userPath(const ClassData &c, const QStringList &transponders) {
    View v;
    v.transponders = transponders;
    v.className = c.className;
    v.all << v.className;
    const QString caption = QStringLiteral("QBX-") + v.className;
    for (int g = 0; g < loadedGroups; ++g)
        v.progress[size_t(g)] = c.groups[g][0].heatProgress;
    // Only the groups that the work mode offers have list rows, and rows count from 1. A check
    // that asks for {1, 1} therefore relies on group 1 being offered in all three modes.
    for (int g : offeredGroups(c.workMode))
        for (int row = 1; row <= listRowCount(c.workMode, g); ++row) {
            const ListRowCells cells = listRowCells(c, g, row, transponders);
            v.list[{g, row}] = cells;
            v.all << QStringList(cells.begin(), cells.end());
        }
    for (int g = 0; g < loadedGroups; ++g) {
        for (int heat = 0; heat <= 4; ++heat) {
            const ResultBoard board = buildResultBoard(c, g, heat, true, caption);
            v.all << board.title;
            for (const auto &row : board.cells)
                v.all << QStringList(row.begin(), row.end());
            v.boards[{g, heat}] = board;
        }
        for (int s = 1; s < slotCount; ++s) {
            // The second argument joins group and slot in one number, also used as the key of
            // `details`: group 1, slot 1 is 101.
            const DetailView d = buildDetailView(c, g * 100 + s, g, transponders);
            // A cell without a value is written as "<keep>", so that it stays distinct from a cell
            // set to an empty text and the later texts keep their places.
            for (const auto &row : d.cells)
                for (const auto &cell : row)
                    v.all << cell.value_or(QStringLiteral("<keep>"));
            v.details[g * 100 + s] = d;
            for (int k = 0; k < 4; ++k) {
                const QStringList lines = lapListLines(c, g, s, k);
                v.lapLists[{g, s, k}] = lines;
                v.all << lines;
            }
            v.all << QString::number(bestLap(c, g, s));
        }
        const HeatPanels p = heatPanelsFor(c, g);
        v.panels[size_t(g)] = p;
        for (const HeatPanelView &panel : p.heats)
            v.all << panel.caption.value_or(QString());
        v.all << p.finalPanel.caption.value_or(QString());
    }
    // Each group is ranked by its number, and the final by its own selector. Entries of a ranking
    // count from 1, so the loop below includes size().
    for (int selector : {0, 1, 2, 3, 4, 5, 6, rankFinalGroup}) {
        const Ranking ranking = rank(c, selector);
        v.rankCounts[selector] = ranking.size();
        v.all << QString::number(ranking.size());
        for (int k = 1; k <= ranking.size(); ++k)
            v.all << QString::number(bestLapRanked(ranking[k]));
    }
    PrintSettings settings;
    settings.language = Language::Polish;
    // One canvas serves all reports of a group and is cleared before each next one; otherwise the
    // texts of an earlier report would be stored under a later key.
    for (int g = 0; g < loadedGroups; ++g) {
        RecordingCanvas canvas;
        record(v, QStringLiteral("0/%1").arg(g),
               DrukujRaport0(canvas, c, g, transponders, settings), canvas);
        // Here heats are passed as 0 to 3, while DrukujRaport5 below is passed 1 to 4. The last
        // part of the key follows the number passed, so "1/1/0" and "5/1/1/1" both name a first
        // heat.
        for (int heat = 0; heat < 4; ++heat) {
            canvas.clear();
            record(v, QStringLiteral("1/%1/%2").arg(g).arg(heat),
                   printHeatResults(canvas, c, g, heat, settings), canvas);
        }
        canvas.clear();
        record(v, QStringLiteral("4/%1").arg(g), printHeatSummary(canvas, c, g, settings), canvas);
        for (int s = 1; s < slotCount; ++s) {
            // An empty slot gets no report and so no key. A check may ask only for reports of
            // slots that are present, since at() throws for the others.
            if (!c.groups[g][s].isPresent())
                continue;
            for (int heat = 1; heat <= 4; ++heat) {
                canvas.clear();
                record(v, QStringLiteral("5/%1/%2/%3").arg(g).arg(s).arg(heat),
                       DrukujRaport5(canvas, c, g, s, heat, settings), canvas);
            }
        }
    }
    RecordingCanvas canvas;
    record(v, QStringLiteral("6"), printBeforeFinal(canvas, c, settings), canvas);
    return v;
}

// How damagedFile() sets up the path: a file with the built bytes, a directory, nothing at all, or
// the built bytes grown to sparseSize.
enum class Source { Bytes, Directory, Missing, Sparse };

using Builder = std::function<void(FileBytes &, WorkMode)>;
using Check = std::function<void(const View &, const FileBytes &, WorkMode)>;

// The order of the fields matters, as addCases() fills them by position. An empty `build` leaves
// the sample as generated, and an empty `check` adds nothing to the common checks.
struct Case {
    QString name;
    Source source = Source::Bytes;
    Builder build;     // from the generated sample of the mode
    bool loads = true; // false: the read fails and says why
    Check check;
};

// Filled once by addCases() from initTestCase(), before damagedFile_data() makes its rows. The
// rows hold indexes into this list, so it must not change after that.
std::vector<Case> &cases() {
    static std::vector<Case> list;
    return list;
}

// The view of the undamaged sample, per mode.
std::map<int, View> &referenceViews() {
    static std::map<int, View> views;
    return views;
}

// Gives the surname without outer spaces, since the cells add some of their own. The reference is
// to one shared string that the next call overwrites, so a caller that keeps the name copies it.
const QString &surnameText(const FileBytes &f, int record) {
    static QString text;
    text = QString::fromLatin1(f.surname(record)).trimmed();
    return text;
}

void sameAsSample(const View &v, const FileBytes &, WorkMode mode) {
    QCOMPARE(v.all, referenceViews().at(mode).all);
}

// The size is meant to be smaller than the sample's; truncate() does nothing with a larger one.
Builder truncateTo(qint64 size) {
    return [size](FileBytes &f, WorkMode) { f.b.truncate(qsizetype(size)); };
}

// Every byte is replaced and the length stays, so the file still has its 112 records and loads.
Builder fillWith(char byte) {
    return [byte](FileBytes &f, WorkMode) { f.b.fill(byte); };
}

Builder firstCompetitorHeats(int offset, std::int32_t v) {
    return [offset, v](FileBytes &f, WorkMode) { f.heats(groupOneFirst, offset, v); };
}

// Each case damages one thing and leaves the rest of the sample intact, so a failing row points to
// the field. Most act on group 1, slot 1, whose results the checks then find at list row {1, 1},
// detail 101 and board {1, 0}.
void addCases() {
    auto &c = cases();
    // Failing cases carry no check: damagedFile() itself tests the error, the reason and the
    // untouched table.
    const auto fails = [&c](const QString &name, Source source, Builder build = {}) {
        c.push_back({name, source, std::move(build), false, {}});
    };
    const auto loads = [&c](const QString &name, Builder build, Check check,
                            Source source = Source::Bytes) {
        c.push_back({name, source, std::move(build), true, std::move(check)});
    };

    fails(QStringLiteral("empty file"), Source::Bytes, truncateTo(0));
    fails(QStringLiteral("1 byte"), Source::Bytes, truncateTo(1));
    fails(QStringLiteral("111 records"), Source::Bytes, truncateTo(qint64(111) * recordBytes));
    // 404095 bytes: the last record lacks one byte, and the whole file is refused rather than 111
    // records being loaded.
    fails(QStringLiteral("112 records less 1 byte"), Source::Bytes, truncateTo(fullFile - 1));
    fails(QStringLiteral("directory"), Source::Directory);
    fails(QStringLiteral("missing file"), Source::Missing);
    loads(QStringLiteral("exactly 112 records"), {},
          [](const View &v, const FileBytes &f, WorkMode mode) {
              // The loaded name comes without "QBX-", which userPath() puts back for the board
              // caption.
              QCOMPARE(QStringLiteral("QBX-") + v.className, gen::defaultClassName(mode));
              QCOMPARE(v.list.at({1, 1})[1].trimmed(), surnameText(f, groupOneFirst));
              for (int g = 0; g < loadedGroups; ++g)
                  QCOMPARE(v.progress[size_t(g)] % 8, 0);
          });
    // 1804 bytes follow the last record. They must be ignored: the view has to equal that of the
    // sample.
    loads(
        QStringLiteral("112 and a half records"),
        [](FileBytes &f, WorkMode) { f.b.append(recordBytes / 2, '\x5A'); }, sameAsSample);
    // The extra length must change nothing in the view either. damagedFile() also limits the time
    // of this load, so a reader that goes through all 2 GiB fails.
    loads(QStringLiteral("2 GiB sparse"), {}, sameAsSample, Source::Sparse);

    loads(QStringLiteral("all bytes 0x00"), fillWith('\0'),
          [](const View &v, const FileBytes &, WorkMode) {
              QCOMPARE(v.className, QString());
              for (const auto &[key, cells] : v.list)
                  for (const QString &cell : cells)
                      QCOMPARE(cell, QStringLiteral(" "));
              for (const auto &[key, board] : v.boards)
                  QVERIFY(!board.foundResult);
              for (const auto &[key, count] : v.rankCounts)
                  QCOMPARE(count, 0); // nobody is ranked
          });
    loads(QStringLiteral("all bytes 0xFF"), fillWith('\xFF'),
          [](const View &v, const FileBytes &, WorkMode) {
              // Every string is cut to its capacity; -1 is a valid result code.
              QCOMPARE(v.list.at({1, 1})[0], QStringLiteral("1"));
              // 33 is the 32 characters a name can hold and one more that the cell adds; the
              // stored length of 255 is not followed.
              QCOMPARE(v.list.at({1, 1})[1].size(), 33);
              QCOMPARE(v.list.at({1, 1})[4], QStringLiteral(" ")); // frequency -1
              QCOMPARE(v.list.at({1, 1})[5], QStringLiteral(" ")); // transponder -1
              for (std::int32_t p : v.progress)
                  QCOMPARE(p, 256); // finished heat closed, then cut to 16 bits and no phase
              for (const HeatState s : v.panels[1].states)
                  QCOMPARE(s, HeatState::Hidden);
          });
    loads(
        QStringLiteral("random bytes"),
        [](FileBytes &f, WorkMode) {
            // The seed is fixed, so a failure can be repeated with the same bytes.
            QRandomGenerator random(0x51B0A7u);
            for (char &byte : f.b)
                byte = char(random.bounded(256));
        },
        [](const View &v, const FileBytes &, WorkMode) {
            QVERIFY(v.className.size() <= 32);
            // Whatever was stored, the loaded progress fits 16 bits and is a multiple of 4; 0xFFFC
            // = 65532 is the largest such number.
            for (std::int32_t p : v.progress)
                QVERIFY(p >= 0 && p <= 0xFFFC && p % 4 == 0);
        });
    loads(
        QStringLiteral("every string length 255"),
        [](FileBytes &f, WorkMode) {
            // The headers in slot 0 are damaged as well, which is why the class name is checked
            // below together with the cells of a competitor.
            for (int r = 0; r < 112; ++r)
                for (int at : {atFirstName, atSurname, atLicence})
                    f.u8(r, at, 255);
        },
        [](const View &v, const FileBytes &, WorkMode) {
            QCOMPARE(v.list.at({1, 1})[1].size(), 33);
            QCOMPARE(v.list.at({1, 1})[2].size(), 33);
            QCOMPARE(v.list.at({1, 1})[3].size(), 17);
            QVERIFY(v.className.size() <= 32);
        });

    // Times: every time of the first competitor of group 1 and the lap times of its blocks.
    const std::pair<const char *, double> times[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
        {"+inf", std::numeric_limits<double>::infinity()},
        {"-inf", -std::numeric_limits<double>::infinity()},
        {"negative", -0.25},
        {"1e308", 1e308},
        {"-1e308", -1e308},
        {"denormal", std::numeric_limits<double>::denorm_min()},
    };
    for (const auto &[label, t] : times) {
        // A C++17 lambda cannot capture a structured binding, so the builder takes this copy. The
        // lap and progress cases below do the same.
        const double value = t;
        // True for NaN and both infinities. Finite values such as -0.25 only have to keep "nan"
        // and "inf" out of the texts; 1e308 tests sums as well, since adding it to itself already
        // gives infinity.
        const bool blank = !std::isfinite(value);
        loads(
            QStringLiteral("times %1").arg(QLatin1String(label)),
            [value](FileBytes &f, WorkMode) {
                for (int h = 0; h < 5; ++h)
                    for (int at : {atRideTime, atExtraTime, atRunInTime})
                        f.f64(groupOneFirst, at + 8 * h, value);
                // Takes entries 1, 4, 7 up to 403, which is 135 of the 406, so damaged lap times
                // stand between good ones.
                for (int i = 1; i < 406; i += 3)
                    f.f64(groupOneFirst, atLapTime + 8 * i, value);
                f.f64(groupOneHeader, atRideTime, value); // the heat's start date
            },
            [blank](const View &v, const FileBytes &, WorkMode) {
                // The search covers names as well as times, in any letter case, so the sample must
                // not contain a name with "nan" or "inf" in it.
                for (const QString &text : v.all) {
                    QVERIFY2(!text.contains(QLatin1String("nan"), Qt::CaseInsensitive),
                             qPrintable(text));
                    QVERIFY2(!text.contains(QLatin1String("inf"), Qt::CaseInsensitive),
                             qPrintable(text));
                }
                if (blank) {
                    // Ride and run-in time rows of the detail window show no time.
                    const DetailView &d = v.details.at(101);
                    for (int row : {17, 18})
                        for (int col = 1; col <= 4; ++col)
                            QCOMPARE(d.cells[size_t(row)][size_t(col)]->trimmed(), QString());
                }
            });
    }

    // Frequency indexes at and beyond both ends of the channel list.
    for (std::int32_t f : {0, 1, 239, 240, 241, -1, i32min, i32max}) {
        loads(QStringLiteral("frequency %1").arg(f), firstCompetitorHeats(atFrequency, f),
              [f](const View &v, const FileBytes &, WorkMode) {
                  const QString cell = v.list.at({1, 1})[4];
                  const QString detail = *v.details.at(101).cells[4][1];
                  // An index inside the channel list shows the channel, in full in the detail
                  // window and as 7 characters from position 6 in the list. Any other index, such
                  // as -1 or channelCount, shows a single space.
                  if (f >= 0 && f < channelCount) {
                      const QString channel = frequencyChannelList().at(f);
                      QCOMPARE(cell, u' ' + channel.mid(6, 7));
                      QCOMPARE(detail, u' ' + channel);
                  } else {
                      QCOMPARE(cell, QStringLiteral(" "));
                      QCOMPARE(detail, QStringLiteral(" "));
                  }
              });
    }

    // Transponder: none, first and last list item, one behind, 99, the number itself, negative.
    const int items = gen::transponderItemCount(gen::sampleConfig());
    // With `items` entries, 1 to `items` pick from the list and 100 upwards is shown as the number
    // itself. What lies between, such as items + 1 or 99, is blank like 0 and the negative values.
    for (std::int32_t t : {0, 1, items, items + 1, 99, 100, -1, i32min, i32max}) {
        loads(QStringLiteral("transponder %1").arg(t), firstCompetitorHeats(atTransponder, t),
              [t, items](const View &v, const FileBytes &, WorkMode) {
                  const QString cell = v.list.at({1, 1})[5];
                  if (t >= 100)
                      QCOMPARE(cell, QString::number(t) + u' ');
                  else if (t >= 1 && t <= items)
                      QCOMPARE(cell, v.transponders.at(t).trimmed() + u' ');
                  else
                      QCOMPARE(cell, QStringLiteral(" "));
              });
    }

    // Laps and penalties at the ends of their range.
    const std::pair<std::int32_t, std::int32_t> lapPairs[] = {
        {i32min, 0},      {i32max, 0},      {0, i32min},      {0, i32max},
        {i32min, i32max}, {i32max, i32min}, {i32max, i32max}, {i32min, i32min},
    };
    for (const auto &[laps, penalties] : lapPairs) {
        const std::int32_t l = laps, p = penalties;
        loads(
            QStringLiteral("laps %1 penalties %2").arg(l).arg(p),
            [l, p](FileBytes &f, WorkMode) {
                // All 15 competitors get the same values, so the ranking of group 1 has to order
                // records with equal extreme counts and still not come out empty.
                for (int s = 1; s < 16; ++s) {
                    f.heats(groupOneHeader + s, atLaps, l);
                    f.heats(groupOneHeader + s, atPenalties, p);
                }
            },
            [l, p](const View &v, const FileBytes &f, WorkMode mode) {
                QVERIFY(v.rankCounts.at(1) > 0);
                // Net laps are counted wide; a negative lap count is shown as 0.
                const auto status = qFromLittleEndian<std::int32_t>(
                    f.b.constData() + qsizetype(groupOneFirst) * recordBytes + atStatus);
                // The status is the sample's own, and net laps are compared only when it is above
                // -500. Laps i32max with penalties i32min give 2147483647 + 2147483648 =
                // 4294967295, which needs 64 bits; laps i32min with penalties i32max give 0 -
                // 2147483647.
                if (status > -500 && !(mode == ModeV && l == 0 && p == 0))
                    QCOMPARE(*v.details.at(101).cells[15][1],
                             QString::number(qint64(std::max(l, 0)) - p));
                // A lap list never goes past its heat's block.
                const QStringList &laps = v.lapLists.at({1, 1, 0});
                // Negative laps list nothing. The largest count stops at the length of the block,
                // which depends on the mode: 199, 100 or 98 lines.
                if (l < 0)
                    QVERIFY(laps.isEmpty());
                else if (l == i32max)
                    QCOMPARE(laps.size(), mode == ModeV ? 199 : mode == ModeO ? 100 : 98);
            });
    }

    // Result codes and their neighbours, in every heat of the first competitor of group 1.
    for (std::int32_t code :
         {0,     1,     -1,    -499,  -500,  -501,  -999,  -1000, -1001, -1399,  -1400, -1401,
          -1499, -1500, -1501, -1599, -1600, -1601, -1999, -2000, -2001, i32min, i32max}) {
        loads(QStringLiteral("status %1").arg(code), firstCompetitorHeats(atStatus, code),
              [code](const View &v, const FileBytes &f, WorkMode) {
                  const QString name = surnameText(f, groupOneFirst);
                  // The limit is exact: -1599 still has a row on the board and -1600 has none.
                  QCOMPARE(v.boardHas(1, 0, name), code > -1600);
                  // Only -2000 itself empties the list row; its neighbours -1999 and -2001, and
                  // i32min, still show the number 1.
                  QCOMPARE(v.list.at({1, 1})[0] == QStringLiteral("1"), code != -2000);
                  if (code == -1000)
                      QVERIFY(v.boardHas(1, 0, QStringLiteral("dyskwal")));
              });
    }

    // Heat progress of group 1 beyond its range.
    for (const auto &[stored, loaded] :
         {std::pair{-1, 256}, std::pair{41, 40}, std::pair{i32max, 256}, std::pair{i32min, 0}}) {
        const std::int32_t s = stored, l = loaded;
        loads(
            QStringLiteral("heat progress %1").arg(s),
            [s](FileBytes &f, WorkMode) { f.i32(groupOneHeader, atHeatProgress, s); },
            [l](const View &v, const FileBytes &, WorkMode) {
                // 41 loads as 40, the multiple of 4 below it, and all heats of the group are then
                // closed. The other three values load as 256 or 0, and the panels stay hidden.
                QCOMPARE(v.progress[1], l);
                for (const HeatState state : v.panels[1].states)
                    QCOMPARE(state, l == 40 ? HeatState::Closed : HeatState::Hidden);
            });
    }

    // Place bytes 0 and 255, alone and with every higher bit set.
    for (std::uint32_t place : {0x0u, 0xFFu, 0xFFFFFF00u, 0xFFFFFFFFu, 0x0000FF00u, 0x7FFFFFFFu}) {
        loads(
            QStringLiteral("place 0x%1").arg(place, 8, 16, QChar(u'0')),
            [place](FileBytes &f, WorkMode) {
                for (int h = 0; h < 5; ++h)
                    f.u32(groupOneFirst, atPlace + 4 * h, place);
            },
            [place](const View &v, const FileBytes &f, WorkMode) {
                // Rows are ordered by the position byte: 0 and 255 have no row.
                const std::uint32_t position = place & 0xFF;
                const QString name = surnameText(f, groupOneFirst);
                if (position == 0 || position == 255)
                    QVERIFY(!v.boardHas(1, 0, name));
            });
    }

    // Start numbers that name no slot or another slot.
    for (std::int32_t startNo : {-1, 0, 16, 99, i32min, i32max}) {
        // Competitors have slots 1 to 15, and none of these values is one of them. Taken as an
        // index without a check, 16 in group 1 would reach record 1 * 16 + 16 = 32, the header of
        // group 2.
        loads(
            QStringLiteral("start number %1").arg(startNo),
            [startNo](FileBytes &f, WorkMode) { f.i32(groupOneFirst, atStartNo, startNo); },
            [](const View &v, const FileBytes &f, WorkMode) {
                // The summary finds a ranked competitor's record through its start number.
                QVERIFY(!v.reportHas(QStringLiteral("4/1"), surnameText(f, groupOneFirst)));
            });
    }
}

// What a file looked like before the test: its bytes (at most the part the reader sees) and
// its time stamps.
struct Snapshot {
    QByteArray head;
    qint64 size = -1;
    QDateTime modified;
    QFileDevice::Permissions permissions;
    bool exists = false;
};

// Makes a new QFileInfo on each call, because one object may keep what it read earlier. For a
// directory or a missing path only `exists` is set and the other fields keep their defaults, which
// still compare equal.
Snapshot snapshot(const QString &path) {
    Snapshot s;
    const QFileInfo info(path);
    s.exists = info.exists();
    if (!info.isFile())
        return s;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        s.head = f.read(fullFile * 2);
    s.size = info.size();
    s.modified = info.lastModified();
    s.permissions = info.permissions();
    return s;
}

void compareSnapshots(const Snapshot &after, const Snapshot &before) {
    QCOMPARE(after.exists, before.exists);
    QCOMPARE(after.size, before.size);
    QCOMPARE(after.head, before.head);
    QCOMPARE(after.modified, before.modified);
    QCOMPARE(after.permissions, before.permissions);
}

// Far in the past, so that any write during the test moves the modification time visibly, even
// where the file system keeps coarse times.
const QDateTime oldStamp = QDateTime(QDate(2024, 5, 17), QTime(10, 30, 0), Qt::UTC);

} // namespace

class TestDamagedFiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString configPath_;
    Snapshot configBefore_;
    QStringList transponders_;
    gen::GroupTable table_{}; // what the bytes of a file that fails to load decode into

private slots:
    // The order matters: the transponder list is needed by userPath(), and the reference views
    // must exist before the first damaged file is compared with them.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        configPath_ = dir_.filePath(QStringLiteral("konfig.da0"));
        QVERIFY(gen::writeFile(configPath_, gen::encodeConfig(gen::sampleConfig())));
        QFile config(configPath_);
        QVERIFY(config.open(QIODevice::ReadWrite));
        // setFileTime() needs an open file. The file is closed before the snapshot, so nothing is
        // left to be written after it.
        QVERIFY(config.setFileTime(oldStamp, QFileDevice::FileModificationTime));
        config.close();
        configBefore_ = snapshot(configPath_);
        const ConfigurationRead read = readConfigurationFile(configPath_);
        QVERIFY(read.loaded);
        transponders_ = read.configuration.transponders;
        // One more than the number of items, because entry 0 stands before them; transponder 1 is
        // therefore at(1).
        QCOMPARE(transponders_.size(), gen::transponderItemCount(gen::sampleConfig()) + 1);
        addCases();
        for (WorkMode mode : {ModeV, ModeO, ModeH}) {
            // loadClass() is given nothing but the path, so the extension has to name the work
            // mode.
            const QString path = dir_.filePath(QStringLiteral("reference") + extensionOf(mode));
            QVERIFY(gen::writeFile(path, sampleBytes(mode)));
            const LoadResult loaded = loadClass(path);
            QVERIFY2(loaded.data, qPrintable(loaded.reason));
            QCOMPARE(loaded.data->workMode, std::int32_t(mode));
            referenceViews()[mode] = userPath(*loaded.data, transponders_);
            QVERIFY(QFile::remove(path));
        }
    }

    // Compares after all rows have run, so a change of the configuration file by any load, view or
    // report fails the test class.
    void cleanupTestCase() { compareSnapshots(snapshot(configPath_), configBefore_); }

    void damagedFile_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("mode");
        // One row for each pair of case and mode. The row carries the index and not the case
        // itself, which would have to be a type known to QVariant.
        for (size_t i = 0; i < cases().size(); ++i)
            for (WorkMode mode : {ModeV, ModeO, ModeH})
                QTest::newRow(qPrintable(cases()[i].name + u' ' + workModeLetter(mode)))
                    << int(i) << int(mode);
    }
    void damagedFile() {
        QFETCH(int, index);
        QFETCH(int, mode);
        const Case &c = cases()[size_t(index)];
        const auto m = WorkMode(mode);

        FileBytes file{sampleBytes(m)};
        if (c.build)
            c.build(file, m);
        const QString path = dir_.filePath(QStringLiteral("case%1").arg(index) + extensionOf(m));
        switch (c.source) {
        case Source::Bytes:
        case Source::Sparse:
            QVERIFY(gen::writeFile(path, file.b));
            break;
        case Source::Directory:
            // The directory is named like a results file, so it is the reading that fails and not
            // the choice of the mode.
            QVERIFY(QDir(dir_.path()).mkdir(QFileInfo(path).fileName()));
            break;
        case Source::Missing:
            break;
        }
        if (c.source == Source::Sparse) {
            QFile f(path);
            // Growing the file keeps the sample in its first 404096 bytes; what follows reads as
            // zeros.
            QVERIFY(f.resize(sparseSize));
        }
        // Comes after the writing and resizing, which would set a new time. The block closes the
        // file before the snapshot is taken.
        if (QFileInfo(path).isFile()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(oldStamp, QFileDevice::FileModificationTime));
        }
        const Snapshot before = snapshot(path);
        // The QCOMPARE and QVERIFY macros return from the function when they fail, so the removal
        // hangs on the scope and also happens then. For a missing file remove() just returns
        // false.
        const auto removeFile = qScopeGuard([&] {
            if (QFileInfo(path).isDir())
                QDir(dir_.path()).rmdir(QFileInfo(path).fileName());
            else
                QFile::remove(path);
        });

        // Holds for every source, even when the path does not exist, so the mode comes from the
        // name alone.
        QCOMPARE(workModeForExtension(path), std::optional<WorkMode>(m));

        QElapsedTimer timer;
        timer.start();
        const LoadResult loaded = loadClass(path);
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(bool(loaded.data), c.loads);
        // Only loadClass() is timed; creating the file and building the views do not count against
        // the 500 ms.
        if (c.source == Source::Sparse)
            QVERIFY2(elapsed < 500, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
        if (!c.loads) {
            QVERIFY(loaded.error != LoadError::None);
            QVERIFY(!loaded.reason.isEmpty());
            // For a directory or a missing file, file.b is still the complete sample and would
            // decode, so the decoders are tried only where the bytes themselves are bad.
            if (c.source == Source::Bytes) {
                // A table that no file holds: bytes too few to decode must leave it as it is.
                for (auto &group : table_)
                    for (auto &r : group) {
                        // table_ is shared by all rows, so it is put back to empty records before
                        // the marks are set.
                        r = CompetitorRecord{};
                        r.status.fill(statusEmpty);
                    }
                // Marks in a name, a status and a progress tell an untouched table from one that
                // was cleared or partly filled. The encoded copy is taken before either decoder
                // runs.
                table_[2][3].surname.assign("Unchanged");
                table_[2][3].status[0] = 7;
                table_[7][1].heatProgress = 9;
                const QByteArray sentinel = gen::encodeResultsFile(table_);
                QVERIFY(!decodeClass(file.b, m));
                QVERIFY(!decodeTable(file.b, table_));
                QCOMPARE(gen::encodeResultsFile(table_), sentinel);
                // Record 7 * 16 + 1 = 113 lies beyond the 112 that a file holds, so the encoded
                // bytes cannot show a change there and the value is compared on its own.
                QCOMPARE(table_[7][1].heatProgress, 9);
            }
        } else {
            QCOMPARE(loaded.data->workMode, std::int32_t(m));
            const View v = userPath(*loaded.data, transponders_);
            // Damaged data may change what a report says, but each print function still has to
            // return true.
            for (const auto &[key, ok] : v.printed)
                QVERIFY2(ok, qPrintable(key));
            if (c.check)
                c.check(v, file, m);
            // A failed QCOMPARE inside a check returns only from that check, so the failure has to
            // be asked for here to stop the row.
            if (QTest::currentTestFailed())
                return;
        }
        // Reached for failed loads as well: neither the reading nor the views and reports may
        // change the file's bytes, size, time or permissions.
        compareSnapshots(snapshot(path), before);
    }
};

QBX_TEST_CLASS(TestDamagedFiles)

#include "test_damaged.moc"
