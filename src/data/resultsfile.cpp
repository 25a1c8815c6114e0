#include "resultsfile.h"

#include "fieldread.h"
#include "recordlayout.h"
#include "regularfile.h"
#include "texts.h"

#include <cstring>

namespace qbx {

std::optional<WorkMode> workModeForExtension(const QString &fileName) {
    const qsizetype lastSeparator = std::max(
        {fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'), fileName.lastIndexOf(u':')});
    const qsizetype dot = fileName.lastIndexOf(u'.');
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
    CompetitorRecord r;
    decodeRecordInto(b, r);
    return r;
}

void decodeRecordInto(QByteArrayView b, CompetitorRecord &r) {
    if (b.size() < layout::recordSize)
        return;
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
            const qsizetype at = qsizetype(g * slotCount + s) * layout::recordSize;
            decodeRecordInto(data.sliced(at, layout::recordSize), groups[g][s]);
        }
    return true;
}

QString readErrorMessage(const QString &fileName, Language language) {
    return textIn(language, u"Blad odczytu ") + fileName;
}

QString extensionErrorMessage(const QString &fileName, Language language) {
    return textIn(language, u" Błęd rozszeżenia pliku ") + fileName + QStringLiteral("\r\n\r\n") +
           textIn(language, u" Dane z pliku nie są wczytane. ");
}

} // namespace qbx
