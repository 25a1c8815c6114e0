#pragma once

#include "record.h"
#include "regularfile.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <array>
#include <memory>

namespace qbx {

// One loaded class as a value: what a results file held when it was read, normalised, with
// its class name. Built whole by loadClass and never changed afterwards, so that a view, a
// ranking or a report always sees one complete version.
struct ClassData {
    std::int32_t workMode = ModeV;
    GroupTable groups{};
    QString className; // without "QBX-", as the main window shows it after that prefix
    QString path;
    qint64 size = 0;
    QDateTime modified;
    QDateTime readAt;
    FileVersion version; // of the file when it was read
};

// Why a results file was not loaded.
// Changed: the file kept changing while it was read, try after try.
enum class LoadError { None, Extension, NotRegularFile, CannotOpen, TooShort, Changed };

struct LoadResult {
    std::shared_ptr<const ClassData> data; // null when the file was not loaded
    LoadError error = LoadError::None;
    QString reason; // the system's reason, or what was found instead of a results file
};

// Reads a results file into a fresh ClassData: the work mode from the extension, the first
// 112 records, the normalisation (empty slots, closed heats) and the class name. The file is
// opened without blocking and checked through its descriptor, so a name that turns into a
// pipe or a device between look and open cannot hang the program. A read during which the
// file changed is never used: it is tried again a few times, a few tens of milliseconds
// apart, and then given up (Changed). Read-only.
LoadResult loadClass(const QString &path);
// The same, into the memory of a class an earlier call of this kind read (`room`), once
// nobody else holds that class, instead of a fresh one: a class is built whole before it is
// given, and the one it replaces is seen by nobody any more. `room` is null at first; after
// a whole read it points to the class given, after a failed one to memory no one sees. No
// weak_ptr may watch a class given here, as holders are counted by its use count.
LoadResult loadClass(const QString &path, std::shared_ptr<ClassData> &room);
// What a load gives for a file that would not hold still while it was read.
LoadResult keptChangingFailure();

// The same from the bytes of a results file, already read: null when they are fewer than
// the 112 records a results file holds. The file's own fields (path, size, times) stay empty.
std::shared_ptr<ClassData> decodeClass(QByteArrayView bytes, std::int32_t workMode);

// No class yet in a work mode: every slot of groups 0..6 cleared.
std::shared_ptr<const ClassData> emptyClass(std::int32_t workMode);

// Marks empty slots and closes finished heats of groups 0..6 after a read.
void normaliseGroups(GroupTable &groups);
// The class name of the final group's header; a name starting "QB" loses its "QBX-" and is
// written, trimmed, to every loaded group's header.
QString takeClassName(GroupTable &groups);

} // namespace qbx
