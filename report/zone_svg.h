#pragma once

// The tolerance-zone picture as an SVG 1.1 document: the same zones, marks and labels at the
// same places as the window paints them, in the picture's own units. Each zone is an element
// with its id (in a gauge's view "view-GO-new" and so on) and the attributes data-lower-um and
// data-upper-um; each reading, in the overview and again in its gauge's view, a group of class
// "reading" with data-view ("overview", "GO" or "NOTGO"), data-gauge ("GO" or "NOTGO"), data-um
// and data-e-mm, its E in mm as the inspection gives it.

#include "calc/zone_diagram.h"

#include <string>
#include <string_view>

namespace threadreport {

// The document, with `title` (such as "公差带图 M10×1.5-6H") as its title element; the title is
// shown by the rule of shownText and escaped for XML.
std::string zoneSvg(const threadcalc::ZoneDiagram& diagram, std::string_view title);

} // namespace threadreport
