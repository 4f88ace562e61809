/*
 * Judges the two ends of a plug gauge for a completed run, on one basis that judgeRun settles
 * first from the typed uncertainty and the setup panel. That basis is a decision rule, a
 * measurement setup, or a refusal with its message. Both gauges go through judgeGauge with the
 * same basis, so a refused input withholds the verdicts of both. The text of the rule is made
 * last, because under a setup it is read from the finished inspections.
 */
#include "app/inspection/gauge_judgement.h"
#include "app/common/window_captions.h"
#include "calc/uncertainty_messages.h"
#include "number_text/typed_number.h"
#include "report/captions.h"

#include <algorithm>
#include <variant>

#include <utility>

namespace threadcalc::gui {

// The views point into the given text, which must outlive them. A line is kept as typed, with its
// blanks; the converted and trimmed form serves only to skip blank lines.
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

std::string setupInputCaption(SetupInput input) {
    return std::string(threadcalc::caption::setupInputCaption(input));
}

namespace {

// How the gauges are judged: under a rule of the typed U alone, under the panel's setup, or not
// at all, with the message why.
struct JudgedBy {
    // A setup is held only together with a rule, and judgeGauge then goes by the setup. With
    // neither, refusal holds the message.
    std::optional<DecisionRule> rule;
    std::optional<MeasurementSetup> setup;
    std::string refusal;
};

GaugeJudgement judgeGauge(const CompletedRun& run, Gauge gauge, const GaugeEntry& entry,
                          const JudgedBy& by) {
    GaugeJudgement judgement;
    judgement.limits =
        gaugeLimits(run.sheet, run.outcome, gauge, by.setup ? by.setup->wire : WireCertificate{});
    if (!judgement.limits)
        return judgement;
    const Measurement measurement{gauge, entry.as, readingLines(entry.readings)};
    // After a refusal the readings are still inspected, under a default rule, so that their rows
    // can be listed; the values and verdicts are cleared below and the inspection is not kept.
    auto inspection = by.setup ? inspectGauge(run.sheet, run.outcome, measurement, *by.setup)
                               : inspectGauge(run.sheet, run.outcome, measurement,
                                              by.rule.value_or(DecisionRule{}));
    if (!inspection)
        return judgement;
    judgement.readings = inspection->readings;
    // A refused input leaves every gauge without a verdict.
    if (!by.rule && !by.setup) {
        for (Reading& reading : judgement.readings) {
            reading.pitchDiameter.clear();
            reading.verdict.reset();
        }
        judgement.message = by.refusal;
        return judgement;
    }
    // The message has to be read before the inspection is moved away.
    judgement.message = inspection->message();
    judgement.inspection = std::move(inspection);
    return judgement;
}

// The rule of the gauges that were judged: one text where they agree, else each gauge's.
std::string ruleOfGauges(const RunJudgement& judgement) {
    std::vector<std::pair<Gauge, std::string>> rules;
    for (const GaugeJudgement* gauge : {&judgement.go, &judgement.notGo}) {
        // The inspection is dereferenced on the strength of verdict() alone, so a verdict must
        // imply a stored inspection.
        if (gauge->verdict())
            rules.emplace_back(gauge->inspection->gauge, decisionRuleText(gauge->inspection->rule));
    }
    if (rules.empty())
        return {};
    if (rules.size() == 1 || rules[0].second == rules[1].second)
        return rules[0].second;
    std::string text;
    for (const auto& [gauge, rule] : rules) {
        if (!text.empty())
            text += caption::kRuleSeparator;
        text += gaugeCaption(gauge);
        text += caption::kColon;
        text += rule;
    }
    return text;
}

} // namespace

RunJudgement judgeRun(const CompletedRun& run, const GaugeEntry& go, const GaugeEntry& notGo,
                      std::string_view uncertainty, const SetupEntry& setup) {
    // A blank uncertainty is not refused: it gives the default rule, and readSetup then receives
    // nullopt instead of that rule's U.
    const bool noU = trimBlanks(uncertainty).empty();
    JudgedBy by;
    by.rule = noU ? std::optional(DecisionRule{}) : decisionRuleFromText(uncertainty);
    if (!by.rule)
        by.refusal = std::string(uncertaintyRefusal(uncertainty));

    SetupTexts texts{};
    for (SetupInput input : kSetupInputs) {
        const std::string& text = setup[static_cast<std::size_t>(input)];
        // Blank inputs stay without a value, so a panel of blanks counts as unused and the rule
        // from the uncertainty applies alone.
        if (!trimBlanks(text).empty())
            texts[static_cast<std::size_t>(input)] = text;
    }
    const bool panelUsed =
        std::any_of(texts.begin(), texts.end(), [](const auto& text) { return text.has_value(); });
    // A refused uncertainty skips the panel, so its own message is the one that is kept.
    if (by.rule && panelUsed) {
        const InputNames names{setupInputCaption, std::string(caption::kUncertaintyU)};
        auto read = readSetup(texts, noU ? std::nullopt : std::optional(by.rule->U));
        std::optional<SetupProblem> problem;
        // The wire is checked only when the setup could be read and the run's wire text is a
        // number.
        if (const auto* refused = std::get_if<SetupProblem>(&read))
            problem = *refused;
        else if (const auto nominal = textToNumber(trimBlanks(run.inputs.wire)))
            problem = checkCertifiedWire(std::get<MeasurementSetup>(read), *nominal);
        // Clearing the rule while no setup is stored is what makes judgeGauge treat both gauges as
        // refused.
        if (problem) {
            by.rule.reset();
            by.refusal = setupProblemText(*problem, names);
        } else {
            by.setup = std::get<MeasurementSetup>(std::move(read));
        }
    }

    RunJudgement judgement;
    judgement.go = judgeGauge(run, Gauge::Go, go, by);
    judgement.notGo = judgeGauge(run, Gauge::NotGo, notGo, by);
    // Under a setup the two gauges may have different rules, so this must follow both judgeGauge
    // calls; it is empty when neither gauge has a verdict.
    if (by.setup)
        judgement.rule = ruleOfGauges(judgement);
    else
        judgement.rule = by.rule ? decisionRuleText(*by.rule) : by.refusal;
    judgement.ruleRefused = !by.rule && !by.setup;
    return judgement;
}

} // namespace threadcalc::gui
