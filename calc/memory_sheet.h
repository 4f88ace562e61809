#pragma once

// A sheet held in memory, for the command line, the benchmarks and the tests.

#include "calc/result_sheet.h"

#include <array>
#include <string>

namespace threadcalc {

class MemorySheet final : public ResultSheet {
public:
    std::string text(Field field) const override { return m_texts[index(field)]; }
    const std::string& textRef(Field field) const { return m_texts[index(field)]; }
    void setText(Field field, std::string_view text) override;
    void setNumberText(Field field, std::string text, std::optional<double> value) override;
    // Reads a text once: its value is kept until the text changes.
    std::optional<double> number(Field field) const override;

    Position position() const override { return m_position; }
    void setPosition(Position position) { m_position = position; }

    // Back to the state of a new sheet, keeping the memory of the texts for the next run.
    void reset();

    // How many times a field's text has changed, for tests of the change rule.
    int changeCount(Field field) const { return m_changes[index(field)]; }

private:
    std::array<std::string, kFieldCount> m_texts{};
    std::array<int, kFieldCount> m_changes{};
    // The value of a field's text where setNumberText gave it or number read it, and the text
    // has not changed since.
    mutable std::array<std::optional<double>, kFieldCount> m_numbers{};
    mutable std::array<bool, kFieldCount> m_numberKept{};
    Position m_position = Position::H;
};

} // namespace threadcalc
