/*
 * Picks a wire in two stages: the usable listed wire nearest P / sqrt 3, and, when no listed wire
 * is usable, the first listed one that reaches the helper's theoretical size.
 */
#include "tables/wire_choice.h"

#include "number_text/number_text.h"
#include "tables/measuring_wires.h"

#include <cmath>
#include <numbers>

namespace threadcalc {

namespace {

std::optional<std::string_view> nearestUsableWire(double P) {
    const double best = P / std::numbers::sqrt3;
    std::optional<std::string_view> chosen;
    double chosenDistance = 0.0;
    // Smallest first, so a later wire at the same distance is the larger one.
    for (std::string_view wire : kMeasuringWires) {
        // Dereferenced unchecked, so the entries of kMeasuringWires must all parse as numbers.
        const double w = *textToNumber(wire);
        if (wireOutOfRange(w, P))
            continue;
        const double distance = std::fabs(w - best);
        if (!chosen || distance <= chosenDistance) {
            chosen = wire;
            chosenDistance = distance;
        }
    }
    return chosen;
}

std::optional<std::string_view> smallestAtLeastTheHelpersWire(std::string_view pitchText) {
    const auto theoretical = textToNumber(theoreticalWireText(pitchText));
    if (!theoretical)
        return std::nullopt;
    // Taking the first match gives the smallest wire because the list ascends.
    for (std::string_view wire : kMeasuringWires) {
        if (*textToNumber(wire) >= *theoretical)
            return wire;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> automaticWire(std::string_view pitchText) {
    const auto pitch = textToNumber(pitchText);
    // The negated comparison refuses NaN as well as zero and negative pitches.
    if (!pitch || !(*pitch > 0.0))
        return std::nullopt;
    if (const auto wire = nearestUsableWire(*pitch))
        return wire;
    return smallestAtLeastTheHelpersWire(pitchText);
}

} // namespace threadcalc
