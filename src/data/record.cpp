#include "record.h"

namespace qbx {

std::array<Group, groupCount> groups{};
std::array<CompetitorRecord, rankBufferSize> rankBuffer{};
std::int32_t rankCount = 0;

std::int32_t workMode = ModeV;
std::int32_t currentGroup = 1;
std::int32_t selectedCompetitor = noCompetitor;
QString programDir;
QString dataDir;
const QString versionText = QStringLiteral("wer.3.60");

QString workModeLetter(int mode) {
    switch (mode) {
    case ModeO:
        return QStringLiteral("O");
    case ModeH:
        return QStringLiteral("H");
    default:
        return QStringLiteral("V");
    }
}

void clearHeatFigures(CompetitorRecord &r, int h) {
    r.laps[h] = 0;
    r.penalties[h] = 0;
    r.place[h] = 0;
    r.heatNo[h] = 0;
    r.rideTime[h] = 0.0;
    r.extraTime[h] = 0.0;
    r.runInTime[h] = 0.0;
}

void clearRecord(CompetitorRecord &r) {
    r.firstName.clear();
    r.surname.clear();
    r.licenceNo.clear();
    r.startNo = 0;
    r.heatProgress = 0;
    for (int h = 0; h < heatEntries; ++h) {
        r.frequency[h] = 0;
        r.transponder[h] = 0;
        r.status[h] = statusEmpty;
        clearHeatFigures(r, h);
    }
    r.lapTime.fill(0.0);
    // The reserved bytes are deliberately left as they are.
}

void resetRecord(int group, int slot) {
    if (validGroup(group) && validSlot(slot))
        clearRecord(groups[group][slot]);
}

void resetGroups() {
    for (int g = 0; g < loadedGroups; ++g)
        for (int s = 0; s < slotCount; ++s)
            resetRecord(g, s);
}

void resetRankEntry(int k) {
    if (k >= 0 && k < rankBufferSize)
        clearRecord(rankBuffer[k]);
}

void markEmptySlot(CompetitorRecord &record) {
    if (record.surname.isBlank())
        record.status.fill(statusEmpty);
}

} // namespace qbx
