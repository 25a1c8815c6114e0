#pragma once

#include "language.h"
#include "lapstats.h"
#include "pagecanvas.h"
#include "svgcanvas.h"

#include <QByteArray>

#include <functional>
#include <vector>

namespace qbx {

// Where a chart goes on a canvas, in device dots, and how many dots make a millimetre (the
// charts size their fonts, pens and markers by it, so that one chart reads the same on
// screen, on paper and in SVG).
struct ChartBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double dotsPerMm = 96 / 25.4;
};

// An axis from lo to hi with ticks every step, all on round numbers (1, 2 or 5 times a power
// of ten), at most about maxTicks of them; lo and hi are min and max widened to a tick.
struct AxisScale {
    double lo = 0;
    double hi = 1;
    double step = 1;
};
AxisScale niceScale(double min, double max, int maxTicks, double minStep = 0);
// The tick values of a scale, lo to hi.
std::vector<double> axisTicks(const AxisScale &scale);

// Marker shapes and line styles of the series, so that lines part without colour.
enum class Marker { Circle, Square, Triangle, Diamond, Cross };
struct SeriesStyle {
    std::uint32_t colour = 0; // $00BBGGRR
    LineStyle line = LineStyle::Solid;
    Marker marker = Marker::Circle;
};
// Series i of a chart: no two of the first 15 alike in line style and marker.
SeriesStyle seriesStyle(int i);

// The laps of one heat a competitor rode, for the lap-time chart.
struct HeatSeries {
    int heat = 1; // 1..4
    std::vector<Lap> laps;
    LapStats stats;
};
// Heats 1..heats of a record that have laps in its lap list.
std::vector<HeatSeries> competitorSeries(const CompetitorRecord &r, std::int32_t mode,
                                         int heats = 4);

// Lap number against lap time, one line per heat (the heat `emphasised` drawn heavier): the
// best lap ringed, marked laps as hollow markers, each heat's mean as a line of its style.
void drawLapTimeChart(PageCanvas &canvas, const ChartBox &box, const std::vector<HeatSeries> &heats,
                      int emphasised, Language language = Language::Polish);
// Position after each lap, one line per competitor labelled with start number and surname.
void drawPositionChart(PageCanvas &canvas, const ChartBox &box, const LapChart &chart,
                       Language language = Language::Polish);
// Gap to the leader after each lap, one line per competitor labelled with the start number.
void drawGapChart(PageCanvas &canvas, const ChartBox &box, const LapChart &chart,
                  Language language = Language::Polish);

// A chart as an SVG document of widthMm x heightMm, drawn by `draw` into the whole page;
// `ascents`, when given, are shared with other charts drawn at the same time.
QByteArray chartSvg(int widthMm, int heightMm, const QString &title,
                    const std::function<void(PageCanvas &, const ChartBox &)> &draw,
                    FontAscents *ascents = nullptr);
// The same written into `out` behind what it holds, with `rootAttributes` (each after a
// blank) first in its svg element: a page's charts in the page itself.
void appendChartSvg(QByteArray &out, QByteArrayView rootAttributes, int widthMm, int heightMm,
                    const QString &title,
                    const std::function<void(PageCanvas &, const ChartBox &)> &draw,
                    FontAscents *ascents = nullptr);
// Measures the fonts the charts write into SVG, so that threads drawing charts with
// `ascents` find them measured.
void measureSvgChartFonts(FontAscents &ascents);

} // namespace qbx
