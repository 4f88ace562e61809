// Golden sheets: each file in tests/golden holds the inputs of one calculation and the text that
// every output field must show, one "name<TAB>text" line each:
//
//     # a comment
//     diameter<TAB>10          the five inputs; an input left out takes the program's default
//     pitch<TAB>1.5
//     grade<TAB>6
//     position<TAB>H
//     wire<TAB>0.866
//     standard<TAB>coarse      coarse, fine, or nothing for a thread outside ISO 261
//     message<TAB>             the message of a stopped run, or nothing
//     EI<TAB>0                 then all 47 output fields
//
// Each sheet, read by the reader the core and window tests share, is run through thread-sheet
// --format json and compared field by field; a mismatch names the file, the field, the expected
// and the actual text.

#include "calc/fields.h"
#include "run_program.h"
#include "tests/support/golden_sheet.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace threadsheet::test {
namespace {

namespace golden = threadcalc::golden;

// The golden inputs as options; an input the sheet leaves out takes the program's default.
std::vector<std::string> argumentsOf(const golden::GoldenSheet& sheet) {
    std::vector<std::string> arguments;
    for (const char* name : golden::kInputNames) {
        if (const auto given = sheet.inputs.find(name); given != sheet.inputs.end())
            arguments.insert(arguments.end(), {std::string("--") + name, given->second});
    }
    return arguments;
}

class GoldenSheetTest : public testing::TestWithParam<std::string> {};

TEST_P(GoldenSheetTest, MatchesThreadSheet) {
    const std::string& name = GetParam();
    const golden::GoldenSheet golden = golden::readGoldenSheet(name);
    for (const std::string& error : golden.errors)
        ADD_FAILURE() << error;
    std::vector<std::string> arguments = argumentsOf(golden);
    arguments.insert(arguments.end(), {"--format", "json"});
    const ProgramRun run = runThreadSheet(arguments);
    EXPECT_EQ(run.status, golden.message.empty() ? 0 : 1) << name << ": " << run.err;
    const auto json = nlohmann::json::parse(run.out);

    const std::string message = json["message"].is_null() ? "" : json["message"].get<std::string>();
    EXPECT_EQ(message, golden.message) << name << ": message";
    if (golden.standard) {
        EXPECT_EQ(json["standard"], *golden.standard) << name << ": standard";
    } else {
        ADD_FAILURE() << name << ": the sheet does not list standard";
    }
    const auto actual = [&json](threadcalc::Field field) {
        return json["fields"].value(std::string(threadcalc::fieldName(field)), std::string());
    };
    for (const std::string& mismatch : golden::fieldMismatches(golden, actual))
        ADD_FAILURE() << mismatch;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenSheetTest, testing::ValuesIn(golden::goldenSheetNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return golden::testName(info.param);
                         });

// Without this an empty or misplaced golden folder would pass silently.
TEST(GoldenSheets, AtLeastOneSheetIsThere) {
    EXPECT_FALSE(golden::goldenSheetNames().empty())
        << "no *.sheet file in " << golden::goldenDirectory();
}

} // namespace
} // namespace threadsheet::test
