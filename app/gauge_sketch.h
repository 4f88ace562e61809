#pragma once

// The sketch of the double-ended thread plug gauge and the rules between the value rows below it,
// painted from the design's lines beneath the fields of its frame.

#include "app/window_layout.h"

#include <QWidget>

#include <span>

namespace threadcalc {

class GaugeSketch final : public QWidget {
public:
    GaugeSketch(std::span<const SketchLine> lines, QWidget* frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::span<const SketchLine> m_lines;
};

} // namespace threadcalc
