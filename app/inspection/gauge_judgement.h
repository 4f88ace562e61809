#pragma once

// What the inspection window shows of the two gauges of a completed run: the limits in E and in
// M, each reading with its E, the mean, the smallest and the largest E, and the verdict or the
// core's message, under the decision rule of the uncertainty typed. Every rule is the core's
// ("calc/inspection.h"); this only puts the window's texts in and takes the core's texts out.

#include "app/sheet/completed_run.h"
#include "calc/inspection.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace threadcalc::gui {

// One gauge as the window shows it: the core's limits and judgement, and the readings.
struct GaugeJudgement {
    // In E, and in M where the run's wire can measure the thread; none without a completed run.
    std::optional<GaugeLimits> limits;
    // Each reading as typed, without blanks around it, with its E where the gauge has a verdict.
    std::vector<Reading> readings;
    // The core's judgement of the readings, which the copied record shows as thread-sheet does;
    // none without readings or with an uncertainty the core refuses.
    std::optional<Inspection> inspection;
    std::string message; // the core's message where there is no verdict

    std::optional<Verdict> verdict() const {
        return inspection ? inspection->verdict : std::nullopt;
    }
    // The mean, the smallest and the largest E; empty without a verdict.
    std::string_view mean() const { return textOf(&Inspection::pitchDiameter); }
    std::string_view smallest() const { return textOf(&Inspection::pitchDiameterMin); }
    std::string_view largest() const { return textOf(&Inspection::pitchDiameterMax); }

private:
    std::string_view textOf(std::string Inspection::*text) const {
        return inspection ? std::string_view((*inspection).*text) : std::string_view();
    }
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

// Both gauges of a run under one decision rule.
struct RunJudgement {
    GaugeJudgement go;
    GaugeJudgement notGo;
    std::string rule; // "简单判定", "保护带判定 U=0.0010", or the core's message for a bad U
    bool ruleRefused = false;

    const GaugeJudgement& of(Gauge gauge) const { return gauge == Gauge::Go ? go : notGo; }
};

// The 不确定度 panel's inputs as typed, by SetupInput; a choice as the core names it ("guarded"),
// and empty for an input left out.
using SetupEntry = std::array<std::string, kSetupInputCount>;

// The caption of an input beside its box in the panel, as its messages name it.
std::string setupInputCaption(SetupInput input);

// Judges both gauges of the run. An empty uncertainty text and an empty panel are simple
// acceptance. The panel's inputs are read and checked by the core, with the uncertainty typed as
// the U given by the user; a refused input leaves both gauges without a verdict and the core's
// message, naming the input by its caption, in their place and in the rule's.
RunJudgement judgeRun(const CompletedRun& run, const GaugeEntry& go, const GaugeEntry& notGo,
                      std::string_view uncertainty, const SetupEntry& setup = {});

} // namespace threadcalc::gui
