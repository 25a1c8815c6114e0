#include "lapstats.h"

#include "shortstring.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace qbx {

LapChart lapChart(const ClassData &c, int group, int heat) {
    LapChart chart;
    const std::vector<int> entrants = competitorsWithLaps(c, group, heat);
    // The crossing times of every line's laps one after the other, line i's from first[i]:
    // the whole lap blocks of a group would be some hundred kilobytes for every heat.
    HeatLaps collected;
    std::vector<double> crossings;
    // Room for every lap a line can hold, at once: grown lap by lap it is allocated anew
    // some ten times a chart.
    crossings.reserve(entrants.size() * collected.laps.size());
    std::vector<std::size_t> first(entrants.size() + 1, 0);
    chart.lines.reserve(entrants.size());
    for (std::size_t i = 0; i < entrants.size(); ++i) {
        const CompetitorRecord &r = c.groups[group][entrants[i]];
        collectHeatLaps(r, c.workMode, heat, collected);
        LapChartLine line;
        line.slot = entrants[i];
        line.startNo = r.startNo;
        line.surname = trimmedText(r.surname.text());
        line.laps = collected.count;
        chart.lines.push_back(std::move(line));
        for (const Lap &lap : collected) {
            crossings.push_back(lap.crossingMs);
            if (lap.crossingMs == lap.crossingMs)
                chart.laps = std::max(chart.laps, lap.number);
        }
        first[i + 1] = crossings.size();
    }
    const auto crossing = [&](std::size_t i, int lap) {
        return lap <= int(first[i + 1] - first[i]) ? crossings[first[i] + std::size_t(lap - 1)]
                                                   : noTime;
    };
    // The order before the first lap is the start-number order of the lines.
    std::vector<std::size_t> order(entrants.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    for (LapChartLine &line : chart.lines) {
        line.position.assign(std::size_t(chart.laps), 0);
        line.gapMs.assign(std::size_t(chart.laps), noTime);
    }
    for (int lap = 1; lap <= chart.laps; ++lap) {
        // Completed ones by their crossing, the rest behind them as they were; both stably.
        const auto before = [&](std::size_t a, std::size_t b) {
            const double ta = crossing(a, lap);
            const double tb = crossing(b, lap);
            const bool da = ta == ta;
            const bool db = tb == tb;
            if (da != db)
                return da;
            return da && ta < tb;
        };
        // By insertion, stable as std::stable_sort but without its buffer for every lap: a
        // group has at most 15 lines.
        for (std::size_t i = 1; i < order.size(); ++i) {
            const std::size_t moved = order[i];
            std::size_t j = i;
            for (; j > 0 && before(moved, order[j - 1]); --j)
                order[j] = order[j - 1];
            order[j] = moved;
        }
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

} // namespace qbx
