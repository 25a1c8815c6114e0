#include "lapstats.h"

#include "detailview.h"
#include "formatting.h"
#include "shortstring.h"
#include "timevalue.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qbx {

namespace {

// A crossing time of the heat clock in whole milliseconds, marks stripped; NaN for what no
// heat clock shows (not a number, negative, a day or more).
double crossingMs(double stored) {
    const double t = stripFlag(stored);
    if (!std::isfinite(t) || t < 0.0 || t >= 1.0)
        return qQNaN();
    return std::nearbyint(t * msPerDay);
}

} // namespace

void collectHeatLaps(const CompetitorRecord &r, std::int32_t mode, int k, HeatLaps &out) {
    out.count = 0;
    const LapListRange range = lapListRange(r, mode, k);
    if (!range.listed)
        return;
    double previous = range.startLine ? crossingMs(r.lapTime[range.base]) : 0.0;
    const int n = std::min<int>(range.count, int(out.laps.size()));
    for (int i = 1; i <= n; ++i) {
        const double stored = r.lapTime[range.base + i];
        Lap &lap = out.laps[i - 1];
        lap.number = i;
        lap.marked = isMarked(stored);
        lap.crossingMs = crossingMs(stored);
        const double lapMs = lap.crossingMs - previous; // NaN when either end has none
        // A crossing before the previous one is a damaged file, not a lap time.
        lap.lapMs = lapMs >= 0.0 ? lapMs : qQNaN();
        previous = lap.crossingMs;
    }
    out.count = n;
}

std::vector<Lap> heatLaps(const CompetitorRecord &r, std::int32_t mode, int k) {
    HeatLaps laps;
    collectHeatLaps(r, mode, k, laps);
    return {laps.begin(), laps.end()};
}

LapStats lapStats(const Lap *first, const Lap *last) {
    LapStats s;
    std::array<double, 200> times;
    int n = 0;
    double sum = 0.0;
    for (const Lap *lap = first; lap != last; ++lap) {
        ++s.laps;
        if (lap->marked)
            ++s.markedLaps;
        if (!lap->timed() || n >= int(times.size()))
            continue;
        times[n++] = lap->lapMs;
        sum += lap->lapMs;
        if (s.bestLap == 0 || lap->lapMs < s.bestMs) {
            s.bestMs = lap->lapMs;
            s.bestLap = lap->number;
        }
    }
    s.timedLaps = n;
    if (n == 0)
        return s;
    s.meanMs = sum / n;
    double squares = 0.0;
    for (int i = 0; i < n; ++i)
        squares += (times[i] - s.meanMs) * (times[i] - s.meanMs);
    s.deviationMs = std::sqrt(squares / n);
    double *mid = times.data() + n / 2;
    std::nth_element(times.data(), mid, times.data() + n);
    s.medianMs = *mid;
    if (n % 2 == 0)
        s.medianMs = (*std::max_element(times.data(), mid) + *mid) / 2.0;
    if (s.meanMs > 0.0)
        s.consistency = 100.0 * (1.0 - s.deviationMs / s.meanMs);
    return s;
}

LapStats lapStats(const std::vector<Lap> &laps) {
    return lapStats(laps.data(), laps.data() + laps.size());
}

LapStats lapStatsOf(const CompetitorRecord &r, std::int32_t mode, int k) {
    HeatLaps laps;
    collectHeatLaps(r, mode, k, laps);
    return lapStats(laps.begin(), laps.end());
}

std::vector<int> competitorsWithLaps(const ClassData &c, int group, int heat) {
    std::vector<int> entrants;
    if (!validGroup(group) || heat < 0 || heat > 3)
        return entrants;
    for (int s = 1; s < slotCount; ++s) {
        const CompetitorRecord &r = c.groups[group][s];
        if (r.isPresent() && lapListRange(r, c.workMode, heat).count > 0)
            entrants.push_back(s);
    }
    std::stable_sort(entrants.begin(), entrants.end(), [&](int a, int b) {
        return c.groups[group][a].startNo < c.groups[group][b].startNo;
    });
    return entrants;
}

LapChart lapChart(const ClassData &c, int group, int heat) {
    LapChart chart;
    const std::vector<int> entrants = competitorsWithLaps(c, group, heat);
    std::vector<HeatLaps> laps(entrants.size());
    for (std::size_t i = 0; i < entrants.size(); ++i) {
        const CompetitorRecord &r = c.groups[group][entrants[i]];
        collectHeatLaps(r, c.workMode, heat, laps[i]);
        LapChartLine line;
        line.slot = entrants[i];
        line.startNo = r.startNo;
        line.surname = trimmedText(r.surname.text());
        line.laps = laps[i].count;
        chart.lines.push_back(std::move(line));
        for (const Lap &lap : laps[i])
            if (lap.crossingMs == lap.crossingMs)
                chart.laps = std::max(chart.laps, lap.number);
    }
    const auto crossing = [&](std::size_t i, int lap) {
        return lap <= laps[i].count ? laps[i].laps[lap - 1].crossingMs : qQNaN();
    };
    // The order before the first lap is the start-number order of the lines.
    std::vector<std::size_t> order(entrants.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    for (LapChartLine &line : chart.lines) {
        line.position.assign(std::size_t(chart.laps), 0);
        line.gapMs.assign(std::size_t(chart.laps), qQNaN());
    }
    for (int lap = 1; lap <= chart.laps; ++lap) {
        // Completed ones by their crossing, the rest behind them as they were; both stably.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const double ta = crossing(a, lap);
            const double tb = crossing(b, lap);
            const bool da = ta == ta;
            const bool db = tb == tb;
            if (da != db)
                return da;
            return da && ta < tb;
        });
        const double leader = crossing(order.front(), lap);
        for (std::size_t p = 0; p < order.size(); ++p) {
            LapChartLine &line = chart.lines[order[p]];
            line.position[std::size_t(lap - 1)] = int(p) + 1;
            const double t = crossing(order[p], lap);
            line.gapMs[std::size_t(lap - 1)] = t - leader; // NaN unless both completed it
        }
    }
    return chart;
}

QString secondsText(double ms) {
    if (ms != ms)
        return {};
    return QString::number(ms / 1000.0, 'f', 3);
}

QString lapTimeText(double ms) {
    if (ms != ms)
        return {};
    return formatTime(ms / msPerDay).trimmed();
}

QString consistencyText(double value) {
    if (value != value)
        return {};
    return QString::number(value, 'f', 1).replace(u'.', u',');
}

QString heatStatsCsv(const ClassData &c, int group, int heat) {
    QString csv = csvRow({"start_no", "surname", "first_name", "laps", "best_lap", "best_lap_no",
                          "mean", "median", "std_dev", "consistency", "marked_laps"});
    for (int s : competitorsWithLaps(c, group, heat)) {
        const CompetitorRecord &r = c.groups[group][s];
        const LapStats st = lapStatsOf(r, c.workMode, heat);
        csv += csvRow(
            {QString::number(r.startNo), trimmedText(r.surname.text()),
             trimmedText(r.firstName.text()), QString::number(st.laps), secondsText(st.bestMs),
             st.bestLap > 0 ? QString::number(st.bestLap) : QString(), secondsText(st.meanMs),
             secondsText(st.medianMs), secondsText(st.deviationMs),
             st.consistency == st.consistency ? QString::number(st.consistency, 'f', 1) : QString(),
             QString::number(st.markedLaps)});
    }
    return csv;
}

} // namespace qbx
