#include "cli/formats.h"

#include "calc/output_table.h"
#include "cli/columns.h"
#include "cli/csv.h"
#include "number_text/number_text.h"
#include "report/captions.h"
#include "report/inspection_text.h"
#include "report/sheet_text.h"
#include "report/text_table.h"
#include "report/utf8.h"
#include "tables/iso261_series.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace threadsheet {

using threadcalc::Field;
using threadreport::shownText;
using threadreport::standardOf;

namespace caption = threadcalc::caption;

namespace {

std::string_view warningText(const SheetRun& run) {
    return run.warning ? threadcalc::warningText(*run.warning) : std::string_view();
}

nlohmann::ordered_json warningsJson(const SheetRun& run) {
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    if (run.warning)
        warnings.push_back(warningText(run));
    return warnings;
}

nlohmann::ordered_json nullOr(std::string_view text) {
    if (text.empty())
        return nullptr;
    return std::string(text);
}

nlohmann::ordered_json inspectionJson(const threadcalc::Inspection& inspection,
                                      const SheetRun& run) {
    nlohmann::ordered_json json;
    json["measured"] = shownText(inspection.measured);
    json["pitch_diameter"] = nullOr(inspection.pitchDiameter);
    json["max"] = inspection.limits.max;
    json["min"] = inspection.limits.min;
    json["wear_limit"] = inspection.limits.wear;
    if (inspection.verdict)
        json["verdict"] = threadcalc::verdictText(*inspection.verdict);
    else
        json["verdict"] = nullptr;
    // The keys of a judged gauge end with its verdict; a measurement that is no number adds its
    // message, and a verdict from M over wires that cannot measure the thread its warning.
    if (!inspection.message.empty())
        json["message"] = inspection.message;
    if (inspection.wireWarning)
        json["warnings"] = warningsJson(run);
    return json;
}

nlohmann::ordered_json sheetJson(const SheetRun& run) {
    const ThreadInputs& inputs = run.inputs;
    nlohmann::ordered_json json;
    json["inputs"] = {
        {"diameter", shownText(inputs.diameter)}, {"pitch", shownText(inputs.pitch)},
        {"grade", shownText(inputs.grade)},       {"position", positionText(inputs.position)},
        {"wire", shownText(inputs.wire)},
    };
    json["standard"] = standardOf(inputs.diameter, inputs.pitch);
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (Field field : threadcalc::kOutputFields)
        fields[std::string(threadcalc::fieldName(field))] = run.sheet.textRef(field);
    json["fields"] = std::move(fields);
    if (run.message)
        json["message"] = run.messageText();
    else
        json["message"] = nullptr;
    json["warnings"] = warningsJson(run);
    if (run.inspected()) {
        nlohmann::ordered_json inspection = nlohmann::ordered_json::object();
        for (threadcalc::Gauge gauge : kGauges) {
            if (const auto& judged = run.inspections[gaugeIndex(gauge)])
                inspection[std::string(gaugeKey(gauge))] = inspectionJson(*judged, run);
        }
        json["inspection"] = std::move(inspection);
    }
    return json;
}

std::string dumpJson(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
}

void appendEchoedCsvCell(std::string& out, std::string_view text) {
    // A cell that a spreadsheet would take for a formula ("=HYPERLINK(...)", "@SUM(1+1)",
    // "+cmd|...") gets a leading apostrophe, which makes it text there. A number text such as
    // "-1.5" is a value, not a formula, and stays as it is.
    std::string guarded;
    if (!text.empty() &&
        std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
        !threadcalc::isNumberText(text)) {
        guarded = "'";
        guarded += text;
        text = guarded;
    }
    if (threadreport::needsCleaning(text))
        appendCsvCell(out, shownText(text));
    else
        appendCsvCell(out, text);
}

// The row of the CSV layout, cell by cell as kCsvColumns lists them: the input cells, then the
// results of the run, or for a row refused before any calculation (no run) empty results and the
// refusal as its message. The echoed cells and the refusal, which hold what the input gave, are
// kept from being run as formulas; the core's own texts are written as they are.
void appendRow(std::string& out, const InputCells& cells, const SheetRun* run,
               std::string_view refusal) {
    for (const CsvColumn& column : kCsvColumns) {
        if (&column != &kCsvColumns.front())
            out += ',';
        const auto& inspection = [&]() -> const std::optional<threadcalc::Inspection>& {
            return run->inspections[column.index];
        };
        switch (column.content) {
        case CsvContent::Input:
            appendEchoedCsvCell(out, cells[column.index]);
            break;
        case CsvContent::Standard:
            out += standardOf(cells[0], cells[1]);
            break;
        case CsvContent::Output:
            if (run)
                appendCsvCell(out, run->sheet.textRef(static_cast<Field>(column.index)));
            break;
        case CsvContent::Message:
            if (run)
                appendCsvCell(out, run->messageText());
            else
                appendEchoedCsvCell(out, refusal);
            break;
        case CsvContent::Warning:
            if (run)
                appendCsvCell(out, warningText(*run));
            break;
        // Per gauge its pitch diameter and its verdict, or the message of a measurement that is
        // no number; both empty for a gauge that was not measured.
        case CsvContent::PitchDiameter:
            if (run && inspection())
                appendCsvCell(out, inspection()->pitchDiameter);
            break;
        case CsvContent::Verdict:
            if (run && inspection())
                appendCsvCell(out, inspection()->verdict
                                       ? threadcalc::verdictText(*inspection()->verdict)
                                       : inspection()->message);
            break;
        }
    }
    out += '\n';
}

} // namespace

std::optional<OutputFormat> formatFromText(std::string_view text) {
    for (const auto& [name, format] : kFormatNames) {
        if (text == name)
            return format;
    }
    return std::nullopt;
}

void appendRun(std::string& out, OutputFormat format, const SheetRun& run) {
    switch (format) {
    case OutputFormat::Text:
        threadreport::appendTextSheet(out, run.inputs, run.sheet, run.messageText(), run.warning);
        threadreport::appendInspectionText(out, run.inspections);
        break;
    case OutputFormat::Json:
        appendJson(out, run);
        break;
    case OutputFormat::Csv:
        appendCsvHeader(out);
        appendCsvRow(out, run);
        break;
    }
}

void appendJson(std::string& out, const SheetRun& run) {
    out += dumpJson(sheetJson(run));
    out += '\n';
}

void JsonArray::add(std::string& out, const SheetRun& run) {
    out += m_empty ? "[\n  " : ",\n  ";
    m_empty = false;
    // Each line of the object one level deeper, as inside an array.
    for (char c : dumpJson(sheetJson(run))) {
        out += c;
        if (c == '\n')
            out += "  ";
    }
}

void JsonArray::close(std::string& out) const {
    out += m_empty ? "[]\n" : "\n]\n";
}

void SummaryTable::add(const SheetRun& run) {
    const ThreadInputs& inputs = run.inputs;
    const auto t = [&run](Field field) { return run.sheet.textRef(field); };
    m_rows.push_back(
        {shownText(inputs.diameter), shownText(inputs.pitch),
         std::string(threadreport::standardCaption(standardOf(inputs.diameter, inputs.pitch))),
         shownText(inputs.wire), t(Field::m7), t(Field::m30), t(Field::EI), t(Field::m9),
         t(Field::m10), t(Field::EI1), t(Field::m18), t(Field::m25), t(Field::m20), t(Field::m27),
         std::string(run.messageText()), run.warning ? "*" : ""});
    if (run.warning && std::ranges::find(m_warnings, *run.warning) == m_warnings.end())
        m_warnings.push_back(*run.warning);
}

void SummaryTable::appendTo(std::string& out) const {
    // The pitch diameters and three-wire values of the two gauges stand under the captions of the
    // window's gauge frame, the deviations of D2 and D1 beside their limits as in the window.
    threadreport::TextTable table;
    table.addRow(
        {"", "", "", "", "", "", "", "", "", "", caption::kPitchDiameter, "", caption::kThreeWire});
    table.addRow({caption::kDiameter, caption::kPitch, caption::kStandard, caption::kActualWire,
                  caption::kPitchDiameterD2, caption::kUpperDeviation, caption::kLowerDeviation,
                  caption::kMinor, caption::kUpperDeviation, caption::kLowerDeviation,
                  caption::kGoGauge, caption::kNotGoGauge, caption::kGoGauge, caption::kNotGoGauge,
                  caption::kMessage, caption::kNote});
    for (const auto& row : m_rows)
        table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
    table.appendTo(out);
    // A warned run is marked "*" in the last column; the warning itself is said once below.
    for (threadcalc::Warning warning : m_warnings) {
        out += "\n* ";
        out += threadreport::warningLine(warning);
        out += '\n';
    }
}

void appendCsvHeader(std::string& out) {
    for (const CsvColumn& column : kCsvColumns) {
        if (&column != &kCsvColumns.front())
            out += ',';
        out += column.name;
    }
    out += '\n';
}

InputCells cellsOf(const ThreadInputs& inputs) {
    return {inputs.diameter, inputs.pitch, inputs.grade, positionText(inputs.position),
            inputs.wire};
}

void appendCsvRow(std::string& out, const SheetRun& run) {
    appendRow(out, cellsOf(run.inputs), &run, {});
}

void appendRefusedCsvRow(std::string& out, const InputCells& cells, std::string_view message) {
    appendRow(out, cells, nullptr, message);
}

} // namespace threadsheet
