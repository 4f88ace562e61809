#pragma once

// The verdicts and refusals of a gauge inspection and their texts, and the words of the decision
// rule: what the text sheet, the CSV and JSON outputs, the windows and the register show of a
// judged gauge. The inspection itself is "calc/inspection.h".

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace threadcalc {

// The verdicts, worst first: a gauge takes the worst verdict of its readings. The first five take
// a gauge out of service; a conditional pass is kept in service with a warning.
enum class Verdict {
    Oversize,             // above the largest new size: reject
    WornOut,              // below the wear limit: reject
    ConditionalFailUpper, // above the largest new size by no more than U
    ConditionalFailWear,  // below the wear limit by no more than U
    NotProvenUpper,       // inside, but E + U above the largest new size (guarded acceptance)
    NotProvenWear,        // inside, but E - U below the wear limit (guarded acceptance)
    ConditionalPassUpper, // inside, but within U of the largest new size
    ConditionalPassWear,  // inside, but within U of the wear limit
    WornUsable,           // below the smallest new size, down to the wear limit included
    New,                  // within the limits of a new gauge, both included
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
    case Verdict::ConditionalFailUpper:
        return "有条件不合格（超上限）";
    case Verdict::ConditionalFailWear:
        return "有条件不合格（磨损报废）";
    case Verdict::NotProvenUpper:
        return "未能证实合格（接近上限）";
    case Verdict::NotProvenWear:
        return "未能证实合格（接近磨损极限）";
    case Verdict::ConditionalPassUpper:
        return "有条件合格（接近上限）";
    case Verdict::ConditionalPassWear:
        return "有条件合格（接近磨损极限）";
    }
    return {};
}

// Every verdict, worst first.
inline constexpr Verdict kVerdicts[] = {
    Verdict::Oversize,
    Verdict::WornOut,
    Verdict::ConditionalFailUpper,
    Verdict::ConditionalFailWear,
    Verdict::NotProvenUpper,
    Verdict::NotProvenWear,
    Verdict::ConditionalPassUpper,
    Verdict::ConditionalPassWear,
    Verdict::WornUsable,
    Verdict::New,
};

// The verdict whose text this is, such as a stored record holds; nothing for any other text.
constexpr std::optional<Verdict> verdictFromText(std::string_view text) {
    for (Verdict verdict : kVerdicts) {
        if (verdictText(verdict) == text)
            return verdict;
    }
    return std::nullopt;
}

// The code of a verdict, for what is stored or exchanged: it never changes with a caption.
constexpr std::string_view verdictCode(Verdict verdict) {
    switch (verdict) {
    case Verdict::Oversize:
        return "oversize";
    case Verdict::WornOut:
        return "worn_out";
    case Verdict::ConditionalFailUpper:
        return "conditional_fail_upper";
    case Verdict::ConditionalFailWear:
        return "conditional_fail_wear";
    case Verdict::NotProvenUpper:
        return "not_proven_upper";
    case Verdict::NotProvenWear:
        return "not_proven_wear";
    case Verdict::ConditionalPassUpper:
        return "conditional_pass_upper";
    case Verdict::ConditionalPassWear:
        return "conditional_pass_wear";
    case Verdict::WornUsable:
        return "worn_usable";
    case Verdict::New:
        return "new";
    }
    return {};
}

// The verdict whose code this is; nothing for any other text.
constexpr std::optional<Verdict> verdictFromCode(std::string_view code) {
    for (Verdict verdict : kVerdicts) {
        if (verdictCode(verdict) == code)
            return verdict;
    }
    return std::nullopt;
}

// A typed value with a comma where its decimal point belongs.
inline constexpr std::string_view kDecimalComma = "小数点请用“.”";

// Why a measured gauge gets no verdict.
enum class Refusal {
    NoGaugeTolerances, // the sheet's TD2 lies beyond the gauge tolerance tables
    WireCannotMeasure, // M readings over wires that carry the wire-range warning of the run
    TooManyReadings,   // more than kMostReadings readings
    EnterMeasurement,  // a reading is no number text, or its E lies beyond what the sheet can show
                       // (see withinReadingRange)
    DecimalComma,      // a reading would be a number with "." in place of its comma
    Implausible,       // a reading lies so far from the gauge's limits that it cannot be of this
                       // thread (see kImplausibleMargin in "calc/inspection.h")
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
    case Refusal::DecimalComma:
        return kDecimalComma;
    case Refusal::Implausible:
        return "读数与螺纹不符，请检查螺纹或读数";
    }
    return {};
}

// A refusal that one reading of several brings names it by its place, counted from 1:
// "第 2 个读数：请输入实测值".
inline std::string numberedReadingText(std::size_t number, std::string_view text) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return "第 " + std::string(digits, end) + " 个读数：" + std::string(text);
}

// A reading too far from the limits of the thread of the run, named by its designation.
inline std::string implausibleText(std::string_view designation) {
    return "读数与 " + std::string(designation) + " 不符，请检查螺纹或读数";
}

// An uncertainty text that is no number from 0 to 0.1.
inline constexpr std::string_view kUncertaintyOutOfRange = "不确定度应在 0 到 0.1 毫米之间";

// The decision rule as decisionRuleText ("calc/inspection.h") writes it: simple acceptance, or
// guarded acceptance or the non-binary rule followed by U to four decimals.
inline constexpr std::string_view kSimpleAcceptance = "简单判定";
inline constexpr std::string_view kGuardedAcceptance = "保护带判定 U=";
inline constexpr std::string_view kNonBinaryAcceptance = "非二元判定 U=";

} // namespace threadcalc
