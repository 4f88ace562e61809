#pragma once

// A text box of the sheet: single line, its text centred. A text wider than the box is condensed
// horizontally until it fits, so that a long number such as "10.000" shows whole instead of
// scrolling out of sight; the font size stays.

#include <QLineEdit>

namespace threadcalc::gui {

class FieldBox final : public QLineEdit {
    Q_OBJECT

public:
    explicit FieldBox(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void measureRoom();
    void fitText();

    int m_room = 0; // pixels for the text inside the frame and margins
    bool m_fitting = false;
};

} // namespace threadcalc::gui
