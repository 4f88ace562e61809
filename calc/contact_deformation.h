#pragma once

// The elastic approach of the measuring wires into the flanks of a thread plug gauge under the
// measuring force, and the correction A2 it makes to the pitch diameter E of wires certified at
// zero force. Lengths in mm, forces in N, moduli in N/mm².

#include "tables/contact_materials.h"

namespace threadcalc {

// The complete elliptic integrals of the first and second kind, K(m) and E(m), of the parameter
// m = e² (0 <= m < 1), by the arithmetic-geometric mean.
struct EllipticIntegrals {
    double K;
    double E;
};
EllipticIntegrals completeEllipticIntegrals(double m);

// A Hertz contact of two bodies whose gap near the point of contact is A x² + B y² (A, B > 0,
// in 1/mm), pressed together by the force N with the contact modulus E*.
struct HertzContact {
    double a;     // semi-axis of the contact ellipse along x (the larger one when A <= B), mm
    double b;     // semi-axis along y, mm
    double delta; // approach of the two bodies, mm
};

// The exact solution: the eccentricity e of the ellipse from B / A by
//   B / A = ((a / b)² E(e) - K(e)) / (K(e) - E(e)),  b / a = sqrt(1 - e²),
// then a³ = 3 N (K - E) / (2 pi E* A e²), b = a sqrt(1 - e²) and delta = 3 N K / (2 pi a E*).
// For A = B the ellipse is a circle: a³ = 3 N R / (4 E*) with R = 1 / (2 A), delta = a² / R.
HertzContact hertzContact(double A, double B, double N, double contactModulus);

// The wires and their certificate as far as the measuring force goes.
struct ForceCorrectionInputs {
    double d;     // nominal diameter of the thread
    double P;     // pitch
    double w;     // wire diameter
    double force; // measuring force F
    Material wire = Material::Steel;
    Material gauge = Material::Steel;
    friend bool operator==(const ForceCorrectionInputs&, const ForceCorrectionInputs&) = default;
};

// A2 = [delta(N1) + delta(N2)] / sin 30°: the single wire presses each of its two flanks with
// N1 = F / (2 sin 30°), each of the two wires on the other side its flanks with
// N2 = F / (4 sin 30°). Each contact is a wire of radius w / 2 across it against a straight flank,
// and a straight wire along it against the flank's curvature, taken as that of a cylinder of
// diameter D2 = d - 0.649519 P: a gap of x² / (2 D2) + y² / w. The anvil contacts, about
// 0.01 micrometre, are left out.
double measuringForceCorrection(const ForceCorrectionInputs& inputs);
// The same, solved afresh: measuringForceCorrection keeps the last result for the same inputs.
double solvedCorrection(const ForceCorrectionInputs& inputs);

} // namespace threadcalc
