// The clipboard's HTML table: what a cell holds reaches the page as text, never as markup.

#include "report/html_table.h"

#include <gtest/gtest.h>

#include <string>

namespace threadreport {
namespace {

// The whole page is compared, not just the cell, so a change to the head, the charset line or the
// newlines also fails here. Input that already looks like an entity is escaped again: "&amp;"
// becomes "&amp;amp;", which a browser shows as typed. Single quotes pass through unchanged.
TEST(HtmlTable, CellsAreEscapedAndSpanned) {
    struct Case {
        const char* name;
        HtmlCell cell;
        std::string row;
    };
    const Case cases[] = {
        {"plain text", {"M10×1.5-6H"}, "<tr><td>M10×1.5-6H</td></tr>\n"},
        {"markup typed into a field",
         {"<b>G&1</b> \"x\" 'y'"},
         "<tr><td>&lt;b&gt;G&amp;1&lt;/b&gt; &quot;x&quot; 'y'</td></tr>\n"},
        {"an entity stays text", {"&amp;"}, "<tr><td>&amp;amp;</td></tr>\n"},
        {"heading over three columns",
         {"内螺纹参数", 3, true},
         "<tr><th colspan=\"3\">内螺纹参数</th></tr>\n"},
        {"empty cell", {""}, "<tr><td></td></tr>\n"},
    };
    const std::string head = "<html><head><meta charset=\"utf-8\"></head><body>\n<table>\n";
    const std::string tail = "</table>\n</body></html>\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HtmlTable table;
        table.addRow({c.cell});
        EXPECT_EQ(table.page(), head + c.row + tail);
    }
    // Rows follow in the order added. A span of 1, given or by default, writes no colspan
    // attribute.
    HtmlTable two;
    two.addRow({{"a"}, {"b", 2}});
    two.addRow({{"c", 1, true}});
    EXPECT_EQ(two.page(),
              head + "<tr><td>a</td><td colspan=\"2\">b</td></tr>\n<tr><th>c</th></tr>\n" + tail);
}

} // namespace
} // namespace threadreport
