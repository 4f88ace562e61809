#pragma once

// Nominal diameter bands with their mean diameters dm (ISO 965-1). Lengths in millimetres.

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

} // namespace threadcalc
