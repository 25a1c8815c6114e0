#include "livefile.h"

#include "filename.h"
#include "recordlayout.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace qbx {

namespace {

constexpr int defaultQuietMs = 500;
constexpr int defaultPollMs = 1000;

// At `atMs` by the system's clock, which also stamps the file's change time.
qint64 ageMs(const FileVersion &version, qint64 atMs = QDateTime::currentMSecsSinceEpoch()) {
    return atMs - version.changedNs / 1000000;
}

} // namespace

void SettleClock::pause(qint64 ms) {
    if (pausesSkipped_)
        skippedMs_ += ms;
    else
        QThread::msleep(unsigned(ms));
}

LoadResult loadSettledClass(const QString &path, int settleMs, int patienceMs) {
    SettleClock clock;
    std::shared_ptr<ClassData> room; // a read too young to give is read again into its memory
    return loadSettledClass(path, settleMs, patienceMs, clock, room);
}

LoadResult loadSettledClass(const QString &path, int settleMs, int patienceMs, SettleClock &clock,
                            std::shared_ptr<ClassData> &room) {
    FileVersion seen;
    qint64 seenSince = 0;
    for (;;) {
        const qint64 startedAt = clock.elapsedMs();
        const qint64 startedAtTime = clock.sinceEpochMs();
        // How long a version found now has stood still. A truncation shows the new size
        // before the new times, so a short file's clock does not count: only having seen it so.
        const auto stoodStill = [&](const FileVersion &version, bool whole) {
            if (!(version == seen)) {
                seen = version;
                seenSince = startedAt;
            }
            return std::max(startedAt - seenSince,
                            whole ? ageMs(version, startedAtTime) : qint64(0));
        };
        // A whole table too young to be trusted is not read before it may be: such a read
        // would only be read again.
        const FileVersion looked = fileVersionOf(path);
        qint64 still = looked.exists && looked.size >= layout::fileSize ? stoodStill(looked, true)
                                                                        : qint64(settleMs);
        if (still >= settleMs) {
            LoadResult read = loadClass(path, room);
            // Only a whole read or a short file may be a writer's half-done work.
            if (!read.data && read.error != LoadError::TooShort)
                return read;
            still = stoodStill(read.data ? read.data->version : fileVersionOf(path),
                               read.data != nullptr);
            if (still >= settleMs)
                return read;
        }
        if (clock.elapsedMs() >= patienceMs)
            return keptChangingFailure();
        clock.pause(settleMs - still);
    }
}

LiveFile::LiveFile(QObject *parent) : QObject(parent) {
    quiet_.setSingleShot(true);
    quiet_.setTimerType(Qt::PreciseTimer); // a coarse timer may end the quiet period 5 % early
    quiet_.setInterval(defaultQuietMs);
    poll_.setInterval(defaultPollMs);
    connect(&quiet_, &QTimer::timeout, this, [this] { settle(false); });
    connect(&poll_, &QTimer::timeout, this, [this] {
        if (const FileVersion seen = fileVersionOf(path_); !(seen == lastSeen_))
            noticeChange(seen);
        else if (!watcher_.files().contains(path_))
            watchPaths(); // the folder came back, or the watch was lost
    });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { noticeChange(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        // Other files of the folder change too; only a change of this one counts.
        if (const FileVersion seen = fileVersionOf(path_); !(seen == lastSeen_))
            noticeChange(seen);
    });
}

void LiveFile::follow(const QString &path, std::shared_ptr<const ClassData> shown) {
    const QString file = absoluteFileName(path);
    const QString folder = QFileInfo(file).absolutePath();
    // A file of the folder it follows already: the folder's watch stays, without a moment in
    // which a change of the folder goes unseen, and is not given back and taken again. The
    // file's own watch is made anew: the name may hold another file by now.
    stopFollowing(/*keepFolder=*/following() && folder == folder_);
    path_ = file;
    folder_ = folder;
    current_ = std::move(shown);
    shownVersion_ = current_ ? current_->version : FileVersion{};
    attemptedVersion_ = {};
    lastSeen_ = fileVersionOf(path_);
    missing_ = !lastSeen_.exists;
    watchPaths();
    poll_.start();
    // Changed between its read and now: read it again once it is quiet.
    if (!(lastSeen_ == shownVersion_))
        quiet_.start();
}

void LiveFile::stop() {
    stopFollowing(false);
}

void LiveFile::stopFollowing(bool keepFolder) {
    quiet_.stop();
    poll_.stop();
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!keepFolder && !watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    path_.clear();
    folder_.clear();
    current_.reset();
    missing_ = false;
}

void LiveFile::readNow() {
    if (following())
        settle(true);
}

void LiveFile::watchPaths() {
    // A rename over the file or its removal ends the watch of the old one; watch the name
    // again whenever it is there, and the folder for the name's coming and going.
    if (!watcher_.directories().contains(folder_) && QFileInfo(folder_).isDir())
        watcher_.addPath(folder_);
    // A watch needs leave to read: an unreadable file is followed through its folder and the
    // poll, without a warning from the watcher at every look.
    if (!watcher_.files().contains(path_) &&
        ::faccessat(AT_FDCWD, fileNameBytes(path_).constData(), R_OK, AT_EACCESS) == 0)
        watcher_.addPath(path_);
}

void LiveFile::noticeChange() {
    if (following())
        noticeChange(fileVersionOf(path_));
}

void LiveFile::noticeChange(const FileVersion &seen) {
    if (!following())
        return;
    lastSeen_ = seen;
    watchPaths();
    quiet_.start(); // the quiet period starts again with every change
}

void LiveFile::settle(bool force) {
    const FileVersion now = fileVersionOf(path_);
    if (!force && !(now == lastSeen_)) {
        // Changed without telling (a share, or a change the watch missed): not quiet yet.
        noticeChange(now);
        return;
    }
    lastSeen_ = now;
    if (!now.exists) {
        if (!missing_) {
            missing_ = true;
            emit missing();
        }
        return;
    }
    const bool cameBack = std::exchange(missing_, false);
    if (cameBack)
        attemptedVersion_ = {}; // a file that failed before may read now; say so either way
    if (!force && now == shownVersion_) {
        // Back as it was (a folder moved away and back, a share reconnected): what is shown
        // is the file again.
        if (cameBack && current_)
            emit loaded(current_);
        return;
    }
    if (!force && now == attemptedVersion_)
        return; // a version that could not be read whole
    // The watch counts quiet from the notices; a read on demand, or a quiet period shorter
    // than a write may take, has only the file's clock to tell a write still under way.
    if ((force || quietPeriod() < defaultSettleMs) && ageMs(now) < defaultSettleMs) {
        noticeChange(now);
        return;
    }
    // Into the memory of one of the last two classes read that nobody holds any more: the
    // last is mostly still shown, the one before let go once the new one was.
    if (room_.use_count() > 1)
        std::swap(room_, previousRoom_);
    LoadResult read = loadClass(path_, room_);
    // A write that began after `now` may still have been under way during the read, even
    // where the read itself looked whole; a file found short on demand may be in the middle
    // of a truncation, whose new times come after its new size. Once quiet, it is read again.
    // A failed read is followed by a look at the name, which a notice then need not repeat;
    // a whole one was looked at through its descriptor.
    const FileVersion after = read.data ? read.data->version : fileVersionOf(path_);
    if (!(after == now) || (force && read.error == LoadError::TooShort)) {
        if (read.data)
            noticeChange();
        else
            noticeChange(after);
        return;
    }
    if (!read.data) {
        attemptedVersion_ = now;
        emit readFailed(read.error, read.reason);
        return;
    }
    current_ = std::move(read.data);
    shownVersion_ = current_->version;
    attemptedVersion_ = {};
    emit loaded(current_);
}

} // namespace qbx
