#include "app/widgets/lines_box.h"

#include <QEvent>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace threadcalc::gui {

LinesBox::LinesBox(int fewest, int most, QWidget* parent)
    : QPlainTextEdit(parent), m_fewest(fewest), m_most(most) {
    connect(this, &QPlainTextEdit::blockCountChanged, this, &LinesBox::fitLines);
    fitLines();
}

void LinesBox::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitLines();
}

void LinesBox::fitLines() {
    m_shown = std::clamp(blockCount(), m_fewest, m_most);
    // The box lays its lines out one line spacing apart, below and above a margin of the
    // document's; the frame and the viewport's margins come around that.
    const double lines = m_shown * QFontMetricsF(font()).lineSpacing();
    const int height =
        static_cast<int>(std::ceil(lines + 2 * document()->documentMargin())) + 2 * frameWidth();
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

} // namespace threadcalc::gui
