#include "livefile.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace qbx {

namespace {

constexpr int defaultQuietMs = 500;
constexpr int defaultPollMs = 1000;

} // namespace

LiveFile::LiveFile(QObject *parent) : QObject(parent) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(defaultQuietMs);
    poll_.setInterval(defaultPollMs);
    connect(&quiet_, &QTimer::timeout, this, [this] { settle(false); });
    connect(&poll_, &QTimer::timeout, this, [this] {
        if (!(fileVersionOf(path_) == lastSeen_))
            noticeChange();
        else if (!watcher_.files().contains(path_))
            watchPaths(); // the folder came back, or the watch was lost
    });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LiveFile::noticeChange);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        // Other files of the folder change too; only a change of this one counts.
        if (!(fileVersionOf(path_) == lastSeen_))
            noticeChange();
    });
}

void LiveFile::follow(const QString &path, std::shared_ptr<const ClassData> shown) {
    stop();
    path_ = QFileInfo(path).absoluteFilePath();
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
    quiet_.stop();
    poll_.stop();
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    path_.clear();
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
    const QString folder = QFileInfo(path_).absolutePath();
    if (!watcher_.directories().contains(folder) && QFileInfo(folder).isDir())
        watcher_.addPath(folder);
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_))
        watcher_.addPath(path_);
}

void LiveFile::noticeChange() {
    if (!following())
        return;
    lastSeen_ = fileVersionOf(path_);
    watchPaths();
    quiet_.start(); // the quiet period starts again with every change
}

void LiveFile::settle(bool force) {
    const FileVersion now = fileVersionOf(path_);
    if (!force && !(now == lastSeen_)) {
        // Changed without telling (a share, or a change the watch missed): not quiet yet.
        noticeChange();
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
    missing_ = false;
    if (!force && (now == shownVersion_ || now == attemptedVersion_))
        return; // what is shown, or a version that could not be read whole
    LoadResult read = loadClass(path_);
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
