/*
 * Checks, character by character, how times, laps, entrants, transponders and list rows become
 * fixed-width text, and how times split into their parts. Table-driven tests come in pairs: the
 * _data method fills named rows, and Qt Test runs the method of the same name once per row. Times
 * are doubles counting days, which ms() builds from clock parts. Tests that need a competitor
 * write straight into a slot of the class that init() makes afresh, then call the function under
 * test. Limits such as NaN, infinity and the ends of int stand beside ordinary values, because the
 * results must stay defined for them as well.
 */
#include "formatting.h"
#include "listboard.h"
#include "record.h"

#include "classfixture.h"
#include "testmain.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace qbx;
using qbxtest::blankClass;

namespace {

// Gives a fraction of a day, not milliseconds: ms(0, 1, 2, 345) is 62345 / 86400000. The sum is
// done in integers, so rounding enters only with the final conversion and division.
double ms(long long h, long long m, long long s, long long milli) {
    return double(((h * 60 + m) * 60 + s) * 1000 + milli) / 86400000.0;
}

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

QString blanks(int n) {
    return QString(n, u' ');
}

} // namespace

// The transponder list starts with a blank entry, so that a stored value of 1 means "A1 101" and 0
// can stand for none.
class TestCalc : public QObject {
    Q_OBJECT

    const QStringList transponders{blanks(12), "A1 101", "A5 205", "B2 300"};
    std::shared_ptr<ClassData> c;

private slots:
    // Qt Test calls this before each test function and again before each data row, so a value one
    // row writes into a slot cannot leak into the next.
    void init() { c = blankClass(ModeV); }

    void decodeTimeSplits_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<QList<int>>("parts");
        QTest::newRow("zero") << 0.0 << QList<int>{0, 0, 0, 0};
        QTest::newRow("1 ms") << ms(0, 0, 0, 1) << QList<int>{0, 0, 0, 1};
        QTest::newRow("full") << ms(23, 59, 59, 999) << QList<int>{23, 59, 59, 999};
        // Only the fraction of the day counts: three days and 1:02:03.004 decode to 1:02:03.004.
        QTest::newRow("days dropped") << 3.0 + ms(1, 2, 3, 4) << QList<int>{1, 2, 3, 4};
        // The sign is dropped, so a negative time decodes like its positive counterpart.
        QTest::newRow("negative") << -ms(0, 1, 2, 345) << QList<int>{0, 1, 2, 345};
        // Ties go to the even millisecond: 0.5 ms becomes 0, while 1.5 ms becomes 2. Rounding
        // halves upwards would turn the first into 1.
        QTest::newRow("half to even down") << 0.5 / 86400000.0 << QList<int>{0, 0, 0, 0};
        QTest::newRow("half to even up") << 1.5 / 86400000.0 << QList<int>{0, 0, 0, 2};
        QTest::newRow("NaN") << notANumber << QList<int>{0, 0, 0, 0};
        QTest::newRow("infinity") << -inf << QList<int>{0, 0, 0, 0};
        QTest::newRow("1e308") << 1e308 << QList<int>{0, 0, 0, 0};
        // 1e15 days are 8.64e22 ms, beyond a 64-bit integer (about 9.2e18), so a direct conversion
        // would be undefined behaviour. Values this large have to come out as zero parts.
        QTest::newRow("1e15 days") << 1e15 << QList<int>{0, 0, 0, 0};
        QTest::newRow("max double") << std::numeric_limits<double>::max() << QList<int>{0, 0, 0, 0};
        QTest::newRow("denormal") << std::numeric_limits<double>::denorm_min()
                                  << QList<int>{0, 0, 0, 0};
    }
    void decodeTimeSplits() {
        QFETCH(double, t);
        QFETCH(QList<int>, parts);
        const TimeParts p = decodeTime(t);
        QCOMPARE((QList<int>{p.hours, p.minutes, p.seconds, p.milliseconds}), parts);
    }

    // Each part is checked against its own range and nothing is carried over: 60 seconds give no
    // value rather than one minute. The largest accepted time is 23:59:59.999.
    void encodeTimeChecksItsParts() {
        QCOMPARE(encodeTime(0, 1, 2, 345), std::optional<double>(ms(0, 1, 2, 345)));
        QVERIFY(encodeTime(23, 59, 59, 999));
        QVERIFY(!encodeTime(24, 0, 0, 0));
        QVERIFY(!encodeTime(0, 60, 0, 0));
        QVERIFY(!encodeTime(0, 0, 60, 0));
        QVERIFY(!encodeTime(0, 0, 0, 1000));
        QVERIFY(!encodeTime(0, 0, -1, 0));
    }

    // A time counts as marked only when it lies strictly above ten hours. Exactly 10:00:00.000 is
    // unmarked and passes through stripFlag() unchanged; one millisecond more is marked.
    void flagMark() {
        const double ten = ms(10, 0, 0, 0);
        QCOMPARE(flagOffset, ten);
        QCOMPARE(stripFlag(ten), ten);
        QVERIFY(!isMarked(ten));
        QVERIFY(isMarked(ten + ms(0, 0, 0, 1)));
        QCOMPARE(decodeTime(stripFlag(ten + ms(0, 1, 2, 3))).seconds, 2);
        QCOMPARE(stripFlag(ms(0, 5, 0, 0)), ms(0, 5, 0, 0));
    }

    // The text is nine characters wide, and hundredths are cut, not rounded: 9.999 s reads 9,99.
    // Hours below three are folded into minutes, so 2:01:00 reads 121:00,00, but from three hours
    // on they are lost and 3:00:05 reads 5,00.
    void formatTimeTexts_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << blanks(9);
        QTest::newRow("half second") << ms(0, 0, 0, 500) << blanks(5) + "0,50";
        QTest::newRow("1 ms") << ms(0, 0, 0, 1) << blanks(5) + "0,00";
        QTest::newRow("5.123") << ms(0, 0, 5, 123) << blanks(5) + "5,12";
        QTest::newRow("9.999 truncated") << ms(0, 0, 9, 999) << blanks(5) + "9,99";
        QTest::newRow("12.5") << ms(0, 0, 12, 500) << blanks(4) + "12,50";
        QTest::newRow("1:02.345") << ms(0, 1, 2, 345) << blanks(2) + "1:02,34";
        QTest::newRow("2 h 1 min") << ms(2, 1, 0, 0) << "121:00,00";
        QTest::newRow("179 min") << ms(2, 59, 59, 999) << "179:59,99";
        QTest::newRow("3 h loses hours") << ms(3, 0, 5, 0) << blanks(5) + "5,00";
        QTest::newRow("marked") << ms(10, 1, 23, 456) << blanks(2) + "1:23,45";
        QTest::newRow("negative") << -ms(0, 0, 5, 123) << blanks(5) + "5,12";
        // Blank is kept for a time of exactly zero and for NaN or infinity. A whole day is not
        // zero, though its clock part is, so it prints 0,00.
        QTest::newRow("whole day") << 1.0 << blanks(5) + "0,00";
        QTest::newRow("NaN") << notANumber << blanks(9);
        QTest::newRow("infinity") << inf << blanks(9);
        QTest::newRow("1e308") << 1e308 << blanks(5) + "0,00";
    }
    void formatTimeTexts() {
        QFETCH(double, t);
        QFETCH(QString, text);
        QCOMPARE(formatTime(t), text);
    }

    void formatLapLineTexts_data() {
        QTest::addColumn<int>("lap");
        QTest::addColumn<double>("cum");
        QTest::addColumn<double>("prev");
        QTest::addColumn<QString>("text");
        // The k shows that the cumulative time is marked. The second time is the lap itself:
        // 3:04.567 less 1:59.999 is 1:04.568, cut to 1:04,56.
        QTest::newRow("marked") << 12 << ms(10, 3, 4, 567) << ms(10, 1, 59, 999)
                                << " 12 k  3:04,56   1:04,56      ";
        QTest::newRow("first lap")
            << 1 << ms(0, 0, 31, 250) << 0.0 << "  1    0:31,25   0:31,25      ";
        // Unlike formatTime(), hours are not folded into minutes here: 1:12:00 reads 12:00,00, not
        // 72:00,00.
        QTest::newRow("minutes only")
            << 7 << ms(1, 12, 0, 0) << ms(1, 11, 30, 0) << "  7   12:00,00   0:30,00      ";
        // When the previous time is the later one, the difference is shown without its sign:
        // 1:00.00 less 1:05.50 gives 0:05,50.
        QTest::newRow("previous later")
            << 3 << ms(0, 1, 0, 0) << ms(0, 1, 5, 500) << "  3    1:00,00   0:05,50      ";
        // The lap number keeps its last three digits, which holds the columns in place: 1000
        // becomes 000.
        QTest::newRow("lap 1000") << 1000 << ms(0, 0, 1, 0) << 0.0
                                  << "000    0:01,00   0:01,00      ";
        QTest::newRow("negative lap") << -5 << 0.0 << 0.0 << " -5    0:00,00   0:00,00      ";
        // Unusable times print as 0:00,00 here, where formatTime() would leave blanks.
        QTest::newRow("NaN") << 2 << notANumber << inf << "  2    0:00,00   0:00,00      ";
    }
    void formatLapLineTexts() {
        QFETCH(int, lap);
        QFETCH(double, cum);
        QFETCH(double, prev);
        QFETCH(QString, text);
        QCOMPARE(formatLapLine(lap, cum, prev), text);
    }

    // The text is laps less penalties in three characters. What counts as nothing to show depends
    // on the mode: blank stands for 0 laps and 0 penalties in mode 1, but for -1 laps in mode 2,
    // where 0 is a real result. A net of zero from 5 laps and 5 penalties still prints 0.
    void formatNetLapsTexts_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("laps");
        QTest::addColumn<int>("penalties");
        QTest::addColumn<QString>("text");
        QTest::newRow("5-5") << 1 << 5 << 5 << "  0";
        QTest::newRow("V 0 0") << 1 << 0 << 0 << "   ";
        QTest::newRow("O 0 0") << 2 << 0 << 0 << "  0";
        QTest::newRow("H 0 0") << 3 << 0 << 0 << "  0";
        QTest::newRow("O -1") << 2 << -1 << 0 << "   ";
        // A negative net is raised to 0 in mode 1.
        QTest::newRow("V -1") << 1 << -1 << 0 << "  0";
        QTest::newRow("V 17-2") << 1 << 17 << 2 << " 15";
        QTest::newRow("cut") << 2 << 12345 << 0 << "345";
        // The difference is 4294967295, too big for int, so it has to be computed in a wider type;
        // its last three digits are 295.
        QTest::newRow("int extremes")
            << 1 << std::numeric_limits<int>::max() << std::numeric_limits<int>::min() << "295";
        QTest::newRow("int min laps") << 1 << std::numeric_limits<int>::min() << 1 << "  0";
    }
    void formatNetLapsTexts() {
        QFETCH(int, mode);
        QFETCH(int, laps);
        QFETCH(int, penalties);
        QFETCH(QString, text);
        QCOMPARE(formatNetLaps(mode, laps, penalties), text);
    }

    // The first column is the net count, the second the penalties: 17 and 2 give 15 and 2. A
    // negative penalty adds to the net, so 3 and -5 give 8.
    void formatLapsPenaltiesTexts_data() {
        QTest::addColumn<int>("laps");
        QTest::addColumn<int>("penalties");
        QTest::addColumn<QString>("text");
        QTest::newRow("17 2") << 17 << 2 << "  15     2     ";
        QTest::newRow("net zero") << 3 << 3 << "   0     3     ";
        QTest::newRow("negative penalty") << 3 << -5 << "   8    -5     ";
        // Each column keeps its last three characters, so -123 loses its minus sign and reads 123.
        QTest::newRow("negative cut") << 0 << -123 << " 123   123     ";
        QTest::newRow("extremes") << std::numeric_limits<int>::max()
                                  << std::numeric_limits<int>::min() << " 295   648     ";
    }
    void formatLapsPenaltiesTexts() {
        QFETCH(int, laps);
        QFETCH(int, penalties);
        QFETCH(QString, text);
        QCOMPARE(formatLapsPenalties(laps, penalties), text);
    }

    // The row is always 50 characters: number (2) and 3 blanks, first text (15) and 1, second text
    // (15) and 2, third text (10) and 2. Longer texts lose their end, whereas the number loses its
    // leading digits: 123 reads 23.
    void formatEntrantRowTexts_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << 3 << "Kowalski"
                               << "Jan"
                               << "PL123"
                               << " 3   Kowalski        Jan              PL123       ";
        // Number 0 leaves its column blank, and surrounding blanks and tabs are trimmed before a
        // text is padded.
        QTest::newRow("no number, trimmed") << 0 << " \tNowak "
                                            << " Zoë"
                                            << "  L "
                                            << "     Nowak           Zoë              L           ";
        QTest::newRow("cut") << 123 << "Abcdefghijklmnopqrst"
                             << "Żółćżółćżółćżółćż"
                             << "12345678901234"
                             << "23   Abcdefghijklmno Żółćżółćżółćżół  1234567890  ";
    }
    void formatEntrantRowTexts() {
        QFETCH(int, number);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(QString, text);
        const QString row = formatEntrantRow(number, a, b, c);
        QCOMPARE(row.size(), 50);
        QCOMPARE(row, text);
    }

    // One integer holds two kinds of value. From 1 to 99 it is a position in the list, and from
    // 100 up it is the transponder number itself, printed as it stands. Zero, negatives and
    // positions past the end give an empty text; with four entries, the last valid position is 3.
    void transponderTexts_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("list 1") << 1 << "A1 101";
        QTest::newRow("list 2") << 2 << "A5 205";
        QTest::newRow("list last") << 3 << "B2 300";
        QTest::newRow("at end of list") << 4 << "";
        QTest::newRow("99") << 99 << "";
        QTest::newRow("number 100") << 100 << "100";
        QTest::newRow("number 350") << 350 << "350";
        QTest::newRow("negative") << -1 << "";
        QTest::newRow("int min") << std::numeric_limits<int>::min() << "";
        QTest::newRow("int max") << std::numeric_limits<int>::max() << "2147483647";
    }
    void transponderTexts() {
        QFETCH(int, value);
        QFETCH(QString, text);
        CompetitorRecord &r = c->groups[2][4];
        r.transponder[1] = value;
        QCOMPARE(transponderText(r, 1, transponders), text);
    }

    void transponderLookupStaysInside() {
        const CompetitorRecord &r = c->groups[2][4];
        // The record is valid here; it is the index of the transponder within it that lies
        // outside.
        QCOMPARE(transponderText(r, 5, transponders), QString());
        QCOMPARE(transponderText(r, -1, transponders), QString());
        // The record comes from the table through the list row, which stays inside it.
        QCOMPARE(listRowCells(*c, 8, 1, transponders)[5], QString(" "));
        QCOMPARE(listRowCells(*c, 1, 16, transponders)[5], QString(" "));
        c->groups[1][1].transponder[0] = 1;
        // A stored position is checked against the list actually passed in: with only the blank
        // entry, position 1 is already past the end.
        QCOMPARE(transponderText(c->groups[1][1], 0, QStringList{blanks(12)}), QString());
    }

    // The text fills 40 characters: 16 for the frequency, 3 blanks, 12 for the right-aligned
    // transponder and 9 blanks. A stored frequency is a position in a table, so 17 prints channel
    // 1 with 26.965. Either half goes blank by itself when its value cannot be shown.
    void radioColumns_data() {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("transponder");
        QTest::addColumn<QString>("text");
        QTest::newRow("channel and list")
            << 17 << 2 << "   1- 26.965 MHz" + blanks(3) + "      A5 205" + blanks(9);
        QTest::newRow("heading") << 50 << 12345
                                 << "     Syn A35 MHz" + blanks(3) + "       12345" + blanks(9);
        QTest::newRow("none") << 0 << 0 << blanks(40);
        QTest::newRow("out of range") << 241 << -7 << blanks(40);
        QTest::newRow("huge") << std::numeric_limits<int>::min() << 77 << blanks(40);
    }
    void radioColumns() {
        QFETCH(int, frequency);
        QFETCH(int, transponder);
        QFETCH(QString, text);
        CompetitorRecord &r = c->groups[1][3];
        r.frequency[0] = frequency;
        r.transponder[0] = transponder;
        QCOMPARE(formatRadioColumns(r, transponders), text);
    }

    void listRowAsTheBoardWritesIt() {
        CompetitorRecord &r = c->groups[2][3];
        r.surname.assign(encodeCp1250(QString::fromUtf8("Wiśniewski")));
        r.firstName.assign(QByteArray(32, 'x'));
        // Seventeen digits are stored, but the cell is expected to show sixteen.
        r.licenceNo.assign("12345678901234567");
        r.frequency[0] = 17;
        r.transponder[0] = 1;
        r.status[0] = 0;
        const ListRowCells cells = listRowCells(*c, 2, 3, transponders);
        QCOMPARE(cells[0], QString("3"));
        QCOMPARE(cells[1], QString::fromUtf8(" Wiśniewski"));
        QCOMPARE(cells[2], " " + QString(32, 'x'));
        QCOMPARE(cells[3], QString(" 1234567890123456"));
        // The list cell shows the bare frequency, without the channel number and MHz that
        // formatRadioColumns() adds.
        QCOMPARE(cells[4], QString("  26.965"));
        QCOMPARE(cells[5], QString("A1 101 "));

        r.frequency[0] = 50;
        r.transponder[0] = 0;
        QCOMPARE(listRowCells(*c, 2, 3, transponders)[4], QString(" Syn A35"));
        QCOMPARE(listRowCells(*c, 2, 3, transponders)[5], QString(" "));
        // 400 lies outside the frequency table, so the cell falls back to a single blank.
        r.frequency[0] = 400;
        QCOMPARE(listRowCells(*c, 2, 3, transponders)[4], QString(" "));

        // A blank surname empties the slot, stored results or not; drawing it writes nothing.
        r.surname.assign("   ");
        // An empty cell is one blank, not an empty string, so the whole row is compared with an
        // array filled that way. Number, frequency and transponder cells must vanish along with
        // the name.
        ListRowCells empty;
        empty.fill(" ");
        QCOMPARE(listRowCells(*c, 2, 3, transponders), empty);
        QCOMPARE(r.status[0], 0);
        QCOMPARE(listRowCells(*c, 2, 16, transponders), empty);
    }

    // Group 0 is the final. Only mode 1 gives it a different length from the other groups, 12 rows
    // against 15.
    void listRowsPerMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("rows");
        QTest::newRow("V final") << 1 << 0 << 12;
        QTest::newRow("V group") << 1 << 3 << 15;
        QTest::newRow("O final") << 2 << 0 << 10;
        QTest::newRow("O group") << 2 << 1 << 10;
        QTest::newRow("H") << 3 << 1 << 8;
    }
    void listRowsPerMode() {
        QFETCH(int, mode);
        QFETCH(int, group);
        QFETCH(int, rows);
        QCOMPARE(listRowCount(mode, group), rows);
        // Mode 3 offers two groups; the other modes offer all seven, 0 to 6.
        QCOMPARE(offeredGroups(mode).size(), mode == 3 ? size_t(2) : size_t(7));
    }
};

QBX_TEST_CLASS(TestCalc)
#include "test_calc.moc"
