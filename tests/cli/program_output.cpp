/*
 * Turns the program's raw output into values that tests can compare. The column order lives in
 * csvHeader, which places outputNames between the input and gauge columns, and cellOf looks its
 * column up there, so a changed batch layout needs a change in csvHeader alone.
 */
#include "program_output.h"

#include "calc/fields.h"
#include "tests/support/csv_records.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace threadsheet::test {

Arguments with(Arguments arguments, const Arguments& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

std::vector<std::string> outputNames() {
    std::vector<std::string> names;
    for (threadcalc::Field field : threadcalc::kOutputFields)
        names.emplace_back(threadcalc::fieldName(field));
    return names;
}

std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

std::vector<std::vector<std::string>> parseCsv(std::string text) {
    testsupport::CsvText csv = testsupport::readCsvText(text);
    // EXPECT rather than ASSERT: gtest's ASSERT macros need a void function, so the test is marked
    // failed and still gets the records that were read.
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

// Stops at the shorter of header and row, so a short row reports a missing column and yields an
// empty cell instead of reading past its end.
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
