#pragma once

// Nominal diameter bands with their mean diameters dm, and the fundamental deviation EI of the
// internal thread (ISO 965-1). Lengths in millimetres.

#include "calc/fields.h"
#include "tables/interval.h"

#include <array>

namespace threadcalc {

// A nominal diameter band, lower limit exclusive and upper limit inclusive; dm is the geometric
// mean of the limits as the standard rounds it.
struct DiameterBand {
    double lower;
    double upper;
    double dm;

    // The table rule: lower < d <= upper with both limits as listed.
    constexpr bool contains(double d) const { return gtLe(lower, upper).contains(d); }
};

inline constexpr std::array<DiameterBand, 9> kDiameterBands = {{
    {0.99, 1.4, 1.177},
    {1.4, 2.8, 1.98},
    {2.8, 5.6, 3.96},
    {5.6, 11.2, 7.92},
    {11.2, 22.4, 15.839},
    {22.4, 45, 31.749},
    {45, 90, 63.64},
    {90, 180, 127.279},
    {180, 355, 252.784},
}};

// The mean-diameter rule: the first band also takes every d below it and the last band every d
// above it, so each d has a dm.
double meanDiameter(double d);

// Fundamental deviation of position G, +(15 + 11 P) micrometres, replaced by the standard's value
// at its standard pitches.
struct GDeviationRow {
    double P;
    double EI;
};

inline constexpr std::array<GDeviationRow, 25> kGDeviation = {{
    {0.2, 0.017}, {0.25, 0.018}, {0.3, 0.018},  {0.35, 0.019}, {0.4, 0.019},
    {0.45, 0.02}, {0.5, 0.02},   {0.6, 0.021},  {0.7, 0.022},  {0.75, 0.022},
    {0.8, 0.024}, {1, 0.026},    {1.25, 0.028}, {1.5, 0.032},  {1.75, 0.034},
    {2, 0.038},   {2.5, 0.042},  {3, 0.048},    {3.5, 0.053},  {4, 0.06},
    {4.5, 0.063}, {5, 0.071},    {5.5, 0.075},  {6, 0.08},     {8, 0.1},
}};

// EI in millimetres: 0 for H; for G the formula value or the table value of an exact pitch.
double fundamentalDeviation(Position position, double P);

} // namespace threadcalc
