/*
 * Reads and rewrites field texts through the sheet alone, keeping no state of its own.
 */
#include "calc/field_rules.h"

#include "number_text/number_text.h"
#include "tables/measuring_wires.h"

namespace threadcalc {

void applyFieldRule(ResultSheet& sheet, Field changed) {
    switch (changed) {
    case Field::m1:
        // m2 has no case here, so writing it sets off no further rule.
        sheet.setText(Field::m2, theoreticalWireText(sheet.text(Field::m1)));
        break;
    case Field::tl2:
    case Field::zl2:
        // Rewriting an already whole number changes nothing and so ends the chain.
        sheet.setText(changed, applyPattern(sheet.text(changed), Pattern::Whole));
        break;
    default:
        break;
    }
}

// Sets texts only; kOpeningPosition is not applied here.
void openSheet(ResultSheet& sheet) {
    sheet.setText(Field::Combo4, kOpeningGrade);
    sheet.setText(Field::txtd02, kOpeningWire);
}

void clearSheet(ResultSheet& sheet) {
    // A static_assert in fields.cpp ensures this order misses no output.
    for (Field field : kClearOrder)
        sheet.setText(field, "");
}

} // namespace threadcalc
