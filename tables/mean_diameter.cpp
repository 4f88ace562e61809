/*
 * Maps a nominal diameter to the mean of its band, clamping to the first and last bands.
 */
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
    // Only a NaN gets here, since the bands join without gaps.
    return kDiameterBands.back().dm;
}

} // namespace threadcalc
