/*
 * Computes the pitch diameter tolerance from a power formula in P and dm, then lets a matching
 * table row replace it; a matching cell with no given value ends in nothing, not the formula's
 * result.
 */
#include "tables/pitch_diameter_tolerance.h"

#include "tables/interval.h"

#include <cmath>

namespace threadcalc {

ToleranceLookup pitchDiameterTolerance(Grade grade, double d, double dm, double P) {
    const double p5 = std::exp(std::log(P) / 5.0);
    const double m10 = std::exp(std::log(dm) / 10.0);
    double TD2 = ((p5 * p5 * m10) / 1000.0) * kTD2Coefficient[grade];
    for (const TD2Row& row : kTD2) {
        if (gtLe(row.lower, row.upper).contains(d) && P == row.P) {
            const Cell& cell = row.byGrade[grade];
            if (!cell.given)
                return std::nullopt;
            TD2 = cell.mm;
        }
    }
    return TD2;
}

} // namespace threadcalc
