/*
 * Turns the bytes of a results file into the group table and tells the work mode from the file's
 * extension. There are two ways in: decodeTable copies out of a buffer, while tableMemory lets the
 * file be read straight into the table and decodeTableInPlace then finishes it. The second way is
 * open only where recordIsFileLayout holds; elsewhere tableMemory gives null. Records taken over
 * as raw bytes still need their string lengths cut to the capacity.
 */
#include "resultsfile.h"

#include "fieldread.h"
#include "recordlayout.h"
#include "regularfile.h"
#include "texts.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace qbx {

namespace {

// A record in memory holds the file's bytes at the file's offsets: on a little-endian
// machine a record is read with one copy, and only the string lengths need a check.
constexpr bool recordIsFileLayout =
    std::endian::native == std::endian::little && std::is_trivially_copyable_v<CompetitorRecord> &&
    std::is_standard_layout_v<CompetitorRecord> && sizeof(CompetitorRecord) == layout::recordSize;
#define QBX_AT(field, offset) (offsetof(CompetitorRecord, field) == std::size_t(layout::offset))
// Equal size does not prove equal positions, so each field is compared with its offset in the
// file; moving a field stops the build wherever the raw copy is used.
static_assert(!recordIsFileLayout ||
              (QBX_AT(firstName, firstName) && QBX_AT(surname, surname) &&
               QBX_AT(licenceNo, licenceNo) && QBX_AT(startNo, startNo) &&
               QBX_AT(frequency, frequency) && QBX_AT(transponder, transponder) &&
               QBX_AT(laps, laps) && QBX_AT(penalties, penalties) && QBX_AT(place, place) &&
               QBX_AT(status, status) && QBX_AT(heatNo, heatNo) &&
               QBX_AT(reserved228, reserved228) && QBX_AT(rideTime, rideTime) &&
               QBX_AT(extraTime, extraTime) && QBX_AT(runInTime, runInTime) &&
               QBX_AT(lapTime, lapTime) && QBX_AT(heatProgress, heatProgress) &&
               QBX_AT(reserved3604, reserved3604)));
#undef QBX_AT

// A length of 200 in a string of capacity 32 becomes 32; one of 20 stays.
template <int Cap> void clampLength(ShortString<Cap> &s) {
    // A length beyond the capacity can only come from a damaged file: cut it.
    s.length = std::min<std::uint8_t>(s.length, Cap);
}

// What a record copied as it is in the file still needs.
void clampLengths(CompetitorRecord &r) {
    clampLength(r.firstName);
    clampLength(r.surname);
    clampLength(r.licenceNo);
}

} // namespace

std::optional<WorkMode> workModeForExtension(const QString &fileName) {
    const qsizetype lastSeparator = std::max(
        {fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'), fileName.lastIndexOf(u':')});
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the last separator belongs to a folder: in "a.daV/list" it names no mode.
    if (dot < 0 || dot < lastSeparator)
        return std::nullopt;
    const QStringView ext = QStringView(fileName).mid(dot);
    if (ext == u".daV")
        return ModeV;
    if (ext == u".daO")
        return ModeO;
    if (ext == u".daH")
        return ModeH;
    return std::nullopt;
}

CompetitorRecord decodeRecord(QByteArrayView b) {
    // A new record starts with status 0, not statusEmpty, and stays so when b is too short.
    CompetitorRecord r;
    decodeRecordInto(b, r);
    return r;
}

void decodeRecordInto(QByteArrayView b, CompetitorRecord &r) {
    // Too few bytes leave r as it was, without a report; decodeTable checks the size beforehand.
    if (b.size() < layout::recordSize)
        return;
    if constexpr (recordIsFileLayout) {
        std::memcpy(static_cast<void *>(&r), b.data(), layout::recordSize);
        clampLengths(r);
        return;
    }
    // Reached where memory and file layouts differ; the reserved bytes are taken over too, as the
    // raw copy does.
    readString(b, layout::firstName, r.firstName);
    readString(b, layout::surname, r.surname);
    readString(b, layout::licenceNo, r.licenceNo);
    r.startNo = readInt32(b, layout::startNo);
    readInts(b, layout::frequency, r.frequency);
    readInts(b, layout::transponder, r.transponder);
    readInts(b, layout::laps, r.laps);
    readInts(b, layout::penalties, r.penalties);
    readInts(b, layout::place, r.place);
    readInts(b, layout::status, r.status);
    readInts(b, layout::heatNo, r.heatNo);
    std::memcpy(r.reserved228.data(), b.data() + layout::reserved228, 4);
    readDoubles(b, layout::rideTime, r.rideTime);
    readDoubles(b, layout::extraTime, r.extraTime);
    readDoubles(b, layout::runInTime, r.runInTime);
    readDoubles(b, layout::lapTime, r.lapTime);
    r.heatProgress = readInt32(b, layout::heatProgress);
    std::memcpy(r.reserved3604.data(), b.data() + layout::reserved3604, 4);
}

bool decodeTable(QByteArrayView data, GroupTable &groups) {
    if (data.size() < layout::fileSize)
        return false;
    for (int g = 0; g < loadedGroups; ++g)
        for (int s = 0; s < slotCount; ++s) {
            // Records lie group after group: group 2, slot 3 is record 35 and starts at byte
            // 126,280.
            const qsizetype at = qsizetype(g * slotCount + s) * layout::recordSize;
            decodeRecordInto(data.sliced(at, layout::recordSize), groups[g][s]);
        }
    return true;
}

char *tableMemory(GroupTable &groups) {
    if constexpr (recordIsFileLayout) {
        // No padding may lie between records or groups, and groups 0..6 must take exactly the
        // 404,096 bytes of the file; more bytes written here would run into group 7.
        static_assert(sizeof(Group) == sizeof(CompetitorRecord) * slotCount &&
                      sizeof(GroupTable) == sizeof(Group) * groupCount &&
                      sizeof(Group) * loadedGroups == std::size_t(layout::fileSize));
        return reinterpret_cast<char *>(groups.data());
    }
    return nullptr;
}

// Has to run after the bytes were read into tableMemory and before a string is used, since a raw
// length may exceed the capacity.
void decodeTableInPlace(GroupTable &groups) {
    for (int g = 0; g < loadedGroups; ++g)
        for (CompetitorRecord &r : groups[g])
            clampLengths(r);
}

QString readErrorMessage(const QString &fileName, Language language) {
    return textIn(language, u"Blad odczytu ") + fileName;
}

QString extensionErrorMessage(const QString &fileName, Language language) {
    return textIn(language, u" Błęd rozszeżenia pliku ") + fileName + QStringLiteral("\r\n\r\n") +
           textIn(language, u" Dane z pliku nie są wczytane. ");
}

} // namespace qbx
