#include "formatting.h"

#include "channels.h"
#include "config.h"
#include "record.h"
#include "shortstring.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

namespace qbx {

namespace {

// Writes text into the 1-based columns [column, column + text size) of line.
void place(QString &line, int column, const QString &text) {
    line.replace(column - 1, text.size(), text);
}

// The number right-aligned in the `width` characters before `end`: its last `width`
// characters when it is longer, blanks before it when it is shorter. No text of its own:
// every row of every report has numbers so placed.
void putRightAligned(QChar *end, long long number, int width) {
    char text[24]{}; // set: an optimising build cannot tell that only the written part is read
    const auto n = std::to_chars(text, text + sizeof text, number).ptr - text;
    for (qsizetype i = 0; i < width; ++i)
        end[-1 - i] = i < n ? QLatin1Char(text[n - 1 - i]) : QChar(u' ');
}

QChar digit(int n) {
    return QChar(char16_t(u'0' + n));
}

QString twoDigits(int n) {
    if (n >= 0 && n < 100) { // every part of a decoded time: built without a format
        const QChar d[2] = {digit(n / 10), digit(n % 10)};
        return QString(d, 2);
    }
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// Minutes right-aligned in 2, ":" seconds, "," hundredths: 8 characters from `at`.
void putLapClock(QChar *at, double t) {
    const TimeParts p = decodeTime(t);
    // A decoded time's parts are in range; the lap lists hold thousands of these.
    const QChar d[8] = {p.minutes >= 10 ? digit(p.minutes / 10) : QChar(u' '),
                        digit(p.minutes % 10),
                        QChar(u':'),
                        digit(p.seconds / 10),
                        digit(p.seconds % 10),
                        QChar(u','),
                        digit(p.milliseconds / 100),
                        digit(p.milliseconds / 10 % 10)};
    std::copy(std::begin(d), std::end(d), at);
}

} // namespace

QString rightAligned(const QString &text, int width) {
    if (text.size() >= width)
        return text.right(width);
    return QString(width - text.size(), u' ') + text;
}

QString rightAligned(long long number, int width) {
    if (width <= 0)
        return rightAligned(QString::number(number), width);
    QString text(width, u' ');
    putRightAligned(text.data() + text.size(), number, width);
    return text;
}

QString leftAligned(const QString &text, int width) {
    return trimmedText(text).leftJustified(width, u' ', true);
}

void putTime(double t, QChar *shown) {
    std::fill_n(shown, timeWidth, QChar(u' '));
    // NaN and infinities from a damaged file count as no time.
    if (t == 0.0 || !std::isfinite(t))
        return;
    const TimeParts p = decodeTime(t);
    const int hours = p.hours > 2 ? 0 : p.hours;
    const int minutes = hours * 60 + p.minutes;
    if (p.milliseconds >= 0 && p.milliseconds < 1000 &&
        (minutes <= 0 || (p.seconds >= 0 && p.seconds < 100))) {
        // The parts of a decoded time, in one piece: reports and pages show thousands.
        char text[40];
        char *end = text;
        if (minutes > 0) {
            end = std::to_chars(end, text + 12, minutes).ptr;
            *end++ = ':';
            *end++ = char('0' + p.seconds / 10);
            *end++ = char('0' + p.seconds % 10);
        } else {
            end = std::to_chars(end, text + 12, p.seconds).ptr;
        }
        *end++ = ',';
        *end++ = char('0' + p.milliseconds / 100); // hundredths are truncated, never rounded
        *end++ = char('0' + p.milliseconds / 10 % 10);
        const auto n = std::min<qsizetype>(end - text, timeWidth);
        for (qsizetype i = 0; i < n; ++i)
            shown[timeWidth - n + i] = QLatin1Char(end[i - n]);
        return;
    }
    QString core = minutes > 0 ? QString::number(minutes) + u':' + twoDigits(p.seconds)
                               : QString::number(p.seconds);
    core += u',' + QStringLiteral("%1").arg(p.milliseconds, 3, 10, QChar(u'0'));
    core.chop(1); // hundredths are truncated, never rounded
    const QString aligned = rightAligned(core, timeWidth);
    std::copy_n(aligned.constData(), timeWidth, shown);
}

void appendDecimal(QString &text, long long number) {
    char digits[24];
    const char *const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(QLatin1StringView(digits, end - digits));
}

QString formatTime(double t) {
    QString shown(timeWidth, Qt::Uninitialized);
    putTime(t, shown.data());
    return shown;
}

void putLapLine(std::int32_t lapNo, double cumTime, double prevTime, QChar *chars) {
    const bool marked = isMarked(cumTime);
    const double cum = stripFlag(cumTime);
    const double prev = stripFlag(prevTime);
    std::fill_n(chars, lapLineWidth, QChar(u' '));
    putRightAligned(chars + 3, lapNo, 3);
    if (marked)
        chars[4] = u'k';
    putLapClock(chars + 6, cum);
    putLapClock(chars + 16, cum - prev);
}

QString formatLapLine(std::int32_t lapNo, double cumTime, double prevTime) {
    // Written in place: a lap list has a line for every lap.
    QString line(lapLineWidth, Qt::Uninitialized);
    putLapLine(lapNo, cumTime, prevTime, line.data());
    return line;
}

QString formatNetLaps(std::int32_t mode, std::int32_t laps, std::int32_t penalties) {
    if ((mode == ModeO && laps < 0) || (mode == ModeV && laps == 0 && penalties == 0))
        return QString(3, u' ');
    const long long net = static_cast<long long>(laps) - penalties;
    return net <= 0 ? QStringLiteral("  0") : rightAligned(net, 3);
}

QString formatLapsPenalties(std::int32_t laps, std::int32_t penalties) {
    QString line(15, u' ');
    const long long net = static_cast<long long>(laps) - penalties;
    QChar *const chars = line.data();
    putRightAligned(chars + 4, std::max(net, 0LL), 3);
    putRightAligned(chars + 10, penalties, 3);
    return line;
}

QString lapsSlashPenalties(std::int32_t laps, std::int32_t penalties) {
    return QString::number(std::max<std::int32_t>(laps, 0)) + u'/' + QString::number(penalties);
}

QString formatEntrantRow(std::int32_t number, QStringView textA, QStringView textB,
                         QStringView textC) {
    // Written in place: every row of every report has one. The fields do not overlap, so
    // what a text leaves of its field stays blank.
    QString line(50, u' ');
    QChar *const chars = line.data();
    if (number != 0)
        putRightAligned(chars + 2, number, 2);
    const auto putLeft = [chars](int column, QStringView text, int width) {
        const QStringView kept = trimmedView(text).left(width);
        std::copy(kept.begin(), kept.end(), chars + column - 1);
    };
    putLeft(6, textA, 15);
    putLeft(22, textB, 15);
    putLeft(39, textC, 10);
    return line;
}

QString formatRadioColumns(const CompetitorRecord &r, const QStringList &transponders) {
    QString line(40, u' ');
    place(line, 1, rightAligned(trimmedText(frequencyChannel(r.frequency[0])), 16));
    place(line, 20, rightAligned(trimmedText(transponderText(r, 0, transponders)), 12));
    return line;
}

QString transponderText(const CompetitorRecord &r, int entry, const QStringList &transponders) {
    if (entry < 0 || entry >= heatEntries)
        return {};
    const std::int32_t v = r.transponder[std::size_t(entry)];
    if (v >= 100)
        return QString::number(v);
    if (v >= 1 && v < transponders.size())
        return trimmedText(transponders.at(v));
    return {}; // 0, negative, or beyond the list
}

namespace {

// Control characters show as signs here too: CSV is read on terminals as well, and a
// spreadsheet gains nothing from a stored escape sequence.
QString csvField(const QString &text) {
    QString field = visibleControls(text);
    if (!field.contains(u',') && !field.contains(u'"'))
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QString csvRow(const QStringList &fields) {
    QStringList quoted;
    for (const QString &f : fields)
        quoted << csvField(f);
    return quoted.join(u',') + QStringLiteral("\r\n");
}

QString visibleControls(const QString &text) {
    const auto control = [](QChar c) {
        return c.unicode() < 0x20 || (c >= u'\x7f' && c <= u'\x9f');
    };
    if (std::none_of(text.begin(), text.end(), control))
        return text;
    QString shown = text;
    for (QChar &c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20)
            c = QChar(char16_t(0x2400 + u));
        else if (u == 0x7f)
            c = QChar(char16_t(0x2421));
        else if (u >= 0x80 && u <= 0x9f)
            c = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

} // namespace qbx
