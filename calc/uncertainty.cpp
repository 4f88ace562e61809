/*
 * Works out the uncertainty of a mean pitch diameter: each input becomes a standard uncertainty in
 * millimetres, the lines are added as squares, and the root is multiplied by a coverage factor and
 * rounded up. Only the repeatability line can have finite degrees of freedom, so it alone decides
 * whether k comes from Student's t.
 */
#include "calc/uncertainty.h"

#include "tables/student_t.h"

#include <cmath>
#include <numbers>

namespace threadcalc {

namespace {

constexpr double kArcminute = std::numbers::pi / (180.0 * 60.0); // radians

// Welch-Satterthwaite with a single line of finite degrees of freedom: nu_eff = u_c^4 / (c^4 / nu),
// truncated. Beyond this many it counts as infinitely many.
constexpr double kMostDof = 1e15;

std::optional<std::int64_t> effectiveDof(double uc, const BudgetLine& finite) {
    // Also keeps a zero contribution out of the division below.
    if (!finite.dof || !(finite.contribution > 0.0))
        return std::nullopt;
    const double ratio = uc / finite.contribution;
    // With uc twice the contribution and 4 degrees of freedom this gives 16 * 4 = 64.
    const double nu = ratio * ratio * ratio * ratio * static_cast<double>(*finite.dof);
    // The negated test also catches NaN, which must not reach the integer cast.
    if (!(nu < kMostDof))
        return std::nullopt;
    return static_cast<std::int64_t>(std::floor(nu));
}

} // namespace

double roundUpToTenThousandth(double value) {
    // For example 0.00121 becomes 12.1 steps and rises to 13, giving 0.0013.
    const double steps = std::ceil(value * 1e4 - 1e-6);
    return steps / 1e4;
}

UncertaintyBudget evaluateBudget(const BudgetInputs& inputs, const BudgetPoint& point) {
    const std::size_t n = point.E.size();
    double mean = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        mean += (point.E[i] - mean) / static_cast<double>(i + 1);
    const double rootN = std::sqrt(static_cast<double>(n));

    BudgetLine repeatability{BudgetQuantity::Repeatability, 0.0, std::nullopt};
    // A given S takes precedence over the scatter of the readings and counts as having infinitely
    // many degrees of freedom. A single reading without S leaves the line at 0.
    if (inputs.repeatability) {
        repeatability.contribution = *inputs.repeatability / rootN;
    } else if (n >= 2) {
        double squares = 0.0;
        for (double E : point.E)
            squares += (E - mean) * (E - mean);
        // Readings 9.000, 9.002 and 9.004 give s = 0.002 and a contribution of about 0.00115 with
        // 2 degrees of freedom.
        const double s = std::sqrt(squares / static_cast<double>(n - 1));
        repeatability = {BudgetQuantity::Repeatability, s / rootN,
                         static_cast<std::int64_t>(n - 1)};
    }

    // Vanishes at w = P / sqrt 3: for P = 1.5 a wire of 0.866 leaves almost nothing.
    const double halfAngleSensitivity =
        std::fabs(2.0 * std::numbers::sqrt3 * point.w - 2.0 * point.P); // mm per radian
    UncertaintyBudget budget{};
    budget.meanE = mean;
    // The order must match BudgetQuantity, because line() indexes by the enum value.
    budget.lines = {{
        {BudgetQuantity::Instrument, inputs.instrumentU / inputs.instrumentK, std::nullopt},
        {BudgetQuantity::Resolution, inputs.resolution / std::sqrt(12.0), std::nullopt},
        repeatability,
        {BudgetQuantity::Wire, 3.0 * inputs.wireU / kWireCertificateK, std::nullopt},
        {BudgetQuantity::Pitch, std::numbers::sqrt3 / 2.0 * inputs.pitchU, std::nullopt},
        {BudgetQuantity::HalfAngle, halfAngleSensitivity * inputs.halfAngleU * kArcminute,
         std::nullopt},
        {BudgetQuantity::Temperature, mean * kSteelExpansion * inputs.temperatureU, std::nullopt},
        {BudgetQuantity::Expansion,
         mean * std::fabs(inputs.temperature - kReferenceTemperature) * kExpansionUncertainty,
         std::nullopt},
        {BudgetQuantity::Deformation, 0.2 * point.A2 / std::numbers::sqrt3, std::nullopt},
    }};
    double squares = 0.0;
    for (const BudgetLine& line : budget.lines)
        squares += line.contribution * line.contribution;
    budget.uc = std::sqrt(squares);
    budget.nuEff = effectiveDof(budget.uc, repeatability);
    budget.k = budget.nuEff ? coverageFactor(*budget.nuEff) : kInfiniteDofCoverageFactor;
    budget.U = roundUpToTenThousandth(budget.k * budget.uc);
    return budget;
}

} // namespace threadcalc
