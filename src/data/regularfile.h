#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace qbx {

// What tells one version of a file from the next without reading it.
struct FileVersion {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    qint64 changedNs = 0;  // the status change time moves even when a write keeps the others

    bool operator==(const FileVersion &) const = default;
};

// The version of the file a path names now, following links; not existing when the path
// cannot be looked at.
FileVersion fileVersionOf(const QString &path);
// The version of the file open as `fd`; not existing when it cannot be looked at.
FileVersion descriptorVersion(int fd);

// What reading the start of a file found.
struct RegularFileRead {
    // Changed: the file's size or times moved while it was read, so the bytes may mix two
    // versions.
    enum Problem { None, CannotOpen, NotRegularFile, Changed } problem = None;
    QString reason;      // the system's reason, or what the name is instead of a file
    QByteArray bytes;    // at most the bytes asked for
    qint64 size = 0;     // of the whole file
    QDateTime modified;  // its modification time
    FileVersion version; // of the file the bytes come from
};

// The system's text for an errno value.
QString systemErrorText(int error);

// Reads up to `maxBytes` from the start of the regular file `path`. The file is opened
// without blocking and checked through its descriptor, not its name, so a name replaced by
// a pipe or a device between a look and the open cannot hang the caller. The descriptor is
// looked at before and after the read; bytes of a file that changed meanwhile, or fewer
// than its size promised, are not given (Changed). Read-only.
RegularFileRead readRegularFile(const QString &path, qint64 maxBytes);
// The same, read into memory the caller gives: `room(count)` is told how many bytes will be
// read and gives where they go, or null for `bytes`. What is there after a failed read is
// no file's bytes. A file shorter than `minBytes` is only looked at: its size and version
// are told, and nothing is read.
using ReadRoom = std::function<char *(qsizetype count)>;
RegularFileRead readRegularFile(const QString &path, qint64 maxBytes, const ReadRoom &room,
                                qint64 minBytes = 0);

} // namespace qbx
