/*
 * Stores field texts; setText counts a differing text and then applies the field's rule.
 */
#include "calc/memory_sheet.h"

#include "calc/field_rules.h"

namespace threadcalc {

void MemorySheet::reset() {
    // Clearing bypasses setText, so no field rule runs.
    for (std::string& text : m_texts)
        text.clear();
    m_changes.fill(0);
    m_position = Position::H;
}

void MemorySheet::setText(Field field, std::string_view text) {
    std::string& current = m_texts[index(field)];
    if (current == text)
        return;
    current.assign(text);
    ++m_changes[index(field)];
    // Comes last so the rule finds the new text stored.
    applyFieldRule(*this, field);
}

} // namespace threadcalc
