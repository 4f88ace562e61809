/*
 * Turns a gauge's inspection records into the points, limits and ranges of its wear chart. Each
 * record's diameters become points on its day, corrected records included, but only the latest
 * uncorrected record supplies the limits. The vertical range is then taken from points and limits
 * together, the horizontal one from the points alone.
 */
#include "register/wear_chart.h"

#include "number_text/number_text.h"

#include <algorithm>
#include <tuple>

namespace threadregister {

namespace {

// Days of room before the first and after the last inspection, so that no point sits on the
// chart's edge.
constexpr long long kMarginDays = 30;
// The least height of the chart in mm, for a history whose values all agree.
constexpr double kLeastSpan = 0.002;

} // namespace

WearChart wearChartOf(const std::vector<InspectionRecord>& history) {
    WearChart chart;
    const InspectionRecord* latest = nullptr;
    for (const InspectionRecord& record : history) {
        const auto date = parseDate(record.date);
        if (!date)
            continue;
        for (const std::string& text : record.pitchDiameters) {
            if (const auto e = threadcalc::textToNumber(text))
                chart.points.push_back(
                    {dayNumber(*date), *e, record.number, record.supersededBy.has_value()});
        }
        // Dates compare as text, which for YYYY-MM-DD is calendar order; on the same date the
        // higher record number wins.
        if (!record.supersededBy && (!latest || std::tie(record.date, record.number) >=
                                                    std::tie(latest->date, latest->number)))
            latest = &record;
    }
    if (latest) {
        chart.max = threadcalc::textToNumber(latest->limits.max);
        chart.min = threadcalc::textToNumber(latest->limits.min);
        chart.wear = threadcalc::textToNumber(latest->limits.wear);
    }
    std::vector<double> values;
    for (const ChartPoint& point : chart.points)
        values.push_back(point.e);
    for (const auto& limit : {chart.max, chart.min, chart.wear})
        if (limit)
            values.push_back(*limit);
    if (!values.empty()) {
        chart.lowE = *std::ranges::min_element(values);
        chart.highE = *std::ranges::max_element(values);
    }
    // Values from 10.000 to 10.010 give a span of 0.010 and a range of 9.9995 to 10.0105, a
    // twentieth of the span spare at each end.
    const double span = std::max(chart.highE - chart.lowE, kLeastSpan);
    const double middle = (chart.highE + chart.lowE) / 2;
    chart.lowE = middle - span * 0.55;
    chart.highE = middle + span * 0.55;
    if (!chart.points.empty()) {
        // Points stand in record order, which need not be date order, so both ends are searched
        // for.
        const auto [first, last] = std::ranges::minmax(chart.points, {}, &ChartPoint::day);
        chart.firstDay = first.day - kMarginDays;
        chart.lastDay = last.day + kMarginDays;
    }
    return chart;
}

} // namespace threadregister
