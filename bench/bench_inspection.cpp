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

// M10 x 1.5, grade 6, position H, measured over wires of 0.866 mm.
MemorySheet completedSheet() {
    return threadcalc::calculateFresh({"10", "1.5", "6", threadcalc::Position::H, "0.866"}).sheet;
}

void inspectRepeatedly(benchmark::State& state, const Measurement& measurement) {
    const MemorySheet sheet = completedSheet();
    for (auto _ : state) {
        auto inspection = threadcalc::inspectGauge(sheet, measurement, false);
        benchmark::DoNotOptimize(inspection);
    }
}

void BM_InspectFromM(benchmark::State& state) {
    inspectRepeatedly(state, Measurement{Gauge::Go, MeasuredAs::ThreeWire, "10.3400"});
}
BENCHMARK(BM_InspectFromM);

void BM_InspectFromPitchDiameter(benchmark::State& state) {
    inspectRepeatedly(state, Measurement{Gauge::NotGo, MeasuredAs::PitchDiameter, "9.2100"});
}
BENCHMARK(BM_InspectFromPitchDiameter);

// One inventory row: a fresh sheet calculated, then all four measurements inspected.
void BM_CalculateAndInspectFour(benchmark::State& state) {
    const Measurement measurements[] = {
        {Gauge::Go, MeasuredAs::ThreeWire, "10.3400"},
        {Gauge::NotGo, MeasuredAs::ThreeWire, "10.5100"},
        {Gauge::Go, MeasuredAs::PitchDiameter, "9.0410"},
        {Gauge::NotGo, MeasuredAs::PitchDiameter, "9.2100"},
    };
    for (auto _ : state) {
        const MemorySheet sheet = completedSheet();
        for (const Measurement& measurement : measurements) {
            auto inspection = threadcalc::inspectGauge(sheet, measurement, false);
            benchmark::DoNotOptimize(inspection);
        }
    }
}
BENCHMARK(BM_CalculateAndInspectFour);

} // namespace

BENCHMARK_MAIN();
