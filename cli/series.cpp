/*
 * Runs one calculation for each listed thread in the requested diameter range and writes the
 * results in one of three formats. CSV and JSON go into the output buffer run by run, while the
 * text format collects its rows in a table and writes heading and table after the loop. Stopped
 * runs and write failures gather in one ProgramOutcome, which gives the exit status at the end.
 */
#include "cli/series.h"

#include "calc/exit_status.h"
#include "cli/formats.h"
#include "cli/messages.h"
#include "cli/output_buffer.h"
#include "cli/run_sheet.h"
#include "number_text/number_text.h"
#include "report/captions.h"
#include "report/utf8.h"

#include <array>
#include <charconv>
#include <string>

namespace threadsheet {

using threadcalc::Series;

namespace caption = threadcalc::caption;

namespace {

std::string_view seriesCaption(Series series) {
    switch (series) {
    case Series::Coarse:
        return caption::kCoarse;
    case Series::Fine:
        return caption::kFine;
    case Series::All:
        return caption::kCoarseAndFine;
    }
    return "";
}

} // namespace

std::optional<Series> seriesFromText(std::string_view text) {
    for (const auto& [name, series] : kSeriesNames) {
        if (text == name)
            return series;
    }
    return std::nullopt;
}

int runSeries(const SeriesRequest& request, std::FILE* out, std::FILE* err) {
    const auto threads = threadcalc::seriesThreads(
        threadcalc::seriesRows(request.minD, request.maxD), request.series);

    OutputBuffer output(out);
    std::string& data = output.data();
    JsonArray json;
    SummaryTable table;
    if (request.format == OutputFormat::Csv)
        appendCsvHeader(data);

    threadcalc::ProgramOutcome outcome;
    bool writing = true;
    // One run and one set of inputs serve the whole series; only diameter and pitch change per
    // thread. The wire stays as requested, because runSheet puts the choice for "auto" into
    // run.inputs, not here.
    SheetRun run;
    ThreadInputs inputs;
    inputs.grade = request.grade;
    inputs.position = request.position;
    inputs.wire = request.wire;
    for (const threadcalc::SeriesThread& thread : threads) {
        // The core gets the table's numbers as the number texts a person would type.
        inputs.diameter = threadcalc::numberToText(thread.d);
        inputs.pitch = threadcalc::numberToText(thread.P);
        runSheet(run, inputs);
        // Once set it stays set: a stopped thread does not end the series, but still decides the
        // status.
        outcome.stopped = outcome.stopped || run.message().has_value();

        switch (request.format) {
        case OutputFormat::Csv:
            appendCsvRow(data, run);
            break;
        case OutputFormat::Json:
            json.add(data, run);
            break;
        case OutputFormat::Text:
            table.add(run);
            break;
        }
        // A failed write ends the loop, as further results could not be delivered.
        writing = output.flushIfFull();
        if (!writing)
            break;
    }

    if (request.format == OutputFormat::Json) {
        // Closed after the loop even when no thread was in the range.
        json.close(data);
    } else if (request.format == OutputFormat::Text) {
        data += caption::kTitle;
        data += "\n\n";
        data += caption::kStandardSeries;
        data += caption::kColon;
        data += seriesCaption(request.series);
        data += caption::kComma;
        data += caption::kTolerance;
        data += ' ';
        data += threadreport::shownText(request.grade);
        data += positionText(request.position);
        data += caption::kComma;
        data += caption::kThreadCountBefore;
        data += ' ';
        // A 64-bit count has at most 20 digits, so 24 characters are enough and to_chars cannot
        // run out of room.
        std::array<char, 24> count{};
        data.append(count.data(),
                    std::to_chars(count.data(), count.data() + count.size(), threads.size()).ptr);
        data += ' ';
        data += caption::kThreadCountAfter;
        data += '\n';
        // With no threads the heading stands alone, showing a count of 0.
        if (!threads.empty()) {
            data += '\n';
            table.appendTo(data);
        }
    }
    // After a failure in the loop the last flush is skipped, and either failure gives the one
    // message.
    if (!writing || !output.flush()) {
        messages::writeError(err, messages::kWritingFailed);
        outcome.ioFailed = true;
    }
    return threadcalc::exitStatus(outcome);
}

} // namespace threadsheet
