#pragma once

#include "classdata.h"
#include "regularfile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

namespace qbx {

// How long a version of a results file must have stood still before a read of it is trusted:
// a write under way has already moved the file's times when its bytes are still being
// copied, so the descriptor alone cannot tell such a read from a whole one.
constexpr int defaultSettleMs = 100;

// The clocks a settled load goes by, and its pauses. A harness that plays a writer's steps
// one after the other, nobody writing in between, may have the pauses only move the clocks
// on: what the load then finds is what it would find after waiting.
class SettleClock {
public:
    explicit SettleClock(bool pausesSkipped = false) : pausesSkipped_(pausesSkipped) {
        elapsed_.start();
    }
    // By the system's clock, which also stamps the file's change time.
    qint64 sinceEpochMs() const { return QDateTime::currentMSecsSinceEpoch() + skippedMs_; }
    qint64 elapsedMs() const { return elapsed_.elapsed() + skippedMs_; }
    void pause(qint64 ms);

private:
    bool pausesSkipped_;
    qint64 skippedMs_ = 0;
    QElapsedTimer elapsed_;
};

// Reads a results file as loadClass does, but gives only a version that has stood still for
// `settleMs`, by its own change time or as seen here (a share's clock may be ahead); a
// younger one is read again once it is old enough, and a file found too short only counts
// as such once seen so that long. A file that never holds still for `patienceMs` fails with
// Changed. Returns at once for a file that was not just written.
LoadResult loadSettledClass(const QString &path, int settleMs = defaultSettleMs,
                            int patienceMs = 1000);
// The same by `clock`, each read into the memory of `room` as loadClass(path, room) does.
LoadResult loadSettledClass(const QString &path, int settleMs, int patienceMs, SettleClock &clock,
                            std::shared_ptr<ClassData> &room);

// Follows a results file while another program rewrites it. It notices changes of the file
// and of its folder (rewritten in place, truncated and rewritten, a new file renamed over it,
// deleted and created again), and also looks every poll interval, for folders on network
// shares that report nothing. Once the file has been quiet for the quiet period, it reads it
// into a fresh ClassData and offers it only when the read was whole and consistent; anything
// else leaves the last good version as the current one and is tried again after the next
// change. Never writes the file.
class LiveFile : public QObject {
    Q_OBJECT

public:
    explicit LiveFile(QObject *parent = nullptr);

    // Starts following `path`; `shown` is the version already read (nothing is offered until
    // the file changes from it). Following another path stops the first.
    void follow(const QString &path, std::shared_ptr<const ClassData> shown);
    void stop();
    bool following() const { return !path_.isEmpty(); }
    QString path() const { return path_; }

    void setQuietPeriod(int ms) { quiet_.setInterval(ms); }
    int quietPeriod() const { return quiet_.interval(); }
    void setPollInterval(int ms) { poll_.setInterval(ms); }

    // Reads at once, changed or not, and offers what it read when it was whole and had
    // stood still for defaultSettleMs; a file just written is read once it is quiet instead.
    void readNow();

    // The last version offered (or the one given to follow).
    std::shared_ptr<const ClassData> current() const { return current_; }
    bool fileMissing() const { return missing_; }

signals:
    // A new whole version of the file; or the current one again when, after missing(), the
    // file is back as it was.
    void loaded(std::shared_ptr<const ClassData> data);
    // The file is gone (deleted, its folder removed); the last good version stays current.
    void missing();
    // The settled file could not be read whole: unreadable, too short, or changing while read.
    void readFailed(qbx::LoadError error, const QString &reason);

private:
    friend class LiveFileDriver; // a harness that plays the watcher and the timers

    void stopFollowing(bool keepFolder);
    void noticeChange();
    // The same with the version just looked at, for a caller that has nothing done since.
    void noticeChange(const FileVersion &seen);
    // After the quiet period, or at once when forced: reads the file if it is a new version.
    void settle(bool force);
    void watchPaths();

    QString path_;
    QString folder_; // of path_, looked up once: every notice watches the name again
    std::shared_ptr<const ClassData> current_;
    FileVersion shownVersion_;     // of current_
    FileVersion attemptedVersion_; // of the last read that failed
    bool missing_ = false;
    QFileSystemWatcher watcher_;
    QTimer quiet_;
    QTimer poll_;
    FileVersion lastSeen_;
    // The last two classes read, whose memory a read takes once nobody holds them any more (a
    // class is the size of a whole table); kept from file to file.
    std::shared_ptr<ClassData> room_;
    std::shared_ptr<ClassData> previousRoom_;
};

} // namespace qbx
