#pragma once

// Inspection of a measured thread plug gauge against the limits of a completed sheet.
//
// A gauge is measured either over three wires (M, over the wires of the sheet's txtd02) or
// directly as its pitch diameter E. M becomes E by inverting the sheet's own three-wire formula,
// M = E - 0.866 P + 3 w. E and the three limits of the gauge (largest new size, smallest new
// size, wear limit) are rounded to 0.0001 mm like the pattern "0.0000" and then compared, so the
// verdict agrees with the four-decimal texts an inspector reads. All lengths are millimetres.

#include "calc/result_sheet.h"

#include <optional>
#include <string>
#include <string_view>

namespace threadcalc {

enum class Gauge { Go, NotGo };

// How a gauge was measured.
enum class MeasuredAs {
    ThreeWire,     // M over the sheet's measuring wires
    PitchDiameter, // the pitch diameter E itself
};

struct Measurement {
    Gauge gauge = Gauge::Go;
    MeasuredAs as = MeasuredAs::ThreeWire;
    std::string_view text; // as typed; blanks around the number are allowed
};

enum class Verdict {
    Oversize,   // E above the largest new size: reject
    New,        // within the limits of a new gauge, both included
    WornUsable, // below the smallest new size, down to the wear limit included
    WornOut,    // below the wear limit: reject
};

constexpr std::string_view verdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Oversize:
        return "超上限";
    case Verdict::New:
        return "新规合格";
    case Verdict::WornUsable:
        return "磨损可用";
    case Verdict::WornOut:
        return "磨损报废";
    }
    return {};
}

// The verdicts that take a gauge out of service.
constexpr bool isReject(Verdict verdict) {
    return verdict == Verdict::Oversize || verdict == Verdict::WornOut;
}

// Given instead of a verdict when the measurement is no number text, or when its pitch diameter
// lies beyond the range of doubles.
inline constexpr std::string_view kEnterMeasurement = "请输入实测值";

// The limits of one gauge as four-decimal texts, such as "9.0435".
struct GaugeLimits {
    std::string max;  // largest new size: m18 (GO) or m25 (NOT GO)
    std::string min;  // smallest new size: max + m19 (GO) or m26 (NOT GO)
    std::string wear; // wear limit: max + m21 (GO) or m28 (NOT GO)
};

// The limits of the gauge on a completed sheet; nothing when a field they come from holds no
// number text (a sheet that was cleared, or never calculated).
std::optional<GaugeLimits> gaugeLimits(const ResultSheet& sheet, Gauge gauge);

struct Inspection {
    Gauge gauge = Gauge::Go;
    MeasuredAs as = MeasuredAs::ThreeWire;
    std::string measured;      // the measurement text exactly as given
    GaugeLimits limits;        // always filled
    std::string pitchDiameter; // E as a four-decimal text; empty without a verdict
    std::optional<Verdict> verdict;
    std::string_view message; // kEnterMeasurement without a verdict, empty with one
    // The verdict came from M over wires that carried the wire-range warning of the run.
    bool wireWarning = false;
};

// Judges one measured gauge on a sheet that a calculation has just completed. wireWarning tells
// whether that calculation warned about the wire; only a verdict from M carries it on. Gives
// nothing when the sheet holds no completed gauge: a limit field, or for M the pitch or the wire,
// is no number text. Inspect only after a run that completed, since a stopped run can leave the
// texts of an earlier run on the sheet.
std::optional<Inspection> inspectGauge(const ResultSheet& sheet, const Measurement& measurement,
                                       bool wireWarning);

} // namespace threadcalc
