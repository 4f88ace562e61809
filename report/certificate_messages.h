#pragma once

// The words of a calibration certificate that its content holds (the method, the corrections,
// the decision's statements, the fixed sentences, the notes), and the messages of a stored
// content that cannot be read. The captions of the printed page are the document's own, in
// "app/print/certificate_captions.h". Placeholders are %1, %2, … in order.

#include "calc/inspection_messages.h"

#include <string_view>

namespace threadreport::certificate_text {

inline constexpr std::string_view kMethodThreeWire = "三针法测量单一中径";
inline constexpr std::string_view kMethodPitchDiameter = "直接测量单一中径";

inline constexpr std::string_view kToleranceSystem =
    "ISO 965 内螺纹公差，GB/T 3934 / ISO 1502 螺纹量规公差";

// %1: the correction in µm.
inline constexpr std::string_view kLeadAngleCorrection = "导程角修正 %1 µm";
// %1: A2 in µm; %2: the measuring force in N.
inline constexpr std::string_view kForceCorrection =
    "测量力修正 A2 = %1 µm（零测力定值三针，测量力 %2 N）";
inline constexpr std::string_view kNoForceCorrection = "三针按测量力下定值，不作测量力修正";

// %1: k to two decimals.
inline constexpr std::string_view kCoverage = "k = %1，包含概率约 95 %";

// %1: the standard's number; %2: its due date.
inline constexpr std::string_view kStandardOverdue = "测量标准 %1 已于 %2 到期";

inline constexpr std::string_view kValidOnlyForGauge = "本证书的校准结果仅对所校准的量规有效";
inline constexpr std::string_view kNoPartialCopy = "未经本实验室书面批准，不得部分复制本证书";

// The statement of the rule. %1 U; %2 the largest E; %3 the smallest E; %4 上限; %5 下限;
// %6 磨损极限; %7 the largest E + U; %8 the smallest E - U. All in mm.
inline constexpr std::string_view kSimpleRuleStatement =
    "简单判定，不计测量不确定度：单一中径的最大值 %2 mm 与上限 %4 mm 比较，最小值 %3 mm "
    "与磨损极限 %6 mm 比较，并与下限 %5 mm 比较以区分新规与磨损。";
inline constexpr std::string_view kGuardedRuleStatement =
    "保护带判定（ISO 14253-1，保护带 w = U = %1 mm）：单一中径的最大值加 U 即 %7 mm 与上限 "
    "%4 mm 比较，最小值减 U 即 %8 mm 与磨损极限 %6 mm 比较；最小值减 U 与下限 %5 mm "
    "比较以区分新规与磨损。";
inline constexpr std::string_view kNonBinaryRuleStatement =
    "非二元判定（ILAC-G8，U = %1 mm）：单一中径的最大值 %2 mm 与上限 %4 mm 比较，最小值 %3 mm "
    "与磨损极限 %6 mm 比较，超出或距极限不足 U 时判为有条件合格或有条件不合格（最大值加 U 为 "
    "%7 mm，最小值减 U 为 %8 mm）；并与下限 %5 mm 比较以区分新规与磨损。";

// The conformity of the gauge. %1: 通规 or 止规; the verdict's own text follows it.
constexpr std::string_view conformityPhrase(threadcalc::Verdict verdict) {
    using threadcalc::Verdict;
    switch (verdict) {
    case Verdict::New:
        return "该%1的单一中径在新规范围内，结论：";
    case Verdict::WornUsable:
        return "该%1的单一中径小于下限，但不小于磨损极限，结论：";
    case Verdict::Oversize:
        return "该%1的单一中径大于上限，不合格，结论：";
    case Verdict::WornOut:
        return "该%1的单一中径小于磨损极限，不合格，结论：";
    case Verdict::ConditionalFailUpper:
        return "该%1的单一中径大于上限，超出不大于 U，结论：";
    case Verdict::ConditionalFailWear:
        return "该%1的单一中径小于磨损极限，超出不大于 U，结论：";
    case Verdict::NotProvenUpper:
        return "该%1的单一中径不大于上限，但加 U 后大于上限，不能证实合格，结论：";
    case Verdict::NotProvenWear:
        return "该%1的单一中径不小于磨损极限，但减 U 后小于磨损极限，不能证实合格，结论：";
    case Verdict::ConditionalPassUpper:
        return "该%1的单一中径在极限内，但与上限之差小于 U，结论：";
    case Verdict::ConditionalPassWear:
        return "该%1的单一中径在极限内，但与磨损极限之差小于 U，结论：";
    }
    return {};
}
// %1: 通规 or 止规; %2: why it got no verdict.
inline constexpr std::string_view kNotJudged = "该%1未能判定：%2";

// A stored content that cannot be read. %1: the parser's words, or the field, or the version.
inline constexpr std::string_view kNotJson = "证书内容不是有效的 JSON：%1";
inline constexpr std::string_view kNewerVersion = "证书内容的版本 %1 高于本程序能读的版本";
inline constexpr std::string_view kBadField = "证书内容的字段 %1 无效";

} // namespace threadreport::certificate_text
