#pragma once

#include "timevalue.h"

#include <QString>

#include <cstdint>

namespace qbx {

// Fixed fields: right-aligned keeps the rightmost n characters of the number's text,
// left-aligned keeps the first n characters of the trimmed text, padded with blanks.
QString rightAligned(const QString &text, int width);
QString rightAligned(long long number, int width);
QString leftAligned(const QString &text, int width);

QString formatTime(double t);                                               // 9 characters
QString formatLapLine(std::int32_t lapNo, double cumTime, double prevTime); // 30 characters
QString formatNetLaps(std::int32_t laps, std::int32_t penalties);           // 3, reads workMode
QString formatLapsPenalties(std::int32_t laps, std::int32_t penalties);     // 15 characters
// "laps/penalties" as the results board and the heat results of mode H show it, a negative
// lap count as 0.
QString lapsSlashPenalties(std::int32_t laps, std::int32_t penalties);
QString formatEntrantRow(std::int32_t number, const QString &textA, const QString &textB,
                         const QString &textC);  // 50 characters
QString formatRadioColumns(int group, int slot); // 40 characters
QString transponderText(int group, int slot, int entry);

} // namespace qbx
