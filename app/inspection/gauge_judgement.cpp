#include "app/inspection/gauge_judgement.h"

#include <utility>

namespace threadcalc::gui {

std::vector<std::string_view> readingLines(std::string_view text) {
    std::vector<std::string_view> values;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!trimBlanks(line).empty())
            values.push_back(line);
        start = end + 1;
    }
    return values;
}

namespace {

GaugeJudgement judgeGauge(const CompletedRun& run, Gauge gauge, const GaugeEntry& entry,
                          const std::optional<DecisionRule>& rule) {
    GaugeJudgement judgement;
    judgement.limits = gaugeLimits(run.sheet, run.outcome, gauge);
    if (!judgement.limits)
        return judgement;
    auto inspection = inspectGauge(run.sheet, run.outcome,
                                   Measurement{gauge, entry.as, readingLines(entry.readings)},
                                   rule.value_or(DecisionRule{}));
    if (!inspection)
        return judgement;
    judgement.readings = inspection->readings;
    // A refused uncertainty leaves every gauge without a verdict.
    if (!rule) {
        for (Reading& reading : judgement.readings) {
            reading.pitchDiameter.clear();
            reading.verdict.reset();
        }
        judgement.message = std::string(kUncertaintyOutOfRange);
        return judgement;
    }
    judgement.message = std::string(inspection->message());
    judgement.inspection = std::move(inspection);
    return judgement;
}

} // namespace

RunJudgement judgeRun(const CompletedRun& run, const GaugeEntry& go, const GaugeEntry& notGo,
                      std::string_view uncertainty) {
    const std::optional<DecisionRule> rule = trimBlanks(uncertainty).empty()
                                                 ? std::optional(DecisionRule{})
                                                 : decisionRuleFromText(uncertainty);
    RunJudgement judgement;
    judgement.go = judgeGauge(run, Gauge::Go, go, rule);
    judgement.notGo = judgeGauge(run, Gauge::NotGo, notGo, rule);
    judgement.rule = rule ? decisionRuleText(*rule) : std::string(kUncertaintyOutOfRange);
    judgement.ruleRefused = !rule;
    return judgement;
}

} // namespace threadcalc::gui
