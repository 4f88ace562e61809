// How long the inspection of one measured gauge takes on a completed sheet, from M over the wires
// and from the pitch diameter, next to one calculate command, which an inventory batch runs for
// every row before it inspects the row's gauges.

#include "calc/inspection.h"
#include "calc/memory_sheet.h"
#include "calc/thread_inputs.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
