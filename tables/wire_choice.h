#pragma once

// The automatic choice of the measuring wires for three-wire measurement: the listed wire size
// (kMeasuringWires) nearest the best size of the pitch, P / sqrt 3, at which the wires touch the
// flanks at the pitch line and M is least sensitive to errors of the flank angle. Only wires that
// can measure the pitch (wireOutOfRange) qualify; of two equally near, the larger is taken.

#include <optional>
#include <string_view>

namespace threadcalc {

// The listed text of the chosen wire, in millimetres. Where no listed wire can measure the pitch
// (below pitch 0.117), the smallest listed wire at least as large as the best wire that the
// window's wire-size helper shows, rounded to three decimals, as the label of the wire box asks:
// "实际三针≥理论三针". Nothing when the pitch text is not a number above 0, or when neither rule
// finds a wire; the caller then leaves the wire empty, so that the calculate command refuses the
// run with its pitch or wire message, "请输入三针直径".
std::optional<std::string_view> automaticWire(std::string_view pitchText);

} // namespace threadcalc
