#pragma once

// The measuring wire diameters offered for three-wire measurement, in millimetres, smallest
// first. Each text is the size as it is listed.

#include <array>
#include <string_view>

namespace threadcalc {

inline constexpr std::array<std::string_view, 51> kMeasuringWires = {
    "0.118", "0.142", "0.17",  "0.185", "0.201", "0.232", "0.25",  "0.26",  "0.291",
    "0.343", "0.402", "0.433", "0.461", "0.511", "0.572", "0.724", "0.742", "0.796",
    "0.866", "1.008", "1.047", "1.157", "1.302", "1.441", "1.553", "1.591", "1.732",
    "1.833", "2.02",  "2.05",  "2.071", "2.217", "2.311", "2.595", "2.886", "3.106",
    "3.177", "3.287", "3.31",  "3.468", "3.55",  "3.58",  "3.666", "4.091", "4.12",
    "4.141", "4.211", "4.4",   "4.773", "5.15",  "6.212",
};

} // namespace threadcalc
