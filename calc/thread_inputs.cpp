/*
 * Carries the typed texts between a sheet and a ThreadInputs, writes a thread's designation from
 * them, and runs the calculation on a sheet that is cleared and filled first. Both forms of
 * calculateFresh take the same path: reset, enterInputs, calculate.
 */
#include "calc/thread_inputs.h"

#include "number_text/number_text.h"

namespace threadcalc {

ThreadInputs inputsOf(const ResultSheet& sheet) {
    return {sheet.text(Field::txta), sheet.text(Field::txtb), sheet.text(Field::Combo4),
            sheet.position(), sheet.text(Field::txtd02)};
}

std::string designationOf(const ThreadInputs& inputs, const DesignationStyle& style) {
    return designationOf(inputs.diameter, inputs.pitch, inputs.grade, positionText(inputs.position),
                         style);
}

std::string designationOf(std::string_view diameter, std::string_view pitch, std::string_view grade,
                          std::string_view position, const DesignationStyle& style) {
    const auto number = [&style](std::string_view text) {
        // Only diameter and pitch follow this choice; the grade is trimmed in either style and the
        // position is appended as it stands.
        return style.shortestNumbers ? shortestText(text) : std::string(trimBlanks(text));
    };
    std::string text = "M";
    text += number(diameter);
    text += style.times;
    text += number(pitch);
    if (style.tolerance) {
        text += "-";
        text += trimBlanks(grade);
        text += position;
    }
    return text;
}

void enterInputs(MemorySheet& sheet, const ThreadInputs& inputs) {
    // Has to come before the texts, since the opening state would replace those already entered.
    openSheet(sheet);
    sheet.setText(Field::txta, inputs.diameter);
    sheet.setText(Field::txtb, inputs.pitch);
    sheet.setText(Field::Combo4, inputs.grade);
    sheet.setText(Field::txtd02, inputs.wire);
    sheet.setPosition(inputs.position);
}

CompletedRun calculateFresh(const ThreadInputs& inputs) {
    CompletedRun run{inputs, {}, {}};
    run.outcome = calculateFresh(inputs, run.sheet);
    return run;
}

CalcOutcome calculateFresh(const ThreadInputs& inputs, MemorySheet& sheet) {
    // enterInputs leaves the outputs alone, so without this reset the results of an earlier run
    // would remain.
    sheet.reset();
    enterInputs(sheet, inputs);
    return calculate(sheet);
}

} // namespace threadcalc
