#pragma once

// Paints the core's tolerance-zone picture with QPainter, on the screen, on paper and into a PDF:
// the same zones, marks and labels at the same places as the SVG of thread-sheet --diagram,
// scaled as a whole into the target rectangle.

#include "calc/zone_diagram.h"

#include <QWidget>

#include <optional>
#include <utility>

class QPainter;
class QRectF;
class QTabBar;

namespace threadcalc::gui {

// Draws the picture into `target`, keeping its proportions, centred. The painter's state is left
// as it was.
void paintZoneDiagram(QPainter& painter, const ZoneDiagram& diagram, const QRectF& target);
// The same for the part of the picture from `left` to `right`, picture units, alone.
void paintZoneDiagram(QPainter& painter, const ZoneDiagram& diagram, const QRectF& target,
                      double left, double right);

// The picture in a window: the last picture set, or a grey frame with a short note without one.
// Two tabs above it show the overview or the views of the measured gauges; the gauges' tab opens
// by itself when the first gauge gets a reading, and closes when none is left.
class ZoneDiagramView final : public QWidget {
    Q_OBJECT

public:
    explicit ZoneDiagramView(QWidget* parent = nullptr);

    void setDiagram(std::optional<ZoneDiagram> diagram);
    const std::optional<ZoneDiagram>& diagram() const { return m_diagram; }

    // The tab shown: 0 the overview, 1 the gauges' views.
    int showing() const;
    void showPart(int part);

    // The picture is 440 by 300 pixels at 100 %, and grows and shrinks with the window's zoom.
    void setZoom(double zoom);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The part of the picture the current tab shows, picture units from the left.
    std::pair<double, double> shownRange() const;

    std::optional<ZoneDiagram> m_diagram;
    QTabBar* m_parts = nullptr;
    double m_zoom = 1;
};

} // namespace threadcalc::gui
