/*
 * Paints a fixed set of lines, scaled by the zoom, on a widget that covers its frame and lies
 * beneath the other fields.
 */
#include "app/sheet/gauge_sketch.h"

#include <QPainter>

namespace threadcalc::gui {

// The span does not own the lines, so they must outlive the widget.
GaugeSketch::GaugeSketch(std::span<const SketchLine> lines, QWidget* frame)
    : QWidget(frame), m_lines(lines) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(frame->rect());
    lower();
}

void GaugeSketch::setZoom(double zoom) {
    m_zoom = zoom;
    // Follows the frame's present size, so the frame must be resized first.
    setGeometry(parentWidget()->rect());
    update();
}

void GaugeSketch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const SketchLine& line : m_lines) {
        // Square caps close the corners where two wide lines meet, as the outlines need.
        QPen pen(QColor(line.colour.red, line.colour.green, line.colour.blue), line.width * m_zoom,
                 Qt::SolidLine, Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(scaledPixels(line.x1, m_zoom), scaledPixels(line.y1, m_zoom),
                         scaledPixels(line.x2, m_zoom), scaledPixels(line.y2, m_zoom));
    }
}

} // namespace threadcalc::gui
