/*
 * Draws a finished zone diagram with QPainter and shows it in a widget with two tabs. The free
 * functions fit a horizontal slice of the diagram into a target rectangle and draw in its own
 * units, from back to front: grid and axes, zones, reading marks, then labels. The widget holds an
 * optional diagram and uses the current tab to pick the slice, either the first panel or all the
 * panels after it. With no diagram it draws a frame and a short text instead. The tab bar is in no
 * layout, so the widget places it by hand.
 */
#include "app/inspection/zone_painter.h"
#include "app/common/qt_text.h"
#include "app/common/window_captions.h"

#include "app/common/fonts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTabBar>

#include <cmath>

namespace threadcalc::gui {

namespace {

QColor qtColour(Rgb colour) {
    return {colour.red, colour.green, colour.blue};
}

} // namespace

// Draws the full width of the diagram, where the other overload takes a slice of it.
void paintZoneDiagram(QPainter& painter, const ZoneDiagram& d, const QRectF& target) {
    paintZoneDiagram(painter, d, target, 0, d.width);
}

void paintZoneDiagram(QPainter& painter, const ZoneDiagram& d, const QRectF& target, double left,
                      double right) {
    namespace colours = zone_colours;
    painter.save();
    const double width = right - left;
    // The smaller ratio keeps the proportions and fits both ways; the rest is split evenly on both
    // sides. A slice of 440 by 300 in a target of 880 by 900 gets the scale min(2, 3) = 2, fills
    // 880 by 600 and starts 150 below the top.
    const double scale = std::min(target.width() / width, target.height() / d.height);
    painter.translate(target.left() + (target.width() - width * scale) / 2,
                      target.top() + (target.height() - d.height * scale) / 2);
    painter.scale(scale, scale);
    // Comes after the scaling and so counts in picture units: `left` moves to the edge of the
    // target, and everything below can use the diagram's coordinates unchanged.
    painter.translate(-left, 0);
    // Cuts off the panels outside the slice, which are drawn as well, and keeps within any clip
    // the caller had set.
    painter.setClipRect(QRectF(left, 0, width, d.height), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(left, 0, width, d.height), Qt::white);

    // A cosmetic pen of one device pixel would vanish on paper: lines are one picture unit wide.
    const auto pen = [](Rgb colour, double width = 1.0) {
        QPen p(qtColour(colour), width);
        p.setCapStyle(Qt::FlatCap);
        return p;
    };
    for (const ZonePanel& panel : d.panels) {
        for (double tick : panel.ticksUm) {
            // The line at tick 0 takes the axis colour so that it stands out from the rest of the
            // grid.
            painter.setPen(pen(tick == 0 ? colours::kAxis : colours::kGrid));
            painter.drawLine(QPointF(panel.gridLeft, panel.y(tick)),
                             QPointF(panel.gridRight, panel.y(tick)));
        }
        painter.setPen(pen(colours::kAxis));
        painter.drawLine(QPointF(panel.axisX, panel.plotTop),
                         QPointF(panel.axisX, panel.plotBottom));
    }

    for (const Zone& zone : d.zones) {
        // A wear limit is a line and not an area: only its `top` is used, and the `continue` keeps
        // it from being drawn as a box too.
        if (zone.kind == ZoneKind::WearLimit) {
            // Qt measures dashes in pen widths, so a width of 2 turns the pattern {2, 1} into 4
            // and 2 units; another width would change the dashes with it.
            QPen dashed = pen(colours::kWearLine, 2);
            // Dashes of 4 and gaps of 2 picture units, as the SVG's stroke-dasharray.
            dashed.setDashPattern({2, 1});
            painter.setPen(dashed);
            painter.drawLine(QPointF(zone.left, zone.top), QPointF(zone.right, zone.top));
            continue;
        }
        const bool thread = zone.id == "D2";
        painter.setPen(pen(thread ? colours::kThreadEdge : colours::kGaugeEdge));
        painter.setBrush(qtColour(thread ? colours::kThreadFill : colours::kGaugeFill));
        painter.drawRect(
            QRectF(zone.left, zone.top, zone.right - zone.left, zone.bottom - zone.top));
    }

    for (const ReadingMark& mark : d.marks) {
        if (mark.bar) {
            // ±U: a vertical bar with short ends.
            painter.setPen(pen(colours::kReading));
            painter.drawLine(QPointF(mark.barX, mark.barTop), QPointF(mark.barX, mark.barBottom));
            for (double end : {mark.barTop, mark.barBottom})
                painter.drawLine(QPointF(mark.barX - 2, end), QPointF(mark.barX + 2, end));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(qtColour(colours::kReading));
        QPainterPath triangle;
        // The tip touches the reading and the body lies to its right. With a mark size of 6 and a
        // reading at (100, 50), the other corners are (106, 47) and (106, 53). There is no pen,
        // since an outline would push the tip past the reading.
        triangle.moveTo(mark.x, mark.y);
        triangle.lineTo(mark.x + d.markSize, mark.y - d.markSize / 2);
        triangle.lineTo(mark.x + d.markSize, mark.y + d.markSize / 2);
        triangle.closeSubpath();
        painter.drawPath(triangle);
    }
    painter.setBrush(Qt::NoBrush);

    // The font size is cut to a whole number, 11.5 becoming 11, and then grows with the painter's
    // scale like the rest of the picture.
    QFont font(windowFontFamily());
    // The picture's units are pixels at 96 dpi; the font is sized in the same units.
    font.setPixelSize(static_cast<int>(d.fontSize));
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    for (const Label& label : d.labels) {
        const QRectF box(label.left, label.top, label.width, label.height);
        // The order matters: the leader runs to the middle height of the box, the white fill then
        // covers whatever lies under the label, and the text comes last. A text wider than its box
        // is still drawn whole.
        if (label.hasLeader()) {
            painter.setPen(pen(colours::kLeader));
            painter.drawLine(QPointF(label.anchorX, label.anchorY),
                             QPointF(label.leaderEndX, box.center().y()));
        }
        painter.fillRect(box, Qt::white);
        painter.setPen(qtColour(colours::kText));
        painter.drawText(box,
                         (label.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter |
                             Qt::TextDontClip,
                         qtText(label.text));
    }
    // Gives the caller back its own transform, clip, pen, brush and font, as saved at the start.
    painter.restore();
}

ZoneDiagramView::ZoneDiagramView(QWidget* parent) : QWidget(parent) {
    setAccessibleName(qtText(caption::kZonePicture));
    m_parts = new QTabBar(this);
    m_parts->setObjectName(QStringLiteral("zonePictureParts"));
    m_parts->setAccessibleName(qtText(caption::kZonePicture));
    m_parts->setDrawBase(false);
    m_parts->addTab(qtText(caption::kZoneOverviewTab));
    m_parts->addTab(qtText(caption::kZoneGaugesTab));
    // The gauges' tab stays disabled until a diagram with more than one panel is set.
    m_parts->setTabEnabled(1, false);
    connect(m_parts, &QTabBar::currentChanged, this, [this] { update(); });
    setMinimumSize(minimumSizeHint());
}

void ZoneDiagramView::setDiagram(std::optional<ZoneDiagram> diagram) {
    // Read before the old diagram is replaced. The tab moves only when gauge panels appear or
    // disappear: going from one panel to three switches to the gauges, while going from three to
    // three keeps the tab the user picked.
    const bool hadGauges = m_diagram && m_diagram->panels.size() > 1;
    m_diagram = std::move(diagram);
    const bool hasGauges = m_diagram && m_diagram->panels.size() > 1;
    m_parts->setTabEnabled(1, hasGauges);
    if (hasGauges != hadGauges)
        m_parts->setCurrentIndex(hasGauges ? 1 : 0);
    update();
}

int ZoneDiagramView::showing() const {
    return m_parts->currentIndex();
}

void ZoneDiagramView::showPart(int part) {
    m_parts->setCurrentIndex(part);
}

// Needs a diagram with at least one panel; paintEvent() checks for the diagram before calling. The
// panels must run from left to right, as the gauges' slice goes from the left of the second to the
// right of the last. The size test falls back to the first panel when there are no others.
std::pair<double, double> ZoneDiagramView::shownRange() const {
    const std::vector<ZonePanel>& panels = m_diagram->panels;
    if (m_parts->currentIndex() == 1 && panels.size() > 1)
        return {panels[1].left, panels.back().right};
    return {panels.front().left, panels.front().right};
}

QSize ZoneDiagramView::sizeHint() const {
    // The overview at its own size under the tabs; the gauges' views, a little wider, are
    // scaled down into it.
    const QSize least = minimumSizeHint();
    return {least.width(), least.height() + m_parts->sizeHint().height()};
}

QSize ZoneDiagramView::minimumSizeHint() const {
    // At a zoom of 1.25 this gives 550 by 375.
    return (QSize(440, 300) * m_zoom);
}

void ZoneDiagramView::setZoom(double zoom) {
    m_zoom = zoom;
    // The constructor set an explicit minimum, which takes precedence over the hint, so a new zoom
    // has to set it again. The bar is placed here as well because its height can change without
    // the widget being resized, and updateGeometry() then tells the parent's layout.
    setMinimumSize(minimumSizeHint());
    m_parts->setGeometry(0, 0, width(), m_parts->sizeHint().height());
    updateGeometry();
}

void ZoneDiagramView::resizeEvent(QResizeEvent*) {
    m_parts->setGeometry(0, 0, width(), m_parts->sizeHint().height());
}

void ZoneDiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The picture gets what is left below the tab bar.
    const QRect area = rect().adjusted(0, m_parts->height(), 0, 0);
    if (m_diagram) {
        const auto [left, right] = shownRange();
        paintZoneDiagram(painter, *m_diagram, area, left, right);
        return;
    }
    painter.setPen(palette().color(QPalette::Mid));
    // A rectangle outlined with a one-pixel pen reaches one pixel past its width and height, so it
    // is made one smaller to keep the right and bottom edges visible.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(area, Qt::AlignCenter, qtText(caption::kZonePictureEmpty));
}

} // namespace threadcalc::gui
