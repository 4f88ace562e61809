#pragma once

// The history of one gauge as a time chart, described as data: every reading's pitch diameter E
// over the date of its inspection, against the limits of the gauge (largest and smallest new
// size, wear limit), with the wear trend drawn on to the day it reaches the wear limit, dated
// ticks along the time axis and ticks in µm from the basic pitch diameter along the other. The
// register window paints this description; the tests compare it with the records.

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

// A tick of the time axis: the first day of a month or of a year, and its text ("2026" or
// "2026-07").
struct DayTick {
    long long day = 0;
    std::string text;
};

// A tick of the value axis: an E in mm, and its deviation from the basic pitch diameter in whole
// µm as text ("+20", "0", "-10").
struct ValueTick {
    double e = 0;
    std::string text;
};

// The wear trend: the line fitted through the smallest E of each record in force, from the first
// of them to the day it reaches the wear limit (the register's predicted date), or to the last
// record where it never does.
struct TrendSegment {
    long long fromDay = 0;
    double fromE = 0;
    long long toDay = 0;
    double toE = 0;
    bool reachesWear = false;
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
    std::optional<TrendSegment> trend;
    std::vector<DayTick> dayTicks;     // inside the horizontal range, at most kMostTicks
    std::optional<double> basic;       // the basic pitch diameter D2 of the gauge's thread, mm
    std::vector<ValueTick> valueTicks; // inside the vertical range; none without `basic`
};

inline constexpr std::size_t kMostTicks = 7;

// The chart of the history; with the gauge's thread, its value ticks too.
WearChart wearChartOf(const std::vector<InspectionRecord>& history,
                      const std::optional<Thread>& thread = std::nullopt);

} // namespace threadregister
