// thread-sheet: runs the calculation of the window for one set of inputs, for every row of a
// CSV file, or for every standard thread of a range, and prints the sheets as text, JSON or CSV.

#include "cli/batch.h"
#include "cli/columns.h"
#include "cli/diagram.h"
#include "cli/exit_status.h"
#include "cli/formats.h"
#include "cli/help_formatter.h"
#include "cli/legend.h"
#include "cli/messages.h"
#include "cli/run_sheet.h"
#include "cli/series.h"
#include "number_text/number_text.h"
#include "tables/iso261_series.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace messages = threadsheet::messages;
using threadsheet::kIoFailure;
using threadsheet::kUsageError;

constexpr const char* kVersionText = "thread-sheet " THREAD_CALC_VERSION;

int usageError(const CLI::App& app, std::string_view problem) {
    messages::writeError(stderr, problem);
    std::fprintf(stderr, "\n%s", app.help().c_str());
    return kUsageError;
}

// Writes the text to standard output; a full or closed output is a failure of its own.
int writeOut(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (!written || std::fflush(stdout) != 0) {
        messages::writeError(stderr, messages::kWritingFailed);
        return kIoFailure;
    }
    return threadsheet::kCompleted;
}

int runBatchFile(const std::string& path, const threadsheet::BatchOptions& options) {
    if (path == "-")
        return threadsheet::runBatch(stdin, stdout, stderr, options);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        messages::writeError(stderr, messages::cannotReadBatch(path, errno));
        return kIoFailure;
    }
    // A directory opens, but reading it fails: say so before any output.
    struct stat status {};
    if (fstat(fileno(in), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(in);
        messages::writeError(stderr, messages::cannotReadBatch(path, EISDIR));
        return kIoFailure;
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

// The name of a flag given a value with "=", such as "--fail-on-reject=0". The parser would read
// "0", "no" or "-1" as turning the flag off without a word; a flag takes no value at all, and an
// empty one ("--fields=") is a value too.
std::optional<std::string> flagWithValue(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--")
            break;
        // "--name=value", or "-h=value" for the one short flag.
        const std::size_t equals = argument.find('=');
        const bool named = argument.substr(0, 2) == "--" || equals == 2;
        if (argument.size() < 2 || argument[0] != '-' || !named || equals == std::string_view::npos)
            continue;
        const std::string name(argument.substr(0, equals));
        const CLI::Option* option = app.get_option_no_throw(name);
        if (option && option->get_expected_max() == 0)
            return name;
    }
    return std::nullopt;
}

// The name of an option that takes a value but is followed straight by another option. The
// parser would take that option as the value ("--wire --format json" would make the wire
// "--format"); a value never starts with two dashes and a letter.
std::optional<std::string> optionWithoutValue(const CLI::App& app,
                                              const std::vector<std::string>& arguments) {
    const auto looksLikeOption = [](std::string_view argument) {
        return (argument.size() > 2 && argument.substr(0, 2) == "--" &&
                std::isalpha(static_cast<unsigned char>(argument[2]))) ||
               argument == "-h";
    };
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!looksLikeOption(argument) || argument.find('=') != std::string::npos)
            continue;
        const CLI::Option* option = app.get_option_no_throw(argument);
        if (option && option->get_expected_min() > 0 && looksLikeOption(arguments[i + 1]))
            return argument;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    // A reader that goes away (thread-sheet --batch big.csv | head) and an output beyond the file
    // size limit (ulimit -f) are failed writes, reported with their status and message like any
    // other, not a silent end by signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app{messages::help::kDescription, "thread-sheet"};
    app.option_defaults()->group(messages::kOptionsLabel);
    app.set_help_flag("-h,--help", messages::help::kHelp);
    app.set_version_flag("--version", kVersionText, messages::help::kVersion);
    app.footer(messages::help::kFooter);
    app.formatter(std::make_shared<threadsheet::HelpFormatter>());
    auto formatter = app.get_formatter();
    formatter->column_width(26);
    formatter->label("Usage", messages::kUsageLabel);
    formatter->label("OPTIONS", messages::kOptionsLabel);
    formatter->label("TEXT", "文字");
    app.failure_message([](const CLI::App* parser, const CLI::Error& error) {
        // The parser's own text names unexpected arguments last one first.
        if (dynamic_cast<const CLI::ExtrasError*>(&error))
            return messages::unexpectedArguments(parser->remaining());
        return messages::parserError(error.get_name(), error.what());
    });

    std::string diameter;
    std::string pitch;
    std::string grade(threadsheet::kDefaultGrade);
    std::string position(threadsheet::kDefaultPosition);
    std::string wire(threadsheet::kDefaultWire);
    std::string format = "text";
    std::string batch;

    auto* diameterOption = app.add_option("--diameter", diameter, messages::help::kDiameter);
    auto* pitchOption = app.add_option("--pitch", pitch, messages::help::kPitch);
    auto* gradeOption =
        app.add_option("--grade", grade, messages::help::kGrade)->capture_default_str();
    auto* positionOption = app.add_option("--position", position, messages::help::kPosition)
                               ->type_name("文字")
                               ->check(CLI::IsMember({"H", "G"}))
                               ->capture_default_str();
    app.add_option("--wire", wire, messages::help::kWire)->capture_default_str();
    auto* formatOption = app.add_option("--format", format, messages::help::kFormat)
                             ->type_name("文字")
                             ->check(CLI::IsMember({"text", "json", "csv"}))
                             ->capture_default_str();
    auto* batchOption = app.add_option("--batch", batch, messages::help::kBatch)->type_name("文件");
    std::string series;
    std::string minText;
    std::string maxText;
    auto* seriesOption = app.add_option("--series", series, messages::help::kSeries)
                             ->type_name("文字")
                             ->check(CLI::IsMember({"coarse", "fine", "all"}));
    auto* minOption = app.add_option("--min", minText, messages::help::kMin)->type_name("D");
    auto* maxOption = app.add_option("--max", maxText, messages::help::kMax)->type_name("D");

    // The measurements of a single run, by gauge and kind as the batch columns of the same names.
    struct MeasurementOption {
        const threadsheet::MeasurementColumn* column;
        std::string text;
        CLI::Option* option = nullptr;
    };
    constexpr const char* kMeasurementHelp[] = {messages::help::kGoM, messages::help::kNotGoM,
                                                messages::help::kGoPitch,
                                                messages::help::kNotGoPitch};
    std::array<MeasurementOption, threadsheet::kMeasurementColumns.size()> measurementOptions;
    for (std::size_t i = 0; i < measurementOptions.size(); ++i) {
        MeasurementOption& measurement = measurementOptions[i];
        measurement.column = &threadsheet::kMeasurementColumns[i];
        std::string name = "--" + std::string(measurement.column->spec.name);
        std::replace(name.begin(), name.end(), '_', '-');
        measurement.option =
            app.add_option(name, measurement.text, kMeasurementHelp[i])
                ->type_name(measurement.column->as == threadcalc::MeasuredAs::ThreeWire ? "M"
                                                                                        : "E");
    }
    bool failOnReject = false;
    auto* failOnRejectOption =
        app.add_flag("--fail-on-reject", failOnReject, messages::help::kFailOnReject);
    std::string diagram;
    auto* diagramOption =
        app.add_option("--diagram", diagram, messages::help::kDiagram)->type_name("文件");
    auto* fieldsOption = app.add_flag("--fields", messages::help::kFields);

    if (const auto flag = flagWithValue(app, argc, argv))
        return usageError(app, messages::flagWithValue(*flag));
    try {
        std::vector<std::string> arguments = splitEmptyValues(argc, argv);
        if (const auto option = optionWithoutValue(app, arguments))
            return usageError(app, messages::missingValue(*option));
        // The parser takes its arguments from the back.
        std::reverse(arguments.begin(), arguments.end());
        app.parse(arguments);
    } catch (const CLI::CallForHelp&) {
        return writeOut(app.help());
    } catch (const CLI::CallForVersion&) {
        return writeOut(std::string(kVersionText) + "\n");
    } catch (const CLI::ParseError& error) {
        std::ostringstream out;
        std::ostringstream err;
        app.exit(error, out, err); // the failure message above, in this program's words
        std::string problem = err.str();
        while (!problem.empty() && problem.back() == '\n')
            problem.pop_back();
        return usageError(app, problem);
    }

    if (fieldsOption->count() > 0) {
        for (const CLI::Option* other : app.get_options()) {
            if (other != fieldsOption && other->count() > 0)
                return usageError(app, messages::notWithFields(other->get_name()));
        }
        std::string legend;
        threadsheet::appendLegend(legend);
        return writeOut(legend);
    }

    // M and the pitch diameter of one gauge are two answers to one question.
    threadsheet::GaugeMeasurements measurements;
    for (const MeasurementOption& measurement : measurementOptions) {
        if (measurement.option->count() == 0)
            continue;
        const threadcalc::Gauge gauge = measurement.column->gauge;
        for (const MeasurementOption& first : measurementOptions) {
            if (&first == &measurement)
                break;
            if (first.column->gauge == gauge && first.option->count() > 0)
                return usageError(app,
                                  messages::twoMeasurementOptions(first.option->get_name(),
                                                                  measurement.option->get_name()));
        }
        measurements[threadsheet::gaugeIndex(gauge)] =
            threadcalc::Measurement{gauge, measurement.column->as, measurement.text};
    }

    const auto outputFormat = threadsheet::formatFromText(format).value();
    if (seriesOption->count() > 0) {
        for (const MeasurementOption& measurement : measurementOptions) {
            if (measurement.option->count() > 0)
                return usageError(app, messages::notWithSeriesRun(measurement.option->get_name()));
        }
        if (failOnRejectOption->count() > 0)
            return usageError(app, messages::notWithSeriesRun(failOnRejectOption->get_name()));
        for (const auto* single : {diameterOption, pitchOption, batchOption, diagramOption}) {
            if (single->count() > 0)
                return usageError(app, messages::notWithSeries(single->get_name()));
        }
        threadsheet::SeriesRequest request;
        request.series = *threadsheet::seriesFromText(series);
        // A bound left out is the end of the table; a given one must be a number text. A bound
        // beyond the table's ends simply leaves fewer threads, or none.
        request.minD = threadcalc::kSeries.front().d;
        request.maxD = threadcalc::kSeries.back().d;
        if (minOption->count() > 0) {
            const auto minD = threadcalc::textToNumber(minText);
            if (!minD)
                return usageError(app, messages::notANumber("--min", minText));
            request.minD = *minD;
        }
        if (maxOption->count() > 0) {
            const auto maxD = threadcalc::textToNumber(maxText);
            if (!maxD)
                return usageError(app, messages::notANumber("--max", maxText));
            request.maxD = *maxD;
        }
        if (minOption->count() > 0 && maxOption->count() > 0 && request.minD > request.maxD)
            return usageError(app, messages::emptyRange(minText, maxText));
        request.grade = grade;
        request.position = *threadsheet::positionFromText(position);
        request.wire = wire;
        request.format = outputFormat;
        return threadsheet::runSeries(request, stdout, stderr);
    }
    for (const auto* seriesOnly : {minOption, maxOption}) {
        if (seriesOnly->count() > 0)
            return usageError(app, messages::seriesOnly(seriesOnly->get_name()));
    }
    if (batchOption->count() > 0) {
        for (const auto* single :
             {diameterOption, pitchOption, gradeOption, positionOption, diagramOption}) {
            if (single->count() > 0)
                return usageError(app, messages::notWithBatch(single->get_name()));
        }
        if (formatOption->count() > 0 && outputFormat != threadsheet::OutputFormat::Csv)
            return usageError(app, messages::batchWritesCsv(format));
        for (const MeasurementOption& measurement : measurementOptions) {
            if (measurement.option->count() > 0)
                return usageError(
                    app, messages::measurementNotWithBatch(measurement.option->get_name()));
        }
        if (batch.empty())
            return usageError(app, messages::kBatchNeedsFile);
        return runBatchFile(batch, {wire, failOnReject});
    }
    if (diameterOption->count() == 0 || pitchOption->count() == 0)
        return usageError(app, messages::kDiameterAndPitchRequired);
    if (diagramOption->count() > 0 && formatOption->count() > 0)
        return usageError(app, messages::notWithDiagram(formatOption->get_name()));
    if (diagramOption->count() > 0 && diagram.empty())
        return usageError(app, messages::kDiagramNeedsFile);

    threadsheet::SheetRun run;
    threadsheet::runSheet(run, {diameter, pitch, grade, position, wire},
                          *threadsheet::positionFromText(position), measurements);
    if (diagramOption->count() > 0) {
        const int status = threadsheet::writeDiagram(run, diagram, stdout, stderr);
        if (status == threadsheet::kCompleted && failOnReject && run.gaugeRejected())
            return threadsheet::kGaugeRejected;
        return status;
    }
    std::string out;
    threadsheet::appendRun(out, outputFormat, run);
    // A failed write outweighs a stopped run, which outweighs a rejected gauge.
    if (writeOut(out) != threadsheet::kCompleted)
        return kIoFailure;
    if (run.stopped())
        return threadsheet::kStopped;
    if (failOnReject && run.gaugeRejected())
        return threadsheet::kGaugeRejected;
    return threadsheet::kCompleted;
}
