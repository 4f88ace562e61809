/*
 * Feeds CSV text held in memory to CsvReader and compares the records that come out with tables of
 * expected ones. readAll drives the reader to its end and copies each record into a Record; cells,
 * blank, malformed and cut build the expected values. The cases cover line ends, quoting, broken
 * input and the limits on what the reader keeps. The last test goes the other way round: it writes
 * a row with appendCsvCell and expects the reader to give back the same texts.
 */
#include "cli/csv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace threadsheet {
namespace {

// A copy of what the reader reports after one next(), so that records can be compared after the
// reader and its stream are gone.
struct Record {
    long line;
    std::vector<std::string> cells;
    bool blank = false;
    bool malformed = false;
    bool tooLong = false; // a cell held more than the kept bytes

    // Compares the flags and the line as well as the cells, so a record with the right texts and a
    // wrong flag still fails.
    bool operator==(const Record&) const = default;
};

// GoogleTest finds this operator by the argument's type and uses it to print both lists when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Record& r) {
    out << "{line " << r.line << (r.blank ? ", blank" : "") << (r.malformed ? ", malformed" : "")
        << (r.tooLong ? ", too long" : "");
    for (const auto& cell : r.cells)
        out << ", [" << cell << "]";
    return out << "}";
}

// The input is taken by value because fmemopen wants a writable pointer; the stream reads this
// copy, which therefore has to live until fclose.
std::vector<Record> readAll(std::string input) {
    std::FILE* in = fmemopen(input.data(), input.size(), "r");
    std::vector<Record> records;
    CsvReader reader(in);
    while (reader.next()) {
        // The error text is reduced to a flag: these tests check which records are malformed, not
        // the wording.
        Record r{reader.line(), {}, reader.blank(), !reader.error().empty(), reader.cellTooLong()};
        // The cells of a blank record are not looked at, so blank(n) matches whatever size() says
        // there.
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
// The cells of a malformed record are still expected: the reader hands over what it could split.
Record malformed(long line, std::vector<std::string> texts) {
    return Record{line, std::move(texts), false, true};
}
Record cut(long line, std::vector<std::string> texts) {
    return Record{line, std::move(texts), false, false, true};
}

// An unclosed quote swallows everything up to the end of the input, line ends included, while the
// other quoting mistakes spoil just their own record and reading goes on at the next line.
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
// two blocks must come out as if the input were read whole, cut to the kept bytes.
TEST(CsvReader, ReadsAcrossItsReadBlocks) {
    constexpr std::size_t kBlock = 64 * 1024;
    constexpr std::size_t kKept = CsvReader::kKeptBytes;
    const std::string longCell(kBlock - 1, 'x'); // its CR ends the first block, its LF the next
    const std::string quoted(kBlock + 10, 'y');  // a quoted cell longer than a block
    // The quoted cell opens in the second block and its y run ends in the third, so the comma, the
    // doubled quote and the closing quote are all met there, long after the kept bytes are full.
    // If quoting were not followed that far, w would not come out as a cell of its own.
    const std::string input = longCell + "\r\n" + "\"" + quoted + ",z\"\"\",w\n" + "a,b\n";
    EXPECT_EQ(readAll(input),
              (std::vector<Record>{cut(1, {longCell.substr(0, kKept)}),
                                   cut(2, {quoted.substr(0, kKept), "w"}), cells(3, {"a", "b"})}));
}

// A cell keeps its first 4096 bytes and a record its first 1024 cells; the rest is read past and
// only counted, whatever the quoting.
TEST(CsvReader, KeepsABoundedPartOfEachRecord) {
    constexpr std::size_t kKept = CsvReader::kKeptBytes;
    const std::string full(kKept, '1');
    std::string wide;
    for (std::size_t i = 0; i < CsvReader::kKeptCells + 5; ++i)
        wide += i == 0 ? "a" : ",b";
    // In the doubled quote case the pair comes right after the last kept byte. Taken for a closing
    // quote, it would turn x into stray text and make the record malformed.
    const struct {
        const char* name;
        std::string input;
        std::vector<Record> expected;
    } cases[] = {
        {"a cell of exactly the kept bytes", full + ",2\n", {cells(1, {full, "2"})}},
        {"one byte more", full + "9,2\n", {cut(1, {full, "2"})}},
        {"a quoted cell with doubled quotes beyond the bytes",
         "\"" + full + "\"\"x\",2\nn\n",
         {cut(1, {full, "2"}), cells(2, {"n"})}},
        {"a quote never closed stops at the bytes",
         "\"" + full + full + "\n1,2\n",
         {Record{1, {full}, false, true, true}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAll(c.input), c.expected) << c.name;

    const auto records = readAll(wide + "\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].cells.size(), CsvReader::kKeptCells + 5);
    EXPECT_EQ(records[0].cells[CsvReader::kKeptCells - 1], "b");
    EXPECT_EQ(records[0].cells[CsvReader::kKeptCells], ""); // counted, not kept
    // Dropping whole cells beyond the limit does not set this flag; a cell cut at its byte limit
    // does.
    EXPECT_FALSE(records[0].tooLong);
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

} // namespace
} // namespace threadsheet
