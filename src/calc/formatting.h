#pragma once

#include "record.h"
#include "timevalue.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace qbx {

// Fixed fields: right-aligned keeps the rightmost n characters of the number's text,
// left-aligned keeps the first n characters of the trimmed text, padded with blanks.
QString rightAligned(const QString &text, int width);
QString rightAligned(long long number, int width);
QString leftAligned(const QString &text, int width);
// The decimal digits of `number` after what `text` holds, with no string of their own.
void appendDecimal(QString &text, long long number);

QString formatTime(double t); // 9 characters
// The same into `shown`, timeWidth characters, for a caller that keeps no string of it.
inline constexpr qsizetype timeWidth = 9;
void putTime(double t, QChar *shown);
QString formatLapLine(std::int32_t lapNo, double cumTime, double prevTime); // 30 characters
// The same into `line`, lapLineWidth characters.
inline constexpr qsizetype lapLineWidth = 30;
void putLapLine(std::int32_t lapNo, double cumTime, double prevTime, QChar *line);
QString formatNetLaps(std::int32_t mode, std::int32_t laps, std::int32_t penalties); // 3
QString formatLapsPenalties(std::int32_t laps, std::int32_t penalties); // 15 characters
// "laps/penalties" as the results board and the heat results of mode H show it, a negative
// lap count as 0.
QString lapsSlashPenalties(std::int32_t laps, std::int32_t penalties);
QString formatEntrantRow(std::int32_t number, QStringView textA, QStringView textB,
                         QStringView textC); // 50 characters
// The channel and transponder of heat 1, 40 characters.
QString formatRadioColumns(const CompetitorRecord &r, const QStringList &transponders);
// The transponder of heat entry `entry`: a number of 100 and more itself, 1..99 the text
// of that item of the configured transponders, anything else nothing.
QString transponderText(const CompetitorRecord &r, int entry, const QStringList &transponders);

// One line of comma-separated values (RFC 4180): fields with a comma, quote or line break
// quoted, quotes doubled; ends with CRLF.
QString csvRow(const QStringList &fields);

// A stored text with every control character shown as a sign instead of acting: C0 and DEL
// as their control pictures (U+2400..U+2421), the C1 controls that Windows-1250 bytes without
// a letter decode to as the replacement character. Other texts come back unchanged.
QString visibleControls(const QString &text);

} // namespace qbx
