#pragma once

// The windows' own texts: every caption, tooltip, message and fixed phrase that only the three
// windows, their printed pages and their PDF show. Texts that the text outputs or the command
// line show as well live in the core's catalogue ("calc/captions.h") and are written there once.
// The windows' font is made from this catalogue, the core's and the other catalogues that the
// windows draw from (app/common/font/window_font.cmake), so a text moved between them keeps its
// glyphs.
//
// The namespace also sees the core's captions, so that the windows name every text they show
// caption::kName, whichever of the two catalogues holds it.

#include "calc/captions.h"

#include <string_view>

namespace threadcalc::gui::caption {

using namespace threadcalc::caption;

// The main window's frames.
inline constexpr std::string_view kSheetFrame = "可输入任意参数计算--内螺纹及螺纹塞规尺寸";
inline constexpr std::string_view kWireFrame = "三针直径计算";
inline constexpr std::string_view kCommandsFrame = "命令";

// The wire-size helper.
inline constexpr std::string_view kEnterPitch = "输入螺距";
inline constexpr std::string_view kPitchUnit = "mm/牙";
inline constexpr std::string_view kTheoreticalWire = "计算理论三针";

// The inputs.
inline constexpr std::string_view kWireRule = "实际三针≥理论三针";
inline constexpr std::string_view kWireTip = "选择的实际三针直径要≥理论三针直径";
inline constexpr std::string_view kPositionH = "公差带位置H";
inline constexpr std::string_view kPositionG = "公差带位置G";

// The limits of the internal thread.
inline constexpr std::string_view kPitchDiameterUpper = "中径D2上偏差";
inline constexpr std::string_view kPitchDiameterLower = "中径D2下偏差";
inline constexpr std::string_view kMinorUpper = "小径上偏差";
inline constexpr std::string_view kMinorLower = "小径下偏差";

// The command buttons.
inline constexpr std::string_view kClear = "先清除";
inline constexpr std::string_view kCalculate = "后计算";
inline constexpr std::string_view kPrint = "再打印";

// The gauges: the row captions shared by GO and NOT GO, and each box's own name.
inline constexpr std::string_view kHandle = "手柄直径";
inline constexpr std::string_view kGoEnd = "通端长度";
inline constexpr std::string_view kNotGoEnd = "止端长度";
inline constexpr std::string_view kGoMajor = "通规大径";
inline constexpr std::string_view kGoMajorTolerance = "通规大径公差";
inline constexpr std::string_view kGoPitchTolerance = "通规中径公差";
inline constexpr std::string_view kGoThreeWire = "通规三针M值";
inline constexpr std::string_view kGoWear = "通规磨损尺寸";
inline constexpr std::string_view kGoMinor = "通规小径:≤";
inline constexpr std::string_view kNotGoMajor = "止规大径";
inline constexpr std::string_view kNotGoMajorTolerance = "止规大径公差";
inline constexpr std::string_view kNotGoPitchTolerance = "止规中径公差";
inline constexpr std::string_view kNotGoThreeWire = "止规三针M值";
inline constexpr std::string_view kNotGoWear = "止规磨损尺寸";
inline constexpr std::string_view kNotGoMinor = "止规小径:≤";
inline constexpr std::string_view kSketch = "螺纹塞规简图";

// The formula rows: each term box's own name.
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

// The main window's title after a run, where the window manager draws it: %1 the title, %2 the
// thread's designation ("M10×1.5"), %3 whether ISO 261 lists the thread.
inline constexpr std::string_view kTitleOfRun = "%1 — %2 %3";

// The main window's commands beyond its buttons, and what it says about them.
inline constexpr std::string_view kCopySheet = "复制计算结果";
inline constexpr std::string_view kSavePdf = "另存为 PDF…";
inline constexpr std::string_view kPrintAction = "打印";
inline constexpr std::string_view kOpenRegister = "量规台账…";
inline constexpr std::string_view kCopyTip = "复制最近一次完成的计算结果";
inline constexpr std::string_view kNothingToCopyTip = "尚无完成的计算，没有可复制的结果";

// The zoom of a window.
inline constexpr std::string_view kZoomIn = "放大";
inline constexpr std::string_view kZoomOut = "缩小";
inline constexpr std::string_view kActualSize = "实际大小";

// Printing and saving as PDF, in every window.
inline constexpr std::string_view kSavePdfTitle = "另存为 PDF";
inline constexpr std::string_view kPdfFiles = "PDF 文件 (*.pdf)";
inline constexpr std::string_view kOk = "确定";
inline constexpr std::string_view kSaveFailed = "保存失败";
inline constexpr std::string_view kNoPrinter = "未找到可用的打印机";
inline constexpr std::string_view kPrintFailed = "打印失败";
inline constexpr std::string_view kPrintServerSilent = "打印服务器 %1 没有响应"; // %1: the server
// Why a PDF was not saved, beside the causes of a failed write ("report/file_messages.h").
inline constexpr std::string_view kCannotMakePdf = "无法生成 PDF";

// The footer of the printed page.
inline constexpr std::string_view kNotCalculated = "尚未计算";
inline constexpr std::string_view kFooterWire = "三针";
inline constexpr std::string_view kStaleResults = "（结果不是按当前输入计算的）";
inline constexpr std::string_view kFooterWireWarning = "注意：三针直径不适合该螺距，三针M值不可用";

// The inspection window, its record and the tolerance-zone picture.
inline constexpr std::string_view kInspectionWindow = "螺纹塞规检验";
inline constexpr std::string_view kInspectionAction = "螺纹塞规检验…";
inline constexpr std::string_view kInspectButton = "检验…";
inline constexpr std::string_view kInspectTip = "打开螺纹塞规检验窗口 (Ctrl+I)";
inline constexpr std::string_view kRunInspected = "检验对象";
inline constexpr std::string_view kCalculateFirst = "请先计算";
inline constexpr std::string_view kMeasuredBy = "测量方式";
inline constexpr std::string_view kReadingsHint = "每行一个读数，或用 ; 分隔";
inline constexpr std::string_view kPitchUpperLimit = "中径上限";
inline constexpr std::string_view kPitchLowerLimit = "中径下限";
inline constexpr std::string_view kPitchWearLimit = "中径磨损极限";
inline constexpr std::string_view kReadingPitchDiameters = "各读数中径";
// One line of 各读数中径: %1 the reading as typed, %2 its pitch diameter E.
inline constexpr std::string_view kReadingToPitchDiameter = "%1 → %2";
inline constexpr std::string_view kMeanPitchDiameter = "平均中径";
inline constexpr std::string_view kSmallestPitchDiameter = "最小中径";
inline constexpr std::string_view kLargestPitchDiameter = "最大中径";
inline constexpr std::string_view kJudgement = "判定";
// The number of each gauge of the record, in the register's sense: the GO plug's and the NOT GO
// plug's.
inline constexpr std::string_view kGaugeNumber = "量规编号";
inline constexpr std::string_view kGoNumber = "通规编号";
inline constexpr std::string_view kNotGoNumber = "止规编号";
inline constexpr std::string_view kDate = "日期";
inline constexpr std::string_view kTemperatureCaption = "温度 (°C)";
inline constexpr std::string_view kInstrument = "测量仪器";
inline constexpr std::string_view kUncertaintyCaption = "扩展不确定度 U (mm)";
inline constexpr std::string_view kUncertaintyU = "扩展不确定度 U";
inline constexpr std::string_view kUncertaintyHint = "空为简单判定";
inline constexpr std::string_view kRemarks = "备注";
// The certificate's fields of the record: the customer, the item and its condition on receipt,
// the room's humidity and the checker.
inline constexpr std::string_view kCustomer = "委托单位";
inline constexpr std::string_view kMaker = "制造厂";
inline constexpr std::string_view kSerial = "出厂编号";
inline constexpr std::string_view kCondition = "接收状态";
inline constexpr std::string_view kHumidity = "相对湿度";
inline constexpr std::string_view kHumidityCaption = "相对湿度 (%)";
inline constexpr std::string_view kChecker = "核验员";
// The reference standards of the inspection, chosen from the register's: a wire set for the run's
// wire and an instrument, or none.
inline constexpr std::string_view kWireStandard = "三针标准";
inline constexpr std::string_view kInstrumentStandard = "测量仪器标准";
inline constexpr std::string_view kNoStandard = "不用";
// One choice: %1 the standard's number, %2 its value ("0.8661 mm", "U 0.0006 mm").
inline constexpr std::string_view kStandardChoice = "%1  %2";
inline constexpr std::string_view kStandardDiameter = "%1 mm";
inline constexpr std::string_view kStandardU = "U %1 mm";
inline constexpr std::string_view kZonePictureEmpty = "公差带图：请先计算";
// The tabs over the inspection window's tolerance-zone picture: every zone on one scale, and the
// view of each measured gauge on its own.
inline constexpr std::string_view kZoneOverviewTab = "总览";
inline constexpr std::string_view kZoneGaugesTab = "各量规";
inline constexpr std::string_view kPrintRecord = "打印检验记录";
inline constexpr std::string_view kCopyRecord = "复制检验记录";
inline constexpr std::string_view kRecordTitle = "螺纹塞规检验记录";
// The certificate of each judged gauge, from the inspection window (a draft, not yet saved) and
// from a record of the 台账 window's history.
inline constexpr std::string_view kPrintCertificateDraft = "打印证书草稿";
inline constexpr std::string_view kSaveCertificateDraftPdf = "保存证书草稿 PDF…";
inline constexpr std::string_view kPrintCertificate = "打印证书…";
inline constexpr std::string_view kSaveCertificatePdf = "保存证书 PDF…";
inline constexpr std::string_view kNoCertificateToPrint = "没有已判定的量规，没有可打印的证书";
inline constexpr std::string_view kNoCertificateNumber = "该检验记录没有证书编号";
// 批准… in the 台账 window's history: who approves the certificate, and when. %1 the certificate's
// number, %2 the approver, %3 the date.
inline constexpr std::string_view kApproveCertificate = "批准…";
inline constexpr std::string_view kApproveTitle = "批准证书 %1";
inline constexpr std::string_view kApprover = "批准人";
inline constexpr std::string_view kApprovalDate = "批准日期";
inline constexpr std::string_view kApprove = "批准";
inline constexpr std::string_view kApprovedCertificate = "证书 %1 已由 %2 于 %3 批准";
inline constexpr std::string_view kRecordFields = "记录";
// The record's temperature and uncertainty with their units; %1 the value as typed.
inline constexpr std::string_view kValueInDegreesCelsius = "%1 °C";
inline constexpr std::string_view kValueInMillimetres = "%1 mm";
inline constexpr std::string_view kIndex = "序号";
inline constexpr std::string_view kMeasuredM = "实测M值";
inline constexpr std::string_view kInspectorSignature = "检验员签字";
inline constexpr std::string_view kReview = "审核";
// Under each page of the record: %1 the page, %2 the number of pages.
inline constexpr std::string_view kPageOfPages = "第 %1 页 共 %2 页";

// 保存到台账, and what it says when it saves nothing. %1 is a gauge number, or a box's caption
// (通规编号); %2 a thread designation, or the kind of gauge; %3 the other thread, or the kind.
inline constexpr std::string_view kSaveToRegister = "保存到台账";
inline constexpr std::string_view kEnterGaugeNumberToSave = "请输入%1，以便保存到台账";
inline constexpr std::string_view kNoReadingsToSave = "没有读数，没有可保存的检验";
inline constexpr std::string_view kOneNumberForTwoGauges = "通规和止规不能用同一个编号 %1";
inline constexpr std::string_view kAddGaugeQuestion =
    "台账中没有量规 %1。把它作为 %2 的%3加入台账，并保存本次检验？";
// Two new gauges: %1 the GO plug's number, %2 the NOT GO plug's, %3 the thread.
inline constexpr std::string_view kAddGaugesQuestion =
    "台账中没有量规 %1 和 %2。把它们作为 %3 的通规和止规加入台账，并保存本次检验？";
inline constexpr std::string_view kGaugeOfOtherThread = "量规 %1 的螺纹为 %2，与本次检验的 %3 不同";
inline constexpr std::string_view kGaugeOfOtherKind = "量规 %1 是%2，不是%3";
inline constexpr std::string_view kNotSavedToRegister = "没有保存到台账：";
// Before the refusal of one of the two gauges saved together: %1 通规 or 止规, %2 its number.
inline constexpr std::string_view kRefusedGauge = "%1 %2：";
// A save, confirmed beside its button: %1 each record, "12（G-001）", with its number and its
// gauge's, "、" between two. The same record saved again is refused with its numbers.
inline constexpr std::string_view kSavedToRegister = "已保存：检验记录 %1";
inline constexpr std::string_view kSavedRecordOfGauge = "%1（%2）";
inline constexpr std::string_view kBetweenRecords = "、";
inline constexpr std::string_view kLastSavedRecord = "上次保存到台账的记录";
inline constexpr std::string_view kRecordAlreadySaved = "该检验记录已保存（记录 %1）";

// The gauge register's window: its filters, the list's and the history table's captions, and
// the chart's. The list's headings and a gauge's status and due state are the core's, which the
// register's command line prints as well.
inline constexpr std::string_view kRegisterWindow = "量规台账";
inline constexpr std::string_view kAll = "全部";
inline constexpr std::string_view kByStatus = "按状态筛选";
inline constexpr std::string_view kByThread = "按螺纹筛选";
inline constexpr std::string_view kRefresh = "刷新";
inline constexpr std::string_view kRegisterMessage = "台账消息";
inline constexpr std::string_view kGaugeList = "量规列表";
inline constexpr std::string_view kReadings = "读数";
inline constexpr std::string_view kCorrection = "更正";
inline constexpr std::string_view kGaugeCount = "共 %1 个量规";      // %1: the number of gauges
inline constexpr std::string_view kCorrects = "更正记录 %1";         // %1: the corrected record
inline constexpr std::string_view kCorrectedBy = "已由记录 %1 更正"; // %1: the correcting record
inline constexpr std::string_view kWearChart = "中径随时间的变化";
// The chart's vertical axis: each E as its deviation from the basic pitch diameter.
inline constexpr std::string_view kMicrometres = "µm";
// The search over the list, and the count of what the filters let through: %1 the gauges of the
// register, %2 those shown.
inline constexpr std::string_view kSearch = "搜索";
inline constexpr std::string_view kSearchHint = "编号、螺纹或附注";
inline constexpr std::string_view kGaugeCountShown = "共 %1 个量规，显示 %2 个";
inline constexpr std::string_view kHistoryTab = "检验历史";
inline constexpr std::string_view kHistoryInstrument = "仪器";
inline constexpr std::string_view kHistoryNote = "附注";
// What the window does with the chosen gauge and the register.
inline constexpr std::string_view kRetireGauge = "停用…";
inline constexpr std::string_view kAddGaugeButton = "新增量规…";
inline constexpr std::string_view kExportCsv = "导出 CSV…";
inline constexpr std::string_view kPrintDueList = "打印到期清单";
// 停用…: %1 the gauge's number.
inline constexpr std::string_view kRetireTitle = "停用量规 %1";
inline constexpr std::string_view kRetireDate = "停用日期";
inline constexpr std::string_view kRetireReason = "停用原因";
inline constexpr std::string_view kGaugeRetired = "已停用量规 %1";
// 新增量规….
inline constexpr std::string_view kAddGaugeTitle = "新增量规";
inline constexpr std::string_view kNominalDiameter = "公称直径 d (mm)";
inline constexpr std::string_view kPitchOfThread = "螺距 P (mm)";
inline constexpr std::string_view kToleranceGrade = "公差等级";
inline constexpr std::string_view kTolerancePosition = "公差带位置";
inline constexpr std::string_view kUsualWire = "常用三针 (mm)";
inline constexpr std::string_view kIntervalMonths = "检定周期（月）";
inline constexpr std::string_view kGaugeAdded = "已加入量规 %1";
// 导出 CSV…: %1 in the file name is today's date, %1 of the message the file.
inline constexpr std::string_view kExportTitle = "导出台账";
inline constexpr std::string_view kExportFileName = "台账导出-%1.csv";
inline constexpr std::string_view kCsvFiles = "CSV 文件 (*.csv)";
inline constexpr std::string_view kExported = "已导出到 %1";
inline constexpr std::string_view kExportFailed = "导出失败：%1";
// The printed due list: its title, the register (%1) and the day (%1) it was printed.
inline constexpr std::string_view kDueListTitle = "量规到期清单";
inline constexpr std::string_view kDueListRegister = "台账：%1";
inline constexpr std::string_view kDueListDate = "日期：%1";
inline constexpr std::string_view kNoDueGauges = "没有超期或到期的量规";

// While the register's program reads or saves, and what the windows say when that program cannot
// answer. Its own refusals and failures reach the user in its own words.
inline constexpr std::string_view kReadingRegister = "正在读取台账…";
// 检查台账 and 备份台账…, which the register's program does; %1 in the file name is today's date.
inline constexpr std::string_view kCheckRegister = "检查台账";
inline constexpr std::string_view kBackUpRegister = "备份台账…";
inline constexpr std::string_view kBackUpTitle = "备份台账";
inline constexpr std::string_view kBackupFileName = "台账备份-%1.sqlite";
inline constexpr std::string_view kBackupFiles = "SQLite 台账 (*.sqlite)";
inline constexpr std::string_view kSavingToRegister = "正在保存到台账…";
inline constexpr std::string_view kCancel = "取消";
inline constexpr std::string_view kRegisterReadCancelled = "已取消读取台账";
// %1: why the program could not start, as the system says it.
inline constexpr std::string_view kCannotStartRegister =
    "无法启动台账程序 thread-sheet-register：%1";
// %1: the exit status.
inline constexpr std::string_view kRegisterEndedWithoutAnswer =
    "台账程序没有回答就退出了（退出状态 %1）";
inline constexpr std::string_view kRegisterCrashed = "台账程序意外终止";
inline constexpr std::string_view kRegisterAnswerUnreadable = "台账程序的回答无法读取";

// The inspection window's 不确定度 panel: the decision rule, the wire certificate and the inputs
// of the budget, and the budget it shows for each gauge.
inline constexpr std::string_view kUncertaintyPanel = "不确定度";
inline constexpr std::string_view kDecisionByUncertainty = "缺省（有 U 时保护带判定）";
inline constexpr std::string_view kSimpleDecision = "简单判定";
inline constexpr std::string_view kGuardedDecision = "保护带判定";
inline constexpr std::string_view kNonBinaryDecision = "非二元判定";
inline constexpr std::string_view kFunctionalWire = "在测量力下检定";
inline constexpr std::string_view kZeroForceWire = "零测力检定";
inline constexpr std::string_view kSteel = "钢";
inline constexpr std::string_view kCarbide = "硬质合金";
inline constexpr std::string_view kSetupInputsTab = "输入";
inline constexpr std::string_view kBudgetTable = "不确定度评定表";
inline constexpr std::string_view kBudgetHint = "给出仪器 U 时评定不确定度";
// A value compared with a limit: %1 the value, %2 the limit's caption, %3 the limit.
inline constexpr std::string_view kComparedWith = "%1（%2 %3）";
// The rules of two gauges judged under different U: "通规：保护带判定 U=0.0039；止规：…".
inline constexpr std::string_view kRuleSeparator = "；";

} // namespace threadcalc::gui::caption
