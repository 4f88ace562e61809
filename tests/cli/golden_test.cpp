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
// Each sheet is run through thread-sheet --format json and compared field by field; a mismatch
// names the file, the field, the expected and the actual text.

#include "calc/fields.h"
#include "run_program.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace threadsheet::test {
namespace {

constexpr std::string_view kInputs[] = {"diameter", "pitch", "grade", "position", "wire"};

std::vector<std::string> goldenSheets() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(GOLDEN_DIR)) {
        if (entry.path().extension() == ".sheet")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct GoldenSheet {
    std::vector<std::string> arguments;
    std::optional<std::string> standard;
    std::string message;
    std::map<std::string, std::string> fields;
};

GoldenSheet readGoldenSheet(const std::string& name) {
    std::ifstream in(std::filesystem::path(GOLDEN_DIR) / name, std::ios::binary);
    EXPECT_TRUE(in) << name << ": cannot be read";
    GoldenSheet sheet;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) {
            ADD_FAILURE() << name << ":" << number << ": no tab between name and text";
            continue;
        }
        const std::string key = line.substr(0, tab);
        const std::string text = line.substr(tab + 1);
        if (std::find(std::begin(kInputs), std::end(kInputs), key) != std::end(kInputs)) {
            sheet.arguments.push_back("--" + key);
            sheet.arguments.push_back(text);
        } else if (key == "standard") {
            sheet.standard = text;
        } else if (key == "message") {
            sheet.message = text;
        } else if (threadcalc::fieldFromName(key)) {
            sheet.fields[key] = text;
        } else {
            ADD_FAILURE() << name << ":" << number << ": \"" << key << "\" is no field";
        }
    }
    return sheet;
}

class GoldenSheetTest : public testing::TestWithParam<std::string> {};

TEST_P(GoldenSheetTest, MatchesThreadSheet) {
    const std::string& name = GetParam();
    const GoldenSheet golden = readGoldenSheet(name);
    std::vector<std::string> arguments = golden.arguments;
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
    for (threadcalc::Field field : threadcalc::kOutputFields) {
        const std::string fieldName(threadcalc::fieldName(field));
        const auto expected = golden.fields.find(fieldName);
        if (expected == golden.fields.end()) {
            ADD_FAILURE() << name << ": the sheet does not list the field " << fieldName;
            continue;
        }
        const std::string actual = json["fields"][fieldName];
        EXPECT_EQ(actual, expected->second) << name << ": field " << fieldName << " expected \""
                                            << expected->second << "\", got \"" << actual << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenSheetTest, testing::ValuesIn(goldenSheets()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string id = info.param.substr(0, info.param.rfind('.'));
                             std::replace_if(
                                 id.begin(), id.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return id;
                         });

// Without this an empty or misplaced golden folder would pass silently.
TEST(GoldenSheets, AtLeastOneSheetIsThere) {
    EXPECT_FALSE(goldenSheets().empty()) << "no *.sheet file in " << GOLDEN_DIR;
}

} // namespace
} // namespace threadsheet::test
