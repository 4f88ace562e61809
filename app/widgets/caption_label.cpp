#include "app/widgets/caption_label.h"

#include "app/common/fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace threadcalc::gui {

namespace {

constexpr qreal kScaleSteps = 20;

qreal widestLine(const QStringList& lines, const QFontMetricsF& metrics) {
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The widest line when the characters from `first` on are split into `count` lines, and the
// lengths of those lines; `advance` holds the width of each character.
qreal bestSplit(const std::vector<qreal>& advance, std::size_t first, int count,
                std::vector<std::size_t>& lengths) {
    const std::size_t rest = advance.size() - first;
    if (count == 1 || rest <= 1) {
        lengths.assign(1, rest);
        qreal width = 0;
        for (std::size_t i = first; i < advance.size(); ++i)
            width += advance[i];
        return width;
    }
    qreal best = -1;
    qreal head = 0;
    // Earlier lines take the extra character of an uneven split.
    std::vector<qreal> heads;
    for (std::size_t length = 1; length < rest; ++length)
        heads.push_back(head += advance[first + length - 1]);
    for (std::size_t length = rest - 1; length >= 1; --length) {
        std::vector<std::size_t> tail;
        const qreal width =
            std::max(heads[length - 1], bestSplit(advance, first + length, count - 1, tail));
        if (best < 0 || width < best) {
            best = width;
            lengths.assign(1, length);
            lengths.insert(lengths.end(), tail.begin(), tail.end());
        }
    }
    return best;
}

// Splits the caption into `count` lines between characters so that the widest line is as narrow
// as possible.
QStringList splitIntoLines(const QString& caption, int count, const QFontMetricsF& metrics) {
    if (count <= 1 || caption.size() <= 1)
        return {caption};
    std::vector<qreal> advance;
    for (QChar character : caption)
        advance.push_back(metrics.horizontalAdvance(character));
    std::vector<std::size_t> lengths;
    bestSplit(advance, 0, count, lengths);
    QStringList lines;
    qsizetype start = 0;
    for (std::size_t length : lengths) {
        lines << caption.mid(start, static_cast<qsizetype>(length));
        start += static_cast<qsizetype>(length);
    }
    return lines;
}

} // namespace

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {}

void CaptionLabel::arrange(const QRect& designRect, int lineCount, int roomWidth) {
    const QFontMetricsF metrics(font());
    m_lines = splitIntoLines(text(), lineCount, metrics);
    const qreal width = widestLine(m_lines, metrics);
    // In steps, so that labels condensed alike share their glyphs.
    m_scale = width > roomWidth ? std::floor(kScaleSteps * roomWidth / width) / kScaleSteps : 1.0;
    setGeometry(designRect);
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    // The frame draws the caption, unclipped by the label's rectangle.
}

void CaptionLabel::paintCaption(QPainter& painter) const {
    painter.save();
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // Condensing by a transform keeps one font for every label.
    painter.scale(m_scale, 1);
    const qreal em = emPixels(*this);
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        painter.drawText(QPointF(0, (static_cast<qreal>(i) + kEmBoxAscent) * em), m_lines[i]);
    painter.restore();
}

} // namespace threadcalc::gui
