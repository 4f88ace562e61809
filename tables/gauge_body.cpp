/*
 * Finds the gauge body by scanning all rows; if several matched, the last would win.
 */
#include "tables/gauge_body.h"

namespace threadcalc {

std::optional<GaugeBodyRow> gaugeBody(double d, double P) {
    std::optional<GaugeBodyRow> applying;
    for (const GaugeBodyRow& row : kGaugeBody) {
        if (row.d.contains(d) && row.P.contains(P))
            applying = row;
    }
    return applying;
}

} // namespace threadcalc
