#include "app/common/window_icon.h"

#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace threadcalc::gui {

namespace {

// Draws the gauge on a 64 x 64 grid: the GO end with its thread on the left, the knurled handle
// in the middle, and the shorter NOT GO end with its red band on the right.
void drawPlugGauge(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(40, 44, 52), 1.5);

    QLinearGradient steel(0, 16, 0, 48);
    steel.setColorAt(0, QColor(238, 241, 245));
    steel.setColorAt(0.45, QColor(176, 184, 194));
    steel.setColorAt(1, QColor(110, 118, 128));

    // Handle.
    QLinearGradient handleSteel(0, 24, 0, 40);
    handleSteel.setColorAt(0, QColor(150, 158, 168));
    handleSteel.setColorAt(1, QColor(70, 76, 86));
    painter.setPen(outline);
    painter.setBrush(handleSteel);
    painter.drawRect(QRectF(23, 24, 18, 16));
    painter.setPen(QPen(QColor(40, 44, 52, 140), 1));
    for (int x = 26; x < 41; x += 3)
        painter.drawLine(QPointF(x, 25), QPointF(x - 2, 39));

    // GO end: longer, threaded.
    painter.setPen(outline);
    painter.setBrush(steel);
    painter.drawRect(QRectF(3, 16, 20, 32));
    painter.setPen(QPen(QColor(40, 44, 52), 1.2));
    for (int x = 6; x < 23; x += 3)
        painter.drawLine(QPointF(x, 17), QPointF(x - 2, 47));

    // NOT GO end: shorter, threaded, with a red band next to the handle.
    painter.setPen(outline);
    painter.setBrush(steel);
    painter.drawRect(QRectF(41, 16, 14, 32));
    painter.setPen(QPen(QColor(40, 44, 52), 1.2));
    for (int x = 48; x < 55; x += 3)
        painter.drawLine(QPointF(x, 17), QPointF(x - 2, 47));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawRect(QRectF(41.75, 16.75, 4, 30.5));
}

// Draws the gauge at whatever size is asked for, when it is asked for.
class PlugGaugeIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / 64.0, rect.height() / 64.0);
        drawPlugGauge(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
    }

    QIconEngine* clone() const override { return new PlugGaugeIconEngine; }
};

} // namespace

QIcon plugGaugeIcon() {
    return QIcon(new PlugGaugeIconEngine);
}

} // namespace threadcalc::gui
