#include "tables/measuring_wires.h"

#include "number_text/number_text.h"

#include <cmath>

namespace threadcalc {

namespace {

// Half of the 60 degree flank angle in radians, with pi taken as 3.1415 as the helper always has.
const double kHalfFlankCosine = std::cos((60.0 / 2.0) * 3.1415 / 180.0);

} // namespace

std::string theoreticalWireText(std::string_view pitchText) {
    const auto pitch = textToNumber(pitchText);
    // A pitch of 0 or less has no wire: no negative or zero size is shown.
    if (!pitch || !(*pitch > 0.0))
        return {};
    const double wire = *pitch / (2.0 * kHalfFlankCosine);
    return applyPattern(numberToText(wire), Pattern::Thousandths);
}

} // namespace threadcalc
