/*
 * Measures and wraps text on a fixed 96 dpi reference, so that line breaks do not depend on the
 * device being painted.
 */
#include "app/print/page_text.h"

#include <QImage>
#include <QTextLayout>
#include <QTextOption>

namespace threadcalc::gui {

QPaintDevice& widthReference() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static QImage reference = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(qRound(96 / 0.0254));
        image.setDotsPerMeterY(qRound(96 / 0.0254));
        return image;
    }();
    return reference;
}

QStringList wrappedLines(const QString& text, const QFont& font, double width) {
    // One empty line rather than none, so a blank cell or value still takes a line's height.
    if (text.isEmpty())
        return {QString()};
    QTextLayout layout(text, font, &widthReference());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set first, as it decides how much text the line takes.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

} // namespace threadcalc::gui
