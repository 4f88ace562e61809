#pragma once

// The wear trend of a gauge: a straight line fitted by least squares through the smallest pitch
// diameter E of each of its inspections over the inspection date, and the day on which that line
// reaches the wear limit.

#include "register/dates.h"

#include <optional>

namespace threadregister {

// The sums of a least-squares fit, so that a database can add up the points itself. x is the
// day number of the date, y the smallest E in millimetres.
struct TrendSums {
    long long count = 0;
    double sumX = 0;
    double sumY = 0;
    double sumXX = 0;
    double sumXY = 0;

    void add(double x, double y) {
        ++count;
        sumX += x;
        sumY += y;
        sumXX += x * x;
        sumXY += x * y;
    }
};

// The fewest inspections that make a trend.
inline constexpr long long kTrendInspections = 3;

// The date on which the fitted line reaches the wear limit (mm). Nothing with fewer than three
// points, with all of them on one day, or when the line does not run down towards the limit
// (wear makes a plug gauge smaller).
std::optional<Date> predictedWearDate(const TrendSums& sums, double wearLimit);

} // namespace threadregister
