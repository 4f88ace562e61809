#pragma once

// Paints the core's tolerance-zone picture with QPainter, on the screen, on paper and into a PDF:
// the same zones, marks and labels at the same places as the SVG of thread-sheet --diagram,
// scaled as a whole into the target rectangle.

#include "calc/zone_diagram.h"

#include <QWidget>

#include <optional>

class QPainter;
class QRectF;

namespace threadcalc::gui {

// Draws the picture into `target`, keeping its proportions, centred. The painter's state is left
// as it was.
void paintZoneDiagram(QPainter& painter, const ZoneDiagram& diagram, const QRectF& target);

// The picture in a window: the last picture set, or a grey frame with a short note without one.
// It asks for the picture's own size and takes less, down to that of the overview alone.
class ZoneDiagramView final : public QWidget {
    Q_OBJECT

public:
    explicit ZoneDiagramView(QWidget* parent = nullptr);

    void setDiagram(std::optional<ZoneDiagram> diagram);
    const std::optional<ZoneDiagram>& diagram() const { return m_diagram; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ZoneDiagram> m_diagram;
};

} // namespace threadcalc::gui
