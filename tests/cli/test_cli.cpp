/*
 * Runs the qbxreport program as a child process and checks its exit code, its two output streams
 * and the files it leaves. A case builds or picks a results file, passes arguments to qbxreport()
 * and compares the returned Run; PDFs are read back as text. Exit code 0 stands for success, 1 for
 * work that failed and 2 for refused arguments. initTestCase() has to come first, since later
 * cases use the configuration and the odd input files it puts in the shared temporary folder.
 * Cases that simulate a full disk or aim the output at an input work in a temporary folder of
 * their own.
 */
#include "classdata.h"
#include "fixtures.h"
#include "pdftext.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <numeric>

using namespace qbx;
using qbxtest::emptyTable;
using qbxtest::entrant;
using qbxtest::pdfText;

namespace {

// What one child left behind. exitCode is -1 for a process that crashed, a value no case expects,
// so a crash fails the exit code check.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
    // The raw standard output. Decoding to QString replaces bytes that are not valid UTF-8, so
    // PDFs and byte for byte comparisons take this and not out.
    QByteArray outBytes;
};

// How a run is confined: a file size limit makes every write past it fail with EFBIG, as a
// full disk fails them, and needs no root (SIGXFSZ is ignored so that the write returns);
// the standard output may go to a file such as /dev/full.
struct Confinement {
    // In bytes, for each file the child writes. RLIM_INFINITY installs no limit and leaves SIGXFSZ
    // alone.
    rlim_t fileSizeLimit = RLIM_INFINITY;
    // Empty keeps the output on a pipe that the test reads. With a path set, out and outBytes of
    // the Run stay empty.
    QString standardOutput;
};

// Starts the program, waits up to 30 seconds and collects both streams. The redirection and the
// limit have to be set before start(), because they take effect when the child is created.
Run qbxreport(const QStringList &arguments, const Confinement &confinement = {}) {
    QProcess p;
    if (!confinement.standardOutput.isEmpty())
        p.setStandardOutputFile(confinement.standardOutput);
    if (confinement.fileSizeLimit != RLIM_INFINITY) {
        const rlim_t size = confinement.fileSizeLimit;
        // The modifier runs in the child between fork and exec, so the limit binds the program and
        // not the test process. An ignored signal stays ignored across exec, which carries SIG_IGN
        // over into the program.
        p.setChildProcessModifier([size] {
            // Soft and hard limit are equal, so an unprivileged child cannot raise its limit
            // again.
            const rlimit limit{size, size};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);
        });
    }
    p.start(QStringLiteral(QBXREPORT), arguments);
    p.waitForFinished(30000);
    const QByteArray out = p.readAllStandardOutput();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(out),
            QString::fromUtf8(p.readAllStandardError()), out};
}

// A file that cannot be opened gives a marker text and not an empty array, so it can be told from
// a file that is there but empty.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Everything in a folder, hidden temporaries included.
QStringList entries(const QString &folder) {
    // The order by name makes two listings of an unchanged folder equal. System adds entries such
    // as pipes and broken links.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The text comes from strerror() and not from a literal, so the expected message follows the
// system and its locale.
QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

const QString sampleV = QStringLiteral(QBX_BIN_DIR "/DANE/") + gen::sampleFileName(ModeV);
// Complete but for the results file and -o, which each case adds.
const QStringList heatReport{"--report", "heat", "--group", "1", "--heat", "1"};

} // namespace

class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Path of the valid configuration that initTestCase() writes. Cases pass it with --config so
    // that the file beside the program does not decide their outcome.
    QString config;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        config = dir.filePath("konfig.da0");
        QVERIFY(gen::writeFile(config, gen::encodeConfig(gen::sampleConfig())));
        // The pipe and the folder carry the endings of results files, so they get past the check
        // of the name and the errors() rows reach the check of what kind of file was opened.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.daV")).constData(), 0600), 0);
        QVERIFY(QDir(dir.path()).mkdir("folder.daH"));
        QVERIFY(gen::writeFile(dir.filePath("short.daO"), QByteArray(4000, '\0')));
    }

    void listShowsTheBoardCells() {
        gen::GroupTable t = emptyTable();
        t[0][0].firstName.assign("QBX-V3.5");
        // Slot 0 of a group is no competitor but carries data of the group, and slot 0 of group 0
        // the class name. The progress is not listed as stored: 13 comes out as 16.
        t[1][0].heatProgress = 13;
        CompetitorRecord &a =
            entrant(t, 1, 2, QString::fromUtf8("Żółć"), QString::fromUtf8("Łucja"));
        // 17 characters, one more than the listing shows: the expected cell ends with the 16th, a
        // 6.
        a.licenceNo.assign("12345678901234567");
        // The record holds a number that the listing turns into a frequency: 17 comes out as
        // 26.965.
        a.frequency[0] = 17;
        a.transponder[0] = 4711;
        entrant(t, 1, 3, "   ", "Ghost").status[0] = 5; // blank surname: an empty slot
        entrant(t, 0, 13, "Hidden", "Row");             // the final shows 12 rows in mode V
        const QString file = dir.filePath("list.daV");
        QVERIFY(gen::writeFile(file, gen::encodeResultsFile(t)));

        const Run run = qbxreport({"--list", file, "--config", config});
        QCOMPARE(run.exitCode, 0);
        QStringList lines = run.out.split('\n');
        QCOMPARE(lines.value(0), QString("class: QBX-V3.5"));
        QCOMPARE(lines.value(1), QString("mode: V"));
        // No row follows this heading, because the only competitor of the final stands in row 13,
        // past the 12 shown.
        QCOMPARE(lines.value(2), QString("group 0 progress 0"));
        QCOMPARE(lines.value(3), QString("group 1 progress 16"));
        QCOMPARE(lines.value(4),
                 QString::fromUtf8("2| Żółć| Łucja| 1234567890123456|  26.965|4711 "));
        // The next group comes right after one row, so the slot with the blank surname gave none,
        // although it has a first name and a status.
        QCOMPARE(lines.value(5), QString("group 2 progress 0"));
        QCOMPARE(lines.mid(6, 5), (QStringList{"group 3 progress 0", "group 4 progress 0",
                                               "group 5 progress 0", "group 6 progress 0", ""}));
        QVERIFY(run.err.isEmpty());
    }

    void rankingAsCsv() {
        gen::GroupTable t = emptyTable();
        t[0][0].firstName.assign("QBX-H1");
        CompetitorRecord &a = entrant(t, 1, 1, "Nowak, \"Jr\"", "Jan");
        // Times are fractions of a day, so this is 1.5 s, and the points are its milliseconds.
        // Entry 97 is read in the same unit: 0.002 s becomes the 2 in tie_sum.
        a.lapTime[98] = 1.5 / 86400.0; // 1500 points
        a.lapTime[97] = 0.002 / 86400.0;
        CompetitorRecord &b = entrant(t, 1, 4, "Kot", "Ala");
        // A negative status comes out as the total itself: -1000, with no heats counted and place
        // 0, though the row still has position 2.
        b.status[0] = -1000;
        const QString file = dir.filePath("rank.daH");
        QVERIFY(gen::writeFile(file, gen::encodeResultsFile(t)));

        const Run run = qbxreport({"--ranking", "1", "--config", config, file});
        QCOMPARE(run.exitCode, 0);
        // A field with a comma or a quote is enclosed in quotes and its inner quotes are doubled.
        // Rows end with CRLF, the last one included.
        QCOMPARE(run.out,
                 QString("position,place,group,start_no,surname,first_name,licence,total,heats,"
                         "laps,penalties,ride_time,tie_sum\r\n"
                         "1,1,1,1,\"Nowak, \"\"Jr\"\"\",Jan,,1500,1,0,0,,2\r\n"
                         "2,0,1,4,Kot,Ala,,-1000,,0,0,,0\r\n"));
    }

    // The statistics of a heat as a spreadsheet works them out from the crossing times of
    // every competitor: one CSV row each with laps, by start number.
    void statsOfTheSamples_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("heat");
        QTest::newRow("V group 1 heat 1") << int(ModeV) << 1 << 1;
        QTest::newRow("O group 2 heat 3") << int(ModeO) << 2 << 3;
        QTest::newRow("H group 1 heat 2") << int(ModeH) << 1 << 2;
    }
    // Compares the printed rows with figures computed here from the decoded records. The program
    // runs twice, to the standard output and with -o, and both have to give the same bytes.
    void statsOfTheSamples() {
        QFETCH(int, mode);
        QFETCH(int, group);
        QFETCH(int, heat);
        const QString file =
            QStringLiteral(QBX_BIN_DIR "/DANE/") + gen::sampleFileName(WorkMode(mode));
        const QString csv = dir.filePath("stats.csv");
        const Run run = qbxreport({"--stats", "--group", QString::number(group), "--heat",
                                   QString::number(heat), file, "--config", config});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(qbxreport({"--stats", "--group", QString::number(group), "--heat",
                           QString::number(heat), file, "-o", csv, "--config", config})
                    .exitCode == 0);
        QCOMPARE(readAll(csv), run.outBytes);
        QStringList lines = run.out.split(QStringLiteral("\r\n"));
        // The split leaves an empty string when the last row ends with CRLF. It is taken off
        // together with the header, so that only data rows remain in lines.
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.takeFirst(), QString("start_no,surname,first_name,laps,best_lap,"
                                            "best_lap_no,mean,median,std_dev,consistency,"
                                            "marked_laps"));
        // The records of the file, and every figure worked out here by hand.
        const auto decoded = decodeClass(readAll(file), mode);
        QVERIFY(decoded);
        const GroupTable &t = decoded->groups;
        QStringList expected;
        std::vector<int> bySlot;
        // Slot 0 is left out, as it carries group data and no competitor.
        for (int s = 1; s <= 15; ++s)
            bySlot.push_back(s);
        // A stable sort keeps slot order between competitors with equal start numbers.
        std::stable_sort(bySlot.begin(), bySlot.end(),
                         [&](int a, int b) { return t[group][a].startNo < t[group][b].startNo; });
        // Entries of lapTime that one heat takes up. In mode O heat 3 starts at 100 * 2 = 200 and
        // its lap i is at 200 + i; in mode V the same heat would start at 400.
        const int block = mode == ModeV ? 200 : 100;
        for (int s : bySlot) {
            const CompetitorRecord &r = t[group][s];
            // The lap count may exceed what the block can hold. In mode H entry 98 of a heat holds
            // its points and not a crossing, as rankingAsCsv() shows, so laps are read up to 97.
            int n = r.laps[heat - 1];
            if (mode == ModeH)
                n = std::min(n, 97);
            // A blank surname means an empty slot. Leaving out counts of 0 and below also keeps
            // the divisions by n valid.
            if (r.surname.isBlank() || n <= 0)
                continue;
            const int base = block * (heat - 1);
            // Crossing i of the heat in whole milliseconds. A marked lap is stored with 10 hours
            // added, so these are taken off a value above 10 / 24 of a day: 10 h and 20 s give
            // 20000. Rounding before any subtraction keeps the lap times whole as well.
            const auto ms = [&](int i) {
                double v = r.lapTime[base + i];
                if (v > 10.0 / 24)
                    v -= 10.0 / 24;
                return std::round(v * 86400000.0);
            };
            std::vector<double> laps;
            int marked = 0;
            for (int i = 1; i <= n; ++i) {
                // Crossings are running times, so a lap is the difference of two neighbours: 41200
                // after 20500 is a lap of 20700. Lap 1 counts from entry 0 of the block, except in
                // mode V, where it counts from zero.
                laps.push_back(ms(i) - (i == 1 && mode == ModeV ? 0 : ms(i - 1)));
                // The stored value is tested here, because ms() has already taken the 10 hours
                // off.
                marked += r.lapTime[base + i] > 10.0 / 24;
            }
            const double mean = std::accumulate(laps.begin(), laps.end(), 0.0) / n;
            double squares = 0;
            for (double l : laps)
                squares += (l - mean) * (l - mean);
            // Divided by n and not by n - 1, as the laps are the whole set and not a sample of it.
            // A single lap therefore gives 0.
            const double sd = std::sqrt(squares / n);
            std::vector<double> sorted = laps;
            std::sort(sorted.begin(), sorted.end());
            // Taken from a sorted copy, since laps has to keep its order for the number of the
            // best lap. Five laps give the value at index 2, four the mean of those at 1 and 2.
            const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
            // min_element returns the first of equal values, so the earlier lap wins a tie. Its
            // distance from the beginning plus 1 is the lap number.
            const auto best = std::min_element(laps.begin(), laps.end());
            const auto sec = [](double v) { return QString::number(v / 1000, 'f', 3); };
            // The order is that of the header. Times are in seconds with three decimals, and
            // consistency is a percentage: a deviation of 500 ms around a mean of 20000 ms gives
            // 97.5. The names are joined without CSV quoting, so this fits samples whose names
            // hold no comma or quote.
            expected << QStringList{QString::number(r.startNo),
                                    r.surname.text().trimmed(),
                                    r.firstName.text().trimmed(),
                                    QString::number(n),
                                    sec(*best),
                                    QString::number(best - laps.begin() + 1),
                                    sec(mean),
                                    sec(median),
                                    sec(sd),
                                    QString::number(100 * (1 - sd / mean), 'f', 1),
                                    QString::number(marked)}
                            .join(u',');
        }
        // Without this, an empty expectation would match an output without rows.
        QVERIFY(expected.size() > 3);
        QCOMPARE(lines, expected);
    }

    void statsUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no group") << QStringList{"--stats", "--heat", "1"};
        QTest::newRow("no heat") << QStringList{"--stats", "--group", "1"};
        QTest::newRow("group 7") << QStringList{"--stats", "--group", "7", "--heat", "1"};
        QTest::newRow("heat 0") << QStringList{"--stats", "--group", "1", "--heat", "0"};
        QTest::newRow("and a ranking")
            << QStringList{"--stats", "--group", "1", "--heat", "1", "--ranking", "0"};
    }
    // A readable sample and a valid configuration are given first, so what gets refused is the
    // row's own arguments.
    void statsUsageErrors() {
        QFETCH(QStringList, arguments);
        const Run run = qbxreport(QStringList{sampleV, "--config", config} + arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
    }

    void samplesAreReadable() {
        // There is no --config here: the program takes the configuration beside itself, and the
        // empty standard error shows that it found one.
        for (const QString &name : QDir(QBX_BIN_DIR "/DANE").entryList(QDir::Files)) {
            const QString file = QBX_BIN_DIR "/DANE/" + name;
            Run run = qbxreport({"--list", file});
            QCOMPARE(run.exitCode, 0);
            QVERIFY(run.out.startsWith("class: QBX-"));
            // A competitor's row has five bars, so more than 50 of them mean more than ten rows.
            QVERIFY2(run.out.count('|') > qsizetype(5) * 10, qPrintable(run.out));
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
            run = qbxreport({"--ranking", "0", file});
            QCOMPARE(run.exitCode, 0);
            // The header accounts for one CRLF, so a second one shows at least one ranked row.
            QVERIFY(run.out.count("\r\n") > 1);
        }
    }

    // An empty message leaves the exit code and the empty standard output as the only checks. The
    // usage rows name a.daV, which no case creates, so code 2 instead of 1 shows that the
    // arguments are judged before the file is read.
    void errors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // The file does not exist, yet the complaint is about the extension: the name is checked
        // before anything is opened, and DAV in capitals does not pass for daV.
        QTest::newRow("extension")
            << QStringList{"--list", "x.DAV"} << 1
            << QString::fromUtf8(
                   "qbxreport: Błęd rozszeżenia pliku x.DAV Dane z pliku nie są wczytane.\n");
        QTest::newRow("missing")
            << QStringList{"--list", "/nonexistent/a.daO"} << 1
            << QString("qbxreport: Blad odczytu /nonexistent/a.daO: No such file or directory\n");
        // Neither blocks: the file is checked through what was opened.
        QTest::newRow("pipe") << QStringList{"--list", dir.filePath("pipe.daV")} << 1
                              << QString("qbxreport: Blad odczytu " + dir.filePath("pipe.daV") +
                                         ": it is not a regular file\n");
        QTest::newRow("folder") << QStringList{"--list", dir.filePath("folder.daH")} << 1
                                << QString("qbxreport: Blad odczytu " + dir.filePath("folder.daH") +
                                           ": it is a folder\n");
        QTest::newRow("too short")
            << QStringList{"--list", dir.filePath("short.daO")} << 1
            << QString("qbxreport: Blad odczytu " + dir.filePath("short.daO") +
                       ": 4000 bytes, a results file has 404096\n");
        QTest::newRow("no action") << QStringList{"a.daV"} << 2 << QString();
        QTest::newRow("two files") << QStringList{"--list", "a.daV", "b.daV"} << 2 << QString();
        QTest::newRow("bad selector") << QStringList{"--ranking", "7", "a.daV"} << 2 << QString();
        QTest::newRow("unknown option") << QStringList{"--lst", "a.daV"} << 2 << QString();
        // Watching writes files: the standard output carries the line of each round.
        const QString watchWrites("qbxreport: --watch writes files again and again: give -o OUT, "
                                  "--all DIR or --html DIR\n");
        QTest::newRow("watch the list")
            << QStringList{"--watch", "--list", "a.daV"} << 2 << watchWrites;
        QTest::newRow("watch the ranking")
            << QStringList{"--watch", "--ranking", "0", "a.daV"} << 2 << watchWrites;
        QTest::newRow("watch without a command")
            << QStringList{"--watch", "a.daV"} << 2 << QString();
        // Lacks nothing but --group. The rows below add it with further arguments, and the bare
        // list is the row without a group.
        const QStringList startList{"a.daV", "--report", "start-list", "-o", "a.pdf"};
        QTest::newRow("bad report")
            << QStringList{"a.daV", "--report", "results", "-o", "a.pdf"} << 2
            << QString("start-list, heat, final, summary, before-final, laps or analysis");
        QTest::newRow("no output")
            << QStringList{"a.daV", "--report", "start-list", "--group", "1"} << 2 << QString();
        QTest::newRow("group 7") << startList + QStringList{"--group", "7"} << 2 << QString();
        QTest::newRow("no group") << startList << 2 << QString();
        QTest::newRow("heat 0") << QStringList{"a.daV",  "--report", "heat", "--group", "1",
                                               "--heat", "0",        "-o",   "a.pdf"}
                                << 2 << QString();
        QTest::newRow("heat 5") << QStringList{"a.daV",  "--report", "heat", "--group", "1",
                                               "--heat", "5",        "-o",   "a.pdf"}
                                << 2 << QString();
        // With the group added the command is complete, so the sixth --comment is what gets it
        // refused.
        QStringList sixComments = startList + QStringList{"--group", "1"};
        for (int i = 0; i < 6; ++i)
            sixComments << "--comment"
                        << "c";
        QTest::newRow("six comments") << sixComments << 2 << QString();
        QTest::newRow("bad size") << startList + QStringList{"--group", "1", "--size", "large"} << 2
                                  << QString();
        // These arguments are valid, so the run fails only when it writes the output, with code 1
        // and not 2.
        QTest::newRow("unwritable output")
            << QStringList{QBX_BIN_DIR "/DANE/" + gen::sampleFileName(ModeV), "--report", "final",
                           "-o", "/nonexistent/dir/a.pdf"}
            << 1 << QString("the report was not printed");
    }
    void errors() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run run = qbxreport(arguments + QStringList{"--config", config});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY(run.out.isEmpty());
        if (!message.isEmpty())
            QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // The PDF's text positions in points of 25.4 / 72 mm. The entrant row starts at 16 mm, the
    // signature at 120 mm and 6 layout mm below the last line: one row ends at 71 and the
    // comment block adds 45 in normal size (122 mm); small is compact and has no comments:
    // 0.7 x (64 + 6) = 49 mm.
    void reportPdfPutsTextsAtTheirMillimetres_data() {
        QTest::addColumn<std::int32_t>("configSize");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<double>("signatureTop");
        QTest::newRow("normal") << printSizeNormal << QStringList{} << 122.0;
        QTest::newRow("small from the configuration") << printSizeSmall << QStringList{} << 49.0;
        // The configuration asks for small, yet the signature has to stand where the first row has
        // it.
        QTest::newRow("size option wins")
            << printSizeSmall << QStringList{"--size", "normal"} << 122.0;
    }
    // Prints a start list with a single entrant, has pdftotext report the box of each word and
    // compares the positions in millimetres.
    void reportPdfPutsTextsAtTheirMillimetres() {
        QFETCH(std::int32_t, configSize);
        QFETCH(QStringList, extra);
        QFETCH(double, signatureTop);
        // The size is part of the name, so a row cannot pick up the configuration of another size.
        // The two rows with the small size write the same file with the same contents.
        const QString configPath = dir.filePath(QString("size%1.da0").arg(configSize));
        QVERIFY(gen::writeFile(configPath, gen::encodeConfig(gen::sampleConfig(configSize))));
        gen::GroupTable t = emptyTable();
        t[0][0].firstName.assign("QBX-V3.5");
        t[2][0].firstName.assign("V3.5");
        entrant(t, 2, 12, "Kowalski", "Jan");
        const QString file = dir.filePath("pdf.daV");
        QVERIFY(gen::writeFile(file, gen::encodeResultsFile(t)));
        const QString pdf = dir.filePath("start.pdf");
        const Run run = qbxreport(QStringList{file, "--report", "start-list", "--group", "2", "-o",
                                              pdf, "--config", configPath} +
                                  extra);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));

        QProcess p;
        p.start("pdftotext", {"-bbox", pdf, "-"});
        // This is also false when pdftotext cannot be started.
        QVERIFY(p.waitForFinished(30000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        const auto wordBox = [&](const QString &word) {
            // The raw string needs a delimiter of its own, because the pattern contains a
            // parenthesis followed by a quote, which would end a plain one. The tag ends on both
            // sides of the word make it match whole, so 12 is not found inside 120.
            const QRegularExpression re(
                QString(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>%1</word>)re").arg(word));
            const QRegularExpressionMatch m = re.match(html);
            // A point is 1/72 inch, so 45.35 points are 16.0 mm. A word that is not found gives -1
            // for both values, far enough from each expected position to fail the check.
            return m.hasMatch() ? QPointF(m.captured(1).toDouble() * 25.4 / 72,
                                          m.captured(2).toDouble() * 25.4 / 72)
                                : QPointF(-1, -1);
        };
        const QPointF number = wordBox("12");
        QVERIFY2(std::abs(number.x() - 16.0) < 0.3, qPrintable(QString::number(number.x())));
        const QPointF surname = wordBox("Kowalski");
        // At this size a character is 1/12 inch wide, so five of them put the surname 10.58 mm to
        // the right of the number, at 26.58 mm.
        QVERIFY2(std::abs(surname.x() - (16.0 + 5 * 25.4 / 12)) < 0.3,
                 qPrintable(QString::number(surname.x()))); // character 6 at 10 pt
        const QPointF signature = wordBox("Podpis");
        QVERIFY2(std::abs(signature.x() - 120.0) < 0.3, qPrintable(QString::number(signature.x())));
        QVERIFY2(std::abs(signature.y() - signatureTop) < 1.0,
                 qPrintable(QString::number(signature.y())));
    }

    void newReportsToPdf_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("title");
        QTest::newRow("summary") << QStringList{"--report", "summary", "--group", "1"}
                                 << QStringLiteral("wyniki");
        QTest::newRow("before final")
            << QStringList{"--report", "before-final"} << QString::fromUtf8("lista przed finałem");
        QTest::newRow("laps") << QStringList{"--report", "laps", "--group", "1",
                                             "--slot",   "1",    "--heat",  "1"}
                              << QString::fromUtf8("czasy okrążeń");
        QTest::newRow("analysis") << QStringList{"--report", "analysis", "--group",
                                                 "2",        "--heat",   "3"}
                                  << QString::fromUtf8("Pozycje po okrążeniach");
    }
    void newReportsToPdf() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, title);
        const QString pdf = dir.filePath("new.pdf");
        // The rows share this name. Without the removal, a run that wrote nothing would be judged
        // by the PDF of the row before.
        QFile::remove(pdf);
        const Run run = qbxreport(QStringList{QBX_BIN_DIR "/DANE/" + gen::sampleFileName(ModeO)} +
                                  arguments + QStringList{"-o", pdf, "--config", config});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(title), qPrintable(text));
    }

    void newReportUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("summary without group") << QStringList{"--report", "summary"};
        QTest::newRow("before final with group")
            << QStringList{"--report", "before-final", "--group", "1"};
        QTest::newRow("laps without slot")
            << QStringList{"--report", "laps", "--group", "1", "--heat", "1"};
        QTest::newRow("laps slot 16")
            << QStringList{"--report", "laps", "--group", "1", "--slot", "16", "--heat", "1"};
        QTest::newRow("slot on a summary")
            << QStringList{"--report", "summary", "--group", "1", "--slot", "2"};
        QTest::newRow("all and report") << QStringList{"--all", "x", "--report", "before-final"};
        QTest::newRow("analysis without heat")
            << QStringList{"--report", "analysis", "--group", "1"};
        QTest::newRow("analysis heat 5")
            << QStringList{"--report", "analysis", "--group", "1", "--heat", "5"};
    }
    // The output is given in advance, so that a missing -o cannot be the reason for the refusal.
    void newReportUsageErrors() {
        QFETCH(QStringList, arguments);
        const Run run =
            qbxreport(QStringList{"a.daV", "-o", "a.pdf", "--config", config} + arguments);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
    }

    // The final group in mode H is ranked alone: its competitor in slot 1 gets the row, not
    // the qualifier in slot 2 of group 1.
    void summaryOfTheModeHFinalGroupRanksItAlone() {
        gen::GroupTable t = emptyTable();
        t[0][0].firstName.assign("H1");
        // Entry 98 holds the points of the first heat: 40 here against 50 for the qualifier, who
        // would stand first if both groups were ranked together.
        entrant(t, 0, 1, "Finalista").lapTime[98] = 0.04 / 86400.0;
        entrant(t, 1, 2, "Eliminator").lapTime[98] = 0.05 / 86400.0;
        entrant(t, 2, 1, "Drugi"); // two groups: the final group has heats and a summary
        const QString file = dir.filePath("final.daH");
        QVERIFY(gen::writeFile(file, gen::encodeResultsFile(t)));
        const QString pdf = dir.filePath("final-summary.pdf");
        const Run run =
            qbxreport({file, "--report", "summary", "--group", "0", "-o", pdf, "--config", config});
        QCOMPARE(run.exitCode, 0);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QString::fromUtf8("grupa finałowa")), qPrintable(text));
        QVERIFY2(text.contains("Finalista") && !text.contains("Eliminator"), qPrintable(text));
    }

    // Into a directory that does not exist yet; every listed file is a PDF there, and nothing
    // else is written.
    void allWritesTheOfferedReports() {
        for (const QString &name : QDir(QBX_BIN_DIR "/DANE").entryList(QDir::Files)) {
            // Each sample gets its own folder, as names such as summary-g1.pdf recur from one
            // sample to the next and would mix.
            const QString out = dir.filePath("all/" + name);
            const Run run =
                qbxreport({QBX_BIN_DIR "/DANE/" + name, "--all", out, "--config", config});
            QCOMPARE(run.exitCode, 0);
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
            QStringList listed = run.out.split('\n', Qt::SkipEmptyParts);
            // The size is checked through the path as printed. After that the bare file name is
            // kept, to be compared with the folder.
            for (QString &path : listed) {
                QVERIFY2(QFileInfo(path).size() > 1000, qPrintable(path));
                path = QFileInfo(path).fileName();
            }
            QStringList written = QDir(out).entryList(QDir::Files);
            listed.sort();
            // This fails both for a file that was written but not listed and for one that was
            // listed but not written.
            QCOMPARE(written, listed);
            for (const char *expected :
                 {"start-list-g1.pdf", "summary-g1.pdf", "heat-g1-h1.pdf", "analysis-g1-h1.pdf"})
                QVERIFY2(listed.contains(expected), qPrintable(listed.join(' ')));
            if (!name.endsWith(".daH")) // the final group of modes V and O is a final
                QVERIFY(listed.contains("before-final.pdf"));
            QVERIFY(pdfText(QDir(out).filePath("summary-g1.pdf")).contains("wyniki"));
        }
    }

    // Whatever leads to the results file or the configuration read, the run stops before it
    // writes anything: by its name, a symbolic link or a hard link, for a PDF and for text.
    void outputsThatAreInputsAreRefused_data() {
        QTest::addColumn<QStringList>("action");
        QTest::addColumn<QString>("output"); // in the fixture folder, or absolute
        QTest::addColumn<bool>("withConfig");
        QTest::newRow("results file") << heatReport << QString("class.daV") << true;
        QTest::newRow("configuration") << heatReport << QString("konfig.da0") << true;
        QTest::newRow("link to the results file") << heatReport << QString("results.pdf") << true;
        QTest::newRow("link to the configuration") << heatReport << QString("config.pdf") << true;
        QTest::newRow("hard link to the results file")
            << heatReport << QString("hard-results.pdf") << true;
        QTest::newRow("hard link to the configuration")
            << heatReport << QString("hard-config.pdf") << true;
        // Without --config the program reads the configuration beside itself, so that file is an
        // input too.
        QTest::newRow("configuration beside the program")
            << heatReport << QString(QBX_BIN_DIR "/konfig.da0") << false;
        QTest::newRow("list onto the results file")
            << QStringList{"--list"} << QString("results.pdf") << true;
        QTest::newRow("ranking onto the configuration")
            << QStringList{"--ranking", "0"} << QString("hard-config.pdf") << true;
    }
    // Copies the inputs into a fresh folder, adds the links and records bytes and names before the
    // run. The refused run has to leave all of that unchanged.
    void outputsThatAreInputsAreRefused() {
        QFETCH(QStringList, action);
        QFETCH(QString, output);
        QFETCH(bool, withConfig);
        QTemporaryDir d;
        const QDir f(d.path());
        const QString results = f.filePath("class.daV");
        const QString configuration = f.filePath("konfig.da0");
        QVERIFY(QFile::copy(sampleV, results));
        QVERIFY(QFile::copy(config, configuration));
        // The target is relative and is resolved in the folder of the link, where the copy lies.
        QVERIFY(QFile::link("class.daV", f.filePath("results.pdf")));
        QVERIFY(QFile::link("konfig.da0", f.filePath("config.pdf")));
        // Hard links are made with the system call link(). Such a name does not lead back to
        // another path as a symbolic link does, so it can be recognised only by the identity of
        // the file.
        for (const auto &[from, to] : {std::pair{results, f.filePath("hard-results.pdf")},
                                       std::pair{configuration, f.filePath("hard-config.pdf")}})
            QVERIFY(::link(QFile::encodeName(from).constData(),
                           QFile::encodeName(to).constData()) == 0);
        const QString besideProgram = QBX_BIN_DIR "/konfig.da0";
        const QByteArray resultsBytes = readAll(results), configBytes = readAll(configuration),
                         besideBytes = readAll(besideProgram);
        const QStringList before = entries(d.path());

        // filePath() returns an absolute name unchanged, which the row with the configuration
        // beside the program relies on.
        QStringList arguments =
            QStringList{results} + action + QStringList{"-o", f.filePath(output)};
        if (withConfig)
            arguments << "--config" << configuration;
        const Run run = qbxreport(arguments);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("and is not written"), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(readAll(results), resultsBytes);
        QCOMPARE(readAll(configuration), configBytes);
        QCOMPARE(readAll(besideProgram), besideBytes);
        // Hidden entries are part of the listing, so a temporary file left behind would show up
        // here.
        QCOMPARE(entries(d.path()), before);
    }

    // A device that takes no byte: every output fails with the system's reason, also the
    // standard output of the text commands.
    void fullDeviceFails_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("standardOutput");
        QTest::newRow("report -o") << heatReport + QStringList{"-o", "/dev/full"} << QString();
        QTest::newRow("list -o") << QStringList{"--list", "-o", "/dev/full"} << QString();
        QTest::newRow("ranking -o")
            << QStringList{"--ranking", "0", "-o", "/dev/full"} << QString();
        // Without -o the text goes to the standard output, and Confinement makes that the full
        // device itself.
        QTest::newRow("list > /dev/full") << QStringList{"--list"} << QString("/dev/full");
        QTest::newRow("ranking > /dev/full")
            << QStringList{"--ranking", "0"} << QString("/dev/full");
    }
    void fullDeviceFails() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, standardOutput);
        Confinement confinement;
        confinement.standardOutput = standardOutput;
        const Run run =
            qbxreport(QStringList{sampleV, "--config", config} + arguments, confinement);
        QCOMPARE(run.exitCode, 1);
        // Standard error stays on its pipe even when the standard output is the full device, so
        // the reason can still be read.
        QVERIFY2(run.err.contains(reason(ENOSPC)), qPrintable(run.err));
    }

    // Writes fail past a few KiB, as on a full disk: the run fails with the reason, an earlier
    // PDF of that name stays byte for byte, and no temporary or partial file is left.
    void fullDiskKeepsTheEarlierFile_data() {
        QTest::addColumn<bool>("earlierFile");
        QTest::newRow("earlier PDF") << true;
        QTest::newRow("new file") << false;
    }
    void fullDiskKeepsTheEarlierFile() {
        QFETCH(bool, earlierFile);
        QTemporaryDir d;
        const QString pdf = d.filePath("heat.pdf");
        const QStringList arguments =
            QStringList{sampleV, "--config", config, "-o", pdf} + heatReport;
        QByteArray earlier;
        // Printed without the limit and read once as a PDF, so that what has to survive the second
        // run is known to be a good report.
        if (earlierFile) {
            QCOMPARE(qbxreport(arguments).exitCode, 0);
            earlier = readAll(pdf);
            QVERIFY(pdfText(pdf).contains("wyniki"));
        }
        Confinement confinement;
        confinement.fileSizeLimit = 4096; // below any report
        const Run run = qbxreport(arguments, confinement);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(pdf) && run.err.contains(reason(EFBIG)), qPrintable(run.err));
        // The folder holds the earlier PDF alone or nothing at all. A leftover under another name,
        // a hidden one included, would break this.
        QCOMPARE(entries(d.path()), earlierFile ? QStringList{"heat.pdf"} : QStringList{});
        if (earlierFile)
            QVERIFY(readAll(pdf) == earlier);
    }

    // --all goes on past the files that fail: with the limit at the median size of the
    // reports, those above it are named on standard error and absent, those below it are
    // listed and complete.
    void allUnderAFullDiskNamesEachFailure() {
        QTemporaryDir d;
        const QString unlimited = d.filePath("unlimited"), limited = d.filePath("limited");
        QCOMPARE(qbxreport({sampleV, "--all", unlimited, "--config", config}).exitCode, 0);
        std::vector<std::pair<qint64, QString>> sizes;
        for (const QFileInfo &info : QDir(unlimited).entryInfoList(QDir::Files))
            sizes.emplace_back(info.size(), info.fileName());
        std::sort(sizes.begin(), sizes.end());
        QVERIFY(sizes.size() > 4);
        // With sizes 10, 20, 30, 40 and 50 the limit is the third, 30. Three files then fit,
        // because one of exactly the limit can still be written, and two fail.
        const qint64 limit = sizes[sizes.size() / 2].first;
        QStringList fit, failed;
        for (const auto &[size, name] : sizes)
            (size <= limit ? fit : failed) << name;
        // If no size lay above the median, no file would fail and the limited run would prove
        // nothing.
        QVERIFY(!fit.isEmpty() && !failed.isEmpty());

        // The folder is made beforehand, so --all also has to accept one that exists.
        QVERIFY(QDir().mkpath(limited));
        Confinement confinement;
        confinement.fileSizeLimit = rlim_t(limit);
        const Run run = qbxreport({sampleV, "--all", limited, "--config", config}, confinement);
        QCOMPARE(run.exitCode, 1);
        QStringList listed = run.out.split('\n', Qt::SkipEmptyParts);
        for (QString &path : listed)
            path = QFileInfo(path).fileName();
        // The names in fit are still in order of size, so both lists are brought into order by
        // name before they are compared.
        listed.sort();
        fit.sort();
        QCOMPARE(listed, fit);
        QCOMPARE(entries(limited), fit);
        for (const QString &name : fit) {
            const QString text = pdfText(QDir(limited).filePath(name));
            QVERIFY2(text.contains("V3.5"), qPrintable(name));
            // Equal text shows that a file which fits is complete and was not cut at the limit.
            QCOMPARE(text, pdfText(QDir(unlimited).filePath(name)));
        }
        for (const QString &name : failed)
            QVERIFY2(run.err.contains(QDir(limited).filePath(name) + " was not printed"),
                     qPrintable(name + '\n' + run.err));
    }

    // The same on a real file system that is full (a 64 KiB tmpfs in a mount namespace of
    // its own), when this user may make one.
    void fullFileSystemKeepsTheEarlierFile() {
        // Mounting needs root here, whereas the cases with a file size limit run for any user.
        if (::geteuid() != 0)
            QSKIP("needs root for a private tmpfs");
        QTemporaryDir d;
        const QString mountPoint = d.filePath("small");
        QVERIFY(QDir().mkpath(mountPoint));
        const QString earlier = d.filePath("earlier.pdf");
        // Made on the ordinary disk before the mount, so the script can copy it in and compare
        // with it afterwards.
        QCOMPARE(qbxreport(QStringList{sampleV, "--config", config, "-o", earlier} + heatReport)
                     .exitCode,
                 0);
        // In the namespace: mount, put the earlier PDF in, fill the rest, print over it.
        const QString script =
            QStringLiteral("m=$1; e=$2; shift 2\n"
                           "mount -t tmpfs -o size=64k tmpfs \"$m\" 2>/dev/null || exit 77\n"
                           "cp \"$e\" \"$m/heat.pdf\" || exit 78\n"
                           "dd if=/dev/zero of=\"$m/fill\" bs=1024 2>/dev/null\n"
                           "\"$@\"; echo \"exit $?\"\n"
                           "cmp -s \"$e\" \"$m/heat.pdf\" && echo intact\n"
                           "ls -A \"$m\"\n");
        QProcess p;
        // The sh after the script becomes $0, so $1 is the mount point and $2 the earlier PDF;
        // after the shift, "$@" is the whole qbxreport command. dd ends with an error once the
        // device is full, and the script goes on regardless. The mount belongs to the namespace
        // and goes away with its last process.
        p.start("unshare",
                QStringList{"-m", "sh", "-c", script, "sh", mountPoint, earlier, QBXREPORT, sampleV,
                            "--config", config, "-o", mountPoint + "/heat.pdf"} +
                    heatReport);
        if (!p.waitForStarted())
            QSKIP("no unshare");
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // 77 is the script's sign that the mount failed. A refused namespace shows as a message
        // from unshare itself. Other failures, such as 78 for the copy, are not skipped and fail
        // the next check.
        if (p.exitCode() == 77 || (p.exitCode() != 0 && err.startsWith("unshare")))
            QSKIP("cannot mount a private tmpfs here");
        QCOMPARE(p.exitCode(), 0);
        // The script prints the program's exit code, then intact if the earlier PDF is unchanged,
        // then the names on the device, hidden ones included. One comparison thus covers the
        // failure, the kept file and the absence of leftovers.
        QCOMPARE(out, QString("exit 1\nintact\nfill\nheat.pdf\n"));
        QVERIFY2(err.contains(reason(ENOSPC)), qPrintable(err));
    }

    // -o writes the very bytes the standard output gets.
    void textToFileIsTheStandardOutput_data() {
        QTest::addColumn<QStringList>("action");
        QTest::newRow("ranking") << QStringList{"--ranking", "0"};
        QTest::newRow("list") << QStringList{"--list"};
    }
    void textToFileIsTheStandardOutput() {
        QFETCH(QStringList, action);
        const QString file = dir.filePath("text.out");
        const QStringList arguments = QStringList{sampleV, "--config", config} + action;
        const Run toStdout = qbxreport(arguments);
        QCOMPARE(toStdout.exitCode, 0);
        const Run toFile = qbxreport(arguments + QStringList{"-o", file});
        QCOMPARE(toFile.exitCode, 0);
        QVERIFY(toFile.out.isEmpty() && toFile.err.isEmpty());
        // Rules out that two nearly empty outputs pass as equal.
        QVERIFY(toStdout.outBytes.size() > 100);
        QCOMPARE(readAll(file), toStdout.outBytes);
    }

    // A pipe cannot be renamed over: the PDF is copied into it whole.
    void pdfToTheStandardOutput() {
        // The standard output is the pipe to this test. The received bytes are saved to a file
        // afterwards, because pdfText() takes a path.
        const Run run =
            qbxreport(QStringList{sampleV, "--config", config, "-o", "/dev/stdout"} + heatReport);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        const QString pdf = dir.filePath("piped.pdf");
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(run.outBytes) == run.outBytes.size());
        // Writes out what QFile still buffers before pdfText() opens the file.
        f.close();
        QVERIFY(pdfText(pdf).contains("wyniki"));
    }

    void missingConfigurationIsReportedAndReadingGoesOn() {
        const QString file = QBX_BIN_DIR "/DANE/" + gen::sampleFileName(ModeV);
        // The path given with --config does not exist. That costs a message on standard error and
        // not the run: the exit code stays 0 and the listing is complete from its first line.
        const Run run = qbxreport({"--list", file, "--config", dir.filePath("none.da0")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.contains("BRAK ZBIORU KONFIGURACYJNEGO"));
        QVERIFY(run.out.startsWith("class: QBX-"));
    }
};

QBX_TEST_CLASS(TestCli)
#include "test_cli.moc"
