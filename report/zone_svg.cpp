/*
 * Writes a zone diagram, whose layout is already worked out, as a standalone SVG picture. SVG
 * paints later elements over earlier ones, so the order of the steps in zoneSvg matters: white
 * ground, grid, axes, zones, reading marks, and the labels last. Coordinates are rounded by one
 * helper, and the title, label and reading texts pass through another that cleans and escapes
 * them. Zones and readings also carry their values in data attributes, so that these can be read
 * without undoing the scale of the drawing.
 */
#include "report/zone_svg.h"

#include "number_text/number_text.h"
#include "report/markup.h"
#include "report/utf8.h"

#include <cmath>

namespace threadreport {

namespace {

using threadcalc::Rgb;
namespace colours = threadcalc::zone_colours;

// A coordinate to a hundredth of a unit, far below what a renderer shows.
std::string coordinate(double value) {
    // Scaling by 100 before rounding keeps two decimals: 12.3456 becomes 1234.56, then 1235, then
    // 12.35.
    return threadcalc::numberToText(std::round(value * 100.0) / 100.0);
}

std::string colour(Rgb rgb) {
    return "rgb(" + std::to_string(rgb.red) + "," + std::to_string(rgb.green) + "," +
           std::to_string(rgb.blue) + ")";
}

std::string escaped(std::string_view text) {
    // Both steps are needed: markupEscaped deals with the markup characters, while shownText
    // replaces control characters, most of which XML 1.0 does not allow even as entities.
    return markupEscaped(shownText(text));
}

void line(std::string& out, double x1, double y1, double x2, double y2, Rgb stroke,
          std::string_view extra = {}) {
    out += "<line x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) + "\" x2=\"" +
           coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\" stroke=\"" + colour(stroke) + "\"";
    out += extra;
    out += "/>\n";
}

std::string gaugeName(threadcalc::Gauge gauge) {
    return gauge == threadcalc::Gauge::Go ? "GO" : "NOTGO";
}

} // namespace

std::string zoneSvg(const threadcalc::ZoneDiagram& d, std::string_view title) {
    using threadcalc::LabelRole;
    using threadcalc::ZoneKind;
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox has the same size as the picture, so one unit of the diagram is one SVG pixel
    // and its coordinates are used unscaled.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           coordinate(d.width) + "\" height=\"" + coordinate(d.height) + "\" viewBox=\"0 0 " +
           coordinate(d.width) + " " + coordinate(d.height) + "\">\n";
    out += "<title>" + escaped(title) + "</title>\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + coordinate(d.width) + "\" height=\"" +
           coordinate(d.height) + "\" fill=\"white\"/>\n";

    out += "<g class=\"grid\">\n";
    // Ticks are values in micrometres, and each panel turns them into heights by its own scale.
    // The tick at exactly 0 takes the axis colour to stand out as the zero line.
    for (const threadcalc::ZonePanel& panel : d.panels) {
        for (double tick : panel.ticksUm)
            line(out, panel.gridLeft, panel.y(tick), panel.gridRight, panel.y(tick),
                 tick == 0 ? colours::kAxis : colours::kGrid);
    }
    out += "</g>\n";
    // A second loop, so that the vertical axes lie over the grid lines of all the panels and
    // outside the grid group.
    for (const threadcalc::ZonePanel& panel : d.panels)
        line(out, panel.axisX, panel.plotTop, panel.axisX, panel.plotBottom, colours::kAxis);

    for (const threadcalc::Zone& zone : d.zones) {
        const std::string data = " data-lower-um=\"" + threadcalc::micrometreText(zone.lowerUm) +
                                 "\" data-upper-um=\"" + threadcalc::micrometreText(zone.upperUm) +
                                 "\"";
        // A wear limit is a single value, so it is drawn as a dashed line at the top of its zone.
        // The continue keeps it from also being drawn as a rectangle.
        if (zone.kind == ZoneKind::WearLimit) {
            out += "<line id=\"" + zone.id + "\" class=\"zone wear\"" + data;
            out += " x1=\"" + coordinate(zone.left) + "\" y1=\"" + coordinate(zone.top) +
                   "\" x2=\"" + coordinate(zone.right) + "\" y2=\"" + coordinate(zone.top) +
                   "\" stroke=\"" + colour(colours::kWearLine) +
                   "\" stroke-width=\"2\" stroke-dasharray=\"4,2\"/>\n";
            continue;
        }
        // The id alone chooses the colours: "D2" gets those of the thread and any other zone those
        // of a gauge.
        const bool thread = zone.id == "D2";
        out += "<rect id=\"" + zone.id + "\" class=\"zone\"" + data;
        // y grows downwards in SVG, so the height is bottom minus top.
        out += " x=\"" + coordinate(zone.left) + "\" y=\"" + coordinate(zone.top) + "\" width=\"" +
               coordinate(zone.right - zone.left) + "\" height=\"" +
               coordinate(zone.bottom - zone.top) + "\" fill=\"" +
               colour(thread ? colours::kThreadFill : colours::kGaugeFill) + "\" stroke=\"" +
               colour(thread ? colours::kThreadEdge : colours::kGaugeEdge) + "\"/>\n";
    }

    for (const threadcalc::ReadingMark& mark : d.marks) {
        // Panel 0 goes by a fixed name and the others by their own id. The panel number is used as
        // an index unchecked, so it must lie within d.panels.
        const std::string view = mark.panel == 0 ? "overview" : d.panels[mark.panel].id;
        out += "<g class=\"reading\" data-view=\"" + view + "\" data-gauge=\"" +
               gaugeName(mark.gauge) + "\" data-um=\"" + threadcalc::micrometreText(mark.um) +
               "\" data-e-mm=\"" + escaped(mark.pitchDiameter) + "\">\n";
        // The bar is a vertical line with a short cap at each end, 2 units to either side: with
        // barX 50 the caps run from 48 to 52.
        if (mark.bar) {
            line(out, mark.barX, mark.barTop, mark.barX, mark.barBottom, colours::kReading);
            for (double end : {mark.barTop, mark.barBottom})
                line(out, mark.barX - 2, end, mark.barX + 2, end, colours::kReading);
        }
        // A filled triangle whose tip touches the reading and points left. With the mark at (100,
        // 40) and a size of 6, the corners are (100, 40), (106, 37) and (106, 43).
        out += "<path d=\"M " + coordinate(mark.x) + " " + coordinate(mark.y) + " L " +
               coordinate(mark.x + d.markSize) + " " + coordinate(mark.y - d.markSize / 2) + " L " +
               coordinate(mark.x + d.markSize) + " " + coordinate(mark.y + d.markSize / 2) +
               " Z\" fill=\"" + colour(colours::kReading) + "\"/>\n</g>\n";
    }

    // Font and colour are set once on the group, and the texts inside inherit them.
    out += "<g font-family=\"ThreadCalc Song, Noto Serif CJK SC, serif\" font-size=\"" +
           coordinate(d.fontSize) + "\" fill=\"" + colour(colours::kText) + "\">\n";
    for (const threadcalc::Label& label : d.labels) {
        const double centre = label.top + label.height / 2;
        // The leader comes before the white ground of its label, so that the ground covers any
        // part of it that runs under the text.
        if (label.hasLeader())
            line(out, label.anchorX, label.anchorY, label.leaderEndX, centre, colours::kLeader);
        // A white ground, so that no line runs through the text.
        out += "<rect x=\"" + coordinate(label.left) + "\" y=\"" + coordinate(label.top) +
               "\" width=\"" + coordinate(label.width) + "\" height=\"" + coordinate(label.height) +
               "\" fill=\"white\"/>\n";
        // A right-aligned text is placed by its right edge, which works only together with the
        // text-anchor "end" set below. Its drawn width then need not match label.width exactly.
        const double x = label.alignRight ? label.left + label.width : label.left;
        // dominant-baseline is SVG 1.1 but not kept by every renderer: the baseline is set from
        // the font size instead, a third of it below the centre.
        out +=
            "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(centre + d.fontSize / 3) + "\"";
        if (label.alignRight)
            out += " text-anchor=\"end\"";
        out += ">" + escaped(label.text) + "</text>\n";
    }
    out += "</g>\n</svg>\n";
    return out;
}

} // namespace threadreport
