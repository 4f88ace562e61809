/*
 * Looks up plug gauge terms by linear search, two of them by the range of TD2, the third by grade,
 * position, diameter and pitch.
 */
#include "tables/gauge_tolerances.h"

namespace threadcalc {

std::optional<GaugeToleranceRow> gaugeTolerance(double TD2) {
    for (const GaugeToleranceRow& row : kGaugeTolerances) {
        if (row.TD2.contains(TD2))
            return row;
    }
    return std::nullopt;
}

// The rows start above 0.024, so a TD2 of 0.02 finds a gauge tolerance but no wear allowance.
std::optional<WearAllowanceRow> wearAllowance(double TD2) {
    for (const WearAllowanceRow& row : kWearAllowances) {
        if (row.TD2.contains(TD2))
            return row;
    }
    return std::nullopt;
}

double notGoMinorAllowance(Grade grade, Position position, double d, double P) {
    double allowance = 0.0;
    for (const NotGoMinorAllowanceRow& row : kNotGoMinorAllowances) {
        const bool positionMatches = position == Position::H ? row.withH : row.withG;
        // No two rows match the same input, so at most one sets the allowance.
        if (positionMatches && row.grade == grade && row.d.contains(d) && P == row.P)
            allowance = row.allowance;
    }
    return allowance;
}

} // namespace threadcalc
