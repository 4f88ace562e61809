#include "calc/zone_diagram.h"

#include "calc/captions.h"
#include "number_text/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace threadcalc {

namespace {

// The picture's frame, picture units (a unit is a pixel at 96 dpi on the screen).
constexpr double kWidth = 440;
constexpr double kHeight = 300;
constexpr double kFontSize = 10;
constexpr double kLabelHeight = 13;
constexpr double kMarkSize = 7;
constexpr double kCaptionTop = 4;
constexpr double kColumnCaptionTop = 22;
constexpr double kCaptionHeight = 14;
constexpr double kPlotTop = 44;
constexpr double kPlotBottom = 284;
// No label box reaches above this line (the column captions) or below the picture's bottom.
constexpr double kLabelsTop = kColumnCaptionTop + kCaptionHeight + 1;
constexpr double kLabelsBottom = kHeight - 2;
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
// others with it, then the highest held below the top. The column's labels fit the picture's
// height many times over, so the passes end with no two boxes overlapping.
void layOutColumn(std::vector<Label>& labels) {
    std::sort(labels.begin(), labels.end(),
              [](const Label& a, const Label& b) { return a.anchorY < b.anchorY; });
    const double half = kLabelHeight / 2;
    std::vector<double> centre;
    for (const Label& label : labels)
        centre.push_back(label.anchorY);
    for (std::size_t i = 0; i < centre.size(); ++i) {
        centre[i] = std::max(centre[i], kLabelsTop + half);
        if (i > 0)
            centre[i] = std::max(centre[i], centre[i - 1] + kLabelHeight);
    }
    for (std::size_t i = centre.size(); i-- > 0;) {
        centre[i] = std::min(centre[i], kLabelsBottom - half);
        if (i + 1 < centre.size())
            centre[i] = std::min(centre[i], centre[i + 1] - kLabelHeight);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        labels[i].top = centre[i] - half;
        labels[i].height = kLabelHeight;
    }
}

Label captionLabel(std::string text, double left, double top, double width) {
    Label label;
    label.text = std::move(text);
    label.role = LabelRole::Caption;
    label.left = left;
    label.top = top;
    label.width = width;
    label.height = kCaptionHeight;
    return label;
}

struct Limits {
    double threadLower;
    double threadUpper;
    double goMax;
    double goMin;
    double goWear;
    double notGoMax;
    double notGoMin;
    double notGoWear;
};

} // namespace

double ZoneDiagram::y(double um) const {
    return plotTop + (axisTopUm - um) * (plotBottom - plotTop) / (axisTopUm - axisBottomUm);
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
    const Limits limits{std::round(*lowerDeviation * 10000.0) / 10.0,
                        std::round(*upperDeviation * 10000.0) / 10.0,
                        relativeUm(mm(go->max), b),
                        relativeUm(mm(go->min), b),
                        relativeUm(mm(go->wear), b),
                        relativeUm(mm(notGo->max), b),
                        relativeUm(mm(notGo->min), b),
                        relativeUm(mm(notGo->wear), b)};

    ZoneDiagram diagram;
    diagram.width = kWidth;
    diagram.height = kHeight;
    diagram.axisX = kAxisX;
    diagram.plotTop = kPlotTop;
    diagram.plotBottom = kPlotBottom;
    diagram.fontSize = kFontSize;
    diagram.markSize = kMarkSize;

    const auto addMarks = [&](Gauge gauge, std::span<const std::string> texts,
                              const Column& column) {
        int index = 0;
        for (const std::string& text : texts) {
            const auto E = textToNumber(text);
            if (!E || !withinReadingRange(*E))
                continue;
            // Beside a basic size near the end of the double range even a reading in range can
            // lie more micrometres away than a double holds.
            const double um = relativeUm(*E, b);
            if (!std::isfinite(um))
                continue;
            // Marks side by side, so that equal readings stay apart.
            const double x = column.left + 4 + (index % 5) * (kMarkSize + 2);
            diagram.marks.push_back({gauge, um, x});
            ++index;
        }
    };
    addMarks(Gauge::Go, readings.go, kGoColumn);
    addMarks(Gauge::NotGo, readings.notGo, kNotGoColumn);

    // The scale: every zone, every mark and the basic size, with a margin above and below.
    std::vector<double> values{
        0.0,           limits.threadLower, limits.threadUpper, limits.goMax,    limits.goMin,
        limits.goWear, limits.notGoMax,    limits.notGoMin,    limits.notGoWear};
    for (const ReadingMark& mark : diagram.marks)
        values.push_back(mark.um);
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const double span = std::max(*highest - *lowest, 10.0);
    diagram.axisTopUm = *highest + 0.05 * span;
    diagram.axisBottomUm = *lowest - 0.05 * span;

    const auto band = [&](std::string id, double lower, double upper, const Column& column) {
        diagram.zones.push_back(
            {std::move(id), ZoneKind::Band, lower, upper, column.left, column.right});
    };
    const auto wear = [&](std::string id, double limit, const Column& column) {
        diagram.zones.push_back(
            {std::move(id), ZoneKind::WearLimit, limit, limit, column.left, column.right});
    };
    band("D2", limits.threadLower, limits.threadUpper, kThreadColumn);
    band("GO-new", limits.goMin, limits.goMax, kGoColumn);
    wear("GO-wear", limits.goWear, kGoColumn);
    band("NOTGO-new", limits.notGoMin, limits.notGoMax, kNotGoColumn);
    wear("NOTGO-wear", limits.notGoWear, kNotGoColumn);

    const double unitsPerUm =
        (diagram.plotBottom - diagram.plotTop) / (diagram.axisTopUm - diagram.axisBottomUm);
    const double step = tickStep(unitsPerUm).value_or(0.0);
    // The step leaves kTickSpacing between two ticks, so the count stays within kMostTicks; the
    // count bounds the loop all the same.
    double tick = step > 0 ? std::ceil(diagram.axisBottomUm / step) * step : 0.0;
    for (int count = 0; step > 0 && count < kMostTicks && tick <= diagram.axisTopUm + 1e-9;
         ++count, tick += step) {
        const double value = std::abs(tick) < step / 2 ? 0.0 : tick;
        diagram.ticksUm.push_back(value);
        Label label;
        label.text = micrometreText(value);
        label.role = LabelRole::Tick;
        label.anchorY = diagram.y(value);
        label.anchorX = diagram.axisX;
        label.left = kTickLabelLeft;
        label.width = kTickLabelWidth;
        label.top = label.anchorY - kLabelHeight / 2;
        label.height = kLabelHeight;
        label.alignRight = true;
        diagram.labels.push_back(std::move(label));
    }

    const auto limitLabels = [&](const Column& column,
                                 std::initializer_list<std::pair<std::string, double>> items) {
        std::vector<Label> labels;
        for (const auto& [text, um] : items) {
            Label label;
            label.text = text;
            label.anchorY = diagram.y(um);
            label.anchorX = column.right;
            label.left = column.labelLeft;
            label.width = column.labelWidth;
            labels.push_back(std::move(label));
        }
        layOutColumn(labels);
        diagram.labels.insert(diagram.labels.end(), labels.begin(), labels.end());
    };
    limitLabels(kThreadColumn, {{signedText(limits.threadUpper), limits.threadUpper},
                                {signedText(limits.threadLower), limits.threadLower}});
    limitLabels(kGoColumn, {{signedText(limits.goMax), limits.goMax},
                            {signedText(limits.goMin), limits.goMin},
                            {std::string(caption::kZoneWear) + " " + signedText(limits.goWear),
                             limits.goWear}});
    limitLabels(
        kNotGoColumn,
        {{signedText(limits.notGoMax), limits.notGoMax},
         {signedText(limits.notGoMin), limits.notGoMin},
         {std::string(caption::kZoneWear) + " " + signedText(limits.notGoWear), limits.notGoWear}});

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
    return diagram;
}

} // namespace threadcalc
