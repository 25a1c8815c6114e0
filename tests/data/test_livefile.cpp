#include "classdata.h"
#include "generator.h"
#include "livefile.h"
#include "recordlayout.h"

#include "testmain.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qbx;

namespace {

// The versions a file goes through: A (the first), B (the next heat), C (another class).
enum Version { A, B, C, versionCount };

gen::GroupTable versionTable(int version) {
    gen::SimulationOptions options;
    options.qualifyingGroups = 6; // every group differs, so that a mix of two shows anywhere
    if (version == C)
        options.className = QStringLiteral("QBX-V7.5");
    return gen::simulateClass(ModeV, std::uint32_t(11 + version), options);
}

// Burst rewrites, each a version of its own: B with a numbered surname in the last group.
gen::GroupTable burstTable(int i) {
    gen::GroupTable t = versionTable(B);
    t[6][1].surname.assign(QStringLiteral("Seria%1").arg(i).toLatin1());
    return t;
}

enum class Op {
    Halves,             // in place: the first half, a pause shorter than the quiet period, the rest
    TruncateHalf,       // cut to half its length, left so
    TruncatedWhileRead, // cut to half and rewritten again and again while it is read
    RenameOver,         // a new file renamed over it
    Remove,
    Create,
    Unreadable,
    UnreadableRenamedOver, // a new file that cannot be read renamed over it
    Readable,
    RemoveFolder,
    CreateFolder, // with the file in it
    MoveFolderAway,
    MoveFolderBack,
    Burst, // 100 rewrites in about a second, in place, truncated and renamed over in turn
    Await, // until `arg` signals have come
};

struct Step {
    Op op;
    int arg = 0; // the version to write, or the signals to wait for
};

using Steps = QList<Step>;

constexpr int quietMs = 200;
constexpr int burstCount = 100;

// Writes `bytes` at `offset` in writes of at most `piece` bytes.
bool writeAt(const QString &path, QByteArrayView bytes, int flags, qint64 offset = 0,
             qsizetype piece = layout::fileSize) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | flags, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (qsizetype at = 0; ok && at < bytes.size(); at += piece) {
        const QByteArrayView part = bytes.sliced(at, std::min(piece, bytes.size() - at));
        ok = ::pwrite(fd, part.data(), size_t(part.size()), offset + at) == part.size();
    }
    return ::close(fd) == 0 && ok;
}

bool renameOver(const QString &path, const QByteArray &bytes, mode_t mode = 0644) {
    const QString fresh = path + QStringLiteral(".new");
    return writeAt(fresh, bytes, O_TRUNC) &&
           ::chmod(QFile::encodeName(fresh).constData(), mode) == 0 &&
           ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0;
}

// How a writer puts a new version into the file.
enum class Writer { InPlace, RecordByRecord, TruncateAndWrite, RenameOver };

bool rewrite(const QString &path, const QByteArray &b, Writer how) {
    switch (how) {
    case Writer::InPlace:
        return writeAt(path, b, 0);
    case Writer::RecordByRecord:
        return writeAt(path, b, 0, 0, layout::recordSize);
    case Writer::TruncateAndWrite:
        return writeAt(path, b, O_TRUNC);
    case Writer::RenameOver:
        return renameOver(path, b);
    }
    return false;
}

// As root nothing is unreadable: the test thread then looks at its files as nobody, whom
// the root-only capabilities do not cover.
class AsNobody {
public:
    explicit AsNobody(const QString &folder) {
        if (::geteuid() != 0)
            return;
        constexpr uid_t nobody = 65534;
        if (::chown(QFile::encodeName(folder).constData(), nobody, nobody) != 0)
            return;
        ::setfsuid(nobody);
        active_ = ::setfsuid(uid_t(-1)) == int(nobody);
    }
    ~AsNobody() {
        if (active_)
            ::setfsuid(0);
    }
    AsNobody(const AsNobody &) = delete;
    AsNobody &operator=(const AsNobody &) = delete;
    bool possible() const { return ::geteuid() != 0 || active_; }

private:
    bool active_ = false;
};

// The warnings and errors Qt logs meanwhile (the file watcher's among them).
class ComplaintCounter {
public:
    ComplaintCounter() { previous = qInstallMessageHandler(take); }
    ~ComplaintCounter() {
        qInstallMessageHandler(previous);
        taken.clear();
    }
    ComplaintCounter(const ComplaintCounter &) = delete;
    ComplaintCounter &operator=(const ComplaintCounter &) = delete;
    QStringList messages() const { return taken; }

private:
    static void take(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (type == QtWarningMsg || type == QtCriticalMsg)
            taken << message;
        previous(type, context, message);
    }
    static inline QtMessageHandler previous = nullptr;
    static inline QStringList taken;
};

} // namespace

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Writer)

class TestLiveFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QList<QByteArray> bytes;     // of the versions, burst versions after A, B, C
    QList<QByteArray> canonical; // what each decodes to, encoded again, to name a loaded class

    QByteArray burstBytes(int i) const { return bytes[versionCount + i]; }

    // The version a loaded class is, or -1 for a class no writer wrote: a mix.
    int versionOf(const ClassData &data) const {
        return int(canonical.indexOf(gen::encodeResultsFile(data.groups)));
    }
    QString name(int version) const {
        if (version < 0)
            return QStringLiteral("mixed");
        if (version < versionCount)
            return QString(QChar(u'A' + version));
        return QStringLiteral("burst %1").arg(version - versionCount + 1);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        for (int v = 0; v < versionCount; ++v)
            bytes << gen::encodeResultsFile(versionTable(v));
        for (int i = 0; i < burstCount; ++i)
            bytes << gen::encodeResultsFile(burstTable(i));
        for (const QByteArray &b : std::as_const(bytes)) {
            const auto decoded = decodeClass(b, ModeV);
            QVERIFY(decoded);
            canonical << gen::encodeResultsFile(decoded->groups);
        }
        QCOMPARE(bytes[A].size(), layout::fileSize);
        // Every version names itself; none is another.
        QCOMPARE(QSet<QByteArray>(canonical.begin(), canonical.end()).size(), canonical.size());
        // Root's fsuid trick needs the folders above to be passable for nobody.
        QVERIFY(QFile::setPermissions(
            dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ExeGroup | QFileDevice::ExeOther));
    }

    // One read trusts only a version that held still: however the writer puts the next class
    // into the file, in bursts with pauses, a read gets one class whole or fails.
    void settledReadsAreNeverMixed_data() {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("in place, one write") << Writer::InPlace;
        QTest::newRow("in place, record by record") << Writer::RecordByRecord;
        QTest::newRow("truncated and written") << Writer::TruncateAndWrite;
        QTest::newRow("new file renamed over") << Writer::RenameOver;
    }
    void settledReadsAreNeverMixed() {
        QFETCH(Writer, writer);
        const QString path = dir.filePath(QStringLiteral("settled.daV"));
        QVERIFY(gen::writeFile(path, bytes[A]));
        std::atomic<bool> stop = false;
        std::thread rewriter([&] {
            QElapsedTimer burst;
            for (int n = 0; !stop;) {
                burst.start();
                while (burst.elapsed() < 100 && !stop) {
                    rewrite(path, bytes[n++ % 2 ? A : B], writer);
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(defaultSettleMs * 3 / 2));
            }
        });
        int whole = 0, mixed = 0;
        QStringList failures;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1000) {
            const LoadResult read = loadSettledClass(path);
            if (!read.data)
                failures << read.reason;
            else if (versionOf(*read.data) < 0)
                ++mixed;
            else
                ++whole;
        }
        stop = true;
        rewriter.join();
        QCOMPARE(mixed, 0);
        QVERIFY2(whole > 0, qPrintable(failures.join(u'\n')));
    }

    // What a follower offers while the timing program does the unexpected to its file:
    // never a crash, never a class of two versions, the last whole version kept, and the
    // state said by one signal.
    void badCases_data() {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("expected"); // the signals, in order
        QTest::addColumn<int>("current");          // the version current at the end

        QTest::newRow("truncated to half while read")
            << Steps{{Op::TruncatedWhileRead, B}, {Op::TruncateHalf}}
            << QStringList{"failed: TooShort"} << int(B);
        QTest::newRow("rewritten in place in two halves")
            << Steps{{Op::Halves, B}} << QStringList{"loaded B"} << int(B);
        QTest::newRow("replaced by rename")
            << Steps{{Op::RenameOver, B}} << QStringList{"loaded B"} << int(B);
        QTest::newRow("deleted and created again")
            << Steps{{Op::Remove}, {Op::Await, 1}, {Op::Create, B}}
            << QStringList{"missing", "loaded B"} << int(B);
        // A whole file of another class is loaded; what to make of it is the viewer's.
        QTest::newRow("another class name")
            << Steps{{Op::RenameOver, C}} << QStringList{"loaded C"} << int(C);
        QTest::newRow("made unreadable and readable again")
            << Steps{{Op::Unreadable}, {Op::Await, 1}, {Op::Readable}}
            << QStringList{"failed: CannotOpen", "loaded A"} << int(A);
        // A file one may not read cannot be watched either: it is followed through its folder,
        // without a warning at every look.
        QTest::newRow("replaced by an unreadable file")
            << Steps{{Op::UnreadableRenamedOver, B}, {Op::Await, 1}, {Op::Readable}}
            << QStringList{"failed: CannotOpen", "loaded B"} << int(B);
        QTest::newRow("folder removed and created again")
            << Steps{{Op::RemoveFolder}, {Op::Await, 1}, {Op::CreateFolder, B}}
            << QStringList{"missing", "loaded B"} << int(B);
        // A share that comes back, or a stick plugged in again: the same file, which the
        // follower has to say is there again.
        QTest::newRow("folder moved away and back")
            << Steps{{Op::MoveFolderAway}, {Op::Await, 1}, {Op::MoveFolderBack}}
            << QStringList{"missing", "loaded A"} << int(A);
        // Far fewer reads than writes, and the last one wins.
        QTest::newRow("burst of 100 rewrites")
            << Steps{{Op::Burst}} << QStringList{"loaded burst 100"}
            << versionCount + burstCount - 1;
    }
    void badCases() {
        QFETCH(Steps, steps);
        QFETCH(QStringList, expected);
        QFETCH(int, current);
        const ComplaintCounter complaints;

        QTemporaryDir rowDir(dir.filePath(QStringLiteral("row")));
        QVERIFY(rowDir.isValid());
        AsNobody asNobody(rowDir.path());
        const QString folder = rowDir.filePath(QStringLiteral("DANE"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("V3.5.daV"));
        const bool unreadable = std::any_of(steps.begin(), steps.end(), [](const Step &s) {
            return s.op == Op::Unreadable || s.op == Op::UnreadableRenamedOver;
        });
        if (unreadable && !asNobody.possible())
            QSKIP("root reads every file, and cannot look as another user here");
        QVERIFY(gen::writeFile(path, bytes[A]));
        const LoadResult first = loadClass(path);
        QVERIFY(first.data);

        LiveFile live;
        live.setQuietPeriod(quietMs);
        live.setPollInterval(100);
        QStringList seen;
        int mixed = 0;
        QObject::connect(&live, &LiveFile::loaded, this,
                         [&](const std::shared_ptr<const ClassData> &data) {
                             const int v = versionOf(*data);
                             mixed += v < 0;
                             seen << QStringLiteral("loaded ") + name(v);
                         });
        QObject::connect(&live, &LiveFile::missing, this,
                         [&] { seen << QStringLiteral("missing"); });
        QObject::connect(&live, &LiveFile::readFailed, this, [&](LoadError error, const QString &) {
            static const char *const names[] = {"None",       "Extension", "NotRegularFile",
                                                "CannotOpen", "TooShort",  "Changed"};
            seen << QStringLiteral("failed: ") + names[int(error)];
        });
        live.follow(path, first.data);

        const QString away = folder + QStringLiteral(".away");
        for (const Step &step : std::as_const(steps)) {
            switch (step.op) {
            case Op::Halves: {
                const QByteArray &b = bytes[step.arg];
                QVERIFY(writeAt(path, QByteArrayView(b).first(b.size() / 2), 0));
                QTest::qWait(quietMs / 3);
                QVERIFY(writeAt(path, QByteArrayView(b).sliced(b.size() / 2), 0, b.size() / 2));
                break;
            }
            case Op::TruncateHalf:
                QCOMPARE(::truncate(QFile::encodeName(path).constData(), layout::fileSize / 2), 0);
                break;
            case Op::TruncatedWhileRead: {
                // Read as often as the file lets it, while another thread cuts it and writes
                // it whole again at moments that fall before, in and after the reads.
                live.setQuietPeriod(2);
                std::atomic<bool> done = false;
                std::thread writer([&] {
                    for (int i = 0; i < 300; ++i) {
                        const QByteArray &b = bytes[i % 2 ? A : B];
                        if (i % 3 == 0)
                            writeAt(path, b, 0);
                        else
                            ::truncate(QFile::encodeName(path).constData(), b.size() / 2);
                        if (i % 3 == 2)
                            writeAt(path, b, O_TRUNC);
                        std::this_thread::sleep_for(std::chrono::microseconds(500 * (i % 7)));
                    }
                    writeAt(path, bytes[step.arg], 0);
                    done = true;
                });
                while (!done) {
                    live.readNow();
                    QTest::qWait(1);
                }
                writer.join();
                live.setQuietPeriod(quietMs);
                // Whatever was said meanwhile, it ends with the whole last version.
                QTRY_VERIFY_WITH_TIMEOUT(
                    live.current() && live.current()->version == fileVersionOf(path), 10000);
                QCOMPARE(versionOf(*live.current()), step.arg);
                QCOMPARE(mixed, 0);
                seen.clear();
                break;
            }
            case Op::RenameOver:
                QVERIFY(renameOver(path, bytes[step.arg]));
                break;
            case Op::Remove:
                QVERIFY(QFile::remove(path));
                break;
            case Op::Create:
                QVERIFY(writeAt(path, bytes[step.arg], O_TRUNC));
                break;
            case Op::Unreadable:
                QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0), 0);
                break;
            case Op::UnreadableRenamedOver:
                QVERIFY(renameOver(path, bytes[step.arg], 0));
                break;
            case Op::Readable:
                QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
                break;
            case Op::RemoveFolder:
                QVERIFY(QDir(folder).removeRecursively());
                break;
            case Op::CreateFolder:
                QVERIFY(QDir().mkpath(folder));
                QVERIFY(writeAt(path, bytes[step.arg], O_TRUNC));
                break;
            case Op::MoveFolderAway:
                QVERIFY(QDir().rename(folder, away));
                break;
            case Op::MoveFolderBack:
                QVERIFY(QDir().rename(away, folder));
                break;
            case Op::Burst:
                for (int i = 0; i < burstCount; ++i) {
                    const QByteArray &b = burstBytes(i);
                    QVERIFY(i % 3 == 0   ? writeAt(path, b, 0)
                            : i % 3 == 1 ? writeAt(path, b, O_TRUNC)
                                         : renameOver(path, b));
                    QTest::qWait(10);
                }
                break;
            case Op::Await:
                QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= step.arg, 5000);
                break;
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(seen, expected, 5000);
        QTest::qWait(2 * quietMs); // and nothing more comes
        QCOMPARE(seen, expected);
        QVERIFY(live.current());
        QCOMPARE(name(versionOf(*live.current())), name(current));
        QCOMPARE(mixed, 0);
        QCOMPARE(complaints.messages(), QStringList());
    }
};

QBX_TEST_CLASS(TestLiveFile)
#include "test_livefile.moc"
