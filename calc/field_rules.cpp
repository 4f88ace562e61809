#include "calc/field_rules.h"

#include "calc/number_text.h"
#include "tables/measuring_wires.h"

#include <cmath>

namespace threadcalc {

namespace {

// Half of the 60 degree flank angle in radians, with pi taken as 3.1415 as the helper always has.
const double kHalfFlankCosine = std::cos((60.0 / 2.0) * 3.1415 / 180.0);

} // namespace

static_assert(kOpeningWire == kMeasuringWires.front(), "the opening wire is the first listed wire");

std::string theoreticalWireText(std::string_view pitchText) {
    const auto pitch = textToNumber(pitchText);
    if (!pitch)
        return {};
    const double wire = *pitch / (2.0 * kHalfFlankCosine);
    return applyPattern(numberToText(wire), Pattern::Thousandths);
}

void applyFieldRule(ResultSheet& sheet, Field changed) {
    switch (changed) {
    case Field::m1:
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

void openSheet(ResultSheet& sheet) {
    sheet.setText(Field::Combo4, kOpeningGrade);
    sheet.setText(Field::txtd02, kOpeningWire);
}

void clearSheet(ResultSheet& sheet) {
    for (Field field : kClearOrder)
        sheet.setText(field, "");
}

} // namespace threadcalc
