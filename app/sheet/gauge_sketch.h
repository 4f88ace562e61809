#pragma once

// The sketch of the double-ended thread plug gauge and the rules between the value rows below it,
// painted from the design's lines beneath the fields of its frame.

#include "app/sheet/window_layout.h"

#include <QWidget>

#include <span>

namespace threadcalc::gui {

class GaugeSketch final : public QWidget {
    Q_OBJECT

public:
    GaugeSketch(std::span<const SketchLine> lines, QWidget* frame);

    // Draws the lines at the window's zoom, their widths too, over the whole frame.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::span<const SketchLine> m_lines;
    double m_zoom = 1;
};

} // namespace threadcalc::gui
