// The option lines of thread-sheet --help: descriptions in one column on a terminal, whatever the
// byte length of the option names.

#include "cli/help_formatter.h"
#include "report/utf8.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace threadsheet::test {
namespace {

using threadreport::displayWidth;

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

TEST(HelpLine, PadsTheNameByDisplayWidth) {
    // Column 16; "文字" is 6 bytes but 4 columns wide.
    // clang-format off
    const struct {
        const char* name;
        std::string option;
        std::string description;
        std::string expected;
    } cases[] = {
        {"ASCII name, 9 columns",         "--min D",         "最小",   "  --min D" + blanks(7) + "最小\n"},
        {"wide type name, 14 columns",    "--pitch 文字",    "螺距",   "  --pitch 文字" + blanks(2) + "螺距\n"},
        {"14 columns in 18 bytes",        "--p 文字文字",    "x",      "  --p 文字文字" + blanks(2) + "x\n"},
        {"one column short",              "--abcdefghijk",   "x",      "  --abcdefghijk x\n"},
        {"reaching the column",           "--abcdefghijkl",  "x",      "  --abcdefghijkl\n" + blanks(16) + "x\n"},
        {"wide name past the column",     "--pitch 文字文字", "x",      "  --pitch 文字文字\n" + blanks(16) + "x\n"},
        {"description of two lines",      "--a",             "一\n二", "  --a" + blanks(11) + "一\n" + blanks(16) + "二\n"},
        {"no description",                "--a",             "",       "  --a" + blanks(11) + "\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(helpLine(c.option, c.description, 16), c.expected);
    }
}

// Every option line of the real help, whether its description follows on the same line or on the
// next, starts the description at the same display column.
TEST(HelpLine, TheProgramsOptionsLineUp) {
    const ProgramRun run = runThreadSheet({"--help"});
    ASSERT_EQ(run.status, 0) << run.err;
    constexpr std::size_t kColumn = 26;
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < run.out.size();) {
        const std::size_t end = std::min(run.out.find('\n', start), run.out.size());
        lines.push_back(run.out.substr(start, end - start));
        start = end + 1;
    }
    // The description starts at the column when the text before it is that wide and ends in a
    // blank, and the description does not start with one.
    const auto startsAtColumn = [&](const std::string& line) {
        std::size_t split = 0;
        while (split < line.size() && displayWidth(line.substr(0, split)) < kColumn)
            ++split;
        return split < line.size() && displayWidth(line.substr(0, split)) == kColumn &&
               line[split - 1] == ' ' && line[split] != ' ';
    };
    int checked = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("  -", 0) != 0)
            continue;
        SCOPED_TRACE(lines[i]);
        // A name too long for the column has its description on the next line, after blanks only.
        const bool nextLine = i + 1 < lines.size() && lines[i + 1].rfind(blanks(kColumn), 0) == 0;
        const std::string& description = nextLine ? lines[i + 1] : lines[i];
        EXPECT_TRUE(startsAtColumn(description)) << description;
        ++checked;
    }
    EXPECT_GT(checked, 10) << run.out;
}

} // namespace
} // namespace threadsheet::test
