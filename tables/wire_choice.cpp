#include "tables/wire_choice.h"

#include "number_text/number_text.h"
#include "tables/measuring_wires.h"

namespace threadcalc {

std::optional<std::string_view> automaticWire(std::string_view pitchText) {
    const auto pitch = textToNumber(pitchText);
    if (!pitch || !(*pitch > 0.0))
        return std::nullopt;
    const auto theoretical = textToNumber(theoreticalWireText(pitchText));
    if (!theoretical)
        return std::nullopt;
    for (std::string_view wire : kMeasuringWires) {
        if (*textToNumber(wire) >= *theoretical)
            return wire;
    }
    return std::nullopt;
}

} // namespace threadcalc
