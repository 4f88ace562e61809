#pragma once

// Thread plug gauge tolerances and allowances (ISO 1502), in millimetres: ZPL and TPL and the wear
// allowances WGO and WNG by the range of TD2, and the NOT GO minor diameter allowance.

#include "tables/grade.h"
#include "tables/interval.h"

#include <array>
#include <optional>

namespace threadcalc {

struct GaugeToleranceRow {
    Interval TD2;
    double ZPL; // position of the GO plug's sizes above the basic sizes
    double TPL; // gauge making tolerance
};

inline constexpr std::array<GaugeToleranceRow, 7> kGaugeTolerances = {{
    {geLe(0, 0.05), 0, 0.006},
    {gtLe(0.05, 0.08), 0.002, 0.007},
    {gtLe(0.08, 0.125), 0.006, 0.009},
    {gtLe(0.125, 0.2), 0.012, 0.011},
    {gtLe(0.2, 0.315), 0.016, 0.014},
    {gtLe(0.315, 0.5), 0.024, 0.018},
    {gtLe(0.5, 0.67), 0.032, 0.022},
}};

struct WearAllowanceRow {
    Interval TD2;
    double WGO; // wear allowance of the GO plug
    double WNG; // wear allowance of the NOT GO plug
};

inline constexpr std::array<WearAllowanceRow, 7> kWearAllowances = {{
    {gtLe(0.024, 0.05), 0.008, 0.006},
    {gtLe(0.05, 0.08), 0.0095, 0.0075},
    {gtLe(0.08, 0.125), 0.0125, 0.0095},
    {gtLe(0.125, 0.2), 0.0175, 0.0115},
    {gtLe(0.2, 0.315), 0.021, 0.015},
    {gtLe(0.315, 0.5), 0.027, 0.019},
    {gtLe(0.5, 0.67), 0.033, 0.023},
}};

// Extra amount on the largest minor diameter of the NOT GO plug for some fine pitches.
struct NotGoMinorAllowanceRow {
    Grade grade;
    Interval d;
    double P;
    double allowance;
    bool withH;
    bool withG;
};

inline constexpr std::array<NotGoMinorAllowanceRow, 17> kNotGoMinorAllowances = {{
    {Grade::G4, gtLe(0.99, 1.4), 0.2, 0.046, true, false},
    {Grade::G4, gtLe(0.99, 1.4), 0.25, 0.029, true, false},
    {Grade::G4, gtLe(0.99, 1.4), 0.3, 0.011, true, false},
    {Grade::G4, gtLe(1.4, 2.8), 0.2, 0.048, true, false},
    {Grade::G4, gtLe(1.4, 2.8), 0.25, 0.032, true, false},
    {Grade::G4, gtLe(2.8, 5.6), 0.35, 0.002, true, false},
    {Grade::G5, gtLe(0.99, 1.4), 0.25, 0.041, true, true},
    {Grade::G5, gtLe(0.99, 1.4), 0.3, 0.024, true, true},
    {Grade::G5, gtLe(1.4, 2.8), 0.25, 0.045, true, true},
    {Grade::G5, gtLe(1.4, 2.8), 0.35, 0.009, true, true},
    {Grade::G5, gtLe(2.8, 5.6), 0.35, 0.013, true, true},
    {Grade::G6, gtLe(1.4, 2.8), 0.35, 0.029, true, true},
    {Grade::G6, gtLe(1.4, 2.8), 0.4, 0.012, true, true},
    {Grade::G6, gtLe(2.8, 5.6), 0.35, 0.034, true, true},
    {Grade::G7, gtLe(2.8, 5.6), 0.5, 0.004, true, true},
    {Grade::G7, gtLe(5.6, 11.2), 0.5, 0.021, true, true},
    {Grade::G7, gtLe(11.2, 22.4), 0.5, 0.031, true, true},
}};

// The row whose TD2 range holds the value, or nothing (TD2 above 0.67, or below the first row).
std::optional<GaugeToleranceRow> gaugeTolerance(double TD2);
std::optional<WearAllowanceRow> wearAllowance(double TD2);

// 0 unless a row of the grade and the position holds d and equals P exactly.
double notGoMinorAllowance(Grade grade, Position position, double d, double P);

} // namespace threadcalc
