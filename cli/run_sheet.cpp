#include "cli/run_sheet.h"

#include "cli/columns.h"
#include "tables/wire_choice.h"

#include <algorithm>

namespace threadsheet {

std::string_view chosenWire(std::string_view wire, std::string_view pitch) {
    if (trimBlanks(wire) != kAutomaticWire)
        return wire;
    return threadcalc::automaticWire(pitch).value_or(std::string_view());
}

std::optional<TwoMeasurements> pairMeasurements(const MeasurementTexts& texts,
                                                GaugeMeasurements& measurements) {
    measurements = {};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i])
            continue;
        const MeasurementColumn& column = kMeasurementColumns[i];
        for (std::size_t first = 0; first < i; ++first) {
            if (texts[first] && kMeasurementColumns[first].gauge == column.gauge)
                return TwoMeasurements{first, i};
        }
        measurements[gaugeIndex(column.gauge)] =
            threadcalc::Measurement{column.gauge, column.as, *texts[i]};
    }
    return std::nullopt;
}

bool SheetRun::measurementRefused() const {
    return std::ranges::any_of(
        inspections, [](const auto& inspection) { return inspection && !inspection->verdict; });
}

bool SheetRun::gaugeRejected() const {
    return std::ranges::any_of(inspections, [](const auto& inspection) {
        return inspection && inspection->verdict && threadcalc::isReject(*inspection->verdict);
    });
}

void runSheet(SheetRun& run, const ThreadInputs& inputs, const GaugeMeasurements& measurements) {
    if (&run.inputs != &inputs)
        run.inputs = inputs;
    if (const std::string_view wire = chosenWire(inputs.wire, inputs.pitch); wire != inputs.wire)
        run.inputs.wire = wire;
    const threadcalc::CalcOutcome outcome = threadcalc::calculateFresh(run.inputs, run.sheet);
    run.message = outcome.message;
    run.warning = outcome.warning;
    for (std::size_t i = 0; i < measurements.size(); ++i) {
        // A stopped run can leave texts on the sheet that belong to no limit: no verdicts then.
        if (measurements[i] && !run.message)
            run.inspections[i] =
                threadcalc::inspectGauge(run.sheet, *measurements[i], run.warning.has_value());
        else
            run.inspections[i].reset();
    }
}

} // namespace threadsheet
