/*
 * Parses the arguments of a register command, runs it on the gauge store and prints the result.
 * runRegisterCommand declares the options, puts parser errors in its own words, checks the values,
 * reads an import file whole, and opens the register after that. The branch for the parsed
 * subcommand builds its output in one string, which writeAll sends to out at the end. Failures
 * found on the way travel as RegisterError to one catch, where report picks the wording and the
 * exit status. The helpers keep no state between calls.
 */
#include "cli/register_command.h"

#include "calc/exit_status.h"
#include "cli/argument_checks.h"
#include "cli/csv.h"
#include "cli/formats.h"
#include "cli/messages.h"
#include "cli/output_buffer.h"
#include "cli/register_output.h"
#include "register/checks.h"
#include "register/error.h"
#include "register/import.h"
#include "register/store.h"
#include "report/utf8.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace threadsheet {

using threadcalc::kCompleted;
using threadcalc::kIoFailure;
using threadcalc::kUsageError;

namespace {

using threadregister::ErrorKind;
using threadregister::RegisterError;

// Shared by an unknown gauge, a conflict with what the register holds, and an import refused for
// its bad rows, so scripts cannot tell these apart by status.
constexpr int kUnknownOrTaken = 1;

// The message can quote arguments or file contents, so it passes through shownText first. A failed
// write is ignored, because err is the last place to report to and the exit status still tells of
// the problem.
void writeErrorLine(std::FILE* err, std::string_view message) {
    std::string line = "thread-sheet register: ";
    line += threadreport::shownText(message);
    line += '\n';
    writeFully(err, line);
}

// The option that carries a field of the register, as the user typed it.
std::string optionOf(const std::string& field) {
    // An error tied to no field gives an empty option, which makes report print the message
    // without a prefix.
    if (field.empty())
        return {};
    if (field == "register")
        return "--register";
    // Field names use underscores and options use hyphens: "pitch_diameter" becomes
    // "--pitch-diameter".
    std::string option = "--" + field;
    std::replace(option.begin(), option.end(), '_', '-');
    return option;
}

// There is no default label; a value outside the enumerators falls to the last return and counts
// as an I/O failure.
int statusOf(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::BadInput:
        return kUsageError;
    case ErrorKind::UnknownGauge:
    case ErrorKind::Conflict:
        return kUnknownOrTaken;
    case ErrorKind::Database:
        return kIoFailure;
    }
    return kIoFailure;
}

// Puts the option before the message when the error names a field, as in "--within：…" for a day
// count out of range. A database error is printed without it even when a field is set, since the
// user's option is not what failed.
int report(std::FILE* err, const RegisterError& error) {
    const std::string option = optionOf(error.field());
    if (option.empty() || error.kind() == ErrorKind::Database)
        writeErrorLine(err, error.what());
    else
        writeErrorLine(err, option + "：" + error.what());
    return statusOf(error.kind());
}

// Used for the help text and for a command's result. The caller gets a status rather than an
// exception, so the failure can be combined with the other outcomes of the run.
int writeAll(std::FILE* out, std::FILE* err, const std::string& text) {
    if (!writeFully(out, text)) {
        writeErrorLine(err, messages::kWritingFailed);
        return kIoFailure;
    }
    return kCompleted;
}

// Rereads one gauge through the same query as the lists, so that add, retire and history show the
// due state computed in the same way. The query is narrowed to the id, and the loop returns a copy
// of the first match; an empty result falls through to the throw.
threadregister::GaugeSummary summaryOf(threadregister::Register& store, const std::string& id,
                                       int withinDays) {
    threadregister::GaugeQuery query;
    query.today = threadregister::today();
    query.withinDays = withinDays;
    query.id = id;
    for (auto& summary : store.gauges(query))
        return summary;
    throw RegisterError(ErrorKind::UnknownGauge, "台账中没有量规 " + id, "id");
}

// Without the option the text is not looked at and the default applies. With it, the whole text
// has to be a decimal number from 0 to 36600, both ends included.
int checkedWithin(const std::string& text, bool given) {
    if (!given)
        return threadregister::kDefaultWithinDays;
    int days = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
    // Each test catches a different input: "abc", an empty text or a number too large for int sets
    // the error, "30x" parses as 30 but stops before the x, and "-1" parses fully and fails the
    // range.
    if (error != std::errc() || end != text.data() + text.size() || days < 0 || days > 36600)
        throw RegisterError(ErrorKind::BadInput, "天数应为 0 到 36600 之间的整数", "within");
    return days;
}

// What a CSV file held: the rows whose shape fits the header, and the refused ones with their line
// numbers. The cell values themselves are not judged at this stage.
struct ImportFile {
    std::vector<threadregister::ImportRow> rows;
    std::vector<threadregister::BadRow> badRows;
};

// Reads the whole file into memory before the register is touched. Trouble with the file or its
// header throws, while trouble with a single data row is collected in badRows, so that one run can
// list all such rows.
ImportFile readImportFile(const std::string& path) {
    std::FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!in)
        throw RegisterError(ErrorKind::BadInput, "无法读取 " + path + "：" + std::strerror(errno),
                            "file");
    // Opening a directory for reading can succeed and fail at the first read, so it is recognised
    // here and given the system's own message for a directory.
    struct stat status {};
    if (fstat(fileno(in), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(in);
        throw RegisterError(ErrorKind::BadInput, "无法读取 " + path + "：" + std::strerror(EISDIR),
                            "file");
    }
    ImportFile file;
    // Notes may be as long as the register keeps them; one byte more shows a longer cell.
    CsvReader reader(in, threadregister::kMaxTextBytes + 1);
    std::vector<std::string> header;
    bool haveHeader = false;
    while (reader.next()) {
        // Blank lines are skipped before the header as well as between data rows.
        if (reader.blank())
            continue;
        if (!haveHeader) {
            // A broken header ends the import at once, because without column names no later row
            // could be interpreted.
            if (!reader.error().empty())
                throw RegisterError(ErrorKind::BadInput,
                                    messages::atLine(reader.line(), reader.error()), "file");
            // Blanks around a column name are dropped, so " id " counts as "id". Data cells are
            // stored below as they were read.
            for (std::size_t i = 0; i < reader.size(); ++i)
                header.emplace_back(threadcalc::trimBlanks(reader.cell(i)));
            threadregister::checkImportHeader({header.begin(), header.end()});
            haveHeader = true;
            continue;
        }
        // The three checks run in this order and each ends with continue, so a row is listed once
        // at most. The empty field tells badRowText that no column is to blame.
        if (!reader.error().empty()) {
            file.badRows.push_back({reader.line(), "", std::string(reader.error())});
            continue;
        }
        // The number in the message is a literal while the reader's limit comes from
        // kMaxTextBytes, so a change to one needs a change to the other.
        if (reader.cellTooLong()) {
            file.badRows.push_back({reader.line(), "", "单元格过长，最多 65536 字节"});
            continue;
        }
        // Short and long rows are both refused: with a header of 6 columns, 5 or 7 cells make a
        // bad row. The loop below relies on this when it indexes the cells by header position.
        if (reader.size() != header.size()) {
            file.badRows.push_back({reader.line(), "",
                                    "有 " + std::to_string(reader.size()) + " 个单元格，表头有 " +
                                        std::to_string(header.size()) + " 个"});
            continue;
        }
        // Values are stored with their column name and line number, so the columns may come in any
        // order and later errors can still point at the line.
        threadregister::ImportRow row;
        row.line = reader.line();
        for (std::size_t i = 0; i < header.size(); ++i)
            row.cells.emplace_back(header[i], std::string(reader.cell(i)));
        file.rows.push_back(std::move(row));
    }
    // The loop ends in the same way at the end of the input and after a read error, so the two are
    // told apart here, while the stream is still open.
    const bool failed = reader.failed();
    if (in != stdin)
        std::fclose(in);
    // Tested before the header check, so that a read that broke off early is reported as such and
    // not as a file without a header.
    if (failed)
        throw RegisterError(ErrorKind::BadInput, "读取 " + path + " 失败", "file");
    // Reached for an empty file or one of blank lines. A header with no rows after it is accepted
    // and returns two empty lists.
    if (!haveHeader)
        throw RegisterError(ErrorKind::BadInput, path + " 中没有表头", "file");
    return file;
}

// A message with a field names the column as well as the line.
std::string badRowText(const threadregister::BadRow& row) {
    std::string what = row.field.empty() ? row.message : "列 " + row.field + "：" + row.message;
    return messages::atLine(row.line, what);
}

} // namespace

// Works in stages: declare the options, check and parse the arguments, validate values, open the
// register, run one branch, write the text. Keep a new check ahead of Register::open if it needs
// nothing from the store.
int runRegisterCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    // CLI11 copies the help flag, the fallthrough setting and the failure message to a subcommand
    // when it is added, so all three are set before the first add_subcommand. Fallthrough lets the
    // common options follow the subcommand, as in "list --format json".
    CLI::App app{"量规台账：量规、检验记录和到期", "thread-sheet register"};
    app.require_subcommand(1);
    app.fallthrough();
    app.set_help_flag("-h,--help", messages::help::kHelp);
    // The parser's failures in this program's words, as thread-sheet's own.
    app.failure_message([](const CLI::App* parser, const CLI::Error& error) {
        // Leftover arguments after a valid subcommand come first. After that, an empty list of
        // parsed subcommands means that none was recognised, and the remaining arguments show
        // whether a word was given at all.
        if (dynamic_cast<const CLI::ExtrasError*>(&error))
            return messages::unexpectedArguments(parser->remaining());
        if (parser->get_subcommands().empty()) {
            const auto rest = parser->remaining();
            const std::string commands =
                "add、inspect、retire、list、due、history、import 或 export";
            if (rest.empty())
                return "缺少子命令：" + commands;
            return "未知的子命令 " + rest.front() + "：应为 " + commands;
        }
        return messages::parserError(error.get_name(), error.what());
    });
    std::string registerText;
    std::string format = "text";
    auto* registerOption = app.add_option(
        "--register", registerText,
        "台账：SQLite 文件路径或 postgresql:// 连接地址（口令放在 ~/.pgpass 或服务文件中）；"
        "也可用环境变量 THREAD_CALC_REGISTER");
    auto* formatOption = app.add_option("--format", format, messages::help::kFormat)
                             ->check(CLI::IsMember(namesOf(kFormatNames)));

    // Several subcommands bind the same variable, such as id, wire, note, date and within. This
    // works because exactly one subcommand is accepted per run. To learn whether an option was
    // given, ask its count(), since an empty string could also have been typed.
    std::string id, diameter, pitch, grade = "6", position = "H", gauge, wire, interval, note;
    std::string m, pitchDiameter, uncertainty, inspector, temperature, instrument, date, reason;
    std::string supersedes, status, within, file;
    bool failOnReject = false;
    bool skipBad = false;

    auto* add = app.add_subcommand("add", "把量规加入台账");
    add->add_option("--id", id, "量规编号，最多 64 个字符")->required();
    add->add_option("--diameter", diameter, messages::help::kDiameter)->required();
    add->add_option("--pitch", pitch, messages::help::kPitch)->required();
    add->add_option("--grade", grade, messages::help::kGrade)->capture_default_str();
    add->add_option("--position", position, messages::help::kPosition)->capture_default_str();
    add->add_option("--gauge", gauge, "GO 或 \"NOT GO\"")->required();
    add->add_option("--wire", wire, "常用三针直径，单位 mm");
    add->add_option("--interval", interval, "检定周期，整月，默认 12");
    add->add_option("--note", note, "附注");

    auto* inspect = app.add_subcommand("inspect", "记录一次检验并给出结论");
    inspect->add_option("--id", id, "量规编号")->required();
    auto* mOption = inspect->add_option("--m", m, "三针M值读数，多个读数用 ; 分隔");
    auto* pitchOption =
        inspect->add_option("--pitch-diameter", pitchDiameter, "实测中径 E，多个读数用 ; 分隔");
    // Covers both options being given; the case of neither is checked after parsing.
    mOption->excludes(pitchOption);
    inspect->add_option("--wire", wire, "所用三针直径；默认为量规的常用三针");
    inspect->add_option("--uncertainty", uncertainty, "扩展不确定度 U，单位 mm");
    inspect->add_option("--inspector", inspector, "检验员");
    inspect->add_option("--temperature", temperature, "温度，°C");
    inspect->add_option("--instrument", instrument, "仪器");
    auto* inspectDate = inspect->add_option("--date", date, "检验日期 YYYY-MM-DD，默认今天");
    inspect->add_option("--note", note, "附注");
    auto* supersedesOption =
        inspect->add_option("--supersedes", supersedes, "本记录更正的记录编号");
    inspect->add_flag("--fail-on-reject", failOnReject, messages::help::kFailOnReject);

    auto* retire = app.add_subcommand("retire", "停用量规（作为一条记录）");
    retire->add_option("--id", id, "量规编号")->required();
    retire->add_option("--reason", reason, "停用原因")->required();
    auto* retireDate = retire->add_option("--date", date, "停用日期 YYYY-MM-DD，默认今天");

    auto* list = app.add_subcommand("list", "列出台账中的量规");
    auto* statusOption = list->add_option("--status", status, "在用 或 停用")
                             ->check(CLI::IsMember({std::string(threadregister::kInService),
                                                    std::string(threadregister::kRetired)}));
    auto* listWithin = list->add_option("--within", within, "到期提前天数，默认 30");

    auto* due = app.add_subcommand("due", "列出超期和到期的量规");
    auto* dueWithin = due->add_option("--within", within, "到期提前天数，默认 30");

    auto* history = app.add_subcommand("history", "一个量规的全部检验记录");
    history->add_option("--id", id, "量规编号")->required();

    auto* import = app.add_subcommand("import", "从 CSV 文件导入量规和检验记录");
    import->add_option("file", file, "CSV 文件，- 表示标准输入")->required();
    import->add_flag("--skip-bad", skipBad, "跳过有误的行，导入其余各行");

    auto* exportCommand = app.add_subcommand("export", "导出整个台账（JSON 或 CSV）");

    // The options of the subcommand named, beside the common ones.
    std::vector<const CLI::App*> parsers{&app};
    // A filter makes get_subcommands search the declared subcommands, so this works before
    // anything is parsed. The search stops at the first match, and if no argument names a
    // subcommand the checks below know just the common options.
    for (const std::string& argument : arguments) {
        const auto named = app.get_subcommands(
            [&argument](CLI::App* subcommand) { return subcommand->check_name(argument); });
        if (!named.empty()) {
            parsers.push_back(named.front());
            break;
        }
    }
    if (const auto flag = threadsheet::flagWithValue(parsers, arguments)) {
        writeErrorLine(err, messages::flagWithValue(*flag));
        return kUsageError;
    }
    if (const auto option = threadsheet::optionWithoutValue(parsers, arguments)) {
        writeErrorLine(err, messages::missingValue(*option));
        return kUsageError;
    }
    try {
        // This overload of parse takes its arguments from the back of the vector, so they have to
        // be handed over in reverse.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler has to stand first. Help is a normal
        // result: it goes to out and ends with the completed status.
        return writeAll(out, err, app.help());
    } catch (const CLI::ParseError& error) {
        // The parser's report is caught in strings so that it can be printed with this program's
        // prefix. Its trailing newlines are cut because writeErrorLine adds one, and the status
        // that exit returns is not used.
        std::ostringstream parserOut;
        std::ostringstream parserErr;
        app.exit(error, parserOut, parserErr);
        std::string problem = parserErr.str();
        while (!problem.empty() && problem.back() == '\n')
            problem.pop_back();
        writeErrorLine(err, problem);
        return kUsageError;
    }
    // The dereference relies on the IsMember check and the default "text": no other names reach
    // this point.
    const OutputFormat outputFormat = *formatFromText(format);
    (void)formatOption;

    try {
        // Checked before the register opens, so that bad input never creates a file.
        const std::string todayText = threadregister::dateText(threadregister::today());
        if (inspect->parsed() && mOption->count() == 0 && pitchOption->count() == 0)
            throw RegisterError(ErrorKind::BadInput, "请用 --m 或 --pitch-diameter 给出读数", "m");
        std::optional<long long> supersedesNumber;
        // The whole text must be a number of at least 1, so "0", "-3" and "12a" are refused.
        // Without the option the value stays empty and the inspection corrects nothing.
        if (inspect->parsed() && supersedesOption->count() > 0) {
            long long number = 0;
            const auto [end, error] =
                std::from_chars(supersedes.data(), supersedes.data() + supersedes.size(), number);
            if (error != std::errc() || end != supersedes.data() + supersedes.size() || number < 1)
                throw RegisterError(ErrorKind::BadInput, "记录编号应为正整数", "supersedes");
            supersedesNumber = number;
        }
        // The options belong to list and due, but the default also serves the other commands,
        // which need a horizon to show a gauge's due state.
        const int withinDays =
            checkedWithin(within, listWithin->count() > 0 || dueWithin->count() > 0);
        if (import->parsed() && outputFormat == OutputFormat::Csv)
            throw RegisterError(ErrorKind::BadInput, "导入的结果只能是 text 或 json", "format");
        ImportFile importFile;
        if (import->parsed())
            importFile = readImportFile(file);

        // Passes nullopt when the option is absent, which leaves the choice of location to
        // configuredLocation.
        const auto store = threadregister::Register::open(threadregister::configuredLocation(
            registerOption->count() > 0 ? std::optional<std::string>(registerText) : std::nullopt));
        std::string text;
        threadcalc::ProgramOutcome outcome{.failOnReject = failOnReject};
        if (add->parsed()) {
            // The gauge is read back after it is stored, so the output shows what the register now
            // holds rather than what was typed.
            const auto added = store->addGauge(
                {id, {diameter, pitch, grade, position}, gauge, wire, interval, note});
            appendGauge(text, outputFormat, summaryOf(*store, added.id, withinDays));
        } else if (inspect->parsed()) {
            threadregister::NewInspection inspection;
            inspection.gaugeId = id;
            inspection.date = inspectDate->count() > 0 ? date : todayText;
            // Exactly one of the two options is present by now, so the kind of measurement and the
            // readings below can both be chosen by the same test.
            inspection.as = mOption->count() > 0 ? threadregister::MeasuredAs::ThreeWire
                                                 : threadregister::MeasuredAs::PitchDiameter;
            inspection.readings = mOption->count() > 0 ? m : pitchDiameter;
            inspection.wire = wire;
            inspection.uncertainty = uncertainty;
            inspection.inspector = inspector;
            inspection.temperature = temperature;
            inspection.instrument = instrument;
            inspection.note = note;
            inspection.supersedes = supersedesNumber;
            const auto record = store->addInspection(inspection);
            appendInspection(text, outputFormat, *store->gauge(id), record);
            // The record keeps its verdict as text, so the comparison goes through verdictText.
            // These two verdicts count as a rejection; the inspection is already stored, and the
            // outcome affects nothing but the exit status.
            const bool rejected =
                record.verdict == threadcalc::verdictText(threadcalc::Verdict::Oversize) ||
                record.verdict == threadcalc::verdictText(threadcalc::Verdict::WornOut);
            outcome.gaugeRejected = rejected;
        } else if (retire->parsed()) {
            store->retire(id, retireDate->count() > 0 ? date : todayText, reason);
            appendGauge(text, outputFormat, summaryOf(*store, id, withinDays));
        } else if (list->parsed() || due->parsed()) {
            // One query serves both commands: due sets dueOnly, and the status option exists for
            // list alone, so its count is 0 under due.
            threadregister::GaugeQuery query;
            query.today = threadregister::today();
            query.withinDays = withinDays;
            if (statusOption->count() > 0)
                query.status = status;
            query.dueOnly = due->parsed();
            auto gauges = store->gauges(query);
            // Sorted by date for due alone, since the key dereferences nextDue, which may be empty
            // for a gauge in the full list. Gauges due on the same day keep the store's order.
            if (query.dueOnly)
                std::ranges::stable_sort(gauges, {}, [](const auto& g) { return *g.nextDue; });
            appendGauges(text, outputFormat, gauges);
        } else if (history->parsed()) {
            const auto records = store->history(id);
            appendHistory(text, outputFormat, summaryOf(*store, id, withinDays), records);
        } else if (import->parsed()) {
            auto result = store->importRows(importFile.rows, skipBad);
            // Rows refused while reading and rows refused by the store are merged and sorted by
            // line, so the user can go through the file from top to bottom. They are printed with
            // --skip-bad too.
            result.badRows.insert(result.badRows.begin(), importFile.badRows.begin(),
                                  importFile.badRows.end());
            std::ranges::stable_sort(result.badRows, {}, &threadregister::BadRow::line);
            for (const auto& row : result.badRows)
                writeErrorLine(err, badRowText(row));
            if (!result.badRows.empty() && !skipBad) {
                writeErrorLine(err, "文件中有 " + std::to_string(result.badRows.size()) +
                                        " 行有误，没有导入任何记录；可用 --skip-bad 导入其余各行");
                return kUnknownOrTaken;
            }
            if (!importFile.badRows.empty() && !result.committed && !skipBad)
                return kUnknownOrTaken;
            // Written by hand because the values are plain counts and need no escaping.
            if (outputFormat == OutputFormat::Json) {
                text = "{\"gauges\": " + std::to_string(result.gauges) +
                       ", \"inspections\": " + std::to_string(result.inspections) +
                       ", \"retirements\": " + std::to_string(result.retirements) +
                       ", \"skipped_rows\": " + std::to_string(result.badRows.size()) + "}\n";
            } else {
                text = "已导入 " + std::to_string(result.gauges) + " 个量规、" +
                       std::to_string(result.inspections) + " 条检验记录、" +
                       std::to_string(result.retirements) + " 条停用记录";
                if (!result.badRows.empty())
                    text += "；跳过 " + std::to_string(result.badRows.size()) + " 行";
                text += "\n";
            }
        } else if (exportCommand->parsed()) {
            // Neither a status nor dueOnly is set, so the query does not narrow the gauges to be
            // exported.
            threadregister::GaugeQuery query;
            query.today = threadregister::today();
            query.withinDays = withinDays;
            appendExport(text, outputFormat, store->gauges(query), store->allInspections());
        }
        // A change to the register has been made by this point and stays even if its output cannot
        // be written; the failed write shows in the exit status.
        outcome.ioFailed = writeAll(out, err, text) != kCompleted;
        return threadcalc::exitStatus(outcome);
    } catch (const RegisterError& error) {
        // No result text has gone to out when an error arrives here, because that is written after
        // the last call to the store.
        return report(err, error);
    }
}

} // namespace threadsheet
