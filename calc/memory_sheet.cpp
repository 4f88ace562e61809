#include "calc/memory_sheet.h"

#include "calc/field_rules.h"

namespace threadcalc {

void MemorySheet::setText(Field field, std::string_view text) {
    std::string& current = m_texts[index(field)];
    if (current == text)
        return;
    current.assign(text);
    ++m_changes[index(field)];
    applyFieldRule(*this, field);
}

} // namespace threadcalc
