/*
 * Calculates a gauge's thread on a fresh sheet of the core, has the core judge readings or give
 * limits on that sheet, and turns a refusal by the core into a BadInput error with the field it
 * concerns. The methods of Judge get their sheet from Judge::run, which keeps finished sheets in
 * m_runs, while the free functions judgeInspection and checkedLimits use a Judge that lives for
 * one call. The reference from run holds only until a later run empties the map, so each method
 * finishes with it before asking for another sheet.
 */
#include "register/judge.h"

#include "calc/inspection.h"
#include "calc/thread_inputs.h"
#include "number_text/number_text.h"
#include "register/error.h"
#include "register/register_messages.h"

#include <algorithm>

namespace threadregister {

namespace {

using threadcalc::Field;

// A message outside these cases gives an empty name, so the error then carries its text and no
// field.
std::string fieldOf(threadcalc::Message message) {
    switch (message) {
    case threadcalc::Message::EnterDiameter:
        return "diameter";
    case threadcalc::Message::EnterPitch:
    case threadcalc::Message::NoThread:
        return "pitch";
    case threadcalc::Message::EnterWire:
        return "wire";
    case threadcalc::Message::ChooseGrade:
    case threadcalc::Message::NoParameters:
        return "grade";
    }
    return {};
}

// The thread on a fresh sheet in the window's opening state, as a single run calculates it.
threadcalc::CompletedRun calculateThread(const Thread& thread, std::string_view wire) {
    // The core takes the position as a parsed value, so an unknown text is refused here, before
    // there is a sheet that could report it.
    const auto position = threadcalc::positionFromText(thread.position);
    if (!position)
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kPositionHOrG), "position");
    // An empty wire becomes kOpeningWire. Pitch diameter readings rely on this, since they come
    // with no wire and still need a sheet.
    threadcalc::CompletedRun run = threadcalc::calculateFresh(
        {thread.diameter, thread.pitch, thread.grade, *position,
         wire.empty() ? std::string(threadcalc::kOpeningWire) : std::string(wire)});
    if (run.outcome.message)
        throw RegisterError(ErrorKind::BadInput,
                            std::string(threadcalc::messageText(*run.outcome.message)),
                            fieldOf(*run.outcome.message));
    return run;
}

// The field a refusal of the inspection is about.
std::string fieldOf(threadcalc::Refusal refusal, const std::string& readingsField) {
    // Refusals about the readings go to the caller's field, which is "m" or "pitch_diameter"; the
    // return after the switch does the same for a value not listed.
    switch (refusal) {
    case threadcalc::Refusal::NoGaugeTolerances:
        return "grade";
    case threadcalc::Refusal::WireCannotMeasure:
        return "wire";
    case threadcalc::Refusal::TooManyReadings:
    case threadcalc::Refusal::EnterMeasurement:
    case threadcalc::Refusal::DecimalComma:
    case threadcalc::Refusal::Implausible:
        return readingsField;
    }
    return readingsField;
}

} // namespace

bool wireCanMeasure(const Thread& thread, std::string_view wire) {
    // A blank wire answers true before anything is calculated, so a thread that does not calculate
    // throws here only when a wire is given.
    if (threadcalc::trimBlanks(wire).empty())
        return true;
    return !calculateThread(thread, wire).outcome.warns(threadcalc::Warning::WireOutOfRange);
}

const threadcalc::CompletedRun& Judge::run(const Thread& thread, std::string_view wire) {
    // The texts are compared as given, so pitches "1.5" and "1.50" get a sheet each.
    Key key{thread.diameter, thread.pitch, thread.grade, thread.position, std::string(wire)};
    if (const auto found = m_runs.find(key); found != m_runs.end())
        return found->second;
    // A thread that does not calculate throws here and is not kept: it is refused each time.
    threadcalc::CompletedRun calculated = calculateThread(thread, wire);
    // The 257th sheet empties the map of its 256 first, which ends every reference handed out
    // before. This comes after the calculation, so a thread that throws costs no kept sheet.
    if (m_runs.size() >= kKeptSheets)
        m_runs.clear();
    return m_runs.emplace(std::move(key), std::move(calculated)).first->second;
}

// Refuses in three steps: run throws for a thread that does not calculate, then missing limits are
// blamed on the grade, then a largest E limit outside the reading range on the diameter.
threadcalc::LimitTexts Judge::checkedLimits(const Thread& thread, Gauge kind,
                                            std::string_view wire) {
    const threadcalc::CompletedRun& run = this->run(thread, wire);
    const auto limits = threadcalc::gaugeLimits(run.sheet, run.outcome, kind);
    if (!limits)
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kNoThreadParameters),
                            "grade");
    // A gauge whose limits lie beyond what a reading may be could never be inspected, and a
    // gauge once added stays in the register.
    const auto largest = threadcalc::textToNumber(limits->pitchDiameter.max);
    if (!largest || !threadcalc::withinReadingRange(*largest))
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kBeyondReadings),
                            "diameter");
    return limits->pitchDiameter;
}

threadcalc::LimitTexts checkedLimits(const Thread& thread, Gauge kind, std::string_view wire) {
    return Judge().checkedLimits(thread, kind, wire);
}

std::optional<threadcalc::Verdict> Judge::verdictAgainst(const JudgeRequest& request,
                                                         const threadcalc::DecisionRule& rule,
                                                         const threadcalc::LimitTexts& limits) {
    // Only M readings depend on the wire; pitch diameters ask for the empty wire, so they share
    // one sheet per thread.
    const bool fromM = request.as == MeasuredAs::ThreeWire;
    const threadcalc::CompletedRun& run =
        this->run(request.thread, fromM ? request.wire : std::string_view());
    return threadcalc::verdictAgainst(run.sheet, run.outcome,
                                      {request.kind, request.as, {request.readings}}, rule, limits);
}

std::optional<threadcalc::EShift> Judge::shiftOfE(const Thread& thread, std::string_view wire,
                                                  double M) {
    return threadcalc::setupShiftOfE(run(thread, wire).sheet, M);
}

std::optional<threadcalc::ThreeWireRange>
Judge::threeWireLimitsFor(const Thread& thread, std::string_view wire, Gauge kind,
                          const std::vector<double>& M, const std::vector<double>& E) {
    return threadcalc::threeWireLimitsFor(run(thread, wire).sheet, kind, M, E);
}

Judgement judgeInspection(const JudgeRequest& request) {
    return Judge().judge(request);
}

Judgement Judge::judge(const JudgeRequest& request) {
    const bool fromM = request.as == MeasuredAs::ThreeWire;
    const std::string field = fromM ? "m" : "pitch_diameter";
    // Without this check calculateThread would put the opening wire in place of an empty one, and
    // M would be judged over a wire that nobody gave.
    if (fromM && threadcalc::trimBlanks(request.wire).empty())
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kWireForThreeWire), "wire");
    threadcalc::DecisionRule rule;
    // A given U is parsed even when there is a setup, so a malformed one is refused, though
    // inspectGauge then takes the setup and not this rule.
    if (!threadcalc::trimBlanks(request.uncertainty).empty()) {
        const auto given = threadcalc::decisionRuleFromText(request.uncertainty);
        if (!given)
            throw RegisterError(ErrorKind::BadInput,
                                std::string(threadcalc::uncertaintyRefusal(request.uncertainty)),
                                "uncertainty");
        rule = *given;
    }

    const threadcalc::CompletedRun& run =
        this->run(request.thread, fromM ? request.wire : std::string_view());
    const threadcalc::Measurement measurement{request.kind, request.as, {request.readings}};
    if (request.setup && fromM) {
        const auto nominal = threadcalc::textToNumber(request.wire);
        const auto problem =
            nominal ? threadcalc::checkCertifiedWire(*request.setup, *nominal) : std::nullopt;
        if (problem)
            throw RegisterError(
                ErrorKind::BadInput,
                threadcalc::setupProblemText(*problem, threadcalc::InputNaming::Option));
    }
    const auto inspection =
        request.setup
            ? threadcalc::inspectGauge(run.sheet, run.outcome, measurement, *request.setup)
            : threadcalc::inspectGauge(run.sheet, run.outcome, measurement, rule);
    if (!inspection)
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kNoThreadParameters),
                            "grade");
    // An inspection without a verdict must carry a refusal, which is read here without a test.
    if (!inspection->verdict)
        throw RegisterError(ErrorKind::BadInput, std::string(inspection->message()),
                            fieldOf(*inspection->refusal, field));

    Judgement judgement;
    for (const threadcalc::Reading& reading : inspection->readings) {
        judgement.readings.push_back(reading.text);
        judgement.pitchDiameters.push_back(reading.pitchDiameter);
    }
    judgement.smallestE = threadcalc::textToNumber(inspection->pitchDiameterMin).value_or(0.0);
    judgement.verdict = *inspection->verdict;
    judgement.rejected = threadcalc::isReject(*inspection->verdict);
    judgement.rule = inspection->rule;
    judgement.limits = inspection->limits.pitchDiameter;
    if (fromM && inspection->limits.threeWire)
        judgement.threeWireLimits = *inspection->limits.threeWire;
    judgement.inspection = *inspection;
    return judgement;
}

} // namespace threadregister
