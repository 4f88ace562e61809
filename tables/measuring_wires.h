#pragma once

// The measuring wires of three-wire measurement, in millimetres: the wire diameters offered,
// the theoretical best wire of a pitch, and the range of wires that can measure a thread.

#include <array>
#include <string>
#include <string_view>

namespace threadcalc {

// The wire diameters offered, smallest first. Each text is the size as it is listed.
inline constexpr std::array<std::string_view, 51> kMeasuringWires = {
    "0.118", "0.142", "0.17",  "0.185", "0.201", "0.232", "0.25",  "0.26",  "0.291",
    "0.343", "0.402", "0.433", "0.461", "0.511", "0.572", "0.724", "0.742", "0.796",
    "0.866", "1.008", "1.047", "1.157", "1.302", "1.441", "1.553", "1.591", "1.732",
    "1.833", "2.02",  "2.05",  "2.071", "2.217", "2.311", "2.595", "2.886", "3.106",
    "3.177", "3.287", "3.31",  "3.468", "3.55",  "3.58",  "3.666", "4.091", "4.12",
    "4.141", "4.211", "4.4",   "4.773", "5.15",  "6.212",
};

// The theoretical best wire diameter for a pitch text, as the wire-size helper shows it in m2:
// the pitch divided by twice the cosine of half the 60 degree flank angle, to three decimals. A
// text that is not a number text, or a pitch not above 0, gives empty text.
std::string theoreticalWireText(std::string_view pitchText);

// The wires that can measure a 60 degree thread, as multiples of the pitch, from its basic
// profile (fundamental triangle height H = sqrt(3)/2 P, crest flat P/8). A wire in the groove has
// its centre w above the apex of the V and its top 1.5 w above it; the crest line lies 7/8 H
// above the apex, so the smallest wire whose top still reaches the crest line is
// 7 sqrt(3)/24 P = 0.505182 P: with a smaller one the anvils rest on the crests. The wire
// touches the flanks w sqrt(3)/2 apart; the groove is 7/8 P wide at the crests, so the largest
// wire that still touches the flanks is 7/(4 sqrt 3) P = 1.010363 P: a larger one sits on the
// crest edges. Outside that range the three-wire value M is no measurement.
inline constexpr double kSmallestWireFactor = 0.505182;
inline constexpr double kLargestWireFactor = 1.010363;

// True when the wire lies outside that range (strict comparisons, products in double).
constexpr bool wireOutOfRange(double wire, double P) {
    return wire < kSmallestWireFactor * P || wire > kLargestWireFactor * P;
}

} // namespace threadcalc
