#pragma once

// The history of one gauge as a time chart, described as data: every reading's pitch diameter E
// over the date of its inspection, against the limits of the gauge (largest and smallest new
// size, wear limit). The register window paints this description; the tests compare it with the
// records.

#include "register/records.h"

#include <optional>
#include <vector>

namespace threadregister {

struct ChartPoint {
    long long day = 0; // day number of the inspection date
    double e = 0;      // mm
    long long record = 0;
    bool superseded = false; // corrected by a later record: drawn, but hollow
};

struct WearChart {
    std::vector<ChartPoint> points; // in record order, one per reading
    // The limits of the latest record in force; none before the first inspection.
    std::optional<double> max;
    std::optional<double> min;
    std::optional<double> wear;
    long long firstDay = 0; // the horizontal range, with a margin of days on each side
    long long lastDay = 0;
    double lowE = 0; // the vertical range in mm, limits and points included
    double highE = 0;
};

WearChart wearChartOf(const std::vector<InspectionRecord>& history);

} // namespace threadregister
