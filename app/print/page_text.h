#pragma once

// Texts laid out on printed pages, whatever device paints them: measured on a paint device of
// 96 dpi, the pages' logical unit, and broken into the lines of a column.

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace threadcalc::gui {

// A paint device of 96 dpi, on which the page's texts are measured before any device paints them.
QPaintDevice& widthReference();

// The lines a text takes in a column `width` wide: broken between words, and inside a word that
// is wider than the column, so that no text runs out of its column.
QStringList wrappedLines(const QString& text, const QFont& font, double width);

} // namespace threadcalc::gui
