#include "cli/register_output.h"

#include "calc/captions.h"
#include "calc/inspection.h"
#include "cli/csv.h"
#include "cli/formats.h"
#include "cli/register_messages.h"
#include "register/import.h"
#include "report/text_table.h"
#include "report/utf8.h"

#include <nlohmann/json.hpp>

#include <map>

namespace threadsheet {

namespace {

using threadregister::GaugeRecord;
using threadregister::GaugeSummary;
using threadregister::InspectionRecord;
using Json = nlohmann::ordered_json;
namespace caption = threadcalc::caption;

Json orNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

Json dateOrNull(const std::optional<threadregister::Date>& date) {
    return date ? Json(threadregister::dateText(*date)) : Json(nullptr);
}

// What a text names: the captions a person reads, with the codes beside them (list, due, history,
// inspect), or the codes alone, which an export carries.
enum class Naming { Captions, Codes };

Json codeOrNull(std::optional<std::string_view> code) {
    return code ? Json(*code) : Json(nullptr);
}

Json verdictOrNull(const std::optional<threadcalc::Verdict>& verdict, Naming naming) {
    if (!verdict)
        return nullptr;
    return naming == Naming::Codes ? threadcalc::verdictCode(*verdict)
                                   : threadcalc::verdictText(*verdict);
}

Json gaugeJson(const GaugeSummary& summary, Naming naming = Naming::Captions) {
    const GaugeRecord& gauge = summary.gauge;
    const bool codes = naming == Naming::Codes;
    const threadregister::Status status = statusOf(summary);
    Json object;
    object["id"] = gauge.id;
    object["diameter"] = gauge.thread.diameter;
    object["pitch"] = gauge.thread.pitch;
    object["grade"] = gauge.thread.grade;
    object["position"] = gauge.thread.position;
    object["gauge"] = threadregister::gaugeKindText(gauge.kind);
    object["wire"] = gauge.wire;
    object["interval_months"] = gauge.intervalMonths;
    object["status"] = codes ? statusCode(status) : statusCaption(status);
    if (!codes)
        object["status_code"] = statusCode(status);
    object["last_inspection"] = orNull(summary.lastInspection);
    object["last_verdict"] = verdictOrNull(summary.lastVerdict, naming);
    if (!codes)
        object["last_verdict_code"] = verdictOrNull(summary.lastVerdict, Naming::Codes);
    object["next_due"] = dateOrNull(summary.nextDue);
    if (codes) {
        object["due"] = codeOrNull(dueCodeOf(summary));
    } else {
        object["due"] =
            summary.due ? Json(threadregister::dueCaption(*summary.due)) : Json(nullptr);
        object["due_code"] = codeOrNull(dueCodeOf(summary));
    }
    object["predicted_wear_date"] = dateOrNull(summary.predictedWearDate);
    object["note"] = gauge.note;
    object["retired_date"] = gauge.retirement ? Json(gauge.retirement->date) : Json(nullptr);
    object["retired_reason"] = gauge.retirement ? Json(gauge.retirement->reason) : Json(nullptr);
    return object;
}

Json inspectionJson(const InspectionRecord& record, Naming naming = Naming::Captions) {
    const bool codes = naming == Naming::Codes;
    Json object;
    object["number"] = record.number;
    object["gauge_id"] = record.gaugeId;
    object["date"] = record.date;
    object["measured_as"] = threadregister::measuredAsText(record.as);
    object["readings"] = record.readings;
    object["wire"] = record.wire;
    object["pitch_diameters"] = record.pitchDiameters;
    object["verdict"] = verdictOrNull(record.verdict, naming);
    if (!codes)
        object["verdict_code"] = threadcalc::verdictCode(record.verdict);
    object["decision_rule"] = codes ? Json(threadregister::ruleCode(record.rule))
                                    : Json(threadcalc::decisionRuleText(record.rule));
    if (!codes)
        object["decision_rule_code"] = threadregister::ruleCode(record.rule);
    object["decision_u"] = threadregister::ruleUncertaintyText(record.rule);
    object["inspector"] = record.inspector;
    object["temperature"] = record.temperature;
    object["instrument"] = record.instrument;
    object["note"] = record.note;
    object["supersedes"] = record.supersedes ? Json(*record.supersedes) : Json(nullptr);
    object["superseded_by"] = record.supersededBy ? Json(*record.supersededBy) : Json(nullptr);
    object["uncertainty"] = record.uncertainty;
    object["limits"] = {
        {"max", record.limits.max}, {"min", record.limits.min}, {"wear_limit", record.limits.wear}};
    if (record.threeWireLimits.max.empty())
        object["m_limits"] = nullptr;
    else
        object["m_limits"] = {{"m_max", record.threeWireLimits.max},
                              {"m_min", record.threeWireLimits.min},
                              {"m_wear_limit", record.threeWireLimits.wear}};
    return object;
}

void appendJsonText(std::string& out, const Json& json) {
    out += json.dump(2, ' ', false, Json::error_handler_t::replace);
    out += '\n';
}

std::string shown(std::string_view text) {
    return threadreport::shownText(text);
}

// How the cells of CSV are written: byte for byte in an export, which is for import; guarded
// from a spreadsheet's formulas and cleaned of terminal controls in list, due and history, which
// are for people and their spreadsheets. An export names statuses, verdicts and rules by their
// codes; the others by their captions, with the codes in columns of their own at the end.
enum class CsvUse { Exchange, Reading };

// The export's columns in order: the gauge's, the inspection's, then what the export derives; the
// codes' columns after them when the CSV is for reading.
std::vector<std::string_view> exportColumns(CsvUse use) {
    std::vector<std::string_view> columns(threadregister::kGaugeColumnNames.begin(),
                                          threadregister::kGaugeColumnNames.end());
    columns.insert(columns.end(), threadregister::kInspectionColumnNames.begin(),
                   threadregister::kInspectionColumnNames.end());
    columns.insert(columns.end(), threadregister::kDerivedColumnNames.begin(),
                   threadregister::kDerivedColumnNames.end());
    if (use == CsvUse::Reading)
        columns.insert(columns.end(), threadregister::kCodeColumnNames.begin(),
                       threadregister::kCodeColumnNames.end());
    return columns;
}

void appendCsvLine(std::string& out, const std::vector<std::string>& cells, CsvUse use) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += ',';
        if (use == CsvUse::Reading)
            appendEchoedCsvCell(out, cells[i]);
        else
            appendCsvCell(out, cells[i]);
    }
    out += '\n';
}

std::vector<std::string> gaugeCells(const GaugeRecord& gauge, CsvUse use) {
    const threadregister::Status status = statusOf(gauge);
    return {gauge.id,
            gauge.thread.diameter,
            gauge.thread.pitch,
            gauge.thread.grade,
            gauge.thread.position,
            std::string(threadregister::gaugeKindText(gauge.kind)),
            gauge.wire,
            std::to_string(gauge.intervalMonths),
            gauge.note,
            std::string(use == CsvUse::Exchange ? statusCode(status) : statusCaption(status)),
            gauge.retirement ? gauge.retirement->date : std::string(),
            gauge.retirement ? gauge.retirement->reason : std::string()};
}

std::vector<std::string> inspectionCells(const InspectionRecord* record, CsvUse use) {
    if (!record)
        return std::vector<std::string>(threadregister::kInspectionColumnNames.size() +
                                        threadregister::kDerivedColumnNames.size());
    const bool fromM = record->as == threadregister::MeasuredAs::ThreeWire;
    const std::string readings = threadcalc::joinReadings(record->readings);
    return {std::to_string(record->number),
            record->date,
            fromM ? readings : std::string(),
            fromM ? std::string() : readings,
            record->wire,
            record->uncertainty,
            record->inspector,
            record->temperature,
            record->instrument,
            record->note,
            record->supersedes ? std::to_string(*record->supersedes) : std::string(),
            std::string(use == CsvUse::Exchange ? threadcalc::verdictCode(record->verdict)
                                                : threadcalc::verdictText(record->verdict)),
            use == CsvUse::Exchange ? std::string(threadregister::ruleCode(record->rule))
                                    : threadcalc::decisionRuleText(record->rule),
            threadregister::ruleUncertaintyText(record->rule),
            threadcalc::joinReadings(record->pitchDiameters),
            record->limits.max,
            record->limits.min,
            record->limits.wear,
            record->threeWireLimits.max,
            record->threeWireLimits.min,
            record->threeWireLimits.wear};
}

void appendCsvRows(std::string& out, const std::vector<GaugeSummary>& gauges,
                   const std::vector<InspectionRecord>& inspections, CsvUse use) {
    const auto columns = exportColumns(use);
    // The codes of a row's status and verdict, for reading; nothing in an export.
    const auto codes = [use](const GaugeRecord& gauge, const InspectionRecord* record) {
        if (use == CsvUse::Exchange)
            return std::vector<std::string>();
        return std::vector<std::string>{
            std::string(statusCode(statusOf(gauge))),
            record ? std::string(threadcalc::verdictCode(record->verdict)) : std::string()};
    };
    appendCsvLine(out, std::vector<std::string>(columns.begin(), columns.end()), use);
    std::map<std::string, const GaugeRecord*> byId;
    for (const GaugeSummary& summary : gauges)
        byId.emplace(summary.gauge.id, &summary.gauge);
    std::map<std::string, bool> inspected;
    for (const InspectionRecord& record : inspections) {
        const auto gauge = byId.find(record.gaugeId);
        if (gauge == byId.end())
            continue;
        inspected[record.gaugeId] = true;
        std::vector<std::string> cells = gaugeCells(*gauge->second, use);
        const auto more = inspectionCells(&record, use);
        cells.insert(cells.end(), more.begin(), more.end());
        const auto coded = codes(*gauge->second, &record);
        cells.insert(cells.end(), coded.begin(), coded.end());
        appendCsvLine(out, cells, use);
    }
    for (const GaugeSummary& summary : gauges) {
        if (inspected.contains(summary.gauge.id))
            continue;
        std::vector<std::string> cells = gaugeCells(summary.gauge, use);
        const auto more = inspectionCells(nullptr, use);
        cells.insert(cells.end(), more.begin(), more.end());
        const auto coded = codes(summary.gauge, nullptr);
        cells.insert(cells.end(), coded.begin(), coded.end());
        appendCsvLine(out, cells, use);
    }
}

void appendGaugeTable(std::string& out, const std::vector<GaugeSummary>& gauges) {
    std::vector<std::vector<std::string>> rows;
    rows.emplace_back(caption::kGaugeListHeadings.begin(), caption::kGaugeListHeadings.end());
    for (const GaugeSummary& summary : gauges) {
        const GaugeRecord& gauge = summary.gauge;
        rows.push_back(
            {shown(gauge.id), shown(threadregister::designationOf(gauge.thread)),
             std::string(threadcalc::gaugeCaption(gauge.kind)), std::string(statusText(summary)),
             shown(summary.lastInspection.value_or("-")),
             summary.lastVerdict ? std::string(threadcalc::verdictText(*summary.lastVerdict)) : "-",
             summary.nextDue ? threadregister::dateText(*summary.nextDue) : "-",
             summary.due ? std::string(threadregister::dueCaption(*summary.due)) : "",
             summary.predictedWearDate ? threadregister::dateText(*summary.predictedWearDate)
                                       : "-"});
    }
    threadreport::TextTable table;
    for (const auto& row : rows)
        table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
    table.appendTo(out);
}

void appendInspectionText(std::string& out, const InspectionRecord& record) {
    out += std::string(caption::kRecordFrame) + " " + std::to_string(record.number) + "  " +
           shown(record.date) + "  " + std::string(caption::kGauge) + " " + shown(record.gaugeId) +
           "\n";
    std::vector<std::vector<std::string>> rows;
    const bool fromM = record.as == threadregister::MeasuredAs::ThreeWire;
    for (std::size_t i = 0; i < record.readings.size(); ++i)
        rows.push_back({std::string(fromM ? caption::kThreeWire : caption::kMeasuredE),
                        shown(record.readings[i]), std::string(caption::kHistoryPitchDiameters),
                        i < record.pitchDiameters.size() ? shown(record.pitchDiameters[i]) : ""});
    if (fromM)
        rows.push_back({std::string(caption::kWireDiameter), shown(record.wire)});
    rows.push_back({std::string(caption::kUpperLimit), shown(record.limits.max),
                    std::string(caption::kLowerLimit), shown(record.limits.min)});
    rows.push_back({std::string(caption::kWearLimit), shown(record.limits.wear)});
    if (!record.threeWireLimits.max.empty()) {
        rows.push_back(
            {std::string(caption::kThreeWireUpperLimit), shown(record.threeWireLimits.max),
             std::string(caption::kThreeWireLowerLimit), shown(record.threeWireLimits.min)});
        rows.push_back(
            {std::string(caption::kThreeWireWearLimit), shown(record.threeWireLimits.wear)});
    }
    rows.push_back(
        {std::string(caption::kVerdict), std::string(threadcalc::verdictText(record.verdict)),
         std::string(caption::kDecisionRule), threadcalc::decisionRuleText(record.rule)});
    if (!record.inspector.empty())
        rows.push_back({std::string(caption::kInspector), shown(record.inspector)});
    if (!record.temperature.empty())
        rows.push_back({std::string(caption::kTemperature),
                        shown(record.temperature) + std::string(registerMessages::kDegrees)});
    if (!record.instrument.empty())
        rows.push_back({std::string(registerMessages::kInstrument), shown(record.instrument)});
    if (!record.note.empty())
        rows.push_back({std::string(registerMessages::kNote), shown(record.note)});
    if (record.supersedes)
        rows.push_back(
            {std::string(registerMessages::kCorrects), std::to_string(*record.supersedes)});
    if (record.supersededBy)
        rows.push_back({std::string(registerMessages::kCorrected),
                        registerMessages::correctedBy(*record.supersededBy)});
    threadreport::TextTable table;
    for (const auto& row : rows)
        table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
    table.appendTo(out);
}

} // namespace

void appendGauges(std::string& out, OutputFormat format, const std::vector<GaugeSummary>& gauges) {
    switch (format) {
    case OutputFormat::Json: {
        Json array = Json::array();
        for (const GaugeSummary& gauge : gauges)
            array.push_back(gaugeJson(gauge));
        appendJsonText(out, array);
        return;
    }
    case OutputFormat::Csv:
        appendCsvRows(out, gauges, {}, CsvUse::Reading);
        return;
    case OutputFormat::Text:
        appendGaugeTable(out, gauges);
        return;
    }
}

void appendGauge(std::string& out, OutputFormat format, const GaugeSummary& gauge) {
    if (format == OutputFormat::Json)
        appendJsonText(out, gaugeJson(gauge));
    else
        appendGauges(out, format, {gauge});
}

void appendInspection(std::string& out, OutputFormat format, const GaugeRecord& gauge,
                      const InspectionRecord& inspection) {
    switch (format) {
    case OutputFormat::Json:
        appendJsonText(out, inspectionJson(inspection));
        return;
    case OutputFormat::Csv: {
        GaugeSummary summary;
        summary.gauge = gauge;
        appendCsvRows(out, {summary}, {inspection}, CsvUse::Reading);
    }
        return;
    case OutputFormat::Text:
        appendInspectionText(out, inspection);
        return;
    }
}

void appendHistory(std::string& out, OutputFormat format, const GaugeSummary& gauge,
                   const std::vector<InspectionRecord>& inspections) {
    switch (format) {
    case OutputFormat::Json: {
        Json object = gaugeJson(gauge);
        Json array = Json::array();
        for (const InspectionRecord& record : inspections)
            array.push_back(inspectionJson(record));
        object["inspections"] = array;
        appendJsonText(out, object);
        return;
    }
    case OutputFormat::Csv:
        appendCsvRows(out, {gauge}, inspections, CsvUse::Reading);
        return;
    case OutputFormat::Text:
        appendGaugeTable(out, {gauge});
        for (const InspectionRecord& record : inspections) {
            out += '\n';
            appendInspectionText(out, record);
        }
        if (inspections.empty())
            out += "\n" + std::string(caption::kNoInspections) + "\n";
        return;
    }
}

void appendExport(std::string& out, OutputFormat format, const std::vector<GaugeSummary>& gauges,
                  const std::vector<InspectionRecord>& inspections) {
    if (format == OutputFormat::Json) {
        Json gaugeArray = Json::array();
        for (const GaugeSummary& gauge : gauges)
            gaugeArray.push_back(gaugeJson(gauge, Naming::Codes));
        Json inspectionArray = Json::array();
        for (const InspectionRecord& record : inspections)
            inspectionArray.push_back(inspectionJson(record, Naming::Codes));
        appendJsonText(out, Json{{"gauges", gaugeArray}, {"inspections", inspectionArray}});
        return;
    }
    appendCsvRows(out, gauges, inspections, CsvUse::Exchange);
}

} // namespace threadsheet
