/*
 * Draws a gauge's readings over time with plain QPainter calls, from a chart that setChart stores
 * and paintEvent reads. Everything is recomputed from that stored chart and the current widget
 * size on each paint, so no pixel positions are kept between paints. Two small mappings, day to x
 * and value to y, place the bands, limit lines, texts, path and dots, which keeps them aligned
 * with one another.
 */
#include "app/wear_chart_view.h"

#include "app/qt_text.h"
#include "calc/captions.h"
#include "number_text/number_text.h"
#include "register/dates.h"

#include <QPainter>
#include <QPainterPath>

namespace threadcalc {

namespace {

// Room for the axis texts, pixels.
constexpr int kLeftRoom = 70;
constexpr int kBottomRoom = 28;
constexpr int kTopRoom = 12;
constexpr int kRightRoom = 16;
constexpr double kDotRadius = 3.5;

QString mmText(double value) {
    return QString::fromStdString(applyPattern(value, Pattern::TenThousands));
}

} // namespace

WearChartView::WearChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("wearChart"));
    setAccessibleName(qtText(caption::kWearChart));
    setMinimumSize(360, 200);
}

// Takes the chart by value and moves it in, then asks for a repaint; Qt merges several update
// calls made before the next paint event.
void WearChartView::setChart(threadregister::WearChart chart) {
    m_chart = std::move(chart);
    update();
}

void WearChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF plot(kLeftRoom, kTopRoom, width() - kLeftRoom - kRightRoom,
                      height() - kTopRoom - kBottomRoom);
    painter.setPen(Qt::black);
    painter.drawRect(plot);
    // The message replaces the drawing only when there is neither a reading nor an upper limit; a
    // chart with limits but no readings still shows them.
    if (m_chart.points.empty() && !m_chart.max) {
        painter.drawText(plot, Qt::AlignCenter, qtText(caption::kNoInspections));
        return;
    }
    // At least one day, so that a chart whose first and last day coincide does not divide by zero:
    // its readings then all stand on the left edge.
    const double spanDays = std::max<double>(1, m_chart.lastDay - m_chart.firstDay);
    const double spanE = m_chart.highE - m_chart.lowE;
    const auto x = [&](long long day) {
        return plot.left() +
               (static_cast<double>(day - m_chart.firstDay) / spanDays) * plot.width();
    };
    // Pixel rows count downwards, so the value is subtracted from the bottom: with a plot 220
    // pixels high, a value halfway between lowE and highE lies 110 above it.
    const auto y = [&](double e) {
        return plot.bottom() - (e - m_chart.lowE) / spanE * plot.height();
    };

    painter.setRenderHint(QPainter::Antialiasing);
    if (m_chart.max && m_chart.min)
        painter.fillRect(
            QRectF(QPointF(plot.left(), y(*m_chart.max)), QPointF(plot.right(), y(*m_chart.min))),
            QColor(200, 235, 200));
    if (m_chart.min && m_chart.wear)
        painter.fillRect(
            QRectF(QPointF(plot.left(), y(*m_chart.min)), QPointF(plot.right(), y(*m_chart.wear))),
            QColor(250, 240, 190));
    const struct {
        std::optional<double> value;
        QString caption;
        QColor colour;
    } limits[] = {{m_chart.max, qtText(caption::kUpperLimit), QColor(40, 120, 40)},
                  {m_chart.min, qtText(caption::kLowerLimit), QColor(40, 120, 40)},
                  {m_chart.wear, qtText(caption::kWearLimit), QColor(200, 0, 0)}};
    for (const auto& limit : limits) {
        if (!limit.value)
            continue;
        painter.setPen(QPen(limit.colour, 1.5));
        painter.drawLine(QPointF(plot.left(), y(*limit.value)),
                         QPointF(plot.right(), y(*limit.value)));
        painter.drawText(QRectF(0, y(*limit.value) - 9, kLeftRoom - 4, 18),
                         Qt::AlignRight | Qt::AlignVCenter, mmText(*limit.value));
    }
    painter.setPen(Qt::black);
    for (long long day : {m_chart.firstDay, m_chart.lastDay}) {
        const QString text =
            QString::fromStdString(threadregister::dateText(threadregister::dateOfDayNumber(day)));
        painter.drawText(QRectF(x(day) - 45, plot.bottom() + 4, 90, kBottomRoom - 6),
                         Qt::AlignCenter, text);
    }
    // The line through the readings in force, in date order.
    QPainterPath path;
    bool first = true;
    std::vector<threadregister::ChartPoint> inForce;
    for (const auto& point : m_chart.points)
        if (!point.superseded)
            inForce.push_back(point);
    // Stable, so readings of the same day keep their order in the chart and the line joins them in
    // that order.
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
    // The brush is still the painter's default, none, so the open path is stroked and not filled;
    // the dots set a brush only afterwards.
    painter.drawPath(path);
    // Superseded readings get a dot here although the line skips them.
    for (const auto& point : m_chart.points) {
        const QPointF at(x(point.day), y(point.e));
        painter.setPen(QPen(point.superseded ? Qt::gray : QColor(30, 60, 160), 1.5));
        painter.setBrush(point.superseded ? Qt::NoBrush : QBrush(QColor(30, 60, 160)));
        painter.drawEllipse(at, kDotRadius, kDotRadius);
    }
}

} // namespace threadcalc
