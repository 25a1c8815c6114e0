/*
 * Lays out a report page by turning layout millimetres into printer dots, and builds the titles
 * and start times printed on it. runPrintJob makes one PageFrame for the job and hands it to the
 * report's draw function between the canvas's begin and end. The frame's methods and the free
 * drawing functions share its canvas and printLineY: nextLine hands out the current line and moves
 * on, so the order of calls decides where things land. Font settings carry over on the canvas from
 * one call to the next.
 */
#include "pageframe.h"

#include "jezPol.h"
#include "ranking.h"
#include "record.h"
#include "reportrows.h"
#include "shortstring.h"
#include "texts.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <limits>

namespace qbx {

namespace {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr double compactScale = 0.7;
// TDateTime of 9999-12-31 plus one day: nothing beyond it is a date.
constexpr double lastDateValue = 2958466.0;

// The limits are tested before the cast, because converting a double outside the int32 range is
// undefined; NaN goes first, since it fails both comparisons.
std::int32_t saturate(double v) {
    if (std::isnan(v))
        return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (v <= lo)
        return std::numeric_limits<std::int32_t>::min();
    if (v >= hi)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// Layout millimetres can only grow by small steps; keep the sum in range anyway.
std::int32_t addClamped(std::int32_t a, std::int32_t b) {
    return saturate(static_cast<double>(a) + b);
}

// The platform's long time without a zone: the stored times are local and carry none.
QString longTimeFormat(const QLocale &locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    // In a Qt time format t stands for the time zone; trimming takes the space it leaves at the
    // end.
    format.remove(u't');
    return format.trimmed();
}

} // namespace

std::int32_t roundHalfEven(double v) {
    // nearbyint follows the floating-point rounding mode, half to even by default: 2.5 gives 2 and
    // 3.5 gives 4.
    return saturate(std::nearbyint(v));
}

std::int32_t truncToward0(double v) {
    return saturate(std::trunc(v));
}

// The scales are initialised from dotsPerMm, which works because the class declares it before
// them. At 1200 dpi a millimetre is 47.24 dots, so a 12 mm margin is 566.93 dots: 567 rounded, 566
// truncated.
PageFrame::PageFrame(PageCanvas &c, int dpi, const JobParameters &p, const ClassData &d, Language l)
    : canvas(c), data(d), language(l), dotsPerMm(dpi / 25.4), printScaleX(dotsPerMm),
      printScaleY(dotsPerMm), printLineY(p.startLineY) {
    if (p.compact)
        printScaleY *= compactScale;
    leftMargin = p.roundedMargin ? roundHalfEven(p.leftMarginMm * dotsPerMm)
                                 : truncToward0(p.leftMarginMm * dotsPerMm);
}

QString PageFrame::text(int id) const {
    return printText(id, language);
}

void PageFrame::setupPrintCanvas() {
    canvas.setBrush(white, true);
    canvas.setPen(black, 2);
}

std::int32_t PageFrame::nextLine(std::int32_t dy) {
    const std::int32_t y = truncToward0(printLineY * printScaleY);
    printLineY = addClamped(printLineY, dy);
    return y;
}

void PageFrame::drawRule(int x1, int x2, double y1, double y2) {
    canvas.drawLine(roundHalfEven(x1 * printScaleX), roundHalfEven(y1 * printScaleY),
                    roundHalfEven(x2 * printScaleX), roundHalfEven(y2 * printScaleY));
}

void drawFrame(PageFrame &f, int xL, int xR) {
    const int top = f.printLineY - 3;
    f.drawRule(xL, xR, top, top);
    f.drawRule(xL, xL, top, frameBottom);
    f.drawRule(xR, xR, top, frameBottom);
}

// Spaces align the text only in a fixed-pitch font. A text longer than width is printed whole;
// "12.34" in width 8 gets three spaces in front.
void PageFrame::printRight(int x, int y, int width, const QString &text) {
    // Padded in one piece: reports print thousands of these.
    canvas.drawText(x, y, trimmedText(text).rightJustified(width, u' '));
}

std::int32_t PageFrame::xDots(double mm) const {
    return roundHalfEven(mm * printScaleX);
}

void PageFrame::naglowekA(int group, int heat, int number, int x, int dy, TitleKind kind) {
    printTitle(titleText(data, group, heat, number, kind, language), x, dy);
}

void PageFrame::printTitle(const QString &title, int x, int dy) {
    canvas.setFontName(QStringLiteral("Courier new"));
    canvas.setFontSize(14);
    canvas.setFontBold(true);
    canvas.drawText(addClamped(x, -1), nextLine(dy), title);
    canvas.setFontBold(false);
}

void PageFrame::naglowekC(int group, int heat, int x, int dy) {
    canvas.setFontSize(12);
    const QString line = heatStartText(data, group, heat, language);
    canvas.drawText(x, nextLine(dy), line);
}

void PageFrame::drukujkoment(int x, const std::array<QString, 5> &comments) {
    printLineY = addClamped(printLineY, 10);
    // The vertical scale on purpose: comments are only printed in full-size jobs, where
    // both scales are the same.
    const std::int32_t cx = truncToward0(4 * printScaleY + x);
    for (const QString &line : comments)
        canvas.drawText(cx, nextLine(7), line);
}

void PageFrame::printSignature(int xMm) {
    canvas.setFontBold(false);
    // Reads printLineY without moving it: after comments that end at 70 the signature stands at
    // 76.
    canvas.drawText(xDots(xMm), roundHalfEven((printLineY + 6.0) * printScaleY), text(1060));
}

bool runPrintJob(PageCanvas &canvas, const JobParameters &parameters, const ClassData &data,
                 Language language, const std::function<void(PageFrame &)> &draw) {
    const PageOrientation previous = canvas.orientation();
    canvas.setOrientation(parameters.orientation);
    PageFrame frame(canvas, canvas.horizontalDpi(), parameters, data, language);
    bool ok = canvas.beginDocument();
    if (ok) {
        frame.setupPrintCanvas();
        draw(frame);
        ok = canvas.endDocument();
    }
    canvas.setOrientation(previous);
    return ok;
}

QString classNameOf(const ClassData &c, int group) {
    if (!validGroup(group))
        return {};
    return trimmedText(c.groups[group][0].firstName.text());
}

QString titleText(const ClassData &c, int group, int heat, int number, TitleKind kind,
                  Language language) {
    QString cls = classNameOf(c, group);
    const QString n = QString::number(number);
    // Heats count from 0 but print from 1; the wider type keeps the largest int from overflowing
    // when 1 is added.
    const QString heatNo = QString::number(static_cast<long long>(heat) + 1);
    const bool modeH = c.workMode == ModeH;
    const auto printText = [language](int id) { return qbx::printText(id, language); };
    switch (kind) {
    case TitleKind::HeatResults:
        if (number == 0 && (!modeH || singleGroupClass(c)))
            return cls + printText(1065);
        if (number == 0)
            return cls + printText(1062) + printText(1063) + heatNo + printText(1068);
        return cls + printText(1061) + n + printText(1063) + heatNo + printText(1068);
    case TitleKind::StartList:
        if (number == 0)
            return cls + printText(1066);
        return cls + printText(1061) + n + printText(1067);
    case TitleKind::HeatSummary:
        if (modeH && number == 0)
            return cls + textIn(language, u" grupa finałowa  ") + printText(1068);
        return cls + printText(1061) + n + printText(1068);
    case TitleKind::BeforeFinal:
        return cls + textIn(language, u" lista przed finałem");
    }
    return cls;
}

QString dateTimeText(double t) {
    // The bound also keeps the later cast to whole days in range; NaN and infinity never reach it.
    if (!std::isfinite(t) || std::fabs(t) >= lastDateValue)
        return {};
    // As the timing program stores it: whole days since 1899-12-30, and the time of day
    // as the fraction's magnitude (also before that date).
    const double days = std::trunc(t);
    // For example, -1.25 is day -1 with a fraction of 0.25: 1899-12-29 at 06:00.
    const double fraction = std::fabs(t - days);
    const QLocale locale(QLocale::Polish);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    QString text = locale.toString(date, locale.dateFormat(QLocale::ShortFormat));
    if (fraction != 0.0) {
        // A fraction just below 1 can round up to 86400000 ms, which no QTime holds; the cap makes
        // it the last millisecond of the same day.
        const double ms = std::min(std::round(fraction * 86400000.0), 86399999.0);
        const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
        text += u' ' + locale.toString(time, longTimeFormat(locale));
    }
    return text;
}

QString heatStartText(const ClassData &c, int group, int heat, Language language) {
    const auto printText = [language](int id) { return qbx::printText(id, language); };
    if (!validGroup(group) || heat < 0 || heat >= heatEntries)
        return printText(16);
    const double t = c.groups[group][0].rideTime[heat];
    // Zero counts as no start time; dateTimeText would turn it into 1899-12-30.
    const QString when = t == 0.0 ? QString() : dateTimeText(t);
    // A value no calendar holds is as good as no start time.
    if (when.isEmpty())
        return printText(16);
    return printText(17) + when;
}

// Column headings: print texts in the 8-point heading font at the left margin, each
// followed by its line advance.
void headings(PageFrame &f, std::initializer_list<std::pair<int, int>> textsAndAdvances) {
    f.canvas.setFontBold(false);
    f.canvas.setFontSize(8);
    for (const auto &[id, dy] : textsAndAdvances)
        f.canvas.drawText(f.leftMargin, f.nextLine(dy), f.text(id));
}

void rowFont(PageFrame &f) {
    f.canvas.setFontBold(true);
    f.canvas.setFontSize(10);
}

void drawRowTexts(PageFrame &f, int y, const ReportRow &row) {
    for (const RowText &t : row.drawn) {
        // rightTo takes precedence over xMm; a negative xMm means the left margin.
        if (t.rightTo > 0)
            f.printRight(f.leftMargin, y, t.rightTo, t.text);
        else
            f.canvas.drawText(t.xMm < 0 ? f.leftMargin : f.xDots(t.xMm), y, t.text);
    }
}

} // namespace qbx
