#include "timevalue.h"

#include <cmath>

namespace qbx {

const double flagOffset = *encodeTime(10, 0, 0, 0);

std::int32_t dayMilliseconds(double t) {
    if (!std::isfinite(t))
        return 0;
    const double a = std::fabs(t);
    double p = a * msPerDay;
    // A product too large for a double belongs to a whole number of days (every
    // double of that size is an integer), so its remainder is that of the fraction.
    if (!std::isfinite(p))
        p = std::fmod(a, 1.0) * msPerDay;
    // nearbyint rounds half to even under the default rounding mode; fmod is exact.
    const double r = std::fmod(std::nearbyint(p), msPerDay);
    return static_cast<std::int32_t>(r);
}

TimeParts decodeTime(double t) {
    std::int32_t ms = dayMilliseconds(t);
    TimeParts parts;
    parts.milliseconds = ms % 1000;
    ms /= 1000;
    parts.seconds = ms % 60;
    ms /= 60;
    parts.minutes = ms % 60;
    parts.hours = ms / 60;
    return parts;
}

std::optional<double> encodeTime(int h, int m, int s, int ms) {
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        return std::nullopt;
    return (h * 3600000.0 + m * 60000.0 + s * 1000.0 + ms) / msPerDay;
}

double stripFlag(double t) {
    return t > flagOffset ? t - flagOffset : t;
}

} // namespace qbx
