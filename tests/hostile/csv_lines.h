#pragma once

// Just enough CSV reading to check what thread-sheet writes: cells in double quotes where they
// hold a comma, a quote or a line break.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hostile {

// The records of a CSV text, each split into its cells. A quoted cell may hold commas, quotes
// ("") and line feeds; each record ends with a line feed (or the end of the text).
inline std::vector<std::vector<std::string>> csvRecords(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cells.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cells.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.emplace_back();
        } else if (c == '\n') {
            records.push_back(std::move(cells));
            cells.assign(1, std::string());
        } else {
            cells.back() += c;
        }
    }
    if (cells.size() > 1 || !cells.front().empty())
        records.push_back(std::move(cells));
    return records;
}

// One record that holds no line feed inside a cell.
inline std::vector<std::string> splitCsvLine(std::string_view line) {
    auto records = csvRecords(line);
    return records.empty() ? std::vector<std::string>(1) : std::move(records.front());
}

// Well-formed UTF-8: no stray continuation bytes, no cut, overlong or surrogate sequences.
inline bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = b < 0x80   ? 1
                        : b < 0xC2 ? 0
                        : b < 0xE0 ? 2
                        : b < 0xF0 ? 3
                        : b < 0xF5 ? 4
                                   : 0;
        if (n == 0 || i + n > text.size())
            return false;
        unsigned long code = n == 1 ? b : b & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3F);
        }
        const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += n;
    }
    return true;
}

} // namespace hostile
