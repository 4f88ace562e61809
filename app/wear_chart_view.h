#pragma once

// Paints the wear chart of one gauge (register/wear_chart.h): the zone of a new gauge, the zone
// down to the wear limit, the wear limit as a red line, and every reading as a dot at its date;
// a reading that a later record corrected is drawn hollow.

#include "register/wear_chart.h"

#include <QWidget>

namespace threadcalc {

class WearChartView final : public QWidget {
    Q_OBJECT

public:
    explicit WearChartView(QWidget* parent = nullptr);
    void setChart(threadregister::WearChart chart);
    const threadregister::WearChart& chart() const { return m_chart; }
    QSize sizeHint() const override { return {520, 260}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    threadregister::WearChart m_chart;
};

} // namespace threadcalc
