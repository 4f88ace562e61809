#pragma once

// Diameters of the GO and NOT GO thread plug gauges (ISO 1502), in millimetres. Every sum runs
// left to right in the order written; unset tolerances come in as 0.

namespace threadcalc {

// The working values the gauge formulas need; EI is the number in the text of the field EI.
// Build it with designated initializers ({.d = ..., .P = ...}), so that two terms of the same type
// cannot change places unnoticed.
struct GaugeTerms {
    double d;
    double P;
    double EI;
    double TD2;
    double ZPL;
    double TPL;
    double WGO;
    double WNG;
    double notGoMinorAllowance;
};

// Three-wire constants of a 60 degree thread: M = D2 - 0.866 P + 3 w.
inline constexpr double kThreeWirePitchFactor = 0.866;
inline constexpr double kThreeWireWireFactor = 3;

// The basic pitch and minor diameters rounded to three decimals ("0.000") and read back.
double roundedPitchDiameter(double d, double P);
double roundedMinorDiameter(double d, double P);

// F1 = 0.1 P, the term of "+2*F1".
constexpr double flankAllowanceF1(double P) {
    return 0.1 * P;
}

double goMajorDiameter(const GaugeTerms& g);    // d + ZPL + TPL + EI
double goPitchDiameter(const GaugeTerms& g);    // D2r + ZPL + TPL/2 + EI
double goWearOffset(const GaugeTerms& g);       // -(WGO + TPL/2)
double goMinorDiameter(const GaugeTerms& g);    // D1r + EI
double notGoMajorDiameter(const GaugeTerms& g); // D2r + EI + TD2 + 1.5 TPL + 0.2 P
double notGoPitchDiameter(const GaugeTerms& g); // D2r + EI + TD2 + TPL
double notGoWearOffset(const GaugeTerms& g);    // -(WNG + TPL/2)
double notGoMinorDiameter(const GaugeTerms& g); // D1r + EI + allowance

// The plugs' own tolerances below their new sizes, from TPL; not the thread's tolerance TD2.
double plugMajorDiameterTolerance(const GaugeTerms& g); // -2 TPL
double plugPitchDiameterTolerance(const GaugeTerms& g); // -TPL

// M of the GO plug from its pitch diameter as the field m18 holds it (its full text, read back).
double goThreeWireValue(double goPitchDiameter, double P, double wire);
// M of the NOT GO plug: D2r + TD2 + EI + TPL - 0.866 P + 3 w, computed afresh.
double notGoThreeWireValue(const GaugeTerms& g, double wire);

} // namespace threadcalc
