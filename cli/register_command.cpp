/*
 * Carries out the register commands of thread-sheet: it parses the arguments, checks them, opens
 * the register, makes one change or reading, and writes the answer with an exit status.
 * runRegisterCommand is the entry. It gives a single command to runCommand, and an inspect call
 * divided by "--and" to runInspections, which runs runCommand once for each inspection merely to
 * collect checked requests and then saves them together. Refusals travel as RegisterError to a
 * FailureReport, which words them and returns the status. The order matters: options are checked
 * before the register opens, and once a change is committed, failed output gets a status of its
 * own.
 */
#include "cli/register_command.h"

#include "calc/exit_status.h"
#include "calc/measurement_setup.h"
#include "calc/uncertainty_messages.h"
#include "cli/argument_checks.h"
#include "cli/csv.h"
#include "cli/formats.h"
#include "cli/help_formatter.h"
#include "cli/messages.h"
#include "cli/output_buffer.h"
#include "cli/register_messages.h"
#include "cli/register_output.h"
#include "number_text/number_text.h"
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
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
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

// The status for a gauge or certificate that is not there, for a conflict with what the register
// holds, and for an import that bad rows kept out.
constexpr int kUnknownOrTaken = 1;
// The change is committed, but its output could not be written: a script must not do it again.
constexpr int kSavedButNotShown = 5;
// An aligned list of at most this many gauges is read once, its rows held (about a hundred bytes
// each) until the table's widths are known; a longer one is measured in a reading of its own, so
// that its memory stays bounded.
constexpr long long kHeldTableRows = 20000;

// writeForItem looks for this same head at the start of a line to put the inspection's label
// behind it, so both must use kErrorHead. A failure of the error stream is passed over, since
// there is nowhere left to report it.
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
    // The field "pitch_diameter" becomes "--pitch-diameter". A field that already has dashes, such
    // as "grant-station", comes through with only the two dashes put before it.
    std::string option = "--" + field;
    std::replace(option.begin(), option.end(), '_', '-');
    return option;
}

// The exit status depends on the kind of error alone, never on its text. The kinds about the
// database, a missing register or a file share one status; codeOf keeps them apart for callers
// that read JSON.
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
    // Reached only by a value outside the enumerators above. The switch has no default, so that a
    // compiler can warn when a new kind is not handled here; codeOf is built the same way and
    // needs the same new case.
    return kIoFailure;
}

// The code of a failure in a JSON answer, which a caller reads instead of the message's words.
std::string_view codeOf(ErrorKind kind) {
    // Scripts compare these words, so changing one breaks its callers even when the messages stay
    // the same.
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
// Stands beside codeOf because bad rows reach the report through the result of an import, not
// through a RegisterError that has a kind.
constexpr std::string_view kBadRowsCode = "bad_rows";

// How a failure is told: its line on standard error, "thread-sheet register: --date：…", with
// the way to the help after it for a usage error (the command line's own, or a value refused for
// its option; not a refused file or line of a file); and, when the answer is JSON, the same on
// standard output as {"error": {"code": …, "option": … or null, "message": …}}, so that a caller
// never has to take the words apart.
class FailureReport {
public:
    // The streams belong to the caller and are not closed here. Whether JSON is wanted is passed
    // in, since the report has to work even when parsing failed and no format value can be relied
    // on.
    FailureReport(std::FILE* out, std::FILE* err, bool json)
        : m_out(out), m_err(err), m_json(json) {}

    // Hands status back unchanged, so that a caller can report and leave in one return statement.
    // item counts from 1; 0 means that the failure concerns no particular inspection of several.
    int operator()(int status, std::string_view code, const std::string& option,
                   std::string_view message, bool usage = false, std::size_t item = 0) const {
        // Of several inspections saved together, the one refused comes first.
        const std::string itemText =
            item > 0 ? threadregister::messages::ofItem(item) : std::string();
        // A message that already begins with its option ("--diameter 与三针直径相差…") is not
        // named twice.
        const bool named = !option.empty() && message.starts_with(option + " ");
        // With the option "--date" and the message M the line holds the item's label if there is
        // one, then "--date", the separator and M. With no option, or a message that begins with
        // "--date ", it holds the label and M only.
        writeErrorLine(m_err,
                       itemText + (option.empty() || named
                                       ? std::string(message)
                                       : option + std::string(registerMessages::kOptionSeparator) +
                                             std::string(message)));
        // The hint goes to the error stream alone, and stays out of the JSON answer.
        if (usage)
            writeFully(m_err, std::string(registerMessages::kSeeHelp) + "\n");
        if (m_json) {
            nlohmann::ordered_json error;
            error["code"] = code;
            // The keys "option" and "item" are written as null when there is nothing to name,
            // rather than left out, so that the object has the same four keys for each failure.
            error["option"] =
                option.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(option);
            error["message"] = threadreport::shownText(message);
            error["item"] =
                item > 0 ? nlohmann::ordered_json(item) : nlohmann::ordered_json(nullptr);
            writeFully(m_out, nlohmann::ordered_json{{"error", error}}.dump(
                                  2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                                  "\n");
        }
        return status;
    }

    // Names the option only where the kind says that a given value is at fault: a database,
    // missing register or file failure is told without one. The hint at the help needs a named
    // option and bad input together. So bad input in "date" shows "--date" and the hint, a
    // conflict in "id" shows "--id" without the hint, and bad input in "header" shows neither,
    // because optionOf gives no option for it.
    int operator()(const RegisterError& error) const {
        const std::string option = optionOf(error.field());
        const bool named = !option.empty() && error.kind() != ErrorKind::Database &&
                           error.kind() != ErrorKind::Missing &&
                           error.kind() != ErrorKind::FileFailure;
        return (*this)(statusOf(error.kind()), codeOf(error.kind()), named ? option : std::string(),
                       error.what(), named && error.kind() == ErrorKind::BadInput, error.item());
    }

    // For what is wrong with the command line as a whole. The message names the option itself
    // where there is one, so none is passed on and the JSON answer has null there.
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
    // Takes both spellings, "--format=json" in one word and "--format" "json" in two. The test of
    // i + 1 keeps a "--format" at the very end from reading past the list.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--format=json" ||
            (arguments[i] == "--format" && i + 1 < arguments.size() && arguments[i + 1] == "json"))
            return true;
    }
    return false;
}

// For output that can be asked for again without harm. Output that follows a committed change is
// written by the caller instead, which has to say that the change stands.
int writeAll(std::FILE* out, std::FILE* err, const std::string& text) {
    if (!writeFully(out, text)) {
        writeErrorLine(err, messages::kWritingFailed);
        return kIoFailure;
    }
    return kCompleted;
}

threadregister::GaugeSummary summaryOf(threadregister::Register& store, const std::string& id,
                                       int withinDays) {
    // Reads one gauge through the same query as the lists, so that its summary is worked out for
    // the same day and number of days as theirs. The loop returns at the first summary, so the
    // throw is reached only when the query found none.
    threadregister::GaugeQuery query;
    query.today = threadregister::today();
    query.withinDays = withinDays;
    query.id = id;
    for (auto& summary : store.gauges(query))
        return summary;
    throw RegisterError(ErrorKind::UnknownGauge, threadregister::messages::unknownGauge(id), "id");
}

// The whole number of an option, from least to most; else the refusal `message`, naming it.
long long checkedWholeNumber(std::string_view text, long long least, long long most,
                             std::string_view message, const char* field) {
    // field is the name without dashes, which optionOf turns into the option when the refusal is
    // reported.
    const auto number = threadcalc::wholeNumberIn(text, least, most);
    if (!number)
        throw RegisterError(ErrorKind::BadInput, std::string(message), field);
    return *number;
}

// Whether the option was given is passed apart from its text, so that an empty --within is checked
// and refused like other bad text instead of quietly becoming the default. The upper limit of
// 36600 also makes the cast to int lossless.
int checkedWithin(const std::string& text, bool given) {
    if (!given)
        return threadregister::kDefaultWithinDays;
    return static_cast<int>(
        checkedWholeNumber(text, 0, 36600, registerMessages::kWithinRange, "within"));
}

// The rows of an import file, read one at a time. The file is opened and its header checked
// when the source is made, before the register opens, so that a file that cannot be read or has
// a bad header never creates a register.
class ImportFileSource final : public threadregister::ImportSource {
public:
    explicit ImportFileSource(const std::string& path)
        : m_path(path), m_in(path == "-" ? stdin : std::fopen(path.c_str(), "rb")) {
        if (!m_in)
            throw RegisterError(ErrorKind::FileFailure,
                                registerMessages::cannotReadImport(path, errno));
        // On Linux a directory can be opened for reading, and only the first read fails. Asking
        // here gives the right cause at once, with EISDIR set by hand because no call has failed
        // yet.
        struct stat status {};
        if (fstat(fileno(m_in), &status) == 0 && S_ISDIR(status.st_mode)) {
            close();
            throw RegisterError(ErrorKind::FileFailure,
                                registerMessages::cannotReadImport(path, EISDIR));
        }
        // Notes may be as long as the register keeps them; one byte more shows a longer cell.
        m_reader.emplace(m_in, threadregister::kMaxTextBytes + 1);
        // Blank records before the header are skipped, and the first other record is the header.
        // The constructor returns right after it, which leaves the reader standing at the first
        // row for next.
        while (m_reader->next()) {
            if (m_reader->blank())
                continue;
            // A malformed header refuses the whole file, since no row could be matched to columns.
            // A malformed row is only marked by next, and the import decides what becomes of it.
            if (!m_reader->error().empty())
                throw RegisterError(ErrorKind::BadInput,
                                    messages::atLine(m_reader->line(), m_reader->error()));
            // The names are trimmed, so that " id " counts as "id", and copied, since the reader
            // goes on to other records.
            for (std::size_t i = 0; i < m_reader->size(); ++i)
                m_header.emplace_back(threadcalc::trimBlanks(m_reader->cell(i)));
            threadregister::checkImportHeader({m_header.begin(), m_header.end()});
            return;
        }
        // The order matters: a file that could not be read also ends without a header, and must be
        // reported as a read failure rather than as an empty file.
        checkRead();
        throw RegisterError(ErrorKind::BadInput, registerMessages::noHeader(path));
    }
    ~ImportFileSource() override { close(); }
    ImportFileSource(const ImportFileSource&) = delete;
    ImportFileSource& operator=(const ImportFileSource&) = delete;

    const std::vector<std::string>& header() const override { return m_header; }

    // Gives the next record that is not blank, false at the end of the file, and throws when
    // reading failed. A bad layout is no reason to stop: the row is handed over with its refusal
    // filled in.
    bool next(threadregister::ImportRow& row) override {
        while (m_reader->next()) {
            if (m_reader->blank())
                continue;
            row.line = m_reader->line();
            // The caller may pass the same row again, so a refusal left from the row before has to
            // go first.
            row.refusal.clear();
            // Only the first fault found is told. Layout errors come before the count, because a
            // record with broken quoting can be cut into the wrong number of cells. Three cells
            // under a header of four give "有 3 个单元格，表头有 4 列".
            if (!m_reader->error().empty())
                row.refusal = m_reader->error();
            else if (m_reader->cellTooLong())
                row.refusal = messages::cellTooLong(threadregister::kMaxTextBytes);
            else if (m_reader->size() != m_header.size())
                row.refusal = messages::cellCount(m_reader->size(), m_header.size());
            // A row has as many cells as the header, even when it is refused. The cells of a
            // refused row are set empty without asking the reader, which may hold fewer of them
            // than the header has names.
            row.cells.resize(m_header.size());
            for (std::size_t i = 0; i < m_header.size(); ++i)
                row.cells[i].assign(row.refusal.empty() ? m_reader->cell(i) : std::string_view());
            return true;
        }
        checkRead();
        return false;
    }

private:
    // Must be called right after the reader has said that there is nothing more, as both callers
    // do: errno has to be still that of the failed read.
    void checkRead() {
        if (m_reader && m_reader->failed())
            throw RegisterError(ErrorKind::FileFailure,
                                registerMessages::cannotReadImport(m_path, errno));
    }
    // Standard input belongs to the process and stays open. The pointer is cleared, so that a
    // second call does nothing.
    void close() {
        if (m_in && m_in != stdin)
            std::fclose(m_in);
        m_in = nullptr;
    }

    std::string m_path;
    std::FILE* m_in;
    // Optional because the reader can be made only once the file is open and known not to be a
    // directory.
    std::optional<CsvReader> m_reader;
    // The trimmed names from the first record; their number is the width that next asks of each
    // row.
    std::vector<std::string> m_header;
};

std::string badRowText(const threadregister::BadRow& row) {
    return registerMessages::badRow(row.line, row.field, row.message);
}

// The names come from gaugeSortName, the counterpart of gaugeSortFromName, which reads the chosen
// one later. A new sort order must be added to this list, or the parser refuses its name.
std::vector<std::string> sortNames() {
    std::vector<std::string> names;
    for (const auto sort :
         {threadregister::GaugeSort::Id, threadregister::GaugeSort::Thread,
          threadregister::GaugeSort::Kind, threadregister::GaugeSort::Status,
          threadregister::GaugeSort::LastInspection, threadregister::GaugeSort::LastVerdict,
          threadregister::GaugeSort::NextDue, threadregister::GaugeSort::Due,
          threadregister::GaugeSort::PredictedWear})
        names.emplace_back(threadregister::gaugeSortName(sort));
    return names;
}

// Zero is allowed, and blanks around the number are dropped. A limit of 0 is therefore a limit
// like others and is not the same as giving none.
long long checkedCount(const std::string& text, const char* field) {
    return checkedWholeNumber(threadcalc::trimBlanks(text), 0,
                              std::numeric_limits<long long>::max(), registerMessages::kCountNumber,
                              field);
}

// A thread as the list writes it, "M10×1.5-6H" (× or x), in the texts the register keeps.
std::optional<threadregister::Thread> threadOfDesignation(std::string_view text) {
    text = threadcalc::trimBlanks(text);
    if (text.empty() || (text.front() != 'M' && text.front() != 'm'))
        return std::nullopt;
    text.remove_prefix(1);
    // The multiplication sign takes two bytes in UTF-8 and a plain x one, hence timesSize.
    // "M10×1.5-6H" without its M has the sign at 2 and the dash at 7, so the pitch starts at 2 + 2
    // and is 7 - 2 - 2 = 3 bytes long: "1.5".
    std::size_t times = text.find("\u00d7");
    std::size_t timesSize = 2;
    if (times == std::string_view::npos) {
        times = text.find_first_of("xX");
        timesSize = 1;
    }
    const std::size_t dash = text.rfind('-');
    // The npos tests come first, before dash is used in sums. The last condition is true when the
    // dash is the final byte, so that no tolerance follows it. A dash before the sign is refused,
    // which keeps the length of the pitch below from wrapping around.
    if (times == std::string_view::npos || dash == std::string_view::npos || dash < times ||
        dash + 2 >= text.size() + 1)
        return std::nullopt;
    threadregister::Thread thread;
    thread.diameter = std::string(text.substr(0, times));
    thread.pitch = std::string(text.substr(times + timesSize, dash - times - timesSize));
    const std::string_view tolerance = text.substr(dash + 1);
    // The tolerance needs at least two bytes: the last is the position and those before it are the
    // grade, as in "6H". Whether such a grade or position exists is not checked here.
    if (tolerance.size() < 2 || thread.diameter.empty() || thread.pitch.empty())
        return std::nullopt;
    thread.grade = std::string(tolerance.substr(0, tolerance.size() - 1));
    thread.position = std::string(tolerance.substr(tolerance.size() - 1));
    // Only h and g are raised to capitals, the two letters the register knows as H and G; another
    // letter is kept as typed.
    if (thread.position == "h" || thread.position == "g")
        thread.position[0] = static_cast<char>(thread.position[0] - 'a' + 'A');
    return thread;
}

// A list written as it is read: its rows go out in blocks while the register reads on. A
// stream that fails stops the reading, and is said once.
template <typename Write> int streamed(std::FILE* out, std::FILE* err, Write&& write) {
    // A RegisterError thrown while the list is read is not caught here. It passes on to the
    // caller, and the destructor of the buffer first writes out the rows gathered so far.
    OutputBuffer buffer(out);
    try {
        write(buffer);
    } catch (const OutputFailed&) {
        writeErrorLine(err, messages::kWritingFailed);
        return kIoFailure;
    }
    // The last rows, fewer than a block, go out here. Left to the destructor they would be written
    // as well, but a failure would go unnoticed.
    if (!buffer.flush()) {
        writeErrorLine(err, messages::kWritingFailed);
        return kIoFailure;
    }
    return kCompleted;
}

// Between the inspections of one inspect call that saves them together.
constexpr std::string_view kNextInspection = "--and";

// One inspection of such a call, checked as a call of its own would be, with the register and
// the format if it named them: named once, before inspect or in any one inspection, they hold
// for all.
struct PendingInspection {
    threadregister::InspectionRequest request;
    // Empty when this inspection did not name a register, which runInspections must tell apart
    // from one that was named. The same holds for the format.
    std::optional<std::string> registerText;
    std::optional<OutputFormat> format;
    // Given in any one of the inspections, the flag holds for the whole call.
    bool failOnReject = false;
};

} // namespace

// Runs one command and returns its exit status. With collected null the command is carried out in
// full. Otherwise an inspect command goes through the same parsing and checking but stops before
// the register opens, and its request is added to the list for the caller to save.
static int runCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                      std::vector<PendingInspection>* collected) {
    CLI::App app{registerMessages::help::kDescription, "thread-sheet register"};
    app.require_subcommand(1);
    // Lets the program's own options stand after the command as well, as in "list --format json".
    // CLI11 copies this setting, the help flag, the formatter and the failure text to a subcommand
    // when it is created, so they have to be set before the first add_subcommand.
    app.fallthrough();
    // The help in this program's words, laid out as thread-sheet's own.
    app.option_defaults()->group(messages::kOptionsLabel);
    app.set_help_flag("-h,--help", messages::help::kHelp);
    app.formatter(std::make_shared<HelpFormatter>());
    const auto formatter = app.get_formatter();
    // The first text of each label is the key by which CLI11 looks the word up, and must stay in
    // English exactly as it is; the second is what the help shows.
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
        // Surplus arguments are tested for first: they are listed whatever command was named.
        // After that, a parser without a parsed subcommand means that the command is missing or
        // that its first word is not one.
        if (dynamic_cast<const CLI::ExtrasError*>(&error))
            return messages::unexpectedArguments(parser->remaining());
        if (parser->get_subcommands().empty()) {
            const auto rest = parser->remaining();
            if (rest.empty())
                return registerMessages::missingSubcommand();
            return registerMessages::unknownSubcommand(rest.front());
        }
        // A command with subcommands of its own (lab, standard) given none, or an unknown one.
        const CLI::App* named = parser;
        // Goes down to the innermost command that was recognised, for "standard" without more that
        // is "standard" itself.
        while (!named->get_subcommands().empty())
            named = named->get_subcommands().front();
        // In CLI11, get_subcommands() gives those found on the command line, while an empty filter
        // gives all that are defined. Here the defined ones are wanted, to tell the user the
        // choice.
        const auto own = named->get_subcommands({});
        if (!own.empty() && dynamic_cast<const CLI::RequiredError*>(&error)) {
            std::string names;
            // The last name is joined with " 或 " and those between with "、". The commands add,
            // list and retire of standard become "add、list 或 retire", and set and show of lab
            // become "set 或 show".
            for (std::size_t i = 0; i < own.size(); ++i) {
                if (i > 0)
                    names += i + 1 == own.size() ? " 或 " : "、";
                names += own[i]->get_name();
            }
            // What the command did not take falls through to the program's own parser.
            const auto rest = parser->remaining(true);
            if (rest.empty())
                return registerMessages::missingSubcommandOf(named->get_name(), names);
            return registerMessages::unknownSubcommandOf(named->get_name(), rest.front(), names);
        }
        return messages::parserError(error.get_name(), error.what());
    });
    std::string registerText;
    // The default is not run through the check of the option, so it must itself be one of the
    // format names.
    std::string format = "text";
    auto* registerOption =
        app.add_option("--register", registerText, registerMessages::help::kRegister);
    auto* formatOption = app.add_option("--format", format, messages::help::kFormat)
                             ->type_name(help::kTextLabel)
                             ->check(CLI::IsMember(namesOf(kFormatNames)));

    // CLI11 keeps references to these variables and fills them during parse, so they must live as
    // long as app. Several commands share one, such as id or date, which works because exactly one
    // command is parsed in a run. Numbers stay texts, so that they reach the register as they were
    // typed.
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
    // The parser refuses both measurements together; that at least one is given is checked after
    // parsing.
    mOption->excludes(pitchOption);
    inspect->add_option("--wire", wire, help::kWire);
    inspect->add_option("--uncertainty", uncertainty, help::kUncertainty);
    inspect->add_option("--inspector", inspector, help::kInspector);
    inspect->add_option("--temperature", temperature, help::kTemperature);
    inspect->add_option("--instrument", instrument, help::kInstrument);
    // The pointer is kept because count() tells whether the option was given. An empty text could
    // not tell a missing date, which becomes today, from one given empty.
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
    // Shares the variable and the default with add. As the variable holds "6" even when nothing
    // was typed, only the option's count shows whether the user gave a grade.
    auto* newGrade =
        inspect->add_option("--grade", grade, messages::help::kGrade)->capture_default_str();
    auto* newPosition = inspect->add_option("--position", position, messages::help::kPosition)
                            ->capture_default_str();
    auto* newKind = inspect->add_option("--gauge", gauge, help::kGauge);
    auto* newInterval = inspect->add_option("--interval", interval, help::kInterval);

    // What a certificate adds to an inspection: its fields, the standards used, and the
    // measurement setup's options as thread-sheet takes them. The room's --temperature above is
    // also the budget's temperature.
    threadregister::CertificateFields certificateFields;
    std::string standardsText;
    // Both arrays are indexed by the number of the SetupInput. The place of the temperature keeps
    // an empty text and a null option, which later code has to test for.
    std::array<std::string, threadcalc::kSetupInputCount> setupValues;
    std::array<CLI::Option*, threadcalc::kSetupInputCount> setupOptions{};
    inspect->add_option("--customer", certificateFields.customer, help::kCustomer);
    inspect->add_option("--maker", certificateFields.maker, help::kMaker);
    inspect->add_option("--serial", certificateFields.serial, help::kSerial);
    inspect->add_option("--condition", certificateFields.condition, help::kCondition);
    inspect->add_option("--humidity", certificateFields.humidity, help::kHumidity);
    inspect->add_option("--checker", certificateFields.checker, help::kChecker);
    auto* standardsOption = inspect->add_option("--standards", standardsText, help::kStandards);
    // The temperature is left out because inspect already has that option, and CLI11 throws when
    // the same name is added twice.
    for (threadcalc::SetupInput input : threadcalc::kSetupInputs) {
        if (input == threadcalc::SetupInput::Temperature)
            continue;
        const std::size_t i = static_cast<std::size_t>(input);
        setupOptions[i] =
            inspect
                ->add_option(threadcalc::inputName(input, threadcalc::InputNaming::Option),
                             setupValues[i],
                             std::string(threadcalc::caption::setupInputMeaning(input)))
                ->type_name(messages::kTextValue);
    }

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
    std::string dueFilter, threadFilter, search, sort, offset, limit;
    bool descending = false;
    // The check leaves two possible texts, and the code that fills the query relies on it.
    auto* dueFilterOption = list->add_option("--due", dueFilter, help::kDueFilter)
                                ->type_name(help::kTextLabel)
                                ->check(CLI::IsMember({std::string(threadregister::kOverdue),
                                                       std::string(threadregister::kDueSoon)}));
    auto* threadOption = list->add_option("--thread", threadFilter, help::kThreadFilter)
                             ->type_name(help::kTextLabel);
    list->add_option("--search", search, help::kSearch)->type_name(help::kTextLabel);
    auto* sortOption = list->add_option("--sort", sort, help::kSort)
                           ->type_name(help::kTextLabel)
                           ->check(CLI::IsMember(sortNames()));
    list->add_flag("--descending", descending, help::kDescending);
    // The offset counts without a limit too, but only a limit turns the answer into a page with
    // counts.
    auto* offsetOption = list->add_option("--offset", offset, help::kOffset);
    auto* limitOption = list->add_option("--limit", limit, help::kLimit);
    std::string locate;
    // Takes effect only together with a limit above zero, since otherwise there are no pages to
    // choose from.
    auto* locateOption = list->add_option("--locate", locate, help::kLocate);

    auto* due = app.add_subcommand("due", help::kDue);
    // Three commands have an option of this name and write to the same text. Each keeps its own
    // pointer, and the code after parsing asks all three whether one was given.
    auto* dueWithin = due->add_option("--within", within, help::kWithin);

    auto* history = app.add_subcommand("history", help::kHistory);
    history->add_option("--id", id, help::kId)->required();

    auto* import = app.add_subcommand("import", help::kImport);
    import->add_option("file", file, help::kImportFile)->type_name(help::kFileLabel)->required();
    import->add_flag("--skip-bad", skipBad, help::kSkipBad);

    auto* exportCommand = app.add_subcommand("export", help::kExport);
    bool byteOrderMark = false;
    exportCommand->add_flag("--bom", byteOrderMark, help::kBom);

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

    auto* labCommand = app.add_subcommand("lab", help::kLab);
    labCommand->require_subcommand(1);
    // The parser writes straight into the fields of the request, so nothing has to be copied
    // afterwards. The fields of options not given keep the defaults of the type.
    threadregister::NewLabSettings newLab;
    auto* labSet = labCommand->add_subcommand("set", help::kLabSet);
    labSet->add_option("--name", newLab.name, help::kLabName)->required();
    labSet->add_option("--address", newLab.address, help::kLabAddress);
    labSet->add_option("--prefix", newLab.prefix, help::kLabPrefix);
    labSet->add_flag("--refuse-overdue-standards", newLab.refuseOverdueStandards,
                     help::kRefuseOverdue);
    auto* labShow = labCommand->add_subcommand("show", help::kLabShow);

    auto* standardCommand = app.add_subcommand("standard", help::kStandard);
    standardCommand->require_subcommand(1);
    threadregister::NewStandard newStandard;
    auto* standardAdd = standardCommand->add_subcommand("add", help::kStandardAdd);
    standardAdd->add_option("--id", newStandard.id, help::kStandardId)->required();
    standardAdd->add_option("--kind", newStandard.kind, help::kStandardKind)->required();
    standardAdd->add_option("--nominal", newStandard.nominal, help::kNominal);
    standardAdd->add_option("--diameter", newStandard.diameter, help::kCertifiedDiameter);
    standardAdd->add_option("--u", newStandard.u, help::kStandardU);
    standardAdd->add_option("--k", newStandard.k, help::kStandardK);
    standardAdd->add_option("--resolution", newStandard.resolution, help::kResolution);
    standardAdd->add_option("--convention", newStandard.convention, help::kConvention);
    standardAdd->add_option("--force", newStandard.force, help::kForce);
    standardAdd->add_option("--certificate", newStandard.certificate, help::kStandardCertificate)
        ->required();
    standardAdd->add_option("--calibrated", newStandard.calibrated, help::kCalibrated)->required();
    standardAdd->add_option("--due", newStandard.due, help::kDueDate)->required();
    standardAdd->add_option("--note", newStandard.note, help::kNote);
    auto* standardList = standardCommand->add_subcommand("list", help::kStandardList);
    auto* standardListWithin = standardList->add_option("--within", within, help::kWithin);
    auto* standardRetire = standardCommand->add_subcommand("retire", help::kStandardRetire);
    standardRetire->add_option("--id", id, help::kStandardId)->required();
    standardRetire->add_option("--reason", reason, help::kReason)->required();
    auto* standardRetireDate = standardRetire->add_option("--date", date, help::kRetirementDate);

    std::string certificateNumber, approver;
    auto* approve = app.add_subcommand("approve", help::kApprove);
    approve->add_option("--certificate", certificateNumber, help::kCertificateNumber)->required();
    approve->add_option("--by", approver, help::kApprover)->required();
    auto* approveDate = approve->add_option("--date", date, help::kApprovalDate);

    auto* certificateCommand = app.add_subcommand("certificate", help::kCertificate);
    certificateCommand->add_option("--number", certificateNumber, help::kCertificateNumber)
        ->required();

    // Has to run after the last command is defined: one added below would keep the English
    // headings of CLI11. The inner loop reaches the commands of lab and standard.
    for (CLI::App* subcommand : app.get_subcommands({})) {
        subcommand->group(help::kSubcommandLabel);
        subcommand->get_help_ptr()->group(messages::kOptionsLabel);
        for (CLI::App* nested : subcommand->get_subcommands({})) {
            nested->group(help::kSubcommandLabel);
            nested->get_help_ptr()->group(messages::kOptionsLabel);
        }
    }

    // The options of the subcommand named (and of the one named within it), beside the common
    // ones.
    std::vector<const CLI::App*> parsers{&app};
    for (const std::string& argument : arguments) {
        // The list holds const pointers for the checks below, while a filter works on mutable
        // commands. The cast is sound because app itself is not const.
        CLI::App* current = const_cast<CLI::App*>(parsers.back());
        const auto named = current->get_subcommands(
            [&argument](CLI::App* subcommand) { return subcommand->check_name(argument); });
        // For "standard add --id W1" the list becomes app, standard, add. The walk ends at a
        // command without commands of its own, so that later words are not taken for one.
        if (!named.empty()) {
            parsers.push_back(named.front());
            if (named.front()->get_subcommands({}).empty())
                break;
        }
    }
    // Made before parsing, from the raw arguments, because the two checks below and the parser's
    // own errors already need it.
    const FailureReport report(out, err, asksForJson(arguments));
    if (const auto flag = threadsheet::flagWithValue(parsers, arguments))
        return report.usage(messages::flagWithValue(*flag));
    if (const auto option = threadsheet::optionWithoutValue(parsers, arguments))
        return report.usage(messages::missingValue(*option));
    try {
        // "--reason=" gives the option an empty value, as "--reason ''" does; the parser would
        // take the next argument for it instead.
        std::vector<std::string> reversed;
        // CLI11 takes its argument vector from the back, so the list is built in reverse order.
        for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) {
            // The word must be at least "--x=" long, and its only equals sign must be the last
            // character. "--note=a=" thus passes unchanged, as its value is "a=" and not empty.
            if (it->size() > 3 && it->starts_with("--") && it->back() == '=' &&
                it->find('=') == it->size() - 1) {
                // In the reversed list the empty value goes before its option: read from the back,
                // "--reason=" then gives "--reason" followed by "".
                reversed.emplace_back();
                reversed.push_back(it->substr(0, it->size() - 1));
            } else {
                reversed.push_back(*it);
            }
        }
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Has to be caught before ParseError, from which CallForHelp derives. CLI11 passes help()
        // on to the command that was parsed, so "list --help" shows the options of list.
        return writeAll(out, err, app.help());
    } catch (const CLI::ParseError& error) {
        // exit words the error through the failure text set above and writes it to the streams it
        // is given. Strings catch it here, so that it takes the same way as other failures, in
        // JSON too; the status that exit returns is not used.
        std::ostringstream parserOut;
        std::ostringstream parserErr;
        app.exit(error, parserOut, parserErr);
        // The report ends the line itself, and a newline left in the message would be treated as
        // part of the text.
        std::string problem = parserErr.str();
        while (!problem.empty() && problem.back() == '\n')
            problem.pop_back();
        return report.usage(problem);
    }
    // The parser has let through only names from kFormatNames, so the result is there as long as
    // formatFromText knows each of them.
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
        // Without --add-gauge these options would have no effect, so they are refused rather than
        // ignored. get_single_name gives "diameter" without dashes, the form of a field that
        // optionOf expects.
        if (inspect->parsed() && !addGauge) {
            for (const auto* option :
                 {newDiameter, newPitch, newGrade, newPosition, newKind, newInterval})
                if (option->count() > 0)
                    throw RegisterError(ErrorKind::BadInput,
                                        std::string(registerMessages::kOnlyWithAddGauge),
                                        option->get_single_name());
        }
        if (addGauge) {
            // Grade and position are not asked for, since they have the defaults "6" and "H".
            for (const auto* option : {newDiameter, newPitch, newKind})
                if (option->count() == 0)
                    throw RegisterError(ErrorKind::BadInput,
                                        std::string(registerMessages::kAddGaugeNeeds),
                                        option->get_single_name());
            // A gauge that is only now being added has no earlier inspection that could be
            // replaced.
            if (supersedesOption->count() > 0)
                throw RegisterError(ErrorKind::BadInput,
                                    std::string(registerMessages::kAddGaugeSupersedes),
                                    "supersedes");
        }
        // Stays empty when the inspection replaces none. Record numbers start at 1, so 0 is
        // refused.
        std::optional<long long> supersedesNumber;
        if (inspect->parsed() && supersedesOption->count() > 0)
            supersedesNumber =
                checkedWholeNumber(supersedes, 1, std::numeric_limits<long long>::max(),
                                   registerMessages::kRecordNumber, "supersedes");
        // Worked out for each command, not only the lists, because the summary of a single gauge
        // needs the number of days as well.
        const int withinDays =
            checkedWithin(within, listWithin->count() > 0 || dueWithin->count() > 0 ||
                                      standardListWithin->count() > 0);
        // An import answers with its counts, for which there is a text and a JSON layout but no
        // CSV one.
        if (import->parsed() && outputFormat == OutputFormat::Csv)
            throw RegisterError(ErrorKind::BadInput, std::string(registerMessages::kImportFormat),
                                "format");
        if (exportCommand->parsed() && byteOrderMark && outputFormat == OutputFormat::Json)
            throw RegisterError(ErrorKind::BadInput, std::string(registerMessages::kBomOnlyCsv),
                                "bom");
        threadregister::GaugeQuery listQuery;
        // Day and number of days are set outside the test for list, because due and the standard
        // commands use this query too.
        listQuery.today = threadregister::today();
        listQuery.withinDays = withinDays;
        if (list->parsed()) {
            if (statusOption->count() > 0)
                listQuery.status = threadregister::statusFromText(status);
            // The parser allows only two texts here, so one that is not kOverdue must be kDueSoon.
            if (dueFilterOption->count() > 0)
                listQuery.due = dueFilter == threadregister::kOverdue
                                    ? threadregister::Due::Overdue
                                    : threadregister::Due::DueSoon;
            if (threadOption->count() > 0) {
                listQuery.thread = threadOfDesignation(threadFilter);
                // threadOfDesignation gives nothing for a text it cannot split. Passed on, that
                // would mean no filter at all and list every gauge, so it is refused.
                if (!listQuery.thread)
                    throw RegisterError(ErrorKind::BadInput,
                                        std::string(registerMessages::kThreadDesignation),
                                        "thread");
            }
            listQuery.search = std::string(threadcalc::trimBlanks(search));
            if (sortOption->count() > 0)
                listQuery.sort = *threadregister::gaugeSortFromName(sort);
            listQuery.descending = descending;
            if (offsetOption->count() > 0)
                listQuery.offset = checkedCount(offset, "offset");
            if (limitOption->count() > 0)
                listQuery.limit = checkedCount(limit, "limit");
        }
        std::optional<ImportFileSource> importFile;
        if (import->parsed())
            importFile.emplace(file);

        threadregister::InspectionRequest request;
        if (inspect->parsed()) {
            threadregister::NewInspection& inspection = request.inspection;
            inspection.gaugeId = id;
            // An option given empty counts as given, so the empty date goes to the register to be
            // judged instead of turning into today.
            inspection.date = inspectDate->count() > 0 ? date : todayText;
            // The kind of measurement and the readings are chosen by the same condition, so that
            // an M value is never stored as a pitch diameter.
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
            inspection.certificate = certificateFields;
            // From "W1, ,W2" the first comma is at 2 and gives "W1"; the next part is blank and
            // skipped; then no comma is left, so the end of the text stands in for it and gives
            // "W2". The second min keeps remove_prefix within the text, and the empty rest ends
            // the loop.
            for (std::string_view rest = standardsText; !rest.empty();) {
                const std::size_t comma = std::min(rest.find(','), rest.size());
                if (const auto part = threadcalc::trimBlanks(rest.substr(0, comma)); !part.empty())
                    inspection.standards.emplace_back(part);
                rest.remove_prefix(std::min(comma + 1, rest.size()));
            }
            // Given, but naming none (an empty variable in a script): say so rather than
            // issue a certificate without its standards.
            if (standardsOption->count() > 0 && inspection.standards.empty())
                throw RegisterError(ErrorKind::BadInput,
                                    std::string(threadregister::messages::kEnterStandardId),
                                    "standards");
            // Only options that were given are copied, so the others stay as the request has them
            // by default. The null test passes over the temperature, which has no option in this
            // array.
            for (std::size_t i = 0; i < setupOptions.size(); ++i) {
                if (setupOptions[i] && setupOptions[i]->count() > 0)
                    inspection.setup[i] = setupValues[i];
            }
            // The wire of the inspection becomes the usual wire of the gauge. The note belongs to
            // the inspection, so that of the gauge is left empty.
            if (addGauge)
                request.newGauge = threadregister::NewGauge{
                    id, {diameter, pitch, grade, position}, gauge, wire, interval, {}};
        }

        // Only add, import and init make a new register; the others need one that is there.
        threadregister::OpenOptions openOptions;
        // Besides add, import and init, three more may create the register: inspect with
        // --add-gauge, lab set and standard add. Each of them can be the first entry of a new one.
        openOptions.create = add->parsed() || addGauge || import->parsed() ||
                             initCommand->parsed() || labSet->parsed() || standardAdd->parsed();
        // The commands in neither list, such as retire, approve and a plain inspect, change a
        // register that must already exist.
        openOptions.readOnly = list->parsed() || due->parsed() || history->parsed() ||
                               exportCommand->parsed() || checkCommand->parsed() ||
                               backupCommand->parsed() || labShow->parsed() ||
                               standardList->parsed() || certificateCommand->parsed();
        // Without the option an empty optional is passed, and configuredLocation decides where the
        // register is.
        const auto location = threadregister::configuredLocation(
            registerOption->count() > 0 ? std::optional<std::string>(registerText) : std::nullopt);
        // Refused before a new file is made.
        if (grantStation->count() > 0 && location.backend != threadregister::Backend::Postgresql)
            throw RegisterError(ErrorKind::BadInput,
                                std::string(threadregister::messages::kStationsOnPostgresql),
                                "grant-station");
        // One of several inspections saved together: checked as a call of its own, and saved
        // with the others.
        if (collected && inspect->parsed()) {
            // Register and format are noted only when this call named them, so that runInspections
            // can tell a choice from a default.
            collected->push_back(
                {std::move(request),
                 registerOption->count() > 0 ? std::optional(registerText) : std::nullopt,
                 formatOption->count() > 0 ? std::optional(outputFormat) : std::nullopt,
                 failOnReject});
            // A call that only showed its help also ends with kCompleted, but adds nothing to the
            // list; the caller tells the two apart by the length of the list.
            return kCompleted;
        }
        const auto store = threadregister::Register::open(location, openOptions);
        std::string text;
        threadcalc::ProgramOutcome outcome{.failOnReject = failOnReject};
        // What a committed change says when its output cannot be written.
        std::string committed;
        if (add->parsed()) {
            const auto added = store->addGauge(
                {id, {diameter, pitch, grade, position}, gauge, wire, interval, note});
            // A text in committed is also the sign that the change is made. Once it is set, output
            // that cannot be written ends with kSavedButNotShown instead of the plain I/O failure.
            committed = registerMessages::gaugeAddedButNotShown(added.id);
            // Taken, since a gauge may be inspected by its pitch diameter, but said.
            if (!threadregister::wireCanMeasure(added.thread, added.wire))
                writeErrorLine(err, registerMessages::wireCannotMeasure(added.wire));
            // The summary is read back from the register under the id that addGauge returned, so
            // the answer shows the gauge as it was stored.
            appendGauge(text, outputFormat, summaryOf(*store, added.id, withinDays));
        } else if (inspect->parsed()) {
            threadregister::InspectionRecord record;
            // With a new gauge, one call saves gauge and inspection together, so that a refused
            // reading does not leave a gauge behind.
            if (request.newGauge) {
                const auto added =
                    store->addGaugeWithInspection(*request.newGauge, request.inspection);
                record = added.second;
                if (!threadregister::wireCanMeasure(added.first.thread, added.first.wire))
                    writeErrorLine(err, registerMessages::wireCannotMeasure(added.first.wire));
            } else {
                record = store->addInspection(request.inspection);
            }
            // A standard past its due date is said, and stays on the certificate.
            for (const std::string& notice : record.notices)
                writeErrorLine(err, notice);
            committed = registerMessages::inspectionSavedButNotShown(record.number);
            // The gauge is there without a test, since the inspection has just been saved for it.
            appendInspection(text, outputFormat, *store->gauge(id), record);
            outcome.gaugeRejected = threadcalc::isReject(record.verdict);
        } else if (retire->parsed()) {
            store->retire(id, retireDate->count() > 0 ? date : todayText, reason);
            committed = registerMessages::retiredButNotShown(id);
            appendGauge(text, outputFormat, summaryOf(*store, id, withinDays));
        } else if (list->parsed() || due->parsed()) {
            if (due->parsed()) {
                // Rejected gauges first, which have no due date, then by the date they are due.
                listQuery.dueOnly = true;
                listQuery.sort = threadregister::GaugeSort::Due;
                // Standards that are due join the gauges, each with its kind; a short list,
                // gathered before it is written. JSON and CSV name the kind of every row, so that
                // their layout does not depend on whether a standard is due.
                auto dueStandards = store->standards({listQuery.today, withinDays, true, false});
                // With no standard due and text output the code goes on to the streamed list
                // below, which does not hold the gauges in memory.
                if (!dueStandards.empty() || outputFormat != OutputFormat::Text) {
                    // Standards with the same due date keep the order in which the register gave
                    // them. The gauges need no sorting, as the query already orders them.
                    std::ranges::stable_sort(dueStandards, {},
                                             [](const auto& s) { return s.standard.due; });
                    std::vector<threadregister::GaugeSummary> dueGauges;
                    store->forEachGauge(listQuery, [&](const threadregister::GaugeSummary& g) {
                        dueGauges.push_back(g);
                    });
                    appendDue(text, outputFormat, dueGauges, dueStandards);
                    return writeAll(out, err, text);
                }
            }
            // Each call of this source reads the list from the register again. It refers to
            // listQuery instead of copying it, so the offset that --locate sets further down is in
            // force when the rows are read.
            const GaugeSource gauges = [&](const auto& each) {
                store->forEachGauge(listQuery, each);
            };
            // A long table's widths are measured in the order the database finds the gauges in.
            threadregister::GaugeQuery anyOrder = listQuery;
            // The widths of the columns are the same in whatever order the rows come, so this
            // reading can go without the order the user asked for.
            anyOrder.sort = threadregister::GaugeSort::Id;
            anyOrder.descending = false;
            const GaugeSource measure = [&](const auto& each) {
                store->forEachGauge(anyOrder, each);
            };
            return streamed(out, err, [&](OutputBuffer& buffer) {
                if (!listQuery.limit) {
                    // Counts the whole register without the filters of the list. A short filtered
                    // list from a large register is thus read twice as well, which costs time but
                    // does not change what is shown.
                    const bool longList = outputFormat == OutputFormat::Text &&
                                          store->countGauges({}).total > kHeldTableRows;
                    writeGauges(buffer, outputFormat, gauges, longList ? &measure : nullptr);
                    return;
                }
                // A limit turns the answer into a page: beside its rows it carries the name of the
                // register, the counts and the threads. A PostgreSQL address goes through
                // maskedUri before it is shown.
                GaugePage page;
                page.registerName = location.backend == threadregister::Backend::Postgresql
                                        ? threadregister::libpq::maskedUri(location.target)
                                        : location.target;
                // The page that holds the gauge asked for, when the list holds it.
                if (locateOption->count() > 0 && *listQuery.limit > 0) {
                    const auto place =
                        store->positionOf(listQuery, std::string(threadcalc::trimBlanks(locate)));
                    // The place counts from 0, and the integer division rounds down to the start
                    // of a page: place 120 with a limit of 50 gives 120 / 50 = 2 and the offset
                    // 100. A gauge that the list does not hold leaves the offset as it was given.
                    if (place)
                        listQuery.offset = *place / *listQuery.limit * *listQuery.limit;
                }
                page.counts = store->countGauges(listQuery);
                page.offset = listQuery.offset;
                page.threads = store->threads();
                // A long page is measured on its own rows: in another order the same limit
                // would take others.
                const bool longPage =
                    outputFormat == OutputFormat::Text &&
                    std::min(page.counts.matching, *listQuery.limit) > kHeldTableRows;
                // For a long page the same source is passed twice, once to measure and once to
                // write, so both readings take the same rows.
                writeGaugePage(buffer, outputFormat, page, gauges, longPage ? &gauges : nullptr);
            });
        } else if (labSet->parsed()) {
            appendLab(text, outputFormat, store->setLab(newLab));
            committed = registerMessages::savedButNotShown();
        } else if (labShow->parsed()) {
            appendLab(text, outputFormat, store->lab());
        } else if (standardAdd->parsed() || standardList->parsed() || standardRetire->parsed()) {
            // Every standard with its latest record, retired ones too; after a change, the one
            // changed.
            std::optional<std::string> changed;
            if (standardAdd->parsed()) {
                // Keeps the id that addStandard returned, so that the search below compares with
                // the stored form and not with the text as typed.
                changed = store->addStandard(newStandard).id;
            } else if (standardRetire->parsed()) {
                store->retireStandard(id, standardRetireDate->count() > 0 ? date : todayText,
                                      reason);
                changed = id;
            }
            if (changed)
                committed = registerMessages::savedButNotShown();
            auto standards = store->standards({listQuery.today, withinDays, false, true});
            // The register lists all standards; after a change, those other than the changed one
            // are dropped from the answer.
            if (changed)
                std::erase_if(standards,
                              [&](const auto& summary) { return summary.standard.id != *changed; });
            // A plain list is written even when it is empty, so that its layout still appears.
            // After a change an empty result writes nothing.
            if (!changed || !standards.empty())
                appendStandards(text, outputFormat, standards);
        } else if (approve->parsed()) {
            const auto approval = store->approve(certificateNumber, approver,
                                                 approveDate->count() > 0 ? date : todayText);
            committed = registerMessages::savedButNotShown();
            appendApproval(text, outputFormat,
                           std::string(threadcalc::trimBlanks(certificateNumber)), approval);
        } else if (certificateCommand->parsed()) {
            const auto certificate = store->certificate(certificateNumber);
            // Uses the kind for an unknown gauge, as there is none for certificates: the status is
            // kUnknownOrTaken and the JSON code "unknown_gauge", with "--number" as the option.
            if (!certificate)
                throw RegisterError(ErrorKind::UnknownGauge,
                                    threadregister::messages::noSuchCertificate(
                                        threadcalc::trimBlanks(certificateNumber)),
                                    "number");
            appendCertificate(text, outputFormat, *certificate);
        } else if (history->parsed()) {
            // Read before streaming begins, so that an unknown id is refused before a part of the
            // history has been written.
            const auto gauge = summaryOf(*store, id, withinDays);
            return streamed(out, err, [&](OutputBuffer& buffer) {
                writeHistory(buffer, outputFormat, gauge,
                             [&](const auto& each) { store->forEachRecord(gauge.gauge.id, each); });
            });
        } else if (import->parsed()) {
            // Rows of a bad layout count as bad rows as well: without --skip-bad they keep the
            // rest of the file out. Each is said as it is found, in the order of the file.
            const auto result =
                store->importRows(*importFile, skipBad, [&](const threadregister::BadRow& row) {
                    writeErrorLine(err, badRowText(row));
                });
            // Without --skip-bad one bad row keeps the whole file out. The report is made before
            // committed is set, since nothing was saved.
            if (result.badRowCount > 0 && !skipBad)
                return report(kUnknownOrTaken, kBadRowsCode, {},
                              registerMessages::badRowsNothingImported(
                                  static_cast<std::size_t>(result.badRowCount)));
            committed = registerMessages::importedButNotShown();
            // Written by hand without the JSON library, which works because the values are whole
            // numbers and need no escaping.
            if (outputFormat == OutputFormat::Json) {
                text = "{\"gauges\": " + std::to_string(result.gauges) +
                       ", \"inspections\": " + std::to_string(result.inspections) +
                       ", \"retirements\": " + std::to_string(result.retirements) +
                       ", \"skipped_rows\": " + std::to_string(result.badRowCount) +
                       ", \"already_present\": " + std::to_string(result.alreadyPresent) + "}\n";
            } else {
                text = registerMessages::imported(
                           result.gauges, result.inspections, result.retirements,
                           static_cast<std::size_t>(result.badRowCount), result.alreadyPresent) +
                       "\n";
            }
        } else if (exportCommand->parsed()) {
            threadregister::GaugeQuery query;
            query.today = threadregister::today();
            query.withinDays = withinDays;
            // A copy of the same query narrowed to gauges without an inspection. An export that
            // went by the inspections alone would miss them.
            threadregister::GaugeQuery neverInspected = query;
            neverInspected.neverInspected = true;
            return streamed(out, err, [&](OutputBuffer& buffer) {
                writeExport(
                    buffer, outputFormat, byteOrderMark,
                    [&](const auto& each) { store->forEachGauge(query, each); },
                    [&](const auto& each) { store->forEachInspection(each); },
                    [&](const auto& each) { store->forEachGauge(neverInspected, each); });
            });
        } else if (initCommand->parsed()) {
            // A register that refuses changes is not ready, whatever version it has.
            store->refuseWithoutGuards();
            // The right is granted only after the test above has passed, so that no station is let
            // into a register that refuses changes.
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
            // Each problem goes to the error stream, and the sentence that the register is sound
            // is set only when there is none.
            const auto problems = store->check();
            for (const std::string& problem : problems)
                writeErrorLine(err, problem);
            if (!problems.empty())
                return kIoFailure;
            text = std::string(registerMessages::kRegisterSound) + "\n";
        } else if (backupCommand->parsed()) {
            store->backup(backupFile);
            // committed stays empty, because the register itself was not changed: output that
            // fails here counts as a plain I/O failure, though the backup has been written.
            text = registerMessages::backedUp(backupFile) + "\n";
        }
        // After a change the text is written in this condition, and only once. The test of
        // committed in the next step keeps writeAll from writing it a second time.
        if (!committed.empty() && !writeFully(out, text)) {
            writeErrorLine(err, committed);
            return kSavedButNotShown;
        }
        // For commands without a change the write happens here, and its failure goes into the
        // outcome, from which exitStatus forms the status together with the rejected gauge.
        outcome.ioFailed = committed.empty() && writeAll(out, err, text) != kCompleted;
        return threadcalc::exitStatus(outcome);
    } catch (const RegisterError& error) {
        return report(error);
    }
}

namespace {

// "inspect A --and B --and C": the arguments of each inspection as a call of its own, with the
// options before inspect (the register, the format) given to each. One list, the arguments as
// they are, for any other command.
std::vector<std::vector<std::string>> inspectionCalls(const std::vector<std::string>& arguments) {
    // The subcommand: the first word that is neither an option nor the value of --register or
    // --format before it.
    auto inspect = arguments.begin();
    // In "--format json inspect" the loop steps over "--format" and its value, so that "json" is
    // not taken for the command. "--format=json" is one word and is stepped over alone. The test
    // against the end keeps an option without a value from leading past the list.
    while (inspect != arguments.end() && inspect->starts_with("-")) {
        if ((*inspect == "--register" || *inspect == "--format") && inspect + 1 != arguments.end())
            ++inspect;
        ++inspect;
    }
    if (inspect == arguments.end() || *inspect != "inspect" ||
        std::find(inspect, arguments.end(), kNextInspection) == arguments.end())
        return {arguments};
    // Includes the word inspect itself, so that each call is a complete command line.
    const std::vector<std::string> common(arguments.begin(), inspect + 1);
    std::vector<std::vector<std::string>> calls{common};
    // "--format json inspect --id A --m 1 --and --id B --m 2" gives two calls, both beginning with
    // "--format json inspect". Two dividers in a row, or one at the end, leave a call with no
    // options of its own, which the parser then refuses because --id is missing.
    for (auto argument = inspect + 1; argument != arguments.end(); ++argument) {
        if (*argument == kNextInspection)
            calls.push_back(common);
        else
            calls.back().push_back(*argument);
    }
    return calls;
}

// What a call wrote on standard error, each line with the inspection it concerns after the
// program's name.
void writeForItem(std::FILE* err, std::string_view written, std::size_t item) {
    const std::string label = threadregister::messages::ofItem(item);
    const std::string_view head = registerMessages::kErrorHead;
    std::string text;
    for (std::size_t start = 0; start < written.size();) {
        // A last line without a newline ends at the end of the text and gets one added. start then
        // lies past the end, which ends the loop.
        const std::size_t end = std::min(written.find('\n', start), written.size());
        std::string_view line = written.substr(start, end - start);
        // Lines without the head, such as the hint at the help, are copied unchanged. Only the
        // head at the start of a line is looked for, so the same words within a message stay as
        // they are.
        if (line.starts_with(head)) {
            text.append(head);
            text += label;
            line.remove_prefix(head.size());
        }
        text.append(line);
        text += '\n';
        start = end + 1;
    }
    writeFully(err, text);
}

// Several inspections in one call and one transaction: each is checked as a call of its own,
// with that call's messages, then all are saved together or none is.
int runInspections(const std::vector<std::vector<std::string>>& calls, std::FILE* out,
                   std::FILE* err) {
    std::vector<PendingInspection> pending;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        char* buffer = nullptr;
        std::size_t size = 0;
        // The messages of a call are caught in memory, because the number of the inspection has to
        // be put into each line before the user sees it. Such a stream has no descriptor, so
        // writeFully writes it through the C library.
        std::FILE* callErr = open_memstream(&buffer, &size);
        if (!callErr)
            return runCommand(calls[i], out, err, &pending);
        const int status = runCommand(calls[i], out, callErr, &pending);
        // buffer and size are valid only after the stream has been flushed or closed, so the close
        // must come before they are read. The memory then belongs to this function, which copies
        // and frees it.
        std::fclose(callErr);
        const std::string written(buffer, size);
        std::free(buffer);
        writeForItem(err, written, i + 1);
        // A refusal, or a call that only asked for help.
        if (status != kCompleted || pending.size() != i + 1)
            return status;
    }
    std::optional<std::string> registerText;
    std::optional<OutputFormat> format;
    for (const PendingInspection& item : pending) {
        // Naming the register or format again is allowed as long as the value is the same, and
        // options given before inspect do come back in each call. Values are compared as typed,
        // before anything is opened.
        if ((item.registerText && registerText && *item.registerText != *registerText) ||
            (item.format && format && *item.format != *format)) {
            return FailureReport(out, err, asksForJson(calls.front()))
                .usage(registerMessages::kOneRegisterForAll);
        }
        if (item.registerText)
            registerText = item.registerText;
        if (item.format)
            format = item.format;
    }
    try {
        threadregister::OpenOptions openOptions;
        std::vector<threadregister::InspectionRequest> requests;
        threadcalc::ProgramOutcome outcome;
        for (PendingInspection& item : pending) {
            // One inspection with a new gauge is enough to allow creating the register, for all
            // are saved through the same one.
            openOptions.create = openOptions.create || item.request.newGauge.has_value();
            outcome.failOnReject = outcome.failOnReject || item.failOnReject;
            // The request is moved out of pending, so from here on only requests may be asked
            // about it.
            requests.push_back(std::move(item.request));
        }
        const auto store = threadregister::Register::open(
            threadregister::configuredLocation(registerText), openOptions);
        const auto saved = store->addInspections(requests);
        // saved[i] answers requests[i], and the number shown to the user is i + 1, the same that
        // the messages of the checking round carried.
        for (std::size_t i = 0; i < saved.size(); ++i) {
            const threadregister::SavedInspection& item = saved[i];
            if (requests[i].newGauge &&
                !threadregister::wireCanMeasure(item.gauge.thread, item.gauge.wire))
                writeForItem(err,
                             std::string(registerMessages::kErrorHead) +
                                 registerMessages::wireCannotMeasure(item.gauge.wire),
                             i + 1);
            for (const std::string& notice : item.record.notices)
                writeForItem(err, std::string(registerMessages::kErrorHead) + notice, i + 1);
            // One rejected gauge among them is enough; together with --fail-on-reject it decides
            // the exit status.
            outcome.gaugeRejected =
                outcome.gaugeRejected || threadcalc::isReject(item.record.verdict);
        }
        std::string text;
        appendInspections(text, format.value_or(OutputFormat::Text), saved);
        // The transaction is already committed here. Each saved record is therefore named on the
        // error stream, so that the user knows which inspections must not be entered again.
        if (!writeFully(out, text)) {
            for (const threadregister::SavedInspection& item : saved)
                writeErrorLine(err,
                               registerMessages::inspectionSavedButNotShown(item.record.number));
            return kSavedButNotShown;
        }
        return threadcalc::exitStatus(outcome);
    } catch (const RegisterError& error) {
        // The format collected from the calls decides about JSON. The error carries the number of
        // the inspection refused, if the register gave one, and the report puts it first.
        return FailureReport(out, err, format == OutputFormat::Json)(error);
    }
}

} // namespace

// Several calls come back only for an inspect command with "--and" in it. In other cases the
// arguments go on untouched, and the null pointer makes runCommand carry the command out instead
// of collecting it.
int runRegisterCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err) {
    const auto calls = inspectionCalls(arguments);
    if (calls.size() > 1)
        return runInspections(calls, out, err);
    return runCommand(arguments, out, err, nullptr);
}

} // namespace threadsheet
