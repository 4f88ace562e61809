// Gauge inspection through thread-sheet: the measurement options and batch columns, the JSON
// object, the CSV cells and the text block, the exit statuses. The rule itself (the limits, the
// rounding, the verdicts) is proven by the core's tests; here each case proves that a measurement
// reaches the rule and its verdict reaches the output.

#include "program_output.h"
#include "run_program.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace threadsheet::test {
namespace {

using nlohmann::ordered_json;

// The worked example: M10 x 1.5, grade 6, wires of 0.866 mm, so that E = M - 1.299.
const Arguments kWorkedExample = {"--diameter", "10", "--pitch", "1.5", "--wire", "0.866"};

constexpr const char* kWireWarning = "三针直径应在螺距的 0.5052 到 1.0104 倍之间，三针M值不可用";

ordered_json jsonOf(const ProgramRun& run) {
    return ordered_json::parse(run.out, nullptr, false);
}

// Both sides of every limit, for GO and NOT GO, from M and from E, with H and with G. The limits:
//   H  GO      max 9.0435  min 9.0325  wear 9.0205     NOT GO  max 9.2170  min 9.2060  wear 9.2000
//   G  GO      max 9.0755  min 9.0645  wear 9.0525     NOT GO  max 9.2490  min 9.2380  wear 9.2320
TEST(ThreadSheetInspection, JudgesEachMeasuredGaugeOnBothSidesOfEachLimit) {
    const struct {
        const char* name;
        const char* position;
        const char* option;
        const char* measured;
        const char* gauge; // the key of the inspection object
        const char* pitchDiameter;
        const char* verdict;
    } cases[] = {
        // clang-format off
        // The worked example of the README, GO from M with H.
        {"GO M above max",            "H", "--go-m",        "10.3430", "GO",     "9.0440", "超上限"},
        {"GO M at max",               "H", "--go-m",        "10.3425", "GO",     "9.0435", "新规合格"},
        {"GO M inside",               "H", "--go-m",        "10.3400", "GO",     "9.0410", "新规合格"},
        {"GO M at min",               "H", "--go-m",        "10.3315", "GO",     "9.0325", "新规合格"},
        {"GO M below min",            "H", "--go-m",        "10.3300", "GO",     "9.0310", "磨损可用"},
        {"GO M at the wear limit",    "H", "--go-m",        "10.3195", "GO",     "9.0205", "磨损可用"},
        {"GO M below the wear limit", "H", "--go-m",        "10.3190", "GO",     "9.0200", "磨损报废"},
        // NOT GO from E with G, and E rounded to four decimals before it is compared.
        {"NOT GO E above max",        "G", "--notgo-pitch", "9.2491",  "NOT GO", "9.2491", "超上限"},
        {"NOT GO E rounds up to max", "G", "--notgo-pitch", "9.24904", "NOT GO", "9.2490", "新规合格"},
        {"NOT GO E tie rounds above", "G", "--notgo-pitch", "9.24905", "NOT GO", "9.2491", "超上限"},
        {"NOT GO E at min",           "G", "--notgo-pitch", "9.2380",  "NOT GO", "9.2380", "新规合格"},
        {"NOT GO E below min",        "G", "--notgo-pitch", "9.2379",  "NOT GO", "9.2379", "磨损可用"},
        {"NOT GO E at the wear limit","G", "--notgo-pitch", "9.232",   "NOT GO", "9.2320", "磨损可用"},
        {"NOT GO E below wear limit", "G", "--notgo-pitch", "9.2319",  "NOT GO", "9.2319", "磨损报废"},
        // The other two pairings.
        {"GO E above max with G",     "G", "--go-pitch",    "9.0756",  "GO",     "9.0756", "超上限"},
        {"GO E at the wear limit, G", "G", "--go-pitch",    "9.0525",  "GO",     "9.0525", "磨损可用"},
        {"GO E below wear limit, G",  "G", "--go-pitch",    "9.0524",  "GO",     "9.0524", "磨损报废"},
        {"NOT GO M at max with H",    "H", "--notgo-m",     "10.516",  "NOT GO", "9.2170", "新规合格"},
        {"NOT GO M above max, H",     "H", "--notgo-m",     "10.5161", "NOT GO", "9.2171", "超上限"},
        {"NOT GO M below min, H",     "H", "--notgo-m",     " 10.5049 ", "NOT GO", "9.2059", "磨损可用"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet(with(
            kWorkedExample, {"--position", c.position, c.option, c.measured, "--format", "json"}));
        EXPECT_EQ(run.status, 0) << run.err;
        const auto json = jsonOf(run);
        ASSERT_TRUE(json.contains("inspection")) << run.out;
        EXPECT_EQ(keysOf(json["inspection"]), std::vector<std::string>{c.gauge});
        const auto& gauge = json["inspection"][c.gauge];
        EXPECT_EQ(gauge["measured"], c.measured);
        EXPECT_EQ(gauge["pitch_diameter"], c.pitchDiameter);
        EXPECT_EQ(gauge["verdict"], c.verdict);
        EXPECT_FALSE(gauge.contains("message"));
        EXPECT_FALSE(gauge.contains("warnings"));
    }
}

TEST(ThreadSheetInspection, JsonGivesTheLimitsOfEachMeasuredGaugeAfterTheWarnings) {
    const ProgramRun run = runThreadSheet(
        with(kWorkedExample, {"--go-m", "10.340", "--notgo-pitch", "9.2100", "--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = jsonOf(run);
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"inputs", "standard", "fields", "message",
                                                      "warnings", "inspection"}));
    EXPECT_EQ(keysOf(json["inspection"]), (std::vector<std::string>{"GO", "NOT GO"}));
    EXPECT_EQ(json["inspection"]["GO"], ordered_json::parse(R"({
        "measured": "10.340", "pitch_diameter": "9.0410", "max": "9.0435", "min": "9.0325",
        "wear_limit": "9.0205", "verdict": "新规合格"})"));
    EXPECT_EQ(json["inspection"]["NOT GO"], ordered_json::parse(R"({
        "measured": "9.2100", "pitch_diameter": "9.2100", "max": "9.2170", "min": "9.2060",
        "wear_limit": "9.2000", "verdict": "新规合格"})"));
    EXPECT_EQ(keysOf(json["inspection"]["GO"]),
              (std::vector<std::string>{"measured", "pitch_diameter", "max", "min", "wear_limit",
                                        "verdict"}));

    // Without a measurement there is no inspection at all.
    const auto plain = jsonOf(runThreadSheet(with(kWorkedExample, {"--format", "json"})));
    EXPECT_FALSE(plain.contains("inspection"));
}

TEST(ThreadSheetInspection, CsvAndTextShowTheVerdicts) {
    const Arguments measured = with(kWorkedExample, {"--go-m", "10.3190", "--notgo-m", "10.5100"});
    const ProgramRun csv = runThreadSheet(with(measured, {"--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = parseCsv(csv.out);
    ASSERT_EQ(rows.size(), 2u) << csv.out;
    EXPECT_EQ(rows[0], csvHeader());
    EXPECT_EQ(cellOf(rows[1], "go_pitch_diameter"), "9.0200");
    EXPECT_EQ(cellOf(rows[1], "go_verdict"), "磨损报废");
    EXPECT_EQ(cellOf(rows[1], "notgo_pitch_diameter"), "9.2110");
    EXPECT_EQ(cellOf(rows[1], "notgo_verdict"), "新规合格");

    // The example of the README, whose block must read as printed there.
    const Arguments readme = with(kWorkedExample, {"--go-m", "10.3400", "--notgo-m", "10.5100"});
    const ProgramRun text = runThreadSheet(readme);
    ASSERT_EQ(text.status, 0) << text.err;
    // The block follows the whole sheet, which ends as without a measurement.
    const std::string sheet = runThreadSheet(kWorkedExample).out;
    ASSERT_TRUE(text.out.starts_with(sheet)) << text.out;
    EXPECT_EQ(text.out.substr(sheet.size()), R"(
螺纹规检验
          实测值     中径E   新规范围       磨损极限  结论
  螺通规  M 10.3400  9.0410  9.0325~9.0435  9.0205    新规合格
  螺止规  M 10.5100  9.2110  9.2060~9.2170  9.2000    新规合格
)");
}

TEST(ThreadSheetInspection, AMeasurementThatIsNoNumberGetsAMessageInsteadOfAVerdict) {
    for (const Arguments& bad :
         {Arguments{"--go-m", "abc"}, Arguments{"--go-m="}, Arguments{"--go-m", "10,34"}}) {
        SCOPED_TRACE(bad.front() + (bad.size() > 1 ? " " + bad.back() : ""));
        // The other gauge is judged all the same, and even a rejected one does not change the
        // status of a run with a refused measurement.
        const Arguments arguments =
            with(with(kWorkedExample, bad), {"--notgo-pitch", "9.3", "--fail-on-reject"});
        const ProgramRun json = runThreadSheet(with(arguments, {"--format", "json"}));
        EXPECT_EQ(json.status, 1) << json.err;
        const auto object = jsonOf(json);
        EXPECT_TRUE(object["message"].is_null()); // the sheet itself completed
        const auto& go = object["inspection"]["GO"];
        EXPECT_TRUE(go["verdict"].is_null());
        EXPECT_TRUE(go["pitch_diameter"].is_null());
        EXPECT_EQ(go["message"], "请输入实测值");
        EXPECT_EQ(go["max"], "9.0435");
        EXPECT_EQ(object["inspection"]["NOT GO"]["verdict"], "超上限");

        const ProgramRun csv = runThreadSheet(with(arguments, {"--format", "csv"}));
        EXPECT_EQ(csv.status, 1);
        const auto rows = parseCsv(csv.out);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(cellOf(rows[1], "go_pitch_diameter"), "");
        EXPECT_EQ(cellOf(rows[1], "go_verdict"), "请输入实测值");
        EXPECT_EQ(cellOf(rows[1], "message"), "");

        const ProgramRun text = runThreadSheet(arguments);
        EXPECT_EQ(text.status, 1);
        EXPECT_NE(text.out.find("  螺通规  M " + (bad.size() > 1 ? bad.back() : "")),
                  std::string::npos)
            << text.out;
        EXPECT_TRUE(text.out.ends_with("超上限\n")) << text.out;
        EXPECT_NE(text.out.find("请输入实测值\n"), std::string::npos) << text.out;
    }
}

TEST(ThreadSheetInspection, AStoppedOrRefusedSheetJudgesNoGauge) {
    const struct {
        const char* name;
        Arguments arguments;
        const char* message;
    } cases[] = {
        {"stopped in the tolerance step",
         {"--diameter", "30", "--pitch", "1", "--grade", "8", "--wire", "0.866"},
         "螺纹无参数"},
        {"refused", {"--diameter", "abc", "--pitch", "1.5"}, "请输入公称直径"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Arguments arguments = with(c.arguments, {"--go-m", "10", "--notgo-pitch", "9"});
        const ProgramRun json = runThreadSheet(with(arguments, {"--format", "json"}));
        EXPECT_EQ(json.status, 1);
        const auto object = jsonOf(json);
        EXPECT_EQ(object["message"], c.message);
        EXPECT_FALSE(object.contains("inspection")) << json.out;

        const auto rows = parseCsv(runThreadSheet(with(arguments, {"--format", "csv"})).out);
        ASSERT_EQ(rows.size(), 2u);
        for (const char* column :
             {"go_pitch_diameter", "go_verdict", "notgo_pitch_diameter", "notgo_verdict"})
            EXPECT_EQ(cellOf(rows[1], column), "") << column;
        EXPECT_EQ(runThreadSheet(arguments).out.find("螺纹规检验"), std::string::npos);
    }
}

TEST(ThreadSheetInspection, AVerdictFromMOverUnfitWiresCarriesTheWarning) {
    // Wires of 0.118 mm lie far below the flanks of pitch 1.5: M of the largest new GO plug is
    // 8.099 (m20), so that E = M + 0.945.
    const ProgramRun run =
        runThreadSheet({"--diameter", "10", "--pitch", "1.5", "--wire", "0.118", "--go-m", "8.098",
                        "--notgo-pitch", "9.21", "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto json = jsonOf(run);
    EXPECT_EQ(json["warnings"], ordered_json::array({kWireWarning}));
    EXPECT_EQ(json["inspection"]["GO"]["verdict"], "新规合格");
    EXPECT_EQ(json["inspection"]["GO"]["warnings"], ordered_json::array({kWireWarning}));
    // Measured without wires, the NOT GO plug's verdict does not depend on them.
    EXPECT_FALSE(json["inspection"]["NOT GO"].contains("warnings"));

    const ProgramRun text = runThreadSheet(
        {"--diameter", "10", "--pitch", "1.5", "--wire", "0.118", "--go-m", "8.098"});
    EXPECT_NE(
        text.out.find("  螺通规  M 8.098  9.0430  9.0325~9.0435  9.0205    新规合格（见注意）\n"),
        std::string::npos)
        << text.out;
}

TEST(ThreadSheetInspection, BatchJudgesTheMeasuredGaugesOfEachRow) {
    // Columns in any order and case; empty cells, or blanks only, mean "not measured".
    const std::string input = "diameter,pitch,wire,GO_M, notgo_pitch ,go_pitch,notgo_m,grade\n"
                              "10,1.5,0.866,10.3430,9.2100,,,6\n" // line 2: both measured
                              "10,1.5,0.866,,,,,6\n"              // line 3: nothing measured
                              "10,1.5,0.866,, ,9.0205,,6\n"       // line 4: GO from E only
                              "10,1.5,0.866,x,,,10.5161,6\n"      // line 5: GO no number
                              "10,1.5,0.866,10.34,,9.04,,6\n"     // line 6: GO twice: refused
                              "30,1,0.866,10,9,,,8\n"             // line 7: stops, no verdicts
                              "10,1.5,0.118,,,,,6\n"              // line 8: warned, not measured
                              "10,1.5,0.866,,9.2,,10.5,6\n";      // line 9: NOT GO twice: refused
    const ProgramRun run = runThreadSheet({"--batch", "-"}, input);
    EXPECT_EQ(run.status, 1);
    const auto rows = parseCsv(run.out);
    ASSERT_EQ(rows.size(), 9u) << run.out;
    EXPECT_EQ(rows[0], csvHeader());
    const struct {
        std::size_t row;
        const char* goPitchDiameter;
        const char* goVerdict;
        const char* notGoPitchDiameter;
        const char* notGoVerdict;
        const char* message;
    } expected[] = {
        // clang-format off
        {1, "9.0440", "超上限",       "9.2100", "新规合格", ""},
        {2, "",       "",             "",       "",         ""},
        {3, "9.0205", "磨损可用",     "",       "",         ""},
        {4, "",       "请输入实测值", "9.2171", "超上限",   ""},
        {5, "",       "",             "",       "",         "第 6 行：go_m 和 go_pitch 都有值，同一个螺纹规只能给一个实测值"},
        {6, "",       "",             "",       "",         "螺纹无参数"},
        {7, "",       "",             "",       "",         ""},
        {8, "",       "",             "",       "",         "第 9 行：notgo_m 和 notgo_pitch 都有值，同一个螺纹规只能给一个实测值"},
        // clang-format on
    };
    for (const auto& e : expected) {
        SCOPED_TRACE("row " + std::to_string(e.row));
        const auto& row = rows[e.row];
        EXPECT_EQ(cellOf(row, "go_pitch_diameter"), e.goPitchDiameter);
        EXPECT_EQ(cellOf(row, "go_verdict"), e.goVerdict);
        EXPECT_EQ(cellOf(row, "notgo_pitch_diameter"), e.notGoPitchDiameter);
        EXPECT_EQ(cellOf(row, "notgo_verdict"), e.notGoVerdict);
        EXPECT_EQ(cellOf(row, "message"), e.message);
    }
    // A refused row shows none of its outputs.
    EXPECT_EQ(cellOf(rows[5], "m18"), "");
    EXPECT_EQ(cellOf(rows[7], "warning"), kWireWarning);
    EXPECT_EQ(cellOf(rows[1], "warning"), "");
}

TEST(ThreadSheetInspection, ExitStatusOfVerdictsAndTheirOrderOfPrecedence) {
    const std::string rejected = "diameter,pitch,grade,wire,go_m\n10,1.5,6,0.866,10.3400\n"
                                 "10,1.5,6,0.866,10.3430\n";
    const std::string stoppedToo = rejected + "30,1,8,0.866,10\n";
    const std::string refusedMeasurement = rejected + "10,1.5,6,0.866,?\n";
    const struct {
        const char* name;
        Arguments arguments;
        std::string input;
        int status;
    } cases[] = {
        {"oversize without --fail-on-reject", with(kWorkedExample, {"--go-m", "10.3430"}), "", 0},
        {"oversize", with(kWorkedExample, {"--go-m", "10.3430", "--fail-on-reject"}), "", 3},
        {"worn out", with(kWorkedExample, {"--notgo-pitch", "9.1999", "--fail-on-reject"}), "", 3},
        {"new", with(kWorkedExample, {"--go-m", "10.3400", "--fail-on-reject"}), "", 0},
        {"worn, still usable", with(kWorkedExample, {"--go-m", "10.33", "--fail-on-reject"}), "",
         0},
        {"nothing measured", with(kWorkedExample, {"--fail-on-reject"}), "", 0},
        {"a refused measurement outweighs a reject",
         with(kWorkedExample, {"--go-m", "", "--notgo-m", "11", "--fail-on-reject"}), "", 1},
        {"batch without --fail-on-reject", {"--batch", "-"}, rejected, 0},
        {"batch with a rejected gauge", {"--batch", "-", "--fail-on-reject"}, rejected, 3},
        {"batch: a stopped row outweighs a reject",
         {"--batch", "-", "--fail-on-reject"},
         stoppedToo,
         1},
        {"batch: a refused measurement outweighs a reject",
         {"--batch", "-", "--fail-on-reject"},
         refusedMeasurement,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runThreadSheet(c.arguments, c.input).status, c.status);
    }
}

TEST(ThreadSheetInspection, MisusedOptionsAreUsageErrors) {
    const struct {
        const char* name;
        Arguments arguments;
        const char* onError;
    } cases[] = {
        {"M and pitch of the GO gauge",
         with(kWorkedExample, {"--go-m", "10.34", "--go-pitch", "9.04"}),
         "--go-m 和 --go-pitch 不能同用"},
        {"M and pitch of the NOT GO gauge, pitch first",
         with(kWorkedExample, {"--notgo-pitch", "9.2", "--notgo-m", "10.5"}),
         "--notgo-m 和 --notgo-pitch 不能同用"},
        {"a measurement with a series",
         {"--series", "all", "--go-pitch", "9"},
         "--series 不检验螺纹规，不能与 --go-pitch 同用"},
        {"--fail-on-reject with a series",
         {"--series", "all", "--fail-on-reject"},
         "不能与 --fail-on-reject 同用"},
        {"a measurement with a batch",
         {"--batch", "-", "--notgo-m", "10.5"},
         "不能与 --notgo-m 同用"},
        {"a measurement given twice", with(kWorkedExample, {"--go-m", "1", "--go-m", "2"}),
         "--go-m 只能给一次"},
        {"--fields with an input", {"--fields", "--diameter", "10"}, "--fields 只列出各列"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.onError), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace threadsheet::test
