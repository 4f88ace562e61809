// Hostile input for the real thread-sheet program: huge texts, control characters, emoji,
// right-to-left marks, full-width digits, a decimal comma, a comma-decimal process locale, and
// batch files that are broken, empty, enormous or very long. Every case must end with the clear
// message the rules give (or the results the "." rules give), and a batch must lose no row and
// stream in bounded memory.

#include "tests/hostile/csv_lines.h"
#include "tests/support/child_process.h"
#include "tests/support/csv_records.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOSTILE_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HOSTILE_UNDER_ASAN 1
#endif

namespace hostile {

using testsupport::ChildOptions;
using testsupport::ChildResult;
using testsupport::csvRecords;
using testsupport::runChild;
using testsupport::splitCsvLine;
using testsupport::TempDir;
namespace {

using nlohmann::json;
using namespace std::string_literals;

constexpr const char* kEnterDiameter = "请输入公称直径";
constexpr const char* kEnterPitch = "请输入螺距";
constexpr const char* kEnterWire = "请输入三针直径";
constexpr const char* kChooseGrade = "请选择公差级别";

// A streaming program stays far below this whatever the number of its rows; a single line of
// 10 MB may take a few copies of itself besides. Under AddressSanitizer freed memory is held back
// in quarantine, so the bounds are not checked there.
constexpr long kPeakRssBoundKib = 64 * 1024;
constexpr long kPeakRssBoundTenMegabyteLineKib = 96 * 1024;

void expectBoundedMemory(const ChildResult& run, const char* what, long boundKib) {
#ifdef HOSTILE_UNDER_ASAN
    std::printf(
        "[ info ] %s: peak RSS %ld KiB (bound %ld KiB not checked under AddressSanitizer)\n", what,
        run.peakRssKib, boundKib);
#else
    EXPECT_LT(run.peakRssKib, boundKib) << what << ": peak RSS " << run.peakRssKib << " KiB";
    std::printf("[ info ] %s: peak RSS %ld KiB\n", what, run.peakRssKib);
#endif
}

ChildResult threadSheet(const std::vector<std::string>& arguments, ChildOptions options = {}) {
    return runChild(THREAD_SHEET, arguments, options);
}

std::string repeat(std::string_view piece, std::size_t times) {
    std::string s;
    s.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

void writeFile(const std::string& path, std::string_view content) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), f), content.size());
    std::fclose(f);
}

struct Inputs {
    std::string diameter = "10";
    std::string pitch = "1.5";
    std::string grade = "6";
    std::string position = "H";
    std::string wire = "0.866";
};

std::vector<std::string> argumentsFor(const Inputs& in, std::string_view format) {
    return {"--diameter", in.diameter, "--pitch", in.pitch, "--grade",  in.grade,
            "--position", in.position, "--wire",  in.wire,  "--format", std::string(format)};
}

// The JSON answer of one run; a parse failure is a test failure.
json jsonRun(const Inputs& in, int expectedStatus, const std::string& label) {
    const ChildResult run = threadSheet(argumentsFor(in, "json"));
    EXPECT_EQ(run.signal, 0) << label;
    EXPECT_EQ(run.exitStatus, expectedStatus) << label << "\nstderr: " << run.err.substr(0, 500);
    EXPECT_TRUE(isUtf8(run.out)) << label << ": the output is not UTF-8";
    try {
        return json::parse(run.out);
    } catch (const json::exception& e) {
        ADD_FAILURE() << label << ": no JSON (" << e.what() << "): " << run.out.substr(0, 300);
        return json::object();
    }
}

const json& referenceFields() {
    static const json fields = jsonRun(Inputs{}, 0, "reference M10x1.5")["fields"];
    return fields;
}

// What a run must give: a message, or the fields of the reference M10x1.5 run.
enum class Expect { Reference, Message };

struct TextCase {
    const char* name;
    Inputs inputs;
    Expect expect;
    const char* message = nullptr;
};

Inputs with(std::string Inputs::*member, std::string value) {
    Inputs in;
    in.*member = std::move(value);
    return in;
}

void checkCase(const TextCase& c) {
    SCOPED_TRACE(c.name);
    const json answer = jsonRun(c.inputs, c.expect == Expect::Message ? 1 : 0, c.name);
    ASSERT_TRUE(answer.contains("fields")) << answer.dump().substr(0, 300);
    switch (c.expect) {
    case Expect::Message:
        EXPECT_EQ(answer["message"], c.message);
        // A refused run writes no field.
        for (const auto& [name, text] : answer["fields"].items())
            EXPECT_EQ(text, "") << name;
        break;
    case Expect::Reference:
        EXPECT_TRUE(answer["message"].is_null());
        EXPECT_EQ(answer["fields"], referenceFields());
        break;
    }
    // The other formats take the same texts without harm.
    for (const char* format : {"text", "csv"}) {
        const ChildResult run = threadSheet(argumentsFor(c.inputs, format));
        EXPECT_EQ(run.signal, 0) << format;
        EXPECT_EQ(run.exitStatus, c.expect == Expect::Message ? 1 : 0) << format;
        if (c.message) {
            EXPECT_NE(run.out.find(c.message), std::string::npos) << format;
        }
    }
}

TEST(CommandLineHostile, HundredThousandCharacterTexts) {
    const std::size_t n = 100'000;
    const TextCase cases[] = {
        {"diameter of 100,000 digits overflows", with(&Inputs::diameter, repeat("1", n)),
         Expect::Message, kEnterDiameter},
        {"diameter 10 with 100,000 zeros", with(&Inputs::diameter, "10." + repeat("0", n - 3)),
         Expect::Reference},
        {"diameter of 100,000 letters", with(&Inputs::diameter, repeat("x", n)), Expect::Message,
         kEnterDiameter},
        {"pitch 1.5 with 100,000 zeros", with(&Inputs::pitch, "1.5" + repeat("0", n - 3)),
         Expect::Reference},
        {"pitch of 100,000 digits overflows", with(&Inputs::pitch, repeat("7", n)), Expect::Message,
         kEnterPitch},
        {"pitch of 100,000 emoji", with(&Inputs::pitch, repeat("\U0001F529", n / 4)),
         Expect::Message, kEnterPitch},
        {"wire 0.866 with 100,000 zeros", with(&Inputs::wire, "0.866" + repeat("0", n - 5)),
         Expect::Reference},
        {"wire of 100,000 digits overflows", with(&Inputs::wire, repeat("9", n)), Expect::Message,
         kEnterWire},
        {"grade of 100,000 sixes", with(&Inputs::grade, repeat("6", n)), Expect::Message,
         kChooseGrade},
        {"diameter of 100,000 blanks", with(&Inputs::diameter, repeat(" ", n)), Expect::Message,
         kEnterDiameter},
    };
    for (const TextCase& c : cases)
        checkCase(c);
}

TEST(CommandLineHostile, HundredThousandCharacterOptionsThatAreNoChoice) {
    const std::string huge = repeat("H", 100'000);
    const struct {
        std::vector<std::string> arguments;
        int status; // 2 for a usage error, 4 for a file that cannot be read
    } usages[] = {
        {{"--diameter", "10", "--pitch", "1.5", "--position", huge}, 2},
        {{"--diameter", "10", "--pitch", "1.5", "--format", huge}, 2},
        {{"--batch", huge}, 4},
        {{huge}, 2},
    };
    for (const auto& [arguments, status] : usages) {
        const ChildResult run = threadSheet(arguments);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitStatus, status) << arguments.front();
        EXPECT_EQ(run.out, "") << arguments.front();
        EXPECT_FALSE(run.err.empty()) << arguments.front();
    }
}

TEST(CommandLineHostile, ControlCharactersEmojiAndRightToLeftMarks) {
    const TextCase cases[] = {
        {"start of heading before the digits",
         with(&Inputs::diameter, "\x01"
                                 "10"),
         Expect::Message, kEnterDiameter},
        {"delete after the digits", with(&Inputs::diameter, "10\x7f"), Expect::Message,
         kEnterDiameter},
        {"escape sequence", with(&Inputs::diameter, "\x1b[31m10\x1b[0m"), Expect::Message,
         kEnterDiameter},
        {"line feed inside", with(&Inputs::diameter, "1\n0"), Expect::Message, kEnterDiameter},
        {"carriage return after", with(&Inputs::diameter, "10\r"), Expect::Message, kEnterDiameter},
        {"right-to-left mark after", with(&Inputs::diameter, "10\u200f"), Expect::Message,
         kEnterDiameter},
        {"right-to-left override before", with(&Inputs::diameter, "\u202e10"), Expect::Message,
         kEnterDiameter},
        {"zero-width space inside", with(&Inputs::diameter, "1\u200b0"), Expect::Message,
         kEnterDiameter},
        {"no-break space after", with(&Inputs::diameter, "10\u00a0"), Expect::Message,
         kEnterDiameter},
        {"emoji after the digits", with(&Inputs::diameter, "10\U0001F600"), Expect::Message,
         kEnterDiameter},
        {"byte order mark before", with(&Inputs::diameter, "\ufeff10"), Expect::Message,
         kEnterDiameter},
        {"invalid UTF-8", with(&Inputs::diameter, "\xff\xfe"), Expect::Message, kEnterDiameter},
        {"full-width digits", with(&Inputs::diameter, "\uff11\uff10"), Expect::Message,
         kEnterDiameter},
        {"Arabic-Indic digits", with(&Inputs::diameter, "\u0661\u0660"), Expect::Message,
         kEnterDiameter},
        {"blanks and tabs around are fine", with(&Inputs::diameter, " \t10\t "), Expect::Reference},
        {"comma as decimal point in the pitch", with(&Inputs::pitch, "1,5"), Expect::Message,
         kEnterPitch},
        {"full-width point in the pitch", with(&Inputs::pitch, "1\uff0e5"), Expect::Message,
         kEnterPitch},
        {"right-to-left mark in the pitch", with(&Inputs::pitch, "\u200f1.5"), Expect::Message,
         kEnterPitch},
        {"comma as decimal point in the wire", with(&Inputs::wire, "0,866"), Expect::Message,
         kEnterWire},
        {"emoji as the wire", with(&Inputs::wire, "\U0001F9F5"), Expect::Message, kEnterWire},
        {"full-width grade is no grade", with(&Inputs::grade, "\uff16"), Expect::Message,
         kChooseGrade},
        {"grade with a right-to-left mark is no grade", with(&Inputs::grade, "6\u200f"),
         Expect::Message, kChooseGrade},
        {"grade with a control character is no grade", with(&Inputs::grade, "6\x07"),
         Expect::Message, kChooseGrade},
    };
    for (const TextCase& c : cases)
        checkCase(c);
}

// An output file that reaches the file size limit (ulimit -f) is a failed write like a full disk:
// the message and status 4, not an end by SIGXFSZ.
TEST(CommandLineHostile, OutputBeyondTheFileSizeLimitIsAFailedWrite) {
    TempDir dir;
    const std::string batch = dir.file("in.csv");
    writeFile(batch, "diameter,pitch\n" + repeat("10,1.5\n", 100));
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"one sheet as text", {"--diameter", "10", "--pitch", "1.5"}},
        {"the column legend", {"--fields"}},
        {"a series", {"--series", "all", "--format", "csv"}},
        {"a batch", {"--batch", batch}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildOptions options;
        options.stdoutPath = dir.file("out");
        options.fileSizeLimitBytes = 512;
        const ChildResult run = threadSheet(c.arguments, options);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitStatus, 4);
        EXPECT_EQ(run.err, "thread-sheet: 写入输出失败\n");
    }
}

// A picture that cannot be written whole leaves the old one as it was and no part of the new one.
TEST(CommandLineHostile, APictureBeyondTheFileSizeLimitKeepsTheOldOne) {
    TempDir dir;
    const std::string svg = dir.file("zones.svg");
    writeFile(svg, "old");
    ChildOptions options;
    options.fileSizeLimitBytes = 512;
    const ChildResult run =
        threadSheet({"--diameter", "10", "--pitch", "1.5", "--diagram", svg}, options);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 4);
    EXPECT_EQ(run.err, "thread-sheet: 无法写入文件 " + svg + "：文件过大\n");
    std::ifstream in(svg, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    // Nothing else in the folder: the temporary file is gone.
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("")))
        entries += entry.path().filename() == "zones.svg" ? 0 : 1;
    EXPECT_EQ(entries, 0u);
}

// A non-blocking standard output that is full for the moment is waited for, not a failed write:
// the reader here takes its time, so the pipe fills again and again.
TEST(CommandLineHostile, ANonBlockingOutputIsWaitedFor) {
    TempDir dir;
    const std::string batch = dir.file("in.csv");
    writeFile(batch, "diameter,pitch\n" + repeat("10,1.5\n", 2000));
    const struct {
        const char* name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"a batch of 2000 rows", {"--batch", batch}},
        {"a series as CSV", {"--series", "all", "--format", "csv"}},
        {"a series as JSON", {"--series", "all", "--format", "json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        int pieces = 0;
        ChildOptions options;
        options.nonBlockingOutput = true;
        options.onOutput = [&](std::string_view piece) {
            out.append(piece);
            if (++pieces <= 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        };
        const ChildResult run = threadSheet(c.arguments, options);
        const ChildResult blocking = threadSheet(c.arguments);
        ASSERT_GT(blocking.out.size(), std::size_t{64 * 1024}) << "no more than a pipe holds";
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitStatus, blocking.exitStatus) << run.err;
        EXPECT_EQ(run.err, blocking.err);
        EXPECT_TRUE(out == blocking.out) << "the output differs from that of a blocking run";
    }
}

ChildOptions inLocale(const std::vector<std::string>& environment) {
    ChildOptions options;
    options.environment = environment;
    return options;
}

bool localeInstalled(const char* name) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool ok = std::setlocale(LC_ALL, name) != nullptr;
    std::setlocale(LC_ALL, previous.c_str());
    return ok;
}

TEST(CommandLineHostile, CommaDecimalLocaleGivesTheDotResults) {
    ASSERT_TRUE(localeInstalled("de_DE.UTF-8")) << "the de_DE.UTF-8 locale is missing";
    // Both runs with the environment's locale in force in thread-sheet, which sets none itself.
    const std::string preload = "LD_PRELOAD="s + ENVIRONMENT_LOCALE;
    const std::vector<std::string> dot = {"LC_ALL=C", "LANG=C", preload};
    const std::vector<std::string> comma = {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8",
                                            "LC_NUMERIC=de_DE.UTF-8", preload};
    const ChildResult probe = runChild(LOCALE_PROBE, {}, inLocale(comma));
    ASSERT_EQ(probe.out, ", ,\n") << "the comma locale is not in force in the child";
    ASSERT_EQ(runChild(LOCALE_PROBE, {}, inLocale(dot)).out, ". .\n");
    Inputs g;
    g.position = "G";
    Inputs fine;
    fine.diameter = "2.5";
    fine.pitch = "0.35";
    fine.grade = "5";
    fine.wire = "0.201";
    Inputs commaPitch;
    commaPitch.pitch = "1,5";
    for (const Inputs& in : {Inputs{}, g, fine, commaPitch}) {
        for (const char* format : {"text", "json", "csv"}) {
            SCOPED_TRACE(in.diameter + " x " + in.pitch + " " + in.position + " " + format);
            const ChildResult c = threadSheet(argumentsFor(in, format), inLocale(dot));
            const ChildResult de = threadSheet(argumentsFor(in, format), inLocale(comma));
            EXPECT_EQ(de.exitStatus, c.exitStatus);
            EXPECT_EQ(de.out, c.out);
        }
    }
    // And the "." results themselves, not merely the same ones twice.
    const ChildResult de = threadSheet(argumentsFor(Inputs{}, "json"), inLocale(comma));
    const json answer = json::parse(de.out);
    EXPECT_EQ(answer["fields"]["m20"], "10.343");
    EXPECT_EQ(answer["fields"]["m18"], "9.0435");
    const ChildResult refused = threadSheet(argumentsFor(commaPitch, "json"), inLocale(comma));
    EXPECT_EQ(json::parse(refused.out)["message"], kEnterPitch);

    // A batch under the comma locale, too.
    TempDir dir;
    const std::string file = dir.file("in.csv");
    writeFile(file, "diameter,pitch,grade,position,wire\n10,1.5,6,G,0.866\n10,\"1,5\",6,H,0.866\n");
    const ChildResult batchC = threadSheet({"--batch", file}, inLocale(dot));
    const ChildResult batchDe = threadSheet({"--batch", file}, inLocale(comma));
    EXPECT_EQ(batchDe.exitStatus, batchC.exitStatus);
    EXPECT_EQ(batchDe.out, batchC.out);
}

// The output of a batch, split into rows of cells, with the column of each name.
struct BatchOutput {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    std::size_t column(std::string_view name) const {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i] == name)
                return i;
        }
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
    const std::string& cell(std::size_t row, std::string_view name) const {
        return rows.at(row).at(column(name));
    }
};

BatchOutput parseBatch(const std::string& out) {
    BatchOutput b;
    auto records = csvRecords(out);
    if (records.empty()) {
        ADD_FAILURE() << "no output at all";
        return b;
    }
    b.header = std::move(records.front());
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_EQ(records[i].size(), b.header.size()) << "row " << i;
        b.rows.push_back(std::move(records[i]));
    }
    return b;
}

ChildResult runBatchFile(const std::string& content, const char* what) {
    TempDir dir;
    const std::string file = dir.file("in.csv");
    writeFile(file, content);
    ChildResult run = threadSheet({"--batch", file});
    EXPECT_EQ(run.signal, 0) << what;
    EXPECT_TRUE(isUtf8(run.out)) << what << ": the output is not UTF-8";
    EXPECT_TRUE(isUtf8(run.err)) << what << ": the messages are not UTF-8";
    return run;
}

TEST(BatchHostile, InvalidUtf8RowsGetAMessageAndTheOthersGoOn) {
    const std::string content = "diameter,pitch,grade,position,wire\n"
                                "10,1.5,6,H,0.866\n"
                                "10\xff,1.5,6,H,0.866\n"           // a byte that UTF-8 never has
                                "10,1.5,\xe4\xb8,H,0.866\n"        // a cut sequence
                                "\xc0\xb1\xc0\xb0,1.5,6,H,0.866\n" // an overlong "10"
                                "10,1.5,6,H,\xed\xa0\x80\n"        // a surrogate
                                "10,1.5,6,G,0.866\n";
    const ChildResult run = runBatchFile(content, "invalid UTF-8");
    EXPECT_EQ(run.exitStatus, 1);
    const BatchOutput out = parseBatch(run.out);
    ASSERT_EQ(out.rows.size(), 6u);
    for (std::size_t row : {0u, 5u}) {
        EXPECT_EQ(out.cell(row, "message"), "") << "row " << row;
        EXPECT_EQ(out.cell(row, "m18"), row == 0 ? "9.0435" : "9.0755");
    }
    for (std::size_t row = 1; row <= 4; ++row) {
        EXPECT_NE(out.cell(row, "message"), "") << "row " << row;
        EXPECT_EQ(out.cell(row, "m18"), "") << "row " << row;
        const std::string line = "第 " + std::to_string(row + 2) + " 行：";
        EXPECT_NE(run.err.find(line), std::string::npos) << line << " not named in: " << run.err;
    }
}

TEST(BatchHostile, BrokenFilesCompleteWithAMessage) {
    const struct {
        const char* name;
        std::string content;
        std::size_t rows;
        std::size_t rowsWithMessage;
        bool fileMessage; // a message about the file itself on standard error
        int status = 1;   // 0 when no row carries a message, remarks about the file aside
    } cases[] = {
        {"empty file", "", 0, 0, true, 0},
        {"blank lines only", "\n\r\n\n", 0, 0, true, 0},
        {"byte order mark only", "\xef\xbb\xbf", 0, 0, true, 0},
        {"missing header", "10,1.5\n12,1.75,6,G,0.866\n", 2, 0, true, 0},
        {"header without the pitch column", "diameter,grade\n10,6\n", 1, 1, false},
        {"rows with the wrong number of cells", "diameter,pitch\n10\n10,1.5,6\n10,1.5\n", 3, 2,
         false},
        {"quote that is never closed", "diameter,pitch\n\"10,1.5\n10,1.5\n", 1, 1, false},
        {"nul byte in a cell",
         "diameter,pitch\n1\0"
         "0,1.5\n10,1.5\n"s,
         2, 1, false},
        {"control characters and emoji",
         "diameter,pitch,grade\n\x01\x02,\U0001F600,\u200f6\n\u202e10,1.5,6\n10,1.5,6\n", 3, 2,
         false},
        {"header only, no line feed: no rows and nothing to say", "diameter,pitch", 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        const ChildResult run = runBatchFile(c.content, c.name);
        EXPECT_EQ(run.exitStatus, c.status) << c.name;
        if (c.fileMessage) {
            EXPECT_NE(run.err, "") << c.name << ": no message";
        }
        const BatchOutput out = parseBatch(run.out);
        ASSERT_EQ(out.rows.size(), c.rows) << c.name;
        std::size_t withMessage = 0;
        for (std::size_t row = 0; row < out.rows.size(); ++row) {
            const bool message = !out.cell(row, "message").empty();
            withMessage += message;
            // A row either has its results or says why not.
            EXPECT_NE(message, !out.cell(row, "m7").empty()) << c.name << " row " << row;
        }
        EXPECT_EQ(withMessage, c.rowsWithMessage) << c.name;
    }
}

// Cells echoed into the CSV that a spreadsheet would run as formulas are written as text, with a
// leading apostrophe; number texts stay values. Only the CSV takes the apostrophe.
TEST(BatchHostile, FormulaCellsAreEchoedAsText) {
    // clang-format off
    const struct {
        const char* name;
        const char* column;
        std::string cell;  // as written in the input, quoted there when it must be
        std::string shown; // the echoed cell in the output
    } cases[] = {
        {"a hyperlink formula",            "diameter", "\"=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"", "'=HYPERLINK(\"http://x\",\"y\")"},
        {"an at sign",                     "grade",    "@SUM(1+1)",         "'@SUM(1+1)"},
        {"a plus sign before a command",   "wire",     "+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"a sum that starts with a minus", "pitch",    "-2+3",              "'-2+3"},
        {"a lone minus",                   "grade",    "-",                 "'-"},
        {"a lone equals sign",             "grade",    "=",                 "'="},
        {"a tab before a formula",         "grade",    "\"\t=1+1\"",         "'\t=1+1"},
        {"a carriage return before one",   "grade",    "\"\r=1+1\"",         "'\xEF\xBF\xBD=1+1"},
        {"a negative number",              "pitch",    "-1.5",              "-1.5"},
        {"a signed number",                "diameter", "+10",               "+10"},
        {"a signed exponent",              "wire",     "-8.66e-1",          "-8.66e-1"},
        {"a formula sign inside",          "grade",    "6=6",               "6=6"},
        {"a blank before the sign",        "grade",    " =1",               " =1"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> cells = {
            {"diameter", "10"}, {"pitch", "1.5"}, {"grade", "6"}, {"wire", "0.866"}};
        cells[c.column] = c.cell;
        const std::string content = "diameter,pitch,grade,wire\n" + cells["diameter"] + "," +
                                    cells["pitch"] + "," + cells["grade"] + "," + cells["wire"] +
                                    "\n";
        const ChildResult run = runBatchFile(content, c.name);
        const BatchOutput out = parseBatch(run.out);
        ASSERT_EQ(out.rows.size(), 1u);
        EXPECT_EQ(out.cell(0, c.column), c.shown);
    }
    // A single run in CSV takes the same rule; JSON and text show the text as it was given.
    const auto single = [](const char* format) {
        return threadSheet(
            {"--diameter", "10", "--pitch", "1.5", "--grade", "=1+1", "--format", format});
    };
    EXPECT_EQ(parseBatch(single("csv").out).cell(0, "grade"), "'=1+1");
    EXPECT_EQ(json::parse(single("json").out)["inputs"]["grade"], "=1+1");
    EXPECT_NE(single("text").out.find("=1+1"), std::string::npos);
    EXPECT_EQ(single("text").out.find("'=1+1"), std::string::npos);
}

// Bidirectional embeddings, overrides and isolates and a byte order mark inside a text are shown
// as U+FFFD wherever a text is echoed; the byte order mark that starts a file is no text of it.
TEST(BatchHostile, BidiControlsAndByteOrderMarksAreNotEchoedRaw) {
    const std::string hidden[] = {"\u202a", "\u202b", "\u202c", "\u202d", "\u202e",
                                  "\u2066", "\u2067", "\u2068", "\u2069", "\ufeff"};
    const std::string bom = "\xEF\xBB\xBF";
    const std::string replacement = "\xEF\xBF\xBD";
    for (const std::string& mark : hidden) {
        SCOPED_TRACE(testing::PrintToString(mark));
        const ChildResult run = runBatchFile(
            bom + "diameter,pitch,grade," + mark + "note\n10,1.5," + mark + "6,x\n", "bidi");
        EXPECT_EQ(run.err.find(mark), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find(mark), std::string::npos) << run.out;
        // The header's own diameter column is found behind the file's byte order mark.
        EXPECT_NE(run.err.find("未知列 \"" + replacement + "note\""), std::string::npos) << run.err;
        const BatchOutput out = parseBatch(run.out);
        ASSERT_EQ(out.rows.size(), 1u);
        EXPECT_EQ(out.cell(0, "diameter"), "10");
        EXPECT_EQ(out.cell(0, "grade"), replacement + "6");
        EXPECT_EQ(out.cell(0, "message"), kChooseGrade);
    }
    // A second byte order mark is a text of the first cell, and it is said so.
    const ChildResult twice = runBatchFile(bom + bom + "diameter,pitch\n10,1.5\n", "two marks");
    EXPECT_NE(twice.err.find("未知列 \"" + replacement + "diameter\""), std::string::npos)
        << twice.err;
    EXPECT_EQ(twice.err.find(bom), std::string::npos) << twice.err;
    // A single run shows them so in every format.
    for (const char* format : {"text", "json", "csv"}) {
        const ChildResult run =
            threadSheet({"--diameter", "\u202e10", "--pitch", "1.5", "--format", format});
        EXPECT_EQ(run.exitStatus, 1) << format;
        EXPECT_EQ(run.out.find("\u202e"), std::string::npos) << format;
        EXPECT_NE(run.out.find(replacement + "10"), std::string::npos) << format;
    }
}

// A batch from a pipe whose writer is slow (tail -f log.csv | thread-sheet --batch -) answers each
// line as soon as it has arrived, whichever line end it has, while the writer still holds the pipe
// open. Each row is waited for at most a few seconds, so that a batch that does not stream fails
// rather than hangs.
TEST(BatchHostile, RowsFromASlowPipeComeOutAsTheyArrive) {
    TempDir dir;
    const std::string fifo = dir.file("input.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string line;
        const char* m7;
    } rows[] = {{"10,1.5\n", "9.026"},
                {"12,1.75\r\n", "10.863"},
                {"16,2\r", "14.701"},
                {"20,2.5\n", "18.376"}};
    std::mutex mutex;
    std::condition_variable arrived;
    std::string out;
    std::vector<std::size_t> answered; // the rows out before the next line was written
    const auto lines = [&out] { return std::count(out.begin(), out.end(), '\n'); };
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY);
        if (fd < 0)
            return;
        bool streaming = true;
        const auto send = [fd](std::string_view text) {
            return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        };
        // A byte order mark that comes a byte at a time is still no part of the header.
        for (const char* part : {"\xEF", "\xBB", "\xBF"}) {
            send(part);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        send("diameter,pitch\n");
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            send(rows[i].line);
            std::unique_lock lock(mutex);
            // The header and the rows so far; once a row is late, the rest go without waiting.
            streaming = streaming && arrived.wait_for(lock, std::chrono::seconds(5), [&] {
                return lines() >= static_cast<std::ptrdiff_t>(i + 2);
            });
            answered.push_back(static_cast<std::size_t>(std::max<std::ptrdiff_t>(lines() - 1, 0)));
        }
        close(fd);
    });
    ChildOptions options;
    options.stdinPath = fifo;
    options.onOutput = [&](std::string_view piece) {
        const std::lock_guard lock(mutex);
        out.append(piece);
        arrived.notify_all();
    };
    const ChildResult run = threadSheet({"--batch", "-"}, options);
    writer.join();
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::size_t> inStep = {1, 2, 3, 4};
    EXPECT_EQ(answered, inStep) << "rows out after each line written";
    const BatchOutput batch = parseBatch(out);
    ASSERT_EQ(batch.rows.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(batch.cell(i, "m7"), rows[i].m7) << "row " << i;
}

// The child's peak memory counts the memory of the process that started it, so each huge file is
// made and dropped before the run.
TEST(BatchHostile, TenMegabyteLines) {
    constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;
    const struct {
        const char* name;
        std::string before;
        std::string_view repeated; // repeated to make a 10 MB piece
        std::string after;
        std::size_t hugeRow;
    } cases[] = {
        {"a 10 MB diameter", "diameter,pitch\n", "1", ",1.5\n10,1.5\n", 0},
        {"a 10 MB quoted cell", "diameter,pitch\n\"", "1", "\",1.5\n10,1.5\n", 0},
        {"a 10 MB line of cells", "diameter,pitch\n", "1,", "\n10,1.5\n", 0},
        {"a 10 MB line of emoji", "diameter,pitch\n", "\U0001F600", ",1.5\n10,1.5\n", 0},
        {"a 10 MB last line without a line feed", "diameter,pitch\n10,1.5\n", "1", "", 1},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir.file("in.csv");
        writeFile(file, c.before + repeat(c.repeated, kTenMegabytes / c.repeated.size()) + c.after);
        const ChildResult run = threadSheet({"--batch", file});
        EXPECT_EQ(run.signal, 0) << c.name;
        EXPECT_EQ(run.exitStatus, 1) << c.name;
        const BatchOutput out = parseBatch(run.out);
        ASSERT_EQ(out.rows.size(), 2u) << c.name;
        // The huge row is refused with a message, the ordinary row is calculated.
        EXPECT_NE(out.cell(c.hugeRow, "message"), "") << c.name;
        EXPECT_EQ(out.cell(1 - c.hugeRow, "message"), "") << c.name;
        EXPECT_EQ(out.cell(1 - c.hugeRow, "m7"), "9.026") << c.name;
        expectBoundedMemory(run, c.name, kPeakRssBoundTenMegabyteLineKib);
    }
}

// A reading of this process's own peak memory (VmHWM): a child started by posix_spawn inherits
// it as the start of its own peak, so the bound means something only while it is low.
[[maybe_unused]] long ownPeakRssKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// Input made while the child reads it: a prefix, a piece repeated to the given size, a suffix,
// written into a named pipe, so that a gigabyte of input takes neither memory nor disk here.
struct GeneratedInput {
    std::string before;
    std::string_view repeated;
    std::size_t bytes;
    std::string after;
};

ChildResult batchFromPipe(const GeneratedInput& input, const TempDir& dir) {
    const std::string fifo = dir.file("input.fifo");
    if (mkfifo(fifo.c_str(), 0600) != 0) {
        ADD_FAILURE() << "mkfifo failed";
        return {};
    }
    std::signal(SIGPIPE, SIG_IGN); // a child that stops reading early is a finding, not a crash
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY);
        if (fd < 0)
            return;
        const auto writeAll = [fd](std::string_view data) {
            while (!data.empty()) {
                const ssize_t n = write(fd, data.data(), data.size());
                if (n <= 0)
                    return false;
                data.remove_prefix(static_cast<std::size_t>(n));
            }
            return true;
        };
        std::string block;
        while (block.size() < (1u << 20))
            block += input.repeated;
        bool open = writeAll(input.before);
        for (std::size_t left = input.bytes; open && left > 0;) {
            const std::size_t n =
                std::min(left, block.size() - block.size() % input.repeated.size());
            open = writeAll(std::string_view(block).substr(0, n));
            left -= n;
        }
        if (open)
            writeAll(input.after);
        close(fd);
    });
    ChildOptions options;
    options.stdinPath = fifo;
    ChildResult run = threadSheet({"--batch", "-"}, options);
    writer.join();
    return run;
}

// Memory is bounded whatever the input: a cell keeps its first 4096 bytes and only counts the
// rest, so gigabyte cells and a quote never closed take no more than a few megabytes. The row gets
// a message with empty fields and the batch goes on.
TEST(BatchHostile, GigabyteCellsInBoundedMemory) {
    constexpr std::size_t kGigabyte = std::size_t{1} << 30;
    constexpr long kBoundKib = 16 * 1024;
#ifndef HOSTILE_UNDER_ASAN
    ASSERT_LT(ownPeakRssKib(), kBoundKib / 2)
        << "run this test in a process of its own (ctest does)";
#endif
    const std::string tooLong = "第 2 行：单元格超过 4096 字节";
    // clang-format off
    const struct {
        const char* name;
        GeneratedInput input;
        std::size_t rows;
        std::size_t completedRow; // the row calculated after the huge one
    } cases[] = {
        {"a 1 GiB cell in an ignored column", {"diameter,pitch,note\n10,1.5,", "x", kGigabyte, "\n12,1.75,\n"},  2, 1},
        {"a 1 GiB diameter",                  {"diameter,pitch\n", "1", kGigabyte, ",1.5\n12,1.75\n"},           2, 1},
        {"a 1 GiB quoted cell",               {"diameter,pitch\n\"", "1,\"\"\n", kGigabyte, "\",1.5\n12,1.75\n"}, 2, 1},
        {"a quote never closed before 1 GiB", {"diameter,pitch\n\"10,1.5\n", "12,1.75\n", kGigabyte, ""},       1, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const ChildResult run = batchFromPipe(c.input, dir);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(isUtf8(run.out));
        const BatchOutput out = parseBatch(run.out);
        ASSERT_EQ(out.rows.size(), c.rows);
        EXPECT_EQ(out.cell(0, "message"), tooLong);
        EXPECT_EQ(out.cell(0, "diameter"), "");
        EXPECT_EQ(out.cell(0, "m7"), "");
        if (c.completedRow > 0) {
            EXPECT_EQ(out.cell(c.completedRow, "message"), "");
            EXPECT_EQ(out.cell(c.completedRow, "m7"), "10.863");
        }
        EXPECT_NE(run.err.find(tooLong), std::string::npos) << run.err.substr(0, 300);
        expectBoundedMemory(run, c.name, kBoundKib);
    }
}

// Row i of the million: a diameter text that names the row, and every thousandth row one that
// is no number.
std::string millionRowDiameter(std::size_t i) {
    char text[32];
    std::snprintf(text, sizeof text, "%s10.%07zu", i % 1000 == 999 ? "x" : "", i);
    return text;
}

TEST(BatchHostile, MillionRowsStreamWithoutLosingARow) {
    constexpr std::size_t kRows = 1'000'000;
    TempDir dir;
    const std::string file = dir.file("million.csv");
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("diameter,pitch,grade,position,wire\n", f);
        for (std::size_t i = 0; i < kRows; ++i)
            std::fprintf(f, "%s,1.5,6,%c,0.866\n", millionRowDiameter(i).c_str(),
                         i % 2 ? 'G' : 'H');
        std::fclose(f);
    }

    std::size_t lineCount = 0;
    std::size_t messages = 0;
    std::size_t misplaced = 0;
    std::string partial;
    std::size_t messageColumn = 0;
    const auto onLine = [&](std::string_view line) {
        const auto cells = splitCsvLine(line);
        if (lineCount++ == 0) {
            messageColumn = std::find(cells.begin(), cells.end(), "message") - cells.begin();
            return;
        }
        const std::size_t row = lineCount - 2;
        if (cells.empty() || cells.front() != millionRowDiameter(row))
            ++misplaced;
        if (cells.size() > messageColumn && !cells[messageColumn].empty())
            ++messages;
    };
    ChildOptions options;
    options.onOutput = [&](std::string_view piece) {
        while (!piece.empty()) {
            const std::size_t end = piece.find('\n');
            if (end == std::string_view::npos) {
                partial.append(piece);
                return;
            }
            partial.append(piece.substr(0, end));
            onLine(partial);
            partial.clear();
            piece.remove_prefix(end + 1);
        }
    };
    const ChildResult run = threadSheet({"--batch", file}, options);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(partial, "") << "the last row has no line feed";
    EXPECT_EQ(lineCount, kRows + 1) << "header and one row per input row";
    EXPECT_EQ(misplaced, 0u) << "rows out of order or lost";
    EXPECT_EQ(messages, kRows / 1000) << "exactly the rows whose diameter is no number";
    expectBoundedMemory(run, "a million rows", kPeakRssBoundKib);
}

} // namespace
} // namespace hostile
