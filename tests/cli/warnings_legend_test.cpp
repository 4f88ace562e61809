// The wire warning in every output of thread-sheet, and the legend of --fields: that it names
// every column the program writes and reads, in order, so that it cannot fall behind them.

#include "calc/inspection_messages.h"
#include "program_output.h"
#include "run_program.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace threadsheet::test {
namespace {

using nlohmann::ordered_json;

constexpr const char* kWireWarning = "三针直径应在螺距的 0.5052 到 1.0104 倍之间，三针M值不可用";

// For pitch 1.5 the wires must lie between 0.758 and 1.515 mm: 0.118 and 1.6 cannot measure it,
// 0.866 can. A warned run still completes (exit status 0) with every field written.
TEST(ThreadSheetWarning, ShowsInEveryFormatOfASingleRun) {
    const struct {
        const char* wire;
        bool warned;
    } cases[] = {{"0.118", true}, {"1.6", true}, {"0.866", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wire);
        const Arguments arguments = {"--diameter", "10", "--pitch", "1.5", "--wire", c.wire};

        const ProgramRun json = runThreadSheet(with(arguments, {"--format", "json"}));
        EXPECT_EQ(json.status, 0) << json.err;
        const auto object = ordered_json::parse(json.out);
        EXPECT_EQ(object["warnings"],
                  c.warned ? ordered_json::array({kWireWarning}) : ordered_json::array());
        EXPECT_TRUE(object["message"].is_null());
        EXPECT_NE(object["fields"]["m20"], "");

        const ProgramRun csv = runThreadSheet(with(arguments, {"--format", "csv"}));
        EXPECT_EQ(csv.status, 0);
        const auto rows = parseCsv(csv.out);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(cellOf(rows[1], "warning"), c.warned ? kWireWarning : "");
        EXPECT_EQ(cellOf(rows[1], "message"), "");

        const ProgramRun text = runThreadSheet(arguments);
        EXPECT_EQ(text.status, 0);
        const std::string ending = std::string("\n\n注意：") + kWireWarning + "\n";
        EXPECT_EQ(text.out.ends_with(ending), c.warned) << text.out;
        // A wire that can measure ends the sheet with its M limits instead.
        EXPECT_EQ(text.out.find("三针M值极限") == std::string::npos, c.warned) << text.out;
        EXPECT_EQ(object["wire_limits"].is_null(), c.warned);
        EXPECT_EQ(cellOf(rows[1], "go_m_max").empty(), c.warned);
    }
}

TEST(ThreadSheetWarning, ShowsInEachRowOfABatchAndASeries) {
    // No warning for a run that stopped: its M values were never written.
    const ProgramRun batch = runThreadSheet({"--batch", "-"}, "diameter,pitch,wire,grade\n"
                                                              "10,1.5,0.118,6\n"
                                                              "10,1.5,0.866,6\n"
                                                              "30,1,0.118,8\n"
                                                              "10,1.5,0.118,x\n");
    EXPECT_EQ(batch.status, 1);
    const auto rows = parseCsv(batch.out);
    ASSERT_EQ(rows.size(), 5u) << batch.out;
    const char* expected[] = {kWireWarning, "", "", ""};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(cellOf(rows[i + 1], "warning"), expected[i]) << "row " << i + 1;
    EXPECT_EQ(cellOf(rows[3], "message"), "螺纹无参数");
    EXPECT_EQ(cellOf(rows[4], "message"), "请选择公差级别");

    // The series over the opening wire 0.118: M1.6 x 0.2 can be measured with it (0.101 to 0.202
    // mm for pitch 0.2), M1.6 x 0.35 cannot.
    const Arguments series = {"--series", "all", "--min", "1.6", "--max", "1.6", "--grade", "4"};
    const auto csvRows = parseCsv(runThreadSheet(with(series, {"--format", "csv"})).out);
    const auto json = ordered_json::parse(runThreadSheet(with(series, {"--format", "json"})).out);
    ASSERT_EQ(csvRows.size(), 3u);
    ASSERT_EQ(json.size(), 2u);
    for (std::size_t i = 0; i < json.size(); ++i) {
        const std::string pitch = json[i]["inputs"]["pitch"];
        SCOPED_TRACE(pitch);
        const bool warned = pitch == "0.35";
        EXPECT_EQ(cellOf(csvRows[i + 1], "warning"), warned ? kWireWarning : "");
        EXPECT_EQ(json[i]["warnings"],
                  warned ? ordered_json::array({kWireWarning}) : ordered_json::array());
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == '\t')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// The legend of --fields, each line as its four cells.
std::vector<std::vector<std::string>> legendLines() {
    const ProgramRun run = runThreadSheet({"--fields"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::vector<std::string>> lines;
    for (const std::string& line : linesOf(run.out))
        lines.push_back(cellsOf(line));
    return lines;
}

std::vector<std::string> namesOf(const std::vector<std::vector<std::string>>& lines) {
    std::vector<std::string> names;
    for (const auto& cells : lines)
        names.push_back(cells.front());
    return names;
}

// The legend says so of exactly the columns that only a measurement setup adds.
constexpr const char* kOnlyWithSetup = "只在给出测量设置";

TEST(ThreadSheetFields, ListsEveryColumnWithItsCaptionMeaningAndUnit) {
    const ProgramRun run = runThreadSheet({"--fields"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("diameter\t公称直径\t公称直径d\tmm\n"
                                    "pitch\t螺距\t螺距P\tmm\n"
                                    "grade\t选择公差级别\t公差级别（4到8）\t\n"))
        << run.out;
    const std::vector<std::string> units = {"", "mm", "µm", "N", "′", "°C", "K"};
    const auto lines = legendLines();
    for (const auto& cells : lines) {
        ASSERT_EQ(cells.size(), 4u) << cells.front();
        EXPECT_NE(cells[1], "") << cells[0]; // every column has a caption
        EXPECT_NE(cells[2], "") << cells[0]; // and says what it holds
        EXPECT_NE(std::find(units.begin(), units.end(), cells[3]), units.end()) << cells[0];
    }
    const std::vector<std::string> m18 = {"m18", "中径", "通规中径（新规最大值）", "mm"};
    EXPECT_NE(std::find(lines.begin(), lines.end(), m18), lines.end());
    const std::vector<std::string> names = namesOf(lines);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size())
        << "a column is listed twice";
}

// Line n names column n of every CSV the program writes: without a setup the plain layout, with
// one the plain layout followed by the columns of the uncertainty evaluation, which the legend
// marks, and which a U alone does not bring.
TEST(ThreadSheetFields, NamesTheColumnsOfEveryCsvHeaderInTheirOrder) {
    const Arguments thread = {"--diameter", "10", "--pitch", "1.5", "--wire", "0.866"};
    const struct {
        const char* name;
        Arguments arguments;
        std::string input;
        bool evaluated;
    } cases[] = {
        {"single run", with(thread, {"--format", "csv"}), "", false},
        {"single run with a U alone", with(thread, {"--format", "csv", "--uncertainty", "0.001"}),
         "", false},
        {"batch", {"--batch", "-"}, "diameter,pitch\n10,1.5\n", false},
        {"batch with a U column",
         {"--batch", "-"},
         "diameter,pitch,uncertainty\n10,1.5,0.001\n",
         false},
        {"series",
         {"--series", "coarse", "--min", "10", "--max", "10", "--format", "csv"},
         "",
         false},
        {"single run with a setup", with(thread, {"--format", "csv", "--instrument-u", "0.0006"}),
         "", true},
        {"single run with a rule", with(thread, {"--format", "csv", "--decision", "simple"}), "",
         true},
        {"batch with a setup option",
         {"--batch", "-", "--wire-material", "carbide"},
         "diameter,pitch\n10,1.5\n",
         true},
        {"batch with a setup column", {"--batch", "-"}, "diameter,pitch,decision\n10,1.5,\n", true},
    };
    const auto lines = legendLines();
    const std::vector<std::string> names = namesOf(lines);
    std::size_t plain = 0;
    std::size_t evaluated = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet(c.arguments, c.input);
        EXPECT_EQ(run.err, "");
        const auto rows = parseCsv(run.out);
        ASSERT_FALSE(rows.empty()) << run.out;
        const std::vector<std::string>& header = rows.front();
        ASSERT_LE(header.size(), names.size());
        EXPECT_EQ(header, std::vector<std::string>(names.begin(), names.begin() + header.size()));
        (c.evaluated ? evaluated : plain) = header.size();
    }
    ASSERT_LT(plain, evaluated);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + plain), csvHeader());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool onlyWithSetup = i >= plain && i < evaluated;
        EXPECT_EQ(lines[i][2].find(kOnlyWithSetup) != std::string::npos, onlyWithSetup)
            << lines[i][0];
    }
}

// The options --help lists, by their long names.
std::vector<std::string> helpOptions() {
    const ProgramRun help = runThreadSheet({"--help"});
    std::vector<std::string> options;
    for (const std::string& line : linesOf(help.out)) {
        const std::size_t start = line.find("--");
        if (!line.starts_with("  ") || start == std::string::npos ||
            line.find_first_not_of(" -h,") < start)
            continue;
        const std::size_t end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", start + 2);
        options.push_back(line.substr(start + 2, end - start - 2));
    }
    return options;
}

// After the columns of the CSV output the legend lists the further columns a batch file may give,
// and exactly those: each option that is also a batch column (its name in snake case), besides
// the inputs that every CSV output echoes.
TEST(ThreadSheetFields, NamesEveryColumnABatchAcceptsBeyondItsOutput) {
    const auto names = namesOf(legendLines());
    const auto header = runThreadSheet(
        {"--diameter", "10", "--pitch", "1.5", "--format", "csv", "--decision", "simple"});
    const std::size_t output = parseCsv(header.out).front().size();
    ASSERT_LT(output, names.size());
    const std::vector<std::string> listed(names.begin() + output, names.end());

    const auto accepts = [](const std::string& column) {
        const ProgramRun batch =
            runThreadSheet({"--batch", "-"}, "diameter,pitch," + column + "\n10,1.5,\n");
        return batch.err.find("未知列") == std::string::npos;
    };
    // The check can tell: a name no batch knows is reported.
    ASSERT_FALSE(accepts("go_bogus"));

    const auto options = helpOptions();
    ASSERT_GT(options.size(), 20u) << "the options of --help were not found";
    std::vector<std::string> columns;
    for (std::string option : options) {
        std::replace(option.begin(), option.end(), '-', '_');
        const bool echoed =
            std::find(names.begin(), names.begin() + output, option) != names.begin() + output;
        if (!echoed && accepts(option))
            columns.push_back(option);
    }
    EXPECT_EQ(listed, columns);
    for (const std::string& name : listed)
        EXPECT_TRUE(accepts(name)) << name;
}

// The verdict columns name every verdict there is, and decision_rule every rule.
TEST(ThreadSheetFields, NamesEveryVerdictAndEveryRule) {
    const auto lines = legendLines();
    const auto meaningOf = [&](std::string_view name) {
        for (const auto& cells : lines) {
            if (cells.front() == name)
                return cells[2];
        }
        ADD_FAILURE() << "no line " << name;
        return std::string();
    };
    for (const char* column : {"go_verdict", "notgo_verdict"}) {
        const std::string meaning = meaningOf(column);
        for (threadcalc::Verdict verdict : threadcalc::kVerdicts)
            EXPECT_NE(meaning.find(threadcalc::verdictText(verdict)), std::string::npos)
                << column << " lacks " << threadcalc::verdictText(verdict);
    }
    const std::string rule = meaningOf("decision_rule");
    for (std::string_view name : {threadcalc::kSimpleAcceptance, threadcalc::kGuardedAcceptance,
                                  threadcalc::kNonBinaryAcceptance})
        EXPECT_NE(rule.find(name.substr(0, name.find(' '))), std::string::npos) << name;
}

} // namespace
} // namespace threadsheet::test
