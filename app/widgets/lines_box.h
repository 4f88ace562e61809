#pragma once

// A box of text lines that grows with its lines: it shows as many whole lines as it holds, at
// least `fewest` and at most `most`; beyond that it scrolls. The readings of a gauge and their
// pitch diameters are such lists, one value a line.

#include <QPlainTextEdit>

namespace threadcalc::gui {

class LinesBox final : public QPlainTextEdit {
    Q_OBJECT

public:
    LinesBox(int fewest, int most, QWidget* parent = nullptr);

    // The lines the box shows now.
    int shownLines() const { return m_shown; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitLines();

    int m_fewest;
    int m_most;
    int m_shown = 0;
};

} // namespace threadcalc::gui
