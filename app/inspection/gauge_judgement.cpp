#include "app/inspection/gauge_judgement.h"

#include "number_text/typed_number.h"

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
        if (!trimBlanks(asciiFromTyped(line)).empty())
            values.push_back(line);
        start = end + 1;
    }
    return values;
}

namespace {

GaugeJudgement judgeGauge(const CompletedRun& run, Gauge gauge, const GaugeEntry& entry,
                          const std::optional<DecisionRule>& rule, std::string_view uncertainty) {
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
        judgement.message = std::string(uncertaintyRefusal(uncertainty));
        return judgement;
    }
    judgement.message = inspection->message();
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
    judgement.go = judgeGauge(run, Gauge::Go, go, rule, uncertainty);
    judgement.notGo = judgeGauge(run, Gauge::NotGo, notGo, rule, uncertainty);
    judgement.rule = rule ? decisionRuleText(*rule) : std::string(uncertaintyRefusal(uncertainty));
    judgement.ruleRefused = !rule;
    return judgement;
}

} // namespace threadcalc::gui
