#pragma once

// The texts of the uncertainty evaluation and the decision rules: the names of the budget's
// lines, the verdicts that a guard band adds, the rules' names, and the messages with which the
// inputs of a budget or a wire certificate are refused. Codes stay in the core; these turn them
// into what a person reads.

#include "calc/measurement_setup.h"
#include "calc/uncertainty.h"

#include <string_view>

namespace threadcalc::caption {

constexpr std::string_view budgetCaption(BudgetQuantity quantity) {
    switch (quantity) {
    case BudgetQuantity::Instrument:
        return "测量仪器";
    case BudgetQuantity::Resolution:
        return "分辨力";
    case BudgetQuantity::Repeatability:
        return "重复性";
    case BudgetQuantity::Wire:
        return "三针直径";
    case BudgetQuantity::Pitch:
        return "螺距";
    case BudgetQuantity::HalfAngle:
        return "牙型半角";
    case BudgetQuantity::Temperature:
        return "温度差";
    case BudgetQuantity::Expansion:
        return "线膨胀系数";
    case BudgetQuantity::Deformation:
        return "接触变形";
    }
    return {};
}

// What a line of the budget holds: its standard uncertainty times its sensitivity coefficient, as
// the legend of the CSV columns says it.
constexpr std::string_view budgetMeaning(BudgetQuantity quantity) {
    switch (quantity) {
    case BudgetQuantity::Instrument:
        return "测量仪器的扩展不确定度除以其包含因子";
    case BudgetQuantity::Resolution:
        return "分辨力 d/√12";
    case BudgetQuantity::Repeatability:
        return "各读数 E 的标准差 s/√n（自由度 n−1），给出重复性 S 时为 S/√n";
    case BudgetQuantity::Wire:
        return "三针检定直径的扩展不确定度的 3/2";
    case BudgetQuantity::Pitch:
        return "(√3/2)·u(P)";
    case BudgetQuantity::HalfAngle:
        return "|2√3·w − 2P|（每弧度）乘 u(α/2)";
    case BudgetQuantity::Temperature:
        return "E 乘钢的线膨胀系数乘 u(Δt)";
    case BudgetQuantity::Expansion:
        return "E 乘 |t − 20 °C| 乘线膨胀系数之差的标准不确定度";
    case BudgetQuantity::Deformation:
        return "0.2·A2/√3（半宽为 A2 的 20% 的矩形分布）";
    }
    return {};
}

// The text output's table of the budget and its rows.
inline constexpr std::string_view kUncertaintyEvaluation = "不确定度评定";
inline constexpr std::string_view kBudgetContribution = "贡献/µm";
inline constexpr std::string_view kBudgetDof = "自由度";
inline constexpr std::string_view kInfiniteDof = "∞";
inline constexpr std::string_view kCombinedUncertainty = "合成标准不确定度 u_c/µm";
inline constexpr std::string_view kEffectiveDof = "有效自由度 ν_eff";
inline constexpr std::string_view kCoverageFactor = "包含因子 k";
inline constexpr std::string_view kExpandedUncertainty = "扩展不确定度 U/mm";
inline constexpr std::string_view kUserGivenU = "U 由用户给出";
inline constexpr std::string_view kCertifiedWire = "三针检定直径/mm";
inline constexpr std::string_view kCertifiedWireLimits = "M值上限/下限/磨损极限";
inline constexpr std::string_view kLeadAngleCorrection = "导程角修正/µm";
inline constexpr std::string_view kDeformationCorrection = "测力修正 A2/µm";
inline constexpr std::string_view kPitchDiameterPlusU = "E+U（对上限）";
inline constexpr std::string_view kPitchDiameterMinusU = "E−U（对磨损极限）";

} // namespace threadcalc::caption

namespace threadcalc::message {

// "{input} 应在 {min} 到 {max} {unit}之间" ("{max} 之间" without a Chinese unit), or with a
// lower bound not included "{input} 应大于 {min} 且不超过 {max} {unit}".
inline constexpr std::string_view kRangeFrom = " 应在 ";
inline constexpr std::string_view kRangeTo = " 到 ";
inline constexpr std::string_view kRangeEnd = "之间";
inline constexpr std::string_view kAbove = " 应大于 ";
inline constexpr std::string_view kNotBeyond = " 且不超过 ";
inline constexpr std::string_view kMillimetres = "毫米";
inline constexpr std::string_view kNewtons = "N";
inline constexpr std::string_view kArcminutes = "角分";
inline constexpr std::string_view kDegreesCelsius = "°C";
inline constexpr std::string_view kKelvins = "K";
// "{input}：小数点请用“.”" for a number typed with a decimal comma.
inline constexpr std::string_view kAfterInput = "：";
// "{input} 应为 a、b 或 c".
inline constexpr std::string_view kOneOf = " 应为 ";
inline constexpr std::string_view kListSeparator = "、";
inline constexpr std::string_view kLastSeparator = " 或 ";
// "保护带判定需要不确定度：请给出 {instrument} 或 {uncertainty}".
inline constexpr std::string_view kGuardNeedsUncertainty = "保护带判定需要不确定度：请给出 ";
// "零测力三针需要测量力 {force}".
inline constexpr std::string_view kZeroForceNeedsForce = "零测力三针需要测量力 ";
// "{input} 属于不确定度评定，需同时给出 {instrument}".
inline constexpr std::string_view kBudgetNeedsInstrument = " 属于不确定度评定，需同时给出 ";
// "{input} 与三针直径相差应不超过 0.01 毫米".
inline constexpr std::string_view kCertifiedWireFar = " 与三针直径相差应不超过 0.01 毫米";

} // namespace threadcalc::message

namespace threadcalc::caption {

// The caption of each input of the measurement setup, as the inspection window shows it beside
// its box and the legend of batch columns names it.
constexpr std::string_view setupInputCaption(SetupInput input) {
    switch (input) {
    case SetupInput::Decision:
        return "判定方式";
    case SetupInput::WireDiameter:
        return "三针检定直径 (mm)";
    case SetupInput::WireU:
        return "三针 U (mm, k=2)";
    case SetupInput::WireConvention:
        return "三针检定方式";
    case SetupInput::Force:
        return "测量力 (N)";
    case SetupInput::WireMaterial:
        return "三针材料";
    case SetupInput::GaugeMaterial:
        return "塞规材料";
    case SetupInput::InstrumentU:
        return "仪器 U (mm)";
    case SetupInput::InstrumentK:
        return "仪器 k";
    case SetupInput::Resolution:
        return "分辨力 (mm)";
    case SetupInput::Repeatability:
        return "重复性标准差 (mm)";
    case SetupInput::PitchU:
        return "螺距 u (mm)";
    case SetupInput::HalfAngleU:
        return "牙型半角 u (′)";
    case SetupInput::Temperature:
        return "塞规温度 (°C)";
    case SetupInput::TemperatureU:
        return "温度差 u (K)";
    }
    return {};
}

// The unit of each input of the measurement setup as the legend of batch columns gives it; empty
// for a choice or a pure number.
constexpr std::string_view setupInputUnit(SetupInput input) {
    switch (input) {
    case SetupInput::WireDiameter:
    case SetupInput::WireU:
    case SetupInput::InstrumentU:
    case SetupInput::Resolution:
    case SetupInput::Repeatability:
    case SetupInput::PitchU:
        return "mm";
    case SetupInput::Force:
        return "N";
    case SetupInput::HalfAngleU:
        return "′";
    case SetupInput::Temperature:
        return "°C";
    case SetupInput::TemperatureU:
        return "K";
    case SetupInput::Decision:
    case SetupInput::WireConvention:
    case SetupInput::WireMaterial:
    case SetupInput::GaugeMaterial:
    case SetupInput::InstrumentK:
        return "";
    }
    return {};
}

// What each input of the measurement setup means, for the help of options and the legend of
// batch columns.
constexpr std::string_view setupInputMeaning(SetupInput input) {
    switch (input) {
    case SetupInput::Decision:
        return "判定规则：simple（简单判定）、guarded（保护带判定）或 non-binary（非二元判定）；"
               "缺省时有不确定度为保护带判定，否则为简单判定";
    case SetupInput::WireDiameter:
        return "三针的检定直径，单位 mm，与三针直径相差不超过 0.01；缺省为三针直径";
    case SetupInput::WireU:
        return "三针检定直径的扩展不确定度（k=2），单位 mm，0 到 0.01";
    case SetupInput::WireConvention:
        return "三针的检定方式：functional（在测量力下检定，缺省）或 zero-force（零测力检定，"
               "按测量力修正接触变形）";
    case SetupInput::Force:
        return "测量力，单位 N，大于 0 且不超过 50；零测力三针必须给出";
    case SetupInput::WireMaterial:
        return "三针材料：steel（钢，缺省）或 carbide（硬质合金）";
    case SetupInput::GaugeMaterial:
        return "螺纹塞规材料：steel（钢，缺省）或 carbide（硬质合金）";
    case SetupInput::InstrumentU:
        return "测量仪器的扩展不确定度，单位 mm，大于 0 且不超过 0.1；给出时评定不确定度";
    case SetupInput::InstrumentK:
        return "测量仪器证书的包含因子，1 到 10，缺省 2";
    case SetupInput::Resolution:
        return "测量仪器的分辨力，单位 mm，0 到 0.01";
    case SetupInput::Repeatability:
        return "以往研究得到的重复性标准差，单位 mm，0 到 0.1；缺省由各读数求得";
    case SetupInput::PitchU:
        return "螺距的标准不确定度，单位 mm，0 到 0.1";
    case SetupInput::HalfAngleU:
        return "牙型半角的标准不确定度，单位角分，0 到 60";
    case SetupInput::Temperature:
        return "螺纹塞规的温度，单位 °C，-10 到 50，缺省 20";
    case SetupInput::TemperatureU:
        return "螺纹塞规与仪器温度差的标准不确定度，单位 K，0 到 10";
    }
    return {};
}

} // namespace threadcalc::caption
