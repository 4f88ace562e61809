// How long one calculate command takes, next to a baseline of 100 conversions of doubles to text
// at 15 significant digits, about the conversion work one sheet needs.

#include "calc/calculate.h"
#include "calc/memory_sheet.h"
#include "calc/thread_inputs.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstddef>

namespace {

using threadcalc::Field;
using threadcalc::MemorySheet;

// M10 x 1.5, grade 6, position H, measured over wires of 0.866 mm.
const threadcalc::ThreadInputs kWorkedExample{"10", "1.5", "6", threadcalc::Position::H, "0.866"};

// The sheet is opened once and calculated again and again, as a window does when its button is
// clicked repeatedly: every run writes all its fields afresh.
void BM_Calculate(benchmark::State& state) {
    MemorySheet sheet;
    threadcalc::enterInputs(sheet, kWorkedExample);
    for (auto _ : state) {
        auto message = threadcalc::calculate(sheet).message;
        benchmark::DoNotOptimize(message);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Calculate);

// A new sheet for every run, as the batch mode of thread-sheet makes one for every row.
void BM_CalculateFreshSheet(benchmark::State& state) {
    for (auto _ : state) {
        threadcalc::CompletedRun calculated = threadcalc::calculateFresh(kWorkedExample);
        benchmark::DoNotOptimize(calculated.outcome);
        benchmark::DoNotOptimize(calculated.sheet);
    }
}
BENCHMARK(BM_CalculateFreshSheet);

// Values of the kind a sheet holds: lengths of a few millimetres with up to 17 significant digits.
std::array<double, 100> baselineValues() {
    std::array<double, 100> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 10.0 - 0.64952 * (0.25 * static_cast<double>(i % 8 + 1)) +
                    0.001 * static_cast<double>(i);
    return values;
}

void BM_ToCharsBaseline(benchmark::State& state) {
    const std::array<double, 100> values = baselineValues();
    std::array<char, 32> buffer{};
    for (auto _ : state) {
        for (double value : values) {
            const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                              std::chars_format::general, 15);
            benchmark::DoNotOptimize(result.ptr);
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_ToCharsBaseline);

} // namespace

BENCHMARK_MAIN();
