#include "reloadscript.h"

#include "classdata.h"
#include "generator.h"
#include "livefile.h"
#include "recordlayout.h"
#include "regularfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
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
        fileChanged().invoke(&f_.watcher_, Qt::DirectConnection, Q_ARG(QString, f_.path_));
    }
    void folderNotice() {
        const QStringList folders = f_.watcher_.directories();
        if (!folders.isEmpty())
            folderChanged().invoke(&f_.watcher_, Qt::DirectConnection,
                                   Q_ARG(QString, folders.first()));
    }
    void poll() {
        if (f_.poll_.isActive())
            timeout().invoke(&f_.poll_, Qt::DirectConnection);
    }
    // The quiet period, if one was started, is over.
    void quietOver() {
        if (!f_.quiet_.isActive())
            return;
        f_.quiet_.stop();
        timeout().invoke(&f_.quiet_, Qt::DirectConnection);
    }
    // Whether a version is one the follower has already looked at or taken.
    bool known(const FileVersion &v) const {
        return v == f_.lastSeen_ || v == f_.shownVersion_ || v == f_.attemptedVersion_;
    }
    FileVersion attempted() const { return f_.attemptedVersion_; }

private:
    // The signals, found once rather than by name at every step.
    static const QMetaMethod &fileChanged() {
        static const QMetaMethod m = QMetaMethod::fromSignal(&QFileSystemWatcher::fileChanged);
        return m;
    }
    static const QMetaMethod &folderChanged() {
        static const QMetaMethod m = QMetaMethod::fromSignal(&QFileSystemWatcher::directoryChanged);
        return m;
    }
    static const QMetaMethod &timeout() {
        static const QMetaMethod m = QMetaMethod::fromSignal(&QTimer::timeout);
        return m;
    }

    LiveFile &f_;
};

namespace reload {

namespace {

constexpr qsizetype table = qsizetype(layout::fileSize);

// Whether two stretches of memory hold the same bytes. By words rather than by memcmp: a
// sanitizer build checks both ranges of every memcmp and every step of a loop, and the
// fuzzer looks at memcmp's arguments, though the harness's own tables are no input; the
// compare is also left out of the fuzz build's coverage (fuzz/coverage-ignore.txt).
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address", "undefined")))
#endif
bool sameBytes(const void *a, const void *b, std::size_t size) {
    const auto *const x = static_cast<const unsigned char *>(a);
    const auto *const y = static_cast<const unsigned char *>(b);
    // Stretches of a fixed length, whose loop the compiler makes one of vectors; the compare
    // may stop after each.
    constexpr std::size_t stretch = 4096;
    constexpr std::size_t word = sizeof(std::uint64_t);
    std::size_t at = 0;
    for (; at + stretch <= size; at += stretch) {
        std::uint64_t differ = 0;
        for (std::size_t i = at; i < at + stretch; i += word) {
            std::uint64_t u = 0;
            std::uint64_t v = 0;
            std::memcpy(&u, x + i, word);
            std::memcpy(&v, y + i, word);
            differ |= u ^ v;
        }
        if (differ != 0)
            return false;
    }
    unsigned differ = 0;
    for (; at < size; ++at)
        differ |= unsigned(x[at] ^ y[at]);
    return differ == 0;
}

// Groups 0..6 of two tables hold the same bytes; a record has no gaps the compiler added,
// so this compares every field, times bit by bit (a NaN time equals itself, and -0.0 is not
// 0.0).
static_assert(sizeof(CompetitorRecord) == layout::recordSize);
constexpr std::size_t tableBytes = sizeof(Group) * loadedGroups;
bool sameTable(const GroupTable &a, const GroupTable &b) {
    return sameBytes(a.data(), b.data(), tableBytes);
}

// The same of a version's table `own`, read from `common` over the stretches `ownStretches`
// does not mark, where both hold the same bytes: the versions' tables differ in a few
// stretches only, and one table read at every compare stays in the cache where four would
// not.
constexpr std::size_t compareStretch = 4096;
std::vector<std::uint8_t> stretchesOwn(const GroupTable &own, const GroupTable &common) {
    std::vector<std::uint8_t> marks;
    const auto *const a = reinterpret_cast<const char *>(own.data());
    const auto *const b = reinterpret_cast<const char *>(common.data());
    for (std::size_t at = 0; at < tableBytes; at += compareStretch)
        marks.push_back(sameBytes(a + at, b + at, std::min(compareStretch, tableBytes - at)) ? 0
                                                                                             : 1);
    return marks;
}
bool sameTable(const GroupTable &c, const GroupTable &own, const GroupTable &common,
               const std::vector<std::uint8_t> &ownStretches) {
    const auto *const x = reinterpret_cast<const char *>(c.data());
    const auto *const a = reinterpret_cast<const char *>(own.data());
    const auto *const b = reinterpret_cast<const char *>(common.data());
    std::size_t s = 0;
    for (std::size_t at = 0; at < tableBytes; at += compareStretch, ++s)
        if (!sameBytes(x + at, (ownStretches[s] ? a : b) + at,
                       std::min(compareStretch, tableBytes - at)))
            return false;
    return true;
}

// Memory of whole pages of its own, which may so be made read-only.
template <class T> struct PageAllocator {
    using value_type = T;
    PageAllocator() = default;
    template <class U> explicit PageAllocator(const PageAllocator<U> &) {}
    static std::size_t pageSize() { return std::size_t(::sysconf(_SC_PAGESIZE)); }
    static std::size_t bytes(std::size_t n) {
        return (n * sizeof(T) + pageSize() - 1) / pageSize() * pageSize();
    }
    T *allocate(std::size_t n) {
        return static_cast<T *>(::operator new(bytes(n), std::align_val_t(pageSize())));
    }
    void deallocate(T *p, std::size_t n) {
        ::mprotect(p, bytes(n), PROT_READ | PROT_WRITE); // the allocator writes freed memory
        ::operator delete(p, std::align_val_t(pageSize()));
    }
    template <class U> bool operator==(const PageAllocator<U> &) const { return true; }
};

// The file's change time as nanoseconds, or 0.
qint64 changedNs(const QString &path) {
    return fileVersionOf(path).changedNs;
}

// Where the bytes of the file come from: the versions, zeros (what a cut to a greater size
// leaves) and the bytes appended behind a table. A writer puts a source's bytes only at their
// own offsets, so the file is a row of stretches, each from one source, and whether a
// stretch holds the same bytes as another source follows from the sources alone: what the
// file holds needs neither a copy of its bytes nor a compare with them.
constexpr int zeroSource = ReloadScript::versionCount;
constexpr int fillSource = zeroSource + 1;
constexpr int sourceCount = fillSource + 1;
constexpr qsizetype block = 4096;

class Sources {
public:
    explicit Sources(const std::array<QByteArray, ReloadScript::versionCount> &versions) {
        std::copy(versions.begin(), versions.end(), bytes_.begin());
        // Room for the longest version and all a script can append behind it.
        bytes_[zeroSource] = QByteArray(2 * table, '\0');
        bytes_[fillSource] = QByteArray(2 * table, '\x33');
        for (int s = 0; s < sourceCount; ++s)
            for (int t = 0; t < sourceCount; ++t) {
                std::vector<std::uint8_t> &equal = equalBlocks(s, t);
                equal.resize(std::size_t(std::min(length(s), length(t)) / block));
                for (std::size_t b = 0; b < equal.size(); ++b)
                    equal[b] =
                        std::memcmp(data(s) + b * block, data(t) + b * block, block) == 0 ? 1 : 0;
            }
    }

    const char *data(int source) const { return bytes_[std::size_t(source)].constData(); }
    qsizetype length(int source) const { return bytes_[std::size_t(source)].size(); }

    // The first of the whole blocks [from, to) in which two sources differ, or `to`.
    qsizetype firstDiffering(int s, int t, qsizetype from, qsizetype to) const {
        const std::vector<std::uint8_t> &equal = equalBlocks(s, t);
        while (from < to && equal[std::size_t(from)])
            ++from;
        return from;
    }

    // Whether two sources hold the same bytes over [from, to), which both reach: whole
    // blocks as found once, the parts of blocks at the ends compared.
    bool same(int s, int t, qsizetype from, qsizetype to) const {
        if (s == t)
            return true;
        const std::vector<std::uint8_t> &equal = equalBlocks(s, t);
        for (qsizetype at = from; at < to;) {
            const qsizetype end = std::min(to, (at / block + 1) * block);
            if (at % block == 0 && end - at == block
                    ? !equal[std::size_t(at / block)]
                    : std::memcmp(data(s) + at, data(t) + at, std::size_t(end - at)) != 0)
                return false;
            at = end;
        }
        return true;
    }

private:
    std::vector<std::uint8_t> &equalBlocks(int s, int t) {
        return equalBlocks_[std::size_t(s) * sourceCount + std::size_t(t)];
    }
    const std::vector<std::uint8_t> &equalBlocks(int s, int t) const {
        return equalBlocks_[std::size_t(s) * sourceCount + std::size_t(t)];
    }

    std::array<QByteArray, sourceCount> bytes_;
    // Per pair of sources, whether each block both reach holds the same bytes in both.
    std::array<std::vector<std::uint8_t>, std::size_t(sourceCount *sourceCount)> equalBlocks_;
};

// A stretch of the file from the end of the one before, of one source's bytes.
struct Stretch {
    qsizetype end;
    int source;
};

// A file on disk and what it holds, changed together. Only the blocks that do not hold the
// bytes written already go to it: what it then holds is the same, and copying unchanged
// bytes would be most of the work. One byte at least is written, so that the file's times
// move as with any write.
struct HeldFile {
    QByteArray name;
    const Sources &sources;
    bool exists = false;
    std::vector<Stretch> stretches; // in order; their memory kept from play to play
    std::vector<Stretch> scratch;
    int fd = -1; // open for writing while it exists

    HeldFile(QByteArray n, const Sources &s) : name(std::move(n)), sources(s) {}
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;
    ~HeldFile() { closeFile(); }

    void closeFile() {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    qsizetype size() const { return stretches.empty() ? 0 : stretches.back().end; }

    // Whether the file holds the source's bytes over [from, to), within the file. The
    // stretches before `first` end by `from`; it is moved on past those that do too.
    bool holds(int source, qsizetype from, qsizetype to, std::size_t &first) const {
        while (first < stretches.size() && stretches[first].end <= from)
            ++first;
        for (std::size_t i = first; i < stretches.size(); ++i) {
            const qsizetype start = i == 0 ? 0 : stretches[i - 1].end;
            if (start >= to)
                break;
            if (!sources.same(stretches[i].source, source, std::max(from, start),
                              std::min(to, stretches[i].end)))
                return false;
        }
        return true;
    }
    // How far from `from`, the start of a block, the whole blocks within the stretch there
    // and before `limit` hold the source's bytes; `from` when not even the first does.
    qsizetype heldUntil(int source, qsizetype from, qsizetype limit, std::size_t &first) const {
        while (first < stretches.size() && stretches[first].end <= from)
            ++first;
        if (first == stretches.size() || from % block != 0)
            return from;
        const Stretch &s = stretches[first];
        const qsizetype end = std::min(limit, s.end) / block;
        if (end <= from / block)
            return from;
        return s.source == source
                   ? end * block
                   : sources.firstDiffering(s.source, source, from / block, end) * block;
    }
    bool holds(int source, qsizetype from, qsizetype to) const {
        std::size_t first = 0;
        return holds(source, from, to, first);
    }
    // The blocks that become(count, source) would write, and give back.
    qsizetype becomingCost(qsizetype count, int source) const {
        const qsizetype kept = std::min(count, size());
        qsizetype cost = (count - kept + block - 1) / block + (size() - kept) / block;
        std::size_t first = 0;
        for (qsizetype b = 0; b < kept;) {
            if (const qsizetype held = heldUntil(source, b, kept, first); held > b) {
                b = held;
                continue;
            }
            if (!holds(source, b, std::min(kept, b + block), first))
                ++cost;
            b += block;
        }
        return cost;
    }
    // The stretches after the source's bytes went to [from, to); a gap before `from`
    // reads as zeros.
    void place(qsizetype from, qsizetype to, int source) {
        if (from > size())
            place(size(), from, zeroSource);
        if (from >= to)
            return;
        scratch.clear();
        const auto add = [this](qsizetype end, int s) {
            if (!scratch.empty() && scratch.back().source == s)
                scratch.back().end = end;
            else
                scratch.push_back({end, s});
        };
        bool placed = false;
        qsizetype start = 0;
        for (const Stretch &s : stretches) {
            if (start < from)
                add(std::min(s.end, from), s.source);
            if (s.end > to) {
                if (!placed)
                    add(to, source);
                placed = true;
                add(s.end, s.source);
            }
            start = s.end;
        }
        if (!placed)
            add(to, source);
        std::swap(stretches, scratch);
    }
    void cut(qsizetype to) {
        if (to >= size()) {
            if (to > size())
                place(size(), to, zeroSource);
            return;
        }
        const auto last = std::find_if(stretches.begin(), stretches.end(),
                                       [to](const Stretch &s) { return s.end >= to; });
        last->end = to;
        stretches.erase(last + 1, stretches.end());
        if (to == 0)
            stretches.clear();
    }

    bool put(const char *from, qsizetype count, qsizetype at) const {
        return ::pwrite(fd, from, std::size_t(count), off_t(at)) == ssize_t(count);
    }

    // The source's bytes over [at, at + count): runs of blocks that do not hold them yet
    // are written, and what lies beyond the file's end.
    QString write(qsizetype at, qsizetype count, int source) {
        if (at + count > sources.length(source))
            return QStringLiteral("a write past the end of what is written");
        if (!exists) {
            closeFile();
            stretches.clear();
        }
        if (fd < 0)
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return QStringLiteral("cannot open the file to write");
        exists = true;
        const auto failed = [] { return QStringLiteral("cannot write the file"); };
        const char *bytes = sources.data(source);
        const qsizetype overlap = std::clamp(size(), at, at + count); // the end of it
        bool wrote = false;
        qsizetype run = -1; // where the run of blocks to write under way starts
        // The run under way ends before `b`, which holds the bytes already.
        const auto endRun = [&](qsizetype b) {
            if (run < 0)
                return true;
            if (!put(bytes + run, b - run, run))
                return false;
            wrote = true;
            run = -1;
            return true;
        };
        std::size_t first = 0;
        for (qsizetype b = at; b < overlap;) {
            // Runs of whole blocks that hold the bytes already, passed at once.
            if (const qsizetype held = heldUntil(source, b, overlap, first); held > b) {
                if (!endRun(b))
                    return failed();
                b = held;
                continue;
            }
            const qsizetype end = std::min(overlap, (b / block + 1) * block);
            if (!holds(source, b, end, first)) {
                if (run < 0)
                    run = b;
            } else if (!endRun(b)) {
                return failed();
            }
            b = end;
        }
        const qsizetype rest = run >= 0 ? run : overlap;
        if (rest < at + count) {
            if (!put(bytes + rest, at + count - rest, rest))
                return failed();
            wrote = true;
        }
        if (!wrote && count > 0 && !put(bytes + at, 1, at))
            return failed();
        place(at, at + count, source);
        return {};
    }
    QString truncate(qsizetype to) {
        if (!exists)
            return write(0, 0, zeroSource).isEmpty() ? truncate(to)
                                                     : QStringLiteral("cannot create");
        if (::ftruncate(fd, off_t(to)) != 0)
            return QStringLiteral("cannot cut the file");
        cut(to);
        return {};
    }
    // Exactly the first `count` bytes of the source, however long the file was.
    QString become(qsizetype count, int source) {
        if (QString e = write(0, count, source); !e.isEmpty())
            return e;
        return size() == count ? QString() : truncate(count);
    }
    // This file takes the other's name (which must be free, or be taken over by a rename).
    QString renameTo(HeldFile &other) {
        if (::rename(name.constData(), other.name.constData()) != 0)
            return QStringLiteral("cannot rename the file");
        other.closeFile();
        std::swap(stretches, other.stretches);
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
    // Whether the file on disk holds what the stretches say, byte for byte.
    bool matchesDisk() const {
        QFile file(QFile::decodeName(name));
        if (!file.open(QIODevice::ReadOnly))
            return !exists;
        QByteArray expected;
        qsizetype start = 0;
        for (const Stretch &s : stretches) {
            expected.append(sources.data(s.source) + start, s.end - start);
            start = s.end;
        }
        return exists && file.readAll() == expected;
    }
};

} // namespace

// The results file as a writer leaves it. Files that leave the results file's name (renamed
// over, deleted) are kept under spare names and written anew from there, as a writer's next
// new file: a file's memory is then not given back and taken again at every step.
class Writer {
public:
    Writer(QString path, const std::array<QByteArray, ReloadScript::versionCount> &versions)
        : path_(std::move(path)), sources_(versions), file_(QFile::encodeName(path_), sources_),
          old_(file_.name + ".old", sources_) {
        for (std::size_t i = 0; i < spares_.size(); ++i)
            spares_[i] =
                std::make_unique<HeldFile>(file_.name + ".new" + QByteArray::number(i), sources_);
    }

    // A play begins: what the file holds stays, the rest is forgotten.
    void reset() {
        watchLost_ = false;
        pending_ = -1;
        written_ = 0;
    }

    bool exists() const { return file_.exists; }
    qsizetype size() const { return file_.size(); }
    // Whether the file holds the version's bytes over [0, to), within the file.
    bool holds(int version, qsizetype to) const { return file_.holds(version, 0, to); }
    bool matchesDisk() const { return file_.matchesDisk(); }
    bool atRest() const { return pending_ < 0; }
    bool watchLost() const { return watchLost_; }
    void watchSeen() { watchLost_ = false; }

    // Tells a new state of the file from the last.
    std::uint64_t changes() const { return changes_; }

    QString write(qsizetype at, qsizetype count, int source) {
        ++changes_;
        if (HeldFile *spare = file_.exists || at != 0 ? nullptr : closestSpare(count, source)) {
            // A new file: a spare, cut to the bytes written now.
            if (QString e = spare->renameTo(file_); !e.isEmpty())
                return e;
            return file_.become(count, source);
        }
        return file_.write(at, count, source);
    }
    QString truncate(qsizetype size) {
        ++changes_;
        if (!file_.exists)
            return write(0, 0, zeroSource).isEmpty() ? truncate(size)
                                                     : QStringLiteral("cannot create");
        return file_.truncate(size);
    }
    // A new file written whole beside the file and renamed over it.
    QString replace(int version) {
        ++changes_;
        const qsizetype whole = sources_.length(version);
        HeldFile *spare = closestSpare(whole, version);
        if (!spare)
            spare = freeSpare();
        if (QString e = spare->become(whole, version); !e.isEmpty())
            return e;
        // The file it replaces stays, under the spare's name, as the next new file: one
        // exchange of the two names where the file system has it.
        if (!file_.exists || ::renameat2(AT_FDCWD, spare->name.constData(), AT_FDCWD,
                                         file_.name.constData(), RENAME_EXCHANGE) != 0) {
            if (file_.exists && ::link(file_.name.constData(), old_.name.constData()) != 0)
                return QStringLiteral("cannot keep the file replaced");
            const bool kept = file_.exists;
            if (kept) {
                std::swap(file_.stretches, old_.stretches);
                std::swap(file_.fd, old_.fd);
            }
            if (QString e = spare->renameTo(file_); !e.isEmpty())
                return e;
            if (kept) {
                old_.exists = true;
                if (QString e = old_.renameTo(*spare); !e.isEmpty())
                    return e;
            }
        } else {
            std::swap(file_.stretches, spare->stretches);
            std::swap(file_.fd, spare->fd);
        }
        pending_ = -1;
        watchLost_ = true;
        return {};
    }
    QString remove() {
        ++changes_;
        if (file_.exists) {
            if (HeldFile *spare = freeSpare()) {
                if (QString e = file_.renameTo(*spare); !e.isEmpty())
                    return QStringLiteral("cannot delete the file");
            } else if (QString e = file_.remove(); !e.isEmpty()) {
                return e;
            }
        }
        file_.stretches.clear();
        pending_ = -1;
        watchLost_ = true;
        return {};
    }
    // A version begun from its first byte, of which `written` bytes are on disk.
    void begin(int version) {
        pending_ = version;
        written_ = 0;
    }
    QString carryOn(qsizetype count) {
        if (pending_ < 0)
            return {};
        const qsizetype whole = sources_.length(pending_);
        count = std::min(count, whole - written_);
        if (QString e = write(written_, count, pending_); !e.isEmpty())
            return e;
        written_ += count;
        if (written_ < whole)
            return {};
        pending_ = -1;
        // What a longer version left behind goes; a file of the size is not cut again, as
        // the write has moved its times already.
        return size() > whole ? truncate(whole) : QString();
    }
    QString finish() { return pending_ < 0 ? QString() : carryOn(sources_.length(pending_)); }

    // A writer may be quicker than the file's clock: if the file now looks like a version
    // the follower has seen, its modification time moves on, as it would have by the time a
    // reader looks again. Set rather than waited for; a later step for a file system that
    // keeps coarser times.
    void distinguish(const LiveFileDriver &driver) {
        // The file open for writing is the one the name holds.
        qint64 step = 1;
        for (FileVersion v = descriptorVersion(file_.fd);
             file_.exists && driver.known(v) && step <= 1000000000;
             v = descriptorVersion(file_.fd), step *= 1000) {
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            const qint64 ns =
                std::max(qint64(now.tv_sec) * 1000000000 + now.tv_nsec, v.modifiedNs + step);
            const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ns / 1000000000), ns % 1000000000}};
            ::futimens(file_.fd, times);
        }
    }

private:
    // The spare that becomes the first `count` bytes of the source with the fewest blocks
    // written and given back, or null when there is none.
    HeldFile *closestSpare(qsizetype count, int source) const {
        HeldFile *closest = nullptr;
        qsizetype least = 0;
        for (const std::unique_ptr<HeldFile> &spare : spares_)
            if (spare->exists) {
                const qsizetype cost = spare->becomingCost(count, source);
                if (!closest || cost < least) {
                    closest = spare.get();
                    least = cost;
                }
            }
        return closest;
    }
    HeldFile *freeSpare() const {
        for (const std::unique_ptr<HeldFile> &spare : spares_)
            if (!spare->exists)
                return spare.get();
        return nullptr;
    }

    QString path_;
    Sources sources_;
    HeldFile file_;
    HeldFile old_; // the replaced file for a moment, until it is a spare
    // Files that left the file's name, the next new files: their memory is not given back.
    std::array<std::unique_ptr<HeldFile>, 4> spares_;
    bool watchLost_ = false;
    std::uint64_t changes_ = 0;
    int pending_ = -1; // the version being written
    qsizetype written_ = 0;
};

ReloadScript::ReloadScript(const QString &folder)
    : path_(QDir(folder).filePath(QStringLiteral("class.daV"))) {
    // One class under four names, told apart also by the reserved bytes of the record in the
    // middle and of the last: a write of one over another changes three blocks, and a file
    // of two of them still differs from both, at its first record or at its last.
    for (int k = 0; k < versionCount; ++k) {
        gen::SimulationOptions options;
        options.qualifyingGroups = 1;
        options.complete = false;
        options.className = QStringLiteral("QBX-R%1").arg(k);
        QByteArray &bytes = versions_[std::size_t(k)];
        bytes = gen::encodeResultsFile(gen::simulateClass(ModeV, 1900u, options));
        for (const int r : {layout::recordsRead / 2 - 1, layout::recordsRead - 1}) {
            const char mark[] = {char(0xA0 + k), char(r), '\x5A', '\xA5'};
            std::memcpy(bytes.data() + qsizetype(r) * layout::recordSize + layout::reserved3604,
                        mark, sizeof mark);
        }
        // A class is named after its first record alone, whose name a load writes to every
        // group's header: the other groups' headers keep version 0's name in every version,
        // so that they are no more blocks a write of one version over another changes.
        for (int g = 1; k > 0 && g < loadedGroups; ++g) {
            const qsizetype at = qsizetype(g) * slotCount * layout::recordSize + layout::firstName;
            std::memcpy(bytes.data() + at, versions_[0].constData() + at,
                        layout::surname - layout::firstName);
        }
        if (k == versionCount - 1)
            bytes.append(layout::recordSize * 3 / 2, '\x5A');
        const std::shared_ptr<const ClassData> c = decodeClass(bytes, ModeV);
        tables_[std::size_t(k)] = std::make_unique<GroupTable>(c->groups);
        ownStretches_[std::size_t(k)] = stretchesOwn(*tables_[std::size_t(k)], *tables_[0]);
        names_[std::size_t(k)] = c->className;
    }
    // The class every play begins with, which the follower holds as the one shown until it
    // offers another, and which nothing may ever write: the pages of its table are made
    // read-only, so that a write stops the process at once, and only the bytes before the
    // first of them are compared when it is no longer shown.
    shown_ = std::allocate_shared<ClassData>(PageAllocator<ClassData>(),
                                             *decodeClass(versions_[0], ModeV));
    shown_->path = path_;
    shown_->size = versions_[0].size();
    const std::size_t page = PageAllocator<ClassData>::pageSize();
    char *const table = reinterpret_cast<char *>(shown_->groups.data());
    shownWritable_ = (page - reinterpret_cast<std::uintptr_t>(table) % page) % page;
    const std::size_t readOnly = (sizeof(GroupTable) - shownWritable_) / page * page;
    if (!sameTable(shown_->groups, *tables_[0]) ||
        ::mprotect(table + shownWritable_, readOnly, PROT_READ) != 0)
        std::abort();
    follower_ = std::make_unique<LiveFile>();
    writer_ = std::make_unique<Writer>(path_, versions_);
}

ReloadScript::~ReloadScript() = default;

Outcome ReloadScript::play(QByteArrayView script, bool slowSteps) {
    Outcome out;
    Writer &writer = *writer_;
    writer.reset();

    const auto isVersion = [&](const ClassData &c, int k) {
        if (c.className != names_[std::size_t(k)])
            return false;
        if (&c == shown_.get()) // version 0, read-only but for its first bytes
            return sameBytes(c.groups.data(), tables_[std::size_t(k)]->data(), shownWritable_);
        return sameTable(c.groups, *tables_[std::size_t(k)], *tables_[0],
                         ownStretches_[std::size_t(k)]);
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
        if (!writer.exists() || writer.size() < table)
            return -1;
        for (int k = 0; k < versionCount && held.second == -1; ++k)
            if (writer.holds(k, table))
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

    if (const QString e = writer.replace(0); !e.isEmpty()) {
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
    // Ends the connections to this play's checks on every way out. The follower follows on
    // until the next play follows the file again, as the viewer's goes from file to file:
    // nothing of it runs in between, and its watch of the folder stays.
    QObject scope;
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
    QObject::connect(
        &follower, &LiveFile::readFailed, &scope, [&](LoadError error, const QString &) {
            ++out.readFailed;
            if (expected == -2)
                fail(QStringLiteral("read while a write was under way"));
            else if (!writer.exists() || writer.size() >= table || error != LoadError::TooShort)
                fail(QStringLiteral("could not read a whole file"));
        });
    follower.follow(path_, first);
    // Its watch of the file is new, made on the file the name holds now: the rename over the
    // file that began the play did not end it.
    writer.watchSeen();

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
            writer.begin(version);
            error = writer.finish();
            break;
        case BeginWrite:
            writer.begin(version);
            error = writer.carryOn(whole.size() * (arg + 1) / 17);
            break;
        case ContinueWrite:
            error = writer.carryOn(table * (arg + 1) / 17);
            break;
        case TruncateBegin:
            error = writer.truncate(table * arg / 16);
            writer.begin(version);
            break;
        case RenameOver:
            error = writer.replace(version);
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
            if (writer.atRest() && writer.size() >= table)
                error = writer.write(writer.size(), qsizetype(37) * (arg + 1), fillSource);
            break;
        case stepCount:
            break;
        }
        if (!error.isEmpty())
            fail(error);
        // Faults of this harness; the file's bytes are read only where time is no matter.
        if (writer.atRest() && fileVersion() == -2)
            fail(QStringLiteral("the writer left a mix"));
        if (slowSteps && !writer.matchesDisk())
            fail(QStringLiteral("the file holds what the writer did not write"));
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
