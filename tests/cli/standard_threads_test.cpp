// thread-sheet with the ISO 261 table: --series runs, the automatic wire choice, and the standard
// kind that every output carries. All through the real program.

#include "program_output.h"
#include "report/utf8.h"
#include "run_program.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace threadsheet::test {
namespace {

using nlohmann::ordered_json;

// One row's thread, kept as the texts the program printed. Comparison is by spelling, so "1.5" and
// "1.50" would differ although they are the same number.
struct Thread {
    std::string d;
    std::string P;
    std::string standard;

    // Needed by EXPECT_EQ, both on single threads and on whole vectors of them.
    bool operator==(const Thread&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, for example
// "M10x1.5 coarse". An empty standard prints as "(none)", so that it can be seen.
std::ostream& operator<<(std::ostream& out, const Thread& t) {
    return out << "M" << t.d << "x" << t.P << " " << (t.standard.empty() ? "(none)" : t.standard);
}

// Expects a data row of the batch layout. A row that is too short fails the test through cellOf.
Thread threadOf(const std::vector<std::string>& row) {
    return {cellOf(row, "diameter"), cellOf(row, "pitch"), cellOf(row, "standard")};
}

// Each case pins the number of rows and the two ends of the list, which together fix range and
// order without listing the table. The counts agree with each other: 40 coarse and 312 fine
// threads make the 352 of the whole table. A range of 9.5 to 13 gives the same 11 threads as 10 to
// 12, since an end need not be a listed diameter.
TEST(ThreadSheetSeries, RowsOfTheTableInItsOrderWithinTheRange) {
    // Grade 4 has no pitch limit and a tolerance for every thread of the table, so every run of
    // these series completes.
    const struct {
        const char* name;
        Arguments arguments;
        // Threads only; the header record comes on top of it.
        std::size_t count;
        Thread first;
        Thread last;
    } cases[] = {
        {"whole table", {"--series", "all"}, 352, {"1", "0.25", "coarse"}, {"300", "4", "fine"}},
        {"coarse pitches",
         {"--series", "coarse"},
         40,
         {"1", "0.25", "coarse"},
         {"68", "6", "coarse"}},
        {"fine pitches", {"--series", "fine"}, 312, {"1", "0.2", "fine"}, {"300", "4", "fine"}},
        {"both ends listed, both included",
         {"--series", "all", "--min", "10", "--max", "12"},
         11,
         {"10", "1.5", "coarse"},
         {"12", "1", "fine"}},
        {"ends between rows",
         {"--series", "all", "--min", "9.5", "--max", "13"},
         11,
         {"10", "1.5", "coarse"},
         {"12", "1", "fine"}},
        {"one diameter, coarse first, fine falling",
         {"--series", "all", "--min", "64", "--max", "64"},
         5,
         {"64", "6", "coarse"},
         {"64", "1.5", "fine"}},
        {"only a minimum",
         {"--series", "fine", "--min", "290"},
         8,
         {"290", "8", "fine"},
         {"300", "4", "fine"}},
        {"only a maximum, as a number text with an exponent",
         {"--series", "coarse", "--max", "2e0"},
         7,
         {"1", "0.25", "coarse"},
         {"2", "0.4", "coarse"}},
        {"range beyond the table",
         {"--series", "all", "--min", "-5", "--max", "1000"},
         352,
         {"1", "0.25", "coarse"},
         {"300", "4", "fine"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run =
            runThreadSheet(with(c.arguments, {"--grade", "4", "--format", "csv"}));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const auto rows = parseCsv(run.out);
        // Fatal, because rows[1] and rows.back() below need at least one data row. It ends the
        // whole test, so later cases do not run after such a failure.
        ASSERT_EQ(rows.size(), c.count + 1);
        EXPECT_EQ(rows[0], csvHeader());
        EXPECT_EQ(threadOf(rows[1]), c.first);
        EXPECT_EQ(threadOf(rows.back()), c.last);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            // Checked before the cells are read: with the full width, cellOf can reach every
            // column it is asked for.
            ASSERT_EQ(rows[i].size(), csvHeader().size()) << "row " << i;
            EXPECT_EQ(cellOf(rows[i], "grade"), "4") << threadOf(rows[i]);
            // Every thread of a series comes from the table, so an empty standard cell would mean
            // that the lookup missed its own row.
            EXPECT_NE(cellOf(rows[i], "standard"), "") << threadOf(rows[i]);
            EXPECT_EQ(cellOf(rows[i], "message"), "") << threadOf(rows[i]);
            EXPECT_NE(cellOf(rows[i], "m20"), "") << threadOf(rows[i]);
        }
    }
}

// An empty selection is a success with a complete, well-formed output: the CSV keeps its header,
// the JSON is an empty array, and the text says that there are 0 threads. The whole output is
// compared, so one extra blank line fails.
TEST(ThreadSheetSeries, ARangeWithoutAThreadGivesAnEmptyOutput) {
    // Joined with bare commas, which is enough because no column name holds a comma or a quote.
    std::string header;
    for (const auto& column : csvHeader())
        header += (header.empty() ? "" : ",") + column;
    const struct {
        const char* format;
        std::string out;
    } cases[] = {
        {"csv", header + "\n"},
        {"json", "[]\n"},
        {"text", "米制普通内螺纹参数计算\n\n标准螺纹系列（ISO 261）：粗牙，公差 6H，共 0 个螺纹\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // No diameter lies between 12 and 14; no diameter from 70 mm up has a coarse pitch.
        for (const Arguments& range :
             {Arguments{"--min", "12.5", "--max", "13.5"}, Arguments{"--min", "70"}}) {
            // Grade and position are left to their defaults, which the expected text shows as 6H.
            const ProgramRun run =
                runThreadSheet(with(range, {"--series", "coarse", "--format", c.format}));
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, c.out);
            EXPECT_EQ(run.err, "");
        }
    }
}

TEST(ThreadSheetSeries, EachRowIsTheBatchRowOfItsInputsOnAFreshSheet) {
    // The same inputs through --batch, where every row starts on an empty sheet, give the same
    // rows: the series passes the table's numbers as plain number texts, leaves nothing of one
    // run on the next (M100 has gauge body dimensions, M105 has none), and uses the batch layout.
    for (const char* grade : {"6", "8"}) {
        SCOPED_TRACE(grade);
        const Arguments arguments = {"--series", "all",    "--grade", grade,      "--position",
                                     "G",        "--wire", "auto",    "--format", "csv"};
        const ProgramRun series = runThreadSheet(arguments);
        const auto rows = parseCsv(series.out);
        // 352 threads and the header. It is fatal, so that a short series is not simply compared
        // with an equally short batch.
        ASSERT_EQ(rows.size(), 353u);
        // The batch is built from the cells the series printed. The wire column then holds the
        // size that was chosen and not the word auto, so this also checks that a chosen wire and
        // the same wire typed in give the same row.
        std::string batch = "diameter,pitch,grade,position,wire\n";
        for (std::size_t i = 1; i < rows.size(); ++i) {
            for (const char* column : {"diameter", "pitch", "grade", "position"})
                batch += cellOf(rows[i], column) + ",";
            batch += cellOf(rows[i], "wire") + "\n";
        }
        const ProgramRun batchRun = runThreadSheet({"--batch", "-"}, batch);
        // Compared with each other and not with a fixed number: at grade 8 some threads stop, such
        // as M10 x 0.75, and both runs must then report that in the same way.
        EXPECT_EQ(series.status, batchRun.status);
        EXPECT_EQ(series.out, batchRun.out);
        EXPECT_EQ(batchRun.err, "");
    }
}

// One stopped thread is enough for status 1, while the other rows are still written and standard
// error stays empty. At grade 8 from 8 to 12 mm exactly the four threads of pitch 0.75 stop.
TEST(ThreadSheetSeries, ExitStatusTellsWhetherEveryRunCompleted) {
    const struct {
        const char* name;
        Arguments arguments;
        int status;
        std::vector<Thread> stopped; // the threads whose row carries "螺纹无参数"
    } cases[] = {
        {"grade 4, whole table", {"--grade", "4"}, 0, {}},
        {"grade 6, M4 to M64 coarse", {"--grade", "6", "--min", "4", "--max", "64"}, 0, {}},
        {"grade 8 stops for the fine pitches below 0.8",
         {"--grade", "8", "--min", "8", "--max", "12"},
         1,
         {{"8", "0.75", "fine"},
          {"9", "0.75", "fine"},
          {"10", "0.75", "fine"},
          {"11", "0.75", "fine"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run =
            runThreadSheet(with(c.arguments, {"--series", "all", "--format", "csv"}));
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<Thread> stopped;
        const auto rows = parseCsv(run.out);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const std::string message = cellOf(rows[i], "message");
            if (message.empty())
                continue;
            // Any other message fails here, but its thread is still collected, so the list below
            // shows every row that did not complete.
            EXPECT_EQ(message, "螺纹无参数") << threadOf(rows[i]);
            stopped.push_back(threadOf(rows[i]));
        }
        // GoogleTest evaluates the streamed text only when the check fails, so front() is never
        // called on an empty list.
        if (c.status == 0) {
            EXPECT_TRUE(stopped.empty()) << stopped.front();
        } else {
            // Vector equality checks the order too: the stopped threads must come in the order of
            // the table.
            EXPECT_EQ(stopped, c.stopped);
        }
    }
}

// Every element is checked against a separate single run with the same diameter and pitch. A
// change to the JSON of one of the two modes alone therefore fails here.
TEST(ThreadSheetSeries, JsonIsAnArrayOfTheSingleRunObjects) {
    const ProgramRun run = runThreadSheet({"--series", "all", "--min", "10", "--max", "11",
                                           "--grade", "7", "--wire", "auto", "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto series = ordered_json::parse(run.out);
    ASSERT_TRUE(series.is_array());
    ASSERT_EQ(series.size(), 7u);
    for (const auto& object : series) {
        const auto& inputs = object["inputs"];
        SCOPED_TRACE("M" + inputs["diameter"].get<std::string>() + "x" +
                     inputs["pitch"].get<std::string>());
        // The keys are compared as a list, so a missing, an added or a moved key fails.
        EXPECT_EQ(keysOf(object), (std::vector<std::string>{"inputs", "standard", "fields",
                                                            "message", "warnings", "wire_limits"}));
        // The inputs go back in as the texts the series printed, but the wire is asked for as auto
        // again. Both modes must make the same choice for the thread.
        const ProgramRun single =
            runThreadSheet({"--diameter", inputs["diameter"], "--pitch", inputs["pitch"], "--grade",
                            "7", "--wire", "auto", "--format", "json"});
        EXPECT_EQ(object, ordered_json::parse(single.out));
    }
    // With the equality above this pins real values, so that two runs that are wrong in the same
    // way do not pass. The first thread is M10 x 1.5, the last one has pitch 0.75.
    EXPECT_EQ(series.front()["inputs"]["wire"], "0.866");
    EXPECT_EQ(series.front()["standard"], "coarse");
    EXPECT_EQ(series.back()["inputs"]["pitch"], "0.75");
    EXPECT_EQ(series.back()["standard"], "fine");
}

// The full table is compared literally, blanks included, so a new column or a changed width needs
// a new expected text. The first row can be checked by hand with the three-wire formula for a 60
// degree thread: 9.0435 + 3 x 0.866 - 0.8660 x 1.5 = 10.3425, shown as 10.343.
TEST(ThreadSheetSeries, TextIsACompactTableUnderTheWindowCaptions) {
    // The first row is the worked example: its values are those of the full text sheet.
    const ProgramRun run =
        runThreadSheet({"--series", "all", "--min", "10", "--max", "10", "--wire", "auto"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, R"(米制普通内螺纹参数计算

标准螺纹系列（ISO 261）：粗牙和细牙，公差 6H，共 4 个螺纹

                                                                                 中径            三针M值
  公称直径  螺距  标准  实际三针  中径D2  上偏差  下偏差  小径   上偏差  下偏差  螺通规  螺止规  螺通规   螺止规  提示  注意
  10        1.5   粗牙  0.866     9.026   +0.180  0       8.376  +0.300  0       9.0435  9.2170  10.343   10.516
  10        1.25  细牙  0.724     9.188   +0.160  0       8.647  +0.265  0       9.2055  9.3590  10.295   10.449
  10        1     细牙  0.572     9.350   +0.150  0       8.917  +0.236  0       9.3675  9.5110  10.218   10.361
  10        0.75  细牙  0.433     9.513   +0.132  0       9.188  +0.190  0       9.5305  9.6560  10.180   10.306
)");

    // A stopped run keeps its row, with the message under its caption. The runs that completed
    // over the opening wire 0.118, too small for these pitches, are marked under 注意, and the
    // warning is said once below the table.
    const ProgramRun stopped = runThreadSheet(
        {"--series", "fine", "--min", "10", "--max", "10", "--grade", "8", "--position", "G"});
    // Pitch 0.75 has no grade 8 tolerance and stops, which alone makes the status 1; the other two
    // pitches complete with a warning.
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.out.find("公差 8G，共 3 个螺纹"), std::string::npos) << stopped.out;
    // Gives the first line from the given start up to its newline. When the start is not found it
    // fails the test and gives an empty text, at which the ASSERT checks below stop.
    const auto lineOf = [&stopped](std::string_view start) {
        const auto at = stopped.out.find(start);
        EXPECT_NE(at, std::string::npos) << start << "\n" << stopped.out;
        return at == std::string::npos ? std::string()
                                       : stopped.out.substr(at, stopped.out.find('\n', at) - at);
    };
    const std::string headerLine = lineOf("  公称直径");
    const std::string warnedLine = lineOf("  10        1.25  细牙  0.118");
    const std::string stoppedLine = lineOf("  10        0.75  细牙  0.118");
    // These three must hold before columnOf is used: it looks for the cell with rfind, and for a
    // missing cell it would measure the whole line.
    ASSERT_TRUE(headerLine.ends_with("提示        注意")) << headerLine;
    ASSERT_TRUE(warnedLine.ends_with("  *")) << warnedLine;
    ASSERT_TRUE(stoppedLine.ends_with("  螺纹无参数")) << stoppedLine;
    // Compares display widths and not byte offsets. A Chinese character takes three bytes in
    // UTF-8, so lines with different captions before the cell would have different offsets even
    // when they line up on the screen.
    const auto columnOf = [](const std::string& line, std::string_view cell) {
        return threadreport::displayWidth(line.substr(0, line.rfind(cell)));
    };
    EXPECT_EQ(columnOf(headerLine, "提示"), columnOf(stoppedLine, "螺纹无参数"))
        << headerLine << "\n"
        << stoppedLine;
    EXPECT_EQ(columnOf(headerLine, "注意"), columnOf(warnedLine, "*")) << headerLine << "\n"
                                                                       << warnedLine;
    // For pitch 1.25 the limits are 0.6315 and 1.263, so the wire of 0.118 is far too small. The
    // two leading newlines demand a blank line between table and note.
    const std::string footnote =
        "\n\n* 注意：三针直径应在螺距的 0.5052 到 1.0104 倍之间，三针M值不可用\n";
    EXPECT_TRUE(stopped.out.ends_with(footnote)) << stopped.out;
    // First and last occurrence are the same, so the note stands once although two rows are
    // marked. That it is there at all is checked by the line before.
    EXPECT_EQ(stopped.out.find("* 注意"), stopped.out.rfind("* 注意")) << "said once";
}

// The chosen wire must show in all three formats. The limits of the wire explain the two large
// pitches: 0.5052 x 12 = 6.062 lies below the largest wire 6.212, while 0.5052 x 13 = 6.568 lies
// above it. Without a fitting wire the field is empty, and the calculation answers as for a
// missing wire unless an earlier input is refused first.
TEST(ThreadSheetWire, AutoTakesTheListedWireOfThePitch) {
    const struct {
        const char* name;
        const char* d;
        const char* P;
        const char* wire;    // the chosen wire, empty when none fits
        const char* message; // nullptr for a completed run
    } cases[] = {
        {"M10 x 1.5", "10", "1.5", "0.866", nullptr},
        {"M10 x 1: 0.572 is nearer the best 0.577 than 0.724", "10", "1", "0.572", nullptr},
        {"pitch typed with a trailing zero", "10", "1.50", "0.866", nullptr},
        {"M100 x 6", "100", "6", "3.468", nullptr},
        {"pitch 12: the largest wire still measures it", "100", "12", "6.212", nullptr},
        {"pitch 13: no listed wire measures it", "100", "13", "", "请输入三针直径"},
        {"pitch no number: the pitch message comes first", "10", "abc", "", "请输入螺距"},
        {"diameter no number: the diameter message comes first", "x", "13", "", "请输入公称直径"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Arguments arguments = {"--diameter", c.d, "--pitch", c.P, "--wire", "auto"};
        const ProgramRun json = runThreadSheet(with(arguments, {"--format", "json"}));
        EXPECT_EQ(json.status, c.message ? 1 : 0) << json.err;
        const auto object = ordered_json::parse(json.out);
        EXPECT_EQ(object["inputs"]["wire"], c.wire);
        if (c.message) {
            EXPECT_EQ(object["message"], c.message);
        } else {
            EXPECT_TRUE(object["message"].is_null()) << object["message"];
            // The same sheet as with the chosen wire typed in.
            const ProgramRun typed = runThreadSheet(
                {"--diameter", c.d, "--pitch", c.P, "--wire", c.wire, "--format", "json"});
            // The objects include the inputs, so no trace of the word auto may remain in the
            // result.
            EXPECT_EQ(object, ordered_json::parse(typed.out));
        }

        const auto csv = parseCsv(runThreadSheet(with(arguments, {"--format", "csv"})).out);
        ASSERT_EQ(csv.size(), 2u);
        EXPECT_EQ(cellOf(csv[1], "wire"), c.wire);
        // A completed run has an empty message cell here, where the JSON has null.
        EXPECT_EQ(cellOf(csv[1], "message"), c.message ? c.message : "");

        const std::string text = runThreadSheet(arguments).out;
        // An empty wire leaves the caption without trailing blanks: the line ends right after it.
        // The newline in the searched text makes sure of that.
        const std::string wireLine =
            std::string("  选择实际三针") + (*c.wire ? "  " : "") + c.wire + "\n";
        EXPECT_NE(text.find(wireLine), std::string::npos) << text;
    }
}

// The order of precedence is the cell, then --wire, then the default 0.118. Only a cell that is
// absent falls back: with --wire auto the row "10,1.5" gets 0.866, but "10,1.5," under a wire
// header has an empty cell, keeps it and is refused. Status is 1 as soon as one row has a message.
TEST(ThreadSheetWire, BatchTakesAutoFromACellOrFromTheOption) {
    const struct {
        const char* name;
        Arguments options;
        std::string input;
        // Must be as long as messages, because one index runs over both.
        std::vector<std::string> wires;    // the wire cell of each output row
        std::vector<std::string> messages; // the message cell of each output row
        int status;
    } cases[] = {
        {"auto cells",
         {},
         "diameter,pitch,wire\n10,1.5,auto\n10,1, auto \n10,1.25,0.5\n20,13,auto\n",
         {"0.866", "0.572", "0.5", ""},
         {"", "", "", "请输入三针直径"},
         1},
        {"auto is a word in lower case; other spellings go to the calculation as texts",
         {},
         "diameter,pitch,wire\n10,1.5,AUTO\n",
         {"AUTO"},
         {"请输入三针直径"},
         1},
        {"no wire column: the default", {}, "diameter,pitch\n10,1.5\n", {"0.118"}, {""}, 0},
        {"no wire column: --wire auto for every row",
         {"--wire", "auto"},
         "diameter,pitch\n10,1.5\n10,1\n",
         {"0.866", "0.572"},
         {"", ""},
         0},
        {"no wire column: --wire with a size",
         {"--wire", "0.724"},
         "diameter,pitch\n10,1.5\n",
         {"0.724"},
         {""},
         0},
        {"a wire cell wins over --wire, even an empty one",
         {"--wire", "auto"},
         "diameter,pitch,wire\n10,1.5,0.724\n10,1.5,\n",
         {"0.724", ""},
         {"", "请输入三针直径"},
         1},
        {"no header: short rows take --wire",
         {"--wire", "auto"},
         "10,1.5\n10,1.5,6,H,0.724\n",
         {"0.866", "0.724"},
         {"", ""},
         0}, // the missing header is a remark on standard error, no row's message
        {"a refused row shows its cell as given",
         {},
         "diameter,pitch,position,wire\n10,1.5,X,auto\n",
         {"auto"},
         {"第 2 行：公差位置 \"X\" 既不是 H 也不是 G"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet(with({"--batch", "-"}, c.options), c.input);
        EXPECT_EQ(run.status, c.status) << run.err;
        const auto rows = parseCsv(run.out);
        // The output has a header row even when the input had none, hence the 1. Fatal, since the
        // loop indexes the rows.
        ASSERT_EQ(rows.size(), c.wires.size() + 1) << run.out;
        for (std::size_t i = 0; i < c.wires.size(); ++i) {
            EXPECT_EQ(cellOf(rows[i + 1], "wire"), c.wires[i]) << "row " << i + 1;
            EXPECT_EQ(cellOf(rows[i + 1], "message"), c.messages[i]) << "row " << i + 1;
        }
    }
}

// Standard is decided by number and not by spelling, so "15e-1" counts as 1.5, and the same answer
// must come from JSON, CSV, text and batch. The exit status is not checked here, as some of these
// inputs are refused.
TEST(ThreadSheetStandard, EveryOutputSaysWhetherTheThreadIsStandard) {
    const struct {
        const char* d;
        const char* P;
        const char* standard;
        bool numbers = true; // false: no thread to call standard or not, and no remark
    } cases[] = {
        {"10", "1.5", "coarse"},     {"10", "1.25", "fine"},
        {"10", "1.4", ""},        // a typed size that the table does not list
        {"10", "1.50", "coarse"}, // the same number as 1.5
        {" 10 ", "15e-1", "coarse"}, {"1", "0.2", "fine"},
        {"300", "4", "fine"},        {"13", "1.5", ""}, // no such diameter
        {"1.5", "10", ""},                              // diameter and pitch swapped
        {"abc", "1.5", "", false},                      // not numbers: refused, and not standard
        {"10", "", "", false},       {"10", "1,5", "", false},
        {"１０", "1.5", "", false}, // full-width digits are no number text of the calculation
    };
    std::string batch = "diameter,pitch\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("M") + c.d + "x" + c.P);
        const Arguments arguments = {"--diameter", c.d, "--pitch", c.P};

        const auto json =
            ordered_json::parse(runThreadSheet(with(arguments, {"--format", "json"})).out);
        EXPECT_EQ(json["standard"], c.standard);

        const auto csv = parseCsv(runThreadSheet(with(arguments, {"--format", "csv"})).out);
        ASSERT_EQ(csv.size(), 2u);
        EXPECT_EQ(cellOf(csv[1], "standard"), c.standard);

        // The newlines on both sides make the remark a line of its own. For inputs that are not
        // numbers this text is not used.
        const std::string line = std::string(c.standard) == "coarse" ? "\n标准螺纹：粗牙\n"
                                 : std::string(c.standard) == "fine"
                                     ? "\n标准螺纹：细牙\n"
                                     : "\n非标准螺纹（不在 ISO 261 系列中）\n";
        const std::string text = runThreadSheet(arguments).out;
        if (c.numbers)
            EXPECT_NE(text.find(line), std::string::npos) << text;
        else
            EXPECT_EQ(text.find("ISO 261"), std::string::npos) << text;

        // The quotes keep "1,5" in one cell; without them its comma would split the row into three
        // cells. They also carry the blanks of " 10 " as typed.
        batch += std::string("\"") + c.d + "\",\"" + c.P + "\"\n";
    }
    const auto rows = parseCsv(runThreadSheet({"--batch", "-"}, batch).out);
    // Refused inputs keep their row, so row i + 1 belongs to case i.
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cellOf(rows[i + 1], "standard"), cases[i].standard) << "row " << i + 1;
}

} // namespace
} // namespace threadsheet::test
