/*
 * Turns gauges, inspection records, measuring standards, certificates and laboratory settings into
 * JSON, CSV or aligned text. Small builders first make one record's JSON object or list of cells;
 * the public functions then pick the format and join those pieces. The append functions take
 * finished collections and add to a string, while the write functions take sources that call back
 * with one record at a time, and offer the buffer for flushing after a record, throwing
 * OutputFailed if that fails. CSV and table rows carry no names, so each cell list must keep the
 * order and length of the column names or headings it stands under.
 */
#include "cli/register_output.h"

#include "calc/captions.h"
#include "calc/inspection.h"
#include "calc/measurement_setup.h"
#include "cli/csv.h"
#include "cli/formats.h"
#include "cli/output_buffer.h"
#include "cli/register_messages.h"
#include "register/import.h"
#include "report/text_table.h"
#include "report/utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>

namespace threadsheet {

namespace {

using threadregister::GaugeRecord;
using threadregister::GaugeSummary;
using threadregister::InspectionRecord;
using Json = nlohmann::ordered_json;
namespace caption = threadcalc::caption;

// An absent text becomes null, while one that is present but empty stays "", so a reader of the
// JSON can tell the two apart.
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

// The parameter is optional so that a gauge without any inspection gives null; inspectionJson
// passes a plain verdict, which converts to a filled optional and so never takes the null branch.
Json verdictOrNull(const std::optional<threadcalc::Verdict>& verdict, Naming naming) {
    if (!verdict)
        return nullptr;
    return naming == Naming::Codes ? threadcalc::verdictCode(*verdict)
                                   : threadcalc::verdictText(*verdict);
}

// Without a due state the cell is empty, where gaugeJson writes null for the same case.
std::string dueCaptionOf(const GaugeSummary& summary) {
    return summary.due ? std::string(threadregister::dueCaption(*summary.due)) : std::string();
}

// `none` stands in for a missing verdict: the tables pass "-", the CSV state cells pass an empty
// text.
std::string verdictCaptionOr(const GaugeSummary& summary, std::string_view none) {
    return summary.lastVerdict ? std::string(threadcalc::verdictText(*summary.lastVerdict))
                               : std::string(none);
}

// Json here is nlohmann's ordered_json, so keys come out in the order they are assigned and moving
// a line moves the key in the output. With Captions, "status" holds the caption and "status_code"
// follows it; with Codes, "status" itself holds the code and no "_code" keys are written. The same
// switch governs the last verdict and the due state.
Json gaugeJson(const GaugeSummary& summary, Naming naming = Naming::Captions) {
    const GaugeRecord& gauge = summary.gauge;
    const bool codes = naming == Naming::Codes;
    // This takes the status from the whole summary, whereas rowCells asks for it from the gauge
    // record alone.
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
    // The two namings share the key "due" but fill it differently: the code alone in an export,
    // otherwise the caption followed by "due_code". Both are null when the gauge has no due state.
    if (codes) {
        object["due"] = codeOrNull(dueCodeOf(summary));
    } else {
        object["due"] =
            summary.due ? Json(threadregister::dueCaption(*summary.due)) : Json(nullptr);
        object["due_code"] = codeOrNull(dueCodeOf(summary));
    }
    object["predicted_wear_date"] = dateOrNull(summary.predictedWearDate);
    object["note"] = gauge.note;
    // Date and reason come from one optional retirement, so the two keys are null together or
    // filled together.
    object["retired_date"] = gauge.retirement ? Json(gauge.retirement->date) : Json(nullptr);
    object["retired_reason"] = gauge.retirement ? Json(gauge.retirement->reason) : Json(nullptr);
    return object;
}

// The gauge appears here only by its id; the callers that need its data write it beside the
// inspections. As in gaugeJson, the order of the assignments is the order of the keys, and the
// "_code" keys exist only with captions.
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
    // Both branches are wrapped in Json because the code and the caption come back as different
    // types, and a conditional expression needs one type for both.
    object["decision_rule"] = codes ? Json(threadregister::ruleCode(record.rule))
                                    : Json(threadcalc::decisionRuleText(record.rule));
    if (!codes)
        object["decision_rule_code"] = threadregister::ruleCode(record.rule);
    object["decision_u"] = threadregister::ruleUncertaintyText(record.rule);
    object["inspector"] = record.inspector;
    object["temperature"] = record.temperature;
    object["instrument"] = record.instrument;
    object["note"] = record.note;
    // The numbers of the records at either end of a correction are null when there is none, so no
    // number such as 0 has to mean "no record".
    object["supersedes"] = record.supersedes ? Json(*record.supersedes) : Json(nullptr);
    object["superseded_by"] = record.supersededBy ? Json(*record.supersededBy) : Json(nullptr);
    object["uncertainty"] = record.uncertainty;
    object["certificate_number"] = orNull(record.certificateNumber);
    const auto& fields = record.certificate;
    object["customer"] = fields.customer;
    object["maker"] = fields.maker;
    object["serial"] = fields.serial;
    object["condition"] = fields.condition;
    object["humidity"] = fields.humidity;
    object["checker"] = fields.checker;
    object["standards"] = record.standards;
    // A braced list of pairs whose first parts are strings is built by the JSON library as an
    // object, so "limits" is an object with three keys and not an array.
    object["limits"] = {
        {"max", record.limits.max}, {"min", record.limits.min}, {"wear_limit", record.limits.wear}};
    // An empty `max` is the sign that the record has no three-wire limits; `min` and `wear` are
    // not looked at. The key stays in the object as null, so its presence does not depend on the
    // record.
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

// The text layouts pass stored free text through here before it goes into a line or a table; the
// JSON and CSV builders hand on the stored string itself.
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
    // rowCells joins its cells in this same sequence: gaugeCells, inspectionCells, then the two
    // codes. A name added to one of these arrays needs its cell at the same place in the matching
    // function, or the later cells stand under the wrong headings.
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

// The separator goes before each cell but the first, so an empty cell still keeps its place: three
// cells always give two separators. Header and rows go through the same function, and so get the
// same quoting for a given `use`.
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

// A gauge's own cells, with `status` in its status column: the status it stores in an export and
// a record's rows, today's in list and due.
std::vector<std::string> gaugeCells(const GaugeRecord& gauge, std::string_view status) {
    // The twelve cells must follow the order of kGaugeColumnNames. The status is passed in because
    // callers differ on which one they want, and the two retirement cells are empty while the
    // gauge is in use.
    return {gauge.id,
            gauge.thread.diameter,
            gauge.thread.pitch,
            gauge.thread.grade,
            gauge.thread.position,
            std::string(threadregister::gaugeKindText(gauge.kind)),
            gauge.wire,
            std::to_string(gauge.intervalMonths),
            gauge.note,
            std::string(status),
            gauge.retirement ? gauge.retirement->date : std::string(),
            gauge.retirement ? gauge.retirement->reason : std::string()};
}

// The cells of the inspection's columns and the derived ones: empty without a record.
std::vector<std::string> inspectionCells(const InspectionRecord* record, CsvUse use) {
    // The number of blanks is taken from the same two name arrays that make the header, so a row
    // without a record is as wide as one with a record and whatever follows stays under its
    // heading.
    if (!record)
        return std::vector<std::string>(threadregister::kInspectionColumnNames.size() +
                                        threadregister::kDerivedColumnNames.size());
    // The readings fill one of two neighbouring columns, according to how they were taken, and the
    // other stays empty. A three-wire record fills the first of them, any other record the second,
    // so the column itself tells how to read the numbers.
    const bool fromM = record->as == threadregister::MeasuredAs::ThreeWire;
    const std::string readings = threadcalc::joinReadings(record->readings);
    // These 21 cells must match kInspectionColumnNames followed by kDerivedColumnNames, in order
    // and in number, since the branch above counts its blanks from those arrays. `use` changes
    // only the verdict and the decision rule, from codes to captions.
    std::vector<std::string> cells{
        std::to_string(record->number),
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
    return cells;
}

void append(std::vector<std::string>& cells, const std::vector<std::string>& more) {
    cells.insert(cells.end(), more.begin(), more.end());
}

// A row of the export's columns: a gauge with the status it stores and one of its records, or
// none; for reading, the codes of that status and of the record's verdict after them.
std::vector<std::string> rowCells(const GaugeRecord& gauge, const InspectionRecord* record,
                                  CsvUse use) {
    // Given the record alone, statusOf has no last verdict to go by, so this is the status of the
    // gauge itself and not one worked out from its inspections.
    const threadregister::Status status = statusOf(gauge);
    std::vector<std::string> cells =
        gaugeCells(gauge, use == CsvUse::Exchange ? statusCode(status) : statusCaption(status));
    append(cells, inspectionCells(record, use));
    // Two more cells match the code columns that exportColumns adds for the same `use`. The
    // verdict code is empty without a record, but its cell is still there to keep the width.
    if (use == CsvUse::Reading)
        append(cells,
               {std::string(statusCode(status)),
                record ? std::string(threadcalc::verdictCode(record->verdict)) : std::string()});
    return cells;
}

// Writes the header, then one row for each inspection in the order given, then one row for each
// gauge that had none. With gauges A, B, C and two inspections of B the rows are B, B, A, C. An
// inspection whose gauge is not in `gauges` gets no row.
void appendCsvRows(std::string& out, const std::vector<GaugeSummary>& gauges,
                   const std::vector<InspectionRecord>& inspections, CsvUse use) {
    const auto columns = exportColumns(use);
    appendCsvLine(out, std::vector<std::string>(columns.begin(), columns.end()), use);
    // The map points into `gauges`, which must not change while it is used. emplace keeps the
    // first entry for an id, so a gauge listed several times, as appendInspections may do, is
    // looked up in its first copy.
    std::map<std::string, const GaugeRecord*> byId;
    for (const GaugeSummary& summary : gauges)
        byId.emplace(summary.gauge.id, &summary.gauge);
    // Used as a set: only the presence of an id counts, the value is never read.
    std::map<std::string, bool> inspected;
    for (const InspectionRecord& record : inspections) {
        const auto gauge = byId.find(record.gaugeId);
        if (gauge == byId.end())
            continue;
        inspected[record.gaugeId] = true;
        appendCsvLine(out, rowCells(*gauge->second, &record, use), use);
    }
    // A gauge that already has inspection rows is passed over here, so it does not get an extra
    // row with empty inspection cells.
    for (const GaugeSummary& summary : gauges) {
        if (!inspected.contains(summary.gauge.id))
            appendCsvLine(out, rowCells(summary.gauge, nullptr, use), use);
    }
}

// Declared ahead because appendGaugeTable calls it; the definition stands further down beside the
// writer that reads from a source.
std::vector<std::string> gaugeTableRow(const GaugeSummary& summary);

// The headings are written even when there are no gauges. Unlike writeGaugeTable, this holds all
// the rows as strings before it lays them out, which suits short lists.
void appendGaugeTable(std::string& out, const std::vector<GaugeSummary>& gauges) {
    // The table is given views of these strings, so `rows` must stay alive and unchanged until
    // appendTo has run.
    std::vector<std::vector<std::string>> rows;
    rows.emplace_back(caption::kGaugeListHeadings.begin(), caption::kGaugeListHeadings.end());
    for (const GaugeSummary& summary : gauges)
        rows.push_back(gaugeTableRow(summary));
    threadreport::TextTable table;
    for (const auto& row : rows)
        table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
    table.appendTo(out);
}

// Lays a record out as a title line followed by a table of captions and values, with one or two
// pairs to a row. The title is added directly, so its length does not affect the widths of the
// table's columns. Optional details get a row only when they are filled in.
void appendInspectionText(std::string& out, const InspectionRecord& record) {
    out += std::string(caption::kRecordFrame) + " " + std::to_string(record.number) + "  " +
           shown(record.date) + "  " + std::string(caption::kGauge) + " " + shown(record.gaugeId) +
           "\n";
    std::vector<std::vector<std::string>> rows;
    const bool fromM = record.as == threadregister::MeasuredAs::ThreeWire;
    // Each reading shares a row with the pitch diameter of the same index. The lists may differ in
    // length: with three readings and two pitch diameters, the third row ends in an empty cell
    // instead of reading past the end.
    for (std::size_t i = 0; i < record.readings.size(); ++i)
        rows.push_back({std::string(fromM ? caption::kThreeWire : caption::kMeasuredE),
                        shown(record.readings[i]), std::string(caption::kHistoryPitchDiameters),
                        i < record.pitchDiameters.size() ? shown(record.pitchDiameters[i]) : ""});
    // The wire diameter gets a row only for a three-wire record; the JSON and CSV forms carry
    // `wire` for every record.
    if (fromM)
        rows.push_back({std::string(caption::kWireDiameter), shown(record.wire)});
    rows.push_back({std::string(caption::kUpperLimit), shown(record.limits.max),
                    std::string(caption::kLowerLimit), shown(record.limits.min)});
    rows.push_back({std::string(caption::kWearLimit), shown(record.limits.wear)});
    // The same test as in inspectionJson: an empty `max` means there are no three-wire limits, and
    // both rows are left out.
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
    const auto& fields = record.certificate;
    // The first element spells out the tuple type, from which the type of the whole list is
    // deduced; the others then need only braces. The texts are held by reference, which works
    // because `record` outlives the loop. Inside the loop `caption` is the tuple's first part and
    // hides the namespace alias of the same name. Only humidity has a unit, and an empty unit adds
    // nothing.
    for (const auto& [caption, text, unit] :
         {std::tuple<std::string_view, const std::string&, std::string_view>{
              registerMessages::kCustomer, fields.customer, {}},
          {registerMessages::kMaker, fields.maker, {}},
          {registerMessages::kSerial, fields.serial, {}},
          {registerMessages::kCondition, fields.condition, {}},
          {registerMessages::kHumidity, fields.humidity, registerMessages::kPercent},
          {registerMessages::kChecker, fields.checker, {}}}) {
        if (!text.empty())
            rows.push_back({std::string(caption), shown(text) + std::string(unit)});
    }
    if (!record.standards.empty()) {
        // The ids go into one cell, with the separator put before each id once the text is no
        // longer empty: "A1" and "A2" give "A1, A2".
        std::string ids;
        for (const std::string& id : record.standards)
            ids += (ids.empty() ? "" : ", ") + shown(id);
        rows.push_back({std::string(registerMessages::kStandardsUsed), ids});
    }
    if (record.certificateNumber)
        rows.push_back(
            {std::string(registerMessages::kCertificateNumber), shown(*record.certificateNumber)});
    // A correction shows at both ends: the later record names the one it corrects, and the earlier
    // one names the record that replaced it. A record in the middle of a chain gets both rows.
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

// A JSON value as dump(2) writes it, laid out to stand `level` levels deep in an enclosing
// value: every line after the first indented by two blanks a level.
void appendJsonAt(std::string& out, const Json& json, int level) {
    // Every raw newline in this text is layout, because JSON writes a newline inside a string as
    // the escape \n. That is why the loop can indent after each one without altering a value. At
    // level 1, a member that dump(2) puts two blanks in ends up four blanks in, and the closing
    // brace two.
    const std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace);
    const std::string indent(static_cast<std::size_t>(level) * 2, ' ');
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += indent;
    }
}

// The elements of a JSON array that stands `level` levels deep, written as they come, exactly
// as dump(2) writes the whole array: "[]" when none came.
class JsonArrayWriter {
public:
    // The writer keeps a reference to the buffer, which must outlive it. `level` is the depth of
    // the array itself: 0 when it is the whole document, 1 when it is a member of the top object.
    JsonArrayWriter(OutputBuffer& out, int level) : m_out(out), m_level(level) {}
    // The opening bracket waits for the first element, and each later element brings its own
    // comma, so nothing has to be known about what follows. At level 1 an element starts four
    // blanks in: (1 + 1) * 2.
    void add(const Json& element) {
        std::string& text = m_out.data();
        text += m_any ? ",\n" : "[\n";
        text.append(static_cast<std::size_t>(m_level + 1) * 2, ' ');
        appendJsonAt(text, element, m_level + 1);
        m_any = true;
        // Flushing comes after the element is complete. If it fails, the exception leaves through
        // the source's callback, which ends the reading as well as the writing.
        if (!m_out.flushIfFull())
            throw OutputFailed{};
    }
    // Must be called once, after the last element. When none came the bracket has not been written
    // yet, so both are written here as "[]". No newline follows, because the array may be a member
    // of an object; writeGauges adds its own.
    void end() {
        std::string& text = m_out.data();
        if (!m_any) {
            text += "[]";
            return;
        }
        text += '\n';
        text.append(static_cast<std::size_t>(m_level) * 2, ' ');
        text += ']';
    }

private:
    OutputBuffer& m_out;
    // Depth of the array; its elements stand one level deeper, and its closing bracket is indented
    // by this depth.
    int m_level;
    // True once the opening bracket is out, which decides between bracket and comma in add and
    // between "[]" and a closing bracket in end.
    bool m_any = false;
};

// A JSON object at the top, exactly as dump(2) writes it: the members of `head` first, then
// arrays whose elements are written as they come, each filled by `fill(JsonArrayWriter&)`.
class JsonObjectWriter {
public:
    // Writes the head and leaves the object open. A head with total 3 is dumped as "{", then the
    // member, then "}" on a line of its own; cutting the last two characters leaves the text
    // ending in the 3, ready for a comma or the closing brace. An empty head is dumped as "{}"
    // with no newline to cut, so it is handled apart and only "{" is written.
    JsonObjectWriter(OutputBuffer& out, const Json& head) : m_out(out) {
        if (head.empty()) {
            m_out.data() += '{';
            return;
        }
        std::string text = head.dump(2, ' ', false, Json::error_handler_t::replace);
        text.erase(text.size() - 2); // "\n}": the arrays follow
        m_out.data() += text;
        m_any = true;
    }
    // Writes one member whose value is an array. `fill` only adds elements: end is called here, so
    // it must not call it itself. Level 1 puts the elements four blanks in and the closing bracket
    // two.
    template <typename Fill> void array(std::string_view key, Fill fill) {
        m_out.data() += m_any ? ",\n  " : "\n  ";
        // Dumping the key as a JSON value supplies its quotes and any escapes it needs.
        m_out.data() += Json(key).dump();
        m_out.data() += ": ";
        JsonArrayWriter elements(m_out, 1);
        fill(elements);
        elements.end();
        m_any = true;
    }
    // Closes the object and ends the document with a newline. With neither head nor arrays the
    // result is "{}" on one line, as dump would write it.
    void end() { m_out.data() += m_any ? "\n}\n" : "}\n"; }

private:
    OutputBuffer& m_out;
    // True once the object has a member, from the head or from an array; it decides whether the
    // next array needs a comma before it.
    bool m_any = false;
};

// Eight cells in the order of kStateColumnNames: five values for people, then the codes of the
// status, the verdict and the due state. Missing values are empty here and not "-", as this is for
// CSV. appendDue fills some of these places by index for its standards, so a change of order must
// be made there too.
std::vector<std::string> stateCells(const GaugeSummary& summary) {
    return {summary.lastInspection.value_or(std::string()),
            verdictCaptionOr(summary, ""),
            summary.nextDue ? threadregister::dateText(*summary.nextDue) : std::string(),
            dueCaptionOf(summary),
            summary.predictedWearDate ? threadregister::dateText(*summary.predictedWearDate)
                                      : std::string(),
            std::string(statusCode(statusOf(summary))),
            summary.lastVerdict ? std::string(threadcalc::verdictCode(*summary.lastVerdict))
                                : std::string(),
            std::string(dueCodeOf(summary).value_or(""))};
}

// The nine cells must match kGaugeListHeadings in number and order; writeGaugeTable cuts its
// stored text back into rows by the number of headings. A missing date or verdict shows as "-",
// while a missing due state leaves its cell empty.
std::vector<std::string> gaugeTableRow(const GaugeSummary& summary) {
    const GaugeRecord& gauge = summary.gauge;
    return {shown(gauge.id),
            shown(threadregister::designationOf(gauge.thread)),
            std::string(threadcalc::gaugeCaption(gauge.kind)),
            std::string(statusText(summary)),
            shown(summary.lastInspection.value_or("-")),
            verdictCaptionOr(summary, "-"),
            summary.nextDue ? threadregister::dateText(*summary.nextDue) : "-",
            dueCaptionOf(summary),
            summary.predictedWearDate ? threadregister::dateText(*summary.predictedWearDate) : "-"};
}

// The views point into `cells`. Passing a temporary row works within a single call expression,
// since the temporary lives until that expression ends; keeping the result beyond it would leave
// views of destroyed strings.
std::vector<std::string_view> viewsOf(const std::vector<std::string>& cells) {
    return {cells.begin(), cells.end()};
}

// Called after a whole row has been added. The exception is what stops a source in the middle of
// its reading, as the callback returns nothing it could check.
void rowWritten(OutputBuffer& out) {
    if (!out.flushIfFull())
        throw OutputFailed{};
}

// The list as an aligned table. Measured on `measure` in a first reading and written in a second,
// so that no row is held; without it, read once, the rows' cells held until the widths are known.
void writeGaugeTable(OutputBuffer& out, const GaugeSource& gauges, const GaugeSource* measure) {
    const std::vector<std::string> headings(caption::kGaugeListHeadings.begin(),
                                            caption::kGaugeListHeadings.end());
    std::vector<std::size_t> widths;
    // The headings are measured along with the rows, so the widths are set even when no gauge
    // comes.
    threadreport::TextTable::widen(widths, viewsOf(headings));
    // The widths must be final before the first row goes out, because earlier rows may already
    // have left the buffer and cannot be realigned. `measure` therefore has to yield the same
    // gauges as `gauges`; a row that only the second reading sees has had no say in the widths.
    if (measure) {
        (*measure)([&widths](const GaugeSummary& summary) {
            threadreport::TextTable::widen(widths, viewsOf(gaugeTableRow(summary)));
        });
        threadreport::TextTable::appendRow(out.data(), widths, viewsOf(headings));
        gauges([&](const GaugeSummary& summary) {
            threadreport::TextTable::appendRow(out.data(), widths, viewsOf(gaugeTableRow(summary)));
            rowWritten(out);
        });
        return;
    }
    // Every row's cells one after the other in one text, with the end of each cell.
    std::string cells;
    // End positions are kept instead of views because `cells` may move in memory as it grows. If
    // the first cells are "A12" and "M8x1", the ends are 3 and 7, and the second cell is the text
    // from 3 up to 7.
    std::vector<std::size_t> ends;
    gauges([&](const GaugeSummary& summary) {
        const std::vector<std::string> row = gaugeTableRow(summary);
        threadreport::TextTable::widen(widths, viewsOf(row));
        for (const std::string& cell : row) {
            cells += cell;
            ends.push_back(cells.size());
        }
    });
    // Writing starts only now, after the source has been read to its end, so the text no longer
    // grows and views of it stay valid.
    threadreport::TextTable::appendRow(out.data(), widths, viewsOf(headings));
    const std::size_t columns = headings.size();
    std::vector<std::string_view> row(columns);
    // `first` is the index of a row's first cell and moves on by a whole row, while `start` runs
    // on through the text from cell to cell. With nine columns, the second row uses ends[9] to
    // ends[17] and starts where ends[8] left off.
    for (std::size_t first = 0, start = 0; first < ends.size(); first += columns) {
        for (std::size_t i = 0; i < columns; ++i) {
            row[i] = std::string_view(cells).substr(start, ends[first + i] - start);
            start = ends[first + i];
        }
        threadreport::TextTable::appendRow(out.data(), widths, row);
        rowWritten(out);
    }
}

// A gauge's row in list and due: its own cells with today's status (不合格 for a gauge rejected by
// its latest record in force, as the table, JSON and status_code say; an export keeps the status
// it stores), the empty cells of a record (a list has none, nor their codes), `between`, then its
// state cells.
std::vector<std::string> listedRowCells(const GaugeSummary& summary,
                                        const std::vector<std::string>& between = {}) {
    // The blanks of a missing record keep the cells after them under their headings. `between` is
    // empty for the list, while appendDue uses it for the columns it puts before the state
    // columns.
    std::vector<std::string> cells = gaugeCells(summary.gauge, statusText(summary));
    append(cells, inspectionCells(nullptr, CsvUse::Reading));
    append(cells, between);
    append(cells, stateCells(summary));
    return cells;
}

// The list: the columns of an export without the codes of a record's row (a list has no record),
// then the gauge's state and its codes.
void writeGaugeCsv(OutputBuffer& out, const GaugeSource& gauges) {
    // Exchange is asked for here only to leave out the code columns, since the state columns bring
    // their own codes. The lines themselves are written for reading, with guarded cells.
    const auto columns = exportColumns(CsvUse::Exchange);
    std::vector<std::string> header(columns.begin(), columns.end());
    header.insert(header.end(), threadregister::kStateColumnNames.begin(),
                  threadregister::kStateColumnNames.end());
    appendCsvLine(out.data(), header, CsvUse::Reading);
    gauges([&out](const GaugeSummary& summary) {
        appendCsvLine(out.data(), listedRowCells(summary), CsvUse::Reading);
        rowWritten(out);
    });
}

Json threadJson(const threadregister::Thread& thread) {
    Json object;
    object["designation"] = threadregister::designationOf(thread);
    object["diameter"] = thread.diameter;
    object["pitch"] = thread.pitch;
    object["grade"] = thread.grade;
    object["position"] = thread.position;
    return object;
}

} // namespace

// In CSV no inspections are passed, so each gauge gets one row with its inspection cells empty. An
// empty list still gives a complete answer: "[]" in JSON, the header in CSV and the headings in
// text.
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

// In JSON a single gauge is a bare object and not an array of one; the other formats look the same
// as a list with one entry.
void appendGauge(std::string& out, OutputFormat format, const GaugeSummary& gauge) {
    if (format == OutputFormat::Json)
        appendJsonText(out, gaugeJson(gauge));
    else
        appendGauges(out, format, {gauge});
}

// JSON and text describe the inspection alone; `gauge` is used only for CSV, whose rows begin with
// the gauge's columns.
void appendInspection(std::string& out, OutputFormat format, const GaugeRecord& gauge,
                      const InspectionRecord& inspection) {
    switch (format) {
    case OutputFormat::Json:
        appendJsonText(out, inspectionJson(inspection));
        return;
    case OutputFormat::Csv: {
        // The remaining fields of the summary keep their defaults, which is enough because the
        // rows of appendCsvRows read nothing of it but `gauge`.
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

void appendInspections(std::string& out, OutputFormat format,
                       const std::vector<threadregister::SavedInspection>& saved) {
    switch (format) {
    case OutputFormat::Json: {
        Json array = Json::array();
        for (const auto& item : saved)
            array.push_back(inspectionJson(item.record));
        appendJsonText(out, array);
        return;
    }
    case OutputFormat::Csv: {
        std::vector<GaugeSummary> gauges;
        std::vector<InspectionRecord> records;
        // Both lists grow together, one gauge for each record, so a gauge inspected twice is
        // listed twice. appendCsvRows looks up the first copy, and the repeats add no rows of
        // their own because the id counts as inspected.
        for (const auto& item : saved) {
            GaugeSummary summary;
            summary.gauge = item.gauge;
            gauges.push_back(std::move(summary));
            records.push_back(item.record);
        }
        appendCsvRows(out, gauges, records, CsvUse::Reading);
        return;
    }
    case OutputFormat::Text:
        // A blank line stands between records, with none before the first or after the last.
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (i > 0)
                out += '\n';
            appendInspectionText(out, saved[i].record);
        }
        return;
    }
}

} // namespace threadsheet

namespace threadsheet {

// Writes the list while it is being read. `measure` matters only for text, where a second reading
// saves holding the rows. The records are flushed only when the buffer is full, so what remains in
// it at the end is left to the owner of the buffer.
void writeGauges(OutputBuffer& out, OutputFormat format, const GaugeSource& gauges,
                 const GaugeSource* measure) {
    switch (format) {
    case OutputFormat::Json: {
        // Level 0 makes the streamed array look like the one appendGauges dumps in one piece; the
        // final newline is added separately because the writer's end leaves it out.
        JsonArrayWriter array(out, 0);
        gauges([&array](const GaugeSummary& summary) { array.add(gaugeJson(summary)); });
        array.end();
        out.data() += '\n';
        return;
    }
    case OutputFormat::Csv:
        writeGaugeCsv(out, gauges);
        return;
    case OutputFormat::Text:
        writeGaugeTable(out, gauges, measure);
        return;
    }
}

// Only JSON carries the page's name, counts, offset and threads. CSV and text write the gauges
// alone, exactly as writeGauges does.
void writeGaugePage(OutputBuffer& out, OutputFormat format, const GaugePage& page,
                    const GaugeSource& gauges, const GaugeSource* measure) {
    if (format != OutputFormat::Json) {
        writeGauges(out, format, gauges, measure);
        return;
    }
    Json head;
    head["register"] = page.registerName;
    head["total"] = page.counts.total;
    head["matching"] = page.counts.matching;
    head["offset"] = page.offset;
    // Starting from an explicit array keeps "threads" an array when there are none; a default Json
    // would be written as null.
    Json threads = Json::array();
    for (const auto& thread : page.threads)
        threads.push_back(threadJson(thread));
    head["threads"] = threads;
    // The head is written in full before the source is read, so the counts and threads must
    // already be known when this is called.
    JsonObjectWriter object(out, head);
    object.array("gauges", [&gauges](JsonArrayWriter& array) {
        gauges([&array](const GaugeSummary& summary) { array.add(gaugeJson(summary)); });
    });
    object.end();
}

// JSON puts the gauge's keys at the top level with an "inspections" array after them, CSV repeats
// the gauge's cells in each record's row, and text shows the gauge once as a table above the
// records.
void writeHistory(OutputBuffer& out, OutputFormat format, const GaugeSummary& gauge,
                  const RecordSource& records) {
    switch (format) {
    case OutputFormat::Json: {
        JsonObjectWriter object(out, gaugeJson(gauge));
        object.array("inspections", [&records](JsonArrayWriter& array) {
            records(
                [&array](const InspectionRecord& record) { array.add(inspectionJson(record)); });
        });
        object.end();
        return;
    }
    case OutputFormat::Csv: {
        const auto columns = exportColumns(CsvUse::Reading);
        appendCsvLine(out.data(), std::vector<std::string>(columns.begin(), columns.end()),
                      CsvUse::Reading);
        // Notes whether the source delivered a record. If not, the gauge still gets one row with
        // empty inspection cells, so the CSV is not left with a header alone.
        bool any = false;
        records([&](const InspectionRecord& record) {
            appendCsvLine(out.data(), rowCells(gauge.gauge, &record, CsvUse::Reading),
                          CsvUse::Reading);
            any = true;
            rowWritten(out);
        });
        if (!any)
            appendCsvLine(out.data(), rowCells(gauge.gauge, nullptr, CsvUse::Reading),
                          CsvUse::Reading);
        return;
    }
    // Each record is preceded by a blank line, which parts it from the gauge's table or from the
    // record before. Without records a notice takes their place.
    case OutputFormat::Text: {
        appendGaugeTable(out.data(), {gauge});
        bool any = false;
        records([&](const InspectionRecord& record) {
            out.data() += '\n';
            appendInspectionText(out.data(), record);
            any = true;
            rowWritten(out);
        });
        if (!any)
            out.data() += "\n" + std::string(caption::kNoInspections) + "\n";
        return;
    }
    }
}

// The formats read different sources. JSON reads `gauges` and then `inspections` into two arrays.
// Any other format gives CSV, which reads `inspections` and then `neverInspected`, since each
// inspection already brings its gauge. The two CSV sources must divide the gauges between them:
// one found in both would get an extra row, one found in neither would be missing.
void writeExport(OutputBuffer& out, OutputFormat format, bool byteOrderMark,
                 const GaugeSource& gauges, const InspectionSource& inspections,
                 const GaugeSource& neverInspected) {
    if (format == OutputFormat::Json) {
        // An empty head makes the writer start with a bare brace, so "gauges" becomes the first
        // member and has no comma before it.
        JsonObjectWriter object(out, Json::object());
        object.array("gauges", [&gauges](JsonArrayWriter& array) {
            gauges([&array](const GaugeSummary& summary) {
                array.add(gaugeJson(summary, Naming::Codes));
            });
        });
        object.array("inspections", [&inspections](JsonArrayWriter& array) {
            // The certificate handed over with each inspection is not used here; the JSON carries
            // only the number stored in the record.
            inspections([&array](const GaugeRecord&, const InspectionRecord& record,
                                 const threadregister::CertificateRecord*) {
                array.add(inspectionJson(record, Naming::Codes));
            });
        });
        object.end();
        return;
    }
    // These three bytes are the UTF-8 byte order mark, which counts as one only at the very start,
    // so nothing may be in the output before this call. JSON has returned by now and never gets
    // it.
    if (byteOrderMark)
        out.data() += "\xEF\xBB\xBF";
    auto columns = exportColumns(CsvUse::Exchange);
    columns.insert(columns.end(), threadregister::kCertificateColumnNames.begin(),
                   threadregister::kCertificateColumnNames.end());
    appendCsvLine(out.data(), std::vector<std::string>(columns.begin(), columns.end()),
                  CsvUse::Exchange);
    // Gives the cells of the certificate columns, which close each row. Without a certificate
    // there are as many blanks as columns; a certificate not yet approved fills its number and
    // content and leaves the last two cells empty.
    const auto certificateCells = [](const threadregister::CertificateRecord* certificate) {
        if (!certificate)
            return std::vector<std::string>(threadregister::kCertificateColumnNames.size());
        const auto& approval = certificate->approval;
        return std::vector<std::string>{certificate->number, certificate->content,
                                        approval ? approval->by : std::string(),
                                        approval ? approval->date : std::string()};
    };
    inspections([&out, &certificateCells](const GaugeRecord& gauge, const InspectionRecord& record,
                                          const threadregister::CertificateRecord* certificate) {
        std::vector<std::string> cells = rowCells(gauge, &record, CsvUse::Exchange);
        append(cells, certificateCells(certificate));
        appendCsvLine(out.data(), cells, CsvUse::Exchange);
        rowWritten(out);
    });
    // These rows come after those of the inspections and have the same width: inspectionCells and
    // certificateCells both fill up with blanks.
    neverInspected([&out, &certificateCells](const GaugeSummary& summary) {
        std::vector<std::string> cells = rowCells(summary.gauge, nullptr, CsvUse::Exchange);
        append(cells, certificateCells(nullptr));
        appendCsvLine(out.data(), cells, CsvUse::Exchange);
        rowWritten(out);
    });
}

namespace {

using threadregister::StandardRecord;
using threadregister::StandardSummary;

// Two captions cover the kinds: a wire has its own, and any other kind is shown as an instrument.
std::string_view standardKindCaption(threadregister::StandardKind kind) {
    return kind == threadregister::StandardKind::Wire ? registerMessages::kStandardKindWire
                                                      : registerMessages::kStandardKindInstrument;
}

// A standard stores its optional values as plain strings, where empty means not given. Here that
// becomes null, whereas orNull keeps an empty text as "".
Json textOrNullJson(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

// Two fields have similar names: `standard.due` is the stored date and goes out as "valid_until",
// while `summary.due` is the state worked out for the standard and goes out as "due".
Json standardJson(const StandardSummary& summary) {
    const StandardRecord& standard = summary.standard;
    Json object;
    object["id"] = standard.id;
    object["kind"] = threadregister::standardKindText(standard.kind);
    object["record"] = standard.record;
    object["nominal"] = textOrNullJson(standard.nominal);
    object["diameter"] = textOrNullJson(standard.diameter);
    object["u"] = textOrNullJson(standard.u);
    object["k"] = textOrNullJson(standard.k);
    object["resolution"] = textOrNullJson(standard.resolution);
    object["convention"] = textOrNullJson(standard.convention);
    object["force"] = textOrNullJson(standard.force);
    object["certificate"] = standard.certificate;
    object["calibrated"] = standard.calibrated;
    object["valid_until"] = standard.due;
    // The status follows from whether there is a retirement, so it always agrees with the two
    // retirement keys below.
    object["status"] = standard.retirement ? threadregister::kRetired : threadregister::kInService;
    object["due"] = summary.due ? Json(*summary.due) : Json(nullptr);
    object["note"] = standard.note;
    object["retired_date"] = standard.retirement ? Json(standard.retirement->date) : Json(nullptr);
    object["retired_reason"] =
        standard.retirement ? Json(standard.retirement->reason) : Json(nullptr);
    return object;
}

// What a standard's certificate gives, in one cell: "0.866 → 0.8661 mm，U 0.0005 mm，测量力下定值".
std::string standardValues(const StandardRecord& standard) {
    std::string text;
    // Puts a full-width comma before each part but the first, so optional parts can be left out
    // without a stray separator. The part is copied at once, so passing a temporary string is
    // fine.
    const auto add = [&text](std::string_view part) {
        if (!text.empty())
            text += "，";
        text += part;
    };
    if (standard.kind == threadregister::StandardKind::Wire) {
        add(shown(standard.nominal) + " → " + shown(standard.diameter) + " mm");
        if (!standard.u.empty())
            add("U " + shown(standard.u) + " mm");
        // Any convention other than zero force is shown with the functional caption, and this part
        // is written even when the certificate gives no uncertainty.
        add(threadcalc::conventionFromName(standard.convention) ==
                    threadcalc::WireConvention::ZeroForce
                ? registerMessages::kZeroForceConvention
                : registerMessages::kFunctionalConvention);
        if (!standard.force.empty())
            add(shown(standard.force) + " N");
    } else {
        add("U " + shown(standard.u) + " mm");
        // An empty k is shown as 2 in this text; the JSON gives null and the CSV an empty cell for
        // the same standard. With u 0.002 and no k or resolution the cell reads "U 0.002 mm，k 2".
        add("k " + (standard.k.empty() ? std::string("2") : shown(standard.k)));
        if (!standard.resolution.empty())
            add(std::string(registerMessages::kResolutionCaption) + " " +
                shown(standard.resolution) + " mm");
    }
    return text;
}

// Eight cells in the order of the headings that appendStandards adds to its table. The measured
// values share one cell, and a missing due state leaves the last one empty.
std::vector<std::string> standardRow(const StandardSummary& summary) {
    const StandardRecord& standard = summary.standard;
    return {
        shown(standard.id),
        std::string(standardKindCaption(standard.kind)),
        standardValues(standard),
        shown(standard.certificate),
        standard.calibrated,
        standard.due,
        std::string(standard.retirement ? threadregister::kRetired : threadregister::kInService),
        summary.due ? std::string(*summary.due) : ""};
}

// The order is shared with standardCells. appendDue uses the names too, each with "standard_"
// before it, so that they do not clash with the gauge's own columns such as "diameter".
constexpr std::string_view kStandardCsvColumns[] = {"id",
                                                    "kind",
                                                    "nominal",
                                                    "diameter",
                                                    "u",
                                                    "k",
                                                    "resolution",
                                                    "convention",
                                                    "force",
                                                    "certificate",
                                                    "calibrated",
                                                    "valid_until",
                                                    "status",
                                                    "due",
                                                    "note",
                                                    "retired_date",
                                                    "retired_reason"};

// Seventeen cells, one for each name in kStandardCsvColumns and in that order; a new column needs
// its cell at the same place. Values are the stored ones, so an empty k stays empty here and is
// not filled in as it is in standardValues.
std::vector<std::string> standardCells(const StandardSummary& summary) {
    const StandardRecord& standard = summary.standard;
    return {
        standard.id,
        std::string(threadregister::standardKindText(standard.kind)),
        standard.nominal,
        standard.diameter,
        standard.u,
        standard.k,
        standard.resolution,
        standard.convention,
        standard.force,
        standard.certificate,
        standard.calibrated,
        standard.due,
        std::string(standard.retirement ? threadregister::kRetired : threadregister::kInService),
        summary.due ? std::string(*summary.due) : std::string(),
        standard.note,
        standard.retirement ? standard.retirement->date : std::string(),
        standard.retirement ? standard.retirement->reason : std::string()};
}

} // namespace

// Without settings JSON gives null, while CSV and text both give the same one-line notice, so CSV
// then has no header.
void appendLab(std::string& out, OutputFormat format,
               const std::optional<threadregister::LabSettings>& lab) {
    if (format == OutputFormat::Json) {
        if (!lab) {
            appendJsonText(out, Json(nullptr));
            return;
        }
        appendJsonText(out, Json{{"name", lab->name},
                                 {"address", lab->address},
                                 {"prefix", lab->prefix},
                                 {"refuse_overdue_standards", lab->refuseOverdueStandards},
                                 {"version", lab->version},
                                 {"recorded_at", lab->recordedAt}});
        return;
    }
    if (!lab) {
        out += std::string(registerMessages::kNoLab) + "\n";
        return;
    }
    if (format == OutputFormat::Csv) {
        appendCsvLine(
            out,
            {"name", "address", "prefix", "refuse_overdue_standards", "version", "recorded_at"},
            CsvUse::Reading);
        // The cells follow the six names above. The flag is written as 1 or 0, where the text form
        // shows a word for yes or no.
        appendCsvLine(out,
                      {lab->name, lab->address, lab->prefix,
                       lab->refuseOverdueStandards ? "1" : "0", std::to_string(lab->version),
                       lab->recordedAt},
                      CsvUse::Reading);
        return;
    }
    threadreport::TextTable table;
    // The strings are built into a local array first because the table is handed views of them;
    // temporaries made in the addRow call would be gone before appendTo runs.
    const std::string rows[][2] = {
        {std::string(registerMessages::kLabName), shown(lab->name)},
        {std::string(registerMessages::kLabAddress), shown(lab->address)},
        {std::string(registerMessages::kLabPrefix), shown(lab->prefix)},
        {std::string(registerMessages::kRefuseOverdue),
         std::string(lab->refuseOverdueStandards ? registerMessages::kYes : registerMessages::kNo)},
        {std::string(registerMessages::kLabSince), lab->recordedAt}};
    for (const auto& row : rows)
        table.addRow({row[0], row[1]});
    table.appendTo(out);
}

// With no standards JSON gives "[]" and CSV its header alone, while text replaces the table with a
// notice.
void appendStandards(std::string& out, OutputFormat format,
                     const std::vector<StandardSummary>& standards) {
    switch (format) {
    case OutputFormat::Json: {
        Json array = Json::array();
        for (const StandardSummary& standard : standards)
            array.push_back(standardJson(standard));
        appendJsonText(out, array);
        return;
    }
    case OutputFormat::Csv:
        appendCsvLine(out, {std::begin(kStandardCsvColumns), std::end(kStandardCsvColumns)},
                      CsvUse::Reading);
        for (const StandardSummary& standard : standards)
            appendCsvLine(out, standardCells(standard), CsvUse::Reading);
        return;
    case OutputFormat::Text: {
        if (standards.empty()) {
            out += std::string(registerMessages::kNoStandards) + "\n";
            return;
        }
        // The table keeps views of its cells: the rows live until it is written.
        std::vector<std::vector<std::string>> rows;
        for (const StandardSummary& standard : standards)
            rows.push_back(standardRow(standard));
        threadreport::TextTable table;
        // The headings are constants, so they can be added directly; only the rows need strings
        // kept alive beside the table.
        table.addRow({registerMessages::kStandardId, registerMessages::kStandardKindColumn,
                      registerMessages::kStandardValues, registerMessages::kStandardCertificate,
                      registerMessages::kCalibrated, registerMessages::kValidUntil,
                      registerMessages::kStandardStatus, registerMessages::kStandardDue});
        for (const auto& row : rows)
            table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
        table.appendTo(out);
        return;
    }
    }
}

// Puts gauges and standards into one list, gauges first, and marks each entry with its kind. The
// two share one set of columns or keys, so each leaves empty what belongs to the other.
void appendDue(std::string& out, OutputFormat format, const std::vector<GaugeSummary>& gauges,
               const std::vector<StandardSummary>& standards) {
    switch (format) {
    case OutputFormat::Json: {
        Json array = Json::array();
        for (const GaugeSummary& gauge : gauges) {
            Json object = gaugeJson(gauge);
            object["kind"] = "gauge";
            array.push_back(std::move(object));
        }
        for (const StandardSummary& standard : standards) {
            Json object = standardJson(standard);
            // standardJson has already filled "kind" with wire or instrument, so that value is
            // copied to "standard_kind" before being overwritten; the other way round it would be
            // lost. The overwritten key keeps its early place, and "standard_kind" comes last.
            object["standard_kind"] = object["kind"];
            object["kind"] = "standard";
            array.push_back(std::move(object));
        }
        appendJsonText(out, array);
        return;
    }
    case OutputFormat::Csv: {
        // The export's columns, the kind, the standard's columns, then the state cells of list:
        // a gauge leaves the standard's columns empty, and a standard the gauge's, its last
        // calibration and its validity standing in the cells of the last inspection and the next
        // one, as in the table.
        const auto columns = exportColumns(CsvUse::Exchange);
        std::vector<std::string> header(columns.begin(), columns.end());
        header.emplace_back("kind");
        for (std::string_view column : kStandardCsvColumns)
            header.emplace_back("standard_" + std::string(column));
        header.insert(header.end(), threadregister::kStateColumnNames.begin(),
                      threadregister::kStateColumnNames.end());
        appendCsvLine(out, header, CsvUse::Reading);
        // Eighteen cells: the kind and the seventeen columns of a standard. One vector serves all
        // the gauges, since a gauge fills only the first of them.
        std::vector<std::string> between(1 + std::size(kStandardCsvColumns));
        between[0] = "gauge";
        for (const GaugeSummary& summary : gauges)
            appendCsvLine(out, listedRowCells(summary, between), CsvUse::Reading);
        for (const StandardSummary& summary : standards) {
            // Starts with blanks for all the export's columns and puts the id into the first, so
            // gauges and standards can both be found by the same column. The kind and the
            // standard's cells follow, in the places that `between` takes for a gauge.
            std::vector<std::string> cells(columns.size());
            cells[0] = summary.standard.id;
            cells.emplace_back("standard");
            const auto more = standardCells(summary);
            cells.insert(cells.end(), more.begin(), more.end());
            // The places follow stateCells: 0 is the last inspection, 2 the next date and 3 the
            // due caption. The verdict, the predicted wear date and the three codes stay empty for
            // a standard.
            std::vector<std::string> state(threadregister::kStateColumnNames.size());
            state[0] = summary.standard.calibrated;
            state[2] = summary.standard.due;
            state[3] = summary.due ? std::string(*summary.due) : std::string();
            cells.insert(cells.end(), state.begin(), state.end());
            appendCsvLine(out, cells, CsvUse::Reading);
        }
        return;
    }
    case OutputFormat::Text: {
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> head(caption::kGaugeListHeadings.begin(),
                                      caption::kGaugeListHeadings.end());
        // The extra heading at the end tells gauges from standards, so each row below has one cell
        // more than gaugeTableRow gives.
        head.emplace_back(registerMessages::kItemColumn);
        rows.push_back(head);
        for (const GaugeSummary& summary : gauges) {
            const GaugeRecord& gauge = summary.gauge;
            // The first nine cells are the same as in gaugeTableRow, so a change to the columns of
            // one has to be made in the other as well.
            rows.push_back(
                {shown(gauge.id), shown(threadregister::designationOf(gauge.thread)),
                 std::string(threadcalc::gaugeCaption(gauge.kind)),
                 std::string(statusText(summary)), shown(summary.lastInspection.value_or("-")),
                 verdictCaptionOr(summary, "-"),
                 summary.nextDue ? threadregister::dateText(*summary.nextDue) : "-",
                 dueCaptionOf(summary),
                 summary.predictedWearDate ? threadregister::dateText(*summary.predictedWearDate)
                                           : "-",
                 std::string(registerMessages::kItemGauge)});
        }
        // A standard's last calibration and its validity stand in the columns of the last
        // inspection and the next one.
        for (const StandardSummary& summary : standards) {
            const StandardRecord& standard = summary.standard;
            // The ten cells follow the gauge headings, with "-" where a standard has nothing to
            // show. This row is meant for standards in service: the status is a constant and does
            // not depend on `retirement`.
            rows.push_back({shown(standard.id), "-",
                            std::string(standardKindCaption(standard.kind)),
                            std::string(threadregister::kInService), standard.calibrated, "-",
                            standard.due, summary.due ? std::string(*summary.due) : "", "-",
                            std::string(registerMessages::kItemStandard)});
        }
        threadreport::TextTable table;
        for (const auto& row : rows)
            table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
        table.appendTo(out);
        return;
    }
    }
}

// CSV has no form of its own here: any format but JSON gives two lines of text, one for the
// certificate and one for its approval or the notice that there is none. The stored content goes
// into the JSON only.
void appendCertificate(std::string& out, OutputFormat format,
                       const threadregister::CertificateRecord& certificate) {
    const Json approval = certificate.approval ? Json{{"by", certificate.approval->by},
                                                      {"date", certificate.approval->date}}
                                               : Json(nullptr);
    if (format != OutputFormat::Json) {
        out += registerMessages::certificateOf(shown(certificate.number), certificate.inspection) +
               "\n";
        out += std::string(registerMessages::kApprovalCaption) + "：" +
               (certificate.approval
                    ? shown(certificate.approval->by) + " " + certificate.approval->date
                    : std::string(registerMessages::kNotApproved)) +
               "\n";
        return;
    }
    // The content is itself JSON held as text. Parsing it lets it stand as a nested value instead
    // of an escaped string, and ordered_json keeps its keys in the stored order. The last argument
    // turns exceptions off, so invalid text gives a discarded value, which is written as null
    // below.
    Json content = Json::parse(certificate.content, nullptr, false);
    Json object;
    object["number"] = certificate.number;
    object["record"] = certificate.inspection;
    object["content"] = content.is_discarded() ? Json(nullptr) : std::move(content);
    object["approval"] = approval;
    appendJsonText(out, object);
}

// As with certificates, CSV shares the text form: one sentence made from the number, the approver
// and the date.
void appendApproval(std::string& out, OutputFormat format, const std::string& number,
                    const threadregister::Approval& approval) {
    if (format == OutputFormat::Json) {
        // The nested braces become objects because each inner list is a pair that starts with a
        // string; "approval" therefore has the same shape as in appendCertificate.
        appendJsonText(out, Json{{"number", number},
                                 {"approval", {{"by", approval.by}, {"date", approval.date}}}});
        return;
    }
    out += registerMessages::approved(shown(number), shown(approval.by), approval.date) + "\n";
}

} // namespace threadsheet
