#pragma once

// A label that shows its caption like the design's labels: one line, or as many lines as its
// design height holds, each line one font size high and drawn from the top. The label keeps its
// design rectangle exactly; its frame draws the caption (paintCaption), so a caption that needs a
// little more than that rectangle reaches past it instead of being clipped. A caption wider than
// the room beside it is condensed horizontally, so that it keeps its font size.

#include <QLabel>
#include <QPainter>
#include <QStringList>

namespace threadcalc::gui {

class CaptionLabel final : public QLabel {
    Q_OBJECT

public:
    CaptionLabel(const QString& caption, QWidget* parent);

    // Places the label at its design rectangle (logical pixels) and lays out its caption in the
    // lines that rectangle holds, within `roomWidth` pixels to the right of its left edge.
    void arrange(const QRect& designRect, int lineCount, int roomWidth);

    // Draws the caption with the painter's origin at the label's top-left corner.
    void paintCaption(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_lines;
    qreal m_scale = 1;
};

} // namespace threadcalc::gui
