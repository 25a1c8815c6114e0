#include "fixtures.h"
#include "pdftext.h"
#include "testmain.h"
#include "watchline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace qbx;
using qbxtest::nextWatchLine;
using qbxtest::pdfText;

namespace {

// The timing program's ways of putting the next version into the file, in turn: in place in
// one write, in place record by record, truncated and written, a new file renamed over it.
// Arguments: FILE LOOP EVERY PAUSE SHORT VERSION...; after every EVERY-th version it pauses
// PAUSE seconds, after the others SHORT; LOOP 1 goes round the versions until killed.
const QString writerScript = QStringLiteral(R"sh(
f=$1 loop=$2 every=$3 pause=$4 short=$5; shift 5
i=0
while :; do
  for v in "$@"; do
    case $((i % 4)) in
      0) dd if="$v" of="$f" bs=404096 conv=notrunc status=none ;;
      1) dd if="$v" of="$f" bs=3608 conv=notrunc status=none ;;
      2) cat "$v" > "$f" ;;
      3) cp "$v" "$f.new" && mv "$f.new" "$f" ;;
    esac
    i=$((i + 1))
    if [ $((i % every)) -eq 0 ]; then sleep "$pause"; elif [ "$short" != 0 ]; then sleep "$short"; fi
  done
  [ "$loop" = 1 ] || exit 0
done
)sh");

struct Rhythm {
    bool loop = false;
    int every = 1;
    QString pause = QStringLiteral("0");
    QString shortPause = QStringLiteral("0");
};

// A writer process; killed when it goes out of scope.
class Writer {
public:
    Writer(const QString &file, const Rhythm &rhythm, const QStringList &versions) {
        process_.start(QStringLiteral("sh"),
                       QStringList{"-c", writerScript, "writer", file, rhythm.loop ? "1" : "0",
                                   QString::number(rhythm.every), rhythm.pause, rhythm.shortPause} +
                           versions);
        process_.waitForStarted();
    }
    ~Writer() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    bool finished(int ms) { return process_.waitForFinished(ms) && process_.exitCode() == 0; }

private:
    QProcess process_;
};

struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

QStringList withConfig(const QStringList &arguments, const QString &config) {
    return arguments + QStringList{"--config", config};
}

Run qbxreport(const QStringList &arguments) {
    QProcess p;
    p.start(QStringLiteral(QBXREPORT), arguments);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

// What qbxreport says of a file that did not hold still to be read.
QString keptChanging(const QString &file) {
    return "qbxreport: Blad odczytu " + file + ": the file kept changing while it was read\n";
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A class of `seed` with every qualifying group filled, so that two classes differ in each
// group and a mix of two shows in the list.
QByteArray classBytes(std::uint32_t seed) {
    gen::SimulationOptions options;
    options.qualifyingGroups = seed % 4 == 3 ? 3 : 6; // some with fewer reports
    return gen::encodeResultsFile(gen::simulateClass(ModeV, seed, options));
}

// Ends a watch by `signal`; whether it ended by itself with exit code 0.
bool stopCleanly(QProcess &watch, int signal) {
    ::kill(pid_t(watch.processId()), signal);
    return watch.waitForFinished(30000) && watch.exitStatus() == QProcess::NormalExit &&
           watch.exitCode() == 0;
}

QStringList visiblePdfs(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

QStringList everything(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestWatch : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString config;

    QString write(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        return gen::writeFile(path, bytes) ? path : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        config = write("konfig.da0", gen::encodeConfig(gen::sampleConfig()));
        QVERIFY(!config.isEmpty());
    }

    // The results file rewritten between two classes while qbxreport reads it, again and
    // again: every run prints one whole class, or fails saying why; never a mix of both.
    void readsWhileRewrittenAreWholeOrFail() {
        const QString a = write("a.daV", classBytes(21)), b = write("b.daV", classBytes(22));
        const Run listA = qbxreport(withConfig({"--list", a}, config));
        const Run listB = qbxreport(withConfig({"--list", b}, config));
        QCOMPARE(listA.exitCode, 0);
        QVERIFY(listA.out != listB.out);
        const QString file = write("live.daV", readAll(a));

        Rhythm bursts; // 15 rewrites as fast as the tools go, then a pause
        bursts.loop = true;
        bursts.every = 15;
        bursts.pause = QStringLiteral("0.15");
        Writer writer(file, bursts, {a, b});
        int whole[2] = {0, 0}, failed = 0;
        constexpr int runs = 96, together = 8;
        for (int started = 0; started < runs; started += together) {
            std::vector<std::unique_ptr<QProcess>> batch;
            for (int k = 0; k < together; ++k) {
                batch.push_back(std::make_unique<QProcess>());
                batch.back()->start(QStringLiteral(QBXREPORT),
                                    withConfig({"--list", file}, config));
            }
            for (const auto &p : batch) {
                QVERIFY(p->waitForFinished(30000));
                const QByteArray out = p->readAllStandardOutput();
                const QString err = QString::fromUtf8(p->readAllStandardError());
                if (p->exitCode() == 1 && out.isEmpty() && err == keptChanging(file))
                    ++failed;
                else if (p->exitCode() == 0 && err.isEmpty() &&
                         (out == listA.out || out == listB.out))
                    ++whole[out == listA.out ? 0 : 1];
                else
                    QFAIL(qPrintable(QString("exit %1, %2\n%3")
                                         .arg(p->exitCode())
                                         .arg(err, QString::fromUtf8(out))));
            }
        }
        QVERIFY2(
            whole[0] > 0 && whole[1] > 0,
            qPrintable(QString("%1 A, %2 B, %3 failed").arg(whole[0]).arg(whole[1]).arg(failed)));
    }

    // A file that never holds still is not read: the run says so and fails.
    void aFileThatNeverHoldsStillFails() {
        const QString a = write("still-a.daV", classBytes(23)),
                      b = write("still-b.daV", classBytes(24));
        const QString file = write("restless.daV", readAll(a));
        Rhythm restless;
        restless.loop = true;
        restless.every = 1000000;
        Writer writer(file, restless, {a, b});
        const Run run = qbxreport(withConfig({"--list", file}, config));
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err, keptChanging(file));
    }

    // --watch --all keeps the folder current while the file is rewritten ~50 times: a reader
    // of the folder never finds a PDF that is not whole, and at the end the folder holds what
    // a single --all of the last version writes.
    void watchKeepsTheFolderCurrent() {
        QTemporaryDir work;
        const QDir w(work.path());
        QStringList versions;
        for (int i = 0; i < 50; ++i) {
            versions << w.filePath(QString("v%1.daV").arg(i, 2, 10, QChar('0')));
            QVERIFY(gen::writeFile(versions.last(), classBytes(std::uint32_t(100 + i))));
        }
        const QString file = w.filePath("class.daV"), out = w.filePath("out");
        QVERIFY(QFile::copy(versions.first(), file));
        QProcess watch;
        watch.start(QStringLiteral(QBXREPORT),
                    withConfig({"--watch", file, "--all", out, "--watch-quiet-ms", "50"}, config));
        QVERIFY(watch.waitForStarted());
        QVERIFY2(nextWatchLine(watch).startsWith("wrote "), "the first round");

        // Reads every PDF of the folder over and over, as a web server or a printer would.
        std::atomic<bool> stop = false;
        std::atomic<int> looked = 0;
        std::mutex faultsLock;
        QStringList faults;
        std::thread reader([&] {
            QTemporaryDir scratch;
            for (int n = 0; !stop; ++n) {
                for (const QString &name : visiblePdfs(out)) {
                    const QByteArray pdf = readAll(QDir(out).filePath(name));
                    if (pdf.isEmpty())
                        continue; // replaced between the listing and the open
                    ++looked;
                    QString fault;
                    if (!pdf.startsWith("%PDF-") || !pdf.trimmed().endsWith("%%EOF"))
                        fault = name + " is not whole";
                    else if (n % 10 == 0) { // pdftotext reads it, too
                        const QString copy = scratch.filePath(name);
                        QFile f(copy);
                        if (f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size())
                            f.close();
                        if (!pdfText(copy).contains("V3.5"))
                            fault = name + " has no text";
                    }
                    if (!fault.isEmpty()) {
                        const std::lock_guard lock(faultsLock);
                        faults << fault;
                    }
                }
            }
        });

        Rhythm heats; // most rewrites close together, a longer pause after every fifth
        heats.every = 5;
        heats.pause = QStringLiteral("0.2");
        heats.shortPause = QStringLiteral("0.02");
        Writer writer(file, heats, versions.mid(1));
        QVERIFY(writer.finished(60000));
        QCOMPARE(readAll(file), readAll(versions.last()));

        const QString single = w.filePath("single");
        QCOMPARE(qbxreport(withConfig({versions.last(), "--all", single}, config)).exitCode, 0);
        const QStringList names = visiblePdfs(single);
        QStringList expected;
        for (const QString &name : names)
            expected << pdfText(QDir(single).filePath(name));
        const auto current = [&] {
            if (visiblePdfs(out) != names)
                return false;
            for (int i = 0; i < names.size(); ++i)
                if (pdfText(QDir(out).filePath(names[i])) != expected[i])
                    return false;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(current(), 60000);
        stop = true;
        reader.join();
        QVERIFY(stopCleanly(watch, SIGTERM));
        QVERIFY(current());
        QCOMPARE(everything(out), names); // no temporary left behind
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QVERIFY(looked > 100);

        QStringList lines;
        for (QString line = nextWatchLine(watch, 0); line != "<no line>";
             line = nextWatchLine(watch, 0))
            lines << line;
        static const QRegularExpression round(
            QStringLiteral(R"(^wrote \d+ files to %1(, removed \d+ no longer offered)?$)")
                .arg(QRegularExpression::escape(out)));
        int rounds = 0;
        for (const QString &line : std::as_const(lines)) {
            QVERIFY2(round.match(line).hasMatch() || line.startsWith("cannot read "),
                     qPrintable(line));
            rounds += line.startsWith("wrote ");
        }
        QVERIFY2(rounds >= 3, qPrintable(lines.join('\n'))); // some between the rewrites
        QVERIFY(watch.readAllStandardError().isEmpty());
    }

    // Any output command can be watched; the file going missing or turning unreadable is a
    // line, and the last output stays; SIGINT and SIGTERM end it with exit code 0.
    void watchEachOutput_data() {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("signal");
        QTest::newRow("ranking, SIGINT")
            << QStringList{"--ranking", "0"} << "ranking.csv" << SIGINT;
        QTest::newRow("list, SIGTERM") << QStringList{"--list"} << "list.txt" << SIGTERM;
        QTest::newRow("report, SIGINT")
            << QStringList{"--report", "heat", "--group", "1", "--heat", "1"} << "heat.pdf"
            << SIGINT;
    }
    void watchEachOutput() {
        QFETCH(QStringList, command);
        QFETCH(QString, output);
        QFETCH(int, signal);
        QTemporaryDir work;
        const QDir w(work.path());
        const QString file = w.filePath("class.daV"), out = w.filePath(output);
        const QString a = w.filePath("a.daV"), b = w.filePath("b.daV");
        QVERIFY(gen::writeFile(a, classBytes(31)) && gen::writeFile(b, classBytes(32)));
        QVERIFY(QFile::copy(a, file));
        // What a single run writes from each version.
        const auto single = [&](const QString &from) {
            const QString to = w.filePath("single-" + output);
            const Run run =
                qbxreport(withConfig(QStringList{from} + command + QStringList{"-o", to}, config));
            return run.exitCode == 0
                       ? (output.endsWith(".pdf") ? pdfText(to).toUtf8() : readAll(to))
                       : QByteArray("<failed>");
        };
        const auto written = [&] {
            return output.endsWith(".pdf") ? pdfText(out).toUtf8() : readAll(out);
        };
        const QByteArray fromA = single(a), fromB = single(b);
        QVERIFY(fromA != fromB);

        QProcess watch;
        watch.start(
            QStringLiteral(QBXREPORT),
            withConfig(QStringList{"--watch", file, "--watch-quiet-ms", "50", "-o", out} + command,
                       config));
        QCOMPARE(nextWatchLine(watch), "wrote " + out);
        QCOMPARE(written(), fromA);
        QVERIFY(QFile::remove(file));
        const QString kept = "; the outputs stay as they are";
        QCOMPARE(nextWatchLine(watch), file + " is missing" + kept);
        QVERIFY(gen::writeFile(file, QByteArray(1000, '\0')));
        QCOMPARE(nextWatchLine(watch),
                 "cannot read " + file + ": 1000 bytes, a results file has 404096" + kept);
        QCOMPARE(written(), fromA);
        QVERIFY(gen::writeFile(file, readAll(b)));
        QCOMPARE(nextWatchLine(watch), "wrote " + out);
        QCOMPARE(written(), fromB);
        QVERIFY(stopCleanly(watch, signal));
        QCOMPARE(watch.readAllStandardOutput(), QByteArray());
        QCOMPARE(watch.readAllStandardError(), QByteArray());
        QStringList files{"a.daV", "b.daV", "class.daV", output, "single-" + output};
        files.sort();
        QCOMPARE(everything(work.path()), files);
    }
};

QBX_TEST_CLASS(TestWatch)
#include "test_watch.moc"
