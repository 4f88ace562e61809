// The one UTF-8 decoder and what is built on it: validity, the text as it may be shown, and the
// width on a terminal.

#include "report/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace threadreport {
namespace {

// Runs one table of byte strings through validity, shown text and terminal width, so the three
// answers are checked against each other for the same input. Validity is asked of the raw text,
// while the width is taken from the text after replacement. Control characters show that the first
// two differ: they are valid UTF-8 and still get replaced.
TEST(Utf8, TellsWellFormedTextAndShowsItSafely) {
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    // clang-format off
    const struct {
        const char* name;
        // A std::string rather than a char pointer, because the NUL case needs its explicit length
        // of 3 to keep the bytes after the zero.
        std::string text;
        bool valid;
        // A sequence cut short gives one mark for all its bytes (E5 A4), but bytes that can't
        // begin or continue a sequence give one each, so ED A0 80 gives three.
        std::string shown;
        // Counts columns, not bytes: five Chinese characters make 10, and a tab or a replacement
        // mark makes 1.
        std::size_t width;
    } cases[] = {
        {"ASCII",                    "10.5",                     true,  "10.5",              4},
        {"Chinese is two wide",      "螺纹无参数",                 true,  "螺纹无参数",          10},
        {"ambiguous width is one",   "D:≥60°",                   true,  "D:≥60°",            6},
        {"four bytes",               "\xF0\x9F\x94\xA9",         true,  "\xF0\x9F\x94\xA9",  1},
        {"tab is kept",              "6\t5",                     true,  "6\t5",              3},
        {"NUL",                      std::string("1\0" "0", 3),  true,  "1" + r + "0",       3},
        {"escape sequence",          "\x1b[31m",                 true,  r + "[31m",          5},
        {"line feed and CR",         "a\nb\r",                   true,  "a" + r + "b" + r,   4},
        {"DEL",                      "10\x7f",                   true,  "10" + r,            3},
        {"overlong",                 "\xC0\x80",                 false, r + r,               2},
        {"surrogate",                "\xED\xA0\x80",             false, r + r + r,           3},
        {"cut short: one mark",      "\xE5\xA4",                 false, r,                   1},
        {"cut short before ASCII",   "\xE5\xA4" "1",             false, r + "1",             2},
        {"stray continuation",       "\x80",                     false, r,                   1},
        {"Latin-1 degree",           "\xB0",                     false, r,                   1},
        {"bytes FF FE",              "\xFF\xFE",                 false, r + r,               2},
        {"beyond U+10FFFF",          "\xF4\x90\x80\x80",         false, r + r + r + r,       4},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidUtf8(c.text), c.valid);
        EXPECT_EQ(shownText(c.text), c.shown);
        // Must hold for the malformed rows too, whose input fails the same check.
        EXPECT_TRUE(isValidUtf8(shownText(c.text)));
        EXPECT_EQ(displayWidth(shownText(c.text)), c.width);
    }
}

} // namespace
} // namespace threadreport
