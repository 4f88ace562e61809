/*
 * Holds the fixed Chinese wording of the certificate, section by section, and the error texts of
 * the --certificate command. The constants are UTF-8 views of literals, so they stay valid for the
 * whole run, and being inline they can be included in several sources. Texts with placeholders are
 * templates: a change of wording must keep each number and its meaning, because the code that
 * fills them relies on both.
 */
#pragma once

// The captions of the printed certificate (app/print/certificate_document.h). Placeholders are
// %1, %2, … in order. The words its content holds are "report/certificate_messages.h".

#include <string_view>

namespace threadcalc::gui::certificate_caption {

inline constexpr std::string_view kCertificateTitle = "螺纹塞规校准证书";
// Says that the certificate has not been saved to the ledger, so it must not appear on one that
// has.
inline constexpr std::string_view kDraftMark = "草稿 — 未保存到台账";
inline constexpr std::string_view kCertificateNumber = "证书编号";
inline constexpr std::string_view kPrintDate = "打印日期";

inline constexpr std::string_view kLabSection = "实验室";
inline constexpr std::string_view kLabName = "名称";
inline constexpr std::string_view kLabAddress = "地址";

inline constexpr std::string_view kItemSection = "委托单位与被校量规";
inline constexpr std::string_view kCustomer = "委托单位";
inline constexpr std::string_view kDesignation = "螺纹代号";
inline constexpr std::string_view kGaugeKind = "量规种类";
inline constexpr std::string_view kCertificateGaugeNumber = "量规编号";
inline constexpr std::string_view kMaker = "制造厂";
inline constexpr std::string_view kSerial = "出厂编号";
inline constexpr std::string_view kCondition = "接收时状态";
// The day of calibration and the day of issue are separate entries, as a certificate may be issued
// later than the measurement.
inline constexpr std::string_view kCalibrationDate = "校准日期";
inline constexpr std::string_view kIssueDate = "签发日期";

inline constexpr std::string_view kMethodSection = "校准方法与依据";
inline constexpr std::string_view kMethod = "校准方法";
inline constexpr std::string_view kCorrections = "修正";
inline constexpr std::string_view kToleranceSystem = "公差依据";

inline constexpr std::string_view kStandardsSection = "使用的测量标准";
inline constexpr std::string_view kStandardNumber = "编号";
inline constexpr std::string_view kStandardKind = "类别";
inline constexpr std::string_view kStandardCertificate = "证书编号";
inline constexpr std::string_view kStandardDue = "有效期至";
inline constexpr std::string_view kStandardValues = "定值";
inline constexpr std::string_view kWireSet = "三针";
inline constexpr std::string_view kInstrumentKind = "测量仪器";
inline constexpr std::string_view kOverdue = "（已到期）";
// A wire set: %1 the certified diameter, %2 its U, both mm; then the convention.
inline constexpr std::string_view kWireValues = "直径 %1 mm，U = %2 mm（k = 2），";
// One of the two conventions completes kWireValues, which ends in a comma and cannot stand alone.
// With 0.866 and 0.0005 the whole reads "直径 0.866 mm，U = 0.0005 mm（k = 2），测量力下定值". The factor 2 is
// fixed in that text, so the U put in must be the expanded one for k = 2.
inline constexpr std::string_view kFunctionalConvention = "测量力下定值";
// %1: the force in N.
inline constexpr std::string_view kZeroForceConvention = "零测力定值，测量力 %1 N";
// An instrument: %1 its U in mm, %2 its k, %3 its resolution in mm.
inline constexpr std::string_view kInstrumentValues = "U = %1 mm（k = %2），分辨力 %3 mm";
// Stands for the case that no standards are registered, so that the section is not left blank.
inline constexpr std::string_view kNoStandards = "未登记测量标准";
inline constexpr std::string_view kInstrumentAsTyped = "测量仪器";

inline constexpr std::string_view kConditionsSection = "环境条件";
inline constexpr std::string_view kTemperature = "温度";
inline constexpr std::string_view kHumidity = "相对湿度";
// %1: the value as typed.
inline constexpr std::string_view kDegreesCelsius = "%1 °C";
// Only the first percent sign is a placeholder. The second has no digit after it, so QString::arg
// leaves it alone, and 45 gives "45 %".
inline constexpr std::string_view kPercent = "%1 %";
inline constexpr std::string_view kMillimetres = "%1 mm";
inline constexpr std::string_view kMicrometres = "%1 µm";

inline constexpr std::string_view kResultsSection = "校准结果";
inline constexpr std::string_view kIndex = "序号";
// The unit is in the heading, so the values below it need none. M is the measurement over the
// wires, while the next two headings are for pitch diameters.
inline constexpr std::string_view kReadingM = "实测M值（mm）";
inline constexpr std::string_view kReadingE = "实测中径（mm）";
inline constexpr std::string_view kReadingPitchDiameter = "单一中径 E（mm）";
inline constexpr std::string_view kMean = "平均单一中径";
inline constexpr std::string_view kSmallest = "最小单一中径";
inline constexpr std::string_view kLargest = "最大单一中径";
// These three limits apply to the pitch diameter. The three after them are the same limits
// expressed as M values over the wires, so a reading must be compared with the set of its own
// kind.
inline constexpr std::string_view kUpperLimit = "上限";
inline constexpr std::string_view kLowerLimit = "下限";
inline constexpr std::string_view kWearLimit = "磨损极限";
inline constexpr std::string_view kMUpperLimit = "三针M值上限";
inline constexpr std::string_view kMLowerLimit = "三针M值下限";
inline constexpr std::string_view kMWearLimit = "三针M值磨损极限";
inline constexpr std::string_view kWireDiameter = "三针直径";
inline constexpr std::string_view kLeadAngleCorrection = "导程角修正";
inline constexpr std::string_view kDeformationCorrection = "测量力修正";
inline constexpr std::string_view kExpandedUncertainty = "扩展不确定度 U";
inline constexpr std::string_view kCombinedUncertainty = "合成标准不确定度 u_c";
inline constexpr std::string_view kEffectiveDof = "有效自由度 ν_eff";
// The caption names a sum: a largest diameter of 9.030 mm with a U of 0.002 mm gives 9.032 mm. The
// next one is the matching difference at the lower end.
inline constexpr std::string_view kPlusU = "最大单一中径 + U";
inline constexpr std::string_view kMinusU = "最小单一中径 − U";
// Takes the place of a number where the degrees of freedom are unlimited.
inline constexpr std::string_view kInfinite = "∞";

inline constexpr std::string_view kBudgetSection = "不确定度评定";
inline constexpr std::string_view kBudgetQuantity = "分量";
// Contributions are in micrometres, while the results are in millimetres: 0.0012 mm appears here
// as 1.2.
inline constexpr std::string_view kBudgetContribution = "贡献（µm）";
inline constexpr std::string_view kBudgetDof = "自由度";

inline constexpr std::string_view kDecisionSection = "判定";
inline constexpr std::string_view kDecisionRule = "判定规则";
inline constexpr std::string_view kConformity = "符合性";

inline constexpr std::string_view kNotesSection = "说明";
inline constexpr std::string_view kNote = "注";
inline constexpr std::string_view kRemarks = "备注";

inline constexpr std::string_view kCalibrator = "校准员";
inline constexpr std::string_view kChecker = "核验员";
inline constexpr std::string_view kApprover = "批准人";
// Says outright that approval is lacking, where an empty space could be read as an oversight.
inline constexpr std::string_view kNotApproved = "未批准";
inline constexpr std::string_view kSignatureDate = "日期";

// thread-calc --certificate: what it says on standard error after "thread-calc: ". %1 an option,
// a number or a reason.
inline constexpr std::string_view kOptionNeedsValue = "%1 需要一个值";
// Names the rejected option and points to the help, which the program answers before it looks at
// any certificate request.
inline constexpr std::string_view kUnknownOption = "未知选项 %1；用 thread-calc --help 查看用法";
inline constexpr std::string_view kCertificateNeedsOutput = "--certificate 需要 --output 文件.pdf";
// %1 is the number of the certificate, %2 the reason why it could not be read.
inline constexpr std::string_view kCertificateAnswerUnreadable = "台账给出的证书 %1 无法读取：%2";
// The placeholders stand in reverse order in the text: %1 is the number asked for, %2 the one
// received. Asked for 12 and given 13, it reads "台账给出的证书编号 13 不是所要的 12".
inline constexpr std::string_view kCertificateAnswerOtherNumber =
    "台账给出的证书编号 %2 不是所要的 %1";

// The full-width colon and comma of Chinese text, which bring their own spacing, so no blank need
// follow them.
inline constexpr std::string_view kColon = "：";
inline constexpr std::string_view kComma = "，";

} // namespace threadcalc::gui::certificate_caption
