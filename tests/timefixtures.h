#pragma once

// Times as the results file keeps them (fractions of a day), for tests that link no generator.

namespace qbxtest {

inline double seconds(double s) {
    return s / 86400.0;
}

} // namespace qbxtest
