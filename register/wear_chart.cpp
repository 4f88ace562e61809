/*
 * Turns a gauge's inspection history into the numbers a wear chart is drawn from; nothing is drawn
 * here. wearChartOf first gathers the measured points and the limits of the latest record in
 * force, and derives the value range from them. The trend comes next, because its ends may widen
 * that range and push the last day out. Both tick helpers run after the ranges they divide are
 * final. Whatever can't be read or computed is left out of the chart, not reported as an error.
 */
#include "register/wear_chart.h"

#include "number_text/number_text.h"
#include "tables/internal_thread.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace threadregister {

namespace {

// Days of room before the first and after the last inspection, so that no point sits on the
// chart's edge.
constexpr long long kMarginDays = 30;
// The least height of the chart in mm, for a history whose values all agree.
constexpr double kLeastSpan = 0.002;

// The steps of the time axis in months, the least first.
constexpr int kMonthSteps[] = {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200, 2400};
// The steps of the value axis in µm, the least first; beyond them, powers of ten.
constexpr double kMicrometreSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};

// The first days of months on a grid of the least step that gives no more than kMostTicks ticks
// inside the range: every step-th month counted from year 0, so that yearly steps fall on years
// that are multiples of the step.
std::vector<DayTick> dayTicksOf(long long firstDay, long long lastDay) {
    const Date first = dateOfDayNumber(firstDay);
    long long start = first.year * 12LL + first.month - 1;
    // The first of a month already begun lies before the range, so the grid starts with the next
    // month.
    if (first.day != 1)
        ++start;
    for (const int step : kMonthSteps) {
        std::vector<DayTick> ticks;
        // Rounds up to a multiple of the step: May 2024 is index 24292, which a step of 12 takes
        // to 24300, January 2025. The loop may collect one tick more than allowed, which is how
        // the check after it recognises a step that is too fine.
        for (long long index = (start + step - 1) / step * step; ticks.size() <= kMostTicks;
             index += step) {
            const Date tick{static_cast<int>(index / 12), static_cast<int>(index % 12) + 1, 1};
            if (tick.year > 9999 || dayNumber(tick) > lastDay)
                break;
            // From 12 months on, the steps are multiples of 12, so these ticks all fall in January
            // and the year alone names them.
            ticks.push_back({dayNumber(tick), dateText(tick).substr(0, step >= 12 ? 4 : 7)});
        }
        if (ticks.size() <= kMostTicks)
            return ticks;
    }
    return {};
}

// Ticks at round deviations from the basic value: worked out in µm, placed in mm.
std::vector<ValueTick> valueTicksOf(double lowE, double highE, double basic) {
    const double low = (lowE - basic) * 1000;
    const double high = (highE - basic) * 1000;
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low))
        return {};
    double step = 0;
    for (const double candidate : kMicrometreSteps) {
        // Strictly less, because a range of q steps can hold one multiple more than the whole part
        // of q.
        if ((high - low) / candidate < static_cast<double>(kMostTicks)) {
            step = candidate;
            break;
        }
    }
    while (step == 0 || (high - low) / step >= static_cast<double>(kMostTicks))
        step = step == 0 ? 10000 : step * 10;
    std::vector<ValueTick> ticks;
    // Starts at the first multiple inside the range: a low of -7.3 with step 5 gives -5.
    for (double um = std::ceil(low / step) * step; um <= high && ticks.size() < kMostTicks;
         um += step) {
        // Going through an integer also turns a negative zero from ceil into a plain "0".
        const long long whole = std::llround(um);
        std::string text = whole > 0 ? "+" + std::to_string(whole) : std::to_string(whole);
        ticks.push_back({basic + um / 1000, std::move(text)});
    }
    return ticks;
}

} // namespace

WearChart wearChartOf(const std::vector<InspectionRecord>& history,
                      const std::optional<Thread>& thread) {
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
        // On the same date the higher number wins. The pointer refers into the caller's history,
        // which outlives it here.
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
    // The limits count towards the range, so that their lines stay visible even when no
    // measurement comes near them.
    for (const auto& limit : {chart.max, chart.min, chart.wear})
        if (limit)
            values.push_back(*limit);
    if (!values.empty()) {
        chart.lowE = *std::ranges::min_element(values);
        chart.highE = *std::ranges::max_element(values);
    }
    // 0.55 of the span on either side of the middle leaves 5 % of room at each end: values from
    // 10.000 to 10.020 give 9.999 to 10.021.
    const double span = std::max(chart.highE - chart.lowE, kLeastSpan);
    const double middle = (chart.highE + chart.lowE) / 2;
    chart.lowE = middle - span * 0.55;
    chart.highE = middle + span * 0.55;
    // The trend as the register fits it: the smallest E of each record in force.
    std::vector<TrendPoint> trendPoints;
    for (const InspectionRecord& record : history) {
        const auto date = parseDate(record.date);
        if (!date || record.supersededBy)
            continue;
        std::optional<double> smallest;
        for (const std::string& text : record.pitchDiameters) {
            if (const auto e = threadcalc::textToNumber(text))
                smallest = smallest ? std::min(*smallest, *e) : *e;
        }
        if (smallest)
            trendPoints.push_back({static_cast<double>(dayNumber(*date)), *smallest});
    }
    if (const auto fit = fitTrend(trendPoints)) {
        // The history need not be in date order, so the ends are searched for.
        const auto [first, last] = std::ranges::minmax(trendPoints, {}, &TrendPoint::x);
        TrendSegment trend;
        trend.fromDay = static_cast<long long>(first.x);
        trend.toDay = static_cast<long long>(last.x);
        if (chart.wear) {
            if (const auto reaches = predictedWearDate(trendPoints, *chart.wear)) {
                // The predicted day may lie before the last inspection; the segment then still
                // runs to that inspection, and reachesWear is set all the same.
                trend.toDay = std::max(trend.toDay, dayNumber(*reaches));
                trend.reachesWear = true;
            }
        }
        trend.fromE = fit->at(static_cast<double>(trend.fromDay));
        trend.toE = fit->at(static_cast<double>(trend.toDay));
        if (std::isfinite(trend.fromE) && std::isfinite(trend.toE))
            chart.trend = trend;
    }
    if (chart.trend) {
        // A straight line is highest and lowest at its ends, so checking these two keeps the whole
        // segment inside the range.
        chart.lowE = std::min(
            {chart.lowE, chart.trend->fromE - span * 0.05, chart.trend->toE - span * 0.05});
        chart.highE = std::max(
            {chart.highE, chart.trend->fromE + span * 0.05, chart.trend->toE + span * 0.05});
    }
    if (!chart.points.empty()) {
        const auto [first, last] = std::ranges::minmax(chart.points, {}, &ChartPoint::day);
        chart.firstDay = first.day - kMarginDays;
        chart.lastDay = last.day + kMarginDays;
        if (chart.trend)
            chart.lastDay = std::max(chart.lastDay, chart.trend->toDay + kMarginDays);
        chart.dayTicks = dayTicksOf(chart.firstDay, chart.lastDay);
    }
    if (thread) {
        const auto d = threadcalc::textToNumber(thread->diameter);
        const auto P = threadcalc::textToNumber(thread->pitch);
        if (d && P && std::isfinite(threadcalc::pitchDiameter(*d, *P)))
            chart.basic = threadcalc::pitchDiameter(*d, *P);
    }
    // The labels are deviations from the basic value, so without one the value axis gets no ticks.
    if (chart.basic && (!chart.points.empty() || chart.max))
        chart.valueTicks = valueTicksOf(chart.lowE, chart.highE, *chart.basic);
    return chart;
}

} // namespace threadregister
