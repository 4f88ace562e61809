#pragma once

// Every text the register library gives its users: its refusals of a field, its conflicts, the
// failures of a database, and the messages its triggers raise. The register's front doors (the
// command line and the window) show these as they come; a text is changed here and nowhere else.

#include <cstddef>
#include <string>
#include <string_view>

namespace threadregister::messages {

// Texts of a register's fields.
inline constexpr std::string_view kNotUtf8 = "不是有效的 UTF-8 文本";
inline constexpr std::string_view kNulInText = "文字中不能有 NUL 字符";
inline constexpr std::string_view kTextTooLong = "文字最长 65536 字节";
inline constexpr std::string_view kEnterId = "请输入量规编号";
inline constexpr std::string_view kControlInId = "量规编号中不能有控制字符、格式字符或不可见字符";
inline constexpr std::string_view kIdTooLong = "量规编号最多 64 个字符";
inline constexpr std::string_view kDateForm = "日期应为 YYYY-MM-DD，例如 2026-12-24";
std::string notADate(std::string_view text); // "2027-02-30 不是有效日期"
inline constexpr std::string_view kDateTooEarly = "日期不能早于 1900-01-01";
inline constexpr std::string_view kDateInFuture = "日期不能晚于今天";
inline constexpr std::string_view kIntervalRange = "检定周期应为 1 到 120 之间的整月数";
inline constexpr std::string_view kTemperatureNumber = "温度应为数字，单位 °C";
inline constexpr std::string_view kTemperatureRange = "温度应在 -10 到 50 °C 之间";
inline constexpr std::string_view kGaugeKind = "量规种类应为 GO、NOT GO、通规 或 止规";
inline constexpr std::string_view kPositionHOrG = "公差位置应为 H 或 G";
inline constexpr std::string_view kNoThreadParameters = "螺纹无参数";
inline constexpr std::string_view kBeyondReadings = "公称直径过大，该量规的读数无法判定";
inline constexpr std::string_view kWireForThreeWire = "由三针M值检验时请给出所用三针直径";
inline constexpr std::string_view kNoWireForPitch = "没有适合该螺距的三针";
inline constexpr std::string_view kEnterReason = "请给出停用原因";

// The gauges and their records.
std::string unknownGauge(std::string_view id); // 台账中没有量规 G-1
std::string idTaken(std::string_view id);      // 量规编号 G-1 已在台账中
// A number that differs from a taken one only in case or width: "编号 x1 已存在（X1）".
std::string idTakenAs(std::string_view id, std::string_view taken);
std::string retiredOn(std::string_view id, std::string_view date); // 量规 G-1 已于 … 停用
std::string retired(std::string_view id);                          // 量规 G-1 已停用
std::string noSuchRecord(long long number); // 没有编号为 7 的检验记录
std::string recordOfAnotherGauge(long long number,
                                 std::string_view id); // 记录 7 不是量规 G-1 的记录
std::string alreadyCorrected(long long number, long long later); // 记录 7 已由记录 9 更正…
// Before the refusal of one of several inspections saved together: "第 2 组：".
std::string ofItem(std::size_t item);
// A record that an earlier inspection of the same save corrects: "记录 7 已由第 1 组更正".
std::string correctedByItem(long long number, std::size_t item);

// The import's rows and header.
std::string unknownColumn(std::string_view name);
std::string repeatedColumn(std::string_view name);
std::string missingColumn(std::string_view name);
inline constexpr std::string_view kStatusInServiceOrRetired = "状态应为 在用 或 停用";
inline constexpr std::string_view kRetirementOnlyWhenRetired = "只有停用的量规才有停用日期和原因";
std::string differsFromLine(long line); // 与第 3 行的同一量规不一致
std::string idTakenDifferently(std::string_view id);
std::string retirementDiffersFromLine(long line); // 与第 3 行的停用记录不一致
std::string retiredOnLine(long line);             // 第 3 行已把该量规停用
inline constexpr std::string_view kMOrPitchDiameter = "请给出 m 或 pitch_diameter 之一";
std::string repeatedRecordNumber(std::string_view number);
std::string noEarlierRecord(std::string_view number);
std::string recordOfAnotherGaugeInFile(std::string_view number);
std::string correctedInFile(std::string_view number);
inline constexpr std::string_view kColumnWithoutInspection = "没有检验日期和读数的行不能有该列";
// "检验日期 2026-03-01 晚于停用日期 2026-01-01".
std::string inspectedAfterRetirement(std::string_view date, std::string_view retired);
// "停用日期 2026-01-01 早于检验日期 2026-03-01".
std::string retiredBeforeInspection(std::string_view retired, std::string_view date);
inline constexpr std::string_view kImportFailed = "导入失败，没有导入任何记录";
// The judgement a row carries, checked before it is kept.
std::string unknownVerdict(std::string_view text); // 判定结果“好”无法识别
inline constexpr std::string_view kCarriedColumnNeeded = "有判定结果（verdict）的行须给出此列";
inline constexpr std::string_view kNoMLimitsForPitchDiameter = "由中径检验的记录没有M值界限";
inline constexpr std::string_view kRuleForm =
    "判定规则应为 simple、guarded 或 non-binary，或其中文名称";
inline constexpr std::string_view kRuleU =
    "判定规则的 U 应为大于 0、不超过 0.1 的四位小数；简单判定没有 U";
// 判定规则的 U 0.0010 与 uncertainty 0.0007 不符
std::string ruleUDiffers(std::string_view u, std::string_view uncertainty);
std::string limitDiffers(std::string_view expected); // 按该量规的螺纹，界限应为 9.0435
std::string pitchDiameterCount(std::size_t count);   // 每个读数应有一个中径，共 3 个
inline constexpr std::string_view kPitchDiameterForm = "中径应为四位小数的数字，例如 9.0400";
// 第 2 个中径应为 9.0400
std::string pitchDiameterDiffers(std::size_t place, std::string_view expected);
inline constexpr std::string_view kOffsetsDiffer =
    "各读数的中径相对按名义三针计算的中径偏移不同，不是由同一组三针得出的";
inline constexpr std::string_view kMLimitOffsetDiffers =
    "M值界限相对名义三针的偏移与中径的偏移不一致";
// 中径相对按名义三针计算的值偏移 0.0350 毫米，超出所用三针和测力可能造成的 -0.0301 至 0.0312 毫米
std::string offsetBeyondSetup(std::string_view offset, std::string_view low, std::string_view high);
// 按读数、界限和判定规则，结论应为“新规合格”
std::string verdictDoesNotFollow(std::string_view expected);
inline constexpr std::string_view kNoVerdictFollows = "按读数、界限和判定规则得不出结论";
// 证书与检验记录不符：结论
std::string certificateDiffersFromRecord(std::string_view what);
inline constexpr std::string_view kCertificateReadings = "读数或中径";
inline constexpr std::string_view kCertificateLimits = "界限";
inline constexpr std::string_view kCertificateMLimits = "M值界限";
inline constexpr std::string_view kCertificateU = "扩展不确定度 U";
inline constexpr std::string_view kCertificateRule = "判定规则";
inline constexpr std::string_view kCertificateVerdict = "结论";

// Where the register lives.
inline constexpr std::string_view kGiveRegister = "请给出台账文件或 postgresql:// 连接地址";
inline constexpr std::string_view kNulInPath = "文件路径中不能有 NUL 字符";
inline constexpr std::string_view kPasswordInUri =
    "连接地址中不能写口令，请把口令放在 ~/.pgpass 或服务文件中";
inline constexpr std::string_view kNoHome =
    "找不到默认台账的位置：没有设置 HOME，请用 --register 指定";
std::string cannotMakeFolder(std::string_view folder, std::string_view cause);
inline constexpr std::string_view kEqualsWithBlankOrQuote =
    "台账文件路径中有 = 号时不能再有空格或引号";
std::string invalidUri(std::string_view cause); // 连接地址无效：…
std::string cannotLoadDriver(std::string_view backend, std::string_view cause,
                             std::string_view package);
std::string cannotLoadLibpq(std::string_view library, std::string_view cause);

std::string noRegister(std::string_view path);   // 台账 PATH 不存在
std::string notARegister(std::string_view name); // PATH 不是台账文件
std::string danglingLink(std::string_view path); // 台账 PATH 是指向不存在文件的符号链接

// What failed when a database failed; the cause follows after "：".
std::string cannotOpenFile(std::string_view path); // 无法打开台账文件 PATH
inline constexpr std::string_view kCannotConnect = "无法连接台账数据库";
inline constexpr std::string_view kReadingVersionFailed = "读取台账版本失败";
inline constexpr std::string_view kCannotMigrate = "无法建立或升级台账";
std::string laterVersion(long long version, long long ours);
// A record that the upgrade to version 5 (codes stored, dates checked) or 7 (the dates of the
// standards and approvals checked) cannot take; nothing of the register is changed.
// "台账不能升级：检验记录 7 的结论“好”无法识别", and
// "台账不能升级：量规 G-1 的停用日期“0001-01-01”不在 1900-01-01 至 2199-12-31 之间". A standard's
// due date has no upper bound: "…测量标准 W-1 的有效期至“2026-13-01”不是 1900-01-01 以后的日期".
enum class UpgradeField {
    Verdict,
    Rule,
    Date,
    RetirementDate,
    StandardCalibrated,
    StandardDue,
    StandardRetirementDate,
    ApprovalDate,
};
std::string cannotUpgrade(UpgradeField field, std::string_view key, std::string_view value,
                          std::string_view first, std::string_view last);
// A stored code that no version of the register writes, such as another program put there.
std::string unknownStoredCode(std::string_view code); // 台账中的代码“…”无法识别
inline constexpr std::string_view kReadingFailed = "读取台账失败";
inline constexpr std::string_view kReadingRecordsFailed = "读取检验记录失败";
inline constexpr std::string_view kSavingGaugeFailed = "保存量规失败";
inline constexpr std::string_view kSavingInspectionFailed = "保存检验记录失败";
inline constexpr std::string_view kSavingRetirementFailed = "保存停用记录失败";
inline constexpr std::string_view kCauseSeparator = "：";
// A database's own words, one line, in a Chinese cause with the engine's text after it in
// brackets: "台账文件已损坏（database disk image is malformed）". A text already in the
// register's own words (a trigger's refusal) comes as it is. The engine's DETAIL, when given,
// follows its message in the brackets; the cause is chosen by the message alone, whatever
// language the stored values in the DETAIL are in.
std::string databaseCause(std::string_view engineText, std::string_view detail = {});
// "台账服务器 127.0.0.1:5432 没有响应": the server took the connection but never answered.
std::string serverNotAnswering(std::string_view host, std::string_view port);
inline constexpr std::string_view kCut = "…";

// register check and register backup.
std::string missingTrigger(std::string_view name); // 台账的保护触发器缺失：inspections_kept
// 台账的保护触发器缺失：inspections_kept（已被改动） for a guard whose definition is not the one
// the register made: a hollowed guard is as good as none.
std::string changedTrigger(std::string_view name);
std::string wrongVersion(long long version, long long ours);
inline constexpr std::string_view kCheckFailed = "检查台账失败";
inline constexpr std::string_view kBackupFailed = "备份台账失败";
std::string backupExists(std::string_view path); // 文件 PATH 已存在，备份不会覆盖它
inline constexpr std::string_view kStationsOnPostgresql =
    "只有 PostgreSQL 台账才有站点角色；SQLite 台账文件的权限由文件系统决定";
std::string unknownRole(std::string_view role); // 数据库服务器上没有角色 station
inline constexpr std::string_view kGrantFailed = "无法授予站点角色权限";
inline constexpr std::string_view kBackupWithPgDump =
    "PostgreSQL 台账请用 pg_dump 备份，例如 pg_dump -Fc -f 台账.dump 数据库名";

// What the register's triggers say when a change of history is refused.
inline constexpr std::string_view kInspectionKept = "检验记录只能追加，不能修改";
inline constexpr std::string_view kInspectionNotDeleted = "检验记录不能删除";
inline constexpr std::string_view kGaugeNotDeleted = "量规不能删除，请用停用";
inline constexpr std::string_view kRetirementKept = "停用记录不能修改";
inline constexpr std::string_view kRetirementNotDeleted = "停用记录不能删除";
inline constexpr std::string_view kGaugeKept = "量规的登记不能修改，请停用后另行登记";
inline constexpr std::string_view kCounterNotLowered = "检验记录的编号只能增加";
inline constexpr std::string_view kStateFromRecords = "量规的状态须与其检验记录一致";
inline constexpr std::string_view kStateNotDeleted = "量规的状态不能删除";
inline constexpr std::string_view kRetiredBeforeRecords =
    "停用日期不能早于该量规在用检验记录的检验日期";

// The lab, its reference standards and its certificates.
inline constexpr std::string_view kEnterLabName = "请给出实验室名称";
inline constexpr std::string_view kPrefixForm = "证书编号前缀应为 1 到 12 个英文字母或数字";
inline constexpr std::string_view kEnterStandardId = "请输入测量标准编号";
inline constexpr std::string_view kStandardIdRule =
    "测量标准编号最多 64 个字符，且不能有控制字符、格式字符或不可见字符";
inline constexpr std::string_view kStandardKind = "测量标准的种类应为 wire 或 instrument";
inline constexpr std::string_view kNeededForWire = "三针标准（wire）需要此项";
inline constexpr std::string_view kNeededForInstrument = "测量仪器（instrument）需要此项";
inline constexpr std::string_view kOnlyForWire = "该选项只用于三针标准（wire）";
inline constexpr std::string_view kOnlyForInstrument = "该选项只用于测量仪器（instrument）";
inline constexpr std::string_view kGiveCertificate = "请给出测量标准的证书编号";
inline constexpr std::string_view kDueAfterCalibration = "有效期应晚于校准日期";
std::string unknownStandard(std::string_view id); // 台账中没有测量标准 W-1
// 测量标准 W-1 已有 2026-06-01 的校准记录，新的校准日期应晚于它
std::string calibrationNotLater(std::string_view id, std::string_view latest);
std::string standardRetiredOn(std::string_view id, std::string_view date); // …已于 D 停用
// The save refused under the lab's setting: the notice and the setting that refuses it.
std::string overdueRefused(std::string_view notice);
inline constexpr std::string_view kOneStandardOfEachKind =
    "每次检验只能用一个三针标准和一个测量仪器";
// 三针 0.577 与测量标准 W-1 的公称直径 0.866 不同
std::string wireDiffersFromStandard(std::string_view wire, std::string_view id,
                                    std::string_view nominal);
// A setup input given at the inspection over a standard's value: "--wire-u
// 由检验时给出，未用测量标准的值".
std::string overriddenInput(std::string_view option);
inline constexpr std::string_view kHumidityRange = "相对湿度应为 0 到 100 之间的数字，单位 %";
std::string noSuchCertificate(std::string_view number); // 台账中没有编号为 N 的证书
// 证书 N 已于 D 由 X 批准
// The import of a certificate with its record.
std::string certificateNumberTaken(std::string_view number); // 证书编号 N 已属于另一条记录
std::string certificateNumberRepeated(std::string_view number, long line);
std::string badCertificateContent(std::string_view problem);
std::string certificateNumberDiffers(std::string_view number, std::string_view inContent);
inline constexpr std::string_view kCertificateNeeded = "有证书编号或批准时必须给出证书内容";
inline constexpr std::string_view kApprovalNeedsNumber = "只有带编号的证书才能批准";
inline constexpr std::string_view kApprovalNeedsBoth = "批准人和批准日期须同时给出";
std::string alreadyApproved(std::string_view number, std::string_view by, std::string_view date);
inline constexpr std::string_view kEnterApprover = "请给出批准人";
std::string approvalBeforeCalibration(std::string_view date); // 批准日期不能早于校准日期 D
inline constexpr std::string_view kSavingLabFailed = "保存实验室设置失败";
inline constexpr std::string_view kSavingStandardFailed = "保存测量标准失败";
inline constexpr std::string_view kSavingApprovalFailed = "保存批准记录失败";
inline constexpr std::string_view kReadingCertificateFailed = "读取证书失败";
inline constexpr std::string_view kLabSettingKept = "实验室设置只能追加，不能修改或删除";
inline constexpr std::string_view kStandardKept = "测量标准的记录不能修改，重新校准请另加一条记录";
inline constexpr std::string_view kStandardNotDeleted = "测量标准的记录不能删除，请用停用";
inline constexpr std::string_view kCertificateKept = "证书内容不能修改或删除";
inline constexpr std::string_view kApprovalKept = "批准记录不能修改或删除";

} // namespace threadregister::messages
