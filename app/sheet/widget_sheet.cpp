#include "app/sheet/widget_sheet.h"

#include "app/common/qt_text.h"
#include "calc/field_rules.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>

#include <stdexcept>

namespace threadcalc::gui {

namespace {

QString nameOf(Field field) {
    return qtText(fieldName(field));
}

} // namespace

WidgetSheet::WidgetSheet(QWidget& window) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const Field field = static_cast<Field>(i);
        const QString name = nameOf(field);
        if (auto* combo = window.findChild<QComboBox*>(name)) {
            m_editors[i] = combo->lineEdit();
            QObject::connect(combo, &QComboBox::editTextChanged, combo,
                             [this, field] { fieldChanged(field); });
        } else if (auto* edit = window.findChild<QLineEdit*>(name)) {
            m_editors[i] = edit;
            QObject::connect(edit, &QLineEdit::textChanged, edit,
                             [this, field] { fieldChanged(field); });
        }
        if (m_editors[i] == nullptr)
            throw std::logic_error("the window has no field " + std::string(fieldName(field)));
    }
    m_optionG = window.findChild<QRadioButton*>(QStringLiteral("OpG"));
    if (m_optionG == nullptr)
        throw std::logic_error("the window has no option button OpG");
}

std::string WidgetSheet::text(Field field) const {
    return m_editors[index(field)]->text().toStdString();
}

void WidgetSheet::setText(Field field, std::string_view text) {
    QLineEdit* edit = m_editors[index(field)];
    const QString newText = qtText(text);
    // QLineEdit would move the cursor to the end even for the text it already holds.
    if (edit->text() != newText)
        edit->setText(newText);
}

Position WidgetSheet::position() const {
    return m_optionG->isChecked() ? Position::G : Position::H;
}

void WidgetSheet::fieldChanged(Field field) {
    QLineEdit* edit = m_editors[index(field)];
    const QString typed = edit->text();
    applyFieldRule(*this, field);
    // When the rule rewrote the field being typed into (a point typed into tl2), the cursor goes
    // back to the end of the text, where the user was typing.
    if (edit->text() != typed)
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
}

} // namespace threadcalc::gui
