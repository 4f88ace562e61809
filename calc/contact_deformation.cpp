#include "calc/contact_deformation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

namespace threadcalc {

namespace {

constexpr double kSin30 = 0.5;

// The flank's pitch line below the nominal diameter: d - D2 = (3/8) (sqrt 3 / 2) P * 2.
constexpr double kPitchDiameterFactor = 0.649519;

// (K - E) / m for the parameter m, which tends to pi / 4 as m tends to 0; for small m from the
// series, where the difference of K and E would lose its digits.
double kMinusEOverM(double m, const EllipticIntegrals& integrals) {
    if (m < 1e-4)
        return std::numbers::pi / 4.0 * (1.0 + m * (3.0 / 8.0 + m * 15.0 / 64.0));
    return (integrals.K - integrals.E) / m;
}

// ((1 / (1 - m)) E - K) / (K - E): B / A for the parameter m, with its derivative in m; 1 at
// m = 0, rising without bound as m tends to 1. For very small m from its series 1 + 3 m / 4,
// whose next term is below 1e-12.
struct Ratio {
    double value;
    double slope;
};

Ratio curvatureRatio(double m) {
    if (m < 1e-6)
        return {1.0 + 0.75 * m, 0.75};
    const auto [K, E] = completeEllipticIntegrals(m);
    // dK/dm = (E - (1 - m) K) / (2 m (1 - m)), dE/dm = (E - K) / (2 m).
    const double dK = (E - (1.0 - m) * K) / (2.0 * m * (1.0 - m));
    const double dE = (E - K) / (2.0 * m);
    const double numerator = E / (1.0 - m) - K;
    const double denominator = K - E;
    const double dNumerator = dE / (1.0 - m) + E / ((1.0 - m) * (1.0 - m)) - dK;
    const double dDenominator = dK - dE;
    return {numerator / denominator,
            (dNumerator * denominator - numerator * dDenominator) / (denominator * denominator)};
}

// The parameter m = e² of the contact ellipse for the ratio B / A >= 1. Newton steps in
// x = ln(1 - m) = 2 ln(b / a), in which ln(B / A) is nearly a straight line, on the exact equation;
// a step that leaves the bracket of the root bisects it instead, so that the root is found
// whatever the start. The start b / a = (A / B)^(2 / pi) only saves steps.
double eccentricityOf(double ratio) {
    if (ratio == 1.0)
        return 0.0;
    const double target = std::log(ratio);
    double lo = -800.0; // x of m just below 1
    double hi = 0.0;    // x of m = 0
    double x = 4.0 / std::numbers::pi * std::log(1.0 / ratio);
    for (int step = 0; step < 200; ++step) {
        const double m = -std::expm1(x);
        const Ratio r = curvatureRatio(m);
        const double g = std::log(r.value) - target;
        // ln R rises as m rises, so it falls as x rises.
        if (g < 0.0)
            hi = x;
        else
            lo = x;
        const double slope = -r.slope / r.value * (1.0 - m);
        double next = x - g / slope;
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2.0;
        const double change = std::fabs(next - x);
        x = next;
        if (change <= 1e-14 * std::max(1.0, std::fabs(x)))
            break;
    }
    return -std::expm1(x);
}

} // namespace

EllipticIntegrals completeEllipticIntegrals(double m) {
    // K = pi / (2 AGM(1, sqrt(1 - m))), E = K (1 - sum 2^(n-1) c_n²) with c_0² = m.
    double a = 1.0;
    double b = std::sqrt(1.0 - m);
    double sum = m / 2.0;
    double power = 0.5;
    for (int step = 0; step < 40 && std::fabs(a - b) > 1e-15 * a; ++step) {
        const double c = (a - b) / 2.0;
        const double mean = (a + b) / 2.0;
        b = std::sqrt(a * b);
        a = mean;
        power *= 2.0;
        sum += power * c * c;
    }
    const double K = std::numbers::pi / (2.0 * a);
    return {K, K * (1.0 - sum)};
}

HertzContact hertzContact(double A, double B, double N, double contactModulus) {
    // The x axis takes the smaller curvature, so that a >= b.
    const bool swapped = A > B;
    if (swapped)
        std::swap(A, B);
    const double m = eccentricityOf(B / A);
    const EllipticIntegrals integrals = completeEllipticIntegrals(m);
    const double a = std::cbrt(3.0 * N * kMinusEOverM(m, integrals) /
                               (2.0 * std::numbers::pi * contactModulus * A));
    const double b = a * std::sqrt(1.0 - m);
    const double delta = 3.0 * N * integrals.K / (2.0 * std::numbers::pi * a * contactModulus);
    return swapped ? HertzContact{b, a, delta} : HertzContact{a, b, delta};
}

double measuringForceCorrection(const ForceCorrectionInputs& inputs) {
    // Both gauges of a run, and the rows of a batch, ask for the same few wires again and again: a
    // small table keeps the last result for each of them, placed by the bits of the inputs.
    struct Kept {
        ForceCorrectionInputs inputs;
        double A2;
    };
    constexpr std::size_t kKept = 64;
    thread_local std::array<std::optional<Kept>, kKept> kept;
    std::uint64_t key =
        static_cast<std::uint64_t>(inputs.wire) * 3 + static_cast<std::uint64_t>(inputs.gauge);
    for (double value : {inputs.d, inputs.P, inputs.w, inputs.force})
        key = (key ^ std::bit_cast<std::uint64_t>(value)) * 0x9E3779B97F4A7C15u;
    auto& slot = kept[(key >> 58) % kKept];
    if (slot && slot->inputs == inputs)
        return slot->A2;
    const double A2 = solvedCorrection(inputs);
    slot = Kept{inputs, A2};
    return A2;
}

double solvedCorrection(const ForceCorrectionInputs& inputs) {
    const double D2 = inputs.d - kPitchDiameterFactor * inputs.P;
    const double A = 1.0 / (2.0 * D2);
    const double B = 1.0 / inputs.w;
    const double modulus = contactModulus(inputs.wire, inputs.gauge);
    const double N1 = inputs.force / (2.0 * kSin30);
    const double N2 = inputs.force / (4.0 * kSin30);
    // The shape of the ellipse does not depend on the force, and the approach grows with N^(2/3):
    // one solution serves both contacts.
    const double delta1 = hertzContact(A, B, N1, modulus).delta;
    const double delta2 = delta1 * std::cbrt((N2 / N1) * (N2 / N1));
    return (delta1 + delta2) / kSin30;
}

} // namespace threadcalc
