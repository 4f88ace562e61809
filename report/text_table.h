#pragma once

// Rows of cells printed as aligned columns for a monospace terminal.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace threadreport {

// Each row indented by two blanks, its cells two blanks apart, every column as wide as its widest
// cell (East Asian wide characters count two), no blanks at the end of a line.
class TextTable {
public:
    void addRow(std::initializer_list<std::string_view> cells) { m_rows.emplace_back(cells); }
    void addRow(std::vector<std::string_view> cells) { m_rows.push_back(std::move(cells)); }

    void appendTo(std::string& out) const;

    // The same layout one row at a time, for rows that are not held: `widths` grows to the widest
    // cell of each column seen, and a row is written with the widths found before.
    static void widen(std::vector<std::size_t>& widths, const std::vector<std::string_view>& row);
    static void appendRow(std::string& out, const std::vector<std::size_t>& widths,
                          const std::vector<std::string_view>& row);

private:
    std::vector<std::vector<std::string_view>> m_rows;
};

} // namespace threadreport
