/*
 * Builds the plug sizes as sums on top of a basic diameter. The basic pitch and minor diameters
 * are first rounded to three decimals and read back, so the other terms add to the rounded value,
 * not the exact one. Terms left at 0 drop out of the sums.
 */
#include "tables/gauge_diameters.h"

#include "number_text/number_text.h"
#include "tables/internal_thread.h"

namespace threadcalc {

namespace {

// The value of the "0.000" text of the value.
double roundedToThousandths(double value) {
    // With no value to read back, the basic diameter counts as 0 and the sums carry on.
    return patternValue(value, Pattern::Thousandths).value_or(0.0);
}

} // namespace

double roundedPitchDiameter(double d, double P) {
    return roundedToThousandths(pitchDiameter(d, P));
}

double roundedMinorDiameter(double d, double P) {
    return roundedToThousandths(minorDiameter(d, P));
}

double goMajorDiameter(const GaugeTerms& g) {
    return g.d + g.ZPL + g.TPL + g.EI;
}

double goPitchDiameter(const GaugeTerms& g) {
    // With d = 6, P = 1, ZPL = 0.012, TPL = 0.011 and EI = 0, 5.35048 becomes 5.35 and the sum is
    // 5.3675.
    return roundedPitchDiameter(g.d, g.P) + g.ZPL + g.TPL / 2 + g.EI;
}

double goWearOffset(const GaugeTerms& g) {
    return -(g.WGO + g.TPL / 2);
}

double goMinorDiameter(const GaugeTerms& g) {
    return roundedMinorDiameter(g.d, g.P) + g.EI;
}

double notGoMajorDiameter(const GaugeTerms& g) {
    return roundedPitchDiameter(g.d, g.P) + g.EI + g.TD2 + 1.5 * g.TPL + 0.2 * g.P;
}

double notGoPitchDiameter(const GaugeTerms& g) {
    return roundedPitchDiameter(g.d, g.P) + g.EI + g.TD2 + g.TPL;
}

double notGoWearOffset(const GaugeTerms& g) {
    return -(g.WNG + g.TPL / 2);
}

double notGoMinorDiameter(const GaugeTerms& g) {
    return roundedMinorDiameter(g.d, g.P) + g.EI + g.notGoMinorAllowance;
}

double plugMajorDiameterTolerance(const GaugeTerms& g) {
    return -2 * g.TPL;
}

double plugPitchDiameterTolerance(const GaugeTerms& g) {
    return -g.TPL;
}

double goThreeWireValue(double goPitchDiameter, double P, double wire) {
    return goPitchDiameter - kThreeWirePitchFactor * P + kThreeWireWireFactor * wire;
}

double notGoThreeWireValue(const GaugeTerms& g, double wire) {
    // TD2 is added before EI here but after it in notGoPitchDiameter, so the last bits of the two
    // sums can differ.
    return roundedPitchDiameter(g.d, g.P) + g.TD2 + g.EI + g.TPL - kThreeWirePitchFactor * g.P +
           kThreeWireWireFactor * wire;
}

} // namespace threadcalc
