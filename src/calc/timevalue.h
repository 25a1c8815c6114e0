#pragma once

#include <cstdint>
#include <optional>

namespace qbx {

// A stored time is a double counting days; only its fraction of a day is used.
struct TimeParts {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;
};

constexpr double msPerDay = 86400000.0;

// Milliseconds of the day in |t| (ties to even); NaN and infinities count as 0.
std::int32_t dayMilliseconds(double t);
TimeParts decodeTime(double t);
// Fails (nullopt) when a part is out of range.
std::optional<double> encodeTime(int h, int m, int s, int ms);

// Ten hours: crossing times above it carry a mark.
extern const double flagOffset;
double stripFlag(double t);
inline bool isMarked(double t) {
    return t > flagOffset;
}

} // namespace qbx
