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
constexpr int kLeftRoom = 70;
constexpr int kBottomRoom = 28;
constexpr int kTopRoom = 12;
constexpr int kRightRoom = 16;
// Between a text and the plot, and around a text in its rectangle.
constexpr int kGap = 4;
constexpr double kDotRadius = 3.5;

QString mmText(double value) {
    return QString::fromStdString(applyPattern(value, Pattern::TenThousands));
}

QString dayText(long long day) {
    return QString::fromStdString(threadregister::dateText(threadregister::dateOfDayNumber(day)));
}

const QColor kLimitGreen(40, 120, 40);
const QColor kWearRed(200, 0, 0);

struct Limit {
    std::optional<double> value;
    QColor colour;
};

std::vector<Limit> limitsOf(const threadregister::WearChart& chart) {
    return {{chart.max, kLimitGreen}, {chart.min, kLimitGreen}, {chart.wear, kWearRed}};
}

// A rectangle of the given size moved, as little as it takes, to lie inside `area`.
QRectF keptInside(QRectF rect, const QRectF& area) {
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

QRectF WearChartView::plotRect() const {
    const QFontMetricsF metrics(font());
    double left = kLeftRoom;
    for (const Limit& limit : limitsOf(m_chart)) {
        if (limit.value)
            left = std::max(left, metrics.horizontalAdvance(mmText(*limit.value)) + 3 * kGap);
    }
    const double bottom = std::max<double>(kBottomRoom, metrics.height() + 3 * kGap);
    return {left, kTopRoom, std::max(1.0, width() - left - kRightRoom),
            std::max(1.0, height() - kTopRoom - bottom)};
}

double WearChartView::xOf(long long day, const QRectF& plot) const {
    const double spanDays = std::max<double>(1, m_chart.lastDay - m_chart.firstDay);
    return plot.left() + (static_cast<double>(day - m_chart.firstDay) / spanDays) * plot.width();
}

double WearChartView::yOf(double e, const QRectF& plot) const {
    return plot.bottom() - (e - m_chart.lowE) / (m_chart.highE - m_chart.lowE) * plot.height();
}

std::vector<WearChartView::Label> WearChartView::labels() const {
    const QRectF plot = plotRect();
    if (m_chart.points.empty() && !m_chart.max)
        return {{plot, qtText(caption::kNoInspections), Qt::black, Qt::AlignCenter}};
    const QFontMetricsF metrics(font());
    const QRectF area(rect());
    const double height = metrics.height();
    std::vector<Label> labels;
    // Each limit's value, right-aligned before the plot at the height of its line.
    for (const Limit& limit : limitsOf(m_chart)) {
        if (!limit.value)
            continue;
        const double y = yOf(*limit.value, plot);
        labels.push_back({keptInside(QRectF(0, y - height / 2, plot.left() - kGap, height), area),
                          mmText(*limit.value), limit.colour, Qt::AlignRight | Qt::AlignVCenter});
    }
    // The first and last dates, centred below their places where the chart has room, else moved
    // in; a single day is written once.
    std::optional<QRectF> firstDate;
    for (long long day : {m_chart.firstDay, m_chart.lastDay}) {
        const QString text = dayText(day);
        const double width = metrics.horizontalAdvance(text) + kGap;
        const QRectF rect = keptInside(
            QRectF(xOf(day, plot) - width / 2, plot.bottom() + kGap, width, height), area);
        if (firstDate && firstDate->intersects(rect))
            break;
        firstDate = rect;
        labels.push_back({rect, text, Qt::black, Qt::AlignCenter});
    }
    return labels;
}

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
    drawLabels();
    // The line through the readings in force, in date order.
    QPainterPath path;
    bool first = true;
    std::vector<threadregister::ChartPoint> inForce;
    for (const auto& point : m_chart.points)
        if (!point.superseded)
            inForce.push_back(point);
    std::ranges::stable_sort(inForce, {}, &threadregister::ChartPoint::day);
    for (const auto& point : inForce) {
        const QPointF at(x(point.day), y(point.e));
        if (first)
            path.moveTo(at);
        else
            path.lineTo(at);
        first = false;
    }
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
