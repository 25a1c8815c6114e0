#include "charts.h"

#include "analysistexts.h"
#include "formatting.h"
#include "timevalue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace qbx {

namespace {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t gridGrey = 0xC8C8C8;
constexpr int labelPoints = 7;
constexpr int titlePoints = 8;
constexpr int svgDpi = 96;

QString chartFontFamily() {
    return QStringLiteral("Courier New");
}

// Dark colours that stay apart on screen and print as distinct greys.
constexpr std::uint32_t palette[] = {0x000000, 0xB00000, 0x0000C0, 0x007000,
                                     0x8000A0, 0x006AA0, 0x707000, 0x505050};

int clampDots(double v) {
    if (!(v == v))
        return 0;
    // Rounded half away from zero as std::lround does, by hand: every coordinate of a chart
    // is rounded here. Within the clamp the cut and the fraction left are exact.
    const double clamped = std::clamp(v, -1.0e8, 1.0e8);
    int whole = int(clamped);
    const double fraction = clamped - whole;
    if (fraction >= 0.5)
        ++whole;
    else if (fraction <= -0.5)
        --whole;
    return whole;
}

// A number on an axis: as many decimals as its step needs, with a decimal comma.
QString tickText(double v, double step) {
    const int decimals = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
    // Whole numbers, nearly every tick: their digits as they are, without the formatting of
    // doubles (which gives the same digits; -0 is a 0 either way).
    if (decimals == 0 && v == std::trunc(v) && std::fabs(v) < 1e15) {
        // The small ones, most of them, from a table made once: a chart has some twenty.
        static constexpr int tabled = 1000;
        static const std::array<QString, tabled> small = [] {
            std::array<QString, tabled> texts;
            for (int i = 0; i < tabled; ++i)
                texts[std::size_t(i)] = QString::number(i);
            return texts;
        }();
        if (v >= 0 && v < tabled)
            return small[std::size_t(v)];
        QString text;
        appendDecimal(text, static_cast<long long>(v));
        return text;
    }
    QString text = QString::number(v, 'f', decimals).replace(u'.', u',');
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

// The drawing area of a chart and its two scales; the y axis may run downwards.
class Plot {
public:
    // `topRows` more lines of labels above the plot, for a legend that does not fit beside
    // the title.
    Plot(PageCanvas &canvas, const ChartBox &box, int leftChars, int rightChars, int topRows = 0)
        : c(canvas), box(box), mm(box.dotsPerMm > 0 ? box.dotsPerMm : 1) {
        left = box.x + clampDots(leftChars * cell(labelPoints) + 3 * mm);
        right = box.x + box.width - clampDots(rightChars * cell(labelPoints) + 2 * mm);
        top = box.y + clampDots(2.2 * lineHeight(titlePoints)) + topRows * clampDots(legendRow());
        bottom = box.y + box.height - clampDots(2.2 * lineHeight(labelPoints) + 2 * mm);
        right = std::max(right, left + 1);
        bottom = std::max(bottom, top + 1);
    }

    PageCanvas &c;
    ChartBox box;
    double mm;
    int left = 0, right = 0, top = 0, bottom = 0;
    AxisScale xs, ys;
    bool yDown = false; // the lowest value at the top, as positions are read

    // Dots of one character and of one line of text at `points`.
    double cell(int points) const { return 0.6 * points * mm * 25.4 / 72; }
    double lineHeight(int points) const { return points * mm * 25.4 / 72; }
    double legendRow() const { return 1.3 * lineHeight(labelPoints); }
    int dots(double millimetres) const { return std::max(1, clampDots(millimetres * mm)); }

    int px(double v) const {
        return left + clampDots((v - xs.lo) / (xs.hi - xs.lo) * (right - left));
    }
    int py(double v) const {
        const double f = (v - ys.lo) / (ys.hi - ys.lo);
        return yDown ? top + clampDots(f * (bottom - top)) : bottom - clampDots(f * (bottom - top));
    }

    void font(int points, bool bold = false) {
        c.setFontName(chartFontFamily());
        c.setFontSize(points);
        c.setFontBold(bold);
    }
    void pen(std::uint32_t colour, double widthMm, LineStyle style = LineStyle::Solid) {
        c.setPen(colour, dots(widthMm));
        c.setLineStyle(style);
    }
    // Text with its left end, centre or right end at x and its middle at y.
    void text(int x, int y, const QString &t, int points, Qt::Alignment align = Qt::AlignLeft) {
        const double w = double(t.size()) * cell(points);
        double x0 = x;
        if (align & Qt::AlignRight)
            x0 -= w;
        else if (align & Qt::AlignHCenter)
            x0 -= w / 2;
        c.drawText(clampDots(x0), clampDots(y - lineHeight(points) / 2), t);
    }

    void title(const QString &t) {
        pen(black, 0.25);
        font(titlePoints, true);
        text(box.x + clampDots(mm), box.y + clampDots(lineHeight(titlePoints) * 0.7), t,
             titlePoints);
    }

    // Frame, grid, tick labels and the axis titles.
    void axes(const QString &xTitle, const QString &yTitle) {
        font(labelPoints);
        pen(gridGrey, 0.15, LineStyle::Dot);
        const std::vector<double> xt = axisTicks(xs);
        const std::vector<double> yt = axisTicks(ys);
        for (double v : xt)
            c.drawLine(px(v), top, px(v), bottom);
        for (double v : yt)
            c.drawLine(left, py(v), right, py(v));
        pen(black, 0.25);
        c.setBrush(white, true); // markers leave their fill
        c.drawPolygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
        const int tick = dots(1);
        for (double v : xt) {
            c.drawLine(px(v), bottom, px(v), bottom + tick);
            text(px(v), bottom + tick + clampDots(lineHeight(labelPoints) * 0.6),
                 tickText(v, xs.step), labelPoints, Qt::AlignHCenter);
        }
        for (double v : yt) {
            c.drawLine(left - tick, py(v), left, py(v));
            text(left - tick - dots(0.5), py(v), tickText(v, ys.step), labelPoints, Qt::AlignRight);
        }
        text((left + right) / 2, bottom + tick + clampDots(lineHeight(labelPoints) * 1.7), xTitle,
             labelPoints, Qt::AlignHCenter);
        text(left, top - clampDots(lineHeight(labelPoints) * 0.7), yTitle, labelPoints,
             Qt::AlignLeft);
    }

    void marker(Marker shape, int x, int y, std::uint32_t colour, bool hollow, double sizeMm) {
        const int r = dots(sizeMm / 2);
        c.setBrush(hollow ? white : colour, false);
        c.setLineStyle(LineStyle::Solid);
        switch (shape) {
        case Marker::Circle:
            c.drawEllipse(x, y, r, r);
            break;
        case Marker::Square:
            polygon({{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}});
            break;
        case Marker::Triangle:
            polygon({{x, y - r - r / 4}, {x + r, y + r}, {x - r, y + r}});
            break;
        case Marker::Diamond:
            polygon(
                {{x, y - r - r / 4}, {x + r + r / 4, y}, {x, y + r + r / 4}, {x - r - r / 4, y}});
            break;
        case Marker::Cross:
            c.drawLine(x - r, y - r, x + r, y + r);
            c.drawLine(x - r, y + r, x + r, y - r);
            break;
        }
    }

    // A marker's outline, in the corners of the one before: a chart has hundreds of markers.
    void polygon(std::initializer_list<QPoint> corners) {
        corners_.assign(corners);
        c.drawPolygon(corners_);
    }

    // Joined lines through the points, broken where a point is missing (nullopt y). Where
    // each point went stays in placed(), for the markers on the line.
    void series(const std::vector<std::pair<double, double>> &points) {
        std::vector<QPoint> &run = run_;
        run.clear();
        run.reserve(points.size());
        placed_.clear();
        placed_.reserve(points.size());
        const auto flush = [&] {
            if (run.size() >= 2)
                c.drawPolyline(run);
            run.clear();
        };
        for (const auto &[x, y] : points) {
            if (y != y) {
                flush();
                placed_.emplace_back();
                continue;
            }
            placed_.emplace_back(px(x), py(y));
            run.push_back(placed_.back());
        }
        flush();
    }
    // The dots of the points of the last series, one for each (missing ones at 0, 0).
    const std::vector<QPoint> &placed() const { return placed_; }

    void empty(const QString &t) {
        font(labelPoints);
        text((left + right) / 2, (top + bottom) / 2, t, labelPoints, Qt::AlignHCenter);
    }

    // Each label in its line's colour after its marker, at the right of the plot at its
    // y, moved apart so that none overlaps.
    struct Label {
        int y;
        QString text;
        SeriesStyle style;
    };
    void rightLabels(std::vector<Label> labels, int x) {
        std::sort(labels.begin(), labels.end(),
                  [](const Label &a, const Label &b) { return a.y < b.y; });
        const int gap = clampDots(lineHeight(labelPoints) * 1.05);
        int last = top - gap;
        font(labelPoints);
        for (Label &label : labels) {
            label.y = std::max(label.y, last + gap);
            last = label.y;
            pen(label.style.colour, 0.2);
            marker(label.style.marker, x + dots(0.7), label.y, label.style.colour, false, 1.3);
            text(x + dots(1.8), label.y, label.text, labelPoints);
        }
    }

private:
    std::vector<QPoint> corners_; // of the last marker drawn
    std::vector<QPoint> run_;     // of the last series: a chart draws one for every line
    std::vector<QPoint> placed_;  // every point of the last series
};

// Every k-th point carries a marker, so that long heats stay readable.
int markerEvery(int laps) {
    return std::max(1, (laps + 19) / 20);
}

} // namespace

AxisScale niceScale(double min, double max, int maxTicks, double minStep) {
    AxisScale s;
    if (!std::isfinite(min) || !std::isfinite(max)) {
        min = 0;
        max = 1;
    }
    if (max < min)
        std::swap(min, max);
    maxTicks = std::max(maxTicks, 1);
    const double range = max - min;
    double raw = range > 0 ? range / maxTicks : std::max(std::fabs(min) * 0.1, 1.0);
    raw = std::max(raw, minStep);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power * 10;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power * (1 + 1e-9)) {
            step = m * power;
            break;
        }
    step = std::max(step, minStep);
    s.step = step;
    s.lo = std::floor(min / step + 1e-9) * step;
    s.hi = std::ceil(max / step - 1e-9) * step;
    if (s.hi <= s.lo)
        s.hi = s.lo + step;
    return s;
}

std::vector<double> axisTicks(const AxisScale &scale) {
    std::vector<double> ticks;
    if (!(scale.step > 0) || !(scale.hi >= scale.lo))
        return ticks;
    const double n = std::floor((scale.hi - scale.lo) / scale.step + 1e-6);
    const double last = std::min(n, 1000.0);
    if (last >= 0)
        ticks.reserve(std::size_t(last) + 1); // every chart asks for two axes' ticks
    for (int i = 0; i <= last; ++i)
        ticks.push_back(scale.lo + i * scale.step);
    return ticks;
}

SeriesStyle seriesStyle(int i) {
    i = std::max(i, 0);
    constexpr LineStyle lines[] = {LineStyle::Solid, LineStyle::Dash, LineStyle::Dot};
    constexpr Marker markers[] = {Marker::Circle, Marker::Square, Marker::Triangle, Marker::Diamond,
                                  Marker::Cross};
    return {palette[i % 8], lines[(i / 5) % 3], markers[i % 5]};
}

std::vector<HeatSeries> competitorSeries(const CompetitorRecord &r, std::int32_t mode, int count) {
    std::vector<HeatSeries> heats;
    for (int k = 0; k < std::min(count, 4); ++k) {
        HeatSeries s;
        s.heat = k + 1;
        s.laps = heatLaps(r, mode, k);
        if (s.laps.empty())
            continue;
        s.stats = lapStats(s.laps);
        heats.push_back(std::move(s));
    }
    return heats;
}

namespace {

// The style of heat h (1..4) in the lap-time chart: its own line and marker.
SeriesStyle heatStyle(int heat) {
    constexpr LineStyle lines[] = {LineStyle::Solid, LineStyle::Dash, LineStyle::Dot,
                                   LineStyle::DashDot};
    constexpr Marker markers[] = {Marker::Circle, Marker::Square, Marker::Triangle,
                                  Marker::Diamond};
    const int i = std::clamp(heat - 1, 0, 3);
    return {palette[i], lines[i], markers[i]};
}

} // namespace

void drawLapTimeChart(PageCanvas &canvas, const ChartBox &box, const std::vector<HeatSeries> &heats,
                      int emphasised, Language language) {
    const auto t = [language](AnalysisText id) { return analysisText(id, language); };
    // The legend: each heat's line and marker, then what the signs mean; items that do not
    // fit beside the title go on a row of their own below it.
    struct Item {
        enum { Heat, Best, Marked, Mean } kind;
        int heat;
        QString text;
    };
    std::vector<Item> items;
    items.reserve(heats.size() + 3);
    for (const HeatSeries &s : heats)
        items.push_back(
            {Item::Heat, s.heat, t(AnalysisText::HeatLegend) + QString::number(s.heat)});
    items.push_back({Item::Best, 0, t(AnalysisText::BestLapLegend)});
    items.push_back({Item::Marked, 0, t(AnalysisText::MarkedLapLegend)});
    items.push_back({Item::Mean, 0, t(AnalysisText::MeanLegend)});
    const double mmDots = box.dotsPerMm > 0 ? box.dotsPerMm : 1;
    const double labelCell = 0.6 * labelPoints * mmDots * 25.4 / 72;
    const int sample = std::max(1, clampDots(7 * mmDots));
    const auto widthOf = [&](const Item &item) {
        return sample + clampDots(2.5 * mmDots + double(item.text.size()) * labelCell);
    };
    const QString title = t(AnalysisText::LapTimeTitle);
    const int legendLeft =
        box.x + clampDots(double(title.size() + 2) * 0.6 * titlePoints * mmDots * 25.4 / 72);
    // Lays the items out from the title's row on: calls `at` with each item's place, and
    // gives the rows it took below the title's.
    const int rowLeft = box.x + clampDots(mmDots);
    const int rowDots = clampDots(1.3 * labelPoints * mmDots * 25.4 / 72);
    const auto layOut = [&](const std::function<void(const Item &, int, int)> &at) {
        int x = legendLeft;
        int row = 0;
        for (const Item &item : items) {
            if (x + widthOf(item) > box.x + box.width && x > rowLeft) {
                x = rowLeft;
                ++row;
            }
            at(item, x, row);
            x += widthOf(item);
        }
        return row;
    };
    const int rows = layOut([](const Item &, int, int) {});

    Plot p(canvas, box, 6, 1, rows);
    p.title(title);
    double lo = noTime, hi = noTime;
    int laps = 1;
    for (const HeatSeries &s : heats)
        for (const Lap &lap : s.laps)
            if (lap.timed()) {
                const double sec = lap.lapMs / 1000;
                lo = lo == lo ? std::min(lo, sec) : sec;
                hi = hi == hi ? std::max(hi, sec) : sec;
                laps = std::max(laps, lap.number);
            }
    p.xs = niceScale(1, laps, 10, 1);
    p.xs.lo = std::max(p.xs.lo, 0.0);
    p.ys = niceScale(lo, hi, 5);
    p.axes(t(AnalysisText::LapAxis), t(AnalysisText::LapTimeAxis));
    if (lo != lo) {
        p.empty(t(AnalysisText::NoLaps));
        return;
    }
    p.font(labelPoints);
    const int titleY = box.y + clampDots(p.lineHeight(titlePoints) * 0.7);
    layOut([&](const Item &item, int x, int row) {
        const int y = titleY + row * rowDots;
        const int mid = x + sample / 2;
        switch (item.kind) {
        case Item::Heat: {
            const SeriesStyle st = heatStyle(item.heat);
            p.pen(st.colour, item.heat == emphasised ? 0.5 : 0.3, st.line);
            canvas.drawLine(x, y, x + sample, y);
            p.marker(st.marker, mid, y, st.colour, false, 1.4);
            break;
        }
        case Item::Best:
            p.pen(black, 0.25);
            canvas.setBrush(white, true);
            canvas.drawEllipse(mid, y, p.dots(1.5), p.dots(1.5));
            break;
        case Item::Marked:
            p.pen(black, 0.2);
            p.marker(Marker::Circle, mid, y, black, true, 1.4);
            break;
        case Item::Mean:
            p.pen(black, 0.15, LineStyle::DashDot);
            canvas.drawLine(x, y, x + sample, y);
            break;
        }
        p.text(x + sample + p.dots(1), y, item.text, labelPoints);
    });

    for (const HeatSeries &s : heats) {
        if (!s.stats.hasTimes())
            continue;
        const SeriesStyle st = heatStyle(s.heat);
        const bool heavy = s.heat == emphasised;
        // The mean first, thin, so that the laps are drawn over it.
        p.pen(st.colour, 0.15, LineStyle::DashDot);
        canvas.drawLine(p.left, p.py(s.stats.meanMs / 1000), p.right, p.py(s.stats.meanMs / 1000));
        p.pen(st.colour, heavy ? 0.5 : 0.3, st.line);
        std::vector<std::pair<double, double>> points;
        for (const Lap &lap : s.laps)
            points.emplace_back(lap.number, lap.timed() ? lap.lapMs / 1000 : noTime);
        p.series(points);
        p.pen(st.colour, 0.2);
        const int every = markerEvery(int(s.laps.size()));
        const std::vector<QPoint> &placed = p.placed(); // a point for every lap
        for (std::size_t k = 0; k < s.laps.size(); ++k) {
            const Lap &lap = s.laps[k];
            if (!lap.timed())
                continue;
            const int lx = placed[k].x();
            const int ly = placed[k].y();
            const bool best = lap.number == s.stats.bestLap;
            if (lap.marked || best || lap.number % every == 0 || lap.number == 1)
                p.marker(st.marker, lx, ly, st.colour, lap.marked, heavy ? 1.6 : 1.3);
            if (lap.marked)
                p.text(lx, ly - p.dots(2.2), QStringLiteral("k"), labelPoints, Qt::AlignHCenter);
            if (best) {
                p.pen(st.colour, 0.25);
                canvas.setBrush(white, true);
                canvas.drawEllipse(lx, ly, p.dots(1.7), p.dots(1.7));
                p.pen(st.colour, 0.2);
            }
        }
    }
    canvas.setLineStyle(LineStyle::Solid);
}

namespace {

QString lineLabel(const LapChartLine &line, bool withName) {
    // Put together in one string: a chart labels every line.
    const QStringView surname = withName ? QStringView(line.surname).left(14) : QStringView();
    QString label;
    label.reserve(12 + surname.size()); // the digits, a blank and the name
    appendDecimal(label, line.startNo);
    if (withName)
        label.append(u' ').append(surname);
    return label;
}

// Markers and labels of one line of a lap chart or gap chart.
void drawChartLine(Plot &p, const LapChart &chart, std::size_t i,
                   const std::vector<std::pair<double, double>> &points) {
    const SeriesStyle st = seriesStyle(int(i));
    p.pen(st.colour, 0.3, st.line);
    p.series(points);
    p.pen(st.colour, 0.2);
    const int every = markerEvery(chart.laps);
    const std::vector<QPoint> &placed = p.placed();
    for (std::size_t k = 0; k < points.size(); ++k) {
        const auto &[lap, v] = points[k];
        if (v == v && (int(lap) % every == 0 || int(lap) == 1 || int(lap) == chart.lines[i].laps ||
                       int(lap) == chart.laps))
            p.marker(st.marker, placed[k].x(), placed[k].y(), st.colour, false, 1.3);
    }
}

} // namespace

namespace {

// What the lap chart and the gap chart share: the laps along, `ys` down from the top, the
// frame and the titles. False when there is no lap to draw.
bool lapAxes(Plot &p, const LapChart &chart, const AxisScale &ys, AnalysisText title,
             AnalysisText yTitle, Language language) {
    p.yDown = true;
    p.title(analysisText(title, language));
    p.xs = niceScale(1, std::max(chart.laps, 1), 12, 1);
    p.xs.lo = std::max(p.xs.lo, 0.0);
    p.ys = ys;
    p.axes(analysisText(AnalysisText::LapAxis, language), analysisText(yTitle, language));
    if (chart.laps == 0)
        p.empty(analysisText(AnalysisText::NoLaps, language));
    return chart.laps > 0;
}

} // namespace

void drawPositionChart(PageCanvas &canvas, const ChartBox &box, const LapChart &chart,
                       Language language) {
    Plot p(canvas, box, 3, 21);
    const int n = std::max<int>(int(chart.lines.size()), 2);
    if (!lapAxes(p, chart, {1, double(n), 1}, AnalysisText::PositionTitle,
                 AnalysisText::PositionAxis, language))
        return;
    std::vector<Plot::Label> labels;
    labels.reserve(chart.lines.size());
    // The points of one line after the other in the same buffer.
    std::vector<std::pair<double, double>> points;
    points.reserve(std::size_t(std::max(chart.laps, 0)));
    for (std::size_t i = 0; i < chart.lines.size(); ++i) {
        const LapChartLine &line = chart.lines[i];
        points.clear();
        for (int lap = 1; lap <= chart.laps; ++lap)
            points.emplace_back(lap,
                                line.completed(lap) ? line.position[std::size_t(lap - 1)] : noTime);
        drawChartLine(p, chart, i, points);
        // Every competitor has a place after the last lap: a label there never clashes.
        labels.push_back({p.py(line.position.back()), lineLabel(line, true), seriesStyle(int(i))});
    }
    p.rightLabels(std::move(labels), p.right + p.dots(2));
    canvas.setLineStyle(LineStyle::Solid);
}

void drawGapChart(PageCanvas &canvas, const ChartBox &box, const LapChart &chart,
                  Language language) {
    Plot p(canvas, box, 6, 5);
    double most = 0;
    for (const LapChartLine &line : chart.lines)
        for (double g : line.gapMs)
            if (g == g)
                most = std::max(most, g / 1000);
    if (!lapAxes(p, chart, niceScale(0, std::max(most, 1.0), 6), AnalysisText::GapTitle,
                 AnalysisText::GapAxis, language))
        return;
    std::vector<Plot::Label> labels;
    labels.reserve(chart.lines.size());
    std::vector<std::pair<double, double>> points; // of one line after the other
    points.reserve(std::size_t(std::max(chart.laps, 0)));
    for (std::size_t i = 0; i < chart.lines.size(); ++i) {
        const LapChartLine &line = chart.lines[i];
        points.clear();
        double last = noTime;
        for (int lap = 1; lap <= chart.laps; ++lap) {
            const double g = line.gapMs[std::size_t(lap - 1)];
            points.emplace_back(lap, g == g ? g / 1000 : noTime);
            if (g == g)
                last = g / 1000;
        }
        drawChartLine(p, chart, i, points);
        if (last == last)
            labels.push_back({p.py(last), lineLabel(line, false), seriesStyle(int(i))});
    }
    p.rightLabels(std::move(labels), p.right + p.dots(1));
    canvas.setLineStyle(LineStyle::Solid);
}

void measureSvgChartFonts(FontAscents &ascents) {
    for (const int points : {labelPoints, titlePoints})
        for (const bool bold : {false, true})
            ascents.ascent(chartFontFamily(), SvgCanvas::fontPixels(points, svgDpi), bold);
}

namespace {

QSize chartSize(int widthMm, int heightMm) {
    const double dotsPerMm = svgDpi / 25.4;
    return {clampDots(widthMm * dotsPerMm), clampDots(heightMm * dotsPerMm)};
}

void drawChart(SvgCanvas &canvas, QSize size,
               const std::function<void(PageCanvas &, const ChartBox &)> &draw) {
    draw(canvas, {0, 0, size.width(), size.height(), svgDpi / 25.4});
}

} // namespace

QByteArray chartSvg(int widthMm, int heightMm, const QString &title,
                    const std::function<void(PageCanvas &, const ChartBox &)> &draw,
                    FontAscents *ascents) {
    const QSize size = chartSize(widthMm, heightMm);
    FontAscents own;
    SvgCanvas canvas(size, svgDpi, title, ascents ? *ascents : own);
    drawChart(canvas, size, draw);
    return canvas.document();
}

void appendChartSvg(QByteArray &out, QByteArrayView rootAttributes, int widthMm, int heightMm,
                    const QString &title,
                    const std::function<void(PageCanvas &, const ChartBox &)> &draw,
                    FontAscents *ascents) {
    const QSize size = chartSize(widthMm, heightMm);
    FontAscents own;
    SvgCanvas canvas(out, rootAttributes, size, svgDpi, title, ascents ? *ascents : own);
    drawChart(canvas, size, draw);
    canvas.finish();
}

} // namespace qbx
