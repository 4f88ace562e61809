#include "calc/zone_diagram.h"

#include "calc/captions.h"
#include "number_text/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace threadcalc {

namespace {

// The picture's frame, picture units (a unit is a pixel at 96 dpi on the screen).
constexpr double kOverviewWidth = 440;
constexpr double kGaugeViewWidth = 232;
constexpr double kHeight = 300;
constexpr double kFontSize = 10;
constexpr double kLabelHeight = 13;
// The least room between two label boxes of a column, so that their texts do not crowd.
constexpr double kLabelGap = 3;
constexpr double kMarkSize = 7;
constexpr double kCaptionTop = 4;
constexpr double kColumnCaptionTop = 22;
constexpr double kCaptionHeight = 14;
constexpr double kPlotTop = 44;
constexpr double kPlotBottom = 284;
// No label box reaches above this line (the column captions) or below the picture's bottom.
constexpr double kLabelsTop = kColumnCaptionTop + kCaptionHeight + 1;
constexpr double kLabelsBottom = kHeight - 2;
// The labels a column holds at most.
constexpr std::size_t kColumnLabels =
    static_cast<std::size_t>((kLabelsBottom - kLabelsTop + kLabelGap) / (kLabelHeight + kLabelGap));
constexpr double kAxisX = 52;
constexpr double kTickLabelLeft = 2;
constexpr double kTickLabelWidth = 44;
// The smallest distance of two ticks: room for a label and a gap.
constexpr double kTickSpacing = 18;
// Ticks at least kTickSpacing apart fit the plot's height this many times at most, with one to
// spare for the rounding of their positions.
constexpr int kMostTicks = static_cast<int>((kPlotBottom - kPlotTop) / kTickSpacing) + 2;

// A zone column: the zone's extent and the room for its limit labels to its right.
struct Column {
    double left;
    double right;
    double labelLeft;
    double labelWidth;
};

constexpr Column kThreadColumn{66, 146, 152, 50};
constexpr Column kGoColumn{206, 256, 262, 58};
constexpr Column kNotGoColumn{326, 376, 382, 56};

// A gauge's view, from its left edge: tick labels, the axis, the limit labels (right-aligned,
// left of the zone), the zone, the marks with their bars side by side, the readings' labels.
constexpr double kViewTickLabelLeft = 2;
constexpr double kViewTickLabelWidth = 32;
constexpr double kViewAxisX = 38;
constexpr double kViewLimitLabelLeft = 42;
constexpr double kViewLimitLabelWidth = 52;
constexpr double kViewZoneLeft = 100;
constexpr double kViewZoneRight = 128;
constexpr double kViewMarkLeft = 131;
constexpr int kViewMarksSideBySide = 3;
constexpr double kViewMarkStep = kMarkSize + 6; // a mark, its bar and a gap
constexpr double kViewReadingLabelLeft = 172;
constexpr double kViewReadingLabelWidth = 58;
// A view's scale reaches this many times its zone's height beyond the zone at most; a reading
// farther off sits at the end of the plot, so that the zone keeps its size.
constexpr double kViewReach = 2;

// A length in mm relative to the basic pitch diameter, in µm at 0.1 µm resolution.
double relativeUm(double mm, double basicMm) {
    return std::round((mm - basicMm) * 10000.0) / 10.0;
}

// The signed value text of a limit label: "+17.5", "0", "-5.5".
std::string signedText(double um) {
    std::string text = micrometreText(um);
    return um > 0 ? "+" + text : text;
}

// The step of the axis' ticks: 1, 2 or 5 times a power of ten, the smallest with kTickSpacing
// between two ticks. Nothing when no step of a finite size leaves that room, on a scale so
// compressed that a micrometre takes no picture units at all.
std::optional<double> tickStep(double unitsPerUm) {
    for (double power = 0.1; std::isfinite(power); power *= 10) {
        for (double factor : {1.0, 2.0, 5.0}) {
            if (factor * power * unitsPerUm >= kTickSpacing)
                return factor * power;
        }
    }
    return std::nullopt;
}

// Places the labels of one column, each as near its anchor as it can stand: sorted from the top,
// each pushed below the one above it, then the lowest pulled back above the bottom and the
// others with it, then the highest held below the top. A label that would sit on the zero line
// at `zeroY` stands just below it instead. A column holds at most kColumnLabels, so the passes
// end with no two boxes overlapping and kLabelGap between them.
void layOutColumn(std::vector<Label>& labels, double zeroY) {
    std::stable_sort(labels.begin(), labels.end(),
                     [](const Label& a, const Label& b) { return a.anchorY < b.anchorY; });
    const double half = kLabelHeight / 2;
    const double pitch = kLabelHeight + kLabelGap;
    const auto place = [&](bool above) {
        std::vector<double> centre;
        for (const Label& label : labels) {
            const bool onZero = std::abs(label.anchorY - zeroY) < half + 1;
            centre.push_back(!onZero ? label.anchorY : above ? zeroY - half - 2 : zeroY + half + 2);
        }
        const auto down = [&] {
            for (std::size_t i = 0; i < centre.size(); ++i) {
                centre[i] = std::max(centre[i], kLabelsTop + half);
                if (i > 0)
                    centre[i] = std::max(centre[i], centre[i - 1] + pitch);
            }
        };
        const auto up = [&] {
            for (std::size_t i = centre.size(); i-- > 0;) {
                centre[i] = std::min(centre[i], kLabelsBottom - half);
                if (i + 1 < centre.size())
                    centre[i] = std::min(centre[i], centre[i + 1] - pitch);
            }
        };
        if (above) {
            up();
            down();
        } else {
            down();
            up();
        }
        return centre;
    };
    std::vector<double> centre = place(false);
    // Labels on the zero line near the bottom (a scale stretched by a far reading) do not all fit
    // below it, and the bottom pushes them back over the line: they stack above it instead.
    const bool crosses = std::any_of(centre.begin(), centre.end(),
                                     [&](double c) { return std::abs(c - zeroY) < half; });
    if (crosses)
        centre = place(true);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].top = centre[i] - half;
        labels[i].height = kLabelHeight;
        labels[i].leaderEndX = labels[i].anchorX <= labels[i].left
                                   ? labels[i].left - 1
                                   : labels[i].left + labels[i].width + 1;
    }
}

// The width a text takes at the labels' size, picture units, reckoned from above: an ASCII
// character takes at most 0.6 of the size in the window's font and a wider character the whole
// size. The painters' tests check the painted texts against it.
double textWidth(std::string_view text) {
    double ems = 0;
    for (unsigned char c : text) {
        if (c < 0x80)
            ems += 0.6;
        else if (c >= 0xC0) // the first byte of a character beyond ASCII
            ems += 1.0;
    }
    return std::ceil(ems * kFontSize) + 1;
}

// Shrinks a label's box from the room it may take to its text, at the room's left end, or at its
// right end for a right-aligned label; a text too wide for the room takes more.
void fitToText(Label& label) {
    const double width = textWidth(label.text);
    if (label.alignRight)
        label.left += label.width - width;
    label.width = width;
}

Label captionLabel(std::string text, double left, double top, double width) {
    Label label;
    label.text = std::move(text);
    label.role = LabelRole::Caption;
    label.left = left;
    label.top = top;
    label.width = width;
    label.height = kCaptionHeight;
    fitToText(label);
    return label;
}

struct GaugeLimitsUm {
    double max;
    double min;
    double wear;
};

struct Limits {
    double threadLower;
    double threadUpper;
    GaugeLimitsUm go;
    GaugeLimitsUm notGo;
};

// The ticks of a panel's scale, with their labels in a box from `left`, `width` wide.
void addTicks(ZoneDiagram& diagram, ZonePanel& panel, double left, double width) {
    const double unitsPerUm = (panel.plotBottom - panel.plotTop) / (panel.topUm - panel.bottomUm);
    const double step = tickStep(unitsPerUm).value_or(0.0);
    // The step leaves kTickSpacing between two ticks, so the count stays within kMostTicks; the
    // count bounds the loop all the same.
    double tick = step > 0 ? std::ceil(panel.bottomUm / step) * step : 0.0;
    for (int count = 0; step > 0 && count < kMostTicks && tick <= panel.topUm + 1e-9;
         ++count, tick += step)
        panel.ticksUm.push_back(std::abs(tick) < step / 2 ? 0.0 : tick);
    // Ticks whose plain texts do not all fit their box (a reading of absurd size stretches the
    // scale to millions of micrometres) are written compactly, as a whole number times a power of
    // ten shared by the axis: "-10e13" for -100000000000000.
    std::vector<std::string> texts;
    bool fits = true;
    for (double value : panel.ticksUm) {
        texts.push_back(micrometreText(value));
        fits = fits && textWidth(texts.back()) <= width;
    }
    const double exponent = std::floor(std::log10(std::max(step, 1.0)) + 1e-9);
    if (!fits && exponent >= 1) {
        const double power = std::pow(10.0, exponent);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const double whole = std::round(panel.ticksUm[i] / power);
            texts[i] = whole == 0 ? "0" : numberToText(whole) + "e" + numberToText(exponent);
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const double value = panel.ticksUm[i];
        Label label;
        label.text = std::move(texts[i]);
        label.role = LabelRole::Tick;
        label.anchorY = panel.y(value);
        label.anchorX = panel.axisX;
        label.left = left;
        label.width = width;
        label.top = label.anchorY - kLabelHeight / 2;
        label.height = kLabelHeight;
        label.alignRight = true;
        fitToText(label);
        diagram.labels.push_back(std::move(label));
    }
}

// The axis from the lowest to the highest value, with a margin of `margin` times their distance
// (at least `least` µm) above and below.
void fitScale(ZonePanel& panel, double lowest, double highest, double least, double margin) {
    const double span = std::max(highest - lowest, least);
    panel.topUm = highest + margin * span;
    panel.bottomUm = lowest - margin * span;
}

Zone zoneIn(const ZonePanel& panel, std::size_t index, std::string id, ZoneKind kind, double lower,
            double upper, double left, double right) {
    return {std::move(id), index, kind, lower, upper, left, right, panel.y(upper), panel.y(lower)};
}

// The view of one gauge: its new zone and wear limit on a scale fitted to them and to its
// readings, each reading marked and labelled with its E, and with U a bar of ±U at each.
// Returns the view's right edge.
double addGaugeView(ZoneDiagram& diagram, Gauge gauge, const GaugeLimitsUm& limits,
                    const std::vector<std::pair<double, std::string>>& readings, double uUm,
                    double left) {
    const std::string prefix = gauge == Gauge::Go ? "GO" : "NOTGO";
    ZonePanel panel;
    panel.id = prefix;
    panel.left = left;
    panel.right = left + kGaugeViewWidth;
    panel.axisX = left + kViewAxisX;
    panel.plotTop = kPlotTop;
    panel.plotBottom = kPlotBottom;
    panel.gridLeft = left + kViewTickLabelLeft + kViewTickLabelWidth;
    panel.gridRight = panel.right - 2;

    const double zoneLow = std::min({limits.max, limits.min, limits.wear});
    const double zoneHigh = std::max({limits.max, limits.min, limits.wear});
    // A zone without tolerances still gets a scale of a few micrometres.
    const double reach = kViewReach * std::max(zoneHigh - zoneLow, 2.0);
    const double reachLow = zoneLow - reach;
    const double reachHigh = zoneHigh + reach;
    double lowest = zoneLow;
    double highest = zoneHigh;
    for (const auto& [um, text] : readings) {
        lowest = std::clamp(std::min(lowest, um - uUm), reachLow, lowest);
        highest = std::clamp(std::max(highest, um + uUm), highest, reachHigh);
    }
    fitScale(panel, lowest, highest, 2.0, 0.06);

    const std::size_t index = diagram.panels.size();
    const double zoneLeft = left + kViewZoneLeft;
    const double zoneRight = left + kViewZoneRight;
    diagram.zones.push_back(zoneIn(panel, index, "view-" + prefix + "-new", ZoneKind::Band,
                                   limits.min, limits.max, zoneLeft, zoneRight));
    diagram.zones.push_back(zoneIn(panel, index, "view-" + prefix + "-wear", ZoneKind::WearLimit,
                                   limits.wear, limits.wear, zoneLeft, zoneRight));

    std::vector<Label> limitLabels;
    const auto limitLabel = [&](std::string text, double um) {
        Label label;
        label.text = std::move(text);
        label.anchorY = panel.y(um);
        label.anchorX = zoneLeft;
        label.left = left + kViewLimitLabelLeft;
        label.width = kViewLimitLabelWidth;
        label.alignRight = true;
        fitToText(label);
        limitLabels.push_back(std::move(label));
    };
    limitLabel(signedText(limits.max), limits.max);
    limitLabel(signedText(limits.min), limits.min);
    limitLabel(std::string(caption::kZoneWear) + " " + signedText(limits.wear), limits.wear);
    layOutColumn(limitLabels, panel.y(0));
    diagram.labels.insert(diagram.labels.end(), limitLabels.begin(), limitLabels.end());

    // Equal readings share a label that counts them; when even so more readings differ than a
    // column holds, the smallest and the largest are labelled.
    struct Shared {
        std::string text;
        std::size_t count;
        double anchorX;
        double anchorY;
        double um;
    };
    std::vector<Shared> shared;
    const double plotTopUm = panel.topUm;
    const double plotBottomUm = panel.bottomUm;
    int slot = 0;
    for (const auto& reading : readings) {
        const double um = reading.first;
        const std::string& text = reading.second;
        ReadingMark mark;
        mark.gauge = gauge;
        mark.panel = index;
        mark.um = um;
        mark.pitchDiameter = text;
        mark.offScale = um > plotTopUm || um < plotBottomUm;
        mark.x = left + kViewMarkLeft + (slot % kViewMarksSideBySide) * kViewMarkStep;
        mark.y = panel.y(std::clamp(um, plotBottomUm, plotTopUm));
        if (uUm > 0) {
            mark.bar = true;
            mark.barX = mark.x + kMarkSize + 2;
            mark.barTop = panel.y(std::clamp(um + uUm, plotBottomUm, plotTopUm));
            mark.barBottom = panel.y(std::clamp(um - uUm, plotBottomUm, plotTopUm));
        }
        ++slot;
        const double end = mark.bar ? mark.barX + 1 : mark.x + kMarkSize;
        auto same = std::find_if(shared.begin(), shared.end(),
                                 [&name = text](const Shared& s) { return s.text == name; });
        if (same != shared.end()) {
            ++same->count;
            same->anchorX = std::max(same->anchorX, end);
        } else {
            shared.push_back({text, 1, end, mark.y, um});
        }
        diagram.marks.push_back(std::move(mark));
    }
    if (shared.size() > kColumnLabels) {
        const auto [smallest, largest] =
            std::minmax_element(shared.begin(), shared.end(),
                                [](const Shared& a, const Shared& b) { return a.um < b.um; });
        shared = {*smallest, *largest};
    }
    std::vector<Label> readingLabels;
    for (const Shared& s : shared) {
        Label label;
        label.text = s.count > 1
                         ? s.text + " " + std::string(caption::kZoneTimes) + std::to_string(s.count)
                         : s.text;
        label.role = LabelRole::Reading;
        label.anchorX = s.anchorX;
        label.anchorY = s.anchorY;
        label.left = left + kViewReadingLabelLeft;
        label.width = kViewReadingLabelWidth;
        fitToText(label);
        readingLabels.push_back(std::move(label));
    }
    layOutColumn(readingLabels, panel.y(0));
    // A reading's text wider than its room (a long number, a count) widens the view, so that its
    // label stays inside the picture and clear of the next view.
    for (const Label& label : readingLabels)
        panel.right = std::max(panel.right, label.left + label.width + 2);
    panel.gridRight = panel.right - 2;
    diagram.labels.insert(diagram.labels.end(), readingLabels.begin(), readingLabels.end());

    addTicks(diagram, panel, left + kViewTickLabelLeft, kViewTickLabelWidth);
    diagram.labels.push_back(captionLabel(
        std::string(gaugeCaption(gauge)) + " " + std::string(caption::kZoneGaugeUnit),
        left + kViewTickLabelLeft, kCaptionTop, kGaugeViewWidth - 2 * kViewTickLabelLeft));
    const double right = panel.right;
    diagram.panels.push_back(std::move(panel));
    return right;
}

} // namespace

double ZonePanel::y(double um) const {
    return plotTop + (topUm - um) * (plotBottom - plotTop) / (topUm - bottomUm);
}

std::string micrometreText(double um) {
    return numberToText(std::round(um * 10.0) / 10.0);
}

std::optional<ZoneDiagram> zoneDiagram(const ResultSheet& sheet, const ZoneReadings& readings) {
    const auto basic = sheet.number(Field::m7);
    const auto lowerDeviation = sheet.number(Field::EI);
    const auto upperDeviation = sheet.number(Field::m30);
    const auto go = pitchDiameterLimits(sheet, Gauge::Go);
    const auto notGo = pitchDiameterLimits(sheet, Gauge::NotGo);
    if (!basic || !lowerDeviation || !upperDeviation || !go || !notGo)
        return std::nullopt;
    const auto mm = [](const std::string& text) { return textToNumber(text).value_or(0.0); };
    const double b = *basic;
    const Limits limits{
        std::round(*lowerDeviation * 10000.0) / 10.0,
        std::round(*upperDeviation * 10000.0) / 10.0,
        {relativeUm(mm(go->max), b), relativeUm(mm(go->min), b), relativeUm(mm(go->wear), b)},
        {relativeUm(mm(notGo->max), b), relativeUm(mm(notGo->min), b),
         relativeUm(mm(notGo->wear), b)}};

    ZoneDiagram diagram;
    diagram.height = kHeight;
    diagram.fontSize = kFontSize;
    diagram.markSize = kMarkSize;

    // The readings that can be drawn, in µm from the basic size, with their E texts.
    const auto drawable = [&](std::span<const std::string> texts) {
        std::vector<std::pair<double, std::string>> out;
        for (const std::string& text : texts) {
            const auto E = textToNumber(text);
            if (!E || !withinReadingRange(*E))
                continue;
            // Beside a basic size near the end of the double range even a reading in range can
            // lie more micrometres away than a double holds.
            const double um = relativeUm(*E, b);
            if (!std::isfinite(um))
                continue;
            out.emplace_back(um, text);
        }
        return out;
    };
    const auto goReadings = drawable(readings.go);
    const auto notGoReadings = drawable(readings.notGo);

    ZonePanel overview;
    overview.id = "overview";
    overview.left = 0;
    overview.right = kOverviewWidth;
    overview.axisX = kAxisX;
    overview.plotTop = kPlotTop;
    overview.plotBottom = kPlotBottom;
    overview.gridLeft = kAxisX - 4;
    overview.gridRight = kOverviewWidth - 2;

    // The scale: every zone, every reading and the basic size, with a margin above and below.
    std::vector<double> values{0.0,
                               limits.threadLower,
                               limits.threadUpper,
                               limits.go.max,
                               limits.go.min,
                               limits.go.wear,
                               limits.notGo.max,
                               limits.notGo.min,
                               limits.notGo.wear};
    for (const auto* list : {&goReadings, &notGoReadings}) {
        for (const auto& reading : *list)
            values.push_back(reading.first);
    }
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    fitScale(overview, *lowest, *highest, 10.0, 0.05);

    const auto band = [&](std::string id, double lower, double upper, const Column& column) {
        diagram.zones.push_back(zoneIn(overview, 0, std::move(id), ZoneKind::Band, lower, upper,
                                       column.left, column.right));
    };
    const auto wear = [&](std::string id, double limit, const Column& column) {
        diagram.zones.push_back(zoneIn(overview, 0, std::move(id), ZoneKind::WearLimit, limit,
                                       limit, column.left, column.right));
    };
    band("D2", limits.threadLower, limits.threadUpper, kThreadColumn);
    band("GO-new", limits.go.min, limits.go.max, kGoColumn);
    wear("GO-wear", limits.go.wear, kGoColumn);
    band("NOTGO-new", limits.notGo.min, limits.notGo.max, kNotGoColumn);
    wear("NOTGO-wear", limits.notGo.wear, kNotGoColumn);

    const auto addMarks = [&](Gauge gauge, const std::vector<std::pair<double, std::string>>& list,
                              const Column& column) {
        int index = 0;
        for (const auto& [um, text] : list) {
            ReadingMark mark;
            mark.gauge = gauge;
            mark.um = um;
            mark.pitchDiameter = text;
            // Marks side by side, so that equal readings stay apart.
            mark.x = column.left + 4 + (index % 5) * (kMarkSize + 2);
            mark.y = overview.y(um);
            diagram.marks.push_back(std::move(mark));
            ++index;
        }
    };
    addMarks(Gauge::Go, goReadings, kGoColumn);
    addMarks(Gauge::NotGo, notGoReadings, kNotGoColumn);

    addTicks(diagram, overview, kTickLabelLeft, kTickLabelWidth);

    const auto limitLabels = [&](const Column& column,
                                 std::initializer_list<std::pair<std::string, double>> items) {
        std::vector<Label> labels;
        for (const auto& [text, um] : items) {
            Label label;
            label.text = text;
            label.anchorY = overview.y(um);
            label.anchorX = column.right;
            label.left = column.labelLeft;
            label.width = column.labelWidth;
            fitToText(label);
            labels.push_back(std::move(label));
        }
        layOutColumn(labels, overview.y(0));
        diagram.labels.insert(diagram.labels.end(), labels.begin(), labels.end());
    };
    limitLabels(kThreadColumn, {{signedText(limits.threadUpper), limits.threadUpper},
                                {signedText(limits.threadLower), limits.threadLower}});
    const auto gaugeLabels = [&](const Column& column, const GaugeLimitsUm& gauge) {
        limitLabels(column,
                    {{signedText(gauge.max), gauge.max},
                     {signedText(gauge.min), gauge.min},
                     {std::string(caption::kZoneWear) + " " + signedText(gauge.wear), gauge.wear}});
    };
    gaugeLabels(kGoColumn, limits.go);
    gaugeLabels(kNotGoColumn, limits.notGo);

    diagram.labels.push_back(
        captionLabel(std::string(caption::kZoneAxis) + " " + sheet.text(Field::m7) + " mm",
                     kTickLabelLeft, kCaptionTop, 300));
    diagram.labels.push_back(
        captionLabel(std::string(caption::kZoneThread), kThreadColumn.left, kColumnCaptionTop,
                     kThreadColumn.labelLeft + kThreadColumn.labelWidth - kThreadColumn.left));
    diagram.labels.push_back(
        captionLabel(std::string(caption::kGo), kGoColumn.left, kColumnCaptionTop,
                     kGoColumn.labelLeft + kGoColumn.labelWidth - kGoColumn.left));
    diagram.labels.push_back(
        captionLabel(std::string(caption::kNotGo), kNotGoColumn.left, kColumnCaptionTop,
                     kNotGoColumn.labelLeft + kNotGoColumn.labelWidth - kNotGoColumn.left));
    diagram.panels.push_back(std::move(overview));

    double right = kOverviewWidth;
    if (!goReadings.empty()) {
        right =
            addGaugeView(diagram, Gauge::Go, limits.go, goReadings, readings.goU * 1000.0, right);
    }
    if (!notGoReadings.empty()) {
        right = addGaugeView(diagram, Gauge::NotGo, limits.notGo, notGoReadings,
                             readings.notGoU * 1000.0, right);
    }
    diagram.width = right;
    return diagram;
}

} // namespace threadcalc
