// thread-sheet: runs the calculation of the window for one set of inputs, for every row of a
// CSV file, or for every standard thread of a range, and prints the sheets as text, JSON or CSV.

#include "calc/exit_status.h"
#include "calc/measurement_setup.h"
#include "calc/uncertainty_messages.h"
#include "cli/argument_checks.h"
#include "cli/batch.h"
#include "cli/columns.h"
#include "cli/diagram.h"
#include "cli/formats.h"
#include "cli/help_formatter.h"
#include "cli/legend.h"
#include "cli/messages.h"
#include "cli/output_buffer.h"
#include "cli/register_start.h"
#include "cli/run_sheet.h"
#include "cli/series.h"
#include "number_text/number_text.h"
#include "tables/iso261_series.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <variant>
#include <vector>

namespace {

namespace messages = threadsheet::messages;
using threadcalc::kUsageError;

constexpr const char* kVersionText = "thread-sheet " THREAD_CALC_VERSION;

int usageError(std::string_view problem) {
    messages::writeError(stderr, problem);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(messages::kSeeHelp.size()),
                 messages::kSeeHelp.data());
    return kUsageError;
}

// Writes the text to standard output; false, with the message said, when the output is full or
// closed.
bool writeOut(std::string_view text) {
    if (!threadsheet::writeFully(stdout, text)) {
        messages::writeError(stderr, messages::kWritingFailed);
        return false;
    }
    return true;
}

// The status of a program run that only writes a text: help, version, legend.
int writeOnly(std::string_view text) {
    return threadcalc::exitStatus({.ioFailed = !writeOut(text)});
}

int runBatchFile(const std::string& path, const threadsheet::BatchOptions& options) {
    if (path == "-")
        return threadsheet::runBatch(stdin, stdout, stderr, options);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        messages::writeError(stderr, messages::cannotReadBatch(path, errno));
        return threadcalc::exitStatus({.ioFailed = true});
    }
    // A directory opens, but reading it fails: say so before any output.
    struct stat status {};
    if (fstat(fileno(in), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(in);
        messages::writeError(stderr, messages::cannotReadBatch(path, EISDIR));
        return threadcalc::exitStatus({.ioFailed = true});
    }
    const int exitStatus = threadsheet::runBatch(in, stdout, stderr, options);
    std::fclose(in);
    return exitStatus;
}

// "--wire=" is the empty text, as "--wire ''" is. The parser would take the next argument as the
// value instead, so such an argument is split into the option and an empty one beforehand.
std::vector<std::string> splitEmptyValues(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument.size() > 3 && argument.substr(0, 2) == "--" && argument.back() == '=' &&
            argument.find('=') == argument.size() - 1) {
            arguments.emplace_back(argument.substr(0, argument.size() - 1));
            arguments.emplace_back();
        } else {
            arguments.emplace_back(argument);
        }
    }
    return arguments;
}

// The options as the parser fills them; a text left out keeps its default.
struct Options {
    std::string diameter;
    std::string pitch;
    std::string grade{threadsheet::kDefaultGrade};
    std::string position{threadsheet::kDefaultPosition};
    std::string wire{threadsheet::kDefaultWire};
    std::string format = "text";
    std::string batch;
    std::string series;
    std::string minText;
    std::string maxText;
    std::string diagram;
    // By the columns of kMeasurementColumns; each option may be given several times.
    std::array<std::vector<std::string>, threadsheet::kMeasurementColumns.size()> measurements;
    std::string uncertainty;
    // By SetupInput: the decision rule, the wire certificate and the inputs of the budget.
    std::array<std::string, threadcalc::kSetupInputCount> setup;
    bool failOnReject = false;
};

// What one program run does: print the legend, calculate a series, a batch or a single run.
enum class Mode { Fields, Series, Batch, Single };

// Why an option is refused in a mode.
enum class Refusal {
    NotWithSeries,           // an input of a single run or a batch
    NotWithSeriesRun,        // a gauge measurement, --uncertainty or --fail-on-reject: a series
                             // judges no gauge
    SeriesOnly,              // a bound of the series range
    NotWithBatch,            // an input that the batch file gives per row
    BatchWritesCsv,          // a format other than csv
    MeasurementNotWithBatch, // a measurement, which the batch file gives per row
};

// Stands for each of the measurement options, in the order of kMeasurementColumns.
constexpr std::string_view kEachMeasurement = "--go-m, --notgo-m, --go-pitch, --notgo-pitch";
// Stands for each option of the measurement setup, in the order of SetupInput.
constexpr std::string_view kEachSetupInput = "--decision, --wire-diameter, ...";

struct ModeRule {
    Mode mode;
    std::string_view option;
    Refusal refusal;
};

// Which option does not go with which mode, in the order in which they are checked; the first
// option given against its mode is refused. --fields goes with no other option at all, and two
// measurements of one gauge are refused before any mode is looked at.
constexpr ModeRule kModeRules[] = {
    {Mode::Series, kEachMeasurement, Refusal::NotWithSeriesRun},
    {Mode::Series, "--uncertainty", Refusal::NotWithSeriesRun},
    {Mode::Series, kEachSetupInput, Refusal::NotWithSeriesRun},
    {Mode::Series, "--fail-on-reject", Refusal::NotWithSeriesRun},
    {Mode::Series, "--diameter", Refusal::NotWithSeries},
    {Mode::Series, "--pitch", Refusal::NotWithSeries},
    {Mode::Series, "--batch", Refusal::NotWithSeries},
    {Mode::Series, "--diagram", Refusal::NotWithSeries},
    {Mode::Batch, "--min", Refusal::SeriesOnly},
    {Mode::Batch, "--max", Refusal::SeriesOnly},
    {Mode::Batch, "--diameter", Refusal::NotWithBatch},
    {Mode::Batch, "--pitch", Refusal::NotWithBatch},
    {Mode::Batch, "--grade", Refusal::NotWithBatch},
    {Mode::Batch, "--position", Refusal::NotWithBatch},
    {Mode::Batch, "--diagram", Refusal::NotWithBatch},
    {Mode::Batch, "--format", Refusal::BatchWritesCsv},
    {Mode::Batch, kEachMeasurement, Refusal::MeasurementNotWithBatch},
    {Mode::Single, "--min", Refusal::SeriesOnly},
    {Mode::Single, "--max", Refusal::SeriesOnly},
};

// "--go-m" for the column go_m.
std::string measurementOption(const threadsheet::MeasurementColumn& column) {
    std::string name = "--" + std::string(column.spec.name);
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

// The program's options on the parser, with the help that --help shows for each.
void addOptions(CLI::App& app, Options& o) {
    app.add_option("--diameter", o.diameter, messages::help::kDiameter);
    app.add_option("--pitch", o.pitch, messages::help::kPitch);
    app.add_option("--grade", o.grade, messages::help::kGrade)->capture_default_str();
    app.add_option("--position", o.position, messages::help::kPosition)
        ->type_name(messages::kTextValue)
        ->check(CLI::IsMember({std::string(threadcalc::positionText(threadcalc::Position::H)),
                               std::string(threadcalc::positionText(threadcalc::Position::G))}))
        ->capture_default_str();
    app.add_option("--wire", o.wire, messages::help::kWire)->capture_default_str();
    app.add_option("--format", o.format, messages::help::kFormat)
        ->type_name(messages::kTextValue)
        ->check(CLI::IsMember(threadsheet::namesOf(threadsheet::kFormatNames)))
        ->capture_default_str();
    app.add_option("--batch", o.batch, messages::help::kBatch)->type_name(messages::kFileValue);
    app.add_option("--series", o.series, messages::help::kSeries)
        ->type_name(messages::kTextValue)
        ->check(CLI::IsMember(threadsheet::namesOf(threadsheet::kSeriesNames)));
    app.add_option("--min", o.minText, messages::help::kMin)->type_name("D");
    app.add_option("--max", o.maxText, messages::help::kMax)->type_name("D");
    // The measurements of a single run, by gauge and kind as the batch columns of the same names.
    for (std::size_t i = 0; i < o.measurements.size(); ++i) {
        const threadsheet::MeasurementColumn& column = threadsheet::kMeasurementColumns[i];
        app.add_option(measurementOption(column), o.measurements[i], column.help)
            ->type_name(column.as == threadcalc::MeasuredAs::ThreeWire ? "M" : "E")
            ->expected(1)
            ->allow_extra_args(false)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    }
    app.add_option("--uncertainty", o.uncertainty, messages::help::kUncertainty)->type_name("U");
    for (threadcalc::SetupInput input : threadcalc::kSetupInputs)
        app.add_option(threadcalc::inputName(input, threadcalc::InputNaming::Option),
                       o.setup[static_cast<std::size_t>(input)],
                       std::string(threadcalc::caption::setupInputMeaning(input)))
            ->type_name(messages::kTextValue);
    app.add_flag("--fail-on-reject", o.failOnReject, messages::help::kFailOnReject);
    app.add_option("--diagram", o.diagram, messages::help::kDiagram)
        ->type_name(messages::kFileValue);
    app.add_flag("--fields", messages::help::kFields);
}

bool given(const CLI::App& app, std::string_view name) {
    return app.get_option(std::string(name))->count() > 0;
}

Mode modeOf(const CLI::App& app) {
    if (given(app, "--fields"))
        return Mode::Fields;
    if (given(app, "--series"))
        return Mode::Series;
    if (given(app, "--batch"))
        return Mode::Batch;
    return Mode::Single;
}

std::string refusalText(Refusal refusal, std::string_view option, const Options& o) {
    switch (refusal) {
    case Refusal::NotWithSeries:
        return messages::notWithSeries(option);
    case Refusal::NotWithSeriesRun:
        return messages::notWithSeriesRun(option);
    case Refusal::SeriesOnly:
        return messages::seriesOnly(option);
    case Refusal::NotWithBatch:
        return messages::notWithBatch(option);
    case Refusal::BatchWritesCsv:
        return messages::batchWritesCsv(o.format);
    case Refusal::MeasurementNotWithBatch:
        return messages::measurementNotWithBatch(option);
    }
    return {};
}

// The first option given against the mode, by kModeRules.
std::optional<std::string> modeProblem(const CLI::App& app, Mode mode, const Options& o) {
    for (const ModeRule& rule : kModeRules) {
        if (rule.mode != mode)
            continue;
        std::vector<std::string> names;
        if (rule.option == kEachMeasurement) {
            for (const auto& column : threadsheet::kMeasurementColumns)
                names.push_back(measurementOption(column));
        } else if (rule.option == kEachSetupInput) {
            for (threadcalc::SetupInput input : threadcalc::kSetupInputs)
                names.push_back(threadcalc::inputName(input, threadcalc::InputNaming::Option));
        } else {
            names.emplace_back(rule.option);
        }
        for (const std::string& name : names) {
            if (!given(app, name))
                continue;
            // Only a format other than csv goes against a batch.
            if (rule.refusal == Refusal::BatchWritesCsv &&
                threadsheet::formatFromText(o.format) == threadsheet::OutputFormat::Csv)
                continue;
            return refusalText(rule.refusal, name, o);
        }
    }
    return std::nullopt;
}

// The measurements of a single run; the problem when one gauge is measured twice.
std::optional<std::string> readMeasurements(const CLI::App& app, const Options& o,
                                            threadsheet::GaugeMeasurements& measurements) {
    threadsheet::MeasurementTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (given(app, measurementOption(threadsheet::kMeasurementColumns[i])))
            texts[i].assign(o.measurements[i].begin(), o.measurements[i].end());
    }
    if (const auto two = threadsheet::pairMeasurements(texts, measurements))
        return messages::twoMeasurementOptions(
            measurementOption(threadsheet::kMeasurementColumns[two->first]),
            measurementOption(threadsheet::kMeasurementColumns[two->second]));
    return std::nullopt;
}

int printLegend(const CLI::App& app) {
    for (const CLI::Option* other : app.get_options()) {
        if (other->get_name() != "--fields" && other->count() > 0)
            return usageError(messages::notWithFields(other->get_name()));
    }
    std::string legend;
    threadsheet::appendLegend(legend);
    return writeOnly(legend);
}

int runSeriesMode(const CLI::App& app, const Options& o) {
    threadsheet::SeriesRequest request;
    request.series = *threadsheet::seriesFromText(o.series);
    // A bound left out is the end of the table; a given one must be a number text. A bound
    // beyond the table's ends simply leaves fewer threads, or none.
    request.minD = threadcalc::kSeries.front().d;
    request.maxD = threadcalc::kSeries.back().d;
    if (given(app, "--min")) {
        const auto minD = threadcalc::textToNumber(o.minText);
        if (!minD)
            return usageError(messages::notANumber("--min", o.minText));
        request.minD = *minD;
    }
    if (given(app, "--max")) {
        const auto maxD = threadcalc::textToNumber(o.maxText);
        if (!maxD)
            return usageError(messages::notANumber("--max", o.maxText));
        request.maxD = *maxD;
    }
    if (given(app, "--min") && given(app, "--max") && request.minD > request.maxD)
        return usageError(messages::emptyRange(o.minText, o.maxText));
    request.grade = o.grade;
    request.position = *threadcalc::positionFromText(o.position);
    request.wire = o.wire;
    request.format = *threadsheet::formatFromText(o.format);
    return threadsheet::runSeries(request, stdout, stderr);
}

// The setup options as given; nothing for one left out.
threadcalc::SetupTexts setupTexts(const CLI::App& app, const Options& o) {
    threadcalc::SetupTexts texts{};
    for (threadcalc::SetupInput input : threadcalc::kSetupInputs) {
        const std::size_t i = static_cast<std::size_t>(input);
        if (given(app, threadcalc::inputName(input, threadcalc::InputNaming::Option)))
            texts[i] = o.setup[i];
    }
    return texts;
}

int runBatchMode(const CLI::App& app, const Options& o, const threadcalc::DecisionRule& rule) {
    if (o.batch.empty())
        return usageError(messages::kBatchNeedsFile);
    threadsheet::BatchOptions options{o.wire, given(app, "--wire"), rule, o.failOnReject};
    options.uncertaintyGiven = given(app, "--uncertainty");
    options.defaultSetup = setupTexts(app, o);
    return runBatchFile(o.batch, options);
}

int runSingle(const CLI::App& app, const Options& o,
              const threadsheet::GaugeMeasurements& measurements,
              const threadcalc::MeasurementSetup& setup) {
    if (!given(app, "--diameter") || !given(app, "--pitch"))
        return usageError(messages::kDiameterAndPitchRequired);
    // M means nothing without the wires it was taken over; the opening wire is no such statement.
    for (const auto& measurement : measurements) {
        if (measurement && measurement->as == threadcalc::MeasuredAs::ThreeWire &&
            !given(app, "--wire"))
            return usageError(messages::kWireForThreeWire);
    }
    const bool diagram = given(app, "--diagram");
    if (diagram && given(app, "--format"))
        return usageError(messages::notWithDiagram("--format"));
    if (diagram && o.diagram.empty())
        return usageError(messages::kDiagramNeedsFile);

    const threadsheet::ThreadInputs inputs{o.diameter, o.pitch, o.grade,
                                           *threadcalc::positionFromText(o.position), o.wire};
    if (const auto problem = threadsheet::certifiedWireProblem(inputs, setup))
        return usageError(threadcalc::setupProblemText(*problem, threadcalc::InputNaming::Option));
    threadsheet::SheetRun run;
    threadsheet::runSheet(run, inputs, measurements, setup);
    threadcalc::ProgramOutcome outcome;
    if (diagram) {
        outcome = threadsheet::writeDiagram(run, o.diagram, stdout, stderr);
    } else {
        std::string out;
        threadsheet::appendRun(out, *threadsheet::formatFromText(o.format), run);
        outcome = {.ioFailed = !writeOut(out), .stopped = run.stopped()};
    }
    outcome.gaugeRejected = run.gaugeRejected();
    outcome.failOnReject = o.failOnReject;
    return threadcalc::exitStatus(outcome);
}

// Parses the arguments into the options. Nothing when they were read; else the status of the
// program run that ends here: the help or the version written, or a usage error said.
std::optional<int> parse(CLI::App& app, int argc, char** argv) {
    if (const auto flag =
            threadsheet::flagWithValue({&app}, std::vector<std::string>(argv + 1, argv + argc)))
        return usageError(messages::flagWithValue(*flag));
    try {
        std::vector<std::string> arguments = splitEmptyValues(argc, argv);
        if (const auto option = threadsheet::optionWithoutValue({&app}, arguments))
            return usageError(messages::missingValue(*option));
        // The parser takes its arguments from the back.
        std::reverse(arguments.begin(), arguments.end());
        app.parse(arguments);
    } catch (const CLI::CallForHelp&) {
        return writeOnly(app.help());
    } catch (const CLI::CallForVersion&) {
        return writeOnly(std::string(kVersionText) + "\n");
    } catch (const CLI::ParseError& error) {
        std::ostringstream out;
        std::ostringstream err;
        app.exit(error, out, err); // the failure message of setUpParser, in this program's words
        std::string problem = err.str();
        while (!problem.empty() && problem.back() == '\n')
            problem.pop_back();
        return usageError(problem);
    }
    return std::nullopt;
}

// The parser with this program's help layout and failure messages.
void setUpParser(CLI::App& app) {
    app.option_defaults()->group(messages::kOptionsLabel);
    app.set_help_flag("-h,--help", messages::help::kHelp);
    app.set_version_flag("--version", kVersionText, messages::help::kVersion);
    app.footer(messages::help::kFooter);
    app.formatter(std::make_shared<threadsheet::HelpFormatter>());
    auto formatter = app.get_formatter();
    formatter->column_width(26);
    formatter->label("Usage", messages::kUsageLabel);
    formatter->label("OPTIONS", messages::kOptionsLabel);
    formatter->label("TEXT", messages::kTextValue);
    app.failure_message([](const CLI::App* parser, const CLI::Error& error) {
        // The parser's own text names unexpected arguments last one first.
        if (dynamic_cast<const CLI::ExtrasError*>(&error))
            return messages::unexpectedArguments(parser->remaining());
        return messages::parserError(error.get_name(), error.what());
    });
}

} // namespace

int main(int argc, char** argv) {
    // The register commands are a program of their own, with the database libraries.
    if (argc > 1 && std::string_view(argv[1]) == "register")
        return threadsheet::startRegisterProgram(argc, argv);
    // A reader that goes away (thread-sheet --batch big.csv | head) and an output beyond the file
    // size limit (ulimit -f) are failed writes, reported with their status and message like any
    // other, not a silent end by signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app{messages::help::kDescription, "thread-sheet"};
    setUpParser(app);
    Options options;
    addOptions(app, options);
    if (const auto ended = parse(app, argc, argv))
        return *ended;

    const Mode mode = modeOf(app);
    if (mode == Mode::Fields)
        return printLegend(app);
    threadsheet::GaugeMeasurements measurements;
    if (auto problem = readMeasurements(app, options, measurements))
        return usageError(*problem);
    if (auto problem = modeProblem(app, mode, options))
        return usageError(*problem);
    threadcalc::DecisionRule rule;
    if (given(app, "--uncertainty")) {
        const auto given = threadcalc::decisionRuleFromText(options.uncertainty);
        if (!given)
            return usageError(threadcalc::uncertaintyRefusal(options.uncertainty));
        rule = *given;
    }
    // A batch row may complete the setup its options begin, so only each option's own range is
    // checked here; a single run is checked as a whole below.
    if (mode == Mode::Batch) {
        const auto defaults = threadcalc::readSetup(setupTexts(app, options), std::nullopt);
        const auto* problem = std::get_if<threadcalc::SetupProblem>(&defaults);
        if (problem && (problem->kind == threadcalc::SetupProblemKind::OutOfRange ||
                        problem->kind == threadcalc::SetupProblemKind::UnknownChoice))
            return usageError(
                threadcalc::setupProblemText(*problem, threadcalc::InputNaming::Option));
    }
    switch (mode) {
    case Mode::Series:
        return runSeriesMode(app, options);
    case Mode::Batch:
        return runBatchMode(app, options, rule);
    case Mode::Fields:
    case Mode::Single:
        break;
    }
    const auto setup =
        threadcalc::readSetup(setupTexts(app, options),
                              given(app, "--uncertainty") ? std::optional(rule.U) : std::nullopt);
    if (const auto* problem = std::get_if<threadcalc::SetupProblem>(&setup))
        return usageError(threadcalc::setupProblemText(*problem, threadcalc::InputNaming::Option));
    return runSingle(app, options, measurements, std::get<threadcalc::MeasurementSetup>(setup));
}
