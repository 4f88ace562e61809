// thread-sheet's options as a script gives them, the header names of a batch, the bytes it
// echoes, and what it does when its output cannot be written. All through the real program.

#include "program_output.h"
#include "run_program.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace threadsheet::test {
namespace {

using nlohmann::ordered_json;

// An option written "--name=" is the empty text and never takes the next argument; "--name ''"
// is the same.
TEST(ThreadSheetOptions, AnEmptyValueIsTheEmptyText) {
    // clang-format off
    const struct {
        const char* name;
        Arguments arguments;
        const char* input; // the input key in the JSON that must be empty
        const char* message;
    } cases[] = {
        {"--wire= before another option", {"--diameter", "10", "--pitch", "1.5", "--wire=", "--format=json"}, "wire", "请输入三针直径"},
        {"--wire ''",                     {"--diameter", "10", "--pitch", "1.5", "--wire", "", "--format=json"}, "wire", "请输入三针直径"},
        {"--diameter=",                   {"--diameter=", "--pitch", "1.5", "--format", "json"}, "diameter", "请输入公称直径"},
        {"--pitch= at the end",           {"--diameter", "10", "--format", "json", "--pitch="}, "pitch", "请输入螺距"},
        {"--grade=",                      {"--diameter", "10", "--pitch", "1.5", "--grade=", "--format", "json"}, "grade", nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet(c.arguments);
        ASSERT_NE(run.out, "") << run.err;
        const auto json = ordered_json::parse(run.out);
        EXPECT_EQ(json["inputs"][c.input], "");
        if (c.message) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(json["message"], c.message);
        }
    }
}

// An option that needs a value, followed straight by another option, lacks its value: it never
// takes that option as its value. Other parser errors name the arguments as they were typed.
TEST(ThreadSheetOptions, ParserErrorsSayWhatWasTyped) {
    // clang-format off
    const struct {
        const char* name;
        Arguments arguments;
        const char* firstLine;
    } cases[] = {
        {"--wire before --format",           {"--diameter", "10", "--pitch", "1.5", "--wire", "--format", "json"}, "thread-sheet: --wire 后面缺少它的值"},
        {"--pitch before --grade",           {"--diameter", "10", "--pitch", "--grade", "7"},                     "thread-sheet: --pitch 后面缺少它的值"},
        {"--go-m before --notgo-pitch",      {"--diameter", "10", "--pitch", "1.5", "--go-m", "--notgo-pitch", "9"}, "thread-sheet: --go-m 后面缺少它的值"},
        {"--diameter last",                  {"--pitch", "1.5", "--diameter"},                                    "thread-sheet: --diameter 后面缺少它的值"},
        {"unexpected arguments in order",    {"--diam", "10", "--pi", "2"},                                       "thread-sheet: 多余的参数：--diam 10 --pi 2"},
        {"a flag given a value",             {"--fail-on-reject=foo", "--diameter", "10", "--pitch", "1.5"},      "thread-sheet: --fail-on-reject 不带值"},
        {"a flag given 0 is not off",        {"--diameter", "10", "--pitch", "1.5", "--fail-on-reject=0"},      "thread-sheet: --fail-on-reject 不带值"},
        {"a flag given no",                  {"--diameter", "10", "--pitch", "1.5", "--fail-on-reject=no"},     "thread-sheet: --fail-on-reject 不带值"},
        {"a flag given -1",                  {"--diameter", "10", "--pitch", "1.5", "--fail-on-reject=-1"},     "thread-sheet: --fail-on-reject 不带值"},
        {"a flag given an empty value",      {"--diameter", "10", "--pitch", "1.5", "--fail-on-reject="},       "thread-sheet: --fail-on-reject 不带值"},
        {"--fields given a value",           {"--fields=0"},                                                    "thread-sheet: --fields 不带值"},
        {"--help given a value",             {"--help=no"},                                                     "thread-sheet: --help 不带值"},
        {"-h given a value",                 {"-h=1"},                                                          "thread-sheet: -h 不带值"},
        {"--version given a value",          {"--version=1"},                                                   "thread-sheet: --version 不带值"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runThreadSheet(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstLine);
    }
    // A negative number is a value, not an option: the calculation answers it.
    const ProgramRun negative = runThreadSheet({"--diameter", "10", "--pitch", "-1.5"});
    EXPECT_EQ(negative.status, 1);
}

TEST(ThreadSheetBatch, HeaderNamesMatchInAnyCaseWithBlanksAround) {
    const ProgramRun run =
        runThreadSheet({"--batch", "-"}, "Diameter, PITCH ,\tWire\n10,1.5,0.866\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const auto rows = parseCsv(run.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(cellOf(rows[1], "wire"), "0.866");
    EXPECT_EQ(cellOf(rows[1], "m20"), "10.343");
}

TEST(ThreadSheetBatch, AHeaderWiderThanTheKeptCellsIsSaidSo) {
    // 1,500 columns, diameter and pitch after the 1,024th: the header is not taken for a row.
    std::string header;
    std::string row;
    for (int i = 0; i < 1498; ++i) {
        header += "x" + std::to_string(i) + ",";
        row += ",";
    }
    const ProgramRun run =
        runThreadSheet({"--batch", "-"}, header + "diameter,pitch\n" + row + "10,1.5\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("第 1 行：表头超过 1024 列"), std::string::npos) << run.err;
    const auto rows = parseCsv(run.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(cellOf(rows[1], "message"), "第 2 行：表头超过 1024 列");
    EXPECT_EQ(cellOf(rows[1], "m7"), "");
}

// Whatever bytes come in, the bytes that go out are UTF-8 without control characters: invalid
// sequences and control characters show as U+FFFD in every format and in the messages.
TEST(ThreadSheetBytes, EchoedTextsAreCleanInEveryFormat) {
    const std::string r = "\xEF\xBF\xBD";
    // clang-format off
    const struct {
        const char* name;
        std::string diameter;
        std::string shown;
    } cases[] = {
        {"invalid byte before the digits", "\xff" "10",   r + "10"},
        {"escape sequence",                "\x1b[2J10",   r + "[2J10"},
        {"NUL is cut by the argument list; BEL is not", "1\a0", "1" + r + "0"},
        {"DEL",                            "10\x7f",      "10" + r},
        {"tab stays",                      "10\t",        "10\t"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Arguments arguments = {"--diameter", c.diameter, "--pitch", "1.5", "--format"};
        const ProgramRun json = runThreadSheet(with(arguments, {"json"}));
        EXPECT_EQ(ordered_json::parse(json.out)["inputs"]["diameter"], c.shown);
        const ProgramRun csv = runThreadSheet(with(arguments, {"csv"}));
        const auto rows = parseCsv(csv.out);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(cellOf(rows[1], "diameter"), c.shown);
        const ProgramRun text = runThreadSheet(with(arguments, {"text"}));
        EXPECT_NE(text.out.find("  公称直径      " + c.shown + "\n"), std::string::npos)
            << text.out;
        const ProgramRun series = runThreadSheet(
            {"--series", "coarse", "--grade", c.diameter, "--min", "10", "--max", "10"});
        EXPECT_NE(series.out.find("公差 " + c.shown + "H"), std::string::npos) << series.out;
    }

    // A batch row refused for its layout checks its bytes first and then shows no input at all.
    const ProgramRun refused =
        runThreadSheet({"--batch", "-"}, "diameter,pitch\n\xff\xfe,1.5,extra\n");
    EXPECT_EQ(refused.out.find('\xff'), std::string::npos);
    const auto rows = parseCsv(refused.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(cellOf(rows[1], "diameter"), "");
    EXPECT_EQ(cellOf(rows[1], "message"), "第 2 行：不是有效的 UTF-8 文本");

    // And a message that echoes a cell, on standard error and in the message cell.
    const ProgramRun position =
        runThreadSheet({"--batch", "-"}, "diameter,pitch,position\n10,1.5,\x1b[31m\n");
    EXPECT_NE(position.err.find("公差位置 \"" + r + "[31m\""), std::string::npos) << position.err;
    EXPECT_EQ(position.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(position.out.find('\x1b'), std::string::npos);
}

// Help, version, a sheet, a series and a batch to a full output, or to none: exit status 4 and
// a message, never a silent success.
TEST(ThreadSheetOutput, AFullOrClosedOutputIsAFailure) {
    const TemporaryFile batch("diameter,pitch\n10,1.5\n");
    const std::vector<std::string> runs = {
        "--help",
        "--version",
        "--diameter 10 --pitch 1.5",
        "--series all --format csv",
        "--batch " + batch.path(),
        // A failed write outweighs a rejected gauge, and the legend is output too.
        "--diameter 10 --pitch 1.5 --wire 0.866 --go-m 10.3430 --fail-on-reject",
        "--fields",
    };
    for (const std::string& arguments : runs) {
        for (const char* redirect : {">/dev/full", ">&-"}) {
            SCOPED_TRACE(arguments + " " + redirect);
            const std::string command =
                std::string(THREAD_SHEET_PATH) + " " + arguments + " " + redirect + " 2>/dev/null";
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 4);
        }
    }
}

// A reader that stops early (thread-sheet --batch big.csv | head) is a failed write too, with its
// status, not an end by signal.
TEST(ThreadSheetOutput, AReaderThatGoesAwayIsAFailedWrite) {
    std::string rows = "diameter,pitch\n";
    for (int i = 0; i < 20000; ++i)
        rows += "10,1.5\n";
    const TemporaryFile batch(rows);
    const TemporaryFile status("");
    const std::string command = "sh -c '" + std::string(THREAD_SHEET_PATH) + " --batch " +
                                batch.path() + " 2>/dev/null; echo $? >" + status.path() +
                                "' | head -c 1 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream statusFile(status.path());
    int exitStatus = -1;
    statusFile >> exitStatus;
    EXPECT_EQ(exitStatus, 4);
}

} // namespace
} // namespace threadsheet::test
