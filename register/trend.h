#pragma once

// The wear trend of a gauge: a straight line fitted by least squares through the smallest pitch
// diameter E of each of its inspections in force over the inspection date, and the day on which
// that line reaches the wear limit.

#include "register/dates.h"

#include <optional>
#include <vector>

namespace threadregister {

// One point of the fit: x is the day number of the inspection date, y its smallest E in mm.
struct TrendPoint {
    double x = 0;
    double y = 0;
};

// The fewest inspections that make a trend.
inline constexpr long long kTrendInspections = 3;

// The line fitted by least squares: y = meanY + slope (x - meanX), slope in mm per day.
struct TrendFit {
    double meanX = 0;
    double meanY = 0;
    double slope = 0;
    double at(double x) const { return meanY + slope * (x - meanX); }
};

// The fit through the points; nothing with fewer than three points, with all of them on one
// day, or with a point that is not finite. The fit centres the points on their means first, so
// that neither the large day numbers nor a wild value cancel the small spread that the trend is
// made of.
std::optional<TrendFit> fitTrend(const std::vector<TrendPoint>& points);

// The date on which the line fitted through the points (the records in force) reaches the wear
// limit (mm). Nothing without a fit, with a limit that is not finite, or when the line does not
// run down towards the limit (wear makes a plug gauge smaller).
std::optional<Date> predictedWearDate(const std::vector<TrendPoint>& points, double wearLimit);

} // namespace threadregister
