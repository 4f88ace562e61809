#pragma once

// Three-wire measurement of a 60 degree single-start thread plug gauge: the pitch diameter E of a
// gauge from its measurement M over three wires of diameter w, and the M that a pitch diameter
// gives, with the wires resting on both flanks along the helix. All lengths are millimetres.
//
//   E = M - 3 w + (sqrt 3 / 2) P - (3/4) w (P / (pi E))^2
//
// The first three terms are the wires in an axial section: a wire of diameter w in a 60 degree
// groove stands w (1 + 1 / sin 30) = 3 w above the pitch line over both sides, and the groove
// itself is (P / 2) cot 30 = (sqrt 3 / 2) P deep at the pitch line. Along the helix the flanks lean
// by the lead angle, tan(lambda) = P / (pi E), so the wires sit higher than in the axial section:
// by (1/2) w cos 30 cot 30 tan^2(lambda) = (3/4) w (P / (pi E))^2 over both sides. On M10 x 1.5
// with 0.866 mm wires that is 1.8 micrometres, 15 to 20 % of the gauge making tolerance.
//
// E appears on both sides. It is solved by fixed-point steps from E0 = M - 3 w + (sqrt 3 / 2) P,
// each step taking E into the lead-angle term; the correction shrinks by a factor of about 1e-3 a
// step, so two steps bring the change below 1e-12 mm on every listed wire and pitch.

#include <optional>

namespace threadcalc {

// The lead-angle part of M - E: (3/4) w (P / (pi E))^2; E above 0.
double leadAngleCorrection(double E, double P, double w);

// M over wires of diameter w on a gauge of pitch diameter E and pitch P; E above 0.
double threeWireValue(double E, double P, double w);

// The pitch diameter E whose three-wire value over wires w is M, for pitch P. Nothing when no such
// E above 0 is found: M too small for the wires, or values so large that the steps do not settle.
std::optional<double> pitchDiameterFromThreeWire(double M, double P, double w);

} // namespace threadcalc
