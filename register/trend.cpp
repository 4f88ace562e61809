#include "register/trend.h"

#include <cmath>

namespace threadregister {

std::optional<Date> predictedWearDate(const TrendSums& sums, double wearLimit) {
    if (sums.count < kTrendInspections)
        return std::nullopt;
    const double n = static_cast<double>(sums.count);
    const double meanX = sums.sumX / n;
    const double meanY = sums.sumY / n;
    // Centred sums: the day numbers are large, their spread small.
    const double sxx = sums.sumXX - n * meanX * meanX;
    const double sxy = sums.sumXY - n * meanX * meanY;
    if (!(sxx > 0.5))
        return std::nullopt;
    const double slope = sxy / sxx; // mm per day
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
