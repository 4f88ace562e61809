/*
 * Puts together the Chinese sentences that thread-sheet shows for wrong input, wrong usage and
 * files that cannot be read or written, by setting the changing parts between fixed pieces. The
 * functions return new strings and share nothing but the constant column order. Only writeError
 * writes to a stream; the others leave it to the caller where a text goes. parserError stands
 * apart: it recognises the English texts of the command-line parser by their shape, cuts the
 * option names and values out of them and builds the sentence anew, with a general one for a text
 * that fits no shape.
 */
#include "cli/messages.h"

#include "cli/output_buffer.h"
#include "report/file_messages.h"
#include "report/utf8.h"

#include <array>
#include <charconv>
#include <optional>

namespace threadsheet::messages {

namespace {

// The columns of a batch in the order a file without a header gives them.
constexpr std::string_view kColumnOrder = "diameter,pitch,grade,position,wire";

void appendNumber(std::string& out, std::size_t value) {
    // A 64-bit size_t has at most 20 decimal digits, so 24 bytes suffice and the error code of
    // to_chars needs no test. to_chars writes no terminating zero; result.ptr marks the end of the
    // digits.
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), result.ptr);
}

// The quotation marks go around text alone, the part echoed from the input, so that an empty or
// blank value can still be seen in the sentence.
std::string quoted(std::string_view before, std::string_view text, std::string_view after) {
    std::string out(before);
    out += '"';
    out += text;
    out += '"';
    out += after;
    return out;
}

std::string joined(std::string_view a, std::string_view b, std::string_view c) {
    std::string out(a);
    out += b;
    out += c;
    return out;
}

} // namespace

// The newline is added after shownText has treated the message, and the finished line goes to the
// stream in one call.
bool writeError(std::FILE* err, std::string_view message) {
    std::string line = "thread-sheet: ";
    line += threadreport::shownText(message);
    line += '\n';
    return writeFully(err, line);
}

// line must not be negative: the cast to an unsigned type would turn -1 into a huge number.
std::string atLine(long line, std::string_view what) {
    std::string out = "第 ";
    appendNumber(out, static_cast<std::size_t>(line));
    out += " 行：";
    out += what;
    return out;
}

std::string cellCount(std::size_t cells, std::size_t headerCells) {
    std::string out = "有 ";
    appendNumber(out, cells);
    out += " 个单元格，表头有 ";
    appendNumber(out, headerCells);
    out += " 列";
    return out;
}

std::string headerlessCellCount(std::size_t cells, std::size_t fewest, std::size_t most) {
    std::string out = "有 ";
    appendNumber(out, cells);
    out += " 个单元格，没有表头时一行应有 ";
    appendNumber(out, fewest);
    out += " 到 ";
    appendNumber(out, most);
    out += " 个（";
    out += kColumnOrder;
    out += "）";
    return out;
}

std::string twoMeasurements(std::string_view first, std::string_view second) {
    std::string out(first);
    out += " 和 ";
    out += second;
    out += " 都有值，同一个螺纹规只能给一个实测值";
    return out;
}

std::string missingColumn(std::string_view column) {
    return joined("表头没有 ", column, " 列");
}

std::string unknownPosition(std::string_view position) {
    return quoted("公差位置 ", position, " 既不是 H 也不是 G");
}

std::string noHeader() {
    return joined("没有表头，各行按 ", kColumnOrder, " 的顺序读取");
}

std::string emptyInput() {
    return joined("输入为空，第一行应是表头，例如 ", kColumnOrder, "");
}

std::string unknownColumn(std::string_view name) {
    return quoted("未知列 ", name, " 被忽略");
}

std::string repeatedColumn(std::string_view name) {
    return quoted("列 ", name, " 重复出现，只使用第一个");
}

// At least one count must be above zero, or the sentence names nothing. With 2 and 1 it reads "另有
// 2 个未知列和 1 个重复列被忽略"; with 2 and 0 the joining word and the second part are left out.
std::string moreColumnsIgnored(std::size_t unknown, std::size_t repeated) {
    std::string out = "另有 ";
    if (unknown > 0) {
        appendNumber(out, unknown);
        out += " 个未知列";
    }
    if (unknown > 0 && repeated > 0)
        out += "和 ";
    if (repeated > 0) {
        appendNumber(out, repeated);
        out += " 个重复列";
    }
    out += "被忽略";
    return out;
}

std::string cellTooLong(std::size_t bytes) {
    std::string out = "单元格超过 ";
    appendNumber(out, bytes);
    out += " 字节";
    return out;
}

std::string headerTooWide(std::size_t columns) {
    std::string out = "表头超过 ";
    appendNumber(out, columns);
    out += " 列";
    return out;
}

// The error number comes in by value, so that building the first half of the text cannot change
// the cause that is told after it.
std::string cannotReadBatch(std::string_view path, int errorNumber) {
    return joined("无法读取批量文件 ", path, "：") +
           threadreport::fileErrorCause(errorNumber, threadreport::FileAccess::Read);
}

std::string gaugeNotJudged(std::string_view gauge, std::string_view why) {
    return joined(gauge, "：", why);
}

std::string cannotWriteDiagram(std::string_view path, int errorNumber) {
    return joined("无法写入文件 ", path, "：") +
           threadreport::fileErrorCause(errorNumber, threadreport::FileAccess::Write);
}

std::string notWithDiagram(std::string_view option) {
    return joined("--diagram 只写公差带图，不能与 ", option, " 同用");
}

std::string notWithSeries(std::string_view option) {
    return joined("--series 的直径和螺距取自 ISO 261 表，不能与 ", option, " 同用");
}

std::string notWithBatch(std::string_view option) {
    return joined("--batch 从文件读取输入，不能与 ", option, " 同用");
}

std::string batchWritesCsv(std::string_view format) {
    return joined("--batch 输出 CSV，不能与 --format ", format, " 同用");
}

std::string seriesOnly(std::string_view option) {
    return joined(option, " 只能与 --series 同用", "");
}

std::string notANumber(std::string_view option, std::string_view text) {
    // The inner joined adds the blank between the option and the opening quotation mark: --pitch
    // with the text abc begins with --pitch "abc".
    return quoted(joined(option, " ", ""), text, " 不是数字，应写成 10 或 1.5 这样的数");
}

std::string flagWithValue(std::string_view option) {
    return joined(option, " 不带值", "");
}

std::string missingValue(std::string_view option) {
    return joined(option, " 后面缺少它的值", "");
}

std::string unexpectedArguments(const std::vector<std::string>& arguments) {
    std::string out = "多余的参数：";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            out += ' ';
        out += arguments[i];
    }
    return out;
}

std::string parserError(std::string_view kind, std::string_view what) {
    // The parser's texts have the shapes "--name: detail" and "The following argument(s) ...:".
    const auto after = [what](std::string_view prefix) -> std::optional<std::string_view> {
        if (what.substr(0, prefix.size()) != prefix)
            return std::nullopt;
        return what.substr(prefix.size());
    };
    // These two shapes come first because they also contain ": ", where the split below would take
    // the English sentence for an option name.
    if (const auto rest = after("The following argument was not expected: "))
        return joined("多余的参数：", *rest, "");
    if (const auto rest = after("The following arguments were not expected: "))
        return joined("多余的参数：", *rest, "");
    // Without a colon, find gives npos, so name becomes the whole text and detail stays empty. The
    // views point into what and into literals, and the returned strings copy from them.
    const std::size_t colon = what.find(": ");
    const std::string_view name = what.substr(0, colon);
    const std::string_view detail = colon == std::string_view::npos ? "" : what.substr(colon + 2);
    if (kind == "ArgumentMismatch" && detail.find("At Most") != std::string_view::npos)
        return joined(name, " 只能给一次", "");
    if (kind == "ArgumentMismatch" && detail.find("missing") != std::string_view::npos)
        return missingValue(name);
    if (kind == "ValidationError") {
        // " not in " is 8 bytes long. From "--format: xml not in {text,json,csv}" the name is
        // "--format", the value "xml" and the list "{text,json,csv}", which gives --format 的值
        // "xml" 不是 {text,json,csv} 之一.
        const std::size_t notIn = detail.find(" not in ");
        if (notIn != std::string_view::npos)
            return quoted(joined(name, " 的值 ", ""), detail.substr(0, notIn),
                          joined(" 不是 ", detail.substr(notIn + 8), " 之一"));
    }
    if (kind == "ExtrasError" || kind == "OptionNotFound")
        return joined("多余的参数：", what, "");
    // "--id is required" and "--m excludes --pitch-diameter".
    if (const std::size_t is = what.find(" is required");
        kind == "RequiredError" && what.starts_with("--") && is != std::string_view::npos)
        return joined("缺少 ", what.substr(0, is), "");
    // " excludes " is 10 bytes long, so the second name starts right behind it.
    if (const std::size_t excludes = what.find(" excludes ");
        kind == "ExcludesError" && excludes != std::string_view::npos)
        return joined(what.substr(0, excludes), " 和 ", "") +
               joined("", what.substr(excludes + 10), " 不能同用");
    // A text of another shape is passed on as it is, behind a Chinese head, so that no parser
    // error is lost.
    return joined("命令行有误：", what, "");
}

std::string emptyRange(std::string_view minD, std::string_view maxD) {
    std::string out = "--min ";
    out += minD;
    out += " 大于 --max ";
    out += maxD;
    out += "，范围内没有直径";
    return out;
}

std::string twoMeasurementOptions(std::string_view first, std::string_view second) {
    std::string out(first);
    out += " 和 ";
    out += second;
    out += " 不能同用，同一个螺纹规只能给一个实测值";
    return out;
}

std::string notWithSeriesRun(std::string_view option) {
    return joined("--series 不检验螺纹规，不能与 ", option, " 同用");
}

std::string measurementNotWithBatch(std::string_view option) {
    return joined("--batch 的实测值取自 go_m、notgo_m、go_pitch、notgo_pitch 列，不能与 ", option,
                  " 同用");
}

std::string notWithFields(std::string_view option) {
    return joined("--fields 只列出各列，不能与 ", option, " 同用");
}

} // namespace threadsheet::messages
