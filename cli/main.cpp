// thread-sheet: runs the calculation of the window for one set of inputs, for every row of a
// CSV file, or for every standard thread of a range, and prints the sheets as text, JSON or CSV.

#include "calc/calculate.h"
#include "calc/memory_sheet.h"
#include "calc/messages.h"
#include "calc/number_text.h"
#include "cli/batch.h"
#include "cli/formats.h"
#include "cli/messages.h"
#include "cli/series.h"
#include "tables/iso261_series.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kUsageError = 2;

namespace messages = threadsheet::messages;

int usageError(const CLI::App& app, std::string_view problem) {
    messages::writeError(stderr, problem);
    std::fprintf(stderr, "\n%s", app.help().c_str());
    return kUsageError;
}

int runBatchFile(const std::string& path, std::string_view defaultWire) {
    if (path == "-")
        return threadsheet::runBatch(stdin, stdout, stderr, defaultWire);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        messages::writeError(stderr, messages::cannotOpenBatch(path));
        return kUsageError;
    }
    const int status = threadsheet::runBatch(in, stdout, stderr, defaultWire);
    std::fclose(in);
    return status;
}

threadsheet::OutputFormat formatFromText(const std::string& format) {
    if (format == "json")
        return threadsheet::OutputFormat::Json;
    if (format == "csv")
        return threadsheet::OutputFormat::Csv;
    return threadsheet::OutputFormat::Text;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{messages::help::kDescription, "thread-sheet"};
    app.set_help_flag("-h,--help", messages::help::kHelp);
    app.footer(messages::help::kFooter);
    app.get_formatter()->column_width(26);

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
                               ->check(CLI::IsMember({"H", "G"}))
                               ->capture_default_str();
    app.add_option("--wire", wire, messages::help::kWire)->capture_default_str();
    auto* formatOption = app.add_option("--format", format, messages::help::kFormat)
                             ->check(CLI::IsMember({"text", "json", "csv"}))
                             ->capture_default_str();
    auto* batchOption = app.add_option("--batch", batch, messages::help::kBatch)->type_name("FILE");
    std::string series;
    std::string minText;
    std::string maxText;
    auto* seriesOption = app.add_option("--series", series, messages::help::kSeries)
                             ->check(CLI::IsMember({"coarse", "fine", "all"}));
    auto* minOption = app.add_option("--min", minText, messages::help::kMin)->type_name("D");
    auto* maxOption = app.add_option("--max", maxText, messages::help::kMax)->type_name("D");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0)
            return app.exit(error); // --help
        return usageError(app, error.what());
    }

    if (seriesOption->count() > 0) {
        for (const auto* single : {diameterOption, pitchOption, batchOption}) {
            if (single->count() > 0)
                return usageError(app, messages::notWithSeries(single->get_name()));
        }
        threadsheet::SeriesRequest request;
        request.series = *threadsheet::seriesFromText(series);
        // A bound left out is the end of the table; a given one must be a number text.
        const auto bound = [](const CLI::Option* option, const std::string& text,
                              double absent) -> std::optional<double> {
            return option->count() > 0 ? threadcalc::textToNumber(text) : absent;
        };
        const auto minD = bound(minOption, minText, threadcalc::kSeries.front().d);
        const auto maxD = bound(maxOption, maxText, threadcalc::kSeries.back().d);
        if (!minD)
            return usageError(app, messages::notANumber("--min", minText));
        if (!maxD)
            return usageError(app, messages::notANumber("--max", maxText));
        if (*minD > *maxD)
            return usageError(app, messages::emptyRange(threadcalc::numberToText(*minD),
                                                        threadcalc::numberToText(*maxD)));
        request.minD = *minD;
        request.maxD = *maxD;
        request.grade = grade;
        request.position = *threadsheet::positionFromText(position);
        request.wire = wire;
        request.format = formatFromText(format);
        return threadsheet::runSeries(request, stdout, stderr);
    }
    for (const auto* seriesOnly : {minOption, maxOption}) {
        if (seriesOnly->count() > 0)
            return usageError(app, messages::seriesOnly(seriesOnly->get_name()));
    }
    if (batchOption->count() > 0) {
        for (const auto* single : {diameterOption, pitchOption, gradeOption, positionOption}) {
            if (single->count() > 0)
                return usageError(app, messages::notWithBatch(single->get_name()));
        }
        if (formatOption->count() > 0 && format != "csv")
            return usageError(app, messages::batchWritesCsv(format));
        if (batch.empty())
            return usageError(app, messages::kBatchNeedsFile);
        return runBatchFile(batch, wire);
    }
    if (diameterOption->count() == 0 || pitchOption->count() == 0)
        return usageError(app, messages::kDiameterAndPitchRequired);

    const threadsheet::SheetInputs inputs{diameter, pitch, grade, position,
                                          threadsheet::chosenWire(wire, pitch)};
    threadcalc::MemorySheet sheet;
    threadsheet::enterInputs(sheet, inputs, *threadsheet::positionFromText(position));
    const auto result = threadcalc::calculate(sheet).message;
    const std::string_view message = result ? threadcalc::messageText(*result) : "";

    std::string out;
    if (format == "json") {
        threadsheet::appendJson(out, inputs, sheet, message);
    } else if (format == "csv") {
        threadsheet::appendCsvHeader(out);
        threadsheet::appendCsvRow(out, inputs, &sheet, message);
    } else {
        threadsheet::appendText(out, inputs, sheet, message);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (std::fflush(stdout) != 0) {
        messages::writeError(stderr, messages::kWritingFailed);
        return 1;
    }
    return result ? 1 : 0;
}
