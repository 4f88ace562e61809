#include "app/widgets/design_frame.h"

#include "app/common/fonts.h"
#include "app/widgets/caption_label.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace threadcalc::gui {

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
    // CaptionLabel has no meta-object of its own, so findChildren would take every QLabel for
    // one; a frame may also hold plain labels, which paint themselves.
    for (const QObject* child : children()) {
        const auto* label = dynamic_cast<const CaptionLabel*>(child);
        if (label != nullptr && label->isVisibleTo(this)) {
            painter.save();
            painter.translate(label->pos());
            label->paintCaption(painter);
            painter.restore();
        }
    }
}

} // namespace threadcalc::gui
