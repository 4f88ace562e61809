#pragma once

// A cell of a tolerance table: a value in millimetres, or a dash where the standard provides no
// value for that grade (the no-parameters cells).

#include <optional>

namespace threadcalc {

struct Cell {
    constexpr Cell() = default;
    constexpr Cell(double millimetres) : given(true), mm(millimetres) {}

    bool given = false;
    double mm = 0.0;
};

inline constexpr Cell dash{};

// The answer of a tolerance lookup: a value in millimetres, or nothing when the standard has no
// value for the grade, band and pitch (the calculation then stops with "螺纹无参数").
using ToleranceLookup = std::optional<double>;

} // namespace threadcalc
