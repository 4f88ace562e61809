#include "cli/formats.h"

#include "calc/output_table.h"
#include "cli/columns.h"
#include "cli/csv.h"
#include "number_text/number_text.h"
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

namespace {

// The standard kind as a person reads it in the summary table.
std::string_view standardCaption(std::string_view standard) {
    if (standard == threadcalc::standardText(threadcalc::StandardKind::Coarse))
        return "粗牙";
    if (standard == threadcalc::standardText(threadcalc::StandardKind::Fine))
        return "细牙";
    return "";
}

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
    const SheetInputs& inputs = run.inputs;
    nlohmann::ordered_json json;
    json["inputs"] = {
        {"diameter", shownText(inputs.diameter)}, {"pitch", shownText(inputs.pitch)},
        {"grade", shownText(inputs.grade)},       {"position", shownText(inputs.position)},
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

void appendInputCells(std::string& out, const SheetInputs& inputs) {
    for (std::string_view input :
         {inputs.diameter, inputs.pitch, inputs.grade, inputs.position, inputs.wire}) {
        appendEchoedCsvCell(out, input);
        out += ',';
    }
    out += standardOf(inputs.diameter, inputs.pitch);
    out += ',';
}

// The block "螺纹规检验" after the text sheet: per measured gauge what was measured, the pitch
// diameter E it gives, the new gauge's range min~max, the wear limit and the verdict. A verdict
// from M over wires that cannot measure the thread points to the warning at the end of the sheet.
void appendInspectionText(std::string& out, const SheetRun& run) {
    if (!run.inspected())
        return;
    std::vector<std::array<std::string, 6>> rows;
    for (threadcalc::Gauge gauge : kGauges) {
        const auto& inspection = run.inspections[gaugeIndex(gauge)];
        if (!inspection)
            continue;
        const bool fromM = inspection->as == threadcalc::MeasuredAs::ThreeWire;
        std::string verdict(inspection->verdict ? threadcalc::verdictText(*inspection->verdict)
                                                : inspection->message);
        if (inspection->wireWarning)
            verdict += "（见注意）";
        rows.push_back({std::string(gaugeCaption(gauge)),
                        (fromM ? "M " : "E ") + shownText(inspection->measured),
                        inspection->pitchDiameter,
                        inspection->limits.min + "~" + inspection->limits.max,
                        inspection->limits.wear, std::move(verdict)});
    }
    threadreport::TextTable table;
    table.addRow({"", "实测值", "中径E", "新规范围", "磨损极限", "结论"});
    for (const auto& row : rows)
        table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
    out += "\n螺纹规检验\n";
    table.appendTo(out);
}

} // namespace

std::optional<OutputFormat> formatFromText(std::string_view text) {
    if (text == "text")
        return OutputFormat::Text;
    if (text == "json")
        return OutputFormat::Json;
    if (text == "csv")
        return OutputFormat::Csv;
    return std::nullopt;
}

void appendRun(std::string& out, OutputFormat format, const SheetRun& run) {
    switch (format) {
    case OutputFormat::Text:
        threadreport::appendTextSheet(out, inputTexts(run.inputs), run.position, run.sheet,
                                      run.messageText(), run.warning);
        appendInspectionText(out, run);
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
    const SheetInputs& inputs = run.inputs;
    const auto t = [&run](Field field) { return run.sheet.textRef(field); };
    m_rows.push_back({shownText(inputs.diameter), shownText(inputs.pitch),
                      std::string(standardCaption(standardOf(inputs.diameter, inputs.pitch))),
                      shownText(inputs.wire), t(Field::m7), t(Field::m30), t(Field::EI),
                      t(Field::m9), t(Field::m10), t(Field::EI1), t(Field::m18), t(Field::m25),
                      t(Field::m20), t(Field::m27), std::string(run.messageText()),
                      run.warning ? "*" : ""});
    if (run.warning && std::ranges::find(m_warnings, *run.warning) == m_warnings.end())
        m_warnings.push_back(*run.warning);
}

void SummaryTable::appendTo(std::string& out) const {
    // The pitch diameters and three-wire values of the two gauges stand under the captions of the
    // window's gauge frame, the deviations of D2 and D1 beside their limits as in the window.
    threadreport::TextTable table;
    table.addRow({"", "", "", "", "", "", "", "", "", "", "中径", "", "三针M值"});
    table.addRow({"公称直径", "螺距", "标准", "实际三针", "中径D2", "上偏差", "下偏差", "小径",
                  "上偏差", "下偏差", "螺通规", "螺止规", "螺通规", "螺止规", "提示", "注意"});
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
    for (const threadcalc::InputSpec& input : threadcalc::kInputLegend) {
        out += input.name;
        out += ',';
    }
    out += kStandardColumn.name;
    for (const threadcalc::OutputSpec& output : threadcalc::kOutputs) {
        out += ',';
        out += output.name;
    }
    for (const ColumnSpec& column : kTrailingColumns) {
        out += ',';
        out += column.name;
    }
    out += '\n';
}

void appendCsvRow(std::string& out, const SheetRun& run) {
    appendInputCells(out, run.inputs);
    for (Field field : threadcalc::kOutputFields) {
        appendCsvCell(out, run.sheet.textRef(field));
        out += ',';
    }
    appendCsvCell(out, run.messageText());
    out += ',';
    appendCsvCell(out, warningText(run));
    // Per gauge its pitch diameter and its verdict, or the message of a measurement that is no
    // number; both empty for a gauge that was not measured.
    for (const auto& inspection : run.inspections) {
        out += ',';
        if (inspection)
            appendCsvCell(out, inspection->pitchDiameter);
        out += ',';
        if (inspection)
            appendCsvCell(out, inspection->verdict ? threadcalc::verdictText(*inspection->verdict)
                                                   : inspection->message);
    }
    out += '\n';
}

void appendRefusedCsvRow(std::string& out, const SheetInputs& inputs, std::string_view message) {
    appendInputCells(out, inputs);
    out.append(threadcalc::kOutputCount, ',');
    appendEchoedCsvCell(out, message);
    out.append(kTrailingColumns.size() - 1, ',');
    out += '\n';
}

} // namespace threadsheet
