/*
 * Composes the register command's texts that carry run-time values, along with a few fixed ones.
 * The functions share no mutable state and return a new string; none of them writes output or
 * changes the register. Ids, paths and dates go in as given, with no check, quoting or escaping.
 * Texts are put together by joined, while the cause of a file error comes from threadreport and
 * the line prefix of a bad row from messages::atLine.
 */
#include "cli/register_messages.h"

#include "cli/messages.h"
#include "report/file_messages.h"

#include <initializer_list>

namespace threadsheet::registerMessages {

namespace {

// Ends both the missing and the unknown subcommand message. The list is plain text, so a new
// subcommand has to be added here by hand.
constexpr std::string_view kSubcommands =
    "add、inspect、retire、list、due、history、import、export、"
    "init、check、backup、lab、standard、approve 或 certificate";

// The views are copied before the return, so temporaries such as std::to_string(rows) may be
// passed directly: they live until the calling expression ends.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts)
        out += part;
    return out;
}

// Why a file could not be read, in the words of every other program's messages.
std::string readingCause(int errorNumber) {
    return threadreport::fileErrorCause(errorNumber, threadreport::FileAccess::Read);
}

} // namespace

std::string missingSubcommand() {
    return joined({"缺少子命令：", kSubcommands});
}

std::string unknownSubcommand(std::string_view given) {
    return joined({"未知的子命令 ", given, "：应为 ", kSubcommands});
}

std::string cannotStart(int errorNumber) {
    return joined({"无法启动台账程序 thread-sheet-register：", readingCause(errorNumber)});
}

std::string cannotReadImport(std::string_view path, int errorNumber) {
    return joined({"无法读取导入文件 ", path, "：", readingCause(errorNumber)});
}

std::string noHeader(std::string_view path) {
    return joined({path, " 中没有表头"});
}

std::string badRow(long line, std::string_view column, std::string_view what) {
    // An empty column means the fault concerns the whole row. With column "m" and what "请输入实测值",
    // the text handed to atLine is "列 m：请输入实测值".
    if (column.empty())
        return messages::atLine(line, what);
    return messages::atLine(line, joined({"列 ", column, "：", what}));
}

std::string badRowsNothingImported(std::size_t rows) {
    return joined({"文件中有 ", std::to_string(rows),
                   " 行有误，没有导入任何记录；可用 --skip-bad 导入其余各行"});
}

std::string imported(long gauges, long inspections, long retirements, std::size_t skipped,
                     long alreadyPresent) {
    // These three counts are shown even when zero; the two clauses below appear only above zero.
    // Counts 2, 3, 0 with skipped 1 and alreadyPresent 0 end in "0 条停用记录；跳过 1 行".
    std::string out =
        joined({"已导入 ", std::to_string(gauges), " 个量规、", std::to_string(inspections),
                " 条检验记录、", std::to_string(retirements), " 条停用记录"});
    if (skipped > 0)
        out += joined({"；跳过 ", std::to_string(skipped), " 行"});
    if (alreadyPresent > 0)
        out += joined({"；", std::to_string(alreadyPresent), " 条检验记录已在台账中，未重复导入"});
    return out;
}

std::string wireCannotMeasure(std::string_view wire) {
    return joined({"注意：三针 ", wire, " 不适合该螺距，不能由M值检验该量规，只能由中径检验"});
}

// Gives the record's number, so that the saved inspection can be looked up instead of being
// entered again.
std::string inspectionSavedButNotShown(long long number) {
    return joined({"检验记录 ", std::to_string(number), " 已保存，但写入输出失败"});
}

std::string gaugeAddedButNotShown(std::string_view id) {
    return joined({"量规 ", id, " 已加入台账，但写入输出失败"});
}

std::string retiredButNotShown(std::string_view id) {
    return joined({"量规 ", id, " 已停用，但写入输出失败"});
}

std::string importedButNotShown() {
    return "导入已完成，但写入输出失败";
}

std::string registerReady(std::string_view where) {
    return joined({"台账已就绪：", where});
}

std::string stationGranted(std::string_view role) {
    return joined({"站点角色 ", role, " 可以查看台账并添加记录"});
}

std::string backedUp(std::string_view path) {
    return joined({"已备份到 ", path});
}

std::string correctedBy(long long number) {
    return joined({"由记录 ", std::to_string(number)});
}

std::string approved(std::string_view number, std::string_view by, std::string_view date) {
    return joined({"证书 ", number, " 已批准：", by, "，", date});
}

std::string certificateOf(std::string_view number, long long record) {
    return joined({"证书 ", number, "（检验记录 ", std::to_string(record), "）"});
}

std::string savedButNotShown() {
    return "已保存到台账，但写入输出失败";
}

} // namespace threadsheet::registerMessages
