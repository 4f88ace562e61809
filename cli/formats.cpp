/*
 * Renders finished runs as text, JSON, CSV or a summary table, appending to a string that the
 * caller owns and writes out. JSON is first built as an ordered object, so its keys come out in
 * the order in which they are set here. CSV headers and rows walk the same column tables, which
 * keeps names and cells aligned as long as both get the same evaluated flag. The JSON array and
 * the summary table gather state over several runs: add each run first, then finish once with
 * close or appendTo.
 */
#include "cli/formats.h"

#include "calc/output_table.h"
#include "cli/columns.h"
#include "cli/csv.h"
#include "cli/messages.h"
#include "number_text/number_text.h"
#include "report/captions.h"
#include "report/inspection_text.h"
#include "report/sheet_text.h"
#include "report/text_table.h"
#include "report/uncertainty_text.h"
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

namespace caption = threadcalc::caption;

namespace {

// The warnings of a run in one cell, separated by kWarningSeparator.
std::string warningCell(const SheetRun& run) {
    std::string cell;
    for (threadcalc::Warning warning : run.warnings()) {
        if (!cell.empty())
            cell += messages::kWarningSeparator;
        cell += threadcalc::warningText(warning);
    }
    return cell;
}

// A run without warnings gives an empty array, not null, so a consumer can loop over it without a
// test.
nlohmann::ordered_json warningsJson(const SheetRun& run) {
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    for (threadcalc::Warning warning : run.warnings())
        warnings.push_back(threadcalc::warningText(warning));
    return warnings;
}

// The core marks a value it does not have by an empty text; in JSON that becomes null, so that it
// can't be taken for a text that happens to be empty.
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

// U and the budget are independent: a guarded rule may have a U with no budget behind it. Then U
// is still written, k, nu_eff and u_c_um are null, and budget is an empty array.
nlohmann::ordered_json budgetJson(const threadcalc::Inspection& inspection) {
    nlohmann::ordered_json json;
    json["U"] = threadcalc::applyPattern(inspection.rule.U, threadcalc::Pattern::TenThousands);
    const auto& budget = inspection.budget;
    json["k"] = budget ? nlohmann::ordered_json(threadreport::coverageFactorText(budget->k))
                       : nlohmann::ordered_json();
    // Null has two sources here: there is no budget, or the budget has no effective degrees of
    // freedom. The k beside it tells them apart, since it is null only in the first case.
    json["nu_eff"] =
        budget && budget->nuEff ? nlohmann::ordered_json(*budget->nuEff) : nlohmann::ordered_json();
    json["u_c_um"] = budget ? nlohmann::ordered_json(threadreport::micrometreText(budget->uc))
                            : nlohmann::ordered_json();
    json["user_given"] = inspection.userU;
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    if (budget) {
        for (const threadcalc::BudgetLine& line : budget->lines) {
            nlohmann::ordered_json entry;
            entry["quantity"] = threadcalc::budgetKey(line.quantity);
            entry["contribution_um"] = threadreport::micrometreText(line.contribution);
            entry["dof"] = line.dof ? nlohmann::ordered_json(*line.dof) : nlohmann::ordered_json();
            lines.push_back(std::move(entry));
        }
    }
    json["budget"] = std::move(lines);
    return json;
}

// The evaluation of a judged gauge under a measurement setup: the wire and the corrections of
// M readings, the uncertainty with its budget, and under a guard what the verdict compared.
void addEvaluationJson(nlohmann::ordered_json& json, const threadcalc::Inspection& inspection) {
    // A wire diameter is present only for readings of M, so it decides whether corrections apply.
    // Testing the corrections themselves would not do: a correction of 0 is a result and has to be
    // written as a number, not as null.
    const bool fromM = !inspection.wireDiameter.empty();
    json["wire_diameter"] = nullOr(inspection.wireDiameter);
    nlohmann::ordered_json corrections;
    corrections["lead_angle_um"] =
        fromM ? nlohmann::ordered_json(threadreport::micrometreText(inspection.leadAngleCorrection))
              : nlohmann::ordered_json();
    corrections["deformation_um"] =
        fromM
            ? nlohmann::ordered_json(threadreport::micrometreText(inspection.deformationCorrection))
            : nlohmann::ordered_json();
    json["corrections"] = std::move(corrections);
    // The conditional binds more weakly than ||, so either a guarded rule or a budget is enough to
    // write the object. appendEvaluationCell uses the same condition for its U cell; change both
    // together.
    json["uncertainty"] = inspection.rule.guarded() || inspection.budget ? budgetJson(inspection)
                                                                         : nlohmann::ordered_json();
    json["e_plus_u"] = nullOr(inspection.pitchDiameterPlusU);
    json["e_minus_u"] = nullOr(inspection.pitchDiameterMinusU);
}

// Keys that don't apply are treated in two ways. The basic ones are there for each gauge and
// become null, while the evaluation keys and the message are left out altogether when the gauge
// has none.
nlohmann::ordered_json inspectionJson(const threadcalc::Inspection& inspection) {
    const bool judged = inspection.verdict.has_value();
    std::vector<std::string> readings;
    std::vector<std::string> pitchDiameters;
    for (const threadcalc::Reading& reading : inspection.readings) {
        // The two lists run in parallel: entry i of both belongs to the same reading. A reading
        // without an E therefore adds an empty text instead of being skipped.
        readings.push_back(shownText(reading.text));
        pitchDiameters.push_back(reading.pitchDiameter);
    }
    nlohmann::ordered_json json;
    json["measured"] = shownText(inspection.measured);
    json["readings"] = textsJson(readings);
    json["pitch_diameter"] = nullOr(inspection.pitchDiameter);
    // The E of each reading wherever one has one: a reading that another refused keeps its own.
    const bool anyE = std::ranges::any_of(pitchDiameters, [](const auto& e) { return !e.empty(); });
    // With two readings of which only the first has an E, an unjudged gauge gives an array of that
    // E and an empty text. If neither has one, the value is null.
    json["pitch_diameters"] = judged || anyE ? textsJson(pitchDiameters) : nlohmann::ordered_json();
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
    if (judged && inspection.evaluated)
        addEvaluationJson(json, inspection);
    // A gauge that could not be judged ends with the reason.
    if (inspection.refusal)
        json["message"] = inspection.message();
    return json;
}

nlohmann::ordered_json wireLimitsJson(const SheetRun& run) {
    // This test has to stay ahead of the loop, which dereferences the limits of each gauge without
    // checking them again.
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
    // A row has one cell for the rule, so the first judged gauge in index order answers for it. If
    // the first gauge was refused, the rule of the second is used.
    for (const auto& inspection : run.inspections) {
        if (inspection && inspection->verdict)
            return decisionRuleText(inspection->rule);
    }
    return {};
}

nlohmann::ordered_json sheetJson(const SheetRun& run) {
    const ThreadInputs& inputs = run.inputs;
    nlohmann::ordered_json json;
    // The library makes an object of this list only because each entry is a pair that begins with
    // a string. One entry of another shape would turn the whole value into an array.
    json["inputs"] = {
        {"diameter", shownText(inputs.diameter)}, {"pitch", shownText(inputs.pitch)},
        {"grade", shownText(inputs.grade)},       {"position", positionText(inputs.position)},
        {"wire", shownText(inputs.wire)},
    };
    json["standard"] = standardOf(inputs.diameter, inputs.pitch);
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // The fields are written for a stopped run as well, with whatever text the sheet holds for
    // them, so the set of keys does not depend on the outcome.
    for (Field field : threadcalc::kOutputFields)
        fields[std::string(threadcalc::fieldName(field))] = run.sheet.textRef(field);
    json["fields"] = std::move(fields);
    if (run.message())
        json["message"] = run.messageText();
    else
        json["message"] = nullptr;
    json["warnings"] = warningsJson(run);
    json["wire_limits"] = wireLimitsJson(run);
    // The inspection key is missing when nothing was measured, and within it a gauge that was not
    // measured is missing too. This differs from message and wire_limits, which are present and
    // null.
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
    // Two spaces of indent, and non-ASCII characters stay as UTF-8 instead of being escaped. The
    // strict handler throws on invalid UTF-8, so text from the input has to go through shownText
    // before it enters the object.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
}

} // namespace

void appendEchoedCsvCell(std::string& out, std::string_view text) {
    // A cell that a spreadsheet would take for a formula ("=HYPERLINK(...)", "@SUM(1+1)",
    // "+cmd|...") gets a leading apostrophe, which makes it text there. A number text such as
    // "-1.5" is a value, not a formula, and stays as it is.
    std::string guarded;
    // The test looks at the first character of the raw text, before any cleaning or quoting. For
    // example "=1+1" becomes "'=1+1".
    if (!text.empty() &&
        std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
        !threadcalc::isNumberText(text)) {
        guarded = "'";
        guarded += text;
        // From here on text is a view into guarded, which is why that string is declared outside
        // this block: it has to live until the cell is appended. Quoting comes last, so the
        // apostrophe ends up inside the quotes, where a CSV reader sees it as the first character
        // of the cell.
        text = guarded;
    }
    if (threadreport::needsCleaning(text))
        appendCsvCell(out, shownText(text));
    else
        appendCsvCell(out, text);
}

namespace {

// Appends the evaluation cell of one gauge; nothing where the gauge has no such number. Each cell
// is a number text, which needs no quotes, so it goes straight into the row.
void appendEvaluationCell(std::string& out, const threadcalc::Inspection& inspection,
                          EvaluationContent content, std::size_t line) {
    // The caller has already written the comma, so returning without output leaves an empty cell
    // and the later columns stay in place.
    if (!inspection.verdict)
        return;
    const auto& budget = inspection.budget;
    const bool fromM = !inspection.wireDiameter.empty();
    const bool U = inspection.rule.guarded() || budget;
    switch (content) {
    case EvaluationContent::U:
        if (U)
            out += threadcalc::applyPattern(inspection.rule.U, threadcalc::Pattern::TenThousands);
        return;
    case EvaluationContent::K:
        if (budget)
            threadreport::appendCoverageFactor(out, budget->k);
        return;
    case EvaluationContent::NuEff:
        if (budget)
            threadreport::appendDof(out, budget->nuEff);
        return;
    case EvaluationContent::Uc:
        if (budget)
            threadreport::appendMicrometres(out, budget->uc);
        return;
    case EvaluationContent::Line:
        // The budget line is picked by its position, unlike in JSON, where each line carries its
        // key. The column table and the lines of a budget must therefore keep the same order and
        // number.
        if (budget)
            threadreport::appendMicrometres(out, budget->lines[line].contribution);
        return;
    case EvaluationContent::LeadAngle:
        if (fromM)
            threadreport::appendMicrometres(out, inspection.leadAngleCorrection);
        return;
    case EvaluationContent::Deformation:
        if (fromM)
            threadreport::appendMicrometres(out, inspection.deformationCorrection);
        return;
    case EvaluationContent::WireDiameter:
        // No test is needed: the text is empty when the readings were not taken over a wire, which
        // gives an empty cell. The two cases below rely on empty texts in the same way.
        out += inspection.wireDiameter;
        return;
    case EvaluationContent::PlusU:
        out += inspection.pitchDiameterPlusU;
        return;
    case EvaluationContent::MinusU:
        out += inspection.pitchDiameterMinusU;
        return;
    }
}

// The row of the CSV layout, cell by cell as kCsvColumns lists them: the input cells, then the
// results of the run, or for a row refused before any calculation (no run) empty results and the
// refusal as its message. The echoed cells and the refusal, which hold what the input gave, are
// kept from being run as formulas; the core's own texts are written as they are.
void appendRow(std::string& out, const InputCells& cells, const SheetRun* run,
               std::string_view refusal, bool evaluated) {
    // The meaning of column.index depends on the content: a position in the input cells, the
    // number of an output field, or a gauge. It may only be used inside the case that it belongs
    // to.
    for (const CsvColumn& column : kCsvColumns) {
        // The first column is recognised by its address, which works only because the loop binds
        // by reference. With a copy, the row would begin with a comma.
        if (&column != &kCsvColumns.front())
            out += ',';
        // This and the next helper are functions so that nothing is looked up until a gauge column
        // asks for it. Evaluated here at once, they would dereference a null run for a refused
        // row, and for an output column they would use a field number as a gauge index.
        const auto& inspection = [&]() -> const std::optional<threadcalc::Inspection>& {
            return run->inspections[column.index];
        };
        const auto& wireLimits = [&]() -> const std::optional<threadcalc::LimitTexts>& {
            return run->wireLimits[column.index];
        };
        switch (column.content) {
        case CsvContent::Input:
            appendEchoedCsvCell(out, cells[column.index]);
            break;
        case CsvContent::Standard:
            // The standard needs only diameter and pitch, the first two cells, so a refused row
            // gets it as well.
            out += standardOf(cells[0], cells[1]);
            break;
        case CsvContent::Output:
            if (run)
                appendCsvCell(out, run->sheet.textRef(static_cast<Field>(column.index)));
            break;
        case CsvContent::Message:
            // The message of a run is only quoted where CSV needs it, while a refusal may repeat
            // what the input gave and so takes the guarded path.
            if (run)
                appendCsvCell(out, run->messageText());
            else
                appendEchoedCsvCell(out, refusal);
            break;
        case CsvContent::Warning:
            if (run)
                appendCsvCell(out, warningCell(*run));
            break;
        // Per gauge the mean E of its readings and its verdict, or why it has none; both empty
        // for a gauge that was not measured.
        case CsvContent::PitchDiameter:
            if (run && inspection())
                appendCsvCell(out, inspection()->pitchDiameter);
            break;
        case CsvContent::Verdict:
            if (run && inspection())
                appendCsvCell(out, inspection()->verdict
                                       ? threadcalc::verdictText(*inspection()->verdict)
                                       : inspection()->message());
            break;
        // Per gauge its M limits over the wire, empty where the wire cannot measure.
        case CsvContent::WireLimitMax:
            if (run && wireLimits())
                appendCsvCell(out, wireLimits()->max);
            break;
        case CsvContent::WireLimitMin:
            if (run && wireLimits())
                appendCsvCell(out, wireLimits()->min);
            break;
        case CsvContent::WireLimitWear:
            if (run && wireLimits())
                appendCsvCell(out, wireLimits()->wear);
            break;
        case CsvContent::DecisionRule:
            if (run)
                appendCsvCell(out, decisionRuleCell(*run));
            break;
        }
    }
    // The flag decides the width of the row and does not depend on whether there is a run. A
    // refused row gets one comma for each of these columns and nothing else, so it has as many
    // cells as the header.
    if (evaluated) {
        for (const EvaluationCsvColumn& column : evaluationCsvColumns()) {
            out += ',';
            // Two things can be absent, the run and the measurement of this gauge, so the pointer
            // is tested first and then the optional behind it.
            const auto* inspection = run ? &run->inspections[gaugeIndex(column.gauge)] : nullptr;
            if (inspection && *inspection)
                appendEvaluationCell(out, **inspection, column.content, column.line);
        }
    }
    out += '\n';
}

} // namespace

// Names have to match exactly, including case; anything else gives nothing, and the caller decides
// what to do about it.
std::optional<OutputFormat> formatFromText(std::string_view text) {
    for (const auto& [name, format] : kFormatNames) {
        if (text == name)
            return format;
    }
    return std::nullopt;
}

// Made for a single run: the CSV case writes its own header before the row, so calling this for
// several runs would repeat the header. For several rows, call appendCsvHeader once and then
// appendCsvRow for each run.
void appendRun(std::string& out, OutputFormat format, const SheetRun& run) {
    switch (format) {
    case OutputFormat::Text:
        threadreport::appendTextSheet(out, run.inputs, run.sheet, run.messageText(),
                                      run.warnings());
        threadreport::appendInspectionText(out, run.inspections);
        threadreport::appendUncertaintyText(out, run.inspections);
        break;
    case OutputFormat::Json:
        appendJson(out, run);
        break;
    case OutputFormat::Csv:
        appendCsvHeader(out, run.evaluated);
        appendCsvRow(out, run, run.evaluated);
        break;
    }
}

void appendJson(std::string& out, const SheetRun& run) {
    out += dumpJson(sheetJson(run));
    out += '\n';
}

void JsonArray::add(std::string& out, const SheetRun& run) {
    // The separator is written before an object instead of after it, so a run can go out without
    // knowing whether another follows. Two runs give "[", the first object, a comma, the second
    // object, and close then adds "]".
    out += m_empty ? "[\n  " : ",\n  ";
    m_empty = false;
    // Each line of the object one level deeper, as inside an array.
    for (char c : dumpJson(sheetJson(run))) {
        out += c;
        // A line break inside a string value is escaped by the dump, so a raw one here belongs to
        // the layout. The indent can't change a value.
        if (c == '\n')
            out += "  ";
    }
}

// Call this once, after the last add. If no run was added, the opening bracket has not been
// written yet, so both brackets come from here.
void JsonArray::close(std::string& out) const {
    out += m_empty ? "[]\n" : "\n]\n";
}

void SummaryTable::add(const SheetRun& run) {
    const ThreadInputs& inputs = run.inputs;
    const auto t = [&run](Field field) { return run.sheet.textRef(field); };
    // These 16 cells must keep the order of the 16 captions in appendTo; nothing else ties the two
    // lists together. The rows hold their own strings, so the run need not outlive this call.
    m_rows.push_back(
        {shownText(inputs.diameter), shownText(inputs.pitch),
         std::string(threadreport::standardCaption(standardOf(inputs.diameter, inputs.pitch))),
         shownText(inputs.wire), t(Field::m7), t(Field::m30), t(Field::EI), t(Field::m9),
         t(Field::m10), t(Field::EI1), t(Field::m18), t(Field::m25), t(Field::m20), t(Field::m27),
         std::string(run.messageText()), run.warnings().empty() ? "" : "*"});
    // Each warning is kept once, in order of first appearance. Three runs with the same warning
    // give three marked rows and a single line below the table.
    for (threadcalc::Warning warning : run.warnings()) {
        if (std::ranges::find(m_warnings, warning) == m_warnings.end())
            m_warnings.push_back(warning);
    }
}

void SummaryTable::appendTo(std::string& out) const {
    // The pitch diameters and three-wire values of the two gauges stand under the captions of the
    // window's gauge frame, the deviations of D2 and D1 beside their limits as in the window.
    threadreport::TextTable table;
    // The ten empty cells put the first caption over column 11 and the second over column 13,
    // where the go and not-go pairs begin in the row below. Inserting a column before them means
    // adding an empty cell here.
    table.addRow(
        {"", "", "", "", "", "", "", "", "", "", caption::kPitchDiameter, "", caption::kThreeWire});
    table.addRow({caption::kDiameter, caption::kPitch, caption::kStandard, caption::kActualWire,
                  caption::kPitchDiameterD2, caption::kUpperDeviation, caption::kLowerDeviation,
                  caption::kMinor, caption::kUpperDeviation, caption::kLowerDeviation,
                  caption::kGoGauge, caption::kNotGoGauge, caption::kGoGauge, caption::kNotGoGauge,
                  caption::kMessage, caption::kNote});
    // The table gets views into m_rows instead of copies. They stay valid because this method is
    // const and the table ends with it.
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

void appendCsvHeader(std::string& out, bool evaluated) {
    for (const CsvColumn& column : kCsvColumns) {
        if (&column != &kCsvColumns.front())
            out += ',';
        // Names are written without quoting, so a name in the column tables must not contain a
        // comma, a quote or a line break.
        out += column.name;
    }
    if (evaluated) {
        for (const EvaluationCsvColumn& column : evaluationCsvColumns()) {
            out += ',';
            out += column.name;
        }
    }
    out += '\n';
}

InputCells cellsOf(const ThreadInputs& inputs) {
    // The order is fixed by the users of these cells: the input columns pick them by index, and
    // appendRow takes the first two as diameter and pitch for the standard.
    return {inputs.diameter, inputs.pitch, inputs.grade, positionText(inputs.position),
            inputs.wire};
}

// The flag is the caller's and not taken from the run, because in a batch it has to match the
// header for each row, including a run that was not evaluated itself.
void appendCsvRow(std::string& out, const SheetRun& run, bool evaluated) {
    appendRow(out, cellsOf(run.inputs), &run, {}, evaluated);
}

void appendRefusedCsvRow(std::string& out, const InputCells& cells, std::string_view message,
                         bool evaluated) {
    // The null run is what marks a refused row: its result cells stay empty and the message cell
    // takes the refusal.
    appendRow(out, cells, nullptr, message, evaluated);
}

} // namespace threadsheet
