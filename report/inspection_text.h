#pragma once

// The judged gauges as text for a person: the block "螺纹规检验" that follows the text sheet.

#include "calc/inspection.h"

#include <array>
#include <optional>
#include <string>

namespace threadreport {

// The inspections of the GO and the NOT GO gauge, in this order; nothing for a gauge that was
// not judged.
using GaugeInspections = std::array<std::optional<threadcalc::Inspection>, 2>;

// Appends the block, or nothing when no gauge was judged: per measured gauge a line for each
// reading with its E and its own verdict, and a closing line with the mean E, the new gauge's
// range min~max, the wear limit, the gauge's verdict and the decision rule. A gauge of one reading
// takes one line, and one that could not be judged shows the reason where its verdict would be.
// The readings are shown by the rule of shownText ("report/utf8.h").
void appendInspectionText(std::string& out, const GaugeInspections& inspections);

} // namespace threadreport
