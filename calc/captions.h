#pragma once

// Every caption, title and fixed phrase that a person reads: on the window, in the text sheet and
// the summary table, in the legend of the command line, on the clipboard and on the printed page.
// Each text is written here once and read by all of them. The names of the window's controls and
// the keys and values of CSV and JSON are data, not captions: they stay where they are defined.

#include <array>
#include <string_view>

namespace threadcalc::caption {

// The program's title: the window's caption and the first line of a text sheet.
inline constexpr std::string_view kTitle = "米制普通内螺纹参数计算";

// The window's frames.
inline constexpr std::string_view kSheetFrame = "可输入任意参数计算--内螺纹及螺纹塞规尺寸";
inline constexpr std::string_view kWireFrame = "三针直径计算";
inline constexpr std::string_view kThreadFrame = "输入螺纹尺寸(牙形角60°代号：M)";
inline constexpr std::string_view kGradeFrame = "选择公差级别"; // also Combo4 itself
inline constexpr std::string_view kLimitsFrame = "内螺纹参数";
inline constexpr std::string_view kCommandsFrame = "命令";
inline constexpr std::string_view kTappingFrame = "攻丝要素";
inline constexpr std::string_view kGaugeFrame = "螺纹规参数";

// The wire-size helper.
inline constexpr std::string_view kEnterPitch = "输入螺距";
inline constexpr std::string_view kPitchUnit = "mm/牙";
inline constexpr std::string_view kTheoreticalWire = "计算理论三针";

// The inputs.
inline constexpr std::string_view kDiameter = "公称直径";
inline constexpr std::string_view kPitch = "螺距";
inline constexpr std::string_view kWireRule = "实际三针≥理论三针";
inline constexpr std::string_view kWire = "选择实际三针";
inline constexpr std::string_view kWireTip = "选择的实际三针直径要≥理论三针直径";
inline constexpr std::string_view kPositionH = "公差带位置H";
inline constexpr std::string_view kPositionG = "公差带位置G";
inline constexpr std::string_view kPositionPair = "H/G";

// The limits of the internal thread.
inline constexpr std::string_view kMajorAtLeast = "大径D:≥";
inline constexpr std::string_view kPitchDiameterD2 = "中径D2";
inline constexpr std::string_view kPitchDiameterUpper = "中径D2上偏差";
inline constexpr std::string_view kPitchDiameterLower = "中径D2下偏差";
inline constexpr std::string_view kMinor = "小径";
inline constexpr std::string_view kMinorUpper = "小径上偏差";
inline constexpr std::string_view kMinorLower = "小径下偏差";

// The command buttons.
inline constexpr std::string_view kClear = "先清除";
inline constexpr std::string_view kCalculate = "后计算";
inline constexpr std::string_view kPrint = "再打印";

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
inline constexpr std::string_view kHandle = "手柄直径";
inline constexpr std::string_view kGoEnd = "通端长度";
inline constexpr std::string_view kNotGoEnd = "止端长度";
inline constexpr std::string_view kGoMajor = "通规大径";
inline constexpr std::string_view kGoMajorTolerance = "通规大径公差";
inline constexpr std::string_view kGoPitch = "通规中径";
inline constexpr std::string_view kGoPitchTolerance = "通规中径公差";
inline constexpr std::string_view kGoThreeWire = "通规三针M值";
inline constexpr std::string_view kGoWear = "通规磨损尺寸";
inline constexpr std::string_view kGoMinor = "通规小径:≤";
inline constexpr std::string_view kNotGoMajor = "止规大径";
inline constexpr std::string_view kNotGoMajorTolerance = "止规大径公差";
inline constexpr std::string_view kNotGoPitch = "止规中径";
inline constexpr std::string_view kNotGoPitchTolerance = "止规中径公差";
inline constexpr std::string_view kNotGoThreeWire = "止规三针M值";
inline constexpr std::string_view kNotGoWear = "止规磨损尺寸";
inline constexpr std::string_view kNotGoMinor = "止规小径:≤";
inline constexpr std::string_view kSketch = "螺纹塞规简图";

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
inline constexpr std::string_view kGoMajorEI = "通规大径+EI";
inline constexpr std::string_view kGoMajorZPL = "通规大径+ZPL";
inline constexpr std::string_view kGoMajorTPL = "通规大径+TPL";
inline constexpr std::string_view kGoPitchEI = "通规中径+EI";
inline constexpr std::string_view kGoPitchZPL = "通规中径+ZPL";
inline constexpr std::string_view kGoPitchHalfTPL = "通规中径+0.5*TPL";
inline constexpr std::string_view kNotGoMajorEI = "止规大径+EI";
inline constexpr std::string_view kNotGoMajorTD2 = "止规大径+TD2";
inline constexpr std::string_view kNotGoMajorOneAndHalfTPL = "止规大径+1.5*TPL";
inline constexpr std::string_view kNotGoMajorTwoF1 = "止规大径+2*F1";
inline constexpr std::string_view kNotGoPitchEI = "止规中径+EI";
inline constexpr std::string_view kNotGoPitchTD2 = "止规中径+TD2";
inline constexpr std::string_view kNotGoPitchTPL = "止规中径+TPL";

// The window's commands beyond its buttons, and what it says about them.
inline constexpr std::string_view kCopySheet = "复制计算结果";
inline constexpr std::string_view kSavePdf = "另存为 PDF…";
inline constexpr std::string_view kPrintAction = "打印";
inline constexpr std::string_view kOpenRegister = "量规台账…";
inline constexpr std::string_view kSaveToRegister = "保存到台账";
inline constexpr std::string_view kCopyTip = "复制最近一次完成的计算结果";
inline constexpr std::string_view kNothingToCopyTip = "尚无完成的计算，没有可复制的结果";
inline constexpr std::string_view kSavePdfTitle = "另存为 PDF";
inline constexpr std::string_view kPdfFiles = "PDF 文件 (*.pdf)";
inline constexpr std::string_view kOk = "确定";
inline constexpr std::string_view kSaveFailed = "保存失败";
inline constexpr std::string_view kNoPrinter = "未找到可用的打印机";
inline constexpr std::string_view kPrintFailed = "打印失败";
inline constexpr std::string_view kPrintServerSilent = "打印服务器 %1 没有响应"; // %1: the server

// Why a PDF was not saved, beside the causes of a failed write ("report/file_messages.h").
inline constexpr std::string_view kCannotMakePdf = "无法生成 PDF";

// The zoom of the window.
inline constexpr std::string_view kZoomIn = "放大";
inline constexpr std::string_view kZoomOut = "缩小";
inline constexpr std::string_view kActualSize = "实际大小";

// The footer of the printed page.
inline constexpr std::string_view kNotCalculated = "尚未计算";
inline constexpr std::string_view kFooterWire = "三针";
inline constexpr std::string_view kStaleResults = "（结果不是按当前输入计算的）";
inline constexpr std::string_view kFooterWireWarning = "注意：三针直径不适合该螺距，三针M值不可用";

// The inputs as the copied table names them.
inline constexpr std::string_view kGrade = "公差级别";
inline constexpr std::string_view kPosition = "公差带位置";
inline constexpr std::string_view kWireDiameter = "三针直径";

// The inspection window, its record and the tolerance-zone picture. 实测值, 中径E and 磨损极限 are
// also the captions of the text sheet's inspection block, and 注意 heads the warning of a run.
inline constexpr std::string_view kMeasured = "实测值";
inline constexpr std::string_view kInspectionWindow = "螺纹塞规检验";
inline constexpr std::string_view kInspectionAction = "螺纹塞规检验…";
inline constexpr std::string_view kInspectButton = "检验…";
inline constexpr std::string_view kInspectTip = "打开螺纹塞规检验窗口 (Ctrl+I)";
inline constexpr std::string_view kGo = "通规";
inline constexpr std::string_view kNotGo = "止规";
inline constexpr std::string_view kRunInspected = "检验对象";
inline constexpr std::string_view kCalculateFirst = "请先计算";
inline constexpr std::string_view kMeasuredBy = "测量方式";
inline constexpr std::string_view kReadingsHint = "每行一个读数，或用 ; 分隔";
inline constexpr std::string_view kUpperLimit = "上限";
inline constexpr std::string_view kLowerLimit = "下限";
inline constexpr std::string_view kWearLimit = "磨损极限";
inline constexpr std::string_view kPitchUpperLimit = "中径上限";
inline constexpr std::string_view kPitchLowerLimit = "中径下限";
inline constexpr std::string_view kPitchWearLimit = "中径磨损极限";
inline constexpr std::string_view kThreeWireUpperLimit = "M值上限";
inline constexpr std::string_view kThreeWireLowerLimit = "M值下限";
inline constexpr std::string_view kThreeWireWearLimit = "M值磨损极限";
inline constexpr std::string_view kReadingPitchDiameters = "各读数中径";
inline constexpr std::string_view kMeanPitchDiameter = "平均中径";
inline constexpr std::string_view kSmallestPitchDiameter = "最小中径";
inline constexpr std::string_view kLargestPitchDiameter = "最大中径";
inline constexpr std::string_view kJudgement = "判定";
inline constexpr std::string_view kDecisionRule = "判定规则";
inline constexpr std::string_view kRecordFrame = "检验记录";
inline constexpr std::string_view kGaugeNumber = "量规编号";
inline constexpr std::string_view kInspector = "检验员";
inline constexpr std::string_view kDate = "日期";
inline constexpr std::string_view kTemperature = "温度";
inline constexpr std::string_view kTemperatureCaption = "温度 (°C)";
inline constexpr std::string_view kInstrument = "测量仪器";
inline constexpr std::string_view kUncertainty = "扩展不确定度";
inline constexpr std::string_view kUncertaintyCaption = "扩展不确定度 U (mm)";
inline constexpr std::string_view kUncertaintyU = "扩展不确定度 U";
inline constexpr std::string_view kUncertaintyHint = "空为简单判定";
inline constexpr std::string_view kRemarks = "备注";
inline constexpr std::string_view kZonePicture = "公差带图";
inline constexpr std::string_view kZonePictureEmpty = "公差带图：请先计算";
inline constexpr std::string_view kPrintRecord = "打印检验记录";
inline constexpr std::string_view kCopyRecord = "复制检验记录";
inline constexpr std::string_view kRecordTitle = "螺纹塞规检验记录";
inline constexpr std::string_view kThread = "螺纹";
inline constexpr std::string_view kRecordFields = "记录";
inline constexpr std::string_view kNote = "注意";
inline constexpr std::string_view kIndex = "序号";
inline constexpr std::string_view kMeasuredM = "实测M值";
inline constexpr std::string_view kMeasuredE = "实测中径";
inline constexpr std::string_view kPitchDiameterE = "中径E";
inline constexpr std::string_view kInspectorSignature = "检验员签字";
inline constexpr std::string_view kReview = "审核";
inline constexpr std::string_view kZoneThread = "内螺纹 D2";
inline constexpr std::string_view kZoneWear = "磨损";
inline constexpr std::string_view kZoneAxis = "µm，0 = D2";

// The gauge register's window: its filters, the list's headers, the history table's and the
// chart's captions. 检验记录 also names the history table, and 结论 heads the text sheet's
// inspection verdict as well. A gauge's status and due state are also the register's own texts,
// which its command line prints.
inline constexpr std::string_view kRegisterWindow = "量规台账";
inline constexpr std::string_view kAll = "全部";
inline constexpr std::string_view kInService = "在用";
inline constexpr std::string_view kRetired = "停用";
inline constexpr std::string_view kOverdue = "超期";
inline constexpr std::string_view kDueSoon = "到期";
inline constexpr std::string_view kStatus = "状态";
inline constexpr std::string_view kByStatus = "按状态筛选";
inline constexpr std::string_view kByThread = "按螺纹筛选";
inline constexpr std::string_view kRefresh = "刷新";
inline constexpr std::string_view kRegisterMessage = "台账消息";
inline constexpr std::string_view kGaugeList = "量规列表";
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
inline constexpr std::string_view kReadings = "读数";
inline constexpr std::string_view kHistoryPitchDiameters = "中径 E";
inline constexpr std::string_view kCorrection = "更正";
inline constexpr std::string_view kGaugeCount = "共 %1 个量规";      // %1: the number of gauges
inline constexpr std::string_view kCorrects = "更正记录 %1";         // %1: the corrected record
inline constexpr std::string_view kCorrectedBy = "已由记录 %1 更正"; // %1: the correcting record
inline constexpr std::string_view kWearChart = "中径随时间的变化";
inline constexpr std::string_view kNoInspections = "尚无检验记录";

// What 保存到台账 says when it saves nothing. %1 is the gauge number; %2 a thread designation, or
// the kind of gauge where the kind is said twice; %3 the other thread, or the kind.
inline constexpr std::string_view kEnterGaugeNumberToSave = "请输入量规编号，以便保存到台账";
inline constexpr std::string_view kNoReadingsToSave = "没有读数，没有可保存的检验";
inline constexpr std::string_view kBothGaugesRead =
    "台账中没有量规 %1；两个量规都有读数，请只填要加入台账的那个量规的读数";
inline constexpr std::string_view kAddGaugeQuestion =
    "台账中没有量规 %1。把它作为 %2 的%3加入台账，并保存本次检验？";
inline constexpr std::string_view kGaugeOfOtherThread = "量规 %1 的螺纹为 %2，与本次检验的 %3 不同";
inline constexpr std::string_view kNoReadingsOfGauge = "量规 %1 是%2，本次没有%2的读数";
inline constexpr std::string_view kNotSavedToRegister = "没有保存到台账：";

} // namespace threadcalc::caption
