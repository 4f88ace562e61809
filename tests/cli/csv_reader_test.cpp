#include "cli/batch.h"
#include "cli/formats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace threadsheet {
namespace {

struct Record {
    long line;
    std::vector<std::string> cells;
    bool blank = false;
    bool malformed = false;

    bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Record& r) {
    out << "{line " << r.line << (r.blank ? ", blank" : "") << (r.malformed ? ", malformed" : "");
    for (const auto& cell : r.cells)
        out << ", [" << cell << "]";
    return out << "}";
}

std::vector<Record> readAll(std::string input) {
    std::FILE* in = fmemopen(input.data(), input.size(), "r");
    std::vector<Record> records;
    CsvReader reader(in);
    while (reader.next()) {
        Record r{reader.line(), {}, reader.blank(), !reader.error().empty()};
        if (!r.blank) {
            for (std::size_t i = 0; i < reader.size(); ++i)
                r.cells.emplace_back(reader.cell(i));
        }
        records.push_back(std::move(r));
    }
    std::fclose(in);
    return records;
}

Record cells(long line, std::vector<std::string> texts) {
    return Record{line, std::move(texts)};
}
Record blank(long line) {
    return Record{line, {}, true, false};
}
Record malformed(long line, std::vector<std::string> texts) {
    return Record{line, std::move(texts), false, true};
}

TEST(CsvReader, ReadsRecords) {
    const struct {
        const char* name;
        std::string input;
        std::vector<Record> expected;
    } cases[] = {
        {"plain cells", "a,b,c\n1,2,3\n", {cells(1, {"a", "b", "c"}), cells(2, {"1", "2", "3"})}},
        {"CRLF line ends", "a,b\r\n1,2\r\n", {cells(1, {"a", "b"}), cells(2, {"1", "2"})}},
        {"lone CR line ends", "a\rb\r", {cells(1, {"a"}), cells(2, {"b"})}},
        {"no line end at the end", "a,b\n1,2", {cells(1, {"a", "b"}), cells(2, {"1", "2"})}},
        {"empty cells", ",,\n", {cells(1, {"", "", ""})}},
        {"blanks are kept", " 6 ,\t1\n", {cells(1, {" 6 ", "\t1"})}},
        {"comma in quotes", "\"1,5\",x\n", {cells(1, {"1,5", "x"})}},
        {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {cells(1, {"say \"hi\"", "\""})}},
        {"line break in quotes counts as a line",
         "\"a\nb\",c\nd\n",
         {cells(1, {"a\nb", "c"}), cells(3, {"d"})}},
        {"CRLF in quotes is kept", "\"a\r\nb\"\r\nx\r\n", {cells(1, {"a\r\nb"}), cells(3, {"x"})}},
        {"quoted empty cell is no blank line", "\"\"\n", {cells(1, {""})}},
        {"blank lines", "a\n\n\r\nb\n", {cells(1, {"a"}), blank(2), blank(3), cells(4, {"b"})}},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "diameter,pitch\n",
         {cells(1, {"diameter", "pitch"})}},
        {"UTF-8 passes through", "大径D:≥,中径\n", {cells(1, {"大径D:≥", "中径"})}},
        {"quote never closed", "a,\"b\nc\n", {malformed(1, {"a", "b\nc\n"})}},
        {"text after a closing quote",
         "\"a\"b,c\nd\n",
         {malformed(1, {"ab", "c"}), cells(2, {"d"})}},
        {"quote inside a plain cell",
         "a\"b,c\nd\n",
         {malformed(1, {"a\"b", "c"}), cells(2, {"d"})}},
        {"empty input", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAll(c.input), c.expected) << c.name;
}

// The reader fills a block of 64 KiB at a time; records, quoted cells and CRLF pairs that straddle
// two blocks must come out as if the input were read whole.
TEST(CsvReader, ReadsAcrossItsReadBlocks) {
    constexpr std::size_t kBlock = 64 * 1024;
    const std::string longCell(kBlock - 1, 'x'); // its CR ends the first block, its LF the next
    const std::string quoted(kBlock + 10, 'y');  // a quoted cell longer than a block
    const std::string input = longCell + "\r\n" + "\"" + quoted + ",z\"\"\",w\n" + "a,b\n";
    EXPECT_EQ(readAll(input),
              (std::vector<Record>{cells(1, {longCell}), cells(2, {quoted + ",z\"", "w"}),
                                   cells(3, {"a", "b"})}));
}

TEST(CsvWriter, QuotesWhatTheReaderNeedsQuoted) {
    const std::vector<std::string> texts = {"",           "plain", "1,5", "say \"hi\"",
                                            "two\nlines", "cr\r",  " 6 ", "螺纹无参数"};
    std::string row;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            row += ',';
        appendCsvCell(row, texts[i]);
    }
    row += '\n';
    EXPECT_EQ(readAll(row), (std::vector<Record>{cells(1, texts)})) << row;
}

TEST(Utf8, TellsWellFormedText) {
    const struct {
        const char* name;
        std::string text;
        bool valid;
    } cases[] = {
        {"ASCII", "10.5", true},
        {"Chinese", "螺纹无参数", true},
        {"four bytes", "\xF0\x9F\x94\xA9", true},
        {"overlong", "\xC0\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"cut short", "\xE5\xA4", false},
        {"stray continuation", "\x80", false},
        {"Latin-1", "\xB0", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.name;
}

} // namespace
} // namespace threadsheet
