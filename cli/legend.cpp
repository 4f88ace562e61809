/*
 * Builds the column legend as tab-separated text by walking the column tables in a fixed order.
 * Both forms of appendLine end in the same four-cell layout, so lines from different tables look
 * alike. Reordering the loops in appendLegend changes which line describes which column.
 */
#include "cli/legend.h"

#include "calc/output_table.h"
#include "cli/columns.h"

#include <string_view>

namespace threadsheet {

namespace {

void appendLine(std::string& out, std::string_view name, std::string_view caption,
                std::string_view meaning, std::string_view unit) {
    for (std::string_view cell : {name, caption, meaning}) {
        out += cell;
        out += '\t';
    }
    // The unit follows the third tab, so an empty unit still leaves its cell in place.
    out += unit;
    out += '\n';
}

void appendLine(std::string& out, const ColumnSpec& column) {
    appendLine(out, column.name, column.caption, column.meaning, column.unit);
}

} // namespace

void appendLegend(std::string& out) {
    for (const threadcalc::InputSpec& input : threadcalc::kInputLegend)
        appendLine(out, input.name, input.caption, input.meaning, input.unit);
    appendLine(out, kStandardColumn);
    for (const threadcalc::OutputSpec& output : threadcalc::kOutputs)
        appendLine(out, output.name, output.caption, output.meaning, output.unit);
    for (const TrailingColumn& column : kTrailingColumns)
        appendLine(out, column.spec);
    for (const MeasurementColumn& column : kMeasurementColumns)
        appendLine(out, column.spec);
    appendLine(out, kUncertaintyColumn);
}

} // namespace threadsheet
