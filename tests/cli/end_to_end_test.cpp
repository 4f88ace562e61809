// thread-sheet as a script sees it: arguments in, text out, an exit status.

#include "program_output.h"
#include "run_program.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>

#include <initializer_list>
#include <string>
#include <vector>

namespace threadsheet::test {
namespace {

using nlohmann::ordered_json;

// Base arguments shared by the tests. They leave out grade and position, so a test that adds
// neither runs on the defaults, grade 6 and position H. The program accepts an option just once,
// so a test may add --grade, --position or --format to these, but adding --diameter, --pitch or
// --wire makes a usage error.
const Arguments kWorkedExample = {"--diameter", "10", "--pitch", "1.5", "--wire", "0.866"};

TEST(ThreadSheetJson, GivesInputsAllFieldsInOutputOrderAndMessage) {
    const ProgramRun run =
        runThreadSheet(with(kWorkedExample, {"--position", "G", "--format", "json"}));
    // Stops the test here on failure, because parse throws on text that is no JSON and the status
    // with the error text tells more.
    ASSERT_EQ(run.status, 0) << run.err;
    // ordered_json keeps the keys in the order of the text. The plain json type sorts them, which
    // would make the order checks below meaningless.
    const auto json = ordered_json::parse(run.out);
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"inputs", "standard", "fields", "message",
                                                      "warnings", "wire_limits"}));
    EXPECT_EQ(json["standard"], "coarse");
    // The grade was not passed, so "6" shows that defaults are echoed along with what was typed.
    // The inputs are texts, not JSON numbers.
    EXPECT_EQ(json["inputs"],
              ordered_json::parse(R"({"diameter": "10", "pitch": "1.5", "grade": "6",
                                                      "position": "G", "wire": "0.866"})"));
    EXPECT_EQ(keysOf(json["inputs"]),
              (std::vector<std::string>{"diameter", "pitch", "grade", "position", "wire"}));
    EXPECT_EQ(keysOf(json["fields"]), outputNames());
    // A run without a message gives null, not an empty string; a refused run gives a string here.
    EXPECT_TRUE(json["message"].is_null());
    EXPECT_EQ(json["warnings"], ordered_json::array());
    // Position G shifts the fields by EI: m20 is 10.343 at position H, and 10.343 + 0.032 =
    // 10.375.
    EXPECT_EQ(json["fields"]["EI"], "+0.032");
    EXPECT_EQ(json["fields"]["m20"], "10.375");
}

TEST(ThreadSheetJson, PassesTextsToTheCalculationUnchanged) {
    // Blanks around the grade are ignored as around a number text: "6 " is grade 6, and the input
    // is echoed as it was typed. Blanks around a diameter are allowed by the number texts.
    const auto fieldsFor = [](const Arguments& more) {
        const ProgramRun run =
            runThreadSheet(with(kWorkedExample, with(more, {"--format", "json"})));
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // lambda that returns one.
        EXPECT_EQ(run.status, 0) << run.err;
        return ordered_json::parse(run.out);
    };
    const auto blankGrade = fieldsFor({"--grade", "6 "});
    EXPECT_EQ(blankGrade["inputs"]["grade"], "6 ");
    // Compares the whole field set with that of a run on the plain "6", so a trailing blank may
    // not change a single field.
    EXPECT_EQ(blankGrade["fields"], fieldsFor({"--grade", "6"})["fields"]);
    // A fixed value beside the comparison above, which two equally empty field sets would pass as
    // well.
    EXPECT_EQ(blankGrade["fields"]["Text61"], "0.180");

    const ProgramRun blanks =
        runThreadSheet({"--diameter", " 10 ", "--pitch", "1.50", "--format", "json"});
    const auto json = ordered_json::parse(blanks.out);
    EXPECT_EQ(json["inputs"]["diameter"], " 10 ");
    // The echo keeps the blanks, while the field computed from the same text has lost them.
    EXPECT_EQ(json["fields"]["m6"], "10");
    EXPECT_EQ(json["fields"]["l"], "90"); // 1.50 is the pitch 1.5 of the body table
}

TEST(ThreadSheetJson, ShowsTheMessageOfARefusedRun) {
    // The cases reach two different refusals. -5 is no usable diameter, so the message asks for
    // one. 4e-320 is tiny but still above zero, so it passes that check and is refused because the
    // pitch is too large for it.
    const struct {
        const char* name;
        const char* d;
        const char* P;
        const char* message;
    } cases[] = {
        // A negative diameter is a text for the calculation to refuse, not an option to the parser.
        {"negative diameter", "-5", "1", "请输入公称直径"},
        {"pitch 3 on diameter 1", "1", "3", "螺距相对公称直径过大，螺纹不成立"},
        {"pitch 10 on diameter 10", "10", "10", "螺距相对公称直径过大，螺纹不成立"},
        {"subnormal diameter", "4e-320", "1.5", "螺距相对公称直径过大，螺纹不成立"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run =
            runThreadSheet({"--diameter", c.d, "--pitch", c.P, "--format", "json"});
        // A refusal by the calculation is status 1, not the 2 of a usage error, and standard
        // output still carries a complete JSON document for the script to read.
        EXPECT_EQ(run.status, 1);
        const auto json = ordered_json::parse(run.out);
        EXPECT_EQ(json["message"], c.message);
        for (const auto& [name, text] : json["fields"].items())
            EXPECT_EQ(text, "") << name;
    }
}

// The expected row is built from the JSON output of the same arguments, so the two formats are
// held to the same values in the same order. The row is laid out as six cells for inputs and
// standard, the fields, six empty cells, six wire limits and one last empty cell. A new output
// column has to be added here in its place.
TEST(ThreadSheetCsv, GivesTheHeaderAndOneRowWithTheFieldsOfTheJson) {
    for (const char* position : {"H", "G"}) {
        SCOPED_TRACE(position);
        const Arguments arguments = with(kWorkedExample, {"--position", position});
        const ProgramRun csv = runThreadSheet(with(arguments, {"--format", "csv"}));
        const ProgramRun json = runThreadSheet(with(arguments, {"--format", "json"}));
        ASSERT_EQ(csv.status, 0) << csv.err;
        const auto rows = parseCsv(csv.out);
        // Must be an ASSERT: rows[0] and rows[1] are read below, and indexing a shorter vector is
        // undefined.
        ASSERT_EQ(rows.size(), 2u) << csv.out;
        EXPECT_EQ(rows[0], csvHeader());
        // Held by value, since a reference into the temporary parse result would dangle after this
        // line.
        const auto fields = ordered_json::parse(json.out)["fields"];
        std::vector<std::string> expected = {"10", "1.5", "6", position, "0.866", "coarse"};
        // Relies on the JSON fields standing in column order, which ordered_json preserves.
        for (const auto& item : fields.items())
            expected.push_back(item.value());
        // No message, no warning, no gauge measured; the M limits of both gauges; no rule.
        expected.insert(expected.end(), 6, "");
        // Two gauges with three limits each give six cells. The order GO before NOT GO, and
        // maximum, minimum, wear limit within each, is the order of the CSV columns.
        for (const char* gauge : {"GO", "NOT GO"}) {
            const auto limits = ordered_json::parse(json.out)["wire_limits"][gauge];
            for (const char* key : {"m_max", "m_min", "m_wear_limit"})
                expected.push_back(limits[key]);
        }
        expected.push_back("");
        EXPECT_EQ(rows[1], expected);
    }
}

// Compares the whole output, so each blank and line break counts. Columns line up by display
// width, with a Chinese character two columns wide: 公称直径 takes 8 columns and 6 blanks, 螺距 takes 4
// and 10 blanks, so both values start 14 columns after the indent.
TEST(ThreadSheetText, ShowsTheWindowFramesAligned) {
    const ProgramRun run = runThreadSheet(kWorkedExample);
    EXPECT_EQ(run.status, 0);
    // The numbers can be checked against each other. The GO pitch diameter is 9.026 + 0 + 0.012 +
    // 0.5*0.011 = 9.0435, and the NOT GO major diameter is 9.026 + 0 + 0.180 + 1.5*0.011 + 2*0.150
    // = 9.5225, shown as 9.523. In the last table the lower limit is the upper less 0.011 (10.3443
    // to 10.3333), and the wear limit is the upper less the wear size (10.3443 - 0.023 = 10.3213).
    EXPECT_EQ(run.out, R"(米制普通内螺纹参数计算

输入螺纹尺寸(牙形角60°代号：M)
  公称直径      10
  螺距          1.5
  选择实际三针  0.866
选择公差级别
  6  H

标准螺纹：粗牙

内螺纹参数
  大径D:≥  10
  中径D2   9.026  +0.180
                  0
  小径     8.376  +0.300
                  0

攻丝要素
  底孔直径  8.4
  底孔深度  21
  螺孔深度  11
  牙形高度  0.81
  刀尖宽度  0.24

螺纹规参数
  总长 l      90
  柄径 dd1    9
  通端长 tl2  13
  止端长 zl2  8

            螺通规          螺止规
  大径      10.023  -0.022  9.523   -0.022
  中径      9.0435  -0.011  9.2170  -0.011
  三针M值   10.343          10.516
  磨损尺寸  -0.023          -0.017
  小径:≤    8.376           8.376

  通规大径=D   10.000  +EI  0  +ZPL  0.012  +TPL      0.011
  通规中径=D2  9.026   +EI  0  +ZPL  0.012  +0.5*TPL  0.011
  止规大径=D2  9.026   +EI  0  +TD2  0.180  +1.5*TPL  0.011  +2*F1  0.150
  止规中径=D2  9.026   +EI  0  +TD2  0.180  +TPL      0.011

三针M值极限（含导程角修正）
          上限     下限     磨损极限
  螺通规  10.3443  10.3333  10.3213
  螺止规  10.5177  10.5067  10.5007
)");
}

TEST(ThreadSheetText, EndsWithTheMessageOfAStoppedRun) {
    // Grade 8 with pitch 1 stops the run in the tolerance step, after the deviations are written.
    // Position G makes them 0.026, which shows in the text more clearly than the 0 of position H.
    const ProgramRun run =
        runThreadSheet({"--diameter", "30", "--pitch", "1", "--grade", "8", "--position", "G"});
    EXPECT_EQ(run.status, 1);
    // Only EI and EI1 were written, and as the run wrote them: no display pattern yet.
    EXPECT_NE(run.out.find("内螺纹参数\n"
                           "  大径D:≥\n"
                           "  中径D2\n"
                           "             0.026\n"
                           "  小径\n"
                           "             0.026\n"),
              std::string::npos)
        << run.out;
    // The message is the last line, set off by one empty line from whatever the frames show before
    // it.
    const std::string ending = "\n\n螺纹无参数\n";
    // Guards the subtraction below: with a shorter output the unsigned difference would wrap round
    // and substr would throw.
    ASSERT_GE(run.out.size(), ending.size());
    EXPECT_EQ(run.out.substr(run.out.size() - ending.size()), ending);
}

TEST(ThreadSheet, ExitStatus) {
    // Declared before the table, whose initializers ask it for its path.
    const TemporaryFile batch("diameter,pitch\n10,1.5\n");
    // Status 0 is a finished run, 1 a calculation that was refused or stopped, 2 a usage error and
    // 4 a batch file that cannot be read. Some cases mark a border: --wire auto is accepted beside
    // --batch while --grade is not, a series that selects no size is still a success, and --min
    // 20.0 with --max 1e1 is compared by value (20 is above 10) but reported as typed.
    const struct {
        const char* name;
        Arguments arguments;
        int status;
        const char* onError; // expected in the standard error, or nullptr when it stays empty
    } cases[] = {
        {"completed", kWorkedExample, 0, nullptr},
        {"completed batch", {"--batch", batch.path()}, 0, nullptr},
        {"help", {"--help"}, 0, nullptr},
        {"version", {"--version"}, 0, nullptr},
        {"refused", {"--diameter", "abc", "--pitch", "1.5"}, 1, nullptr},
        {"stopped", {"--diameter", "30", "--pitch", "1", "--grade", "8"}, 1, nullptr},
        {"no arguments", {}, 2, "需要 --diameter 和 --pitch"},
        {"no pitch", {"--diameter", "10"}, 2, "需要 --diameter 和 --pitch"},
        {"position of another kind", with(kWorkedExample, {"--position", "X"}), 2, "--position"},
        {"lower-case position", with(kWorkedExample, {"--position", "h"}), 2, "--position"},
        {"unknown format", with(kWorkedExample, {"--format", "xml"}), 2, "--format"},
        {"unknown option", with(kWorkedExample, {"--colour"}), 2, "--colour"},
        {"stray argument", with(kWorkedExample, {"M10"}), 2, "M10"},
        {"option without its text", {"--diameter", "10", "--pitch"}, 2, "--pitch"},
        {"batch and an input", {"--batch", batch.path(), "--grade", "7"}, 2, "--grade"},
        {"batch with a default wire", {"--batch", batch.path(), "--wire", "auto"}, 0, nullptr},
        {"batch as JSON",
         {"--batch", batch.path(), "--format", "json"},
         2,
         "不能与 --format json 同用"},
        {"batch file missing",
         {"--batch", "/nonexistent/sizes.csv"},
         4,
         "无法读取批量文件 /nonexistent/sizes.csv：没有这个文件"},
        {"batch file a directory", {"--batch", "/tmp"}, 4, "无法读取批量文件 /tmp：是一个目录"},
        {"batch without a file name", {"--batch", ""}, 2, "--batch 需要文件名"},
        {"completed series", {"--series", "coarse", "--min", "4", "--max", "64"}, 0, nullptr},
        {"stopped series", {"--series", "fine", "--grade", "8"}, 1, nullptr},
        {"series of another kind", {"--series", "medium"}, 2, "--series"},
        {"series and a diameter",
         {"--series", "all", "--diameter", "10"},
         2,
         "不能与 --diameter 同用"},
        {"series and a pitch", {"--series", "all", "--pitch", "1.5"}, 2, "不能与 --pitch 同用"},
        {"series and a batch",
         {"--series", "all", "--batch", batch.path()},
         2,
         "不能与 --batch 同用"},
        {"minimum no number", {"--series", "all", "--min", "ten"}, 2, "--min \"ten\" 不是数字"},
        {"maximum with a decimal comma",
         {"--series", "all", "--max", "1,5"},
         2,
         "--max \"1,5\" 不是数字"},
        {"maximum empty", {"--series", "all", "--max", ""}, 2, "--max \"\" 不是数字"},
        {"minimum above maximum, as typed",
         {"--series", "all", "--min", "20.0", "--max", "1e1"},
         2,
         "--min 20.0 大于 --max 1e1"},
        {"minimum beyond the table: an empty series",
         {"--series", "all", "--min", "400"},
         0,
         nullptr},
        {"maximum below the table: an empty series",
         {"--series", "fine", "--max", "0.5"},
         0,
         nullptr},
        {"repeated option", with(kWorkedExample, {"--pitch", "2"}), 2, "--pitch 只能给一次"},
        {"minimum without a series", with(kWorkedExample, {"--min", "8"}), 2,
         "--min 只能与 --series 同用"},
        {"maximum with a batch",
         {"--batch", batch.path(), "--max", "8"},
         2,
         "--max 只能与 --series 同用"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        // Status 1 also belongs here: a single run reports its refusal on standard output and
        // leaves standard error empty. The continue below is needed because find must not be given
        // a null pointer.
        if (!c.onError) {
            EXPECT_EQ(run.err, "");
            continue;
        }
        EXPECT_NE(run.err.find(c.onError), std::string::npos) << run.err;
        // A usage error is its one line and where to find the help, a missing file just says so.
        if (c.status == 2) {
            EXPECT_TRUE(run.err.starts_with("thread-sheet: ")) << run.err;
            EXPECT_TRUE(run.err.ends_with("\n用 thread-sheet --help 查看用法\n")) << run.err;
            // Both newlines already belong to the ending checked above, so this proves that the
            // message itself is a single line.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        }
    }
    // Help and version go to standard output, so a script can capture them.
    EXPECT_NE(runThreadSheet({"--help"}).out.find("用法: thread-sheet [选项]"), std::string::npos);
    // The macro has to expand to a string literal, because it is joined to its neighbours at
    // compile time.
    EXPECT_EQ(runThreadSheet({"--version"}).out, "thread-sheet " THREAD_CALC_VERSION "\n");
}

// One batch with every kind of row: completed, stopped, refused by the calculation, refused for
// its layout. Columns come in another order, position is absent, lines end in CRLF.
constexpr std::string_view kMixedBatch = "pitch,diameter,wire,grade\r\n"
                                         "1.5,10,0.866,6\r\n"        // line 2: completed
                                         "2,110,0.118,6\r\n"         // line 3: no body row
                                         "1,30,0.118,8\r\n"          // line 4: stops in step 6
                                         "1.5,abc,0.118,6\r\n"       // line 5: refused
                                         "\r\n"                      // line 6: blank, skipped
                                         "1.5,10,0.866\r\n"          // line 7: a cell short
                                         "1.5,10,0.866,\"6,5\"\r\n"; // line 8: grade text "6,5"

TEST(ThreadSheetBatch, GivesOneRowPerInputRowAndGoesOnAfterEachProblem) {
    // The file name "-" makes the batch read standard input, which the second argument supplies.
    const ProgramRun run = runThreadSheet({"--batch", "-"}, kMixedBatch);
    // One row with a message is enough for status 1, even though other rows completed.
    EXPECT_EQ(run.status, 1);
    const auto rows = parseCsv(run.out);
    ASSERT_EQ(rows.size(), 7u) << run.out;
    EXPECT_EQ(rows[0], csvHeader());
    // Refused rows must have the full width too, or the message would land in another column.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].size(), csvHeader().size()) << "row " << i;

    // Completed, with the defaults of the absent position column.
    EXPECT_EQ(cellOf(rows[1], "position"), "H");
    EXPECT_EQ(cellOf(rows[1], "m20"), "10.343");
    EXPECT_EQ(cellOf(rows[1], "message"), "");
    // Each row starts on an empty sheet: no body row for d = 110 leaves l and dd1 empty.
    EXPECT_EQ(cellOf(rows[2], "l"), "");
    EXPECT_EQ(cellOf(rows[2], "dd1"), "");
    // This field is still filled, so a missing body row empties its own fields without stopping
    // the run.
    EXPECT_EQ(cellOf(rows[2], "tl2"), "17");
    // Stopped in the tolerance step: EI and EI1 as written, nothing else.
    EXPECT_EQ(cellOf(rows[3], "message"), "螺纹无参数");
    // "0" is a written value and differs from the empty text of a field the run never reached.
    EXPECT_EQ(cellOf(rows[3], "EI"), "0");
    EXPECT_EQ(cellOf(rows[3], "EI1"), "0");
    EXPECT_EQ(cellOf(rows[3], "l"), "");
    EXPECT_EQ(cellOf(rows[3], "m7"), "");
    // Refused by the calculation: nothing written.
    EXPECT_EQ(cellOf(rows[4], "diameter"), "abc");
    EXPECT_EQ(cellOf(rows[4], "message"), "请输入公称直径");
    EXPECT_EQ(cellOf(rows[4], "EI"), "");
    // A row with a cell too few: refused with a message naming its line.
    EXPECT_EQ(cellOf(rows[5], "message"), "第 7 行：有 3 个单元格，表头有 4 列");
    // The cells that were present are still echoed under their own columns, by the order of this
    // header, where pitch comes first. No calculation follows.
    EXPECT_EQ(cellOf(rows[5], "diameter"), "10");
    EXPECT_EQ(cellOf(rows[5], "EI"), "");
    // A quoted grade with a comma is one cell, passed on and written back as it was; it is no
    // grade, so the run is refused.
    EXPECT_EQ(cellOf(rows[6], "grade"), "6,5");
    EXPECT_EQ(cellOf(rows[6], "message"), "请选择公差级别");
    EXPECT_EQ(cellOf(rows[6], "Text61"), "");

    EXPECT_EQ(run.err, "thread-sheet: 第 7 行：有 3 个单元格，表头有 4 列\n");
}

// Equality of the error text also means that the messages may not name the source they were read
// from.
TEST(ThreadSheetBatch, ReadsAFileAsItReadsStandardInput) {
    const TemporaryFile file(kMixedBatch);
    const ProgramRun fromFile = runThreadSheet({"--batch", file.path()});
    const ProgramRun fromInput = runThreadSheet({"--batch", "-"}, kMixedBatch);
    EXPECT_EQ(fromFile.status, fromInput.status);
    EXPECT_EQ(fromFile.out, fromInput.out);
    EXPECT_EQ(fromFile.err, fromInput.err);
}

TEST(ThreadSheetBatch, ReportsLayoutProblemsNamingTheLine) {
    const struct {
        const char* name;
        // The byte order mark is a literal of its own because a hex escape takes in all hex digits
        // that follow, and the "d" of diameter is one.
        std::string input;
        std::vector<std::string> messages; // the message cell of each output row
        const char* onError;               // expected in the standard error, or ""
        int status;
    } cases[] = {
        {"empty input",
         "",
         {},
         "第 1 行：输入为空，第一行应是表头，例如 diameter,pitch,grade,position,wire",
         0},
        {"blank lines only", "\n\n", {}, "第 1 行：输入为空", 0},
        {"header only", "diameter,pitch\n", {}, "", 0},
        {"no header: columns in the usual order",
         "10,1.5,6,G,0.866\n12,1.75\n",
         {"", ""},
         "第 1 行：没有表头，各行按 diameter,pitch,grade,position,wire 的顺序读取",
         0},
        {"no header, a row too long",
         "10,1.5\n10,1.5,6,H,0.866,x\n",
         {"", "第 2 行：有 6 个单元格，没有表头时一行应有 2 到 5 个"
              "（diameter,pitch,grade,position,wire）"},
         "第 1 行：没有表头",
         1},
        {"unknown column is ignored",
         "diameter,pitch,colour\n10,1.5,red\n",
         {""},
         "第 1 行：未知列 \"colour\" 被忽略",
         0},
        {"column named twice",
         "diameter,pitch,pitch\n10,1.5,2\n",
         {""},
         "第 1 行：列 \"pitch\" 重复出现，只使用第一个",
         0},
        {"header without a pitch",
         "diameter,grade\n10,6\n12,7\n",
         {"第 2 行：表头没有 pitch 列", "第 3 行：表头没有 pitch 列"},
         "第 2 行：表头没有 pitch 列",
         1},
        {"position of another kind",
         "diameter,pitch,position\n10,1.5,X\n10,1.5,g\n10,1.5,G\n",
         {"第 2 行：公差位置 \"X\" 既不是 H 也不是 G", "第 3 行：公差位置 \"g\" 既不是 H 也不是 G",
          ""},
         "第 3 行：公差位置 \"g\"",
         1},
        {"row too long",
         "diameter,pitch\n10,1.5,6\n",
         {"第 2 行：有 3 个单元格，表头有 2 列"},
         "第 2 行：有 3 个单元格",
         1},
        {"quote never closed",
         "diameter,pitch\n10,\"1.5\n12,1.75\n",
         {"第 2 行：带引号的单元格在输入结束前没有闭合"},
         "第 2 行：带引号的单元格",
         1},
        {"text after a closing quote",
         "diameter,pitch\n\"10\"x,1.5\n12,1.75\n",
         {"第 2 行：单元格的结束引号后还有文字", ""},
         "第 2 行：单元格的结束引号后",
         1},
        {"line numbers count the lines inside quotes",
         "diameter,pitch,grade\n10,1.5,\"6\n\"\n10,1.5\n",
         {"请选择公差级别", "第 4 行：有 2 个单元格，表头有 3 列"},
         "第 4 行：",
         1},
        {"not UTF-8",
         "diameter,pitch,grade\n10,1.5,\xB0\n",
         {"第 2 行：不是有效的 UTF-8 文本"},
         "第 2 行：不是有效的 UTF-8 文本",
         1},
        {"spreadsheet header with a byte order mark and blanks",
         "\xEF\xBB\xBF"
         "diameter , pitch\r\n10,1.5\r\n",
         {""},
         "",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet({"--batch", "-"}, c.input);
        EXPECT_EQ(run.status, c.status);
        const auto rows = parseCsv(run.out);
        // One more than the messages, for the header, which is written even when the input is
        // empty. It has to stop the test, since the loop below indexes by the expected count.
        ASSERT_EQ(rows.size(), c.messages.size() + 1) << run.out;
        EXPECT_EQ(rows[0], csvHeader());
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(cellOf(rows[i + 1], "message"), c.messages[i]) << "row " << i + 1;
        // The empty text needs its own branch: find would locate it in any output, so it could
        // never show that standard error is silent.
        if (*c.onError) {
            EXPECT_NE(run.err.find(c.onError), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, "");
        }
    }
}

// Appends the lists in the order given. Taking lists lets a braced single line stand between calls
// of the helpers below.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The header cells "x<first>" to "x<last>", which name no column.
std::vector<std::string> unknownNames(int first, int last) {
    std::vector<std::string> out;
    // Both ends are included: 1 and 3 give x1, x2, x3. A first above last gives an empty list.
    for (int i = first; i <= last; ++i)
        out.push_back("x" + std::to_string(i));
    return out;
}

// The message line of each of them.
std::vector<std::string> unknownNameLines(int first, int last) {
    std::vector<std::string> out;
    // Built from the same names as the header cells, so both follow one numbering. The line is
    // always 1 because the header is the first line of these inputs.
    for (const auto& name : unknownNames(first, last))
        out.push_back("第 1 行：未知列 \"" + name + "\" 被忽略");
    return out;
}

// A header of many unknown or repeated names names the first ten of them, one line each, and then
// counts the rest in one line, so that a header of millions of cells cannot flood the errors.
// The rows are calculated all the same.
TEST(ThreadSheetBatch, NamesTheFirstTenIgnoredColumnsAndCountsTheRest) {
    const std::string repeatedPitch = "第 1 行：列 \"pitch\" 重复出现，只使用第一个";
    // Unknown and repeated names share the one limit of ten. In the third case x1 to x3, pitch and
    // x4 to x9 make up the ten that are named; diameter, x10, pitch and x11 remain and are counted
    // as 2 unknown and 2 repeated. A kind with nothing left to count is not mentioned, and with
    // exactly ten names there is no counting line.
    const struct {
        const char* name;
        std::vector<std::string> ignored; // the header cells after diameter,pitch
        std::vector<std::string> errors;  // every line of the standard error, without the prefix
    } cases[] = {
        {"fifty unknown columns", unknownNames(1, 50),
         joined({unknownNameLines(1, 10), {"第 1 行：另有 40 个未知列被忽略"}})},
        {"exactly ten: no count", unknownNames(1, 10), unknownNameLines(1, 10)},
        {"repeated columns among the first ten and among the rest",
         joined({unknownNames(1, 3),
                 {"pitch"},
                 unknownNames(4, 9),
                 {"diameter", "x10", "pitch", "x11"}}),
         joined({unknownNameLines(1, 3),
                 {repeatedPitch},
                 unknownNameLines(4, 9),
                 {"第 1 行：另有 2 个未知列和 2 个重复列被忽略"}})},
        {"only repeated columns beyond the first ten", joined({unknownNames(1, 10), {"pitch"}}),
         joined({unknownNameLines(1, 10), {"第 1 行：另有 1 个重复列被忽略"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string input = "diameter,pitch";
        std::string row = "10,1.5";
        // Each extra header cell gets an empty cell in the row. Without it the row would be
        // refused for having fewer cells than the header.
        for (const auto& cell : c.ignored) {
            input += "," + cell;
            row += ",";
        }
        input += "\n" + row + "\n";
        std::string errors;
        for (const auto& line : c.errors)
            errors += "thread-sheet: " + line + "\n";

        const ProgramRun run = runThreadSheet({"--batch", "-"}, input);
        EXPECT_EQ(run.status, 0); // remarks about the header are no row's message
        // Compared in full, so the order of the lines counts and an eleventh name would fail the
        // test.
        EXPECT_EQ(run.err, errors);
        const auto rows = parseCsv(run.out);
        ASSERT_EQ(rows.size(), 2u) << run.out;
        EXPECT_EQ(cellOf(rows[1], "message"), "");
        // The pitch diameter for pitch 1.5, so the first pitch column was used and the empty cells
        // under the repeated ones did not replace it.
        EXPECT_EQ(cellOf(rows[1], "m7"), "9.026");
    }
}

} // namespace
} // namespace threadsheet::test
