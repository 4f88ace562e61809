#include "cli/formats.h"

#include "cli/csv.h"
#include "report/sheet_text.h"
#include "report/text_table.h"
#include "report/utf8.h"
#include "tables/iso261_series.h"

#include <nlohmann/json.hpp>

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
    return json;
}

std::string dumpJson(const nlohmann::ordered_json& json) {
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
}

void appendShownCsvCell(std::string& out, std::string_view text) {
    if (threadreport::needsCleaning(text))
        appendCsvCell(out, shownText(text));
    else
        appendCsvCell(out, text);
}

void appendInputCells(std::string& out, const SheetInputs& inputs) {
    for (std::string_view input :
         {inputs.diameter, inputs.pitch, inputs.grade, inputs.position, inputs.wire}) {
        appendShownCsvCell(out, input);
        out += ',';
    }
    out += standardOf(inputs.diameter, inputs.pitch);
    out += ',';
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
                                      run.messageText());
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
                      t(Field::m20), t(Field::m27), std::string(run.messageText())});
}

void SummaryTable::appendTo(std::string& out) const {
    // The pitch diameters and three-wire values of the two gauges stand under the captions of the
    // window's gauge frame, the deviations of D2 and D1 beside their limits as in the window.
    threadreport::TextTable table;
    table.addRow({"", "", "", "", "", "", "", "", "", "", "中径", "", "三针M值"});
    table.addRow({"公称直径", "螺距", "标准", "实际三针", "中径D2", "上偏差", "下偏差", "小径",
                  "上偏差", "下偏差", "螺通规", "螺止规", "螺通规", "螺止规", "提示"});
    for (const auto& row : m_rows)
        table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
    table.appendTo(out);
}

void appendCsvHeader(std::string& out) {
    out += "diameter,pitch,grade,position,wire,standard";
    for (Field field : threadcalc::kOutputFields) {
        out += ',';
        out += threadcalc::fieldName(field);
    }
    out += ",message\n";
}

void appendCsvRow(std::string& out, const SheetRun& run) {
    appendInputCells(out, run.inputs);
    for (Field field : threadcalc::kOutputFields) {
        appendCsvCell(out, run.sheet.textRef(field));
        out += ',';
    }
    appendCsvCell(out, run.messageText());
    out += '\n';
}

void appendRefusedCsvRow(std::string& out, const SheetInputs& inputs, std::string_view message) {
    appendInputCells(out, inputs);
    out.append(threadcalc::kOutputCount, ',');
    appendShownCsvCell(out, message);
    out += '\n';
}

} // namespace threadsheet
