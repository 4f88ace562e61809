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

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace threadcalc {

enum class ZoneKind {
    Band,      // a zone from lower to upper
    WearLimit, // a single limit drawn as a line: lower == upper
};

struct Zone {
    std::string id; // "D2", "GO-new", "GO-wear", "NOTGO-new", "NOTGO-wear"
    ZoneKind kind = ZoneKind::Band;
    double lowerUm = 0;
    double upperUm = 0;
    double left = 0; // horizontal extent, picture units
    double right = 0;
};

struct ReadingMark {
    Gauge gauge = Gauge::Go;
    double um = 0;
    // The tip of the mark, picture units: a triangle that points left at (x, y(um)), markSize
    // wide and as high.
    double x = 0;
};

enum class LabelRole {
    Limit,   // the value of a zone's limit, joined to it by a leader line
    Tick,    // a value of the axis
    Caption, // a heading above a column, or the axis' unit
};

struct Label {
    std::string text;
    LabelRole role = LabelRole::Limit;
    double anchorY = 0; // where the labelled value lies (Limit, Tick)
    double anchorX = 0; // where its leader line starts (Limit)
    // The box the text is drawn in, picture units; its text is left-aligned and vertically
    // centred. Two label boxes never overlap.
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool alignRight = false; // ticks stand right-aligned beside the axis
};

struct ZoneDiagram {
    // The picture's size, picture units.
    double width = 0;
    double height = 0;
    // The vertical axis: axisTopUm is drawn at plotTop and axisBottomUm at plotBottom.
    double axisX = 0;
    double plotTop = 0;
    double plotBottom = 0;
    double axisTopUm = 0;
    double axisBottomUm = 0;
    // The text size the labels are laid out for, picture units.
    double fontSize = 0;
    double markSize = 0;
    std::vector<double> ticksUm;
    std::vector<Zone> zones;
    std::vector<ReadingMark> marks;
    std::vector<Label> labels;

    // The vertical picture position of a value in micrometres.
    double y(double um) const;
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

// The pitch diameters E of the readings of both gauges, as four-decimal number texts in mm.
struct ZoneReadings {
    std::span<const std::string> go;
    std::span<const std::string> notGo;
};

// The picture of the sheet's limits with the readings marked. Nothing when the sheet holds no
// completed calculation (m7, EI, m30 or a gauge limit is no number text). Readings that are no
// number text, or lie beyond what the sheet can show (withinReadingRange), are left out, so that
// the scale stays finite: the axis holds at most 15 ticks whatever the readings.
std::optional<ZoneDiagram> zoneDiagram(const ResultSheet& sheet, const ZoneReadings& readings);

// A number of micrometres as the labels and the SVG attributes write it: 0.1 µm resolution, no
// trailing ".0", "-" for negatives ("17.5", "-5.5", "180").
std::string micrometreText(double um);

} // namespace threadcalc
