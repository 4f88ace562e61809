// The wire warning in every output of thread-sheet, and the legend of --fields.

#include "program_output.h"
#include "run_program.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(ThreadSheetFields, ListsEveryColumnWithItsCaptionMeaningAndUnit) {
    const ProgramRun run = runThreadSheet({"--fields"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("diameter\t公称直径\t公称直径d\tmm\n"
                                    "pitch\t螺距\t螺距P\tmm\n"
                                    "grade\t选择公差级别\t公差级别（4到8）\t\n"))
        << run.out;
    const auto lines = linesOf(run.out);
    // The columns of the CSV output in their order, then the four measurement columns and the
    // uncertainty a batch file may add.
    const auto header = csvHeader();
    const std::vector<std::string> measurements = {"go_m", "notgo_m", "go_pitch", "notgo_pitch",
                                                   "uncertainty"};
    ASSERT_EQ(lines.size(), header.size() + measurements.size()) << run.out;
    std::vector<std::string> names;
    for (const auto& line : lines) {
        const auto cells = cellsOf(line);
        ASSERT_EQ(cells.size(), 4u) << line;
        EXPECT_NE(cells[1], "") << line; // every column has a caption
        EXPECT_NE(cells[2], "") << line; // and says what it holds
        EXPECT_TRUE(cells[3] == "mm" || cells[3] == "") << line;
        names.push_back(cells[0]);
    }
    std::vector<std::string> expected = header;
    expected.insert(expected.end(), measurements.begin(), measurements.end());
    EXPECT_EQ(names, expected);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m18\t中径\t通规中径（新规最大值）\tmm"),
              lines.end());
}

} // namespace
} // namespace threadsheet::test
