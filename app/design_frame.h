#pragma once

// A frame drawn as the design draws its frames: an etched rectangle whose top line runs through
// the middle of the caption, which stands near its left end. The positions of the controls inside
// are measured from the frame's top-left corner, so nothing inside moves with the caption.

#include <QGroupBox>

namespace threadcalc {

class DesignFrame final : public QGroupBox {
public:
    DesignFrame(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace threadcalc
