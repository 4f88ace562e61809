#include "app/caption_label.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace threadcalc {

namespace {

// CJK fonts draw their ideographs in an em box whose top is 0.88 em above the baseline.
constexpr qreal kEmBoxAscent = 0.88;
// Below this a caption would be hard to read; it then keeps this width and may overlap.
constexpr int kNarrowestStretch = 60;

qreal widestLine(const QStringList& lines, const QFont& font) {
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Splits the caption into `count` lines between characters so that the widest line is as narrow
// as possible; earlier lines take the extra character of an uneven split.
QStringList splitIntoLines(const QString& caption, int count, const QFont& font) {
    count = std::clamp(count, 1, static_cast<int>(std::max<qsizetype>(caption.size(), 1)));
    if (count == 1)
        return {caption};
    const QFontMetricsF metrics(font);
    QStringList best;
    qreal bestWidth = 0;
    for (qsizetype split = caption.size() - 1; split >= 1; --split) {
        QStringList lines{caption.left(split)};
        lines += splitIntoLines(caption.mid(split), count - 1, font);
        const qreal width = widestLine(lines, font);
        if (best.isEmpty() || width < bestWidth) {
            best = lines;
            bestWidth = width;
        }
    }
    return best;
}

} // namespace

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

qreal CaptionLabel::emPixels() const {
    return QFontInfo(font()).pointSizeF() * logicalDpiY() / 72.0;
}

void CaptionLabel::arrange(const QRect& designRect, int lineCount, int roomWidth) {
    m_drawingFont = font();
    m_lines = splitIntoLines(text(), lineCount, m_drawingFont);
    qreal width = widestLine(m_lines, m_drawingFont);
    if (width > roomWidth) {
        int stretch = static_cast<int>(std::floor(100.0 * roomWidth / width));
        for (; stretch > kNarrowestStretch; --stretch) {
            m_drawingFont.setStretch(stretch);
            if (widestLine(m_lines, m_drawingFont) <= roomWidth)
                break;
        }
        m_drawingFont.setStretch(stretch);
        width = widestLine(m_lines, m_drawingFont);
    }
    const int height = static_cast<int>(std::ceil(m_lines.size() * emPixels()));
    setGeometry(designRect.left(), designRect.top(),
                std::max(designRect.width(), static_cast<int>(std::ceil(width))),
                std::max(designRect.height(), height));
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(m_drawingFont);
    painter.setPen(palette().color(foregroundRole()));
    const qreal em = emPixels();
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        painter.drawText(QPointF(0, (static_cast<qreal>(i) + kEmBoxAscent) * em), m_lines[i]);
}

} // namespace threadcalc
