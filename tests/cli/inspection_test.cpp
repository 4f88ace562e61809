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

// The worked example: M10 x 1.5, grade 6, wires of 0.866 mm.
const Arguments kWorkedExample = {"--diameter", "10", "--pitch", "1.5", "--wire", "0.866"};

constexpr const char* kWireWarning = "三针直径应在螺距的 0.5052 到 1.0104 倍之间，三针M值不可用";

// 101 readings of one value, separated by ';'.
std::string hundredAndOne(const std::string& reading) {
    // The first reading stands before the loop, so 100 more passes give 101 readings and no
    // leading or trailing ';'. That is one reading over the limit of 100, and an empty reading at
    // either end would bring a different message.
    std::string readings = reading;
    for (int i = 0; i < 100; ++i)
        readings += ";" + reading;
    return readings;
}

// Parses without exceptions: malformed output gives a discarded value, on which contains() is
// false. The ordered type keeps the keys in the order in which the program wrote them, which the
// keysOf() comparisons depend on.
ordered_json jsonOf(const ProgramRun& run) {
    return ordered_json::parse(run.out, nullptr, false);
}

// Both sides of every limit, for GO and NOT GO, from M and from E, with H and with G. The limits:
//   H  GO      max 9.0435  min 9.0325  wear 9.0205     NOT GO  max 9.2170  min 9.2060  wear 9.2000
//      in M    10.3443     10.3333     10.3213                 10.5177     10.5067     10.5007
//   G  GO      max 9.0755  min 9.0645  wear 9.0525     NOT GO  max 9.2490  min 9.2380  wear 9.2320
TEST(ThreadSheetInspection, JudgesEachMeasuredGaugeOnBothSidesOfEachLimit) {
    // Limits belong to the range they close: a gauge exactly on max or min is still new, and one
    // exactly on the wear limit is still usable. The cases therefore sit 0.0001 apart around a
    // limit, as 10.3443 and 10.3444 do around the GO max.
    const struct {
        const char* name;
        const char* position;
        const char* option;
        // Passed to the program as it stands and expected back unchanged, so the blanks in "
        // 10.5066 " are part of the case.
        const char* measured;
        const char* gauge; // the key of the inspection object
        // E as text with four decimals. For H it is M less about 1.3008 with this wire, so 10.3444
        // gives 9.0436. When E itself is measured it is only rounded: 9.24904 becomes 9.2490, on
        // max, and 9.24905 becomes 9.2491, above it.
        const char* pitchDiameter;
        // Four outcomes from the top down: above max, from min to max (new), from the wear limit
        // up to min (worn but usable), and below the wear limit (scrap).
        const char* verdict;
    } cases[] = {
        // clang-format off
        // The worked example of the README, GO from M with H.
        {"GO M above max",            "H", "--go-m",        "10.3444", "GO",     "9.0436", "超上限"},
        {"GO M at max",               "H", "--go-m",        "10.3443", "GO",     "9.0435", "新规合格"},
        {"GO M inside",               "H", "--go-m",        "10.3430", "GO",     "9.0422", "新规合格"},
        {"GO M at min",               "H", "--go-m",        "10.3333", "GO",     "9.0325", "新规合格"},
        {"GO M below min",            "H", "--go-m",        "10.3320", "GO",     "9.0312", "磨损可用"},
        {"GO M at the wear limit",    "H", "--go-m",        "10.3213", "GO",     "9.0205", "磨损可用"},
        {"GO M below the wear limit", "H", "--go-m",        "10.3212", "GO",     "9.0204", "磨损报废"},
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
        {"NOT GO M at max with H",    "H", "--notgo-m",     "10.5177", "NOT GO", "9.2170", "新规合格"},
        {"NOT GO M above max, H",     "H", "--notgo-m",     "10.5178", "NOT GO", "9.2171", "超上限"},
        {"NOT GO M below min, H",     "H", "--notgo-m",     " 10.5066 ", "NOT GO", "9.2059", "磨损可用"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet(with(
            kWorkedExample, {"--position", c.position, c.option, c.measured, "--format", "json"}));
        // Oversize and worn-out gauges are among the cases, and the status is still 0 because
        // --fail-on-reject is not given.
        EXPECT_EQ(run.status, 0) << run.err;
        const auto json = jsonOf(run);
        // Ends the test before the lookups below: json is const, and operator[] on a const object
        // must not be given a missing key.
        ASSERT_TRUE(json.contains("inspection")) << run.out;
        // Exactly one key: a gauge that was not measured is left out of the object, not listed
        // with a null.
        EXPECT_EQ(keysOf(json["inspection"]), std::vector<std::string>{c.gauge});
        const auto& gauge = json["inspection"][c.gauge];
        // The echo is the typed text, blanks included; only the reading taken from it is trimmed.
        EXPECT_EQ(gauge["measured"], c.measured);
        EXPECT_EQ(gauge["pitch_diameter"], c.pitchDiameter);
        EXPECT_EQ(gauge["verdict"], c.verdict);
        // A judged gauge has neither key at all, so a reader of the JSON can tell a refusal by the
        // presence of "message".
        EXPECT_FALSE(gauge.contains("message"));
        EXPECT_FALSE(gauge.contains("warnings"));
    }
}

// Checks whole objects, so a new, renamed or missing key in the inspection output fails here even
// if its value is right.
TEST(ThreadSheetInspection, JsonGivesEachReadingTheLimitsAndTheRule) {
    // Repeated options and ';' in a value, blanks around a reading allowed, under U = 0.001.
    const ProgramRun run = runThreadSheet(
        with(kWorkedExample, {"--go-m", "10.3430; 10.3444", "--go-m", "10.3400", "--notgo-pitch",
                              " 9.2100 ;9.2060", "--uncertainty", "0.001", "--format", "json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = jsonOf(run);
    // The order is part of the expectation, with the inspection last, after the keys that a run
    // without a measurement also has.
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"inputs", "standard", "fields", "message",
                                                      "warnings", "wire_limits", "inspection"}));
    // The M limits are the plain ones although U = 0.001 is given: the uncertainty changes how a
    // reading is judged, not the limits shown.
    EXPECT_EQ(json["wire_limits"], ordered_json::parse(R"({
        "GO": {"m_max": "10.3443", "m_min": "10.3333", "m_wear_limit": "10.3213"},
        "NOT GO": {"m_max": "10.5177", "m_min": "10.5067", "m_wear_limit": "10.5007"}})"));
    EXPECT_EQ(keysOf(json["inspection"]), (std::vector<std::string>{"GO", "NOT GO"}));
    // The values of the repeated option are joined by ';' with their inner blanks kept, while
    // "readings" holds them trimmed. The mean is (9.0422 + 9.0436 + 9.0392) / 3 = 9.0417, which
    // would pass even with U added; the verdict is oversize because the single reading 9.0436 is
    // over the max of 9.0435.
    EXPECT_EQ(json["inspection"]["GO"], ordered_json::parse(R"({
        "measured": "10.3430; 10.3444;10.3400", "readings": ["10.3430", "10.3444", "10.3400"],
        "pitch_diameter": "9.0417", "pitch_diameters": ["9.0422", "9.0436", "9.0392"],
        "pitch_diameter_min": "9.0392", "pitch_diameter_max": "9.0436",
        "max": "9.0435", "min": "9.0325", "wear_limit": "9.0205",
        "verdict": "超上限", "decision_rule": "保护带判定 U=0.0010"})"));
    // 9.2060 is on min, but counts as 9.2050 under U: worn, still usable.
    EXPECT_EQ(json["inspection"]["NOT GO"], ordered_json::parse(R"({
        "measured": " 9.2100 ;9.2060", "readings": ["9.2100", "9.2060"],
        "pitch_diameter": "9.2080", "pitch_diameters": ["9.2100", "9.2060"],
        "pitch_diameter_min": "9.2060", "pitch_diameter_max": "9.2100",
        "max": "9.2170", "min": "9.2060", "wear_limit": "9.2000",
        "verdict": "磨损可用", "decision_rule": "保护带判定 U=0.0010"})"));
    EXPECT_EQ(keysOf(json["inspection"]["GO"]),
              (std::vector<std::string>{"measured", "readings", "pitch_diameter", "pitch_diameters",
                                        "pitch_diameter_min", "pitch_diameter_max", "max", "min",
                                        "wear_limit", "verdict", "decision_rule"}));

    // Without a measurement there is no inspection at all, but the M limits are there; a wire
    // that cannot measure the thread has none.
    const auto plain = jsonOf(runThreadSheet(with(kWorkedExample, {"--format", "json"})));
    // The key is absent, not null, when no gauge was measured.
    EXPECT_FALSE(plain.contains("inspection"));
    // Ties the two runs together: neither a measurement nor an uncertainty may move the M limits.
    EXPECT_EQ(plain["wire_limits"], json["wire_limits"]);
    // The smallest wire that fits pitch 1.5 is 0.7578 mm, so 0.118 is far too thin. Unlike
    // "inspection", the key "wire_limits" stays in the object and becomes null.
    const auto unfit = jsonOf(runThreadSheet(
        {"--diameter", "10", "--pitch", "1.5", "--wire", "0.118", "--format", "json"}));
    EXPECT_TRUE(unfit["wire_limits"].is_null());
}

TEST(ThreadSheetInspection, CsvAndTextShowTheVerdicts) {
    // GO: 10.3190 gives E 9.0182, below the wear limit of 9.0205, hence scrap. NOT GO: 9.2093 and
    // 9.2113 have the mean 9.2103, and both lie in the new range from 9.2060 to 9.2170.
    const Arguments measured =
        with(kWorkedExample, {"--go-m", "10.3190", "--notgo-m", "10.5100;10.5120"});
    const ProgramRun csv = runThreadSheet(with(measured, {"--format", "csv"}));
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto rows = parseCsv(csv.out);
    // The header and one data row; the check must stop the test, as rows[0] and rows[1] are read
    // next.
    ASSERT_EQ(rows.size(), 2u) << csv.out;
    EXPECT_EQ(rows[0], csvHeader());
    // Cells are looked up by column name, so this table does not depend on where the columns
    // stand; the order is covered by the comparison with csvHeader().
    const struct {
        const char* column;
        const char* cell;
    } cells[] = {
        {"go_pitch_diameter", "9.0182"},
        {"go_verdict", "磨损报废"},
        {"notgo_pitch_diameter", "9.2103"},
        {"notgo_verdict", "新规合格"},
        {"go_m_max", "10.3443"},
        {"go_m_min", "10.3333"},
        {"go_m_wear_limit", "10.3213"},
        {"notgo_m_max", "10.5177"},
        {"notgo_m_min", "10.5067"},
        {"notgo_m_wear_limit", "10.5007"},
        {"decision_rule", "简单判定"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(cellOf(rows[1], c.column), c.cell) << c.column;

    // The example of the README, whose blocks must read as printed there.
    const Arguments readme =
        with(kWorkedExample, {"--go-m", "10.3430", "--notgo-m", "10.5100", "--notgo-m", "10.5120"});
    // The NOT GO readings come from a repeated option here and from one value with ';' above; the
    // mean of 9.2103 is the same either way.
    const ProgramRun text = runThreadSheet(readme);
    ASSERT_EQ(text.status, 0) << text.err;
    // The block follows the whole sheet, which ends as without a measurement.
    const std::string sheet = runThreadSheet(kWorkedExample).out;
    // Must hold before the substr() below: it proves that the output is at least as long as the
    // sheet, and substr() throws if its start lies past the end.
    ASSERT_TRUE(text.out.starts_with(sheet)) << text.out;
    // The raw string opens with a line break, so the blank line above the heading is checked too.
    // This table of M limits belongs to the sheet itself and is printed without a measurement.
    EXPECT_TRUE(sheet.ends_with(R"(
三针M值极限（含导程角修正）
          上限     下限     磨损极限
  螺通规  10.3443  10.3333  10.3213
  螺止规  10.5177  10.5067  10.5007
)")) << sheet;
    // A gauge with one reading has everything on one line. With several, each reading has its own
    // E and verdict, and the range, the wear limit and the rule appear only on the line of the
    // mean, next to the verdict on the gauge as a whole.
    EXPECT_EQ(text.out.substr(sheet.size()), R"(
螺纹规检验
          实测值     中径E   新规范围       磨损极限  结论      判定规则
  螺通规  M 10.3430  9.0422  9.0325~9.0435  9.0205    新规合格  简单判定
  螺止规  M 10.5100  9.2093                           新规合格
          M 10.5120  9.2113                           新规合格
          平均       9.2103  9.2060~9.2170  9.2000    新规合格  简单判定
)");
}

// A refused reading affects its own gauge only: the sheet and the other gauge are completed, and
// the refusal shows in the exit status and in the place of the verdict.
TEST(ThreadSheetInspection, AMeasurementThatIsNoNumberGetsAMessageInsteadOfAVerdict) {
    const struct {
        // One or two arguments: "--go-m=" carries its empty value in the same argument, so the
        // code below must look at the size before it takes back() as the value.
        Arguments bad;
        const char* message;
    } cases[] = {
        {{"--go-m", "abc"}, "请输入实测值"},
        {{"--go-m="}, "请输入实测值"},
        {{"--go-m", "10,34"}, "小数点请用“.”"},
    };
    for (const auto& [bad, message] : cases) {
        SCOPED_TRACE(bad.front() + (bad.size() > 1 ? " " + bad.back() : ""));
        // The other gauge is judged all the same, and even a rejected one does not change the
        // status of a run with a refused measurement.
        const Arguments arguments =
            with(with(kWorkedExample, bad), {"--notgo-pitch", "9.3", "--fail-on-reject"});
        // E 9.3 is above the NOT GO max of 9.2170, which alone would make the run exit 3 under
        // --fail-on-reject. Status 1 therefore proves that the refusal comes first.
        const ProgramRun json = runThreadSheet(with(arguments, {"--format", "json"}));
        EXPECT_EQ(json.status, 1) << json.err;
        const auto object = jsonOf(json);
        EXPECT_TRUE(object["message"].is_null()); // the sheet itself completed
        const auto& go = object["inspection"]["GO"];
        // Null and not an empty string, so a missing verdict cannot be taken for a verdict text.
        EXPECT_TRUE(go["verdict"].is_null());
        EXPECT_TRUE(go["pitch_diameter"].is_null());
        EXPECT_EQ(go["message"], message);
        // The limits do not depend on the reading, so they are given even when it is refused.
        EXPECT_EQ(go["max"], "9.0435");
        EXPECT_EQ(object["inspection"]["NOT GO"]["verdict"], "超上限");

        const ProgramRun csv = runThreadSheet(with(arguments, {"--format", "csv"}));
        EXPECT_EQ(csv.status, 1);
        const auto rows = parseCsv(csv.out);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(cellOf(rows[1], "go_pitch_diameter"), "");
        // CSV has no message column for each gauge: the reason takes the place of the verdict, and
        // the "message" column stays reserved for the sheet or the row as a whole.
        EXPECT_EQ(cellOf(rows[1], "go_verdict"), message);
        EXPECT_EQ(cellOf(rows[1], "message"), "");

        const ProgramRun text = runThreadSheet(arguments);
        EXPECT_EQ(text.status, 1);
        // The rejected text is printed as typed after the M. For "--go-m=" only the label and the
        // M are searched for.
        EXPECT_NE(text.out.find("  螺通规  M " + (bad.size() > 1 ? bad.back() : "")),
                  std::string::npos)
            << text.out;
        // The last line is that of the NOT GO gauge, judged by the plain rule; a refused GO gauge
        // does not suppress it.
        EXPECT_TRUE(text.out.ends_with("简单判定\n")) << text.out;
        // The measured value keeps its typed form, 9.3, and is not padded to four decimals as E
        // is.
        EXPECT_NE(text.out.find("  E 9.3 "), std::string::npos) << text.out;
        EXPECT_NE(text.out.find(std::string(message) + "\n"), std::string::npos) << text.out;
    }
}

// The opposite of the refused reading: without a completed sheet there are no limits to compare
// with, so even well-formed measurements of both gauges leave no trace in the output.
TEST(ThreadSheetInspection, AStoppedOrRefusedSheetJudgesNoGauge) {
    const struct {
        const char* name;
        Arguments arguments;
        const char* message;
    } cases[] = {
        {"stopped in the tolerance step",
         {"--diameter", "30", "--pitch", "1", "--grade", "8", "--wire", "0.866"},
         "螺纹无参数"},
        {"refused", {"--diameter", "abc", "--pitch", "1.5", "--wire", "0.866"}, "请输入公称直径"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One gauge is given by M and the other by E, so both ways in are shown to be cut off.
        const Arguments arguments = with(c.arguments, {"--go-m", "10", "--notgo-pitch", "9"});
        const ProgramRun json = runThreadSheet(with(arguments, {"--format", "json"}));
        EXPECT_EQ(json.status, 1);
        const auto object = jsonOf(json);
        // Here the message belongs to the sheet and stands at the top level, where a refused
        // reading leaves null.
        EXPECT_EQ(object["message"], c.message);
        // The key is missing altogether, the same as in a run without a measurement.
        EXPECT_FALSE(object.contains("inspection")) << json.out;

        // The CSV columns are fixed, so they remain and only their cells are empty.
        const auto rows = parseCsv(runThreadSheet(with(arguments, {"--format", "csv"})).out);
        ASSERT_EQ(rows.size(), 2u);
        for (const char* column :
             {"go_pitch_diameter", "go_verdict", "notgo_pitch_diameter", "notgo_verdict"})
            EXPECT_EQ(cellOf(rows[1], column), "") << column;
        // The heading of the inspection block must not appear either, not just its verdicts.
        EXPECT_EQ(runThreadSheet(arguments).out.find("螺纹规检验"), std::string::npos);
    }
}

// Each reason for no verdict, in every format: the other gauge is judged all the same, and the
// run exits 1 even with a rejected gauge and --fail-on-reject.
TEST(ThreadSheetInspection, GaugesThatCannotBeJudged) {
    const struct {
        const char* name;
        Arguments arguments;
        // Also selects expectations below by how it starts: "第 2 个" expects the E of the good
        // readings, and "该螺纹" expects the same message for the NOT GO gauge. Rewording a message
        // means changing those prefixes as well.
        const char* message;
    } cases[] = {
        {"M over wires that cannot measure",
         {"--diameter", "10", "--pitch", "1.5", "--wire", "0.118", "--go-m", "8.098"},
         "三针直径不适合该螺距，不能由M值判定"},
        {"too many readings", with(kWorkedExample, {"--go-pitch", hundredAndOne("9.04")}),
         "每个量规最多 100 个读数"},
        {"a value beyond what the sheet can show",
         with(kWorkedExample, {"--go-pitch", "1.7976931348623157e308"}), "请输入实测值"},
        {"an empty reading among good ones", with(kWorkedExample, {"--go-m", "10.34;;10.35"}),
         "第 2 个读数：请输入实测值"},
        {"a thread without gauge tolerances",
         {"--diameter", "300", "--pitch", "8", "--grade", "8", "--wire", "4.773", "--go-pitch",
          "294.8039"},
         "该螺纹没有量规公差，不能检验"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gives the NOT GO gauge an E of 9.3. For M10 x 1.5 that is over max, a reject
        // that must not turn status 1 into 3.
        const Arguments arguments = with(c.arguments, {"--notgo-pitch", "9.3", "--fail-on-reject"});
        const ProgramRun json = runThreadSheet(with(arguments, {"--format", "json"}));
        EXPECT_EQ(json.status, 1) << json.err;
        const auto object = jsonOf(json);
        EXPECT_TRUE(object["message"].is_null()); // the sheet itself completed
        const auto& go = object["inspection"]["GO"];
        EXPECT_TRUE(go["verdict"].is_null());
        EXPECT_EQ(go["message"], c.message);
        // All values drawn from the whole set of readings are null, since one bad reading makes a
        // mean or an extreme meaningless. With "10.34;;10.35" the list of single E values keeps an
        // empty string in second place, so its positions still match the readings.
        for (const char* key :
             {"pitch_diameter", "pitch_diameter_min", "pitch_diameter_max", "decision_rule"})
            EXPECT_TRUE(go[key].is_null()) << key;
        // Only the good readings beside a bad one have their E.
        if (std::string_view(c.message).starts_with("第 2 个"))
            EXPECT_EQ(go["pitch_diameters"], ordered_json::array({"9.0392", "", "9.0492"}));
        else
            EXPECT_TRUE(go["pitch_diameters"].is_null());
        // The readings are listed even without a verdict, so the user can find the one the message
        // speaks of.
        EXPECT_FALSE(go["readings"].empty());
        // Without gauge tolerances the other gauge has no verdict either.
        const auto& notGo = object["inspection"]["NOT GO"];
        // Missing gauge tolerances are a property of the thread, not of a reading, so they stop
        // both gauges alike; the other reasons concern the GO gauge alone.
        if (std::string_view(c.message).starts_with("该螺纹"))
            EXPECT_EQ(notGo["message"], c.message);
        else
            EXPECT_EQ(notGo["verdict"], "超上限");

        const ProgramRun csv = runThreadSheet(with(arguments, {"--format", "csv"}));
        EXPECT_EQ(csv.status, 1);
        const auto rows = parseCsv(csv.out);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(cellOf(rows[1], "go_pitch_diameter"), "");
        EXPECT_EQ(cellOf(rows[1], "go_verdict"), c.message);
        EXPECT_EQ(cellOf(rows[1], "message"), "");

        const ProgramRun text = runThreadSheet(arguments);
        EXPECT_EQ(text.status, 1);
        // The line break in the searched text requires the message to stand at the end of its
        // line, with nothing after it.
        EXPECT_NE(text.out.find(std::string(c.message) + "\n"), std::string::npos) << text.out;
    }
}

// The thread beyond the gauge tolerance tables keeps its sheet and says so; with a wire that cannot
// measure it either, both warnings stand side by side.
TEST(ThreadSheetInspection, TwoWarningsOfOneRun) {
    // No --wire is given, so the program's default wire is used; it lies outside the range of
    // 4.0416 to 8.0832 mm for pitch 8, which brings the first warning.
    const Arguments arguments = {"--diameter", "300", "--pitch", "8", "--grade", "8"};
    constexpr const char* kNoTolerances = "中径公差超出量规公差表，量规公差按 0 计";
    const auto json = jsonOf(runThreadSheet(with(arguments, {"--format", "json"})));
    // The order is fixed, wire first, and the CSV cell and the text below repeat it.
    EXPECT_EQ(json["warnings"], ordered_json::array({kWireWarning, kNoTolerances}));
    EXPECT_TRUE(json["wire_limits"].is_null());
    EXPECT_EQ(json["fields"]["m19"], "0.000");
    const auto rows = parseCsv(runThreadSheet(with(arguments, {"--format", "csv"})).out);
    ASSERT_EQ(rows.size(), 2u);
    // CSV has one warning cell for each row, so the texts are joined with a full-width semicolon.
    EXPECT_EQ(cellOf(rows[1], "warning"), std::string(kWireWarning) + "；" + kNoTolerances);
    const ProgramRun text = runThreadSheet(arguments);
    // Warnings alone leave the status at 0: the sheet is complete and usable.
    EXPECT_EQ(text.status, 0);
    // The two line breaks in front require a blank line between the sheet and the notes; each
    // warning has its own line and label.
    EXPECT_TRUE(text.out.ends_with(std::string("\n\n注意：") + kWireWarning + "\n注意：" +
                                   kNoTolerances + "\n"))
        << text.out;
}

// The best wire for a 60° thread is about 0.57735 times the pitch. Pitch 1 gives 0.577 and the
// wire 0.572; pitch 8 gives 4.619 and the wire 4.773, so the choice may lie above the best size as
// well as below it.
TEST(ThreadSheetInspection, AutomaticWireNearestTheBestSize) {
    // The texts of diameter and pitch are also pasted into the expected message, so they must be
    // written as the program prints them: "10" and not "10.0".
    const struct {
        const char* d;
        const char* P;
        const char* wire;
    } cases[] = {{"10", "1", "0.572"},  {"12", "1.75", "1.008"}, {"20", "2.5", "1.441"},
                 {"30", "3.5", "2.02"}, {"200", "8", "4.773"},   {"10", "1.5", "0.866"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("P ") + c.P);
        // An M measurement with --wire auto is measured over a stated wire: far off, it is turned
        // into an E over that wire and found to be no reading of the thread.
        const ProgramRun run = runThreadSheet({"--diameter", c.d, "--pitch", c.P, "--wire", "auto",
                                               "--go-m", "1000", "--format", "json"});
        // Status 1 and not 2: "auto" counts as stating the wire, so the run gets as far as judging
        // the reading instead of ending as a usage error.
        EXPECT_EQ(run.status, 1) << run.err;
        const auto json = jsonOf(run);
        // The inputs show the size that was chosen, not the word "auto", so the sheet tells which
        // wire M refers to.
        EXPECT_EQ(json["inputs"]["wire"], c.wire);
        EXPECT_EQ(json["warnings"], ordered_json::array());
        // Grade and position are not given, so the "6H" in the message comes from the defaults.
        EXPECT_EQ(json["inspection"]["GO"]["message"],
                  std::string("读数与 M") + c.d + "×" + c.P + "-6H 不符，请检查螺纹或读数");
    }
}

// Cells typed on a Chinese keyboard are read as the options are; a reading of another thread and
// a comma in U get their own messages, and the run exits 1.
TEST(ThreadSheetInspection, BatchReadsTypedCellsAndRefusesImplausibleOnes) {
    // The first row mixes full-width digits, a full-width separator and units. The cells with a
    // decimal comma are quoted, as the comma would otherwise start a new column.
    const std::string input = "diameter,pitch,wire,go_m,notgo_pitch,uncertainty\n"
                              "10,1.5,0.866,１０．３４３０；10.3425mm,9.21 毫米,\n"
                              "24,3,1.732,10.3430,,\n"
                              "10,1.5,0.866,10.3430,,\"0,0012\"\n"
                              "10,1.5,0.866,10.3430,\"9,21\",\n";
    const ProgramRun run = runThreadSheet({"--batch", "-"}, input);
    EXPECT_EQ(run.status, 1) << run.err;
    const auto rows = parseCsv(run.out);
    ASSERT_EQ(rows.size(), 5u) << run.out;
    // A decimal comma has a different reach in each column: in the uncertainty it refuses the
    // whole row, with its line number in "message"; in a measurement it refuses only that gauge,
    // and GO is still judged.
    const struct {
        const char* goVerdict;
        const char* notGoVerdict;
        const char* message;
    } expected[] = {
        {"新规合格", "新规合格", ""},
        {"读数与 M24×3-6H 不符，请检查螺纹或读数", "", ""},
        {"", "", "第 4 行：小数点请用“.”"},
        {"新规合格", "小数点请用“.”", ""},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i + 2);
        EXPECT_EQ(cellOf(rows[i + 1], "go_verdict"), expected[i].goVerdict);
        EXPECT_EQ(cellOf(rows[i + 1], "notgo_verdict"), expected[i].notGoVerdict);
        EXPECT_EQ(cellOf(rows[i + 1], "message"), expected[i].message);
    }
    // The mean of about 9.0422 and 9.0417; it shows that both readings of the mixed cell were
    // understood.
    EXPECT_EQ(cellOf(rows[1], "go_pitch_diameter"), "9.0420");
}

// Runs every kind of row through one batch, so it also proves that a refused or stopped row does
// not end the batch or disturb the rows after it.
TEST(ThreadSheetInspection, BatchJudgesTheMeasuredGaugesOfEachRow) {
    // Columns in any order and case; empty cells, or blanks only, mean "not measured".
    const std::string input = "diameter,pitch,wire,GO_M, notgo_pitch ,go_pitch,notgo_m,grade\n"
                              "10,1.5,0.866,10.3444,9.2100,,,6\n" // line 2: both measured
                              "10,1.5,0.866,,,,,6\n"              // line 3: nothing measured
                              "10,1.5,0.866,, ,9.0205,,6\n"       // line 4: GO from E only
                              "10,1.5,0.866,x,,,10.5178,6\n"      // line 5: GO no number
                              "10,1.5,0.866,10.34,,9.04,,6\n"     // line 6: GO twice: refused
                              "30,1,0.866,10,9,,,8\n"             // line 7: stops, no verdicts
                              "10,1.5,0.118,,,,,6\n"              // line 8: warned, not measured
                              "10,1.5,0.866,,9.2,,10.5,6\n"       // line 9: NOT GO twice: refused
                              "10,1.5,0.118,8.098,9.21,,,6\n"     // line 10: M over an unfit wire
                              "10,1.5,0.866,,,," +
                              hundredAndOne("10.5100") + ",6\n"; // line 11
    const ProgramRun run = runThreadSheet({"--batch", "-"}, input);
    // Refused rows, a stopped row and gauges without a verdict are all present, and they set the
    // status for the whole batch.
    EXPECT_EQ(run.status, 1);
    const auto rows = parseCsv(run.out);
    // Ten rows in, ten rows out, plus the header: refused rows keep their place, so output and
    // input can be matched by position.
    ASSERT_EQ(rows.size(), 11u) << run.out;
    EXPECT_EQ(rows[0], csvHeader());
    const struct {
        // Index in the parsed output, where 0 is the header. The line number in a message is one
        // higher: row 5 reports "第 6 行".
        std::size_t row;
        const char* goPitchDiameter;
        const char* goVerdict;
        const char* notGoPitchDiameter;
        const char* notGoVerdict;
        // A refused row has its line number in front, while a stopped calculation (row 6) shows
        // the plain message of the sheet. Reasons that concern one gauge are not repeated here.
        const char* message;
    } expected[] = {
        // clang-format off
        {1, "9.0436", "超上限",       "9.2100", "新规合格", ""},
        {2, "",       "",             "",       "",         ""},
        {3, "9.0205", "磨损可用",     "",       "",         ""},
        {4, "",       "请输入实测值", "9.2171", "超上限",   ""},
        {5, "",       "",             "",       "",         "第 6 行：go_m 和 go_pitch 都有值，同一个螺纹规只能给一个实测值"},
        {6, "",       "",             "",       "",         "螺纹无参数"},
        {7, "",       "",             "",       "",         ""},
        {8, "",       "",             "",       "",         "第 9 行：notgo_m 和 notgo_pitch 都有值，同一个螺纹规只能给一个实测值"},
        {9, "",       "三针直径不适合该螺距，不能由M值判定", "9.2100", "新规合格", ""},
        {10, "",      "",             "",       "每个量规最多 100 个读数", ""},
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
    // Row 7 measures nothing and is still warned about its wire, with an empty "message": the
    // warning belongs to the sheet, not to an inspection.
    EXPECT_EQ(cellOf(rows[7], "warning"), kWireWarning);
    EXPECT_EQ(cellOf(rows[1], "warning"), "");
}

// The wire and the uncertainty of each row: M needs a stated wire, and a bad uncertainty refuses
// its row; the row's rule shows in decision_rule.
TEST(ThreadSheetInspection, BatchRowsStateTheirWireAndRule) {
    // The three vectors run in parallel with one entry for each data row of the input; the length
    // of verdicts sets the loop and the expected number of rows, so all three must be extended
    // together.
    const struct {
        const char* name;
        // Options given for the whole batch. A filled cell wins over them and a blank cell falls
        // back on them: with --uncertainty 0.0005, a cell of 0 still switches to the plain rule.
        Arguments options;
        std::string input;
        // In the uncertainty case the GO readings 9.0422 and 9.0432 are both under the max of
        // 9.0435, but 9.0432 + 0.001 = 9.0442 is over it, so conformity is not proven. With U =
        // 0.0005, 9.0422 becomes 9.0427 and passes as new.
        std::vector<std::string> verdicts; // go_verdict of each row
        // The rule is empty where nothing was judged. A row measured only by E needs no wire and
        // has its rule, although its go_verdict is empty.
        std::vector<std::string> rules;
        std::vector<std::string> messages;
        int status;
    } cases[] = {
        {"no wire column",
         {},
         "diameter,pitch,go_m,notgo_pitch\n10,1.5,10.3430,\n10,1.5,,9.21\n",
         {"", ""},
         {"", "简单判定"},
         {"第 2 行：由三针M值检验时请给出所用三针直径", ""},
         1},
        {"no wire column, but --wire states it",
         {"--wire", "0.866"},
         "diameter,pitch,go_m\n10,1.5,10.3430\n",
         {"新规合格"},
         {"简单判定"},
         {""},
         0},
        {"a blank wire cell, and auto",
         {},
         "diameter,pitch,wire,go_m\n10,1.5, ,10.3430\n10,1.5,auto,10.3430\n",
         {"", "新规合格"},
         {"", "简单判定"},
         {"第 2 行：由三针M值检验时请给出所用三针直径", ""},
         1},
        {"uncertainty cells, blank ones taking --uncertainty",
         {"--uncertainty", "0.0005"},
         "diameter,pitch,wire,go_m,uncertainty\n"
         "10,1.5,0.866,10.3430;10.3440,0.001\n"
         "10,1.5,0.866,10.3430,\n"
         "10,1.5,0.866,10.3430,0.2\n"
         "10,1.5,0.866,10.3430,0\n",
         {"未能证实合格（接近上限）", "新规合格", "", "新规合格"},
         {"保护带判定 U=0.0010", "保护带判定 U=0.0005", "", "简单判定"},
         {"", "", "第 4 行：不确定度应在 0 到 0.1 毫米之间", ""},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet(with({"--batch", "-"}, c.options), c.input);
        EXPECT_EQ(run.status, c.status) << run.err;
        const auto rows = parseCsv(run.out);
        // Guards the indexing in the loop below, which reads rows[i + 1] for every expected
        // verdict.
        ASSERT_EQ(rows.size(), c.verdicts.size() + 1) << run.out;
        for (std::size_t i = 0; i < c.verdicts.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i + 1));
            EXPECT_EQ(cellOf(rows[i + 1], "go_verdict"), c.verdicts[i]);
            EXPECT_EQ(cellOf(rows[i + 1], "decision_rule"), c.rules[i]);
            EXPECT_EQ(cellOf(rows[i + 1], "message"), c.messages[i]);
            // A refused row reports its reason twice, in its own cell and on the error stream, and
            // leaves its calculated cells empty.
            if (!c.messages[i].empty()) {
                EXPECT_NE(run.err.find(c.messages[i]), std::string::npos) << run.err;
                EXPECT_EQ(cellOf(rows[i + 1], "m18"), "");
            }
        }
    }
}

// The order is: 1 for anything refused or stopped, then 3 for a rejected gauge if --fail-on-reject
// is given, then 0.
TEST(ThreadSheetInspection, ExitStatusOfVerdictsAndTheirOrderOfPrecedence) {
    // Two good rows: E 9.0392 is new, and 9.0436 is over the max of 9.0435. One reject among
    // accepted gauges is enough for status 3.
    const std::string rejected = "diameter,pitch,grade,wire,go_m\n10,1.5,6,0.866,10.3400\n"
                                 "10,1.5,6,0.866,10.3444\n";
    // The added thread stops the calculation, so this row has no verdict at all.
    const std::string stoppedToo = rejected + "30,1,8,0.866,10\n";
    // The added row has a valid thread and only its reading cannot be read, which must count just
    // as much as a stopped sheet.
    const std::string refusedMeasurement = rejected + "10,1.5,6,0.866,?\n";
    const struct {
        const char* name;
        Arguments arguments;
        std::string input;
        // Both ends of the scale count as rejects: 10.3444 is over max, and 9.1999 is under the
        // NOT GO wear limit of 9.2000. A worn gauge does not: 10.33 gives E 9.0292, between the GO
        // wear limit of 9.0205 and the min of 9.0325.
        int status;
    } cases[] = {
        {"oversize without --fail-on-reject", with(kWorkedExample, {"--go-m", "10.3444"}), "", 0},
        {"oversize", with(kWorkedExample, {"--go-m", "10.3444", "--fail-on-reject"}), "", 3},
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

// Mistakes on the command line end the run with status 2. The same mistakes in a batch cell, such
// as an uncertainty of 0.2 or M without a wire, refuse only their row and give status 1.
TEST(ThreadSheetInspection, MisusedOptionsAreUsageErrors) {
    const struct {
        const char* name;
        Arguments arguments;
        // Only a part of the error text, so some cases name just the option in conflict and leave
        // the rest of the sentence free.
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
        {"two values after one option", with(kWorkedExample, {"--go-m", "1", "2"}),
         "多余的参数：2"},
        {"M without a stated wire",
         {"--diameter", "10", "--pitch", "1.5", "--notgo-m", "10.5"},
         "由三针M值检验时请用 --wire 给出所用三针直径"},
        {"an uncertainty above 0.1",
         with(kWorkedExample, {"--go-pitch", "9", "--uncertainty", "0.2"}),
         "不确定度应在 0 到 0.1 毫米之间"},
        {"an uncertainty that is no number",
         with(kWorkedExample, {"--go-pitch", "9", "--uncertainty", "abc"}),
         "不确定度应在 0 到 0.1 毫米之间"},
        {"an uncertainty with a series",
         {"--series", "all", "--uncertainty", "0.001"},
         "不能与 --uncertainty 同用"},
        {"--fields with an input", {"--fields", "--diameter", "10"}, "--fields 只列出各列"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet(c.arguments);
        EXPECT_EQ(run.status, 2);
        // Nothing may reach standard output, so a redirected file or a pipe never receives part of
        // a sheet from a misused command.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.onError), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace threadsheet::test
