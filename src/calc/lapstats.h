#pragma once

#include "classdata.h"
#include "record.h"

#include <QString>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace qbx {

// No time: a damaged file's crossing, or a figure of no lap.
constexpr double noTime = std::numeric_limits<double>::quiet_NaN();

// One lap of a heat, as the detail window's lap list shows it (the start line of modes O
// and H is not a lap). Times are milliseconds of the heat clock, marks stripped; NaN where a
// damaged file gives no usable time.
struct Lap {
    int number = 0;
    double crossingMs = 0; // the crossing time at the end of the lap
    double lapMs = 0;      // crossing minus the previous crossing (the start, or 0 in mode V)
    bool marked = false;

    bool timed() const { return lapMs == lapMs; } // not NaN
};

// The laps of heat index k (0..3) of a record: exactly the lines of its lap list. Holds at
// most the lap times a heat's block can, so it lives on the stack.
struct HeatLaps {
    std::array<Lap, 200> laps; // the first `count` are set
    int count = 0;

    const Lap *begin() const { return laps.data(); }
    const Lap *end() const { return laps.data() + count; }
};
void collectHeatLaps(const CompetitorRecord &r, std::int32_t mode, int k, HeatLaps &out);
std::vector<Lap> heatLaps(const CompetitorRecord &r, std::int32_t mode, int k);

// Statistics of the laps of one heat. Only laps with a time enter the times; a lap whose
// time a damaged file spoilt still counts as a lap. Times in milliseconds, NaN when there is
// none (no timed lap; consistency also when the mean is 0).
struct LapStats {
    int laps = 0;
    int timedLaps = 0;
    double bestMs = noTime;
    int bestLap = 0; // its number, the first of equal ones; 0 = none
    double meanMs = noTime;
    double medianMs = noTime;
    double deviationMs = noTime; // population standard deviation
    double consistency = noTime; // 100 x (1 - deviation / mean)
    int markedLaps = 0;

    bool hasTimes() const { return timedLaps > 0; }
};
LapStats lapStats(const Lap *first, const Lap *last);
LapStats lapStats(const std::vector<Lap> &laps);
LapStats lapStatsOf(const CompetitorRecord &r, std::int32_t mode, int k);

// Slots of the group's present competitors with laps in heat index `heat`, by start number.
std::vector<int> competitorsWithLaps(const ClassData &c, int group, int heat);

// Position after each lap of every competitor of a group with laps in a heat.
struct LapChartLine {
    int slot = 0;
    std::int32_t startNo = 0;
    QString surname;
    int laps = 0; // laps in the competitor's list
    // Index i - 1 for lap i = 1 .. LapChart::laps: position 1.., and the gap to the leader
    // in milliseconds; NaN where the competitor did not complete that lap with a usable time.
    std::vector<int> position;
    std::vector<double> gapMs;

    bool completed(int lap) const {
        return lap >= 1 && lap <= int(gapMs.size()) && gapMs[lap - 1] == gapMs[lap - 1];
    }
};
struct LapChart {
    int laps = 0;                    // the most laps any line completed
    std::vector<LapChartLine> lines; // in start-number order
};
// Competitors ordered after lap i by their crossing time; those who did not complete lap i
// come after, in their order at the lap before (so at their last completed lap); before
// the first lap, and between equal times, in start-number order.
LapChart lapChart(const ClassData &c, int group, int heat);

// The statistics of a heat as comma-separated values (RFC 4180, CRLF line ends): a header
// line, then one row per competitor of the group with laps in the heat, by start number.
QString heatStatsCsv(const ClassData &c, int group, int heat);

// Seconds with three decimals ("63.507"), empty for NaN.
QString secondsText(double ms);
// A time as the windows and reports show it, formatTime trimmed ("1:03,50"); empty for NaN.
QString lapTimeText(double ms);
// One decimal with a decimal comma ("97,3"); empty for NaN.
QString consistencyText(double value);

} // namespace qbx
