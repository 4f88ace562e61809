#pragma once

// The verdicts and refusals of a gauge inspection and their texts, and the words of the decision
// rule: what the text sheet, the CSV and JSON outputs, the windows and the register show of a
// judged gauge. The inspection itself is "calc/inspection.h".

#include <string_view>

namespace threadcalc {

// The verdicts, worst first: a gauge takes the worst verdict of its readings.
enum class Verdict {
    Oversize,   // above the largest new size: reject
    WornOut,    // below the wear limit: reject
    WornUsable, // below the smallest new size, down to the wear limit included
    New,        // within the limits of a new gauge, both included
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

// Why a measured gauge gets no verdict.
enum class Refusal {
    NoGaugeTolerances, // the sheet's TD2 lies beyond the gauge tolerance tables
    WireCannotMeasure, // M readings over wires that carry the wire-range warning of the run
    TooManyReadings,   // more than kMostReadings readings
    EnterMeasurement,  // a reading is no number text, or its E lies beyond what the sheet can show
                       // (see withinReadingRange)
};

constexpr std::string_view refusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::NoGaugeTolerances:
        return "该螺纹没有量规公差，不能检验";
    case Refusal::WireCannotMeasure:
        return "三针直径不适合该螺距，不能由M值判定";
    case Refusal::TooManyReadings:
        return "每个量规最多 100 个读数";
    case Refusal::EnterMeasurement:
        return "请输入实测值";
    }
    return {};
}

// An uncertainty text that is no number from 0 to 0.1.
inline constexpr std::string_view kUncertaintyOutOfRange = "不确定度应在 0 到 0.1 毫米之间";

// The decision rule as decisionRuleText ("calc/inspection.h") writes it: simple acceptance, or
// guarded acceptance followed by U to four decimals.
inline constexpr std::string_view kSimpleAcceptance = "简单判定";
inline constexpr std::string_view kGuardedAcceptance = "保护带判定 U=";

} // namespace threadcalc
