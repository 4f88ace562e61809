// How long the inspection of one measured gauge takes on a completed sheet, from M over the wires
// and from the pitch diameter, next to one calculate command, which an inventory batch runs for
// every row before it inspects the row's gauges.

#include "calc/contact_deformation.h"
#include "calc/inspection.h"
#include "calc/measurement_setup.h"
#include "calc/memory_sheet.h"
#include "calc/thread_inputs.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <variant>

namespace {

using threadcalc::Field;
using threadcalc::Gauge;
using threadcalc::MeasuredAs;
using threadcalc::Measurement;
using threadcalc::MemorySheet;

using threadcalc::CompletedRun;

// M10 x 1.5, grade 6, position H, measured over wires of 0.866 mm.
CompletedRun completedRun() {
    return threadcalc::calculateFresh({"10", "1.5", "6", threadcalc::Position::H, "0.866"});
}

const threadcalc::DecisionRule kGuarded{0.001};

void inspectRepeatedly(benchmark::State& state, const Measurement& measurement,
                       const threadcalc::DecisionRule& rule = {}) {
    const CompletedRun run = completedRun();
    for (auto _ : state) {
        auto inspection = threadcalc::inspectGauge(run.sheet, run.outcome, measurement, rule);
        benchmark::DoNotOptimize(inspection);
    }
}

void BM_InspectFromM(benchmark::State& state) {
    inspectRepeatedly(state, Measurement{Gauge::Go, MeasuredAs::ThreeWire, {"10.3400"}});
}
BENCHMARK(BM_InspectFromM);

void BM_InspectFromPitchDiameter(benchmark::State& state) {
    inspectRepeatedly(state, Measurement{Gauge::NotGo, MeasuredAs::PitchDiameter, {"9.2100"}});
}
BENCHMARK(BM_InspectFromPitchDiameter);

void BM_InspectTwoReadingsFromMGuarded(benchmark::State& state) {
    inspectRepeatedly(state, Measurement{Gauge::Go, MeasuredAs::ThreeWire, {"10.3400; 10.3410"}},
                      kGuarded);
}
BENCHMARK(BM_InspectTwoReadingsFromMGuarded);

// One inventory row: a fresh sheet calculated, then both gauges inspected, each from two
// readings under guarded acceptance.
void BM_CalculateAndInspectTwo(benchmark::State& state) {
    const Measurement measurements[] = {
        {Gauge::Go, MeasuredAs::ThreeWire, {"10.3400;10.3410"}},
        {Gauge::NotGo, MeasuredAs::PitchDiameter, {"9.2100;9.2110"}},
    };
    for (auto _ : state) {
        const CompletedRun run = completedRun();
        for (const Measurement& measurement : measurements) {
            auto inspection =
                threadcalc::inspectGauge(run.sheet, run.outcome, measurement, kGuarded);
            benchmark::DoNotOptimize(inspection);
        }
    }
}
BENCHMARK(BM_CalculateAndInspectTwo);

// Three readings over wires certified at zero force, judged under guarded acceptance with the U of
// a whole budget: the nine lines, Student's t and the Hertz contact.
void BM_InspectThreeReadingsWithBudget(benchmark::State& state) {
    threadcalc::SetupTexts texts{};
    const std::pair<threadcalc::SetupInput, const char*> given[] = {
        {threadcalc::SetupInput::InstrumentU, "0.0006"},
        {threadcalc::SetupInput::Resolution, "0.0001"},
        {threadcalc::SetupInput::WireU, "0.0005"},
        {threadcalc::SetupInput::PitchU, "0.002"},
        {threadcalc::SetupInput::HalfAngleU, "5"},
        {threadcalc::SetupInput::TemperatureU, "0.3"},
        {threadcalc::SetupInput::WireConvention, "zero-force"},
        {threadcalc::SetupInput::Force, "2.5"},
    };
    for (const auto& [input, text] : given)
        texts[static_cast<std::size_t>(input)] = text;
    const auto setup =
        std::get<threadcalc::MeasurementSetup>(threadcalc::readSetup(texts, std::nullopt));
    const CompletedRun run = completedRun();
    const Measurement measurement{Gauge::Go, MeasuredAs::ThreeWire, {"10.3430;10.3425;10.3428"}};
    for (auto _ : state) {
        auto inspection = threadcalc::inspectGauge(run.sheet, run.outcome, measurement, setup);
        benchmark::DoNotOptimize(inspection);
    }
}
BENCHMARK(BM_InspectThreeReadingsWithBudget);

// The measuring-force correction solved afresh: two Hertz contacts of one ellipse.
void BM_MeasuringForceCorrection(benchmark::State& state) {
    const threadcalc::ForceCorrectionInputs inputs{10, 1.5, 0.866, 2.5};
    for (auto _ : state)
        benchmark::DoNotOptimize(threadcalc::solvedCorrection(inputs));
}
BENCHMARK(BM_MeasuringForceCorrection);

} // namespace

BENCHMARK_MAIN();
