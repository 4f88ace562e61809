#include "tables/student_t.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace threadcalc {

namespace {

// The density of Student's t with nu degrees of freedom at t.
double density(double t, long long nu) {
    const double n = nu;
    const double logScale =
        std::lgamma((n + 1.0) / 2.0) - std::lgamma(n / 2.0) - 0.5 * std::log(n * std::numbers::pi);
    return std::exp(logScale - (n + 1.0) / 2.0 * std::log1p(t * t / n));
}

// Above this many degrees of freedom k comes from the expansion of t about the normal quantile,
// whose next term is below 1e-10 there; below it from the exact distribution.
constexpr int kExpansionFrom = 100;

// Hill's expansion of the t quantile in powers of 1 / nu about the normal quantile x
// (Abramowitz and Stegun 26.7.5).
double expandedQuantile(double x, long long nu) {
    const double n = nu;
    const double x2 = x * x;
    const double g1 = (x2 + 1.0) * x / 4.0;
    const double g2 = ((5.0 * x2 + 16.0) * x2 + 3.0) * x / 96.0;
    const double g3 = (((3.0 * x2 + 19.0) * x2 + 17.0) * x2 - 15.0) * x / 384.0;
    const double g4 =
        ((((79.0 * x2 + 776.0) * x2 + 1482.0) * x2 - 1920.0) * x2 - 945.0) * x / 92160.0;
    return x + (g1 + (g2 + (g3 + g4 / n) / n) / n) / n;
}

} // namespace

double studentTCoverage(double t, long long nu) {
    if (!(t > 0.0))
        return 0.0;
    // The finite sums of Abramowitz and Stegun 26.7.3 and 26.7.4 in theta = atan(t / sqrt nu).
    const double theta = std::atan(t / std::sqrt(static_cast<double>(nu)));
    const double s = std::sin(theta);
    const double c2 = std::cos(theta) * std::cos(theta);
    if (nu % 2 == 0) {
        // sin(theta) (1 + 1/2 cos² + 1·3/(2·4) cos⁴ + ... up to cos^(nu-2)).
        double term = 1.0;
        double sum = 1.0;
        for (long long j = 2; j <= nu - 2; j += 2) {
            term *= c2 * (j - 1) / j;
            sum += term;
        }
        return s * sum;
    }
    // 2/pi (theta + sin cos (1 + 2/3 cos² + 2·4/(3·5) cos⁴ + ... up to cos^(nu-3))).
    double inner = 0.0;
    if (nu > 1) {
        double term = 1.0;
        inner = 1.0;
        for (long long j = 3; j <= nu - 2; j += 2) {
            term *= c2 * (j - 1) / j;
            inner += term;
        }
        inner *= s * std::cos(theta);
    }
    return 2.0 / std::numbers::pi * (theta + inner);
}

double studentTQuantile(double probability, long long nu) {
    // A bracket, then Newton steps kept inside it.
    double lo = 0.0;
    double hi = 1.0;
    while (studentTCoverage(hi, nu) < probability && hi < 1e12)
        hi *= 2.0;
    double t = hi / 2.0;
    for (int step = 0; step < 200; ++step) {
        const double f = studentTCoverage(t, nu) - probability;
        if (f < 0.0)
            lo = t;
        else
            hi = t;
        double next = t - f / (2.0 * density(t, nu));
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2.0;
        if (std::fabs(next - t) <= 1e-14 * t)
            return next;
        t = next;
    }
    return t;
}

double coverageFactor(long long nu) {
    if (nu >= kExpansionFrom)
        return expandedQuantile(kInfiniteDofCoverageFactor, nu);
    // Below the expansion each k is solved once, on first use, for every later budget.
    static const std::array<double, kExpansionFrom> exact = [] {
        std::array<double, kExpansionFrom> factors{};
        for (int n = 1; n < kExpansionFrom; ++n)
            factors[static_cast<std::size_t>(n)] = studentTQuantile(kTwoSigmaCoverage, n);
        return factors;
    }();
    return exact[static_cast<std::size_t>(nu < 1 ? 1 : nu)];
}

} // namespace threadcalc
