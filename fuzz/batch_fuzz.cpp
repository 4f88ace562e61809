// Fuzzes the batch: any bytes as the input CSV, the output read back by a reader of its own
// (strict RFC 4180, as the batch promises to write it), with the properties:
//   every output record has exactly the header's number of cells;
//   the output is valid UTF-8 and holds no control character but the line feeds that end records
//   and tabs;
//   the number of output rows equals the number of non-blank input records (less the header);
//   a row refused for its layout ("第 N 行：...") has empty outputs and no warning or verdict;
//   no echoed input cell starts as a spreadsheet formula ("=", "+", "-", "@", tab) unless it is a
//   number text: such a cell is written behind a "'";
//   the exit status is 1 exactly when some row carries a message or a verdict cell gives the
//   reason why a gauge could not be judged instead of a verdict, else 0.

#include "cli/batch.h"
#include "cli/columns.h"
#include "fuzz/oracle.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzoracle::require;

// The places of the cells in the CSV layout that the properties look at.
using threadsheet::csvColumnIndex;
constexpr std::size_t kInputCells = threadcalc::kInputLegend.size();
constexpr std::size_t kMessageCell = csvColumnIndex("message");
constexpr std::size_t kOutputCells = threadsheet::kCsvColumnCount;
constexpr std::size_t kVerdictCells[] = {csvColumnIndex("go_verdict"),
                                         csvColumnIndex("notgo_verdict")};
// With a measurement setup (setup columns in the header) the evaluation columns follow.
constexpr std::size_t kEvaluatedCells = kOutputCells + threadsheet::kEvaluationCsvColumnCount;

// A verdict cell that holds neither a verdict nor nothing holds the reason for none.
bool refusedGauge(const std::string& cell) {
    return !cell.empty() && !threadcalc::verdictFromText(cell);
}
constexpr std::size_t kKeptCells = 1024;
constexpr std::size_t kKeptBytes = 4096;

// Strict RFC 4180 as written: records end with LF, a quoted cell doubles its quotes, no quote
// stands inside an unquoted cell. Any other shape is a broken property.
std::vector<std::vector<std::string>> readOutput(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> cells(1);
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"' && cells.back().empty()) {
            ++i;
            for (;;) {
                require(i < text.size(), "output: quoted cell closed", text);
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cells.back() += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cells.back() += text[i++];
            }
            require(i < text.size() && (text[i] == ',' || text[i] == '\n'),
                    "output: a quoted cell ends at a comma or line end", text);
            continue;
        }
        const char c = text[i++];
        require(c != '"' && c != '\r', "output: no quote or CR in an unquoted cell", text);
        if (c == ',') {
            cells.emplace_back();
        } else if (c == '\n') {
            records.push_back(std::move(cells));
            cells.assign(1, std::string());
        } else {
            cells.back() += c;
        }
    }
    require(cells.size() == 1 && cells.front().empty(), "output: ends with a line feed", text);
    return records;
}

// The input's records as the batch's layout rules see them: LF, CR or CRLF outside quotes ends a
// record; a record with nothing before its line end is blank. Only what the properties need is
// kept: whether each record is blank, and the cells of the first non-blank one.
struct InputShape {
    std::size_t nonBlank = 0;
    std::vector<std::string> first;
    std::size_t firstCells = 0;
    std::vector<bool> firstCut;
};

InputShape readInput(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    InputShape shape;
    std::size_t i = 0;
    while (i < text.size()) {
        std::vector<std::string> cells(1);
        bool content = false;
        bool quoted = false;
        bool cellStart = true;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (quoted) {
                if (c != '"') {
                    cells.back() += c;
                } else if (i + 1 < text.size() && text[i + 1] == '"') {
                    cells.back() += '"';
                    ++i;
                } else {
                    quoted = false;
                }
                continue;
            }
            if (c == '"' && cellStart) {
                quoted = true;
                content = true;
                cellStart = false;
            } else if (c == ',') {
                cells.emplace_back();
                content = true;
                cellStart = true;
            } else if (c == '\n' || c == '\r') {
                ++i;
                if (c == '\r' && i < text.size() && text[i] == '\n')
                    ++i;
                break;
            } else {
                cells.back() += c;
                content = true;
                cellStart = false;
            }
        }
        if (!content)
            continue;
        if (shape.nonBlank++ == 0) {
            shape.firstCells = cells.size();
            for (const auto& cell : cells) {
                shape.firstCut.push_back(cell.size() > kKeptBytes);
                shape.first.push_back(cell);
            }
        }
    }
    return shape;
}

bool namesAColumn(std::string cell, bool cut) {
    if (cut)
        return false; // only the first bytes of a cell are kept, and a name is never that long
    while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t'))
        cell.erase(0, 1);
    while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t'))
        cell.pop_back();
    for (char& c : cell) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    for (const char* name : {"diameter", "pitch", "grade", "position", "wire", "go_m", "notgo_m",
                             "go_pitch", "notgo_pitch", "uncertainty"}) {
        if (cell == name)
            return true;
    }
    return false;
}

std::FILE* nullStream() {
    static std::FILE* stream = std::fopen("/dev/null", "w");
    return stream;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::FILE* in = fmemopen(input.data(), input.size() == 0 ? 1 : input.size(), "r");
    if (input.empty()) { // fmemopen needs a size above 0: read an empty file from /dev/null
        std::fclose(in);
        in = std::fopen("/dev/null", "r");
    }
    char* outData = nullptr;
    std::size_t outSize = 0;
    std::FILE* out = open_memstream(&outData, &outSize);
    const int status = threadsheet::runBatch(in, out, nullStream());
    std::fclose(in);
    std::fclose(out);
    const std::string output(outData, outSize);
    std::free(outData);

    require(fuzzoracle::validUtf8(output), "output is UTF-8", output);
    for (char c : output) {
        const auto b = static_cast<unsigned char>(c);
        require(b >= 0x20 || c == '\n' || c == '\t', "no control characters in the output", output);
        require(b != 0x7F, "no DEL in the output", output);
    }
    const auto records = readOutput(output);
    require(!records.empty(), "the output has its header", output);
    const std::size_t headerCells = records.front().size();
    require(headerCells == kOutputCells || headerCells == kEvaluatedCells,
            "the header has every column", output);

    bool anyMessage = false;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const auto& row = records[r];
        require(row.size() == headerCells, "each row has the header's number of cells", output);
        for (std::size_t k = 0; k < kInputCells; ++k) {
            const std::string& cell = row[k];
            const bool formulaStart =
                !cell.empty() && std::string_view("=+-@\t").find(cell.front()) != std::string::npos;
            require(!formulaStart || fuzzoracle::numberValue(cell).has_value(),
                    "an echoed cell that starts as a formula is a number text", output);
        }
        const std::string& message = row[kMessageCell];
        anyMessage = anyMessage || !message.empty();
        for (std::size_t k : kVerdictCells)
            anyMessage = anyMessage || refusedGauge(row[k]);
        if (message.rfind("第 ", 0) == 0) {
            for (std::size_t k = kInputCells + 1; k < headerCells; ++k)
                require(k == kMessageCell || row[k].empty(), "a refused row has empty outputs",
                        output);
        }
    }

    const InputShape shape = readInput(input);
    bool header = false;
    if (shape.nonBlank > 0) {
        header = shape.firstCells > kKeptCells;
        for (std::size_t k = 0; !header && k < shape.first.size(); ++k)
            header = namesAColumn(shape.first[k], shape.firstCut[k]);
    }
    const std::size_t rows = shape.nonBlank - (header ? 1 : 0);
    require(records.size() - 1 == rows, "one output row per non-blank input record", output);
    require(status == (anyMessage ? 1 : 0),
            "exit status 1 exactly when a row has a message or a refused measurement", output);
    return 0;
}
