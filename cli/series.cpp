#include "cli/series.h"

#include "cli/exit_status.h"
#include "cli/formats.h"
#include "cli/messages.h"
#include "cli/output_buffer.h"
#include "cli/run_sheet.h"
#include "number_text/number_text.h"
#include "report/utf8.h"

#include <array>
#include <charconv>
#include <string>

namespace threadsheet {

using threadcalc::Series;

namespace {

std::string_view seriesCaption(Series series) {
    switch (series) {
    case Series::Coarse:
        return "粗牙";
    case Series::Fine:
        return "细牙";
    case Series::All:
        return "粗牙和细牙";
    }
    return "";
}

} // namespace

std::optional<Series> seriesFromText(std::string_view text) {
    if (text == "coarse")
        return Series::Coarse;
    if (text == "fine")
        return Series::Fine;
    if (text == "all")
        return Series::All;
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

    bool anyMessage = false;
    bool writing = true;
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
        anyMessage = anyMessage || run.message.has_value();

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
        writing = output.flushIfFull();
        if (!writing)
            break;
    }

    if (request.format == OutputFormat::Json) {
        json.close(data);
    } else if (request.format == OutputFormat::Text) {
        data += "米制普通内螺纹参数计算\n\n标准螺纹系列（ISO 261）：";
        data += seriesCaption(request.series);
        data += "，公差 ";
        data += threadreport::shownText(request.grade);
        data += positionText(request.position);
        data += "，共 ";
        std::array<char, 24> count{};
        data.append(count.data(),
                    std::to_chars(count.data(), count.data() + count.size(), threads.size()).ptr);
        data += " 个螺纹\n";
        if (!threads.empty()) {
            data += '\n';
            table.appendTo(data);
        }
    }
    if (!writing || !output.flush()) {
        messages::writeError(err, messages::kWritingFailed);
        return kIoFailure;
    }
    return anyMessage ? kStopped : kCompleted;
}

} // namespace threadsheet
