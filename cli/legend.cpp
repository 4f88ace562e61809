/*
 * Builds a tab-separated table by walking the column tables and appending one line per entry to
 * the caller's string, which is neither cleared nor checked. The four-text appendLine writes every
 * line; the overload and the helpers for evaluation and setup columns only put its texts together
 * first. The order of the loops in appendLegend is the order of the lines, so moving one breaks
 * the match with the CSV column numbers.
 */
#include "cli/legend.h"

#include "calc/captions.h"
#include "calc/measurement_setup.h"
#include "calc/output_table.h"
#include "calc/uncertainty_messages.h"
#include "cli/columns.h"

#include <string_view>

namespace threadsheet {

namespace {

// Ends the meaning of every column of the uncertainty evaluation: the CSV output has them only
// when the run or the batch was given a measurement setup, and a U alone is none.
constexpr std::string_view kOnlyWithSetup =
    "；只在给出测量设置（--decision 等选项或批量文件中同名的列，--uncertainty 不算）时有此列";

// Ends the meaning of a setup input as a batch column.
constexpr std::string_view kCellOrOption = "；批量文件中可选的列，空单元格取选项 ";

// Nothing is escaped, so a tab or line break inside a text would shift the fields. An empty unit
// still leaves the third tab, as in "name<TAB>caption<TAB>meaning<TAB>".
void appendLine(std::string& out, std::string_view name, std::string_view caption,
                std::string_view meaning, std::string_view unit) {
    for (std::string_view cell : {name, caption, meaning}) {
        out += cell;
        out += '\t';
    }
    out += unit;
    out += '\n';
}

void appendLine(std::string& out, const ColumnSpec& column) {
    appendLine(out, column.name, column.caption, column.meaning, column.unit);
}

void appendEvaluationLine(std::string& out, const EvaluationCsvColumn& column) {
    std::string caption(column.gauge == threadcalc::Gauge::Go ? threadcalc::caption::kGoGauge
                                                              : threadcalc::caption::kNotGoGauge);
    std::string meaning;
    if (column.content == EvaluationContent::Line) {
        // The index column.line is read only for a budget line; the unit below comes from
        // column.column in both cases, so that pointer must be set here too.
        const threadcalc::BudgetQuantity quantity = threadcalc::kBudgetQuantities[column.line];
        const std::string_view line = threadcalc::caption::budgetCaption(quantity);
        caption += "不确定度分量：";
        caption += line;
        meaning = "不确定度评定中“" + std::string(line) + "”一项的贡献（标准不确定度乘灵敏系数）：";
        meaning += threadcalc::caption::budgetMeaning(quantity);
        meaning += "，四位小数，未给出的输入为0；没有不确定度评定时为空";
    } else {
        caption += column.column->caption;
        meaning = column.column->meaning;
    }
    meaning += kOnlyWithSetup;
    appendLine(out, column.name, caption, meaning, column.column->unit);
}

void appendSetupLine(std::string& out, threadcalc::SetupInput input) {
    std::string meaning(threadcalc::caption::setupInputMeaning(input));
    // The same meaning serves as the option's help text, so the batch remark goes onto a copy. It
    // ends in a blank for the option name to follow.
    meaning += kCellOrOption;
    meaning += threadcalc::inputName(input, threadcalc::InputNaming::Option);
    appendLine(out, threadcalc::setupInputName(input),
               threadcalc::caption::setupInputCaption(input), meaning,
               threadcalc::caption::setupInputUnit(input));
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
    for (const EvaluationCsvColumn& column : evaluationCsvColumns())
        appendEvaluationLine(out, column);
    // The CSV output columns end above; a batch input column placed earlier would shift their
    // numbers.
    for (const MeasurementColumn& column : kMeasurementColumns)
        appendLine(out, column.spec);
    appendLine(out, kUncertaintyColumn);
    for (threadcalc::SetupInput input : threadcalc::kSetupInputs)
        appendSetupLine(out, input);
}

} // namespace threadsheet
