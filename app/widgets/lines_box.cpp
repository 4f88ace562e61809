#include "app/widgets/lines_box.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace threadcalc::gui {

LinesBox::LinesBox(int fewest, int most, QWidget* parent)
    : QPlainTextEdit(parent), m_fewest(fewest), m_most(most) {
    // A line's height depends on its glyphs (a character from a fallback font is taller), so
    // every change of text is measured, not only a change in the number of lines.
    connect(this, &QPlainTextEdit::textChanged, this, &LinesBox::fitLines);
    fitLines();
}

void LinesBox::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitLines();
}

void LinesBox::fitLines() {
    m_shown = std::clamp(blockCount(), m_fewest, m_most);
    // The lines as the box lays them out, one under the other, and lines as tall as the first
    // where the box has fewer; a margin of the document's above and below, and the frame.
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    QTextBlock block = document()->firstBlock();
    const qreal firstLine = layout->blockBoundingRect(block).height();
    qreal lines = 0;
    for (int line = 0; line < m_shown; ++line) {
        if (block.isValid()) {
            lines += layout->blockBoundingRect(block).height();
            block = block.next();
        } else {
            lines += firstLine;
        }
    }
    const int height =
        static_cast<int>(std::ceil(lines + 2 * document()->documentMargin())) + 2 * frameWidth();
    if (height != minimumHeight() || height != maximumHeight())
        setFixedHeight(height);
}

} // namespace threadcalc::gui
