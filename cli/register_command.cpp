#include "cli/register_command.h"

#include "calc/exit_status.h"
#include "cli/argument_checks.h"
#include "cli/csv.h"
#include "cli/formats.h"
#include "cli/help_formatter.h"
#include "cli/messages.h"
#include "cli/output_buffer.h"
#include "cli/register_messages.h"
#include "cli/register_output.h"
#include "register/checks.h"
#include "register/error.h"
#include "register/import.h"
#include "register/judge.h"
#include "register/libpq.h"
#include "register/register_messages.h"
#include "register/store.h"
#include "report/utf8.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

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

namespace help = registerMessages::help;
using threadregister::ErrorKind;
using threadregister::RegisterError;

constexpr int kUnknownOrTaken = 1;
// The change is committed, but its output could not be written: a script must not do it again.
constexpr int kSavedButNotShown = 5;

void writeErrorLine(std::FILE* err, std::string_view message) {
    std::string line(registerMessages::kErrorHead);
    line += threadreport::shownText(message);
    line += '\n';
    writeFully(err, line);
}

// The option that carries a field of the register, as the user typed it.
std::string optionOf(const std::string& field) {
    if (field.empty())
        return {};
    if (field == "register")
        return "--register";
    // The file of import and backup is a positional argument, and the header a line of it: the
    // message names them itself.
    if (field == "file" || field == "header")
        return {};
    std::string option = "--" + field;
    std::replace(option.begin(), option.end(), '_', '-');
    return option;
}

int statusOf(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::BadInput:
        return kUsageError;
    case ErrorKind::UnknownGauge:
    case ErrorKind::Conflict:
        return kUnknownOrTaken;
    case ErrorKind::Database:
    case ErrorKind::Missing:
    case ErrorKind::FileFailure:
        return kIoFailure;
    }
    return kIoFailure;
}

// The code of a failure in a JSON answer, which a caller reads instead of the message's words.
std::string_view codeOf(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::BadInput:
        return "bad_input";
    case ErrorKind::UnknownGauge:
        return "unknown_gauge";
    case ErrorKind::Conflict:
        return "conflict";
    case ErrorKind::Database:
        return "database";
    case ErrorKind::Missing:
        return "register_missing";
    case ErrorKind::FileFailure:
        return "file";
    }
    return "database";
}
constexpr std::string_view kBadRowsCode = "bad_rows";

// How a failure is told: its line on standard error, "thread-sheet register: --date：…", with
// the way to the help after it for a usage error (the command line's own, or a value refused for
// its option; not a refused file or line of a file); and, when the answer is JSON, the same on
// standard output as {"error": {"code": …, "option": … or null, "message": …}}, so that a caller
// never has to take the words apart.
class FailureReport {
public:
    FailureReport(std::FILE* out, std::FILE* err, bool json)
        : m_out(out), m_err(err), m_json(json) {}

    int operator()(int status, std::string_view code, const std::string& option,
                   std::string_view message, bool usage = false) const {
        writeErrorLine(m_err, option.empty()
                                  ? std::string(message)
                                  : option + std::string(registerMessages::kOptionSeparator) +
                                        std::string(message));
        if (usage)
            writeFully(m_err, std::string(registerMessages::kSeeHelp) + "\n");
        if (m_json) {
            nlohmann::ordered_json error;
            error["code"] = code;
            error["option"] =
                option.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(option);
            error["message"] = threadreport::shownText(message);
            writeFully(m_out, nlohmann::ordered_json{{"error", error}}.dump(
                                  2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                                  "\n");
        }
        return status;
    }

    int operator()(const RegisterError& error) const {
        const std::string option = optionOf(error.field());
        const bool named = !option.empty() && error.kind() != ErrorKind::Database &&
                           error.kind() != ErrorKind::Missing &&
                           error.kind() != ErrorKind::FileFailure;
        return (*this)(statusOf(error.kind()), codeOf(error.kind()), named ? option : std::string(),
                       error.what(), named && error.kind() == ErrorKind::BadInput);
    }

    int usage(std::string_view message) const {
        return (*this)(kUsageError, codeOf(ErrorKind::BadInput), {}, message, true);
    }

private:
    std::FILE* m_out;
    std::FILE* m_err;
    bool m_json;
};

// Whether the arguments ask for JSON, read before the parser, whose own failures are answered in
// JSON as well then.
bool asksForJson(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--format=json" ||
            (arguments[i] == "--format" && i + 1 < arguments.size() && arguments[i + 1] == "json"))
            return true;
    }
    return false;
}

int writeAll(std::FILE* out, std::FILE* err, const std::string& text) {
    if (!writeFully(out, text)) {
        writeErrorLine(err, messages::kWritingFailed);
        return kIoFailure;
    }
    return kCompleted;
}

threadregister::GaugeSummary summaryOf(threadregister::Register& store, const std::string& id,
                                       int withinDays) {
    threadregister::GaugeQuery query;
    query.today = threadregister::today();
    query.withinDays = withinDays;
    query.id = id;
    for (auto& summary : store.gauges(query))
        return summary;
    throw RegisterError(ErrorKind::UnknownGauge, threadregister::messages::unknownGauge(id), "id");
}

int checkedWithin(const std::string& text, bool given) {
    if (!given)
        return threadregister::kDefaultWithinDays;
    int days = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), days);
    if (error != std::errc() || end != text.data() + text.size() || days < 0 || days > 36600)
        throw RegisterError(ErrorKind::BadInput, std::string(registerMessages::kWithinRange),
                            "within");
    return days;
}

struct ImportFile {
    std::vector<threadregister::ImportRow> rows;
    std::vector<threadregister::BadRow> badRows;
};

ImportFile readImportFile(const std::string& path) {
    std::FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!in)
        throw RegisterError(ErrorKind::FileFailure,
                            registerMessages::cannotReadImport(path, errno));
    struct stat status {};
    if (fstat(fileno(in), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(in);
        throw RegisterError(ErrorKind::FileFailure,
                            registerMessages::cannotReadImport(path, EISDIR));
    }
    ImportFile file;
    // Notes may be as long as the register keeps them; one byte more shows a longer cell.
    CsvReader reader(in, threadregister::kMaxTextBytes + 1);
    std::vector<std::string> header;
    bool haveHeader = false;
    while (reader.next()) {
        if (reader.blank())
            continue;
        if (!haveHeader) {
            if (!reader.error().empty())
                throw RegisterError(ErrorKind::BadInput,
                                    messages::atLine(reader.line(), reader.error()));
            for (std::size_t i = 0; i < reader.size(); ++i)
                header.emplace_back(threadcalc::trimBlanks(reader.cell(i)));
            threadregister::checkImportHeader({header.begin(), header.end()});
            haveHeader = true;
            continue;
        }
        if (!reader.error().empty()) {
            file.badRows.push_back({reader.line(), "", std::string(reader.error())});
            continue;
        }
        if (reader.cellTooLong()) {
            file.badRows.push_back(
                {reader.line(), "", messages::cellTooLong(threadregister::kMaxTextBytes)});
            continue;
        }
        if (reader.size() != header.size()) {
            file.badRows.push_back(
                {reader.line(), "", messages::cellCount(reader.size(), header.size())});
            continue;
        }
        threadregister::ImportRow row;
        row.line = reader.line();
        for (std::size_t i = 0; i < header.size(); ++i)
            row.cells.emplace_back(header[i], std::string(reader.cell(i)));
        file.rows.push_back(std::move(row));
    }
    const bool failed = reader.failed();
    const int readError = errno;
    if (in != stdin)
        std::fclose(in);
    if (failed)
        throw RegisterError(ErrorKind::FileFailure,
                            registerMessages::cannotReadImport(path, readError));
    if (!haveHeader)
        throw RegisterError(ErrorKind::BadInput, registerMessages::noHeader(path));
    return file;
}

std::string badRowText(const threadregister::BadRow& row) {
    return registerMessages::badRow(row.line, row.field, row.message);
}

} // namespace

int runRegisterCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    CLI::App app{registerMessages::help::kDescription, "thread-sheet register"};
    app.require_subcommand(1);
    app.fallthrough();
    // The help in this program's words, laid out as thread-sheet's own.
    app.option_defaults()->group(messages::kOptionsLabel);
    app.set_help_flag("-h,--help", messages::help::kHelp);
    app.formatter(std::make_shared<HelpFormatter>());
    const auto formatter = app.get_formatter();
    formatter->column_width(26);
    formatter->label("Usage", messages::kUsageLabel);
    formatter->label("OPTIONS", messages::kOptionsLabel);
    formatter->label("SUBCOMMAND", help::kSubcommandLabel);
    formatter->label("SUBCOMMANDS", help::kSubcommandLabel);
    formatter->label("REQUIRED", help::kRequiredLabel);
    formatter->label("Excludes", help::kExcludesLabel);
    formatter->label("Needs", help::kNeedsLabel);
    formatter->label("Positionals", help::kPositionalsLabel);
    formatter->label("TEXT", help::kTextLabel);
    // The parser's failures in this program's words, as thread-sheet's own.
    app.failure_message([](const CLI::App* parser, const CLI::Error& error) {
        if (dynamic_cast<const CLI::ExtrasError*>(&error))
            return messages::unexpectedArguments(parser->remaining());
        if (parser->get_subcommands().empty()) {
            const auto rest = parser->remaining();
            if (rest.empty())
                return registerMessages::missingSubcommand();
            return registerMessages::unknownSubcommand(rest.front());
        }
        return messages::parserError(error.get_name(), error.what());
    });
    std::string registerText;
    std::string format = "text";
    auto* registerOption =
        app.add_option("--register", registerText, registerMessages::help::kRegister);
    auto* formatOption = app.add_option("--format", format, messages::help::kFormat)
                             ->type_name(help::kTextLabel)
                             ->check(CLI::IsMember(namesOf(kFormatNames)));

    std::string id, diameter, pitch, grade = "6", position = "H", gauge, wire, interval, note;
    std::string m, pitchDiameter, uncertainty, inspector, temperature, instrument, date, reason;
    std::string supersedes, status, within, file;
    bool failOnReject = false;
    bool skipBad = false;

    auto* add = app.add_subcommand("add", help::kAdd);
    add->add_option("--id", id, help::kNewId)->required();
    add->add_option("--diameter", diameter, messages::help::kDiameter)->required();
    add->add_option("--pitch", pitch, messages::help::kPitch)->required();
    add->add_option("--grade", grade, messages::help::kGrade)->capture_default_str();
    add->add_option("--position", position, messages::help::kPosition)->capture_default_str();
    add->add_option("--gauge", gauge, help::kGauge)->required();
    add->add_option("--wire", wire, help::kUsualWire);
    add->add_option("--interval", interval, help::kInterval);
    add->add_option("--note", note, help::kNote);

    auto* inspect = app.add_subcommand("inspect", help::kInspect);
    inspect->add_option("--id", id, help::kId)->required();
    auto* mOption = inspect->add_option("--m", m, help::kM);
    auto* pitchOption =
        inspect->add_option("--pitch-diameter", pitchDiameter, help::kPitchDiameter);
    mOption->excludes(pitchOption);
    inspect->add_option("--wire", wire, help::kWire);
    inspect->add_option("--uncertainty", uncertainty, help::kUncertainty);
    inspect->add_option("--inspector", inspector, help::kInspector);
    inspect->add_option("--temperature", temperature, help::kTemperature);
    inspect->add_option("--instrument", instrument, help::kInstrument);
    auto* inspectDate = inspect->add_option("--date", date, help::kInspectionDate);
    inspect->add_option("--note", note, help::kNote);
    auto* supersedesOption = inspect->add_option("--supersedes", supersedes, help::kSupersedes);
    inspect->add_flag("--fail-on-reject", failOnReject, messages::help::kFailOnReject);
    // A new gauge and its first inspection in one transaction: the gauge's options as add takes
    // them, its usual wire the inspection's --wire.
    bool addGauge = false;
    inspect->add_flag("--add-gauge", addGauge, help::kAddGauge);
    auto* newDiameter = inspect->add_option("--diameter", diameter, messages::help::kDiameter);
    auto* newPitch = inspect->add_option("--pitch", pitch, messages::help::kPitch);
    auto* newGrade =
        inspect->add_option("--grade", grade, messages::help::kGrade)->capture_default_str();
    auto* newPosition = inspect->add_option("--position", position, messages::help::kPosition)
                            ->capture_default_str();
    auto* newKind = inspect->add_option("--gauge", gauge, help::kGauge);
    auto* newInterval = inspect->add_option("--interval", interval, help::kInterval);

    auto* retire = app.add_subcommand("retire", help::kRetire);
    retire->add_option("--id", id, help::kId)->required();
    retire->add_option("--reason", reason, help::kReason)->required();
    auto* retireDate = retire->add_option("--date", date, help::kRetirementDate);

    auto* list = app.add_subcommand("list", help::kList);
    auto* statusOption = list->add_option("--status", status, help::kStatus)
                             ->type_name(help::kTextLabel)
                             ->check(CLI::IsMember({std::string(threadregister::kInService),
                                                    std::string(threadregister::kRetired),
                                                    std::string(threadregister::kRejected)}));
    auto* listWithin = list->add_option("--within", within, help::kWithin);

    auto* due = app.add_subcommand("due", help::kDue);
    auto* dueWithin = due->add_option("--within", within, help::kWithin);

    auto* history = app.add_subcommand("history", help::kHistory);
    history->add_option("--id", id, help::kId)->required();

    auto* import = app.add_subcommand("import", help::kImport);
    import->add_option("file", file, help::kImportFile)->type_name(help::kFileLabel)->required();
    import->add_flag("--skip-bad", skipBad, help::kSkipBad);

    auto* exportCommand = app.add_subcommand("export", help::kExport);

    auto* initCommand = app.add_subcommand("init", help::kInit);
    std::string stationRole;
    auto* grantStation =
        initCommand->add_option("--grant-station", stationRole, help::kGrantStation)
            ->type_name(help::kRoleLabel);
    auto* checkCommand = app.add_subcommand("check", help::kCheck);
    std::string backupFile;
    auto* backupCommand = app.add_subcommand("backup", help::kBackup);
    backupCommand->add_option("file", backupFile, help::kBackupFile)
        ->type_name(help::kFileLabel)
        ->required();

    for (CLI::App* subcommand : app.get_subcommands({})) {
        subcommand->group(help::kSubcommandLabel);
        subcommand->get_help_ptr()->group(messages::kOptionsLabel);
    }

    // The options of the subcommand named, beside the common ones.
    std::vector<const CLI::App*> parsers{&app};
    for (const std::string& argument : arguments) {
        const auto named = app.get_subcommands(
            [&argument](CLI::App* subcommand) { return subcommand->check_name(argument); });
        if (!named.empty()) {
            parsers.push_back(named.front());
            break;
        }
    }
    const FailureReport report(out, err, asksForJson(arguments));
    if (const auto flag = threadsheet::flagWithValue(parsers, arguments))
        return report.usage(messages::flagWithValue(*flag));
    if (const auto option = threadsheet::optionWithoutValue(parsers, arguments))
        return report.usage(messages::missingValue(*option));
    try {
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return writeAll(out, err, app.help());
    } catch (const CLI::ParseError& error) {
        std::ostringstream parserOut;
        std::ostringstream parserErr;
        app.exit(error, parserOut, parserErr);
        std::string problem = parserErr.str();
        while (!problem.empty() && problem.back() == '\n')
            problem.pop_back();
        return report.usage(problem);
    }
    const OutputFormat outputFormat = *formatFromText(format);
    // A number is stored without blanks around it, and found so.
    id = std::string(threadcalc::trimBlanks(id));
    (void)formatOption;

    try {
        // Checked before the register opens, so that bad input never creates a file.
        const std::string todayText = threadregister::dateText(threadregister::today());
        if (inspect->parsed() && mOption->count() == 0 && pitchOption->count() == 0)
            throw RegisterError(ErrorKind::BadInput, std::string(registerMessages::kGiveReadings),
                                "m");
        if (inspect->parsed() && !addGauge) {
            for (const auto* option :
                 {newDiameter, newPitch, newGrade, newPosition, newKind, newInterval})
                if (option->count() > 0)
                    throw RegisterError(ErrorKind::BadInput,
                                        std::string(registerMessages::kOnlyWithAddGauge),
                                        option->get_single_name());
        }
        if (addGauge) {
            for (const auto* option : {newDiameter, newPitch, newKind})
                if (option->count() == 0)
                    throw RegisterError(ErrorKind::BadInput,
                                        std::string(registerMessages::kAddGaugeNeeds),
                                        option->get_single_name());
            if (supersedesOption->count() > 0)
                throw RegisterError(ErrorKind::BadInput,
                                    std::string(registerMessages::kAddGaugeSupersedes),
                                    "supersedes");
        }
        std::optional<long long> supersedesNumber;
        if (inspect->parsed() && supersedesOption->count() > 0) {
            long long number = 0;
            const auto [end, error] =
                std::from_chars(supersedes.data(), supersedes.data() + supersedes.size(), number);
            if (error != std::errc() || end != supersedes.data() + supersedes.size() || number < 1)
                throw RegisterError(ErrorKind::BadInput,
                                    std::string(registerMessages::kRecordNumber), "supersedes");
            supersedesNumber = number;
        }
        const int withinDays =
            checkedWithin(within, listWithin->count() > 0 || dueWithin->count() > 0);
        if (import->parsed() && outputFormat == OutputFormat::Csv)
            throw RegisterError(ErrorKind::BadInput, std::string(registerMessages::kImportFormat),
                                "format");
        ImportFile importFile;
        if (import->parsed())
            importFile = readImportFile(file);

        // Only add, import and init make a new register; the others need one that is there.
        threadregister::OpenOptions openOptions;
        openOptions.create = add->parsed() || addGauge || import->parsed() || initCommand->parsed();
        openOptions.readOnly = list->parsed() || due->parsed() || history->parsed() ||
                               exportCommand->parsed() || checkCommand->parsed() ||
                               backupCommand->parsed();
        const auto location = threadregister::configuredLocation(
            registerOption->count() > 0 ? std::optional<std::string>(registerText) : std::nullopt);
        // Refused before a new file is made.
        if (grantStation->count() > 0 && location.backend != threadregister::Backend::Postgresql)
            throw RegisterError(ErrorKind::BadInput,
                                std::string(threadregister::messages::kStationsOnPostgresql),
                                "grant-station");
        const auto store = threadregister::Register::open(location, openOptions);
        std::string text;
        threadcalc::ProgramOutcome outcome{.failOnReject = failOnReject};
        // What a committed change says when its output cannot be written.
        std::string committed;
        if (add->parsed()) {
            const auto added = store->addGauge(
                {id, {diameter, pitch, grade, position}, gauge, wire, interval, note});
            committed = registerMessages::gaugeAddedButNotShown(added.id);
            // Taken, since a gauge may be inspected by its pitch diameter, but said.
            if (!threadregister::wireCanMeasure(added.thread, added.wire))
                writeErrorLine(err, registerMessages::wireCannotMeasure(added.wire));
            appendGauge(text, outputFormat, summaryOf(*store, added.id, withinDays));
        } else if (inspect->parsed()) {
            threadregister::NewInspection inspection;
            inspection.gaugeId = id;
            inspection.date = inspectDate->count() > 0 ? date : todayText;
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
            threadregister::InspectionRecord record;
            if (inspect->parsed() && !addGauge) {
                for (const auto* option :
                     {newDiameter, newPitch, newGrade, newPosition, newKind, newInterval})
                    if (option->count() > 0)
                        throw RegisterError(ErrorKind::BadInput,
                                            std::string(registerMessages::kOnlyWithAddGauge),
                                            option->get_single_name());
            }
            if (addGauge) {
                const auto added = store->addGaugeWithInspection(
                    {id, {diameter, pitch, grade, position}, gauge, wire, interval, {}},
                    inspection);
                record = added.second;
                if (!threadregister::wireCanMeasure(added.first.thread, added.first.wire))
                    writeErrorLine(err, registerMessages::wireCannotMeasure(added.first.wire));
            } else {
                record = store->addInspection(inspection);
            }
            committed = registerMessages::inspectionSavedButNotShown(record.number);
            appendInspection(text, outputFormat, *store->gauge(id), record);
            outcome.gaugeRejected = threadcalc::isReject(record.verdict);
        } else if (retire->parsed()) {
            store->retire(id, retireDate->count() > 0 ? date : todayText, reason);
            committed = registerMessages::retiredButNotShown(id);
            appendGauge(text, outputFormat, summaryOf(*store, id, withinDays));
        } else if (list->parsed() || due->parsed()) {
            threadregister::GaugeQuery query;
            query.today = threadregister::today();
            query.withinDays = withinDays;
            if (statusOption->count() > 0)
                query.status = threadregister::statusFromText(status);
            query.dueOnly = due->parsed();
            auto gauges = store->gauges(query);
            // Rejected gauges first, which have no due date, then by the date they are due.
            if (query.dueOnly)
                std::ranges::stable_sort(gauges, {}, [](const auto& g) {
                    return std::pair(!g.rejected, g.nextDue.value_or(threadregister::Date{}));
                });
            appendGauges(text, outputFormat, gauges);
        } else if (history->parsed()) {
            const auto records = store->history(id);
            appendHistory(text, outputFormat, summaryOf(*store, id, withinDays), records);
        } else if (import->parsed()) {
            // Rows of a bad layout count as bad rows as well: without --skip-bad they keep the
            // rest of the file out.
            auto result = store->importRows(importFile.rows, skipBad, importFile.badRows);
            std::ranges::stable_sort(result.badRows, {}, &threadregister::BadRow::line);
            for (const auto& row : result.badRows)
                writeErrorLine(err, badRowText(row));
            if (!result.badRows.empty() && !skipBad)
                return report(kUnknownOrTaken, kBadRowsCode, {},
                              registerMessages::badRowsNothingImported(result.badRows.size()));
            committed = registerMessages::importedButNotShown();
            if (outputFormat == OutputFormat::Json) {
                text = "{\"gauges\": " + std::to_string(result.gauges) +
                       ", \"inspections\": " + std::to_string(result.inspections) +
                       ", \"retirements\": " + std::to_string(result.retirements) +
                       ", \"skipped_rows\": " + std::to_string(result.badRows.size()) +
                       ", \"already_present\": " + std::to_string(result.alreadyPresent) + "}\n";
            } else {
                text = registerMessages::imported(result.gauges, result.inspections,
                                                  result.retirements, result.badRows.size(),
                                                  result.alreadyPresent) +
                       "\n";
            }
        } else if (exportCommand->parsed()) {
            threadregister::GaugeQuery query;
            query.today = threadregister::today();
            query.withinDays = withinDays;
            appendExport(text, outputFormat, store->gauges(query), store->allInspections());
        } else if (initCommand->parsed()) {
            if (grantStation->count() > 0)
                store->grantStation(stationRole);
            text = registerMessages::registerReady(
                       location.backend == threadregister::Backend::Postgresql
                           ? threadregister::libpq::maskedUri(location.target)
                           : location.target) +
                   "\n";
            if (grantStation->count() > 0)
                text += registerMessages::stationGranted(stationRole) + "\n";
        } else if (checkCommand->parsed()) {
            const auto problems = store->check();
            for (const std::string& problem : problems)
                writeErrorLine(err, problem);
            if (!problems.empty())
                return kIoFailure;
            text = std::string(registerMessages::kRegisterSound) + "\n";
        } else if (backupCommand->parsed()) {
            store->backup(backupFile);
            text = registerMessages::backedUp(backupFile) + "\n";
        }
        if (!committed.empty() && !writeFully(out, text)) {
            writeErrorLine(err, committed);
            return kSavedButNotShown;
        }
        outcome.ioFailed = committed.empty() && writeAll(out, err, text) != kCompleted;
        return threadcalc::exitStatus(outcome);
    } catch (const RegisterError& error) {
        return report(error);
    }
}

} // namespace threadsheet
