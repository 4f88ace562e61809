// The uncertainty evaluation through thread-sheet: the options and batch columns of the decision
// rule, the wire certificate and the budget, their refusals, and what JSON, CSV and the text
// output show. The numbers themselves are proven by the core's tests; here each case proves that
// an input reaches the evaluation and the evaluation reaches the output.

#include "cli/columns.h"
#include "program_output.h"
#include "run_program.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace threadsheet::test {
namespace {

using nlohmann::ordered_json;

const Arguments kM10 = {"--diameter", "10", "--pitch", "1.5", "--wire", "0.866"};

// The first worked example of the budget: three readings over a certified wire.
const Arguments kWorkedExample =
    with(kM10, {"--go-m", "10.3430;10.3425;10.3428", "--wire-diameter", "0.8661", "--wire-u",
                "0.0005", "--instrument-u", "0.0006", "--resolution", "0.0001", "--pitch-u",
                "0.002", "--half-angle-u", "5", "--temperature", "20.5", "--temperature-u", "0.3"});

ordered_json jsonOf(const ProgramRun& run) {
    return ordered_json::parse(run.out, nullptr, false);
}

// The cell of a named column, by the header of the same output.
std::string cell(const std::vector<std::vector<std::string>>& rows, std::size_t row,
                 std::string_view column) {
    for (std::size_t i = 0; i < rows.front().size(); ++i) {
        if (rows.front()[i] == column)
            return i < rows[row].size() ? rows[row][i] : "";
    }
    ADD_FAILURE() << "no column " << column;
    return {};
}

TEST(ThreadSheetUncertainty, JsonOfTheWorkedExample) {
    const ProgramRun run = runThreadSheet(with(kWorkedExample, {"--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const ordered_json json = jsonOf(run);
    const ordered_json& go = json["inspection"]["GO"];
    EXPECT_EQ(go["verdict"], "未能证实合格（接近上限）");
    EXPECT_EQ(go["decision_rule"], "保护带判定 U=0.0039");
    EXPECT_EQ(go["wire_diameter"], "0.8661");
    EXPECT_EQ(go["corrections"],
              ordered_json::parse(R"({"lead_angle_um": "1.8114", "deformation_um": "0.0000"})"));
    const ordered_json& u = go["uncertainty"];
    EXPECT_EQ(keysOf(u),
              (std::vector<std::string>{"U", "k", "nu_eff", "u_c_um", "user_given", "budget"}));
    EXPECT_EQ(u["U"], "0.0039");
    EXPECT_EQ(u["k"], "2.00");
    EXPECT_TRUE(u["nu_eff"].is_number_integer());
    EXPECT_EQ(u["u_c_um"], "1.9171");
    EXPECT_EQ(u["user_given"], false);
    const char* quantities[] = {"instrument", "resolution",  "repeatability", "wire",       "pitch",
                                "half_angle", "temperature", "expansion",     "deformation"};
    const char* contributions[] = {"0.3000", "0.0289", "0.1454", "0.7500", "1.7321",
                                   "0.0004", "0.0312", "0.0045", "0.0000"};
    ASSERT_EQ(u["budget"].size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(u["budget"][i]["quantity"], quantities[i]);
        EXPECT_EQ(u["budget"][i]["contribution_um"], contributions[i]) << quantities[i];
        if (i == 2)
            EXPECT_EQ(u["budget"][i]["dof"], 2);
        else
            EXPECT_TRUE(u["budget"][i]["dof"].is_null()) << quantities[i];
    }
    // What the verdict compared: the largest E + U against 上限, the smallest E - U against the
    // wear limit.
    EXPECT_EQ(go["pitch_diameter_max"], "9.0419");
    EXPECT_EQ(go["e_plus_u"], "9.0458");
    EXPECT_EQ(go["e_minus_u"], "9.0375");
    // The M limits are over the certified wire.
    EXPECT_EQ(json["wire_limits"]["GO"]["m_max"], "10.3446");
}

// Without a new option every output stays as it was; any new option adds the evaluation.
TEST(ThreadSheetUncertainty, OldOutputsStayWithoutNewOptions) {
    const Arguments old = with(kM10, {"--go-pitch", "9.0425", "--uncertainty", "0.0012"});
    const ordered_json before = jsonOf(runThreadSheet(with(old, {"--format", "json"})));
    EXPECT_EQ(keysOf(before["inspection"]["GO"]),
              (std::vector<std::string>{"measured", "readings", "pitch_diameter", "pitch_diameters",
                                        "pitch_diameter_min", "pitch_diameter_max", "max", "min",
                                        "wear_limit", "verdict", "decision_rule"}));
    // The mended verdict: inside its limits, conformity not proven rather than oversize.
    EXPECT_EQ(before["inspection"]["GO"]["verdict"], "未能证实合格（接近上限）");
    const ProgramRun csv = runThreadSheet(with(old, {"--format", "csv"}));
    EXPECT_EQ(parseCsv(csv.out).front(), csvHeader());
    EXPECT_EQ(runThreadSheet(old).out.find("不确定度评定"), std::string::npos);

    const Arguments evaluated = with(old, {"--decision", "guarded"});
    const ordered_json after = jsonOf(runThreadSheet(with(evaluated, {"--format", "json"})));
    const ordered_json& go = after["inspection"]["GO"];
    EXPECT_EQ(go["uncertainty"]["U"], "0.0012");
    EXPECT_EQ(go["uncertainty"]["user_given"], true);
    EXPECT_TRUE(go["uncertainty"]["k"].is_null());
    EXPECT_TRUE(go["wire_diameter"].is_null());
    EXPECT_EQ(go["e_plus_u"], "9.0437");
    const std::string text = runThreadSheet(evaluated).out;
    EXPECT_NE(text.find("不确定度评定"), std::string::npos) << text;
    EXPECT_NE(text.find("U 由用户给出"), std::string::npos) << text;
    EXPECT_NE(text.find("上限 9.0435"), std::string::npos) << text;
}

TEST(ThreadSheetUncertainty, RefusalsNameTheInput) {
    struct Case {
        const char* name;
        Arguments arguments;
        const char* message;
    };
    const Arguments go = with(kM10, {"--go-m", "10.3430"});
    const Case cases[] = {
        {"a guard without U", with(go, {"--decision", "guarded"}),
         "保护带判定需要不确定度：请给出 --instrument-u 或 --uncertainty"},
        {"zero-force without force", with(go, {"--wire-convention", "zero-force"}),
         "零测力三针需要测量力 --force"},
        {"an unknown rule", with(go, {"--decision", "Guarded"}),
         "--decision 应为 simple、guarded 或 non-binary"},
        {"a force of 0", with(go, {"--wire-convention", "zero-force", "--force", "0"}),
         "--force 应大于 0 且不超过 50 N"},
        {"a certified wire far from the wire", with(go, {"--wire-diameter", "0.9"}),
         "--wire-diameter 与三针直径相差应不超过 0.01 毫米"},
        {"a budget input without the instrument", with(go, {"--temperature", "21"}),
         "--temperature 属于不确定度评定，需同时给出 --instrument-u"},
        {"a batch option out of range",
         {"--batch", "-", "--instrument-k", "0"},
         "--instrument-k 应在 1 到 10 之间"},
        {"with a series", {"--series", "all", "--decision", "simple"}, "不能与 --decision 同用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet(c.arguments, "diameter,pitch\n10,1.5\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// Batch columns of the same names, blank cells taking the options; a refused row says why.
TEST(ThreadSheetUncertainty, BatchColumnsAndOptions) {
    const std::string input =
        "diameter,pitch,wire,go_m,decision,instrument_u,wire_convention,force\n"
        "10,1.5,0.866,10.3430;10.3440;10.3420,non-binary,0.0002,,\n"
        "10,1.5,0.866,10.3430,guarded,,,\n"
        "10,1.5,0.866,10.3430,,0.0002,zero-force,\n"
        "10,1.5,0.866,10.3430,,0.0002,zero-force,2.5\n"
        "10,1.5,0.866,10.3430,,,,\n";
    const ProgramRun run = runThreadSheet({"--batch", "-", "--resolution", "0.0001"}, input);
    EXPECT_EQ(run.status, 1) << run.err;
    const auto rows = parseCsv(run.out);
    ASSERT_EQ(rows.size(), 6u) << run.out;
    EXPECT_EQ(cell(rows, 1, "go_verdict"), "有条件合格（接近上限）");
    EXPECT_EQ(cell(rows, 1, "decision_rule"), "非二元判定 U=0.0027");
    EXPECT_EQ(cell(rows, 1, "go_k"), "4.53");
    EXPECT_EQ(cell(rows, 1, "go_nu_eff"), "2");
    EXPECT_EQ(cell(rows, 1, "go_u_resolution_um"), "0.0289");
    EXPECT_EQ(cell(rows, 2, "message"),
              "第 3 行：保护带判定需要不确定度：请给出 instrument_u 或 uncertainty");
    EXPECT_EQ(cell(rows, 3, "message"), "第 4 行：零测力三针需要测量力 force");
    EXPECT_EQ(cell(rows, 4, "go_verdict"), "超上限");
    EXPECT_EQ(cell(rows, 4, "go_deformation_um"), "1.4849");
    EXPECT_EQ(cell(rows, 4, "go_m_max"), "10.3428");
    // A row without an instrument uncertainty has no budget: the option serves the others.
    EXPECT_EQ(cell(rows, 5, "go_verdict"), "新规合格");
    EXPECT_EQ(cell(rows, 5, "go_u_resolution_um"), "");
    EXPECT_EQ(cell(rows, 5, "decision_rule"), "简单判定");
    EXPECT_EQ(rows[0].size(), csvHeader().size() + kEvaluationCsvColumnCount);
    EXPECT_EQ(rows[0].size(), rows[5].size());
    EXPECT_EQ(rows[0].size(), rows[2].size());
}

// The new rejecting verdicts end the program with status 3 under --fail-on-reject; a conditional
// pass does not.
TEST(ThreadSheetUncertainty, FailOnRejectTakesTheNewRejects) {
    struct Case {
        const char* name;
        Arguments arguments;
        int status;
    };
    const Arguments guard = with(kM10, {"--uncertainty", "0.0012", "--fail-on-reject"});
    const Case cases[] = {
        {"not proven", with(guard, {"--go-pitch", "9.0425"}), 3},
        {"conditional fail", with(guard, {"--go-pitch", "9.0440", "--decision", "non-binary"}), 3},
        {"conditional pass", with(guard, {"--go-pitch", "9.0430", "--decision", "non-binary"}), 0},
        {"proven inside", with(guard, {"--go-pitch", "9.0420"}), 0},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runThreadSheet(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
    }
    const ProgramRun batch =
        runThreadSheet({"--batch", "-", "--fail-on-reject", "--decision", "guarded"},
                       "diameter,pitch,go_pitch,uncertainty\n10,1.5,9.0425,0.0012\n");
    EXPECT_EQ(batch.status, 3) << batch.err;
}

} // namespace
} // namespace threadsheet::test
