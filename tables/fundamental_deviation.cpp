/*
 * Computes EI by formula, then lets a table row with exactly the same pitch replace it.
 */
#include "tables/fundamental_deviation.h"

namespace threadcalc {

double fundamentalDeviation(Position position, double P) {
    if (position == Position::H)
        return 0.0;
    // P = 1.5 gives 0.0315 here, and its row makes that 0.032.
    double EI = (15.0 + 11.0 * P) / 1000.0;
    for (const GDeviationRow& row : kGDeviation) {
        if (P == row.P)
            EI = row.EI;
    }
    return EI;
}

} // namespace threadcalc
