#pragma once

// One calculation from input texts: the step that single runs, batch rows and series threads all
// take. The defaults for inputs that were left out are the window's opening state, read from the
// core.

#include "calc/field_rules.h"
#include "calc/inspection.h"
#include "calc/memory_sheet.h"
#include "calc/messages.h"
#include "calc/thread_inputs.h"
#include "number_text/number_text.h"
#include "report/sheet_text.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace threadsheet {

using threadcalc::ThreadInputs;

inline constexpr std::string_view kDefaultGrade = threadcalc::kOpeningGrade;
inline constexpr std::string_view kDefaultPosition =
    threadcalc::positionText(threadcalc::kOpeningPosition);
inline constexpr std::string_view kDefaultWire = threadcalc::kOpeningWire;

// The wire text that asks for the automatic wire choice of the pitch.
inline constexpr std::string_view kAutomaticWire = "auto";

// The number texts' rule for blanks around a text, used for the wire "auto" and header names.
using threadcalc::trimBlanks;

// The wire text a run gets: for "auto" (blanks around it allowed) the listed wire that the
// automatic choice gives for the pitch text, or empty text when it gives none, so that the
// calculation refuses the run with its own message; any other text unchanged.
std::string_view chosenWire(std::string_view wire, std::string_view pitch);

using threadcalc::positionFromText;
using threadcalc::positionText;

// What was measured of the GO and the NOT GO gauge (by gaugeIndex, "cli/columns.h"), or nothing
// for a gauge that was not measured.
using GaugeMeasurements = std::array<std::optional<threadcalc::Measurement>, 2>;

// The measurement values given, by the columns of kMeasurementColumns: each value as given (an
// option may be repeated, and a value may hold several readings); empty for a column not given.
using MeasurementTexts = std::array<std::vector<std::string_view>, 4>;

// Two measurements of one gauge (M and the pitch diameter are two answers to one question): the
// places in kMeasurementColumns of the first one given and of the second.
struct TwoMeasurements {
    std::size_t first;
    std::size_t second;
};

// Pairs each given measurement with its gauge, or tells the first gauge given twice. The texts
// must outlive the measurements.
std::optional<TwoMeasurements> pairMeasurements(const MeasurementTexts& texts,
                                                GaugeMeasurements& measurements);

// A finished calculation, the core's run (its inputs with the wire after the automatic choice),
// with the inspection of each measured gauge.
struct SheetRun : threadcalc::CompletedRun {
    // By gaugeIndex; only for measured gauges of a run that completed.
    std::array<std::optional<threadcalc::Inspection>, 2> inspections;
    // By gaugeIndex: the M limits over the run's wire, for a completed run whose wire can measure
    // the thread and whose gauges have tolerances; measured or not.
    std::array<std::optional<threadcalc::LimitTexts>, 2> wireLimits;
    // The setup gave inputs of its own: the outputs show the uncertainty evaluation.
    bool evaluated = false;

    const std::optional<threadcalc::Message>& message() const { return outcome.message; }
    const std::vector<threadcalc::Warning>& warnings() const { return outcome.warnings; }
    // The message as text; empty when the run completed.
    std::string_view messageText() const {
        return outcome.message ? threadcalc::messageText(*outcome.message) : std::string_view();
    }
    bool inspected() const { return inspections[0] || inspections[1]; }
    bool hasWireLimits() const { return wireLimits[0].has_value(); }
    // A measured gauge got no verdict: a reading was no number, or the run cannot judge it.
    bool measurementRefused() const;
    // A gauge got a rejecting verdict: oversize, worn out, conformity not proven, or a
    // conditional fail.
    bool gaugeRejected() const;
    // The run stopped, or a measurement was refused: both end the program with kStopped.
    bool stopped() const { return outcome.message || measurementRefused(); }
};

// Calculates the inputs on a fresh sheet in the window's opening state. The texts go in unchanged,
// except that the wire text "auto" becomes the wire chosen for the pitch. When the run completes,
// each measured gauge is judged against the sheet's limits under the setup: its decision rule,
// its certified wire and its budget.
void runSheet(SheetRun& run, const ThreadInputs& inputs, const GaugeMeasurements& measurements,
              const threadcalc::MeasurementSetup& setup);
void runSheet(SheetRun& run, const ThreadInputs& inputs, const GaugeMeasurements& measurements = {},
              const threadcalc::DecisionRule& rule = {});

// The certified wire of the setup against the nominal wire of the inputs (after the automatic
// choice); nothing where either is fine or the nominal wire is no number, which the calculation
// refuses itself.
std::optional<threadcalc::SetupProblem>
certifiedWireProblem(const ThreadInputs& inputs, const threadcalc::MeasurementSetup& setup);

} // namespace threadsheet
