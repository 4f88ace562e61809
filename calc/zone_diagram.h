#pragma once

// The tolerance-zone picture of a completed sheet, described once as data: the zones of the
// internal thread's pitch diameter and of the GO and NOT GO plugs, the measured readings as marks,
// and every label, with the places they are drawn at. The window paints it with QPainter (screen,
// print, PDF) and thread-sheet writes it as SVG; both draw exactly what is described here.
//
// Every number is in micrometres relative to the basic pitch diameter D2 as the sheet shows it
// (m7, such as 9.026), rounded to 0.1 µm. The picture has a fixed size in picture units; a
// painter scales it as a whole. A vertical position is linear in its micrometres.

#include "calc/colour.h"
#include "calc/inspection.h"
#include "calc/result_sheet.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace threadcalc {

enum class ZoneKind {
    Band,      // a zone from lower to upper
    WearLimit, // a single limit drawn as a line: lower == upper
};

// One scale of the picture: the overview of every zone, or the view of one measured gauge on a
// scale fitted to its own zone and readings. Its axis stands at axisX; topUm is drawn at plotTop
// and bottomUm at plotBottom.
struct ZonePanel {
    std::string id;  // "overview", "GO", "NOTGO"
    double left = 0; // horizontal extent, picture units
    double right = 0;
    double axisX = 0;
    double plotTop = 0;
    double plotBottom = 0;
    double topUm = 0;
    double bottomUm = 0;
    // A grid line across the panel at each tick, from gridLeft to gridRight.
    double gridLeft = 0;
    double gridRight = 0;
    std::vector<double> ticksUm;

    // The vertical picture position of a value in micrometres, on this panel's scale.
    double y(double um) const;
};

// Zones, marks and labels carry their places in picture units; their micrometres say what they
// stand for.
struct Zone {
    // "D2", "GO-new", "GO-wear", "NOTGO-new", "NOTGO-wear" in the overview; "view-GO-new" and so
    // on in a gauge's view.
    std::string id;
    std::size_t panel = 0; // index into ZoneDiagram::panels
    ZoneKind kind = ZoneKind::Band;
    double lowerUm = 0;
    double upperUm = 0;
    double left = 0; // horizontal extent, picture units
    double right = 0;
    double top = 0; // the upper limit's position, and the lower one's; equal for a wear limit
    double bottom = 0;
};

struct ReadingMark {
    Gauge gauge = Gauge::Go;
    std::size_t panel = 0;
    double um = 0;
    std::string pitchDiameter; // E in mm as the inspection gives it, such as "9.0410"
    // The tip of the mark, picture units: a triangle that points left at (x, y), markSize wide
    // and as high. A reading beyond a gauge view's scale sits at the end of the plot it lies
    // beyond; its label still gives its E.
    double x = 0;
    double y = 0;
    bool offScale = false;
    // With an uncertainty: a bar of ±U at barX, from barTop to barBottom (limited to the plot).
    bool bar = false;
    double barX = 0;
    double barTop = 0;
    double barBottom = 0;
};

enum class LabelRole {
    Limit,   // the value of a zone's limit, joined to it by a leader line
    Reading, // the E of a reading in a gauge's view, joined to its mark by a leader line
    Tick,    // a value of the axis
    Caption, // a heading above a column, or the axis' unit
};

struct Label {
    std::string text;
    LabelRole role = LabelRole::Limit;
    double anchorY = 0;    // where the labelled value lies (Limit, Reading, Tick)
    double anchorX = 0;    // where its leader line starts (Limit, Reading)
    double leaderEndX = 0; // where the leader line ends, at the box' middle height
    // The box the text is drawn in, picture units, on a white ground, so that no line runs
    // through a text; its text is vertically centred. Two label boxes never overlap, and the
    // painted text stays inside its box.
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool alignRight = false;

    bool hasLeader() const { return role == LabelRole::Limit || role == LabelRole::Reading; }
};

struct ZoneDiagram {
    // The picture's size, picture units: the overview, then a view for each measured gauge to
    // its right.
    double width = 0;
    double height = 0;
    // The text size the labels are laid out for, picture units.
    double fontSize = 0;
    double markSize = 0;
    std::vector<ZonePanel> panels; // the overview first
    std::vector<Zone> zones;
    std::vector<ReadingMark> marks;
    std::vector<Label> labels;

    const ZonePanel& overview() const { return panels.front(); }
};

// The colours every painter uses.

namespace zone_colours {
inline constexpr Rgb kThreadFill{214, 228, 245};
inline constexpr Rgb kThreadEdge{50, 90, 150};
inline constexpr Rgb kGaugeFill{200, 235, 200};
inline constexpr Rgb kGaugeEdge{30, 120, 30};
inline constexpr Rgb kWearLine{190, 110, 0}; // drawn dashed
inline constexpr Rgb kReading{200, 0, 0};
inline constexpr Rgb kAxis{0, 0, 0};
inline constexpr Rgb kGrid{225, 225, 225};
inline constexpr Rgb kLeader{128, 128, 128};
inline constexpr Rgb kText{0, 0, 0};
} // namespace zone_colours

// The pitch diameters E of the readings of both gauges, as four-decimal number texts in mm, and
// the expanded uncertainty U of each gauge's decision rule in mm (0: no bars).
struct ZoneReadings {
    std::span<const std::string> go;
    std::span<const std::string> notGo;
    double goU = 0;
    double notGoU = 0;
};

// The picture of the sheet's limits with the readings marked. Nothing when the sheet holds no
// completed calculation (m7, EI, m30 or a gauge limit is no number text). Readings that are no
// number text, or lie beyond what the sheet can show (withinReadingRange), are left out, so that
// the scale stays finite: each axis holds at most 15 ticks whatever the readings. A gauge with a
// reading left gets a view of its own: its new and wear limits and each reading with its E.
std::optional<ZoneDiagram> zoneDiagram(const ResultSheet& sheet, const ZoneReadings& readings);

// A number of micrometres as the labels and the SVG attributes write it: 0.1 µm resolution, no
// trailing ".0", "-" for negatives ("17.5", "-5.5", "180").
std::string micrometreText(double um);

} // namespace threadcalc
