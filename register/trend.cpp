#include "register/trend.h"

#include <cmath>

namespace threadregister {

std::optional<TrendFit> fitTrend(const std::vector<TrendPoint>& points) {
    if (static_cast<long long>(points.size()) < kTrendInspections)
        return std::nullopt;
    const double n = static_cast<double>(points.size());
    double meanX = 0;
    double meanY = 0;
    for (const TrendPoint& point : points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return std::nullopt;
        meanX += point.x / n;
        meanY += point.y / n;
    }
    double sxx = 0;
    double sxy = 0;
    for (const TrendPoint& point : points) {
        const double dx = point.x - meanX;
        sxx += dx * dx;
        sxy += dx * (point.y - meanY);
    }
    if (!(sxx > 0.5) || !std::isfinite(sxy))
        return std::nullopt;
    return TrendFit{meanX, meanY, sxy / sxx};
}

std::optional<Date> predictedWearDate(const std::vector<TrendPoint>& points, double wearLimit) {
    if (!std::isfinite(wearLimit))
        return std::nullopt;
    const auto fit = fitTrend(points);
    if (!fit)
        return std::nullopt;
    const double meanX = fit->meanX;
    const double meanY = fit->meanY;
    const double slope = fit->slope; // mm per day
    if (!(slope < 0))
        return std::nullopt;
    const double x = meanX + (wearLimit - meanY) / slope;
    // Beyond the calendar the register can write there is no date to give.
    const double first = static_cast<double>(dayNumber(Date{1, 1, 1}));
    const double last = static_cast<double>(dayNumber(Date{9999, 12, 31}));
    if (!std::isfinite(x) || x < first || x > last)
        return std::nullopt;
    // The first day on which the line lies at or below the limit; a millionth of a day absorbs the
    // rounding of the sums.
    return dateOfDayNumber(static_cast<long long>(std::ceil(x - 1e-6)));
}

} // namespace threadregister
