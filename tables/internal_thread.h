#pragma once

// Limits of the internal thread and the tapping elements (ISO 965-1 basic profile and workshop
// practice), in millimetres, from the nominal diameter d and the pitch P.

namespace threadcalc {

// D2 = d - 0.64952 P: the basic pitch diameter (0.64952 = 3/8 * sqrt(3), to five decimals).
constexpr double pitchDiameter(double d, double P) {
    return d - 0.64952 * P;
}

// The factor of the basic minor diameter: the basic profile is 5/8 H deep on each side, with the
// fundamental triangle height H = sqrt(3)/2 P, so D1 = d - 2 * 5/8 H = d - 5/8 sqrt(3) P. The
// literal is the double nearest to 5/8 sqrt(3).
inline constexpr double kBasicMinorFactor = 1.0825317547305482;

// D1 = d - 5/8 sqrt(3) P: the basic minor diameter, for every pitch.
constexpr double minorDiameter(double d, double P) {
    return d - kBasicMinorFactor * P;
}

// Tap drill: d - P up to a pitch of 1 (included), d - 1.06 P above it.
constexpr double tapDrillDiameter(double d, double P) {
    return P <= 1 ? d - P : d - 1.06 * P;
}

// Depth of the drilled hole and of the thread in it.
constexpr double drilledHoleDepth(double d) {
    return 1.05 * d + 10;
}
constexpr double threadedDepth(double d) {
    return 1.05 * d;
}

// Height of the thread profile and width of the tool tip.
constexpr double profileHeight(double P) {
    return 0.5413 * P;
}
constexpr double tipWidth(double P) {
    return 0.16 * P;
}

} // namespace threadcalc
