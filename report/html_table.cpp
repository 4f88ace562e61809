/*
 * Turns rows of cells into HTML by appending each finished row to one string, which page() wraps
 * in a document without changing it.
 */
#include "report/html_table.h"

#include "report/markup.h"

#include <array>
#include <charconv>

namespace threadreport {

void HtmlTable::addRow(std::initializer_list<HtmlCell> cells) {
    m_rows += "<tr>";
    for (const HtmlCell& cell : cells) {
        const std::string_view tag = cell.heading ? "th" : "td";
        m_rows += '<';
        m_rows += tag;
        if (cell.columns > 1) {
            // The value is above 1 here, so a 32-bit int needs at most ten digits and to_chars
            // cannot run out of room.
            std::array<char, 12> digits{};
            const auto end =
                std::to_chars(digits.data(), digits.data() + digits.size(), cell.columns).ptr;
            m_rows += " colspan=\"";
            m_rows.append(digits.data(), end);
            m_rows += '"';
        }
        m_rows += '>';
        m_rows += markupEscaped(cell.text);
        m_rows += "</";
        m_rows += tag;
        m_rows += '>';
    }
    m_rows += "</tr>\n";
}

std::string HtmlTable::page() const {
    return "<html><head><meta charset=\"utf-8\"></head><body>\n<table>\n" + m_rows +
           "</table>\n</body></html>\n";
}

} // namespace threadreport
