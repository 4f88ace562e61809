#include "report/inspection_text.h"

#include "report/captions.h"
#include "report/text_table.h"
#include "report/utf8.h"

#include <string_view>
#include <vector>

namespace threadreport {

namespace caption = threadcalc::caption;

namespace {

std::string_view gaugeCaption(threadcalc::Gauge gauge) {
    return gauge == threadcalc::Gauge::Go ? caption::kGoGauge : caption::kNotGoGauge;
}

} // namespace

void appendInspectionText(std::string& out, const GaugeInspections& inspections) {
    std::vector<std::array<std::string, 6>> rows;
    for (const auto& inspection : inspections) {
        if (!inspection)
            continue;
        const bool fromM = inspection->as == threadcalc::MeasuredAs::ThreeWire;
        std::string verdict(inspection->verdict ? threadcalc::verdictText(*inspection->verdict)
                                                : inspection->message);
        if (inspection->wireWarning)
            verdict += caption::kSeeNote;
        rows.push_back({std::string(gaugeCaption(inspection->gauge)),
                        (fromM ? "M " : "E ") + shownText(inspection->measured),
                        inspection->pitchDiameter,
                        inspection->limits.min + "~" + inspection->limits.max,
                        inspection->limits.wear, std::move(verdict)});
    }
    if (rows.empty())
        return;
    TextTable table;
    table.addRow({"", caption::kMeasured, caption::kPitchDiameterE, caption::kNewRange,
                  caption::kWearLimit, caption::kVerdict});
    for (const auto& row : rows)
        table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
    out += '\n';
    out += caption::kInspection;
    out += '\n';
    table.appendTo(out);
}

} // namespace threadreport
