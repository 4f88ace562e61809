#pragma once

// A label that shows its caption like the design's labels: one line, or as many lines as its
// design height holds, each line one font size high and drawn from the top. A caption wider than
// the room it has is condensed horizontally, so that it keeps its font size and is never clipped.

#include <QFont>
#include <QLabel>
#include <QStringList>

namespace threadcalc {

class CaptionLabel final : public QLabel {
public:
    CaptionLabel(const QString& caption, QWidget* parent);

    // Places the label at its design rectangle (logical pixels) and lays out its caption in the
    // lines that rectangle holds, within `roomWidth` pixels to the right of its left edge. The
    // label grows where its caption needs more than the design rectangle.
    void arrange(const QRect& designRect, int lineCount, int roomWidth);

    const QStringList& lines() const { return m_lines; }
    const QFont& drawingFont() const { return m_drawingFont; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal emPixels() const;

    QStringList m_lines;
    QFont m_drawingFont;
};

} // namespace threadcalc
