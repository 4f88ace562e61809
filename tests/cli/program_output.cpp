/*
 * Turns the raw text a run printed into records, cells and keys that the tests compare by name. A
 * row carries no names itself, so cellOf finds a column by its position in csvHeader, which places
 * the outputNames block between the inputs and the results. The lists here are therefore the
 * expected layout: a column moved in the program must be moved here too.
 */
#include "program_output.h"

#include "tests/support/csv_records.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace threadsheet::test {

// Takes its first list by value, so a caller can extend the same base list once per format.
Arguments with(Arguments arguments, const Arguments& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Written out rather than taken from the core's table of outputs, so that a change of that table
// shows as a change of the program's columns.
std::vector<std::string> outputNames() {
    return {"EI",     "EI1",    "l",      "dd1",    "tl2",    "zl2",    "m6",     "m7",
            "m9",     "m10",    "m11",    "m12",    "m13",    "m14",    "m15",    "m16",
            "m17",    "m18",    "m19",    "m20",    "m21",    "m22",    "m23",    "m24",
            "m25",    "m26",    "m27",    "m28",    "m29",    "m30",    "Text63", "Text62",
            "Text61", "Text60", "Text59", "Text52", "Text53", "Text54", "Text55", "Text65",
            "Text66", "Text67", "Text68", "Text64", "Text58", "Text57", "Text56"};
}

std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

std::vector<std::vector<std::string>> parseCsv(std::string text) {
    testsupport::CsvText csv = testsupport::readCsvText(text);
    // A non-fatal check: the records read so far still go back to the caller.
    EXPECT_TRUE(csv.problem.empty()) << csv.problem;
    return std::move(csv.records);
}

std::vector<std::string> csvHeader() {
    std::vector<std::string> header = {"diameter", "pitch", "grade",
                                       "position", "wire",  "standard"};
    for (const auto& name : outputNames())
        header.push_back(name);
    for (const char* name :
         {"message", "warning", "go_pitch_diameter", "go_verdict", "notgo_pitch_diameter",
          "notgo_verdict", "go_m_max", "go_m_min", "go_m_wear_limit", "notgo_m_max", "notgo_m_min",
          "notgo_m_wear_limit", "decision_rule"})
        header.push_back(name);
    return header;
}

// A row shorter than the header fails like an unknown name, and the test goes on with an empty
// text.
std::string cellOf(const std::vector<std::string>& row, std::string_view column) {
    const auto header = csvHeader();
    for (std::size_t i = 0; i < header.size() && i < row.size(); ++i) {
        if (header[i] == column)
            return row[i];
    }
    ADD_FAILURE() << "no column " << column;
    return {};
}

} // namespace threadsheet::test
