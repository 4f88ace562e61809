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

using threadcalc::decisionRuleText;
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

// The warnings of a run in one cell, separated by "；" (readings in cells use ";").
std::string warningCell(const SheetRun& run) {
    std::string cell;
    for (threadcalc::Warning warning : run.warnings()) {
        if (!cell.empty())
            cell += kWarningSeparator;
        cell += threadcalc::warningText(warning);
    }
    return cell;
}

nlohmann::ordered_json warningsJson(const SheetRun& run) {
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    for (threadcalc::Warning warning : run.warnings())
        warnings.push_back(threadcalc::warningText(warning));
    return warnings;
}

nlohmann::ordered_json nullOr(std::string_view text) {
    if (text.empty())
        return nullptr;
    return std::string(text);
}

nlohmann::ordered_json textsJson(const std::vector<std::string>& texts) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const std::string& text : texts)
        array.push_back(text);
    return array;
}

nlohmann::ordered_json inspectionJson(const threadcalc::Inspection& inspection) {
    const bool judged = inspection.verdict.has_value();
    std::vector<std::string> readings;
    std::vector<std::string> pitchDiameters;
    for (const threadcalc::Reading& reading : inspection.readings) {
        readings.push_back(shownText(reading.text));
        pitchDiameters.push_back(reading.pitchDiameter);
    }
    nlohmann::ordered_json json;
    json["measured"] = shownText(inspection.measured);
    json["readings"] = textsJson(readings);
    json["pitch_diameter"] = nullOr(inspection.pitchDiameter);
    json["pitch_diameters"] = judged ? textsJson(pitchDiameters) : nlohmann::ordered_json();
    json["pitch_diameter_min"] = nullOr(inspection.pitchDiameterMin);
    json["pitch_diameter_max"] = nullOr(inspection.pitchDiameterMax);
    json["max"] = inspection.limits.pitchDiameter.max;
    json["min"] = inspection.limits.pitchDiameter.min;
    json["wear_limit"] = inspection.limits.pitchDiameter.wear;
    if (judged)
        json["verdict"] = threadcalc::verdictText(*inspection.verdict);
    else
        json["verdict"] = nullptr;
    json["decision_rule"] = judged ? nlohmann::ordered_json(decisionRuleText(inspection.rule))
                                   : nlohmann::ordered_json();
    // A gauge that could not be judged ends with the reason.
    if (inspection.refusal)
        json["message"] = inspection.message();
    return json;
}

nlohmann::ordered_json wireLimitsJson(const SheetRun& run) {
    if (!run.hasWireLimits())
        return nullptr;
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (threadcalc::Gauge gauge : kGauges) {
        const threadcalc::LimitTexts& limits = *run.wireLimits[gaugeIndex(gauge)];
        nlohmann::ordered_json gaugeJson;
        gaugeJson["m_max"] = limits.max;
        gaugeJson["m_min"] = limits.min;
        gaugeJson["m_wear_limit"] = limits.wear;
        json[std::string(gaugeKey(gauge))] = std::move(gaugeJson);
    }
    return json;
}

// The rule of a row's judged gauges; empty when none was judged.
std::string decisionRuleCell(const SheetRun& run) {
    for (const auto& inspection : run.inspections) {
        if (inspection && inspection->verdict)
            return threadcalc::decisionRuleText(inspection->rule);
    }
    return {};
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
    if (run.message())
        json["message"] = run.messageText();
    else
        json["message"] = nullptr;
    json["warnings"] = warningsJson(run);
    json["wire_limits"] = wireLimitsJson(run);
    if (run.inspected()) {
        nlohmann::ordered_json inspection = nlohmann::ordered_json::object();
        for (threadcalc::Gauge gauge : kGauges) {
            if (const auto& judged = run.inspections[gaugeIndex(gauge)])
                inspection[std::string(gaugeKey(gauge))] = inspectionJson(*judged);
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

// The block "螺纹规检验": per measured gauge a line for each reading with its E and its own
// verdict, and a closing line with the mean E, the new gauge's range min~max, the wear limit, the
// gauge's verdict and the decision rule. A gauge of one reading takes one line, and one that
// could not be judged shows the reason where its verdict would be.
void appendInspectionText(std::string& out, const SheetRun& run) {
    if (!run.inspected())
        return;
    std::vector<std::array<std::string, 7>> rows;
    for (threadcalc::Gauge gauge : kGauges) {
        const auto& inspection = run.inspections[gaugeIndex(gauge)];
        if (!inspection)
            continue;
        const std::string kind = inspection->as == threadcalc::MeasuredAs::ThreeWire ? "M " : "E ";
        const threadcalc::LimitTexts& limits = inspection->limits.pitchDiameter;
        const std::string verdict(inspection->verdict
                                      ? threadcalc::verdictText(*inspection->verdict)
                                      : inspection->message());
        const std::string rule =
            inspection->verdict ? threadcalc::decisionRuleText(inspection->rule) : "";
        std::string caption(gaugeCaption(gauge));
        const auto& readings = inspection->readings;
        if (readings.size() == 1) {
            rows.push_back({std::move(caption), kind + shownText(readings.front().text),
                            inspection->pitchDiameter, limits.min + "~" + limits.max, limits.wear,
                            verdict, rule});
            continue;
        }
        for (const threadcalc::Reading& reading : readings) {
            rows.push_back(
                {std::move(caption), kind + shownText(reading.text), reading.pitchDiameter, "", "",
                 std::string(reading.verdict ? threadcalc::verdictText(*reading.verdict) : ""),
                 ""});
            caption.clear();
        }
        rows.push_back({std::move(caption), "平均", inspection->pitchDiameter,
                        limits.min + "~" + limits.max, limits.wear, verdict, rule});
    }
    threadreport::TextTable table;
    table.addRow({"", "实测值", "中径E", "新规范围", "磨损极限", "结论", "判定规则"});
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
                                      run.messageText(), run.warnings());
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
                      run.warnings().empty() ? "" : "*"});
    for (threadcalc::Warning warning : run.warnings()) {
        if (std::ranges::find(m_warnings, warning) == m_warnings.end())
            m_warnings.push_back(warning);
    }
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
    appendCsvCell(out, warningCell(run));
    // Per gauge its pitch diameter and its verdict, or the message of a measurement that is no
    // number; both empty for a gauge that was not measured.
    for (const auto& inspection : run.inspections) {
        out += ',';
        if (inspection)
            appendCsvCell(out, inspection->pitchDiameter);
        out += ',';
        if (inspection)
            appendCsvCell(out, inspection->verdict ? threadcalc::verdictText(*inspection->verdict)
                                                   : inspection->message());
    }
    // The M limits of both gauges, empty where the wire cannot measure, then the rule.
    for (const auto& limits : run.wireLimits) {
        if (!limits) {
            out += ",,,";
            continue;
        }
        for (const std::string& text : {limits->max, limits->min, limits->wear}) {
            out += ',';
            appendCsvCell(out, text);
        }
    }
    out += ',';
    appendCsvCell(out, decisionRuleCell(run));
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
