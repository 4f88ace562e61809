#include "app/design_frame.h"

#include "app/caption_label.h"
#include "app/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace threadcalc {

namespace {

// Where the caption starts, and the gap kept clear around it, in pixels.
constexpr qreal kCaptionLeft = 8;
constexpr qreal kCaptionGap = 2;

} // namespace

DesignFrame::DesignFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void DesignFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal em = emPixels(*this);
    const int lineY = static_cast<int>(std::floor(em / 2));

    // Etched border: a shadow line with a light line just inside and below it.
    const QRect border = rect().adjusted(0, lineY, -2, -2);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(border);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.translated(1, 1));

    const QFontMetricsF metrics(font());
    const qreal captionWidth = metrics.horizontalAdvance(title());
    const qreal left = kCaptionLeft * m_zoom;
    const qreal gap = kCaptionGap * m_zoom;
    painter.fillRect(QRectF(left - gap, 0, captionWidth + 2 * gap, std::ceil(em)),
                     palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPointF(left, kEmBoxAscent * em), title());

    // The captions of the frame's labels, which may reach a little past their rectangles.
    for (const CaptionLabel* label : findChildren<CaptionLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->isVisibleTo(this)) {
            painter.save();
            painter.translate(label->pos());
            label->paintCaption(painter);
            painter.restore();
        }
    }
}

} // namespace threadcalc
