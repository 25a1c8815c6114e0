#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace qbx {

// What reading the start of a file found.
struct RegularFileRead {
    enum Problem { None, CannotOpen, NotRegularFile } problem = None;
    QString reason;     // the system's reason, or what the name is instead of a file
    QByteArray bytes;   // at most the bytes asked for
    qint64 size = 0;    // of the whole file
    QDateTime modified; // its modification time
};

// The system's text for an errno value.
QString systemErrorText(int error);

// Reads up to `maxBytes` from the start of the regular file `path`. The file is opened
// without blocking and checked through its descriptor, not its name, so a name replaced by
// a pipe or a device between a look and the open cannot hang the caller. Read-only.
RegularFileRead readRegularFile(const QString &path, qint64 maxBytes);

} // namespace qbx
