#include "app/widgets/field_box.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace threadcalc::gui {

namespace {

// QLineEdit keeps this margin on both sides of its text, and a pixel for the cursor.
constexpr int kTextMargin = 2;
constexpr int kCursorWidth = 1;
constexpr int kNarrowestStretch = 60;
// In steps, so that the few condensed fonts are shared by all fields.
constexpr int kStretchStep = 5;

} // namespace

FieldBox::FieldBox(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    connect(this, &QLineEdit::textChanged, this, &FieldBox::fitText);
}

void FieldBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    measureRoom();
    fitText();
}

void FieldBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (m_fitting)
        return;
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        measureRoom();
        fitText();
    }
}

void FieldBox::measureRoom() {
    QStyleOptionFrame option;
    initStyleOption(&option);
    m_room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width() -
             2 * kTextMargin - kCursorWidth;
}

void FieldBox::fitText() {
    QFont fitted = font();
    fitted.setStretch(QFont::AnyStretch);
    // Field texts are numbers, whose characters do not kern: their width is the sum of the
    // characters' widths, which needs no text shaping on every change.
    const QFontMetricsF metrics(fitted);
    qreal width = 0;
    for (QChar character : text())
        width += metrics.horizontalAdvance(character);
    if (width > m_room && m_room > 0) {
        const int stretch =
            static_cast<int>(std::floor(100.0 * m_room / width / kStretchStep)) * kStretchStep;
        fitted.setStretch(std::max(stretch, kNarrowestStretch));
    }
    if (fitted.stretch() != font().stretch()) {
        m_fitting = true;
        setFont(fitted);
        m_fitting = false;
    }
}

} // namespace threadcalc::gui
