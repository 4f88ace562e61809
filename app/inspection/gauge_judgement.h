#pragma once

// What the inspection window shows of the two gauges of a completed run: the limits in E and in
// M, each reading with its E, the mean, the smallest and the largest E, and the verdict or the
// core's message, under the decision rule of the uncertainty typed. Every rule is the core's
// ("calc/inspection.h"); this only puts the window's texts in and takes the core's texts out.

#include "app/sheet/completed_run.h"
#include "calc/inspection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace threadcalc::gui {

struct LimitRow {
    std::string max;
    std::string min;
    std::string wear;
};

struct ReadingRow {
    std::string text;          // as typed, without blanks around it
    std::string pitchDiameter; // its E; empty without a verdict
};

struct GaugeJudgement {
    std::optional<LimitRow> pitchDiameterLimits;
    std::optional<LimitRow> threeWireLimits; // only where the run's wire can measure the thread
    std::vector<ReadingRow> readings;
    std::string mean; // of the readings' E; empty without a verdict
    std::string smallest;
    std::string largest;
    std::optional<Verdict> verdict;
    std::string message; // the core's message where there is no verdict
    // The core's judgement of the readings, which the copied record shows as thread-sheet does;
    // none without readings or with an uncertainty the core refuses.
    std::optional<Inspection> inspection;
};

// The values of a readings box: its lines that are not blank, each of which may hold several
// readings separated by ';' for the core to split.
std::vector<std::string_view> readingLines(std::string_view text);

// What the typed texts say of one gauge.
struct GaugeEntry {
    MeasuredAs as = MeasuredAs::ThreeWire;
    // Readings one per line, or several on a line separated by ';'.
    std::string_view readings;
};

struct Judgement {
    GaugeJudgement go;
    GaugeJudgement notGo;
    std::string rule; // "简单判定", "保护带判定 U=0.0010", or the core's message for a bad U
    bool ruleRefused = false;

    const GaugeJudgement& of(Gauge gauge) const { return gauge == Gauge::Go ? go : notGo; }
};

// Judges both gauges of the run. An empty uncertainty text is simple acceptance.
Judgement judgeRun(const CompletedRun& run, const GaugeEntry& go, const GaugeEntry& notGo,
                   std::string_view uncertainty);

} // namespace threadcalc::gui
