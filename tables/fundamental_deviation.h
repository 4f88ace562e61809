#pragma once

// The fundamental deviation EI of the internal thread (ISO 965-1), in millimetres: 0 for position
// H, for position G the formula value or the standard's value at a standard pitch.

#include "tables/grade.h"

#include <array>

namespace threadcalc {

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
