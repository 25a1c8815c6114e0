#include "reloadscript.h"

#include "classdata.h"
#include "generator.h"
#include "livefile.h"
#include "recordlayout.h"
#include "regularfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qbx {

// Plays the parts of the world a LiveFile listens to: its watcher's notices and its timers.
class LiveFileDriver {
public:
    explicit LiveFileDriver(LiveFile &file) : f_(file) {}

    // A watch of the file reports; one whose file was replaced or deleted reports once more
    // and ends, as the watcher does.
    void fileNotice(bool watchLost) {
        if (!f_.watcher_.files().contains(f_.path_))
            return;
        if (watchLost)
            f_.watcher_.removePath(f_.path_);
        QMetaObject::invokeMethod(&f_.watcher_, "fileChanged", Qt::DirectConnection,
                                  Q_ARG(QString, f_.path_));
    }
    void folderNotice() {
        const QStringList folders = f_.watcher_.directories();
        if (!folders.isEmpty())
            QMetaObject::invokeMethod(&f_.watcher_, "directoryChanged", Qt::DirectConnection,
                                      Q_ARG(QString, folders.first()));
    }
    void poll() {
        if (f_.poll_.isActive())
            QMetaObject::invokeMethod(&f_.poll_, "timeout", Qt::DirectConnection);
    }
    // The quiet period, if one was started, is over.
    void quietOver() {
        if (!f_.quiet_.isActive())
            return;
        f_.quiet_.stop();
        QMetaObject::invokeMethod(&f_.quiet_, "timeout", Qt::DirectConnection);
    }
    // Whether a version is one the follower has already looked at or taken.
    bool known(const FileVersion &v) const {
        return v == f_.lastSeen_ || v == f_.shownVersion_ || v == f_.attemptedVersion_;
    }
    FileVersion attempted() const { return f_.attemptedVersion_; }

private:
    LiveFile &f_;
};

namespace reload {

namespace {

constexpr qsizetype table = qsizetype(layout::fileSize);

// Groups 0..6 of two tables hold the same bytes; a record has no gaps the compiler added,
// so this compares every field, times bit by bit.
static_assert(sizeof(CompetitorRecord) == layout::recordSize);
bool sameTable(const GroupTable &a, const GroupTable &b) {
    // Bit by bit on purpose: a NaN time equals itself, and -0.0 is not 0.0.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    return std::memcmp(a.data(), b.data(), sizeof(Group) * loadedGroups) == 0;
}

// The file's change time as nanoseconds, or 0.
qint64 changedNs(const QString &path) {
    return fileVersionOf(path).changedNs;
}

// A file on disk and a copy of what it holds, changed together. Only the bytes that differ
// from what the file holds go to it: what it then holds is the same, and copying unchanged
// bytes would be most of the work. One byte at least is written, so that the file's times
// move as with any write.
struct HeldFile {
    QByteArray name;
    bool exists = false;
    std::vector<char> bytes; // its memory kept from play to play
    int fd = -1;             // open for writing while it exists

    explicit HeldFile(QByteArray n) : name(std::move(n)) { bytes.reserve(std::size_t(2 * table)); }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;
    ~HeldFile() { closeFile(); }

    void closeFile() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    bool put(const char *from, qsizetype count, qsizetype at) const {
        return ::pwrite(fd, from, std::size_t(count), off_t(at)) == ssize_t(count);
    }

    // The part is compared with what the file holds block by block; runs of blocks that
    // differ are written, and what lies beyond the file's end.
    QString write(qsizetype at, QByteArrayView part) {
        if (!exists) {
            closeFile();
            bytes.clear();
        }
        if (fd < 0)
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return QStringLiteral("cannot open the file to write");
        exists = true;
        const auto failed = [] { return QStringLiteral("cannot write the file"); };
        constexpr qsizetype block = 4096;
        const auto size = qsizetype(bytes.size());
        const qsizetype overlap = std::clamp<qsizetype>(size - at, 0, part.size());
        char *held = bytes.data() + std::min(at, size);
        bool wrote = false;
        qsizetype run = -1; // where the run of differing blocks under way starts
        for (qsizetype b = 0; b < overlap; b += block) {
            const qsizetype n = std::min(block, overlap - b);
            const bool differs = std::memcmp(part.data() + b, held + b, std::size_t(n)) != 0;
            if (differs && run < 0)
                run = b;
            if (!differs && run >= 0) {
                if (!put(part.data() + run, b - run, at + run))
                    return failed();
                std::memcpy(held + run, part.data() + run, std::size_t(b - run));
                wrote = true;
                run = -1;
            }
        }
        const qsizetype rest = run >= 0 ? run : overlap;
        if (rest < part.size()) {
            if (!put(part.data() + rest, part.size() - rest, at + rest))
                return failed();
            if (size < at + part.size())
                bytes.resize(std::size_t(at + part.size()), '\0');
            std::memcpy(bytes.data() + at + rest, part.data() + rest,
                        std::size_t(part.size() - rest));
            wrote = true;
        }
        if (!wrote && !part.isEmpty() && !put(part.data(), 1, at))
            return failed();
        return {};
    }
    QString truncate(qsizetype size) {
        if (!exists)
            return write(0, {}).isEmpty() ? truncate(size) : QStringLiteral("cannot create");
        if (::ftruncate(fd, off_t(size)) != 0)
            return QStringLiteral("cannot cut the file");
        bytes.resize(std::size_t(size), '\0');
        return {};
    }
    // Exactly `whole`, however long the file was.
    QString become(QByteArrayView whole) {
        if (QString e = write(0, whole); !e.isEmpty())
            return e;
        return qsizetype(bytes.size()) == whole.size() ? QString() : truncate(whole.size());
    }
    // This file takes the other's name (which must be free, or be taken over by a rename).
    QString renameTo(HeldFile &other) {
        if (::rename(name.constData(), other.name.constData()) != 0)
            return QStringLiteral("cannot rename the file");
        other.closeFile();
        std::swap(bytes, other.bytes);
        std::swap(fd, other.fd);
        other.exists = true;
        exists = false;
        return {};
    }
    QString remove() {
        if (::unlink(name.constData()) != 0)
            return QStringLiteral("cannot delete the file");
        closeFile();
        exists = false;
        return {};
    }
};

} // namespace

// The results file as a writer leaves it. Files that leave the results file's name (renamed
// over, deleted) are kept under a spare name and written anew from there, as a writer's next
// new file: a file's memory is then not given back and taken again at every step.
class Writer {
public:
    explicit Writer(QString path)
        : path_(std::move(path)), file_(QFile::encodeName(path_)), spare_(file_.name + ".new"),
          old_(file_.name + ".old") {}

    // A play begins: what the file holds stays, the rest is forgotten.
    void reset() {
        watchLost_ = false;
        pending_ = -1;
        pendingBytes_.clear();
        written_ = 0;
    }

    bool exists() const { return file_.exists; }
    QByteArrayView bytes() const { return {file_.bytes.data(), qsizetype(file_.bytes.size())}; }
    bool atRest() const { return pending_ < 0; }
    bool watchLost() const { return watchLost_; }
    void watchSeen() { watchLost_ = false; }

    // Tells a new state of the file from the last.
    std::uint64_t changes() const { return changes_; }

    QString write(qsizetype at, QByteArrayView part) {
        ++changes_;
        if (!file_.exists && spare_.exists && at == 0) {
            // A new file: the spare, cut to the bytes written now.
            if (QString e = spare_.renameTo(file_); !e.isEmpty())
                return e;
            return file_.become(part);
        }
        return file_.write(at, part);
    }
    QString truncate(qsizetype size) {
        ++changes_;
        if (!file_.exists)
            return write(0, {}).isEmpty() ? truncate(size) : QStringLiteral("cannot create");
        return file_.truncate(size);
    }
    // A new file written whole beside the file and renamed over it.
    QString replace(const QByteArray &whole) {
        ++changes_;
        if (QString e = spare_.become(whole); !e.isEmpty())
            return e;
        // The file it replaces stays, under a name of its own, as the next new file.
        if (file_.exists && ::link(file_.name.constData(), old_.name.constData()) != 0)
            return QStringLiteral("cannot keep the file replaced");
        const bool kept = file_.exists;
        if (kept) {
            std::swap(file_.bytes, old_.bytes);
            std::swap(file_.fd, old_.fd);
        }
        if (QString e = spare_.renameTo(file_); !e.isEmpty())
            return e;
        if (kept) {
            old_.exists = true;
            if (QString e = old_.renameTo(spare_); !e.isEmpty())
                return e;
        }
        pending_ = -1;
        watchLost_ = true;
        return {};
    }
    QString remove() {
        ++changes_;
        if (file_.exists) {
            if (!spare_.exists) {
                if (QString e = file_.renameTo(spare_); !e.isEmpty())
                    return QStringLiteral("cannot delete the file");
            } else if (QString e = file_.remove(); !e.isEmpty()) {
                return e;
            }
        }
        file_.bytes.clear();
        pending_ = -1;
        watchLost_ = true;
        return {};
    }
    // A version begun from its first byte, of which `written` bytes are on disk.
    void begin(int version, const QByteArray &whole) {
        pending_ = version;
        pendingBytes_ = whole;
        written_ = 0;
    }
    QString carryOn(qsizetype count) {
        if (pending_ < 0)
            return {};
        count = std::min(count, pendingBytes_.size() - written_);
        if (QString e = write(written_, QByteArrayView(pendingBytes_).sliced(written_, count));
            !e.isEmpty())
            return e;
        written_ += count;
        if (written_ < pendingBytes_.size())
            return {};
        pending_ = -1;
        return truncate(pendingBytes_.size()); // what a longer version left behind goes
    }
    QString finish() { return carryOn(pendingBytes_.size()); }

    // A writer may be quicker than the file's clock: if the file now looks like a version
    // the follower has seen, its modification time moves on, as it would have by the time a
    // reader looks again. Set rather than waited for; a later step for a file system that
    // keeps coarser times.
    void distinguish(const LiveFileDriver &driver) {
        qint64 step = 1;
        for (FileVersion v = fileVersionOf(path_);
             file_.exists && driver.known(v) && step <= 1000000000;
             v = fileVersionOf(path_), step *= 1000) {
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            const qint64 ns =
                std::max(qint64(now.tv_sec) * 1000000000 + now.tv_nsec, v.modifiedNs + step);
            const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ns / 1000000000), ns % 1000000000}};
            ::utimensat(AT_FDCWD, file_.name.constData(), times, 0);
        }
    }

private:
    QString path_;
    HeldFile file_;
    HeldFile spare_; // the next new file, once there is one
    HeldFile old_;   // the replaced file for a moment, until it is the spare
    bool watchLost_ = false;
    std::uint64_t changes_ = 0;
    int pending_ = -1;
    QByteArray pendingBytes_;
    qsizetype written_ = 0;
};

ReloadScript::ReloadScript(const QString &folder)
    : path_(QDir(folder).filePath(QStringLiteral("class.daV"))) {
    for (int k = 0; k < versionCount; ++k) {
        gen::SimulationOptions options;
        options.qualifyingGroups = 1 + k;
        options.complete = k % 2 == 1;
        options.className = QStringLiteral("QBX-R%1").arg(k);
        versions_[std::size_t(k)] =
            gen::encodeResultsFile(gen::simulateClass(ModeV, 1900u + unsigned(k), options));
        if (k == versionCount - 1)
            versions_[std::size_t(k)].append(layout::recordSize * 3 / 2, '\x5A');
        const std::shared_ptr<const ClassData> c = decodeClass(versions_[std::size_t(k)], ModeV);
        tables_[std::size_t(k)] = std::make_unique<GroupTable>(c->groups);
        names_[std::size_t(k)] = c->className;
    }
    shown_ = decodeClass(versions_[0], ModeV);
    shown_->path = path_;
    shown_->size = versions_[0].size();
    follower_ = std::make_unique<LiveFile>();
    writer_ = std::make_unique<Writer>(path_);
}

ReloadScript::~ReloadScript() = default;

Outcome ReloadScript::play(QByteArrayView script, bool slowSteps) {
    Outcome out;
    Writer &writer = *writer_;
    writer.reset();

    const auto isVersion = [&](const ClassData &c, int k) {
        return c.className == names_[std::size_t(k)] &&
               sameTable(c.groups, *tables_[std::size_t(k)]);
    };
    // The version a class is, or -1 for none of them.
    const auto versionOf = [&](const ClassData *c) {
        for (int k = 0; c && k < versionCount; ++k)
            if (isVersion(*c, k))
                return k;
        return -1;
    };
    // The version the file holds whole now, or -1; looked for once per state of the file.
    std::pair<std::uint64_t, int> held{writer.changes() - 1, -1};
    const auto fileVersion = [&] {
        if (held.first == writer.changes())
            return held.second;
        held = {writer.changes(), -1};
        if (!writer.exists() || writer.bytes().size() < table)
            return -1;
        const QByteArrayView head = QByteArrayView(writer.bytes()).first(table);
        // The first record tells the versions apart (their class names differ), and a check of
        // it costs the sanitizer little: its compare looks at all of both tables at every call.
        constexpr qsizetype record = layout::recordSize;
        for (int k = 0; k < versionCount && held.second == -1; ++k)
            if (const QByteArrayView v = QByteArrayView(versions_[std::size_t(k)]).first(table);
                head.first(record) == v.first(record) && head.sliced(record) == v.sliced(record))
                held.second = k;
        if (held.second == -1)
            held.second = -2; // a mix on disk while the writer rests: the script went wrong
        return held.second;
    };
    const auto fail = [&out](const QString &what) {
        if (out.failure.isEmpty())
            out.failure = what;
    };
    // The class shown, held as the viewer holds it, with its version as told when it was
    // offered. The viewer lets go of the one before, so a load may take that one's memory;
    // the one held must stay as it was.
    std::shared_ptr<const ClassData> shown;
    int shownAs = -1;
    const auto shownVersion = [&](const std::shared_ptr<const ClassData> &c) {
        return c && c == shown ? shownAs : versionOf(c.get());
    };
    const auto show = [&](std::shared_ptr<const ClassData> c, int k) {
        if (shown && shownAs >= 0 && !isVersion(*shown, shownAs))
            fail(QStringLiteral("a class changed while it was shown"));
        shown = std::move(c);
        shownAs = k;
    };

    if (const QString e = writer.replace(versions_[0]); !e.isEmpty()) {
        out.failure = e;
        return out;
    }
    // The viewer has read the file when it starts following it: the class a load of version 0
    // gives, kept from play to play and given the file's version (a load of its own would cost
    // as much as a whole step).
    const FileVersion written = fileVersionOf(path_);
    shown_->version = written;
    shown_->modified = QDateTime::fromMSecsSinceEpoch(written.modifiedNs / 1000000);
    const std::shared_ptr<const ClassData> first = shown_;
    show(first, 0);

    LiveFile &follower = *follower_;
    // Ends the connections to this play's checks, and the following, on every way out.
    struct PlayScope : QObject {
        LiveFile &follower;
        explicit PlayScope(LiveFile &f) : follower(f) {}
        PlayScope(const PlayScope &) = delete;
        PlayScope &operator=(const PlayScope &) = delete;
        ~PlayScope() override { follower.stop(); }
    } scope(follower);
    LiveFileDriver driver(follower);
    const bool shortQuiet = !script.isEmpty() && (script[0] & 1) && slowSteps;
    follower.setQuietPeriod(shortQuiet ? defaultSettleMs / 2 : 500);
    // What a signal may carry during the current step: a version, -1 for "a file that is
    // not whole or not there", -2 for "no signal at all".
    int expected = -2;
    QObject::connect(
        &follower, &LiveFile::loaded, &scope, [&](const std::shared_ptr<const ClassData> &data) {
            ++out.loaded;
            const int k = versionOf(data.get());
            show(data, k);
            if (k < 0)
                fail(QStringLiteral("offered a class that is no version written whole"));
            else if (expected == -2)
                fail(QStringLiteral("offered a class while a write was under way"));
            else if (k != expected)
                fail(QStringLiteral("offered version %1 while the file holds %2")
                         .arg(k)
                         .arg(expected));
        });
    QObject::connect(&follower, &LiveFile::missing, &scope, [&] {
        ++out.missing;
        if (expected == -2)
            fail(QStringLiteral("looked for the file while a write was under way"));
        else if (writer.exists())
            fail(QStringLiteral("told the file is gone while it is there"));
    });
    QObject::connect(&follower, &LiveFile::readFailed, &scope,
                     [&](LoadError error, const QString &) {
                         ++out.readFailed;
                         if (expected == -2)
                             fail(QStringLiteral("read while a write was under way"));
                         else if (!writer.exists() || writer.bytes().size() >= table ||
                                  error != LoadError::TooShort)
                             fail(QStringLiteral("could not read a whole file"));
                     });
    follower.follow(path_, first);

    // Waits until the file is older than the settle time, so that a reader trusts its age.
    const auto age = [&] {
        const qint64 ns = changedNs(path_);
        while (QDateTime::currentMSecsSinceEpoch() - ns / 1000000 <= defaultSettleMs)
            QThread::msleep(5);
    };
    const auto checkLoad = [&](const LoadResult &read, const char *what) {
        const int k = fileVersion();
        if (k >= 0 ? versionOf(read.data.get()) != k
                   : read.data || read.error != (writer.exists() ? LoadError::TooShort
                                                                 : LoadError::CannotOpen))
            fail(QStringLiteral("%1 gave what the file does not hold").arg(QLatin1String(what)));
    };

    const qsizetype steps = std::min<qsizetype>(script.size(), maxSteps + 1);
    for (qsizetype i = 1; i < steps && out.failure.isEmpty(); ++i) {
        const int step = std::uint8_t(script[i]) & 0x0F;
        const int arg = std::uint8_t(script[i]) >> 4;
        const int version = arg % versionCount;
        const QByteArray &whole = versions_[std::size_t(version)];
        QString error;
        bool wrote = true;
        expected = -2;
        switch (Step(step)) {
        case WriteWhole:
            writer.begin(version, whole);
            error = writer.finish();
            break;
        case BeginWrite:
            writer.begin(version, whole);
            error = writer.carryOn(whole.size() * (arg + 1) / 17);
            break;
        case ContinueWrite:
            error = writer.carryOn(table * (arg + 1) / 17);
            break;
        case TruncateBegin:
            error = writer.truncate(table * arg / 16);
            writer.begin(version, whole);
            break;
        case RenameOver:
            error = writer.replace(whole);
            break;
        case Delete:
            wrote = false;
            error = writer.remove();
            break;
        case NoticeFile:
            wrote = false;
            driver.fileNotice(writer.watchLost());
            writer.watchSeen();
            break;
        case NoticeFolder:
            wrote = false;
            driver.folderNotice();
            break;
        case Poll:
            wrote = false;
            driver.poll();
            break;
        case Quiet:
            wrote = false;
            if (writer.atRest()) {
                expected = fileVersion();
                driver.quietOver();
            }
            break;
        case ReadNow:
            wrote = false;
            if (writer.atRest()) {
                expected = fileVersion();
                follower.readNow();
            }
            break;
        case Load:
            wrote = false;
            if (writer.atRest())
                checkLoad(loadClass(path_, loadRoom_), "a load");
            break;
        case OpenSettled:
            wrote = false;
            if (writer.atRest()) {
                // Nobody writes while it waits: its pauses need not be waited.
                SettleClock clock(/*pausesSkipped=*/true);
                checkLoad(loadSettledClass(path_, 1, 1000, clock, loadRoom_), "a settled load");
            }
            break;
        case Age:
            wrote = false;
            if (writer.atRest() && writer.exists() && slowSteps)
                age();
            break;
        case CutShort:
            if (writer.atRest())
                error = writer.truncate(table * arg / 16);
            break;
        case Append:
            if (writer.atRest() && writer.bytes().size() >= table)
                error = writer.write(writer.bytes().size(),
                                     QByteArray(qsizetype(37) * (arg + 1), '\x33'));
            break;
        case stepCount:
            break;
        }
        if (!error.isEmpty())
            fail(error);
        if (writer.atRest() && fileVersion() == -2)
            fail(QStringLiteral("the writer left a mix")); // a fault of this harness
        if (shownVersion(follower.current()) < 0)
            fail(QStringLiteral("the class shown is no version written whole"));
        if (wrote)
            writer.distinguish(driver);
    }
    if (!out.failure.isEmpty())
        return out;

    // The writer is done: once quiet, the follower shows what the file holds.
    if (!writer.atRest()) {
        if (const QString e = writer.finish(); !e.isEmpty())
            fail(e);
        writer.distinguish(driver);
    }
    if (shortQuiet && writer.exists())
        age(); // only the file's age is trusted then
    expected = fileVersion();
    driver.fileNotice(writer.watchLost());
    driver.folderNotice();
    driver.quietOver();
    out.finalShown = shownVersion(follower.current());
    out.finalMissing = follower.fileMissing();
    const int k = fileVersion();
    if (k >= 0 && out.finalShown != k)
        fail(QStringLiteral("shows version %1 after the writer left version %2 in place")
                 .arg(out.finalShown)
                 .arg(k));
    if (out.finalMissing != !writer.exists())
        fail(QStringLiteral("the file is gone: %1, the follower says %2")
                 .arg(!writer.exists())
                 .arg(out.finalMissing));
    if (writer.exists() && k < 0 && !(driver.attempted() == fileVersionOf(path_)))
        fail(QStringLiteral("a short file was not found short"));
    show(nullptr, -1);
    return out;
}

} // namespace reload

} // namespace qbx
