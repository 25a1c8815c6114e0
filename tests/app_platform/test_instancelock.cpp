#include "systemplatform.h"
#include "testmain.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

namespace {

// A start of the helper; one still running when the test is done ends with its stdin.
class Start : public QProcess {
public:
    ~Start() override {
        closeWriteChannel();
        if (!waitForFinished(5000)) {
            kill();
            waitForFinished();
        }
    }
    // waitForFinished alone says no when the end was seen while waiting for output.
    bool ended() { return state() == NotRunning || waitForFinished(); }
};

} // namespace

// Real starts of the helper, each on a name of this run only, so that a viewer the user
// runs is never touched.
class InstanceLockTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString name_;
    int run_ = 0;

    qbx::SystemPlatform::Options options() const {
        return {name_, QDBusConnection(QStringLiteral("qbxtest-no-bus"))};
    }
    QString path(const QString &relative) const { return dir_.filePath(relative); }

    // "NAME=value" sets a variable, "-NAME" removes it.
    static QProcessEnvironment environment(const QStringList &changes) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &change : changes) {
            if (change.startsWith(QLatin1Char('-')))
                env.remove(change.mid(1));
            else
                env.insert(change.section(QLatin1Char('='), 0, 0),
                           change.section(QLatin1Char('='), 1));
        }
        return env;
    }

    void start(QProcess &process, const QStringList &arguments, const QStringList &env = {}) const {
        process.setProcessEnvironment(environment(env));
        process.start(QStringLiteral(QBX_VIEWERSTART), QStringList{name_} + arguments);
    }

    static QByteArray nextLine(QProcess &process) {
        while (!process.canReadLine())
            if (!process.waitForReadyRead(10000))
                return {};
        return process.readLine().trimmed();
    }

    // The paths a holder reports as handed over, until it has `count` of them.
    static QStringList opened(QProcess &holder, qsizetype count) {
        QStringList paths;
        while (paths.size() < count) {
            const QByteArray line = nextLine(holder);
            if (!line.startsWith("opened "))
                break;
            paths << QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(7)));
        }
        return paths;
    }

    struct Ended {
        int exitCode = -1;
        QByteArray out, err;
    };
    Ended runToEnd(const QStringList &arguments, const QStringList &env = {},
                   const QString &workDir = {}) const {
        Start process;
        process.setWorkingDirectory(workDir.isEmpty() ? dir_.path() : workDir);
        start(process, arguments, env);
        process.closeWriteChannel(); // a start that takes the guard ends at once
        if (!process.ended() || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void init() {
        name_ = QStringLiteral("qbxtest-%1-%2").arg(QCoreApplication::applicationPid()).arg(++run_);
    }

    void oneHolderInTheProcess() {
        qbx::SystemPlatform first(nullptr, options());
        QVERIFY(first.acquireInstanceLock());
        {
            qbx::SystemPlatform second(nullptr, options());
            QVERIFY(!second.acquireInstanceLock());
            first.releaseInstanceLock();
            first.releaseInstanceLock();
            QVERIFY(second.acquireInstanceLock());
            QVERIFY(!first.acquireInstanceLock());
        }
        // The destructor gave it back.
        QVERIFY(first.acquireInstanceLock());
    }

    // The guard does not live in a folder, so starts in different environments still meet.
    void secondStartMeetsTheFirst_data() {
        QTest::addColumn<QStringList>("firstEnv");
        QTest::addColumn<QStringList>("secondEnv");
        const QString a = path(QStringLiteral("a")), b = path(QStringLiteral("b"));
        QTest::newRow("same environment") << QStringList{} << QStringList{};
        QTest::newRow("other runtime folders")
            << QStringList{"XDG_RUNTIME_DIR=" + a} << QStringList{"XDG_RUNTIME_DIR=" + b};
        QTest::newRow("runtime folder unset")
            << QStringList{"XDG_RUNTIME_DIR=" + a} << QStringList{"-XDG_RUNTIME_DIR"};
        QTest::newRow("runtime folder not writable")
            << QStringList{"XDG_RUNTIME_DIR=/proc"} << QStringList{"XDG_RUNTIME_DIR=/proc"};
        QTest::newRow("other temporary folders")
            << QStringList{"TMPDIR=" + a} << QStringList{"TMPDIR=" + b};
    }
    void secondStartMeetsTheFirst() {
        QFETCH(QStringList, firstEnv);
        QFETCH(QStringList, secondEnv);
        Start holder;
        start(holder, {}, firstEnv);
        QCOMPARE(nextLine(holder), QByteArray("held"));

        const Ended refused = runToEnd({}, secondEnv);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.out, QByteArray("refused\n"));

        const Ended handed = runToEnd({path(QStringLiteral("V.daV"))}, secondEnv);
        QCOMPARE(handed.exitCode, 0);
        QCOMPARE(opened(holder, 1), QStringList{path(QStringLiteral("V.daV"))});
    }

    void guardFreedWhenTheHolderDies() {
        Start holder;
        start(holder, {});
        QCOMPARE(nextLine(holder), QByteArray("held"));
        holder.kill(); // SIGKILL: nothing of ours runs on the way out
        QVERIFY(holder.waitForFinished());

        // A start with a file then opens it itself instead of handing it to the dead one.
        Start next;
        start(next, {path(QStringLiteral("V.daV"))});
        QCOMPARE(nextLine(next), QByteArray("held"));
        QCOMPARE(runToEnd({}).out, QByteArray("refused\n"));
    }

    void handOverArrivesWhole_data() {
        QTest::addColumn<QString>("workDir");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("arrives");
        const QString abs = path(QStringLiteral("DANE/V3.5-2026.daV"));
        QTest::newRow("absolute") << "" << abs << abs;
        QTest::newRow("relative to the start's folder")
            << "work"
            << "DANE/V3.5-2026.daV" << path(QStringLiteral("work/DANE/V3.5-2026.daV"));
        QTest::newRow("dot and dot-dot") << "work/sub"
                                         << "./../x.daO" << path("work/x.daO");
        QTest::newRow("blanks and Polish letters")
            << "" << QString::fromUtf8("Zawody Łódź 2026/wyniki grupa 1.daH")
            << path(QString::fromUtf8("Zawody Łódź 2026/wyniki grupa 1.daH"));
        QTest::newRow("line break and escapes in the name")
            << ""
            << "a\nb%0Ac%25\n.daV" << path("a\nb%0Ac%25\n.daV");
    }
    void handOverArrivesWhole() {
        QFETCH(QString, workDir);
        QFETCH(QString, file);
        QFETCH(QString, arrives);
        QVERIFY(QDir(dir_.path()).mkpath(workDir.isEmpty() ? QStringLiteral(".") : workDir));
        Start holder;
        start(holder, {});
        QCOMPARE(nextLine(holder), QByteArray("held"));

        const Ended sender = runToEnd({file}, {}, path(workDir));
        QCOMPARE(sender.exitCode, 0);
        QCOMPARE(sender.out + sender.err, QByteArray()); // ends quietly
        QCOMPARE(opened(holder, 1), QStringList{arrives});
    }

    // Several starts at once, beside a connection that never says anything: none is lost.
    void manyHandOversAtOnce() {
        Start holder;
        start(holder, {});
        QCOMPARE(nextLine(holder), QByteArray("held"));
        QLocalSocket silent;
        silent.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        silent.connectToServer(name_);
        QVERIFY(silent.waitForConnected());

        std::vector<std::unique_ptr<Start>> senders;
        QSet<QString> files;
        for (int i = 0; i < 8; ++i) {
            files << path(QStringLiteral("g%1.daV").arg(i));
            senders.push_back(std::make_unique<Start>());
            start(*senders.back(), {path(QStringLiteral("g%1.daV").arg(i))});
        }
        for (const auto &sender : senders) {
            QVERIFY(sender->ended());
            QCOMPARE(sender->exitCode(), 0);
        }
        const QStringList arrived = opened(holder, files.size());
        QCOMPARE(QSet<QString>(arrived.begin(), arrived.end()), files);
    }

    // Starts that all find nobody: one takes the guard, the others hand over to it.
    void simultaneousFirstStarts() {
        std::vector<std::unique_ptr<Start>> starts;
        for (int i = 0; i < 6; ++i) {
            starts.push_back(std::make_unique<Start>());
            start(*starts.back(), {path(QStringLiteral("s%1.daV").arg(i))});
        }
        Start *holder = nullptr;
        int handedOver = 0;
        for (const auto &s : starts) {
            QVERIFY(s->waitForStarted());
            if (nextLine(*s) == "held") {
                QVERIFY2(!holder, "two starts took the guard");
                holder = s.get();
            } else {
                QVERIFY(s->ended());
                QCOMPARE(s->exitCode(), 0);
                ++handedOver;
            }
        }
        QVERIFY(holder);
        QCOMPARE(opened(*holder, handedOver).size(), handedOver);
    }

    // A frozen viewer gets no second window beside it; the start says why it gives up.
    void holderThatDoesNotAnswer() {
        Start holder;
        start(holder, {});
        QCOMPARE(nextLine(holder), QByteArray("held"));
        QCOMPARE(::kill(pid_t(holder.processId()), SIGSTOP), 0);

        const Ended sender = runToEnd({path(QStringLiteral("V.daV"))});
        const Ended plain = runToEnd({});
        ::kill(pid_t(holder.processId()), SIGCONT);

        QCOMPARE(sender.exitCode, 1);
        QVERIFY2(sender.err.contains("does not answer") && sender.err.contains("V.daV"),
                 sender.err.constData());
        QCOMPARE(sender.out, QByteArray());
        QCOMPARE(plain.out, QByteArray("refused\n"));
        // Woken, it lives on and does not open the file whose start said it was not open.
        QTest::qWait(200);
        holder.closeWriteChannel();
        QVERIFY(holder.ended());
        QCOMPARE(holder.exitStatus(), QProcess::NormalExit);
        QCOMPARE(holder.exitCode(), 0);
        QCOMPARE(holder.readAllStandardOutput() + holder.readAllStandardError(), QByteArray());
    }
};

QBX_TEST_CLASS(InstanceLockTest)
#include "test_instancelock.moc"
