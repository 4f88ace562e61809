#include "calc/contact_deformation.h"

#include <cmath>
#include <numbers>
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

// ((1 / (1 - m)) E - K) / (K - E): B / A for the parameter m; 1 at m = 0, rising without bound
// as m tends to 1. For very small m from its series 1 + 3 m / 4, whose next term is below 1e-12.
double curvatureRatio(double m) {
    if (m < 1e-6)
        return 1.0 + 0.75 * m;
    const EllipticIntegrals integrals = completeEllipticIntegrals(m);
    return (integrals.E / (1.0 - m) - integrals.K) / (integrals.K - integrals.E);
}

} // namespace

EllipticIntegrals completeEllipticIntegrals(double m) {
    // K = pi / (2 AGM(1, sqrt(1 - m))), E = K (1 - sum 2^(n-1) c_n²) with c_0² = m.
    double a = 1.0;
    double b = std::sqrt(1.0 - m);
    double sum = m / 2.0;
    double power = 0.5;
    for (int step = 0; step < 40 && std::fabs(a - b) > 1e-16 * a; ++step) {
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
    const double ratio = B / A;
    // m = e² from the ratio by bisection: the ratio rises with m.
    double lo = 0.0;
    double hi = 1.0;
    for (int step = 0; step < 200 && hi - lo > 1e-17; ++step) {
        const double mid = (lo + hi) / 2.0;
        if (curvatureRatio(mid) < ratio)
            lo = mid;
        else
            hi = mid;
    }
    const double m = ratio == 1.0 ? 0.0 : (lo + hi) / 2.0;
    const EllipticIntegrals integrals = completeEllipticIntegrals(m);
    const double a = std::cbrt(3.0 * N * kMinusEOverM(m, integrals) /
                               (2.0 * std::numbers::pi * contactModulus * A));
    const double b = a * std::sqrt(1.0 - m);
    const double delta = 3.0 * N * integrals.K / (2.0 * std::numbers::pi * a * contactModulus);
    return swapped ? HertzContact{b, a, delta} : HertzContact{a, b, delta};
}

double measuringForceCorrection(const ForceCorrectionInputs& inputs) {
    const double D2 = inputs.d - kPitchDiameterFactor * inputs.P;
    const double A = 1.0 / (2.0 * D2);
    const double B = 1.0 / inputs.w;
    const double modulus = contactModulus(inputs.wire, inputs.gauge);
    const double N1 = inputs.force / (2.0 * kSin30);
    const double N2 = inputs.force / (4.0 * kSin30);
    return (hertzContact(A, B, N1, modulus).delta + hertzContact(A, B, N2, modulus).delta) / kSin30;
}

} // namespace threadcalc
