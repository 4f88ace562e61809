#pragma once

// Paints the wear chart of one gauge (register/wear_chart.h): the zone of a new gauge, the zone
// down to the wear limit, the wear limit as a red line, every reading as a dot at its date (a
// reading that a later record corrected is drawn hollow), and the wear trend dashed on to the day
// it reaches the wear limit. The limits' values stand right of the plot, the ticks in µm left of
// it and the dated ticks below it, each whole inside the chart and none over another.

#include "register/wear_chart.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <vector>

namespace threadcalc::gui {

class WearChartView final : public QWidget {
    Q_OBJECT

public:
    explicit WearChartView(QWidget* parent = nullptr);
    void setChart(threadregister::WearChart chart);
    const threadregister::WearChart& chart() const { return m_chart; }
    QSize sizeHint() const override { return {400, 260}; }

    // A text on the chart at its present size, and where it stands.
    struct Label {
        QRectF rect;
        QString text;
        QColor colour;
        Qt::Alignment alignment;
    };
    std::vector<Label> labels() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF plotRect() const;
    double xOf(long long day, const QRectF& plot) const;
    double yOf(double e, const QRectF& plot) const;

    threadregister::WearChart m_chart;
};

} // namespace threadcalc::gui
