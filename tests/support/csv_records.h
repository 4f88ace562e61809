#pragma once

// The tests' one reader of the CSV that thread-sheet writes, written apart from the program's own
// reader so that it checks the output instead of agreeing with it. Records end with a line feed
// (or the end of the text); a cell in double quotes may hold commas, doubled quotes and line
// feeds. The batch fuzz target keeps a stricter reader of its own.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct CsvText {
    std::vector<std::vector<std::string>> records;
    std::string problem; // the first place that is no CSV, with its record; empty when none
};

inline CsvText readCsvText(std::string_view text) {
    CsvText csv;
    std::vector<std::string> cells(1);
    bool quoted = false;
    bool closed = false; // just after the closing quote of a cell
    const auto fail = [&](std::string_view what) {
        if (csv.problem.empty())
            csv.problem =
                "record " + std::to_string(csv.records.size() + 1) + ": " + std::string(what);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
                closed = true;
            } else {
                cells.back() += c;
            }
            continue;
        }
        if (c == ',') {
            cells.emplace_back();
        } else if (c == '\n') {
            csv.records.push_back(std::move(cells));
            cells.assign(1, std::string());
        } else if (closed) {
            fail("text after the closing quote of a cell");
            cells.back() += c;
        } else if (c == '"') {
            if (!cells.back().empty())
                fail("a quote inside a cell that is not quoted");
            quoted = true;
        } else {
            cells.back() += c;
        }
        closed = false;
    }
    if (quoted)
        fail("a quoted cell that is never closed");
    if (cells.size() > 1 || !cells.front().empty())
        csv.records.push_back(std::move(cells));
    return csv;
}

// The records alone.
inline std::vector<std::vector<std::string>> csvRecords(std::string_view text) {
    return readCsvText(text).records;
}

// One record that holds no line feed inside a cell.
inline std::vector<std::string> splitCsvLine(std::string_view line) {
    auto records = csvRecords(line);
    return records.empty() ? std::vector<std::string>(1) : std::move(records.front());
}

} // namespace testsupport
