#include "lapstats.h"

#include "detailview.h"
#include "formatting.h"
#include "shortstring.h"
#include "timevalue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace qbx {

namespace {

// A crossing time of the heat clock in whole milliseconds, marks stripped; NaN for what no
// heat clock shows (not a number, negative, a day or more).
double crossingMs(double stored, double flag) {
    const double t = stored > flag ? stored - flag : stored; // stripFlag, inline

    if (!(t >= 0.0 && t < 1.0)) // NaN too
        return noTime;
    // Rounded half to even as decodeTime rounds, without a call into the maths library:
    // the value is below a day of milliseconds, far inside the exact integers.
    const double x = t * msPerDay;
    const auto whole = static_cast<std::int64_t>(x);
    const double fraction = x - static_cast<double>(whole);
    const bool up = fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0);
    return static_cast<double>(whole + (up ? 1 : 0));
}

} // namespace

namespace {

// Calls lap(number, crossingMs, lapMs, marked) for every lap of the lap list of heat index k.
template <typename F> void visitLaps(const CompetitorRecord &r, std::int32_t mode, int k, F lap) {
    const LapListRange range = lapListRange(r, mode, k);
    if (!range.listed)
        return;
    const double flag = flagOffset;
    double previous = range.startLine ? crossingMs(r.lapTime[range.base], flag) : 0.0;
    const int n = std::min(range.count, 200);
    for (int i = 1; i <= n; ++i) {
        const double stored = r.lapTime[range.base + i];
        const double crossing = crossingMs(stored, flag);
        const double lapMs = crossing - previous; // NaN when either end has none
        // A crossing before the previous one is a damaged file, not a lap time.
        lap(i, crossing, lapMs >= 0.0 ? lapMs : noTime, stored > flag);
        previous = crossing;
    }
}

// Calls f(a, b) for each comparator of Batcher's odd-even merge sort of `Used` inputs, in
// the order they apply: those of the network of the next power of two that stay within the
// first `Used`. With the inputs past them holding the largest value, the others would never
// move anything.
template <std::size_t Used, typename F> constexpr void forEachComparator(F f) {
    constexpr std::size_t n = std::bit_ceil(Used);
    for (std::size_t p = 1; p < n; p *= 2)
        for (std::size_t k = p; k >= 1; k /= 2)
            for (std::size_t j = k % p; j + k < n; j += 2 * k)
                for (std::size_t i = 0; i < k && i + j + k < Used; ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p))
                        f(i + j, i + j + k);
}
template <std::size_t Used> constexpr std::size_t comparatorCount() {
    std::size_t count = 0;
    forEachComparator<Used>([&count](std::size_t, std::size_t) { ++count; });
    return count;
}
template <std::size_t Used> constexpr auto comparators() {
    std::array<std::pair<std::uint8_t, std::uint8_t>, comparatorCount<Used>()> pairs{};
    std::size_t count = 0;
    forEachComparator<Used>([&](std::size_t a, std::size_t b) {
        pairs[count++] = {std::uint8_t(a), std::uint8_t(b)};
    });
    return pairs;
}

// Sorts v by the network, each comparator written out so that the values stay in registers.
template <std::size_t Used, std::size_t... I>
void sortByNetwork(std::array<double, Used> &v, std::index_sequence<I...>) {
    static constexpr auto pairs = comparators<Used>();
    const auto exchange = [&v](std::size_t a, std::size_t b) {
        const double low = std::min(v[a], v[b]);
        const double high = std::max(v[a], v[b]);
        v[a] = low;
        v[b] = high;
    };
    (exchange(pairs[I].first, pairs[I].second), ...);
}

// The statistics built lap by lap, without a heap: a heat holds at most 200 laps.
class StatsAccumulator {
public:
    void add(int number, double lapMs, bool marked) {
        ++s_.laps;
        if (marked)
            ++s_.markedLaps;
        if (lapMs != lapMs || n_ >= int(times_.size()))
            return;
        times_[std::size_t(n_++)] = lapMs;
        sum_ += lapMs;
        if (s_.bestLap == 0 || lapMs < s_.bestMs) {
            s_.bestMs = lapMs;
            s_.bestLap = number;
        }
    }
    LapStats finish() {
        s_.timedLaps = n_;
        if (n_ == 0)
            return s_;
        s_.meanMs = sum_ / n_;
        double squares = 0.0;
        for (int i = 0; i < n_; ++i)
            squares += (times_[std::size_t(i)] - s_.meanMs) * (times_[std::size_t(i)] - s_.meanMs);
        s_.deviationMs = std::sqrt(squares / n_);
        s_.medianMs = median();
        if (s_.meanMs > 0.0)
            s_.consistency = 100.0 * (1.0 - s_.deviationMs / s_.meanMs);
        return s_;
    }

private:
    // The middle one of the times in order, or the mean of the middle two.
    double median() {
        if (n_ <= 2) // the middle ones in any order
            return middleOf(times_.data());
        switch (n_) { // a network of each size up to 16
        case 3:
            return medianByNetwork<3>();
        case 4:
            return medianByNetwork<4>();
        case 5:
            return medianByNetwork<5>();
        case 6:
            return medianByNetwork<6>();
        case 7:
            return medianByNetwork<7>();
        case 8:
            return medianByNetwork<8>();
        case 9:
            return medianByNetwork<9>();
        case 10:
            return medianByNetwork<10>();
        case 11:
            return medianByNetwork<11>();
        case 12:
            return medianByNetwork<12>();
        case 13:
            return medianByNetwork<13>();
        case 14:
            return medianByNetwork<14>();
        case 15:
            return medianByNetwork<15>();
        case 16:
            return medianByNetwork<16>();
        default:
            break;
        }
        if (n_ <= 32)
            return medianByNetwork<32>();
        sortTimes();
        return middleOf(times_.data());
    }
    double middleOf(const double *sorted) const {
        const auto mid = std::size_t(n_ / 2);
        return n_ % 2 == 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2.0;
    }
    // A heat's few dozen laps come in no order, so any sort that branches on them mispredicts
    // for nearly every lap; a sorting network only takes minima and maxima. Fewer than Used
    // times are made up with infinity, which sorts behind every lap time.
    template <std::size_t Used> double medianByNetwork() const {
        std::array<double, Used> v;
        const auto n = std::min(std::size_t(n_), Used);
        std::copy_n(times_.begin(), n, v.begin());
        std::fill(v.begin() + std::ptrdiff_t(n), v.end(), std::numeric_limits<double>::infinity());
        sortByNetwork(v, std::make_index_sequence<comparatorCount<Used>()>());
        return middleOf(v.data());
    }

    // The times in order, for more laps than the networks take: by insertion, which beats a
    // general sort and a selection on a few dozen of them.
    void sortTimes() {
        double *t = times_.data();
        if (n_ > 64) {
            std::sort(t, t + n_);
            return;
        }
        for (int i = 1; i < n_; ++i) {
            const double v = t[i];
            int j = i;
            for (; j > 0 && t[j - 1] > v; --j)
                t[j] = t[j - 1];
            t[j] = v;
        }
    }

    LapStats s_;
    std::array<double, 200> times_; // the first n_ are set
    int n_ = 0;
    double sum_ = 0.0;
};

} // namespace

void collectHeatLaps(const CompetitorRecord &r, std::int32_t mode, int k, HeatLaps &out) {
    out.count = 0;
    visitLaps(r, mode, k, [&out](int number, double crossing, double lapMs, bool marked) {
        out.laps[std::size_t(out.count++)] = {number, crossing, lapMs, marked};
    });
}

std::vector<Lap> heatLaps(const CompetitorRecord &r, std::int32_t mode, int k) {
    std::vector<Lap> laps;
    visitLaps(r, mode, k, [&laps](int number, double crossing, double lapMs, bool marked) {
        laps.push_back({number, crossing, lapMs, marked});
    });
    return laps;
}

LapStats lapStats(const Lap *first, const Lap *last) {
    StatsAccumulator a;
    for (const Lap *lap = first; lap != last; ++lap)
        a.add(lap->number, lap->lapMs, lap->marked);
    return a.finish();
}

LapStats lapStats(const std::vector<Lap> &laps) {
    return lapStats(laps.data(), laps.data() + laps.size());
}

LapStats lapStatsOf(const CompetitorRecord &r, std::int32_t mode, int k) {
    StatsAccumulator a;
    visitLaps(r, mode, k, [&a](int number, double, double lapMs, bool marked) {
        a.add(number, lapMs, marked);
    });
    return a.finish();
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
