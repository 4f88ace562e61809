#pragma once

// Every text of thread-sheet register itself: its help, its usage errors, the reading of an
// import file and the summary of an import. The register's own refusals come from the register's
// catalogue ("register/register_messages.h"), thread-sheet's shared texts from "cli/messages.h".

#include <cstddef>
#include <string>
#include <string_view>

namespace threadsheet::registerMessages {

// "thread-sheet register: " before every line on standard error.
inline constexpr std::string_view kErrorHead = "thread-sheet register: ";
// After a usage error, where the help is.
inline constexpr std::string_view kSeeHelp = "用 thread-sheet register --help 查看用法";
// Between an option and what is wrong with its value: "--id：…".
inline constexpr std::string_view kOptionSeparator = "：";

inline constexpr std::string_view kWithinRange = "天数应为 0 到 36600 之间的整数";
inline constexpr std::string_view kGiveReadings = "请用 --m 或 --pitch-diameter 给出读数";
inline constexpr std::string_view kRecordNumber = "记录编号应为正整数";
inline constexpr std::string_view kAddGaugeNeeds =
    "加入新量规时须给出 --diameter、--pitch 和 --gauge";
inline constexpr std::string_view kOnlyWithAddGauge = "只能与 --add-gauge 同用";
inline constexpr std::string_view kAddGaugeSupersedes = "新量规还没有可更正的记录";
inline constexpr std::string_view kImportFormat = "导入的结果只能是 text 或 json";
// inspect … --and …: the inspections saved together go to one register, in one format.
inline constexpr std::string_view kOneRegisterForAll =
    "一起保存的检验须用同一个台账和同一种输出格式";
inline constexpr std::string_view kCountNumber = "应为 0 或正整数";
inline constexpr std::string_view kThreadDesignation = "螺纹应写作 M10×1.5-6H 的样子";
inline constexpr std::string_view kBomOnlyCsv = "只能用于 CSV 导出";

// The convention of a wire set's certified diameter, in the standards' table.
inline constexpr std::string_view kFunctionalConvention = "测量力下定值";
inline constexpr std::string_view kZeroForceConvention = "零测力定值";
inline constexpr std::string_view kResolutionCaption = "分辨力";

// "缺少子命令：add、…" and "未知的子命令 repair：应为 add、…".
std::string missingSubcommand();
std::string unknownSubcommand(std::string_view given);
// The same within a command that has subcommands of its own, with their names joined:
// "缺少 lab 的子命令：set 或 show", "未知的 lab 子命令 foo：应为 set 或 show".
std::string missingSubcommandOf(std::string_view command, std::string_view names);
std::string unknownSubcommandOf(std::string_view command, std::string_view given,
                                std::string_view names);

// thread-sheet cannot start the register's program: "无法启动台账程序 thread-sheet-register：…".
std::string cannotStart(int errorNumber);

// An import file that cannot be read: "无法读取导入文件 docs：是一个目录".
std::string cannotReadImport(std::string_view path, int errorNumber);
std::string noHeader(std::string_view path); // "a.csv 中没有表头"
// "第 5 行：列 m：请输入实测值", or without a column for the row as a whole.
std::string badRow(long line, std::string_view column, std::string_view what);
// "文件中有 2 行有误，没有导入任何记录；可用 --skip-bad 导入其余各行".
std::string badRowsNothingImported(std::size_t rows);
// "已导入 2 个量规、3 条检验记录、0 条停用记录", then "；跳过 1 行" when bad rows were skipped and
// "；4 条检验记录已在台账中，未重复导入" for rows the register already held.
std::string imported(long gauges, long inspections, long retirements, std::size_t skipped,
                     long alreadyPresent);

// add with a usual wire that cannot measure the thread: a warning, the gauge is added.
std::string wireCannotMeasure(std::string_view wire);

// A committed change whose output could not be written: "检验记录 7 已保存，但写入输出失败".
std::string inspectionSavedButNotShown(long long number);
std::string gaugeAddedButNotShown(std::string_view id);
std::string retiredButNotShown(std::string_view id);
std::string importedButNotShown();
std::string savedButNotShown(); // a lab setting, a standard or an approval

// The lab, the standards, the certificates.
inline constexpr std::string_view kNoLab = "尚未设置实验室：证书编号不会生成，打印的是检验记录";
std::string approved(std::string_view number, std::string_view by,
                     std::string_view date); // "证书 N 已批准：X，D"
inline constexpr std::string_view kNotApproved = "未批准";
std::string certificateOf(std::string_view number, long long record); // "证书 N（检验记录 R）"
inline constexpr std::string_view kApprovalCaption = "批准";
inline constexpr std::string_view kCertificateNumber = "证书编号";
inline constexpr std::string_view kStandardsUsed = "测量标准";
inline constexpr std::string_view kCustomer = "委托单位";
inline constexpr std::string_view kMaker = "制造厂";
inline constexpr std::string_view kSerial = "出厂编号";
inline constexpr std::string_view kCondition = "接收状态";
inline constexpr std::string_view kHumidity = "相对湿度";
inline constexpr std::string_view kChecker = "核验员";
inline constexpr std::string_view kPercent = " %";
inline constexpr std::string_view kLabName = "实验室";
inline constexpr std::string_view kLabAddress = "地址";
inline constexpr std::string_view kLabPrefix = "证书编号前缀";
inline constexpr std::string_view kRefuseOverdue = "超期标准不得出证";
inline constexpr std::string_view kYes = "是";
inline constexpr std::string_view kNo = "否";
inline constexpr std::string_view kLabSince = "设置于";
inline constexpr std::string_view kNoStandards = "台账中没有测量标准";
// The columns of the list of standards, and the kind column of due.
inline constexpr std::string_view kStandardKindWire = "三针";
inline constexpr std::string_view kStandardKindInstrument = "测量仪器";
inline constexpr std::string_view kItemGauge = "量规";
inline constexpr std::string_view kItemStandard = "测量标准";
inline constexpr std::string_view kItemColumn = "类别";
inline constexpr std::string_view kStandardId = "编号";
inline constexpr std::string_view kStandardKindColumn = "种类";
inline constexpr std::string_view kStandardValues = "校准值";
inline constexpr std::string_view kStandardCertificate = "证书";
inline constexpr std::string_view kCalibrated = "校准日期";
inline constexpr std::string_view kValidUntil = "有效期至";
inline constexpr std::string_view kStandardStatus = "状态";
inline constexpr std::string_view kStandardDue = "到期";

// register check and register backup.
inline constexpr std::string_view kRegisterSound = "台账完好";
std::string backedUp(std::string_view path);       // "已备份到 PATH"
std::string registerReady(std::string_view where); // "台账已就绪：PATH"
std::string stationGranted(std::string_view role); // 站点角色 station 可以查看台账并添加记录

// Captions of an inspection's text that the window does not show.
inline constexpr std::string_view kInstrument = "仪器";
inline constexpr std::string_view kNote = "附注";
inline constexpr std::string_view kCorrects = "更正记录";
inline constexpr std::string_view kCorrected = "已被更正";
std::string correctedBy(long long number); // "由记录 9"
inline constexpr std::string_view kDegrees = " °C";

// The help: the labels of its layout, each subcommand and each option.
namespace help {
inline constexpr const char* kSubcommandLabel = "子命令";
inline constexpr const char* kRequiredLabel = "必填";
inline constexpr const char* kExcludesLabel = "不能同用";
inline constexpr const char* kNeedsLabel = "需要";
inline constexpr const char* kPositionalsLabel = "参数";
inline constexpr const char* kTextLabel = "文字";
inline constexpr const char* kFileLabel = "文件";

inline constexpr const char* kDescription = "量规台账：量规、检验记录和到期";
inline constexpr const char* kRegister =
    "台账：SQLite 文件路径或 postgresql:// 连接地址（口令放在 ~/.pgpass 或服务文件中）；"
    "也可用环境变量 THREAD_CALC_REGISTER";
inline constexpr const char* kAdd = "把量规加入台账";
inline constexpr const char* kId = "量规编号";
inline constexpr const char* kNewId = "量规编号，最多 64 个字符";
inline constexpr const char* kGauge = "GO、\"NOT GO\"、通规 或 止规（字母大小写不限）";
inline constexpr const char* kUsualWire = "常用三针直径，单位 mm";
inline constexpr const char* kInterval = "检定周期，整月，默认 12";
inline constexpr const char* kNote = "附注";
inline constexpr const char* kInspect =
    "记录一次检验并给出结论；几个量规的检验可用 --and 隔开一起保存，要么都保存，要么都不保存";
inline constexpr const char* kAddGauge =
    "把新量规（--diameter、--pitch、--gauge 等，常用三针为 --wire）与本次检验一起加入台账，"
    "要么都保存，要么都不保存";
inline constexpr const char* kM = "三针M值读数，多个读数用 ; 分隔";
inline constexpr const char* kPitchDiameter = "实测中径 E，多个读数用 ; 分隔";
inline constexpr const char* kWire = "所用三针直径；默认为量规的常用三针";
inline constexpr const char* kUncertainty = "扩展不确定度 U，单位 mm";
inline constexpr const char* kInspector = "检验员";
inline constexpr const char* kTemperature =
    "温度，°C；给出测量仪器的不确定度时也用于不确定度评定（-10 到 50）";
inline constexpr const char* kInstrument = "仪器";
inline constexpr const char* kInspectionDate = "检验日期 YYYY-MM-DD，默认今天";
inline constexpr const char* kSupersedes = "本记录更正的记录编号";
inline constexpr const char* kRetire = "停用量规（作为一条记录）";
inline constexpr const char* kReason = "停用原因";
inline constexpr const char* kRetirementDate = "停用日期 YYYY-MM-DD，默认今天";
inline constexpr const char* kList = "列出台账中的量规";
inline constexpr const char* kStatus = "在用、停用 或 不合格";
inline constexpr const char* kWithin = "到期提前天数，默认 30";
inline constexpr const char* kDue = "列出不合格、超期和到期的量规，以及超期和到期的测量标准";
inline constexpr const char* kDueFilter = "只列出 超期 或 到期 的在用量规";
inline constexpr const char* kThreadFilter = "只列出该螺纹的量规，写作 M10×1.5-6H";
inline constexpr const char* kSearch = "只列出编号、螺纹或附注中含有该文字的量规（字母大小写不限）";
inline constexpr const char* kSort = "按该列排序：id、thread、gauge、status、last_inspection、"
                                     "last_verdict、next_due、due 或 predicted_wear_date";
inline constexpr const char* kDescending = "倒序排列";
inline constexpr const char* kOffset = "跳过排在前面的这么多个量规";
inline constexpr const char* kLimit =
    "最多列出这么多个量规；JSON 时另给出台账名、量规总数、筛选后的个数和台账中的螺纹";
inline constexpr const char* kLocate =
    "与 --limit 同用：给出含有该编号的量规的那一页（该量规在列表中时），代替 --offset";
inline constexpr const char* kBom = "在 CSV 前写入 UTF-8 字节顺序标记，供电子表格识别编码";
inline constexpr const char* kHistory = "一个量规的全部检验记录";
inline constexpr const char* kImport = "从 CSV 文件导入量规和检验记录";
inline constexpr const char* kImportFile = "CSV 文件，- 表示标准输入";
inline constexpr const char* kSkipBad = "跳过有误的行，导入其余各行";
inline constexpr const char* kExport =
    "导出整个台账（JSON 或 CSV）；导出文件供导入用，不是电子表格";
inline constexpr const char* kInit =
    "建立台账（SQLite 文件或 PostgreSQL 数据库中的表），或升级已有的台账";
inline constexpr const char* kGrantStation =
    "PostgreSQL：让该角色的站点查看台账并添加记录，但不能修改或删除记录";
inline constexpr const char* kRoleLabel = "角色";
inline constexpr const char* kCheck =
    "检查台账：SQLite 文件的完整性，以及格式版本和保护触发器；完好时状态为 0，否则为 4";
inline constexpr const char* kBackup = "把 SQLite 台账完整地复制为新文件，其他站点可同时使用台账";
inline constexpr const char* kBackupFile = "备份文件，不能已经存在";
inline constexpr const char* kLab = "实验室的名称、地址和证书编号前缀（各站点打印相同）";
inline constexpr const char* kLabSet = "设置实验室（追加一条设置，最新的一条有效）";
inline constexpr const char* kLabShow = "显示现行的实验室设置";
inline constexpr const char* kLabName = "实验室名称";
inline constexpr const char* kLabAddress = "实验室地址";
inline constexpr const char* kLabPrefix =
    "证书编号前缀，1 到 12 个英文字母或数字，如 TC（编号为 TC-2027-0012）；不给则不生成证书编号";
inline constexpr const char* kRefuseOverdue = "超期标准不得出证：用了超期测量标准的检验不予保存";
inline constexpr const char* kStandard = "测量标准（三针、测量仪器）：登记、重新校准、列出、停用";
inline constexpr const char* kStandardAdd = "登记测量标准或其重新校准（新的一条记录，旧记录不变）";
inline constexpr const char* kStandardList = "列出测量标准（各自最新的校准记录）";
inline constexpr const char* kStandardRetire = "停用测量标准";
inline constexpr const char* kStandardId = "测量标准编号，如 W-0866-01";
inline constexpr const char* kStandardKind = "种类：wire（三针）或 instrument（测量仪器）";
inline constexpr const char* kNominal = "三针公称直径，单位 mm";
inline constexpr const char* kCertifiedDiameter = "三针证书给出的直径，单位 mm";
inline constexpr const char* kStandardU = "证书给出的扩展不确定度，单位 mm（三针 k = 2）";
inline constexpr const char* kStandardK = "测量仪器不确定度的包含因子，默认 2";
inline constexpr const char* kResolution = "测量仪器的分辨力，单位 mm";
inline constexpr const char* kConvention =
    "三针直径的定值方式：functional（在测量力下定值）或 zero-force（零测力定值）";
inline constexpr const char* kForce = "测量力，单位 N（zero-force 三针必填）";
inline constexpr const char* kStandardCertificate = "测量标准的证书编号";
inline constexpr const char* kCalibrated = "校准日期 YYYY-MM-DD";
inline constexpr const char* kDueDate = "有效期至 YYYY-MM-DD（含当天）";
inline constexpr const char* kApprove = "批准一份证书（追加一条批准记录）";
inline constexpr const char* kCertificateNumber = "证书编号，如 TC-2027-0012";
inline constexpr const char* kApprover = "批准人";
inline constexpr const char* kApprovalDate = "批准日期 YYYY-MM-DD，默认今天";
inline constexpr const char* kCertificate = "一份已保存的证书：编号、保存时的证书内容和批准";
inline constexpr const char* kStandards =
    "所用测量标准的编号，用逗号分隔，如 W-0866-01,LMM-01；不确定度的输入取自它们";
inline constexpr const char* kCustomer = "委托单位";
inline constexpr const char* kMaker = "制造厂";
inline constexpr const char* kSerial = "出厂编号";
inline constexpr const char* kCondition = "接收时的状态";
inline constexpr const char* kHumidity = "相对湿度，%（0 到 100）";
inline constexpr const char* kChecker = "核验员";
} // namespace help

} // namespace threadsheet::registerMessages
