/*
 * Turns a sheet into plain input texts and back, names the thread they describe, and runs the
 * calculation on them. A fresh run goes through reset, opening state, typed texts and position
 * before calculate reads the sheet.
 */
#include "calc/thread_inputs.h"

#include "number_text/number_text.h"

namespace threadcalc {

ThreadInputs inputsOf(const ResultSheet& sheet) {
    return {sheet.text(Field::txta), sheet.text(Field::txtb), sheet.text(Field::Combo4),
            sheet.position(), sheet.text(Field::txtd02)};
}

std::string designationOf(const ThreadInputs& inputs) {
    return designationOf(inputs.diameter, inputs.pitch, inputs.grade,
                         positionText(inputs.position));
}

std::string designationOf(std::string_view diameter, std::string_view pitch, std::string_view grade,
                          std::string_view position) {
    // Empty parts keep their separators: "", "", "6" and "H" give "M×-6H".
    std::string text = "M";
    text += trimBlanks(diameter);
    text += "×";
    text += trimBlanks(pitch);
    text += "-";
    text += trimBlanks(grade);
    text += position;
    return text;
}

void enterInputs(MemorySheet& sheet, const ThreadInputs& inputs) {
    openSheet(sheet);
    sheet.setText(Field::txta, inputs.diameter);
    sheet.setText(Field::txtb, inputs.pitch);
    sheet.setText(Field::Combo4, inputs.grade);
    sheet.setText(Field::txtd02, inputs.wire);
    sheet.setPosition(inputs.position);
}

CalculatedSheet calculateFresh(const ThreadInputs& inputs) {
    CalculatedSheet calculated;
    calculated.outcome = calculateFresh(inputs, calculated.sheet);
    return calculated;
}

CalcOutcome calculateFresh(const ThreadInputs& inputs, MemorySheet& sheet) {
    // enterInputs leaves the outputs alone, so without this reset the results of an earlier run
    // could remain on a reused sheet.
    sheet.reset();
    enterInputs(sheet, inputs);
    return calculate(sheet);
}

} // namespace threadcalc
