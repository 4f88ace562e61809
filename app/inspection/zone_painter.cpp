#include "app/inspection/zone_painter.h"
#include "app/common/qt_text.h"
#include "app/common/window_captions.h"

#include "app/common/fonts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace threadcalc::gui {

namespace {

QColor qtColour(Rgb colour) {
    return {colour.red, colour.green, colour.blue};
}

} // namespace

void paintZoneDiagram(QPainter& painter, const ZoneDiagram& d, const QRectF& target) {
    namespace colours = zone_colours;
    painter.save();
    const double scale = std::min(target.width() / d.width, target.height() / d.height);
    painter.translate(target.left() + (target.width() - d.width * scale) / 2,
                      target.top() + (target.height() - d.height * scale) / 2);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, d.width, d.height), Qt::white);

    // A cosmetic pen of one device pixel would vanish on paper: lines are one picture unit wide.
    const auto pen = [](Rgb colour, double width = 1.0) {
        QPen p(qtColour(colour), width);
        p.setCapStyle(Qt::FlatCap);
        return p;
    };
    for (double tick : d.ticksUm) {
        painter.setPen(pen(tick == 0 ? colours::kAxis : colours::kGrid));
        painter.drawLine(QPointF(d.axisX - 4, d.y(tick)), QPointF(d.width - 2, d.y(tick)));
    }
    painter.setPen(pen(colours::kAxis));
    painter.drawLine(QPointF(d.axisX, d.plotTop), QPointF(d.axisX, d.plotBottom));

    for (const Zone& zone : d.zones) {
        const double top = d.y(zone.upperUm);
        if (zone.kind == ZoneKind::WearLimit) {
            QPen dashed = pen(colours::kWearLine, 2);
            // Dashes of 4 and gaps of 2 picture units, as the SVG's stroke-dasharray.
            dashed.setDashPattern({2, 1});
            painter.setPen(dashed);
            painter.drawLine(QPointF(zone.left, top), QPointF(zone.right, top));
            continue;
        }
        const bool thread = zone.id == "D2";
        painter.setPen(pen(thread ? colours::kThreadEdge : colours::kGaugeEdge));
        painter.setBrush(qtColour(thread ? colours::kThreadFill : colours::kGaugeFill));
        painter.drawRect(QRectF(zone.left, top, zone.right - zone.left, d.y(zone.lowerUm) - top));
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(qtColour(colours::kReading));
    for (const ReadingMark& mark : d.marks) {
        const double y = d.y(mark.um);
        QPainterPath triangle;
        triangle.moveTo(mark.x, y);
        triangle.lineTo(mark.x + d.markSize, y - d.markSize / 2);
        triangle.lineTo(mark.x + d.markSize, y + d.markSize / 2);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
    painter.setBrush(Qt::NoBrush);

    QFont font(windowFontFamily());
    // The picture's units are pixels at 96 dpi; the font is sized in the same units.
    font.setPixelSize(static_cast<int>(d.fontSize));
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    for (const Label& label : d.labels) {
        const QRectF box(label.left, label.top, label.width, label.height);
        if (label.role == LabelRole::Limit) {
            painter.setPen(pen(colours::kLeader));
            painter.drawLine(QPointF(label.anchorX, label.anchorY),
                             QPointF(label.left - 1, box.center().y()));
        }
        painter.setPen(qtColour(colours::kText));
        painter.drawText(box,
                         (label.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter |
                             Qt::TextDontClip,
                         qtText(label.text));
    }
    painter.restore();
}

ZoneDiagramView::ZoneDiagramView(QWidget* parent) : QWidget(parent) {
    setAccessibleName(qtText(caption::kZonePicture));
    setMinimumSize(sizeHint());
}

void ZoneDiagramView::setDiagram(std::optional<ZoneDiagram> diagram) {
    m_diagram = std::move(diagram);
    update();
}

QSize ZoneDiagramView::sizeHint() const {
    return {440, 300};
}

void ZoneDiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_diagram) {
        paintZoneDiagram(painter, *m_diagram, rect());
        return;
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, qtText(caption::kZonePictureEmpty));
}

} // namespace threadcalc::gui
