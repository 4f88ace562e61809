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

// Appends the block, or nothing when no gauge was judged: per judged gauge what was measured, the
// pitch diameter E it gives, the new gauge's range min~max, the wear limit and the verdict. A
// verdict from M over wires that cannot measure the thread points to the warning at the end of
// the sheet. The measurement is shown by the rule of shownText ("report/utf8.h").
void appendInspectionText(std::string& out, const GaugeInspections& inspections);

} // namespace threadreport
