#include "calc/three_wire.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace threadcalc {

namespace {

// The axial-section part: 3 w - (sqrt 3 / 2) P.
double axialTerm(double P, double w) {
    return 3.0 * w - std::numbers::sqrt3 / 2.0 * P;
}

// The lead-angle part: (3/4) w (P / (pi E))^2.
double leadAngleTerm(double E, double P, double w) {
    const double tanLead = P / (std::numbers::pi * E);
    return 0.75 * w * tanLead * tanLead;
}

// Far more than the two or three steps any real gauge needs; values beyond this do not settle.
constexpr int kMostSteps = 50;
constexpr double kSettled = 1e-12;

} // namespace

double leadAngleCorrection(double E, double P, double w) {
    return leadAngleTerm(E, P, w);
}

double threeWireValue(double E, double P, double w) {
    return E + axialTerm(P, w) + leadAngleTerm(E, P, w);
}

std::optional<double> pitchDiameterFromThreeWire(double M, double P, double w) {
    const double E0 = M - axialTerm(P, w);
    double E = E0;
    for (int step = 0; step < kMostSteps; ++step) {
        if (!(E > 0.0) || !std::isfinite(E))
            return std::nullopt;
        const double next = E0 - leadAngleTerm(E, P, w);
        const double change = std::fabs(next - E);
        E = next;
        // Far from zero the doubles themselves are coarser than 1e-12 mm: settled is then no
        // change beyond the last few bits.
        if (change < kSettled || change <= 4.0 * std::numeric_limits<double>::epsilon() * E)
            return E > 0.0 ? std::optional(E) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace threadcalc
