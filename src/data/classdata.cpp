#include "classdata.h"

#include "codepage.h"
#include "recordlayout.h"
#include "regularfile.h"
#include "resultsfile.h"
#include "shortstring.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace qbx {

namespace {

const QByteArray prefixLetters = QByteArrayLiteral("QBX-");

// What a decoded table becomes a class by: its work mode, the normalisation, the class name.
void finishClass(ClassData &data, std::int32_t workMode) {
    data.workMode = workMode;
    normaliseGroups(data.groups);
    data.className = takeClassName(data.groups);
}

// A class to read into: the memory of `room`, or a fresh class. A whole read writes every
// field but the groups a results file does not hold, which are set here as in a fresh class.
std::shared_ptr<ClassData> takeRoom(std::shared_ptr<ClassData> &room) {
    if (!room)
        room = std::make_shared<ClassData>();
    else
        for (int g = loadedGroups; g < groupCount; ++g)
            room->groups[g].fill(CompetitorRecord{});
    return room;
}

} // namespace

LoadResult loadClass(const QString &path) {
    std::shared_ptr<ClassData> room;
    return loadClass(path, room);
}

LoadResult loadClass(const QString &path, std::shared_ptr<ClassData> &room) {
    if (room.use_count() > 1)
        room.reset(); // still held: it stays as it is, and the load takes fresh memory
    // The last other holder let go before this: its reads come before the writes below.
    std::atomic_thread_fence(std::memory_order_acquire);
    LoadResult result;
    const std::optional<WorkMode> mode = workModeForExtension(path);
    if (!mode) {
        result.error = LoadError::Extension;
        result.reason =
            QCoreApplication::translate("qbx", "the extension is not .daV, .daO or .daH");
        return result;
    }
    // A whole table is read straight into the class where memory holds the file's layout,
    // without a copy of the file's bytes beside it.
    std::shared_ptr<ClassData> data;
    bool inPlace = false;
    // Told only for a whole table: a short file is not read, only told short.
    const ReadRoom into = [&](qsizetype) -> char * {
        if (!data)
            data = takeRoom(room);
        char *memory = tableMemory(data->groups);
        inPlace = memory != nullptr;
        return memory;
    };
    RegularFileRead read = readRegularFile(path, layout::fileSize, into, layout::fileSize);
    // A writer that is still at it holds still within a moment; one that never does fails.
    for (int wait = 20; read.problem == RegularFileRead::Changed && wait <= 160; wait *= 2) {
        QThread::msleep(unsigned(wait));
        read = readRegularFile(path, layout::fileSize, into, layout::fileSize);
    }
    if (read.problem == RegularFileRead::Changed)
        return keptChangingFailure();
    if (read.problem != RegularFileRead::None) {
        result.error = read.problem == RegularFileRead::NotRegularFile ? LoadError::NotRegularFile
                                                                       : LoadError::CannotOpen;
        result.reason = read.reason;
        return result;
    }
    if (read.size < layout::fileSize) {
        result.error = LoadError::TooShort;
        result.reason = QCoreApplication::translate("qbx", "%1 bytes, a results file has %2")
                            .arg(read.size)
                            .arg(layout::fileSize);
        return result;
    }
    // Built whole before anyone sees it.
    if (inPlace) {
        decodeTableInPlace(data->groups);
        finishClass(*data, *mode);
    } else {
        data = decodeClass(read.bytes, *mode);
    }
    data->path = path;
    data->size = read.size;
    data->modified = read.modified;
    data->version = read.version;
    data->readAt = QDateTime::currentDateTime();
    room = data;
    result.data = std::move(data);
    return result;
}

LoadResult keptChangingFailure() {
    LoadResult result;
    result.error = LoadError::Changed;
    result.reason = QCoreApplication::translate("qbx", "the file kept changing while it was read");
    return result;
}

std::shared_ptr<ClassData> decodeClass(QByteArrayView bytes, std::int32_t workMode) {
    // Told short before a class of 400 kB is made for it.
    if (bytes.size() < layout::fileSize)
        return nullptr;
    auto data = std::make_shared<ClassData>();
    if (!decodeTable(bytes, data->groups))
        return nullptr;
    finishClass(*data, workMode);
    return data;
}

std::shared_ptr<const ClassData> emptyClass(std::int32_t workMode) {
    auto data = std::make_shared<ClassData>();
    data->workMode = workMode;
    resetGroups(data->groups);
    return data;
}

void normaliseGroups(GroupTable &groups) {
    for (int g = 0; g < loadedGroups; ++g) {
        for (int s = 1; s < slotCount; ++s)
            markEmptySlot(groups[g][s]);
        std::int32_t &p = groups[g][0].heatProgress;
        if (p & 4)
            p = (p & 0xF8) + 8; // a finished heat is closed
        p &= 0xFFFC;            // no heat waits for its start after a load
    }
}

QString takeClassName(GroupTable &groups) {
    QByteArray name = trimmedBytes(groups[0][0].firstName.bytes());
    if (name.startsWith(prefixLetters.left(2))) {
        if (name.size() > prefixLetters.size())
            name.remove(0, prefixLetters.size());
        const QByteArray stored = trimmedBytes(name).left(32);
        for (int g = 0; g < loadedGroups; ++g)
            groups[g][0].firstName.assign(stored);
    }
    return decodeCp1250(name);
}

} // namespace qbx
