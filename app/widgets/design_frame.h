#pragma once

// A frame drawn as the design draws its frames: an etched rectangle whose top line runs through
// the middle of the caption, which stands near its left end. The positions of the controls inside
// are measured from the frame's top-left corner, so nothing inside moves with the caption.

#include <QGroupBox>

namespace threadcalc::gui {

class DesignFrame final : public QGroupBox {
    Q_OBJECT

public:
    DesignFrame(const QString& caption, QWidget* parent);

    // The caption's place grows with the window's zoom, as its font does.
    void setZoom(double zoom) { m_zoom = zoom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_zoom = 1;
};

} // namespace threadcalc::gui
