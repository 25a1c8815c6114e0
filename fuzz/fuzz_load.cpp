// libFuzzer target: the bytes of a results file into a ClassData, as the open command reads
// them: the records decoded, empty slots marked, heats closed, the class name taken. Now and
// then the same bytes go through the loader on a real file, which must give the same class.
//
// Input: byte 0 chooses the work mode (mod 3 + 1), the rest is the file.

#include "classdata.h"
#include "codepage.h"
#include "recordlayout.h"
#include "resultsfile.h"
#include "shortstring.h"

#include "fuzzinput.h"
#include "fuzzprocess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using namespace qbx;
using qbxfuzz::check;

namespace {

unsigned long runs = 0;

// The fields at their offsets in the table of the input (zeros behind its end).
std::int32_t rawInt(QByteArrayView table, int record, int offset) {
    return qFromLittleEndian<std::int32_t>(table.data() + qsizetype(record) * layout::recordSize +
                                           offset);
}
// A string field: its length byte, then at most `capacity` characters.
QByteArrayView rawString(QByteArrayView table, int record, int offset, int capacity) {
    const qsizetype at = qsizetype(record) * layout::recordSize + offset;
    return table.sliced(at + 1, std::min(int(std::uint8_t(table[at])), capacity));
}

// The class the file's bytes stand for, worked out from the bytes at their offsets.
void checkAgainstBytes(QByteArrayView in, const ClassData &c) {
    // The class name: the final group's header, trimmed, without "QBX-" when it starts "QB"
    // and is longer than the prefix; every loaded header then holds it.
    QByteArray name = trimmedBytes(rawString(in, 0, layout::firstName, 32));
    const bool prefixed = name.startsWith("QB");
    if (prefixed && name.size() > 4)
        name.remove(0, 4);
    check(c.className == decodeCp1250(name), "class name");
    check(c.className.size() <= 32, "class name longer than its field");

    for (int g = 0; g < loadedGroups; ++g) {
        const int header = g * slotCount;
        // A finished heat is closed and nothing waits after a load.
        std::int32_t p = rawInt(in, header, layout::heatProgress);
        if (p & 4)
            p = (p & 0xF8) + 8;
        p &= 0xFFFC;
        const std::int32_t loaded = c.groups[g][0].heatProgress;
        check(loaded == p, "heat progress");
        check(loaded >= 0 && loaded <= 0xFFF8 && loaded % 8 == 0, "heat progress range");
        if (prefixed)
            check(c.groups[g][0].firstName.bytes() == trimmedBytes(name).left(32),
                  "class name in a group header");
        else
            check(c.groups[g][0].firstName.bytes() == rawString(in, header, layout::firstName, 32),
                  "group header name");
        for (int s = 1; s < slotCount; ++s) {
            const CompetitorRecord &r = c.groups[g][s];
            const bool blank =
                trimmedBytes(rawString(in, header + s, layout::surname, 32)).isEmpty();
            check(r.surname.isBlank() == blank, "blank surname");
            for (int h = 0; h < heatEntries; ++h) {
                const std::int32_t stored = rawInt(in, header + s, layout::status + 4 * h);
                check(r.status[std::size_t(h)] == (blank ? statusEmpty : stored), "status");
            }
            check(r.startNo == rawInt(in, header + s, layout::startNo), "start number");
            check(r.licenceNo.bytes() == rawString(in, header + s, layout::licenceNo, 17),
                  "licence");
        }
    }
    // The run-off group is not in the file.
    for (const CompetitorRecord &r : c.groups[7])
        check(r.status[0] == 0 && r.firstName.length == 0 && r.lapTime[405] == 0.0,
              "run-off group");
}

// The loader on a real file of the raw bytes: a file shorter than a table is refused, and
// a whole one gives the class the bytes decode to.
void checkLoader(const qbxfuzz::Input &in, const ClassData &decoded) {
    const QString path =
        qbxfuzz::scratch().filePath(QStringLiteral("input.da") + workModeLetter(decoded.workMode));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(in.data()), qint64(in.size()));
    file.close();
    const LoadResult loaded = loadClass(path);
    const bool whole = in.size() >= std::size_t(layout::fileSize);
    check(bool(loaded.data) == whole, "loader and size");
    check(loaded.error == (whole ? LoadError::None : LoadError::TooShort), "loader error");
    if (!whole)
        return;
    check(loaded.data->workMode == decoded.workMode, "work mode from the extension");
    check(loaded.data->className == decoded.className, "class name of the loader");
    check(loaded.data->size == qint64(in.size()), "file size");
    check(qbxfuzz::sameTable(loaded.data->groups, decoded.groups), "loader and decoder");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    qbxfuzz::Input in(data, size);
    const std::int32_t mode = in.mode();
    const ClassData &c = in.decode(mode);
    check(c.workMode == mode, "work mode");
    checkAgainstBytes(in.table(), c);
    // decodeClass itself, which the open command and the follower use; the steps above are
    // its own on a table kept for the process.
    if (runs % 16 == 0) {
        const std::shared_ptr<const ClassData> fresh = decodeClass(in.table(), mode);
        check(fresh && fresh->className == c.className && fresh->workMode == mode &&
                  qbxfuzz::sameTable(fresh->groups, c.groups),
              "decodeClass");
        check(!decodeClass(in.table().first(layout::fileSize - 1), mode), "a short table");
    }
    if (runs++ % 64 == 0)
        checkLoader(in, c);
    return 0;
}
