/*
 * Flattens the judged gauges into rows of owned strings and then prints them as one aligned table.
 * Rows are collected first because the heading and the table are written only if at least one
 * gauge was judged. TextTable keeps views, not copies, so the finished rows must stay unchanged
 * until the table has been appended.
 */
#include "report/inspection_text.h"

#include "report/captions.h"
#include "report/text_table.h"
#include "report/utf8.h"

#include <string_view>
#include <vector>

namespace threadreport {

namespace caption = threadcalc::caption;

namespace {

// 螺通规 or 螺止规, as the text sheet heads its gauge columns.
std::string_view sheetGaugeCaption(threadcalc::Gauge gauge) {
    return gauge == threadcalc::Gauge::Go ? caption::kGoGauge : caption::kNotGoGauge;
}

std::string_view verdictOrNothing(const std::optional<threadcalc::Verdict>& verdict) {
    return verdict ? threadcalc::verdictText(*verdict) : std::string_view();
}

} // namespace

void appendInspectionText(std::string& out, const GaugeInspections& inspections) {
    std::vector<std::array<std::string, 7>> rows;
    for (const auto& inspection : inspections) {
        if (!inspection)
            continue;
        const std::string kind = inspection->as == threadcalc::MeasuredAs::ThreeWire ? "M " : "E ";
        const threadcalc::LimitTexts& limits = inspection->limits.pitchDiameter;
        const std::string range = limits.min + "~" + limits.max;
        // A gauge without a verdict shows its message in this column, and its rule cell then stays
        // empty.
        const std::string verdict(inspection->verdict
                                      ? threadcalc::verdictText(*inspection->verdict)
                                      : inspection->message());
        const std::string rule =
            inspection->verdict ? threadcalc::decisionRuleText(inspection->rule) : "";
        std::string gauge(sheetGaugeCaption(inspection->gauge));
        const auto& readings = inspection->readings;
        if (readings.size() == 1) {
            rows.push_back({std::move(gauge), kind + shownText(readings.front().text),
                            inspection->pitchDiameter, range, limits.wear, verdict, rule});
            continue;
        }
        // The gauge caption goes into the first row only: it is moved out there, and clear() gives
        // the moved-from string a defined empty value for the rows that follow. With no readings
        // the loop is skipped and the mean row carries the caption.
        for (const threadcalc::Reading& reading : readings) {
            rows.push_back({std::move(gauge), kind + shownText(reading.text), reading.pitchDiameter,
                            "", "", std::string(verdictOrNothing(reading.verdict)), ""});
            gauge.clear();
        }
        rows.push_back({std::move(gauge), std::string(caption::kMean), inspection->pitchDiameter,
                        range, limits.wear, verdict, rule});
    }
    if (rows.empty())
        return;
    TextTable table;
    table.addRow({"", caption::kMeasured, caption::kPitchDiameterE, caption::kNewRange,
                  caption::kWearLimit, caption::kVerdict, caption::kDecisionRule});
    // The cells view the strings in rows, which outlives the table.
    for (const auto& row : rows)
        table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
    out += '\n';
    out += caption::kInspection;
    out += '\n';
    table.appendTo(out);
}

} // namespace threadreport
