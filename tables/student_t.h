#pragma once

// Student's t distribution: the coverage factor k of an expanded uncertainty for an effective
// number of degrees of freedom, at the coverage probability of two standard deviations of the
// normal distribution (95.45 %).

namespace threadcalc {

// The two-sided probability that |T| <= t for Student's t with nu degrees of freedom, nu >= 1.
// By the finite sums of the exact distribution, nu / 2 terms.
double studentTCoverage(double t, long long nu);

// The t that covers `probability` (0 to 1, two-sided) with nu degrees of freedom, nu >= 1.
double studentTQuantile(double probability, long long nu);

// The coverage probability of k = 2 for a normal distribution: erf(sqrt 2) = 0.9545.
inline constexpr double kTwoSigmaCoverage = 0.95449973610364158;

// k for nu degrees of freedom at kTwoSigmaCoverage: t_95.45(nu), with nu >= 1; 2 for infinitely
// many (nu not given).
double coverageFactor(long long nu);
inline constexpr double kInfiniteDofCoverageFactor = 2.0;

} // namespace threadcalc
