// libFuzzer target: the lap statistics and charts of one heat per input: the laps and their
// statistics of a competitor, the lap chart of its group, the statistics as CSV, and the
// lap-time chart and the position or gap chart drawn on a canvas that reads what it is given.
//
// Input: byte 0 the work mode (mod 3 + 1), byte 1 the group (-1..7), byte 2 the slot
// (-1..16), byte 3 the heat index (-1..4), byte 4 the language, byte 5 the charts' size and
// (bit 0) the gap chart instead of the position chart; the rest is a base class and patches
// over it (fuzzinput.h).

#include "charts.h"
#include "classdata.h"
#include "detailview.h"
#include "lapstats.h"
#include "pagecanvas.h"

#include "fuzzinput.h"
#include "fuzzprocess.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace qbx;
using qbxfuzz::check;

namespace {

qbxfuzz::PatchedClass patched;

// A canvas that reads everything drawn on it and keeps only a sum of it: the charts are
// checked by what they compute, and every coordinate, point and character they hand over is
// still read, where a recording canvas would copy each into an operation of its own.
class ReadingCanvas : public PageCanvas {
public:
    PageOrientation orientation() const override { return orientation_; }
    void setOrientation(PageOrientation orientation) override { orientation_ = orientation; }
    int horizontalDpi() const override { return 600; }
    bool beginDocument() override { return true; }
    bool endDocument() override { return true; }
    bool newPage() override { return true; }
    void setFontName(const QString &family) override { add(family); }
    void setFontSize(int points) override { add(points); }
    void setFontBold(bool bold) override { add(bold); }
    void setPen(std::uint32_t colour, int width) override { add(colour, width); }
    void setBrush(std::uint32_t colour, bool clear) override { add(colour, clear); }
    void drawLine(int x1, int y1, int x2, int y2) override { add(x1, y1, x2, y2); }
    void drawText(int x, int y, const QString &text) override {
        add(x, y);
        add(text);
    }
    void setLineStyle(LineStyle style) override { add(int(style)); }
    void drawPolyline(const std::vector<QPoint> &points) override { add(points); }
    void drawPolygon(const std::vector<QPoint> &points) override { add(points); }
    void drawEllipse(int cx, int cy, int rx, int ry) override { add(cx, cy, rx, ry); }

private:
    template <class... T> void add(T... values) { ((sum_ += std::uint64_t(values)), ...); }
    void add(const QString &text) {
        for (QChar c : text)
            sum_ += c.unicode();
    }
    void add(const std::vector<QPoint> &points) {
        for (const QPoint &p : points)
            add(p.x(), p.y());
    }

    PageOrientation orientation_ = PageOrientation::Portrait;
    std::uint64_t sum_ = 0;
};

bool finiteOrNaN(double v) {
    return std::isfinite(v) || std::isnan(v);
}

void checkStats(const LapStats &s, int laps) {
    check(s.laps == laps, "a lap in the statistics for every line of the lap list");
    check(s.timedLaps >= 0 && s.timedLaps <= s.laps && s.markedLaps <= s.laps, "lap counts");
    check(s.hasTimes() == (s.bestLap > 0), "the best lap is one of the laps");
    check(s.bestLap <= s.laps, "the best lap's number");
    for (double v : {s.bestMs, s.meanMs, s.medianMs, s.deviationMs, s.consistency})
        check(finiteOrNaN(v), "a figure is a number or none");
    if (s.hasTimes() && std::isfinite(s.bestMs) && std::isfinite(s.meanMs))
        check(s.bestMs <= s.meanMs * (1 + 1e-12) + 1e-9, "the best lap is no slower than the mean");
    check(std::isnan(s.consistency) || s.consistency <= 100.0 + 1e-9, "consistency");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    qbxfuzz::Input in(data, size);
    const std::int32_t mode = in.mode();
    const int g = in.choose(groupCount + 1) - 1;
    const int s = in.choose(slotCount + 2) - 1;
    const int heat = in.choose(heatEntries + 1) - 1;
    const Language language = in.language();
    const int chartSize = in.choose(4);
    const ClassData &c = patched.build(in, mode);

    if (validGroup(g) && validSlot(s)) {
        const CompetitorRecord &r = c.groups[std::size_t(g)][std::size_t(s)];
        const std::vector<Lap> laps = heatLaps(r, mode, heat);
        // The lap list of modes O and H opens with the start, line 0, which is no lap.
        const QStringList lines = lapListLines(r, mode, heat);
        const auto numbered = std::count_if(lines.begin(), lines.end(), [](const QString &line) {
            return QStringView(line).left(3).trimmed() != QLatin1String("0");
        });
        check(qsizetype(laps.size()) == numbered, "the laps are the lines of the lap list");
        for (std::size_t i = 0; i < laps.size(); ++i)
            check(laps[i].number == int(i) + 1, "laps numbered from 1");
        checkStats(lapStatsOf(r, mode, heat), int(laps.size()));
        const std::vector<HeatSeries> series = competitorSeries(r, mode);
        for (const HeatSeries &h : series)
            checkStats(h.stats, int(h.laps.size()));
        ReadingCanvas canvas;
        // From a stamp-sized chart to a page.
        const ChartBox box{10, 10, 40 << (2 * chartSize), 30 << (2 * chartSize), 600 / 25.4};
        drawLapTimeChart(canvas, box, series, heat + 1, language);
    }

    const LapChart chart = lapChart(c, g, heat);
    const std::vector<int> withLaps = competitorsWithLaps(c, g, heat);
    check(chart.lines.size() == withLaps.size(), "a chart line for every competitor with laps");
    for (const LapChartLine &line : chart.lines) {
        check(int(line.position.size()) == chart.laps && int(line.gapMs.size()) == chart.laps,
              "a position and a gap after every lap");
        for (int p : line.position)
            check(p >= 1 && p <= int(chart.lines.size()), "a position among the competitors");
        check(line.laps >= 0, "laps of a line");
    }
    const QString csv = heatStatsCsv(c, g, heat);
    check(csv.endsWith(QLatin1String("\r\n")), "CSV lines end in CRLF");

    // The position chart or the gap chart, small or large.
    ReadingCanvas canvas;
    const int scale = 2 * (chartSize >> 1) + 1;
    const ChartBox box{0, 0, 60 << scale, 40 << scale, 600 / 25.4};
    if (chartSize & 1)
        drawGapChart(canvas, box, chart, language);
    else
        drawPositionChart(canvas, box, chart, language);
    return 0;
}
