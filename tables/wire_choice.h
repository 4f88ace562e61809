#pragma once

// The automatic choice of the measuring wires for three-wire measurement: the smallest of the
// listed wire sizes (kMeasuringWires) that is at least the theoretical best wire of the pitch, as
// the window's wire-size helper shows it. The label of the wire box asks for exactly that:
// "实际三针≥理论三针".

#include <optional>
#include <string_view>

namespace threadcalc {

// The listed text of the chosen wire, in millimetres. The comparison takes the helper's shown
// value, rounded to three decimals, not the unrounded quotient: for pitch 1.5 the helper shows
// 0.866 and the listed 0.866 is chosen, although the unrounded value (pi taken as 3.1415) lies a
// little above 0.866. Nothing when the pitch text is not a number above 0 or when no listed wire
// is large enough (above about pitch 10.76); the caller then leaves the wire empty, so that the
// calculate command refuses the run with its pitch or wire message, "请输入三针直径".
std::optional<std::string_view> automaticWire(std::string_view pitchText);

} // namespace threadcalc
