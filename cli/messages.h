#pragma once

// Every text that thread-sheet itself shows: the messages about a batch file's layout, which land
// in a row's message cell and on standard error, the usage errors, and the help text. The
// calculation's own messages come from the core ("calc/messages.h").

#include "report/captions.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace threadsheet::messages {

// Writes "thread-sheet: " and the message as one line on the error stream, the message shown by
// the rule of shownText ("report/utf8.h"): an echoed text cannot put raw bytes on a terminal.
// False when the stream failed.
bool writeError(std::FILE* err, std::string_view message);

// "第 7 行：" and what is wrong on that line of the input.
std::string atLine(long line, std::string_view what);

// What the CSV reader finds wrong with a record.
inline constexpr std::string_view kQuoteInsideCell = "不以引号开头的单元格中含有引号";
inline constexpr std::string_view kTextAfterClosingQuote = "单元格的结束引号后还有文字";
inline constexpr std::string_view kQuoteNotClosed = "带引号的单元格在输入结束前没有闭合";

// What a batch finds wrong with a record, to follow atLine.
inline constexpr std::string_view kNotUtf8 = "不是有效的 UTF-8 文本";
// "单元格超过 4096 字节".
std::string cellTooLong(std::size_t bytes);
// "表头超过 1024 列".
std::string headerTooWide(std::size_t columns);
inline constexpr std::string_view kReadingFailed = "读取输入失败";
// "有 3 个单元格，表头有 4 列".
std::string cellCount(std::size_t cells, std::size_t headerCells);
// A row of a file without a header that has fewer or more cells than there are columns.
std::string headerlessCellCount(std::size_t cells, std::size_t fewest, std::size_t most);
// A row that gives two measurements of one gauge: "go_m 和 go_pitch
// 都有值，同一个螺纹规只能给一个实测值".
std::string twoMeasurements(std::string_view first, std::string_view second);
// A row with an M measurement but no wire cell, or a blank one, and no --wire.
inline constexpr std::string_view kRowWireForThreeWire = "由三针M值检验时请给出所用三针直径";
// "表头没有 pitch 列".
std::string missingColumn(std::string_view column);
// "公差位置 \"X\" 既不是 H 也不是 G".
std::string unknownPosition(std::string_view position);
// The first line names no column at all, so it is read as a row.
std::string noHeader();
std::string emptyInput();

// The header names a column the batch does not know, or one it already has.
std::string unknownColumn(std::string_view name);
std::string repeatedColumn(std::string_view name);
// After the first few of these, one line tells how many more there are.
std::string moreColumnsIgnored(std::size_t unknown, std::size_t repeated);

// Two warnings of one run share the CSV cell "warning", separated by this.
inline constexpr std::string_view kWarningSeparator = "；";

// The same as the window program says it.
inline constexpr std::string_view kWritingFailed = threadcalc::caption::kWritingFailed;
// "无法读取批量文件 /tmp：是一个目录": the file and the cause, from the error number.
std::string cannotReadBatch(std::string_view path, int errorNumber);

// --diagram: a completed run whose sheet holds no limits to draw, and a file that cannot be
// written: "无法写入文件 a.svg：没有权限" (the cause from "report/file_messages.h").
inline constexpr std::string_view kNoDiagram = "计算结果中没有可画出的公差带";
std::string cannotWriteDiagram(std::string_view path, int errorNumber);
// --diagram: a measured gauge that got no verdict, so that its readings are not drawn:
// "螺通规：请输入实测值".
std::string gaugeNotJudged(std::string_view gauge, std::string_view why);

// Usage errors; option names are given as "--diameter".
inline constexpr std::string_view kDiameterAndPitchRequired =
    "需要 --diameter 和 --pitch（或者 --batch FILE，或者 --series）";
// The line after a usage error, in place of the whole help, as GNU tools point to theirs.
inline constexpr std::string_view kSeeHelp = "用 thread-sheet --help 查看用法";
inline constexpr std::string_view kDiagramNeedsFile = "--diagram 需要文件名，或用 - 表示标准输出";
inline constexpr std::string_view kBatchNeedsFile = "--batch 需要文件名，或用 - 表示标准输入";
inline constexpr std::string_view kWireForThreeWire = "由三针M值检验时请用 --wire 给出所用三针直径";
std::string notWithSeries(std::string_view option);
std::string notWithBatch(std::string_view option);
std::string batchWritesCsv(std::string_view format);
std::string seriesOnly(std::string_view option);
std::string notANumber(std::string_view option, std::string_view text);
std::string emptyRange(std::string_view minD, std::string_view maxD);
// "--go-m 和 --go-pitch 不能同用，同一个螺纹规只能给一个实测值".
std::string twoMeasurementOptions(std::string_view first, std::string_view second);
// Options that only a single run or a batch take, given with --series.
std::string notWithSeriesRun(std::string_view option);
// Measurements as options with --batch, whose rows give them in columns.
std::string measurementNotWithBatch(std::string_view option);
// --diagram writes only the picture, so it takes no --format.
std::string notWithDiagram(std::string_view option);
// --fields with any other option.
std::string notWithFields(std::string_view option);

// A flag given a value, as in "--fail-on-reject=0": "--fail-on-reject 不带值".
std::string flagWithValue(std::string_view option);
// An option that takes a value, given without one.
std::string missingValue(std::string_view option);
// Arguments that no option takes, in the order they were typed.
std::string unexpectedArguments(const std::vector<std::string>& arguments);

// The command-line parser's own errors, in the words of this program. `what` is the parser's
// text, `kind` the name of its error class: a missing required option ("缺少 --id") and two
// options that exclude each other ("--m 和 --pitch-diameter 不能同用") among them.
std::string parserError(std::string_view kind, std::string_view what);

// The captions of the usage text, and the names it gives the values of options: any text, and a
// file's name.
inline constexpr const char* kUsageLabel = "用法";
inline constexpr const char* kOptionsLabel = "选项";
inline constexpr const char* kTextValue = "文字";
inline constexpr const char* kFileValue = "文件";

// The help text: what the program does, each option, and the footer about the modes.
namespace help {
inline constexpr const char* kDescription =
    "计算米制普通内螺纹（公差位置 H 和 G，公差等级 4 到 8）、攻丝要素以及螺纹通规和止规，"
    "与窗口的计算相同。每个输入文字都原样交给计算。";
inline constexpr const char* kFooter =
    "使用 --batch FILE（- 表示标准输入）时，计算 CSV 文件的每一行。表头列出 diameter 和 pitch "
    "列，可另加 grade、position 和 wire 列，顺序不限；缺少的列取上面的默认值，--wire 设定没有 "
    "wire 单元格的行所用的三针。结果为 CSV：输入、标准类型、47 "
    "个字段、提示、注意，螺纹规检验的实测中径和结论，两个量规的三针M值极限和判定规则。\n\n"
    "使用 --series coarse|fine|all 时，按表中顺序计算 ISO 261 表（公称直径 1 到 300）中从 --min "
    "到 --max（含两端）的每个螺纹，每个螺纹都从空白的计算表开始计算。\n\n"
    "--wire auto（或 wire 单元格为 \"auto\"）在能测量该螺距的三针中选用列表中最接近最佳三针 P/√3 "
    "的一个，距离相同时取较大者；没有这样的三针时选用不小于理论三针的最小三针。"
    "每个输出都注明螺纹是否为标准螺纹：coarse（粗牙）、fine（细牙）或空。\n\n"
    "螺纹规检验：--go-m 或 --go-pitch 给出通规的实测值（三针上的 M 值或中径 E），--notgo-m 或 "
    "--notgo-pitch 给出止规的实测值。每个选项可多次给出，每个值可用 ; 分隔多个读数，每个量规最多 "
    "100 个读数。批量文件可用 go_m、notgo_m、go_pitch、notgo_pitch 和 uncertainty 列，空单元格为"
    "未测。由 M 求中径用含导程角修正的三针公式 E = M - 3w + (√3/2)P - (3/4)w(P/(πE))²；M 读数与"
    "四位小数的三针M值极限比较，E 读数与中径极限比较，等于极限的读数在极限之内。量规的结论取各读数"
    "中最差的。给出 --uncertainty U 或 --instrument-u 时缺省为保护带判定：超出上限为超上限，低于磨"
    "损极限为磨损报废；在极限之内但 E+U 超出上限或 E-U 低于磨损极限为未能证实合格（接近上限或接近"
    "磨损极限）；否则 E-U 不低于下限为新规合格，其余为磨损可用。--decision non-binary "
    "为非二元判定："
    "超出极限不多于 U 为有条件不合格，在极限之内而距极限不足 U 为有条件合格。--instrument-u 等选项"
    "（批量时为同名的列）给出不确定度评定：九个分量、合成标准不确定度 u_c、有效自由度、包含因子 k "
    "和向上取整到 0.0001 的 U；--uncertainty 给出的 U 优先。--wire-diameter 给出三针检定直径，"
    "--wire-convention zero-force 与 --force 按测量力修正接触变形 A2。由 M 检验时须用 --wire 给出所"
    "用三针；三针不适合该螺距时不由 M 判定。--fields 列出每一列的名称、标题、含义和单位。\n\n"
    "退出状态：全部计算都完成为 0（无论检验结论如何），有计算因提示而停止或有量规不能判定为 1，用法"
    "错误为 2，给出 --fail-on-reject 且有螺纹规被判拒收（超上限、磨损报废、未能证实合格或有条件不合"
    "格）时为 3，读取或写入失败为 4。"
    "几种情况同时出现时取 4、2、1、3 中最先的一个。";
inline constexpr const char* kHelp = "显示本帮助并退出";
inline constexpr const char* kVersion = "显示版本并退出";
inline constexpr const char* kDiameter = "公称直径 d，单位 mm，例如 10";
inline constexpr const char* kPitch = "螺距 P，单位 mm，例如 1.5";
inline constexpr const char* kGrade = "公差等级，4 到 8";
inline constexpr const char* kPosition = "公差位置，H 或 G";
inline constexpr const char* kWire =
    "三针直径，单位 mm；auto 表示按螺距选用列表中最接近最佳三针的三针";
inline constexpr const char* kFormat = "输出格式：text、json 或 csv";
inline constexpr const char* kBatch = "输入的 CSV 文件，- 表示标准输入";
inline constexpr const char* kSeries =
    "计算全部标准螺纹：coarse（粗牙）、fine（细牙）或 all（全部）";
inline constexpr const char* kMin = "系列的最小公称直径，单位 mm";
inline constexpr const char* kMax = "系列的最大公称直径，单位 mm";
inline constexpr const char* kGoM =
    "螺通规在所用三针（须给出 --wire）上的实测 M 值，单位 mm；可多次给出，或用 ; 分隔多个读数";
inline constexpr const char* kNotGoM =
    "螺止规在所用三针（须给出 --wire）上的实测 M 值，单位 mm；可多次给出，或用 ; 分隔多个读数";
inline constexpr const char* kGoPitch =
    "螺通规的实测中径 E，单位 mm；可多次给出，或用 ; 分隔多个读数";
inline constexpr const char* kNotGoPitch =
    "螺止规的实测中径 E，单位 mm；可多次给出，或用 ; 分隔多个读数";
inline constexpr const char* kUncertainty =
    "实测中径 E 的扩展不确定度 U，单位 mm，0 到 0.1：保护带判定；批量时为没有 uncertainty 单元格的"
    "行所用";
inline constexpr const char* kFailOnReject =
    "有螺纹规被判拒收（超上限、磨损报废、未能证实合格或有条件不合格）时以状态 3 退出";
inline constexpr const char* kDiagram =
    "把公差带图（内螺纹中径公差带、通规和止规的新规范围与磨损极限、各读数）写成 SVG 文件，"
    "- 表示标准输出；只写图，不写计算表";
inline constexpr const char* kFields = "列出每一列（输入和输出）的名称、标题、含义和单位，然后退出";
} // namespace help

} // namespace threadsheet::messages
