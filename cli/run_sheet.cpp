#include "cli/run_sheet.h"

#include "calc/calculate.h"
#include "cli/columns.h"
#include "tables/wire_choice.h"

#include <algorithm>

namespace threadsheet {

using threadcalc::Field;

std::string_view chosenWire(std::string_view wire, std::string_view pitch) {
    if (trimBlanks(wire) != kAutomaticWire)
        return wire;
    return threadcalc::automaticWire(pitch).value_or(std::string_view());
}

std::optional<threadcalc::Position> positionFromText(std::string_view text) {
    if (text == "H")
        return threadcalc::Position::H;
    if (text == "G")
        return threadcalc::Position::G;
    return std::nullopt;
}

threadreport::InputTexts inputTexts(const SheetInputs& inputs) {
    return {inputs.diameter, inputs.pitch, inputs.grade, inputs.wire};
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

void runSheet(SheetRun& run, const SheetInputs& inputs, threadcalc::Position position,
              const GaugeMeasurements& measurements, const threadcalc::DecisionRule& rule) {
    run.inputs = inputs;
    run.inputs.wire = chosenWire(inputs.wire, inputs.pitch);
    run.position = position;
    // A fresh sheet: nothing of an earlier run may show through.
    run.sheet.reset();
    threadcalc::openSheet(run.sheet);
    run.sheet.setText(Field::txta, run.inputs.diameter);
    run.sheet.setText(Field::txtb, run.inputs.pitch);
    run.sheet.setText(Field::Combo4, run.inputs.grade);
    run.sheet.setText(Field::txtd02, run.inputs.wire);
    run.sheet.setPosition(position);
    run.outcome = threadcalc::calculate(run.sheet);
    for (threadcalc::Gauge gauge : kGauges) {
        auto limits = threadcalc::gaugeLimits(run.sheet, run.outcome, gauge);
        run.wireLimits[gaugeIndex(gauge)] =
            limits ? std::move(limits->threeWire) : std::optional<threadcalc::LimitTexts>();
    }
    for (std::size_t i = 0; i < measurements.size(); ++i) {
        // A stopped run has no limits, so its gauges get no inspection at all.
        if (measurements[i])
            run.inspections[i] =
                threadcalc::inspectGauge(run.sheet, run.outcome, *measurements[i], rule);
        else
            run.inspections[i].reset();
    }
}

} // namespace threadsheet
