#pragma once

// A table as HTML, for the clipboard: a page holding one <table>, a row a line, every cell's text
// escaped. The window copies its sheet and its inspection record this way, so that a spreadsheet
// or a word processor pastes them as a table.

#include <initializer_list>
#include <string>
#include <string_view>

namespace threadreport {

// One cell: its text (UTF-8), how many columns it spans, and whether it heads its row or group.
struct HtmlCell {
    std::string_view text;
    int columns = 1;
    bool heading = false;
};

class HtmlTable {
public:
    void addRow(std::initializer_list<HtmlCell> cells);
    // The whole page, with the rows in the order they were added.
    std::string page() const;

private:
    std::string m_rows;
};

} // namespace threadreport
