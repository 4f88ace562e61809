/*
 * Keeps the field texts together with their numbers, so that repeated numeric reads of an
 * unchanged text parse it once. A changed text is counted and then handed to the field's change
 * rule, which may write to the sheet again; setting an equal text does neither.
 */
#include "calc/memory_sheet.h"

#include "calc/field_rules.h"

#include <utility>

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

void MemorySheet::setNumberText(Field field, std::string text, std::optional<double> value) {
    const std::size_t i = index(field);
    std::string& current = m_texts[i];
    if (current != text) {
        current = std::move(text);
        // Counted before the rule runs: if this gives 3 and the count is 4 afterwards, the text
        // was replaced and the value passed in is dropped.
        const int changes = ++m_changes[i];
        applyFieldRule(*this, field);
        // The field's change rule rewrote the text, whose value this then is not.
        if (m_changes[i] != changes) {
            m_numberKept[i] = false;
            return;
        }
    }
    m_numbers[i] = value;
    m_numberKept[i] = true;
}

std::optional<double> MemorySheet::number(Field field) const {
    const std::size_t i = index(field);
    if (!m_numberKept[i]) {
        m_numbers[i] = textToNumber(m_texts[i]);
        m_numberKept[i] = true;
    }
    return m_numbers[i];
}

} // namespace threadcalc
