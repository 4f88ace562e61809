#include "app/gauge_sketch.h"

#include <QPainter>

namespace threadcalc {

GaugeSketch::GaugeSketch(std::span<const SketchLine> lines, QWidget* frame)
    : QWidget(frame), m_lines(lines) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(frame->rect());
    lower();
}

void GaugeSketch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const SketchLine& line : m_lines) {
        // Square caps close the corners where two wide lines meet, as the outlines need.
        QPen pen(QColor(line.colour.red, line.colour.green, line.colour.blue), line.width,
                 Qt::SolidLine, Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(twipsToPixels(line.x1), twipsToPixels(line.y1), twipsToPixels(line.x2),
                         twipsToPixels(line.y2));
    }
}

} // namespace threadcalc
