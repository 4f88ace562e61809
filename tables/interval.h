#pragma once

// Ranges of a diameter, a pitch or a tolerance, with each end open or closed as a table states
// it. The helpers are named after the notation of the tables: gtLe(3, 6) is 3 < x <= 6.

#include <limits>

namespace threadcalc {

struct Interval {
    double lower;
    double upper;
    bool lowerClosed;
    bool upperClosed;

    constexpr bool contains(double x) const {
        const bool aboveLower = lowerClosed ? x >= lower : x > lower;
        const bool belowUpper = upperClosed ? x <= upper : x < upper;
        return aboveLower && belowUpper;
    }
};

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr Interval gtLe(double lower, double upper) {
    return {lower, upper, false, true};
}
constexpr Interval geLe(double lower, double upper) {
    return {lower, upper, true, true};
}
constexpr Interval gtLt(double lower, double upper) {
    return {lower, upper, false, false};
}
constexpr Interval lt(double upper) {
    return {-kInfinity, upper, false, false};
}
constexpr Interval le(double upper) {
    return {-kInfinity, upper, false, true};
}
constexpr Interval gt(double lower) {
    return {lower, kInfinity, false, false};
}
constexpr Interval ge(double lower) {
    return {lower, kInfinity, true, false};
}
constexpr Interval eq(double value) {
    return {value, value, true, true};
}

} // namespace threadcalc
