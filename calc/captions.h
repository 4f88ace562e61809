#pragma once

// The captions, titles and fixed phrases that a person reads in more than one place: on the
// windows, in the text sheet and the summary table, in the legend of the command line, on the
// clipboard and on the printed page. Each text is written here once and read by all of them; a
// text that only the windows show is in the windows' catalogue (app/common/window_captions.h),
// one that only the text outputs show in report/captions.h. The names of the window's controls
// and the keys and values of CSV and JSON are data, not captions: they stay where they are
// defined.

#include <array>
#include <string_view>

namespace threadcalc::caption {

// The program's title: the window's caption and the first line of a text sheet.
inline constexpr std::string_view kTitle = "米制普通内螺纹参数计算";

// The main window's frames that the text sheet's groups take as their captions.
inline constexpr std::string_view kThreadFrame = "输入螺纹尺寸(牙形角60°代号：M)";
inline constexpr std::string_view kGradeFrame = "选择公差级别"; // also Combo4 itself
inline constexpr std::string_view kLimitsFrame = "内螺纹参数";
inline constexpr std::string_view kTappingFrame = "攻丝要素";
inline constexpr std::string_view kGaugeFrame = "螺纹规参数";

// The inputs.
inline constexpr std::string_view kDiameter = "公称直径";
inline constexpr std::string_view kPitch = "螺距";
inline constexpr std::string_view kWire = "选择实际三针";
inline constexpr std::string_view kPositionPair = "H/G";

// The limits of the internal thread.
inline constexpr std::string_view kMajorAtLeast = "大径D:≥";
inline constexpr std::string_view kPitchDiameterD2 = "中径D2";
inline constexpr std::string_view kMinor = "小径";

// The tapping elements.
inline constexpr std::string_view kTapDrill = "底孔直径";
inline constexpr std::string_view kDrilledDepth = "底孔深度";
inline constexpr std::string_view kThreadedDepth = "螺孔深度";
inline constexpr std::string_view kProfileHeight = "牙形高度";
inline constexpr std::string_view kTipWidth = "刀尖宽度";

// The gauges: the row captions shared by GO and NOT GO, and each box's own name.
inline constexpr std::string_view kGoGauge = "螺通规";
inline constexpr std::string_view kNotGoGauge = "螺止规";
inline constexpr std::string_view kMajor = "大径";
inline constexpr std::string_view kPitchDiameter = "中径";
inline constexpr std::string_view kThreeWire = "三针M值";
inline constexpr std::string_view kWear = "磨损尺寸";
inline constexpr std::string_view kMinorAtMost = "小径:≤";
inline constexpr std::string_view kTotalLength = "塞规总长";
inline constexpr std::string_view kGoPitch = "通规中径";
inline constexpr std::string_view kNotGoPitch = "止规中径";

// The formula rows: the row captions, the signs and factors of the terms, and each term box's
// own name.
inline constexpr std::string_view kGoMajorRow = "通规大径=D";
inline constexpr std::string_view kGoPitchRow = "通规中径=D2";
inline constexpr std::string_view kNotGoMajorRow = "止规大径=D2";
inline constexpr std::string_view kNotGoPitchRow = "止规中径=D2";
inline constexpr std::string_view kPlusEI = "+EI";
inline constexpr std::string_view kPlusZPL = "+ZPL";
inline constexpr std::string_view kPlusTPL = "+TPL";
inline constexpr std::string_view kPlusHalfTPL = "+0.5*TPL";
inline constexpr std::string_view kPlusTD2 = "+TD2";
inline constexpr std::string_view kPlusOneAndHalfTPL = "+1.5*TPL";
inline constexpr std::string_view kPlusTwoF1 = "+2*F1";

// The inputs as the copied table names them.
inline constexpr std::string_view kGrade = "公差级别";
inline constexpr std::string_view kPosition = "公差带位置";
inline constexpr std::string_view kWireDiameter = "三针直径";

// The inspection window, its record and the tolerance-zone picture. 实测值, 中径E and 磨损极限 are
// also the captions of the text sheet's inspection block, and 注意 heads the warning of a run.
inline constexpr std::string_view kMeasured = "实测值";
inline constexpr std::string_view kGo = "通规";
inline constexpr std::string_view kNotGo = "止规";
inline constexpr std::string_view kUpperLimit = "上限";
inline constexpr std::string_view kLowerLimit = "下限";
inline constexpr std::string_view kWearLimit = "磨损极限";
inline constexpr std::string_view kThreeWireUpperLimit = "M值上限";
inline constexpr std::string_view kThreeWireLowerLimit = "M值下限";
inline constexpr std::string_view kThreeWireWearLimit = "M值磨损极限";
inline constexpr std::string_view kDecisionRule = "判定规则";
inline constexpr std::string_view kRecordFrame = "检验记录";
inline constexpr std::string_view kInspector = "检验员";
inline constexpr std::string_view kTemperature = "温度";
inline constexpr std::string_view kUncertainty = "扩展不确定度";
inline constexpr std::string_view kZonePicture = "公差带图";
inline constexpr std::string_view kThread = "螺纹";
inline constexpr std::string_view kNote = "注意";
inline constexpr std::string_view kMeasuredE = "实测中径";
inline constexpr std::string_view kPitchDiameterE = "中径E";
inline constexpr std::string_view kZoneThread = "内螺纹 D2";
inline constexpr std::string_view kZoneWear = "磨损";
inline constexpr std::string_view kZoneAxis = "µm，0 = D2";
// The unit after a gauge's name over the view of that gauge alone ("通规 µm").
inline constexpr std::string_view kZoneGaugeUnit = "µm";
// Before the count of equal readings that share one label in a gauge's view ("9.0410 ×3").
inline constexpr std::string_view kZoneTimes = "×";

// The gauge register: a gauge's status and due state, and the headings of the list of gauges,
// which the register window and the register's command line both show. 检验记录 also names the
// history table, and 结论 heads the text sheet's inspection verdict as well.
inline constexpr std::string_view kInService = "在用";
inline constexpr std::string_view kRetired = "停用";
inline constexpr std::string_view kOverdue = "超期";
inline constexpr std::string_view kDueSoon = "到期";
// A gauge whose latest record in force rejects it, until it is retired or passes again.
inline constexpr std::string_view kRejectedStatus = "不合格";
inline constexpr std::string_view kRejectedDue = "不合格，待处理";
inline constexpr std::string_view kStatus = "状态";
inline constexpr std::string_view kGaugeId = "编号";
inline constexpr std::string_view kGauge = "量规";
inline constexpr std::string_view kLastInspection = "上次检验";
inline constexpr std::string_view kVerdict = "结论";
inline constexpr std::string_view kNextDue = "下次检定";
inline constexpr std::string_view kDue = "到期"; // the heading of the due state
inline constexpr std::string_view kPredictedWear = "预计到达磨损极限";
// The headings of the list of gauges, in the window and in the command line's text.
inline constexpr std::array<std::string_view, 9> kGaugeListHeadings = {
    kGaugeId, kThread, kGauge, kStatus, kLastInspection, kVerdict, kNextDue, kDue, kPredictedWear};
inline constexpr std::string_view kHistoryPitchDiameters = "中径 E";
inline constexpr std::string_view kNoInspections = "尚无检验记录";

} // namespace threadcalc::caption
