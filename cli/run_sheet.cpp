/*
 * Turns input texts into a finished calculation and judges the gauges that were measured. Given
 * values are first paired with their gauge, then a run settles the wire text, calculates the sheet
 * and fills the inspection and wire limits of each gauge from it. The certified wire check
 * resolves the wire by the same rule, so it compares against the wire the run uses.
 */
#include "cli/run_sheet.h"

#include "cli/columns.h"
#include "tables/wire_choice.h"

#include <algorithm>
#include <utility>

namespace threadsheet {

// Text other than "auto" comes back as a view of the caller's own characters, blanks included, so
// that text must outlive the result.
std::string_view chosenWire(std::string_view wire, std::string_view pitch) {
    if (trimBlanks(wire) != kAutomaticWire)
        return wire;
    return threadcalc::automaticWire(pitch).value_or(std::string_view());
}

std::optional<TwoMeasurements> pairMeasurements(const MeasurementTexts& texts,
                                                GaugeMeasurements& measurements) {
    measurements = {};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty())
            continue;
        const MeasurementColumn& column = kMeasurementColumns[i];
        // Looks back over the earlier columns for a value of the same gauge. If places 0 and 1
        // share a gauge and both hold values, i = 1 meets first = 0 and the result is {0, 1};
        // `measurements` then keeps what was paired before.
        for (std::size_t first = 0; first < i; ++first) {
            if (!texts[first].empty() && kMeasurementColumns[first].gauge == column.gauge)
                return TwoMeasurements{first, i};
        }
        measurements[gaugeIndex(column.gauge)] =
            threadcalc::Measurement{column.gauge, column.as, texts[i]};
    }
    return std::nullopt;
}

// Unmeasured gauges have no inspection and don't count, nor does a stopped run, which stopped()
// tells by its message.
bool SheetRun::measurementRefused() const {
    return std::ranges::any_of(
        inspections, [](const auto& inspection) { return inspection && !inspection->verdict; });
}

bool SheetRun::gaugeRejected() const {
    return std::ranges::any_of(inspections, [](const auto& inspection) {
        return inspection && inspection->verdict && threadcalc::isReject(*inspection->verdict);
    });
}

void runSheet(SheetRun& run, const ThreadInputs& inputs, const GaugeMeasurements& measurements,
              const threadcalc::DecisionRule& rule) {
    threadcalc::MeasurementSetup setup;
    setup.decision = rule.decision;
    // An unguarded rule leaves givenU as the setup's default, whatever U holds.
    if (rule.guarded())
        setup.givenU = rule.U;
    runSheet(run, inputs, measurements, setup);
}

std::optional<threadcalc::SetupProblem>
certifiedWireProblem(const ThreadInputs& inputs, const threadcalc::MeasurementSetup& setup) {
    if (!setup.wire.diameter)
        return std::nullopt;
    const auto nominal = threadcalc::textToNumber(chosenWire(inputs.wire, inputs.pitch));
    if (!nominal)
        return std::nullopt;
    return threadcalc::checkCertifiedWire(setup, *nominal);
}

void runSheet(SheetRun& run, const ThreadInputs& inputs, const GaugeMeasurements& measurements,
              const threadcalc::MeasurementSetup& setup) {
    // A caller may pass run.inputs itself, which needs no copy.
    if (&run.inputs != &inputs)
        run.inputs = inputs;
    // Must come before the calculation, which reads the wire from run.inputs.
    if (const std::string_view wire = chosenWire(inputs.wire, inputs.pitch); wire != inputs.wire)
        run.inputs.wire = wire;
    run.outcome = threadcalc::calculateFresh(run.inputs, run.sheet);
    run.evaluated = setup.evaluated;
    for (threadcalc::Gauge gauge : kGauges) {
        const std::size_t i = gaugeIndex(gauge);
        auto& inspection = run.inspections[i];
        auto& wireLimits = run.wireLimits[i];
        // A measured gauge's inspection carries its limits, so they are worked out once. A
        // stopped run has no limits, so its gauges get no inspection at all.
        if (measurements[i]) {
            inspection = threadcalc::inspectGauge(run.sheet, run.outcome, *measurements[i], setup);
            wireLimits =
                inspection ? inspection->limits.threeWire : std::optional<threadcalc::LimitTexts>();
        } else {
            // Clears what an earlier use of the same run may have left here.
            inspection.reset();
            wireLimits = threadcalc::threeWireLimits(run.sheet, run.outcome, gauge, setup.wire);
        }
    }
}

} // namespace threadsheet
