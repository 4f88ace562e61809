// thread-sheet --diagram: the SVG it writes, read back with an XML parser, holds the core's
// description of the same run, and rsvg-convert renders it.

#include "calc/zone_diagram.h"
#include "cli/run_sheet.h"
#include "number_text/number_text.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace threadsheet::test {
namespace {

// Runs a shell command and gives its standard output; the status goes to `status`.
std::string commandOutput(const std::string& command, int& status) {
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    // Appends by count, so zero bytes in the output are kept. The loop ends when fread gives
    // nothing more, at the end of the output or on an error.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    // pclose waits for the command and gives its wait status, not the plain exit code: on Linux an
    // exit with 1 arrives as 256. Callers therefore compare it with 0 only.
    status = ::pclose(pipe);
    return out;
}

// Reads in binary mode so that the PNG signature and the picture's bytes arrive unchanged. A file
// that cannot be opened gives an empty text, which then fails the caller's comparison.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines svg_elements.py prints for the core's description of a run.
std::string expectedElements(const SheetRun& run, const std::vector<std::string>& go,
                             const std::vector<std::string>& notGo, double U) {
    // The program takes a single --uncertainty, so the same U is passed in both places.
    const auto diagram = threadcalc::zoneDiagram(run.sheet, {go, notGo, U, U});
    std::string out;
    if (!diagram)
        return out;
    // The caller compares the whole text, so the order of zones, readings, labels and title is
    // part of what is checked and must match the script's output.
    for (const threadcalc::Zone& zone : diagram->zones)
        out += "zone " + zone.id + " " + threadcalc::micrometreText(zone.lowerUm) + " " +
               threadcalc::micrometreText(zone.upperUm) + "\n";
    // Panel 0 is written as "overview", other panels by their id. A GO reading of 9.0410 gives
    // "reading overview GO 15 9.0410", then "bar" or "-".
    for (const threadcalc::ReadingMark& mark : diagram->marks)
        out += "reading " + (mark.panel == 0 ? "overview" : diagram->panels[mark.panel].id) + " " +
               (mark.gauge == threadcalc::Gauge::Go ? "GO" : "NOTGO") + " " +
               threadcalc::micrometreText(mark.um) + " " + mark.pitchDiameter +
               (mark.bar ? " bar" : " -") + "\n";
    for (const threadcalc::Label& label : diagram->labels)
        out += "label " + label.text + "\n";
    out += "title 公差带图 " + threadcalc::designationOf(run.inputs) + "\n";
    return out;
}

// Gives each test an empty folder of its own. The process id in the name keeps test programs
// running at the same time apart, and TearDown() removes the folder even when an ASSERT has ended
// the test early.
class Diagram : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::filesystem::temp_directory_path() /
                   ("thread-sheet-diagram-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::filesystem::path m_folder;
};

// Compares two independent routes to one picture: the program's SVG as the script reads it back,
// and the description the core gives when called directly with the same inputs.
TEST_F(Diagram, TheFileHoldsTheCoresPictureAndRenders) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> goE; // the judged readings' E, as the core gives them
        std::vector<std::string> notGoE;
        double U = 0; // mm, as --uncertainty gives it
    };
    // The E texts are written out, not calculated here. Over the 0.866 wires, M 10.3400 comes to
    // 9.0392 and 10.3410 to 9.0402, so both move by the same 0.0010. A direct reading keeps its
    // value but gets four decimals: 22.40 becomes 22.4000.
    const Case cases[] = {
        {"M10x1.5-6H without readings", {"--diameter", "10", "--pitch", "1.5"}, {}, {}},
        {"M10x1.5-6H, GO over wires, NOT GO direct",
         {"--diameter", "10", "--pitch", "1.5", "--wire", "0.866", "--go-m", "10.3400",
          "--notgo-pitch", "9.2110"},
         {"9.0392"},
         {"9.2110"}},
        {"M10x1.5-6H, both over wires with U",
         {"--diameter", "10", "--pitch", "1.5", "--wire", "0.866", "--go-m", "10.3400;10.3410",
          "--notgo-pitch", "9.2110", "--uncertainty", "0.0012"},
         {"9.0392", "9.0402"},
         {"9.2110"},
         0.0012},
        {"M24x3-7G, NOT GO only",
         {"--diameter", "24", "--pitch", "3", "--grade", "7", "--position", "G", "--wire", "1.732",
          "--notgo-pitch", "22.40"},
         {},
         {"22.4000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path svg = m_folder / "zones.svg";
        std::vector<std::string> arguments = c.arguments;
        // Added to a copy, because the loop below walks c.arguments as pairs of name and value to
        // repeat the run.
        arguments.insert(arguments.end(), {"--diagram", svg.string()});
        const ProgramRun program = runThreadSheet(arguments);
        ASSERT_EQ(program.status, 0) << program.err;
        EXPECT_EQ(program.out, "");

        // The same run through the core.
        std::string d, P, grade = "6", position = "H", wire = std::string(kDefaultWire);
        // Reading options such as --go-m match no branch and are skipped, since their results come
        // from goE and notGoE. Options a case leaves out keep the defaults set above, which must
        // equal the program's own or the two descriptions differ.
        for (std::size_t i = 0; i + 1 < c.arguments.size(); i += 2) {
            const std::string& name = c.arguments[i];
            const std::string& value = c.arguments[i + 1];
            if (name == "--diameter")
                d = value;
            else if (name == "--pitch")
                P = value;
            else if (name == "--grade")
                grade = value;
            else if (name == "--position")
                position = value;
            else if (name == "--wire")
                wire = value;
        }
        SheetRun run;
        runSheet(run, {d, P, grade, *positionFromText(position), wire});

        int status = 0;
        // SVG_ELEMENTS_SCRIPT has to expand to a string literal, because it is joined to its
        // neighbours by literal concatenation. The single quotes keep a path with spaces in one
        // argument.
        const std::string elements = commandOutput(
            "/usr/bin/python3 " SVG_ELEMENTS_SCRIPT " '" + svg.string() + "'", status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(elements, expectedElements(run, c.goE, c.notGoE, c.U));

        const std::filesystem::path png = m_folder / "zones.png";
        commandOutput("rsvg-convert -o '" + png.string() + "' '" + svg.string() + "'", status);
        EXPECT_EQ(status, 0);
        // The first four bytes of the PNG signature. The hex escape ends before the P, which is
        // not a hex digit.
        EXPECT_EQ(readFile(png).substr(0, 4), "\x89PNG");
    }
}

TEST_F(Diagram, DashWritesToStandardOutput) {
    const ProgramRun program = runThreadSheet({"--diameter", "10", "--pitch", "1.5", "--wire",
                                               "0.866", "--go-pitch", "9.0410", "--diagram", "-"});
    ASSERT_EQ(program.status, 0) << program.err;
    // The XML declaration must be the very first output, so nothing else may be printed before the
    // picture when it goes to standard output.
    EXPECT_EQ(program.out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg", 0), 0u);
    EXPECT_NE(program.out.find("id=\"GO-new\" class=\"zone\" data-lower-um=\"6.5\" "
                               "data-upper-um=\"17.5\""),
              std::string::npos);
    // The offset counts from the basic pitch diameter, 9.026 mm for M10×1.5: 9.0410 − 9.026 =
    // 0.015 mm, or 15 µm. That lies inside the GO zone of 6.5 to 17.5 µm checked above.
    EXPECT_NE(program.out.find("class=\"reading\" data-view=\"overview\" data-gauge=\"GO\" "
                               "data-um=\"15\" data-e-mm=\"9.0410\""),
              std::string::npos);
    // The same reading is drawn a second time, in the panel of its own gauge.
    EXPECT_NE(program.out.find("class=\"reading\" data-view=\"GO\" data-gauge=\"GO\" "
                               "data-um=\"15\" data-e-mm=\"9.0410\""),
              std::string::npos);
    EXPECT_NE(program.out.find("<title>公差带图 M10×1.5-6H</title>"), std::string::npos);
}

// Readings far beyond what the sheet can show are refused as no readings, the picture is drawn
// without them, and its axis ends.
// A reading that cannot be judged is said, and no picture is written that would leave it out.
TEST_F(Diagram, ReadingsFarBeyondAreRefusedAndNoPictureIsWritten) {
    // These values are finite doubles, on both sides of an overflow: times 1000 for micrometres,
    // 1e305 becomes 1e308 and still fits, while 1e308 becomes infinite. Both must end in the same
    // refusal.
    const struct {
        const char* name;
        std::vector<std::string> reading;
        const char* message;
    } cases[] = {
        {"E 1e305", {"--go-pitch", "1e305"}, "螺通规：请输入实测值"},
        {"E -1e305", {"--go-pitch", "-1e305"}, "螺通规：请输入实测值"},
        {"E 1e308", {"--notgo-pitch", "1e308"}, "螺止规：请输入实测值"},
        {"E -1e308", {"--notgo-pitch", "-1e308"}, "螺止规：请输入实测值"},
        {"M 1e305", {"--go-m", "1e305"}, "螺通规：请输入实测值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"--diameter", "10", "--pitch", "1.5", "--wire", "0.866"};
        arguments.insert(arguments.end(), c.reading.begin(), c.reading.end());
        arguments.insert(arguments.end(), {"--diagram", "-"});
        const ProgramRun program = runThreadSheet(arguments);
        EXPECT_EQ(program.status, 1);
        // Compares the whole error output, so a second message or a warning beside the refusal
        // fails the test too.
        EXPECT_EQ(program.err, std::string("thread-sheet: ") + c.message + "\n");
        EXPECT_EQ(program.out, "");
    }
}

TEST_F(Diagram, RefusalsWriteNoFileAndKeepAnOldOne) {
    const std::filesystem::path svg = m_folder / "old.svg";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program runs.
    std::ofstream(svg) << "old";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    // The exit status separates the causes: 1 for inputs that cannot be calculated or judged, 2
    // for options that exclude each other. In the last case one unfitting reading, 10.3430 on an
    // M24 thread, is enough to refuse the run although a NOT GO reading is given as well.
    const Case cases[] = {
        {"stopped run", {"--diameter", "30", "--pitch", "1", "--grade", "8"}, 1, "螺纹无参数"},
        {"with --format",
         {"--diameter", "10", "--pitch", "1.5", "--format", "json"},
         2,
         "--diagram 只写公差带图，不能与 --format 同用"},
        {"with --batch", {"--batch", "-"}, 2, "--batch 从文件读取输入，不能与 --diagram 同用"},
        {"a reading with a comma",
         {"--diameter", "10", "--pitch", "1.5", "--wire", "0.866", "--go-m", "10,3430"},
         1,
         "thread-sheet: 螺通规：小数点请用“.”\n"},
        {"a reading of another thread",
         {"--diameter", "24", "--pitch", "3", "--wire", "1.732", "--go-m", "10.3430",
          "--notgo-pitch", "22.3"},
         1,
         "thread-sheet: 螺通规：读数与 M24×3-6H 不符，请检查螺纹或读数\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--diagram", svg.string()});
        const ProgramRun program = runThreadSheet(arguments);
        EXPECT_EQ(program.status, c.status);
        EXPECT_NE(program.err.find(c.message), std::string::npos) << program.err;
        // Checked after each case, so a target that was emptied or replaced before the refusal
        // shows up under that case's name.
        EXPECT_EQ(readFile(svg), "old");
    }
    // The folder "no" does not exist, and the count below also proves that the program did not
    // create it. A failed write has its own status, 4.
    const ProgramRun missingFolder = runThreadSheet(
        {"--diameter", "10", "--pitch", "1.5", "--diagram", (m_folder / "no/such.svg").string()});
    EXPECT_EQ(missingFolder.status, 4);
    EXPECT_NE(missingFolder.err.find("：目录不存在"), std::string::npos) << missingFolder.err;
    // Nothing but the old file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder),
                            std::filesystem::directory_iterator()),
              1);
}

// The file is replaced through a temporary file beside it: whatever the target's name, and
// keeping what the target's owner set, as an editor's save does.
TEST_F(Diagram, ReplacedFilesKeepTheirPermissionsAndAnyNameFits) {
    // 255 bytes, the longest name a folder takes: a temporary name made longer than the target's
    // would not fit.
    const std::string longest = std::string(251, 'z') + ".svg";
    struct Case {
        const char* name;
        std::string file;
        std::optional<mode_t> existing; // the permissions of a file already there
        mode_t expected;
    };
    // Under the mask 027 a new file gets 0666 less 027, which is 0640. The kept modes have bits
    // this mask would strip, 0741 to 0740 and 0604 to 0600, so they survive only if the program
    // sets them explicitly.
    const Case cases[] = {
        {"new file", "new.svg", std::nullopt, 0640},
        {"replaced file", "kept.svg", 0741, 0741},
        {"new file, longest name", longest, std::nullopt, 0640},
        {"replaced file, longest name", longest, 0604, 0604},
    };
    // The child inherits the mask: a new file gets 0666 less it.
    const mode_t mask = ::umask(027);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path svg = m_folder / c.file;
        std::filesystem::remove(svg);
        if (c.existing) {
            std::ofstream(svg) << "old";
            // chmod is not subject to the mask, unlike the creation of the file just above, so the
            // old file gets exactly these permissions.
            ASSERT_EQ(::chmod(svg.c_str(), *c.existing), 0);
        }
        const ProgramRun program =
            runThreadSheet({"--diameter", "10", "--pitch", "1.5", "--diagram", svg.string()});
        EXPECT_EQ(program.status, 0) << program.err;
        EXPECT_EQ(readFile(svg).rfind("<?xml", 0), 0u);
        struct stat written {};
        ASSERT_EQ(::stat(svg.c_str(), &written), 0);
        // The bit mask drops the file type from st_mode and leaves the permission bits together
        // with set-user-ID, set-group-ID and sticky.
        EXPECT_EQ(written.st_mode & 07777, c.expected);
        // Only the picture is left in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder),
                                std::filesystem::directory_iterator()),
                  1);
        // Removed again because the next case uses another name and expects to find a single entry
        // in the folder.
        std::filesystem::remove(svg);
    }
    ::umask(mask);
}

// The target is a folder with something in it, so a program that cleared the way before writing
// would be caught by the missing inner folder.
TEST_F(Diagram, AFolderInTheWayIsNamedAndKept) {
    const std::filesystem::path folder = m_folder / "pictures";
    std::filesystem::create_directories(folder / "inside");
    const ProgramRun program =
        runThreadSheet({"--diameter", "10", "--pitch", "1.5", "--diagram", folder.string()});
    EXPECT_EQ(program.status, 4);
    // The message must give the path as the user typed it and the reason, that it is a directory.
    EXPECT_EQ(program.err, "thread-sheet: 无法写入文件 " + folder.string() + "：是一个目录\n");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace threadsheet::test
