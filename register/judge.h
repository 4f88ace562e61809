#pragma once

// Judging an inspection for the register: the gauge's thread is calculated on a fresh sheet and
// the readings are judged by the core's inspection against that sheet's limits. Nothing here
// decides a verdict itself.

#include "calc/measurement_setup.h"
#include "calc/thread_inputs.h"
#include "register/records.h"

#include <map>
#include <optional>
#include <string_view>
#include <tuple>

namespace threadregister {

struct JudgeRequest {
    Thread thread;
    Gauge kind = Gauge::Go;
    MeasuredAs as = MeasuredAs::ThreeWire;
    std::string_view readings;    // one or more readings separated by ';'
    std::string_view wire;        // the wire of M readings; ignored for pitch diameters
    std::string_view uncertainty; // U in mm, or empty for none
    // The whole measurement setup, where the inspection gave one (its U then comes from the
    // setup, which holds the U given): the rule, the certified wire and the budget.
    const threadcalc::MeasurementSetup* setup = nullptr;
};

struct Judgement {
    std::vector<std::string> readings;
    std::vector<std::string> pitchDiameters;
    double smallestE = 0;
    threadcalc::Verdict verdict = threadcalc::Verdict::New;
    bool rejected = false;
    threadcalc::DecisionRule rule;
    threadcalc::LimitTexts limits;
    threadcalc::LimitTexts threeWireLimits; // for M readings; empty texts otherwise
    // The core's whole judgement, with the budget and the corrections where a setup gave them.
    threadcalc::Inspection inspection;
};

// Judges inspections, keeping the calculated sheet of each thread and wire it has met: the rows
// of an import share a few threads, and a sheet is calculated once for all of them instead of
// once a row. The sheet is the same whatever the gauge's kind, which is judged on it afterwards.
class Judge {
public:
    // Throws RegisterError (BadInput, naming the field: "diameter", "pitch", "grade",
    // "position", "wire", "m", "pitch_diameter" or "uncertainty") when the thread does not
    // calculate or the readings cannot be judged.
    Judgement judge(const JudgeRequest& request);
    // Checks that a gauge's thread calculates with the given wire (or the opening wire when it is
    // empty) and that its limits exist; throws like judge.
    threadcalc::LimitTexts checkedLimits(const Thread& thread, Gauge kind, std::string_view wire);
    // The verdict of the request's readings under the rule, held against these limits in the
    // readings' own space (threadcalc::verdictAgainst); nothing where the core gives none. The
    // request's uncertainty and setup are not used.
    std::optional<threadcalc::Verdict> verdictAgainst(const JudgeRequest& request,
                                                      const threadcalc::DecisionRule& rule,
                                                      const threadcalc::LimitTexts& limits);
    // How far the E of the M reading over the thread's wire can move under the setups the core
    // allows (threadcalc::setupShiftOfE).
    std::optional<threadcalc::EShift> shiftOfE(const Thread& thread, std::string_view wire,
                                               double M);
    // The M limits over the wires that give these E for the M readings over the thread's wire
    // (threadcalc::threeWireLimitsFor).
    std::optional<threadcalc::ThreeWireRange> threeWireLimitsFor(const Thread& thread,
                                                                 std::string_view wire, Gauge kind,
                                                                 const std::vector<double>& M,
                                                                 const std::vector<double>& E);

private:
    const threadcalc::CompletedRun& run(const Thread& thread, std::string_view wire);

    // By diameter, pitch, grade, position and wire as given. A file of many threads cannot grow
    // it without bound: it is emptied when full.
    static constexpr std::size_t kKeptSheets = 256;
    using Key = std::tuple<std::string, std::string, std::string, std::string, std::string>;
    std::map<Key, threadcalc::CompletedRun> m_runs;
};

// One inspection judged on its own, as Judge::judge does.
Judgement judgeInspection(const JudgeRequest& request);

// Checks that a gauge's thread calculates with the given wire (or the opening wire when it is
// empty) and that its limits exist; throws like judgeInspection.
threadcalc::LimitTexts checkedLimits(const Thread& thread, Gauge kind, std::string_view wire);

// Whether M over this wire can be judged for the thread, by the core's wire warning: a gauge
// whose usual wire cannot measure it can still be inspected by its pitch diameter.
bool wireCanMeasure(const Thread& thread, std::string_view wire);

} // namespace threadregister
