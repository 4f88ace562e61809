/*
 * Narrows the font of a line edit until its text fits, measuring again whenever the text, the
 * box's size or the font changes.
 */
#include "app/field_box.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace threadcalc {

namespace {

// QLineEdit keeps this margin on both sides of its text, and a pixel for the cursor.
constexpr int kTextMargin = 2;
constexpr int kCursorWidth = 1;
constexpr int kNarrowestStretch = 60;

} // namespace

FieldBox::FieldBox(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignCenter);
    connect(this, &QLineEdit::textChanged, this, &FieldBox::fitText);
}

void FieldBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    fitText();
}

void FieldBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange && !m_fitting)
        fitText();
}

void FieldBox::fitText() {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int room = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width() -
                     2 * kTextMargin - kCursorWidth;
    QFont fitted = font();
    // Measuring starts from the unstretched font, not the current one, so a text that gets shorter
    // regains its normal width.
    fitted.setStretch(QFont::AnyStretch);
    const qreal width = QFontMetricsF(fitted).horizontalAdvance(text());
    if (width > room && room > 0) {
        // With room for 90 pixels and a text 120 wide, the first guess is 75. Glyph widths need
        // not shrink in exact proportion, so the loop measures the guess and steps down while it
        // is still too wide.
        int stretch = static_cast<int>(std::floor(100.0 * room / width));
        for (; stretch > kNarrowestStretch; --stretch) {
            fitted.setStretch(stretch);
            if (QFontMetricsF(fitted).horizontalAdvance(text()) <= room)
                break;
        }
        fitted.setStretch(stretch);
    }
    if (fitted.stretch() != font().stretch()) {
        // setFont brings a FontChange event back to changeEvent, which would start another fit
        // without this flag.
        m_fitting = true;
        setFont(fitted);
        m_fitting = false;
    }
}

} // namespace threadcalc
