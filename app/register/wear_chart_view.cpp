/*
 * Turns a WearChart, which brings its own ranges, ticks, limits, points and trend, into a painted
 * widget. setChart stores the data and asks for a repaint; paintEvent then derives the plot's
 * rectangle from the font, the texts and the widget's size, and maps days and E values into it
 * through xOf and yOf. labels() works out the same geometry for itself and returns the placed
 * texts, which paintEvent draws after the limit lines and before the readings. No geometry is kept
 * between calls, so a resize or a new chart needs no reset.
 */
#include "app/register/wear_chart_view.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "number_text/number_text.h"
#include "register/dates.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>

namespace threadcalc::gui {

namespace {

// Room for the axis texts, pixels: at least this much, more where a text needs it.
constexpr int kLeftRoom = 40;
constexpr int kBottomRoom = 28;
constexpr int kTopRoom = 12;
constexpr int kRightRoom = 16;
constexpr int kTickLength = 4;
// Between a text and the plot, and around a text in its rectangle.
constexpr int kGap = 4;
constexpr double kDotRadius = 3.5;

// plotRect measures this text and labels() draws it, so both have to take it from here, or the
// room on the right would not fit what is drawn.
QString mmText(double value) {
    return QString::fromStdString(applyPattern(value, Pattern::TenThousands));
}

QString dayText(long long day) {
    return QString::fromStdString(threadregister::dateText(threadregister::dateOfDayNumber(day)));
}

const QColor kLimitGreen(40, 120, 40);
const QColor kWearRed(200, 0, 0);

// A limit the chart lacks stays in the list with an empty value, so every loop over limitsOf tests
// the value before using it.
struct Limit {
    std::optional<double> value;
    QColor colour;
};

std::vector<Limit> limitsOf(const threadregister::WearChart& chart) {
    return {{chart.max, kLimitGreen}, {chart.min, kLimitGreen}, {chart.wear, kWearRed}};
}

// A rectangle of the given size moved, as little as it takes, to lie inside `area`.
QRectF keptInside(QRectF rect, const QRectF& area) {
    // The upper bound is raised to the lower one because std::clamp is undefined when they cross;
    // a rectangle wider than the area then starts at its left edge and sticks out on the right. In
    // an area from 0 to 100, a rectangle 30 wide at 90 moves to 70.
    rect.moveLeft(
        std::clamp(rect.left(), area.left(), std::max(area.left(), area.right() - rect.width())));
    rect.moveTop(
        std::clamp(rect.top(), area.top(), std::max(area.top(), area.bottom() - rect.height())));
    return rect;
}

} // namespace

WearChartView::WearChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("wearChart"));
    setAccessibleName(qtText(caption::kWearChart));
    setMinimumSize(360, 200);
}

void WearChartView::setChart(threadregister::WearChart chart) {
    m_chart = std::move(chart);
    update();
}

// The margins grow with the texts: a tick text 30 pixels wide asks for 30 + 12 = 42 on the left,
// above the minimum of 40. The plot is held at 1 pixel or more each way, so a widget smaller than
// its margins still gives a valid rectangle.
QRectF WearChartView::plotRect() const {
    const QFontMetricsF metrics(font());
    double left = kLeftRoom;
    for (const auto& tick : m_chart.valueTicks)
        left = std::max(left, metrics.horizontalAdvance(qtText(tick.text)) + 3 * kGap);
    left = std::max(left, metrics.horizontalAdvance(qtText(caption::kMicrometres)) + 2 * kGap);
    double right = kRightRoom;
    for (const Limit& limit : limitsOf(m_chart)) {
        if (limit.value)
            right = std::max(right, metrics.horizontalAdvance(mmText(*limit.value)) + 3 * kGap);
    }
    // The top margin has to hold the unit's line, the bottom one the tick marks and a line of
    // dates; labels() places both by these heights.
    const double top = std::max<double>(kTopRoom, metrics.height() + 2 * kGap);
    const double bottom = std::max<double>(kBottomRoom, metrics.height() + 3 * kGap);
    return {left, top, std::max(1.0, width() - left - right),
            std::max(1.0, height() - top - bottom)};
}

double WearChartView::xOf(long long day, const QRectF& plot) const {
    // At least one day, so a chart whose first and last day are the same puts that day at the left
    // edge instead of dividing by zero. From day 100 to 300 on a plot 400 wide, day 150 lies 100
    // pixels in.
    const double spanDays = std::max<double>(1, m_chart.lastDay - m_chart.firstDay);
    return plot.left() + (static_cast<double>(day - m_chart.firstDay) / spanDays) * plot.width();
}

// Pixels grow downwards, so E is subtracted from the bottom: with a range of 0 to 20 on a plot 200
// high, 5 lies 50 above it. highE must differ from lowE, and a value outside the range lands
// outside the plot, since nothing clips it.
double WearChartView::yOf(double e, const QRectF& plot) const {
    return plot.bottom() - (e - m_chart.lowE) / (m_chart.highE - m_chart.lowE) * plot.height();
}

std::vector<WearChartView::Label> WearChartView::labels() const {
    const QRectF plot = plotRect();
    // Limits without readings still get axes and texts. paintEvent tests the same condition, so
    // the two must change together.
    if (m_chart.points.empty() && !m_chart.max)
        return {{plot, qtText(caption::kNoInspections), Qt::black, Qt::AlignCenter}};
    const QFontMetricsF metrics(font());
    const QRectF area(rect());
    const double height = metrics.height();
    std::vector<Label> labels;
    // A label that would overlap one already placed on the same axis is left out.
    const auto placeApart = [&labels](const Label& label, std::size_t from) {
        // Starts at the axis's own first label, so the other groups do not count. The earlier
        // label wins, and rectangles that merely touch do not intersect.
        for (std::size_t i = from; i < labels.size(); ++i) {
            if (labels[i].rect.intersects(label.rect))
                return;
        }
        labels.push_back(label);
    };
    // Each limit's value after the plot at the height of its line, moved down below the one
    // above it where they would overlap.
    std::vector<std::pair<double, Limit>> limits;
    for (const Limit& limit : limitsOf(m_chart)) {
        if (limit.value)
            limits.emplace_back(yOf(*limit.value, plot), limit);
    }
    // The push downwards works only from the top of the chart to the bottom, so the limits are
    // ordered by pixel height, not by kind.
    std::ranges::sort(limits, {}, [](const auto& limit) { return limit.first; });
    double below = area.top();
    for (const auto& [y, limit] : limits) {
        // With texts 15 high and lines at 100 and 106, the first takes 92.5 to 107.5 and the
        // second starts at 107.5 instead of 98.5.
        QRectF rect(plot.right() + kGap, std::max(y - height / 2, below),
                    area.right() - plot.right() - kGap, height);
        rect = keptInside(rect, area);
        // Above the dates below the plot.
        if (rect.bottom() > plot.bottom() + kTickLength)
            rect.moveBottom(std::max(plot.bottom() + kTickLength, rect.height()));
        // Taken after the rectangle has been moved, so the next text starts from where this one
        // really stands.
        below = rect.bottom();
        labels.push_back(
            {rect, mmText(*limit.value), limit.colour, Qt::AlignLeft | Qt::AlignVCenter});
    }
    // The unit of the value axis above it, and its ticks before the plot.
    if (!m_chart.valueTicks.empty()) {
        labels.push_back({QRectF(0, plot.top() - height - kGap, plot.left(), height),
                          qtText(caption::kMicrometres), Qt::black,
                          Qt::AlignRight | Qt::AlignVCenter});
        // Counted after the unit is added, so the ticks are compared with each other and not with
        // the unit.
        const std::size_t first = labels.size();
        for (const auto& tick : m_chart.valueTicks) {
            const double y = yOf(tick.e, plot);
            // A text left out here loses only its words; paintEvent still draws the tick and its
            // line.
            placeApart({keptInside(QRectF(0, y - height / 2, plot.left() - kGap, height), area),
                        qtText(tick.text), Qt::black, Qt::AlignRight | Qt::AlignVCenter},
                       first);
        }
    }
    // The dated ticks below the plot, centred on their places where the chart has room, else
    // moved in; without ticks, the first and last days.
    std::vector<std::pair<long long, QString>> days;
    for (const auto& tick : m_chart.dayTicks)
        days.emplace_back(tick.day, qtText(tick.text));
    // When both days are the same, the second text falls on the first and placeApart drops it.
    if (days.empty()) {
        for (long long day : {m_chart.firstDay, m_chart.lastDay})
            days.emplace_back(day, dayText(day));
    }
    const std::size_t firstDay = labels.size();
    for (const auto& [day, text] : days) {
        const double width = metrics.horizontalAdvance(text) + kGap;
        placeApart({keptInside(QRectF(xOf(day, plot) - width / 2,
                                      plot.bottom() + kTickLength + kGap / 2.0, width, height),
                               area),
                    text, Qt::black, Qt::AlignCenter},
                   firstDay);
    }
    return labels;
}

// Later strokes cover earlier ones: the zones go down first, then limits, grid, texts and trend,
// and the dots last, so that no line crosses a reading's mark.
void WearChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF plot = plotRect();
    painter.setPen(Qt::black);
    painter.drawRect(plot);
    const auto drawLabels = [&] {
        for (const Label& label : labels()) {
            painter.setPen(label.colour);
            painter.drawText(label.rect, label.alignment, label.text);
        }
    };
    if (m_chart.points.empty() && !m_chart.max) {
        drawLabels();
        return;
    }
    const auto x = [&](long long day) { return xOf(day, plot); };
    const auto y = [&](double e) { return yOf(e, plot); };

    painter.setRenderHint(QPainter::Antialiasing);
    // A zone needs both its edges; with one missing, the other limit still gets its line below.
    if (m_chart.max && m_chart.min)
        painter.fillRect(
            QRectF(QPointF(plot.left(), y(*m_chart.max)), QPointF(plot.right(), y(*m_chart.min))),
            QColor(200, 235, 200));
    if (m_chart.min && m_chart.wear)
        painter.fillRect(
            QRectF(QPointF(plot.left(), y(*m_chart.min)), QPointF(plot.right(), y(*m_chart.wear))),
            QColor(250, 240, 190));
    for (const Limit& limit : limitsOf(m_chart)) {
        if (!limit.value)
            continue;
        painter.setPen(QPen(limit.colour, 1.5));
        painter.drawLine(QPointF(plot.left(), y(*limit.value)),
                         QPointF(plot.right(), y(*limit.value)));
    }
    // The ticks of both axes, with a light line across the plot at each value.
    painter.setPen(QPen(QColor(215, 215, 215), 1));
    for (const auto& tick : m_chart.valueTicks)
        painter.drawLine(QPointF(plot.left(), y(tick.e)), QPointF(plot.right(), y(tick.e)));
    painter.setPen(QPen(Qt::black, 1));
    for (const auto& tick : m_chart.valueTicks)
        painter.drawLine(QPointF(plot.left() - kTickLength, y(tick.e)),
                         QPointF(plot.left(), y(tick.e)));
    for (const auto& tick : m_chart.dayTicks)
        painter.drawLine(QPointF(x(tick.day), plot.bottom()),
                         QPointF(x(tick.day), plot.bottom() + kTickLength));
    drawLabels();
    // The wear trend, dashed, on to the day it reaches the wear limit.
    if (m_chart.trend) {
        painter.setPen(QPen(QColor(200, 90, 0), 1.5, Qt::DashLine));
        painter.drawLine(QPointF(x(m_chart.trend->fromDay), y(m_chart.trend->fromE)),
                         QPointF(x(m_chart.trend->toDay), y(m_chart.trend->toE)));
    }
    // The line through the readings in force, in date order.
    QPainterPath path;
    bool first = true;
    // Superseded readings are left out of the line but keep their dots: with days 10, 20 and 30
    // and the middle one superseded, the line runs straight from 10 to 30.
    std::vector<threadregister::ChartPoint> inForce;
    for (const auto& point : m_chart.points)
        if (!point.superseded)
            inForce.push_back(point);
    // Stable, so readings of the same day are joined in the order the chart holds them.
    std::ranges::stable_sort(inForce, {}, &threadregister::ChartPoint::day);
    for (const auto& point : inForce) {
        const QPointF at(x(point.day), y(point.e));
        if (first)
            path.moveTo(at);
        else
            path.lineTo(at);
        first = false;
    }
    // The path is drawn before the loop below sets a brush; drawPath fills with the current brush,
    // and would otherwise fill the area the line encloses.
    painter.setPen(QPen(QColor(30, 60, 160), 1));
    painter.drawPath(path);
    for (const auto& point : m_chart.points) {
        const QPointF at(x(point.day), y(point.e));
        painter.setPen(QPen(point.superseded ? Qt::gray : QColor(30, 60, 160), 1.5));
        painter.setBrush(point.superseded ? Qt::NoBrush : QBrush(QColor(30, 60, 160)));
        painter.drawEllipse(at, kDotRadius, kDotRadius);
    }
}

} // namespace threadcalc::gui
