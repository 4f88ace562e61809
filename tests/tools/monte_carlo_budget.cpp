// Propagation of distributions (JCGM 101) for the first worked example of the budget: 10^6 draws
// of every input through the three-wire formula for any flank angle, with the lead-angle term and
// the temperature terms, against the linear budget of the core. Prints both standard deviations
// and ends with status 1 when they differ by 5 % or more.
//
// The readings' mean is drawn from a normal distribution of s / sqrt n: the scaled t distribution
// of JCGM 101 for n = 3 readings has no finite standard deviation to compare with.

#include "calc/calculate.h"
#include "calc/inspection.h"
#include "calc/measurement_setup.h"
#include "calc/thread_inputs.h"
#include "calc/uncertainty.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <variant>

namespace {

using namespace threadcalc;

// E from M over wires w on pitch P with half angle a, the lead-angle term included, by fixed
// point as the core solves it; and the gauge's temperature terms.
double pitchDiameter(double M, double w, double P, double a) {
    const double axial = w * (1.0 + 1.0 / std::sin(a)) - P / 2.0 / std::tan(a);
    double E = M - axial;
    for (int i = 0; i < 4; ++i) {
        const double tanLead = P / (std::numbers::pi * E);
        E = M - axial - 0.5 * w * std::cos(a) / std::tan(a) * tanLead * tanLead;
    }
    return E;
}

} // namespace

int main() {
    SetupTexts texts{};
    const std::pair<SetupInput, const char*> given[] = {
        {SetupInput::WireDiameter, "0.8661"}, {SetupInput::WireU, "0.0005"},
        {SetupInput::InstrumentU, "0.0006"},  {SetupInput::Resolution, "0.0001"},
        {SetupInput::PitchU, "0.002"},        {SetupInput::HalfAngleU, "5"},
        {SetupInput::Temperature, "20.5"},    {SetupInput::TemperatureU, "0.3"},
    };
    for (const auto& [input, text] : given)
        texts[static_cast<std::size_t>(input)] = text;
    const MeasurementSetup setup = std::get<MeasurementSetup>(readSetup(texts, std::nullopt));
    const CompletedRun run = calculateFresh({"10", "1.5", "6", Position::H, "0.866"});
    const auto inspection = inspectGauge(
        run.sheet, run.outcome,
        Measurement{Gauge::Go, MeasuredAs::ThreeWire, {"10.3430;10.3425;10.3428"}}, setup);
    const UncertaintyBudget& budget = *inspection->budget;

    const double Ms[] = {10.3430, 10.3425, 10.3428};
    double meanM = 0.0;
    for (double M : Ms)
        meanM += M / 3.0;
    double s2 = 0.0;
    for (double M : Ms)
        s2 += (M - meanM) * (M - meanM) / 2.0;
    const double alpha = std::numbers::pi / 6.0;
    const BudgetInputs& in = *setup.budget;

    std::mt19937_64 random(20270102);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::uniform_real_distribution<double> uniform(-0.5, 0.5);
    constexpr int kDraws = 1'000'000;
    double sum = 0.0;
    double squares = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const double M = meanM + std::sqrt(s2 / 3.0) * normal(random) +
                         in.instrumentU / in.instrumentK * normal(random) +
                         in.resolution * uniform(random);
        const double w = 0.8661 + in.wireU / 2.0 * normal(random);
        const double P = 1.5 + in.pitchU * normal(random);
        const double a = alpha + in.halfAngleU / 60.0 * std::numbers::pi / 180.0 * normal(random);
        double E = pitchDiameter(M, w, P, a);
        // The gauge's expansion against the instrument's: the temperature difference and the
        // difference of the coefficients at 0.5 K from 20 °C.
        E *= 1.0 + kSteelExpansion * in.temperatureU * normal(random) +
             kExpansionUncertainty * std::fabs(in.temperature - kReferenceTemperature) *
                 normal(random);
        sum += E;
        squares += E * E;
    }
    const double mean = sum / kDraws;
    const double sd = std::sqrt((squares - kDraws * mean * mean) / (kDraws - 1));
    const double ratio = budget.uc / sd;
    std::printf("linear budget u_c %.4f um, Monte Carlo sd %.4f um (10^6 draws), ratio %.4f\n",
                budget.uc * 1000.0, sd * 1000.0, ratio);
    return std::fabs(ratio - 1.0) < 0.05 ? 0 : 1;
}
