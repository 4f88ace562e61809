#pragma once

// What a change of a field's text sets off, the same for every sheet: the wire-size helper
// (m1 -> m2) and the rounding of the end lengths tl2 and zl2 to whole millimetres.

#include "calc/fields.h"
#include "calc/result_sheet.h"
#include "tables/measuring_wires.h" // the listed wires, and theoreticalWireText for m2

#include <string>
#include <string_view>

namespace threadcalc {

// Runs the rule of a field whose text has just changed; fields without a rule are left alone.
void applyFieldRule(ResultSheet& sheet, Field changed);

// The opening state of the window's inputs: grade "6", wire "0.118", the first of the listed
// measuring wires, and position H. The command line gives these to inputs that were left out.
inline constexpr std::string_view kOpeningGrade = "6";
inline constexpr std::string_view kOpeningWire = kMeasuringWires.front();
inline constexpr Position kOpeningPosition = Position::H;
void openSheet(ResultSheet& sheet);

// Empties the 47 outputs in the clear order; inputs and the helper fields are not touched.
void clearSheet(ResultSheet& sheet);

} // namespace threadcalc
