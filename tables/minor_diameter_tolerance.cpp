/*
 * Computes TD1 from a formula in micrometres, converts it to millimetres, then lets a listed pitch
 * override it.
 */
#include "tables/minor_diameter_tolerance.h"

#include <cmath>

namespace threadcalc {

ToleranceLookup minorDiameterTolerance(Grade grade, double P) {
    const TD1GradeConstants& constants = kTD1Constants[grade];
    double TD1 = 0.0;
    if (0.2 <= P && P <= 0.8) {
        TD1 = 433.0 * P - 190.0 * std::pow(P, 1.22);
        if (grade != Grade::G6)
            TD1 *= constants.k;
        TD1 /= 1000.0;
    } else {
        TD1 = std::pow(P, 0.7) * constants.K / 1000.0;
    }
    for (const TD1Row& row : kTD1) {
        if (P == row.P) {
            const Cell& cell = row.byGrade[grade];
            // A dash discards the formula value: grade 7 at P = 0.25 returns nothing, though P =
            // 0.26 returns a number.
            if (!cell.given)
                return std::nullopt;
            TD1 = cell.mm;
        }
    }
    return TD1;
}

} // namespace threadcalc
