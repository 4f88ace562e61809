#pragma once

// The window's fields as the calculation core's sheet. Each field is the text box or the editable
// combo box whose objectName is the field's name; the position is the option group OpH / OpG.
// Typing into a field and the program writing it run the same change rule of the core.

#include "calc/fields.h"
#include "calc/result_sheet.h"

#include <array>

class QLineEdit;
class QRadioButton;
class QWidget;

namespace threadcalc::gui {

class WidgetSheet final : public ResultSheet {
public:
    // Finds the fields among the children of `window` and connects their change notifications
    // to the core's field rule. The widgets must outlive the sheet.
    explicit WidgetSheet(QWidget& window);

    std::string text(Field field) const override;
    // The widget notifies the change, and so runs the field's rule, only when the text differs.
    void setText(Field field, std::string_view text) override;
    Position position() const override;

    QLineEdit* editor(Field field) const { return m_editors[index(field)]; }

private:
    void fieldChanged(Field field);

    std::array<QLineEdit*, kFieldCount> m_editors{};
    QRadioButton* m_optionG = nullptr;
};

} // namespace threadcalc::gui
