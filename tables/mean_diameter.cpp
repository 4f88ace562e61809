#include "tables/mean_diameter.h"

namespace threadcalc {

double meanDiameter(double d) {
    if (d <= kDiameterBands.front().upper)
        return kDiameterBands.front().dm;
    if (d > kDiameterBands.back().lower)
        return kDiameterBands.back().dm;
    for (const DiameterBand& band : kDiameterBands) {
        if (band.contains(d))
            return band.dm;
    }
    return kDiameterBands.back().dm;
}

double fundamentalDeviation(Position position, double P) {
    if (position == Position::H)
        return 0.0;
    double EI = (15.0 + 11.0 * P) / 1000.0;
    for (const GDeviationRow& row : kGDeviation) {
        if (P == row.P)
            EI = row.EI;
    }
    return EI;
}

} // namespace threadcalc
