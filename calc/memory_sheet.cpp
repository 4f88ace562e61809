#include "calc/memory_sheet.h"

#include "calc/field_rules.h"

namespace threadcalc {

void MemorySheet::reset() {
    for (std::string& text : m_texts)
        text.clear();
    m_changes.fill(0);
    m_numberKept.fill(false);
    m_position = Position::H;
}

void MemorySheet::setText(Field field, std::string_view text) {
    std::string& current = m_texts[index(field)];
    if (current == text)
        return;
    current.assign(text);
    m_numberKept[index(field)] = false;
    ++m_changes[index(field)];
    applyFieldRule(*this, field);
}

void MemorySheet::setNumberText(Field field, std::string_view text, std::optional<double> value) {
    setText(field, text);
    // A field's change rule may have rewritten the text; the value then is no longer its value.
    if (m_texts[index(field)] == text) {
        m_numbers[index(field)] = value;
        m_numberKept[index(field)] = true;
    }
}

std::optional<double> MemorySheet::number(Field field) const {
    if (m_numberKept[index(field)])
        return m_numbers[index(field)];
    return ResultSheet::number(field);
}

} // namespace threadcalc
