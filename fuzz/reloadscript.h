#pragma once

// Replays a script of writes to a results file, as a timing program makes them, against
// the reload logic (LiveFile, loadSettledClass, loadClass), and checks that what the viewer
// would show is always one whole version that was written, never a mix or a half file, and
// that the last version written is shown once the writer is done.
//
// The watcher's notices, the poll and the end of the quiet period are delivered by the
// script, not by timers, so a script plays the same way every time. A writer is taken to
// finish what it began without stopping for a quiet period: the quiet period ends only
// while no write is under way (a writer that stops for longer halfway can be read halfway,
// and no reader can tell).
//
// Script: byte 0 holds the settings (bit 0: a quiet period shorter than the settle time,
// which makes the follower trust only the file's age; played only where slow steps are
// allowed), then one byte per step: the low four bits the step, the high four its argument.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTemporaryDir>

#include "livefile.h"
#include "record.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace qbx::reload {

enum Step : int {
    WriteWhole,    // the version (argument mod 4) written over the file in place, or anew
    BeginWrite,    // the first (argument + 1) / 17 of a version written in place
    ContinueWrite, // the next (argument + 1) / 17 of the version under way; whole: cut to it
    TruncateBegin, // cut to argument / 16 of a table, then the version argument mod 4 begun
    RenameOver,    // a version written whole beside the file and renamed over it
    Delete,        // the file deleted
    NoticeFile,    // the watch of the file tells of a change
    NoticeFolder,  // the watch of the folder tells of a change
    Poll,          // the poll interval ends
    Quiet,         // the quiet period ends (only while no write is under way)
    ReadNow,       // a read on demand (only while no write is under way)
    Load,          // loadClass at once (only while no write is under way)
    OpenSettled,   // loadSettledClass, as the open command (only while no write is under way)
    Age,           // the file left until older than the settle time (a slow step)
    CutShort,      // the writer stops after cutting the file to argument / 16 of a table
    Append,        // bytes added behind a whole table (the records behind it are not read)
    stepCount
};

// What a play found.
struct Outcome {
    QString failure;     // empty when every check held
    int loaded = 0;      // versions the follower offered
    int missing = 0;     // times it told the file was gone
    int readFailed = 0;  // times it could not read the settled file
    int finalShown = -1; // the version shown at the end (0..3), -1 none
    bool finalMissing = false;
};

class Writer;

class ReloadScript {
public:
    // Writes its files in `folder`, which must exist and stay to the end.
    explicit ReloadScript(const QString &folder);
    ~ReloadScript();
    ReloadScript(const ReloadScript &) = delete;
    ReloadScript &operator=(const ReloadScript &) = delete;

    // Plays a script. Slow steps (Age, a short quiet period) wait for the file's clock; a
    // fuzzer leaves them out and then plays them as nothing.
    Outcome play(QByteArrayView script, bool slowSteps = true);

    static constexpr int versionCount = 4;
    static constexpr int maxSteps = 64;
    // The bytes of version k: whole results files, the last longer than a table.
    const QByteArray &versionBytes(int k) const { return versions_[std::size_t(k)]; }
    QString path() const { return path_; }

private:
    QString path_;
    std::array<QByteArray, versionCount> versions_;
    std::array<std::unique_ptr<GroupTable>, versionCount> tables_; // each version as loaded
    // Per stretch of a table compared, whether version k's differs there from version 0's.
    std::array<std::vector<std::uint8_t>, versionCount> ownStretches_;
    std::array<QString, versionCount> names_;
    std::shared_ptr<ClassData> shown_; // version 0 as loaded, shown when a play begins
    std::size_t shownWritable_ = 0;    // the bytes of its table before the read-only pages
    // Kept from play to play, as the viewer keeps its follower from file to file: a new
    // watcher per play would wait for the system to retire the old one's watches.
    std::unique_ptr<LiveFile> follower_;
    std::unique_ptr<Writer> writer_;      // its copy of the file's bytes reuses its memory
    std::shared_ptr<ClassData> loadRoom_; // the memory the Load and OpenSettled steps read into
};

} // namespace qbx::reload
