#pragma once

// TD1, the tolerance of the minor diameter D1 of the internal thread (ISO 965-1), in millimetres.

#include "tables/cell.h"
#include "tables/grade.h"

#include <array>

namespace threadcalc {

// Constants of the formula: 433 P - 190 P^1.22 micrometres times k for 0.2 <= P <= 0.8, and
// K P^0.7 micrometres otherwise (K = 230 k).
struct TD1GradeConstants {
    double k;
    double K;
};

inline constexpr ByGrade<TD1GradeConstants> kTD1Constants = {
    {0.63, 144.9}, // "4"
    {0.8, 184},    // "5"
    {1, 230},      // "6": the small-pitch formula is not multiplied
    {1.25, 287.5}, // "7"
    {1.6, 368},    // "8"
};

struct TD1Row {
    double P;
    ByGrade<Cell> byGrade; // "4" "5" "6" "7" "8"
};

inline constexpr std::array<TD1Row, 25> kTD1 = {{
    //  P       "4"    "5"    "6"    "7"    "8"
    {0.2, {0.038, dash, dash, dash, dash}},
    {0.25, {0.045, 0.056, dash, dash, dash}},
    {0.3, {0.053, 0.067, 0.085, dash, dash}},
    {0.35, {0.063, 0.08, 0.1, dash, dash}},
    {0.4, {0.071, 0.09, 0.112, dash, dash}},
    {0.45, {0.08, 0.1, 0.125, dash, dash}},
    {0.5, {0.09, 0.112, 0.14, 0.18, dash}},
    {0.6, {0.1, 0.125, 0.16, 0.2, dash}},
    {0.7, {0.112, 0.14, 0.18, 0.224, dash}},
    {0.75, {0.118, 0.15, 0.19, 0.236, dash}},
    {0.8, {0.125, 0.16, 0.2, 0.25, 0.315}},
    {1, {0.15, 0.19, 0.236, 0.3, 0.375}},
    {1.25, {0.17, 0.212, 0.265, 0.335, 0.425}},
    {1.5, {0.19, 0.236, 0.3, 0.375, 0.475}},
    {1.75, {0.212, 0.265, 0.335, 0.425, 0.53}},
    {2, {0.236, 0.3, 0.375, 0.475, 0.6}},
    {2.5, {0.28, 0.355, 0.45, 0.56, 0.71}},
    {3, {0.315, 0.4, 0.5, 0.63, 0.8}},
    {3.5, {0.355, 0.45, 0.56, 0.71, 0.9}},
    {4, {0.375, 0.475, 0.6, 0.75, 0.95}},
    {4.5, {0.425, 0.53, 0.67, 0.85, 1.06}},
    {5, {0.45, 0.56, 0.71, 0.9, 1.12}},
    {5.5, {0.475, 0.6, 0.75, 0.95, 1.18}},
    {6, {0.5, 0.63, 0.8, 1, 1.25}},
    {8, {0.63, 0.8, 1, 1.25, 1.6}},
}};

// The formula value, replaced by the table value of an exact pitch; a dash gives nothing.
ToleranceLookup minorDiameterTolerance(Grade grade, double P);

} // namespace threadcalc
