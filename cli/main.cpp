// thread-sheet: runs the calculation of the window for one set of inputs, for every row of a
// CSV file, or for every standard thread of a range, and prints the sheets as text, JSON or CSV.

#include "calc/calculate.h"
#include "calc/memory_sheet.h"
#include "calc/messages.h"
#include "calc/number_text.h"
#include "cli/batch.h"
#include "cli/formats.h"
#include "cli/series.h"
#include "tables/iso261_series.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int kUsageError = 2;

int usageError(const CLI::App& app, const std::string& problem) {
    std::fprintf(stderr, "thread-sheet: %s\n\n%s", problem.c_str(), app.help().c_str());
    return kUsageError;
}

int runBatchFile(const std::string& path, std::string_view defaultWire) {
    if (path == "-")
        return threadsheet::runBatch(stdin, stdout, stderr, defaultWire);
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        std::fprintf(stderr, "thread-sheet: cannot open the batch file \"%s\"\n", path.c_str());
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
    CLI::App app{"Calculates a metric ISO internal thread (positions H and G, grades 4 to 8), its "
                 "tapping data and its GO and NOT GO thread plug gauges, as the window does. Every "
                 "text is passed to the calculation exactly as given.",
                 "thread-sheet"};
    app.footer("With --batch FILE (- for standard input) every row of a CSV file is calculated. "
               "Its header names the columns diameter and pitch and, if wanted, grade, position "
               "and wire, in any order; absent columns take the defaults above, and --wire sets "
               "the wire of rows without a wire cell. The result is CSV: the inputs, the "
               "standard kind, the 47 fields and a message.\n\n"
               "With --series coarse|fine|all every thread of the ISO 261 table (nominal "
               "diameters 1 to 300) from --min to --max, both included, is calculated in the "
               "table's order, each on a fresh sheet.\n\n"
               "--wire auto (or a wire cell \"auto\") takes the smallest listed measuring wire "
               "that is at least the theoretical best wire of the pitch. Every output says "
               "whether the thread is a standard one: coarse, fine, or empty.\n\n"
               "Exit status: 0 when every calculation ran to its end, 1 when any stopped with a "
               "message, 2 for a usage error.");
    app.get_formatter()->column_width(26);

    std::string diameter;
    std::string pitch;
    std::string grade(threadsheet::kDefaultGrade);
    std::string position(threadsheet::kDefaultPosition);
    std::string wire(threadsheet::kDefaultWire);
    std::string format = "text";
    std::string batch;

    auto* diameterOption =
        app.add_option("--diameter", diameter, "nominal diameter d in mm, such as 10");
    auto* pitchOption = app.add_option("--pitch", pitch, "pitch P in mm, such as 1.5");
    auto* gradeOption =
        app.add_option("--grade", grade, "tolerance grade, 4 to 8")->capture_default_str();
    auto* positionOption = app.add_option("--position", position, "tolerance position, H or G")
                               ->check(CLI::IsMember({"H", "G"}))
                               ->capture_default_str();
    app.add_option("--wire", wire,
                   "diameter of the measuring wires in mm, or auto for the listed wire "
                   "that fits the pitch")
        ->capture_default_str();
    auto* formatOption = app.add_option("--format", format, "output: text, json or csv")
                             ->check(CLI::IsMember({"text", "json", "csv"}))
                             ->capture_default_str();
    auto* batchOption = app.add_option("--batch", batch, "CSV file of inputs, - for standard input")
                            ->type_name("FILE");
    std::string series;
    std::string minText;
    std::string maxText;
    auto* seriesOption =
        app.add_option("--series", series, "every standard thread: coarse, fine or all")
            ->check(CLI::IsMember({"coarse", "fine", "all"}));
    auto* minOption =
        app.add_option("--min", minText, "smallest nominal diameter of the series in mm")
            ->type_name("D");
    auto* maxOption =
        app.add_option("--max", maxText, "largest nominal diameter of the series in mm")
            ->type_name("D");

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
                return usageError(app, "--series takes the diameters and pitches from the ISO 261 "
                                       "table; " +
                                           single->get_name() + " does not apply");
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
            return usageError(app, "--min \"" + minText + "\" is not a number, such as 10 or 1.5");
        if (!maxD)
            return usageError(app, "--max \"" + maxText + "\" is not a number, such as 10 or 1.5");
        if (*minD > *maxD)
            return usageError(app, "--min " + threadcalc::numberToText(*minD) + " is above --max " +
                                       threadcalc::numberToText(*maxD) +
                                       "; the range holds no diameter");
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
            return usageError(app, seriesOnly->get_name() + " applies to --series only");
    }
    if (batchOption->count() > 0) {
        for (const auto* single : {diameterOption, pitchOption, gradeOption, positionOption}) {
            if (single->count() > 0)
                return usageError(app, "--batch takes its inputs from the file; " +
                                           single->get_name() + " does not apply");
        }
        if (formatOption->count() > 0 && format != "csv")
            return usageError(app, "--batch writes CSV; --format " + format + " does not apply");
        if (batch.empty())
            return usageError(app, "--batch needs a file name, or - for standard input");
        return runBatchFile(batch, wire);
    }
    if (diameterOption->count() == 0 || pitchOption->count() == 0)
        return usageError(app,
                          "--diameter and --pitch are required (or --batch FILE, or --series)");

    const threadsheet::SheetInputs inputs{diameter, pitch, grade, position,
                                          threadsheet::chosenWire(wire, pitch)};
    threadcalc::MemorySheet sheet;
    threadsheet::enterInputs(sheet, inputs, *threadsheet::positionFromText(position));
    const auto result = threadcalc::calculate(sheet);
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
        std::fprintf(stderr, "thread-sheet: writing the output failed\n");
        return 1;
    }
    return result ? 1 : 0;
}
