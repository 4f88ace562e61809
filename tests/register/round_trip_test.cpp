// A register's CSV export imported into an empty register gives it back byte for byte: each row
// keeps the judgement it carries (made under standards, a budget, another wire or rule), which
// the register could not make again from the readings, and the import refuses a row whose
// judgement the core does not find in its readings.

#include "register_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace threadregister::test {
namespace {

using Json = nlohmann::ordered_json;

class RoundTrip : public RegisterTest {
protected:
    ProgramRun mustRun(const std::vector<std::string>& arguments) {
        ProgramRun run = runRegister(arguments);
        EXPECT_EQ(run.status, 0) << arguments[0] << ": " << run.err;
        return run;
    }
    void inspect(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "inspect");
        mustRun(arguments);
    }
    std::string writeFile(const std::string& name, const std::string& content) {
        const std::string path = folder.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // The standards of the lab: wires certified under the measuring force and at zero force, and
    // the length measuring machine.
    void addStandards() {
        mustRun({"standard", "add",          "--id",         "W-0866-01",  "--kind",
                 "wire",     "--nominal",    "0.866",        "--diameter", "0.8661",
                 "--u",      "0.0005",       "--convention", "functional", "--certificate",
                 "C-123",    "--calibrated", "2026-06-01",   "--due",      "2027-06-01"});
        mustRun({"standard",     "add",        "--id",       "W-0866-02", "--kind",        "wire",
                 "--nominal",    "0.866",      "--diameter", "0.8657",    "--u",           "0.0005",
                 "--convention", "zero-force", "--force",    "1.5",       "--certificate", "C-124",
                 "--calibrated", "2026-06-01", "--due",      "2027-06-01"});
        mustRun({"standard", "add", "--id", "LMM-01", "--kind", "instrument", "--u", "0.0006",
                 "--resolution", "0.0001", "--certificate", "C-9", "--calibrated", "2025-12-01",
                 "--due", "2027-12-01"});
    }
    void addGauge(const std::string& id, const std::string& kind) {
        mustRun({"add", "--id", id, "--diameter", "10", "--pitch", "1.5", "--gauge", kind, "--wire",
                 "0.866"});
    }
    // The file imported into a new register on the same database: the import's run, and the
    // new register's export after it.
    struct Imported {
        ProgramRun run;
        std::string exported;
    };
    Imported importElsewhere(const std::string& file, const std::vector<std::string>& more = {}) {
        const TemporaryFolder otherFolder;
        const Location other = freshRegister(otherFolder, backend());
        std::vector<std::string> arguments{"register", "import", file, "--register", other.target};
        arguments.insert(arguments.end(), more.begin(), more.end());
        Imported imported{runThreadSheet(arguments), {}};
        imported.exported =
            runThreadSheet({"register", "export", "--format", "csv", "--register", other.target})
                .out;
        return imported;
    }
};

const std::string kReadings = "10.3430;10.3425;10.3428";

TEST_P(RoundTrip, ExportImportExportGivesTheSameFile) {
    addStandards();
    addGauge("G-1", "GO");
    addGauge("N-1", "NOT GO");
    addGauge("P-1", "GO");
    addGauge("never inspected", "GO");
    mustRun({"lab", "set", "--name", "某市计量检定站", "--prefix", "TC"});
    const std::vector<std::vector<std::string>> inspections = {
        // 1: a functional wire and a budget, guarded: not proven, by E over the certified wire.
        {"--id", "G-1", "--m", kReadings, "--date", "2026-12-01", "--standards", "W-0866-01,LMM-01",
         "--pitch-u", "0.002", "--half-angle-u", "5", "--temperature", "20.5", "--temperature-u",
         "0.3", "--inspector", "张三"},
        // 2: wires certified at zero force, whose A2 moves E the other way.
        {"--id", "G-1", "--m", kReadings, "--date", "2026-12-02", "--standards",
         "W-0866-02,LMM-01"},
        // 3: a wire diameter and an instrument's U of the inspection's own.
        {"--id", "G-1", "--m", kReadings, "--date", "2026-12-03", "--wire-diameter", "0.8662",
         "--instrument-u", "0.0006"},
        // 4: the user's U under the non-binary rule.
        {"--id", "G-1", "--m", kReadings, "--date", "2026-12-04", "--uncertainty", "0.0007",
         "--decision", "non-binary"},
        // 5: corrects record 4 by pitch diameters under a budget.
        {"--id", "G-1", "--pitch-diameter", "9.0400;9.0402", "--date", "2026-12-04",
         "--instrument-u", "0.0006", "--supersedes", "4", "--note", "更正：读数抄错"},
        // 6: a NOT GO gauge without any setup, later retired.
        {"--id", "N-1", "--m", "10.1000", "--date", "2026-11-01"},
        // 7: plain pitch diameters, and a guard of the user's U.
        {"--id", "P-1", "--pitch-diameter", "9.0300", "--date", "2026-10-01"},
        {"--id", "P-1", "--pitch-diameter", "9.0433", "--date", "2026-10-02", "--uncertainty",
         "0.0005"},
    };
    for (const auto& arguments : inspections)
        inspect(arguments);
    mustRun({"retire", "--id", "N-1", "--reason", "磨损报废", "--date", "2026-11-15"});
    const Json history =
        Json::parse(mustRun({"history", "--id", "G-1", "--format", "json"}).out)["inspections"];
    ASSERT_EQ(history.size(), 5u);
    // The judgements that the nominal wire alone would not give.
    EXPECT_EQ(history[0]["verdict_code"], "not_proven_upper");
    EXPECT_EQ(history[2]["decision_rule_code"], "guarded");
    EXPECT_EQ(history[3]["decision_rule_code"], "non-binary");
    const std::string certificate = history[0]["certificate_number"];
    mustRun({"approve", "--certificate", certificate, "--by", "李四", "--date", "2026-12-05"});

    const std::string exported = mustRun({"export", "--format", "csv"}).out;
    const std::string file = writeFile("export.csv", exported);
    const Imported imported = importElsewhere(file);
    ASSERT_EQ(imported.run.status, 0) << imported.run.err;
    EXPECT_EQ(imported.exported, exported);

    // The same file again into the register it came from finds every record there.
    const auto again = mustRun({"import", file, "--format", "json"});
    EXPECT_EQ(Json::parse(again.out)["already_present"], inspections.size());
    EXPECT_EQ(Json::parse(again.out)["inspections"], 0);
    EXPECT_EQ(mustRun({"export", "--format", "csv"}).out, exported);
}

// An export's row, with one cell or several changed: each refused with its column and why, and
// nothing imported.
TEST_P(RoundTrip, ImportRefusesAJudgementTheReadingsDoNotGive) {
    addStandards();
    addGauge("G-1", "GO");
    addGauge("P-1", "GO");
    inspect({"--id", "G-1", "--m", kReadings, "--date", "2026-12-01", "--standards",
             "W-0866-01,LMM-01", "--pitch-u", "0.002"});
    inspect({"--id", "P-1", "--pitch-diameter", "9.0400;9.0402", "--date", "2026-12-02",
             "--instrument-u", "0.0006"});
    const std::string exported = mustRun({"export", "--format", "csv"}).out;
    // The derived cells of the two rows, from verdict to m_limit_wear, as the export wrote them.
    const std::string m = ",not_proven_upper,guarded,0.0039,9.0419;9.0414;9.0417,9.0435,9.0325,"
                          "9.0205,10.3446,10.3336,10.3216,";
    const std::string e = ",new,guarded,0.0007,9.0400;9.0402,9.0435,9.0325,9.0205,,,,";
    ASSERT_NE(exported.find(m), std::string::npos) << exported;
    ASSERT_NE(exported.find(e), std::string::npos) << exported;

    struct Case {
        const char* name;
        std::string from; // a part of the export
        std::string to;   // what takes its place
        std::string message;
    };
    const Case cases[] = {
        {"verdict-changed", m, ",new" + m.substr(m.find(",guarded")),
         "列 verdict：按读数、界限和判定规则，结论应为“未能证实合格（接近上限）”"},
        {"unknown-verdict", m, ",good" + m.substr(m.find(",guarded")),
         "列 verdict：判定结果“good”无法识别"},
        {"rule-changed", ",guarded,0.0039,", ",non-binary,0.0039,",
         "列 verdict：按读数、界限和判定规则，结论应为“有条件合格（接近上限）”"},
        {"simple-with-a-u", ",guarded,0.0039,", ",simple,0.0039,",
         "列 decision_u：判定规则的 U 应为大于 0、不超过 0.1 的四位小数"},
        {"u-no-longer-gives-the-verdict", ",guarded,0.0039,", ",guarded,0.0010,",
         "列 verdict：按读数、界限和判定规则，结论应为“新规合格”"},
        {"u-not-as-written", ",guarded,0.0039,", ",guarded,0.00390,", "列 decision_u："},
        {"one-e-changed", "9.0419;9.0414;9.0417", "9.0419;9.0424;9.0417",
         "列 pitch_diameters：各读数的中径相对按名义三针计算的中径偏移不同"},
        {"e-not-four-decimals", "9.0419;9.0414;9.0417", "9.0419;9.0414;9.04170",
         "列 pitch_diameters：中径应为四位小数的数字"},
        {"one-e-too-few", "9.0419;9.0414;9.0417", "9.0419;9.0414",
         "列 pitch_diameters：每个读数应有一个中径，共 3 个"},
        // Every E and M limit moved alike by 0.05 mm, beyond what a wire within 0.01 mm of the
        // nominal one and A2 can move them (0.0003 of it the certified wire's own).
        {"offset-beyond-any-setup",
         "9.0419;9.0414;9.0417,9.0435,9.0325,9.0205,10.3446,10.3336,10.3216",
         "9.0919;9.0914;9.0917,9.0435,9.0325,9.0205,10.2946,10.2836,10.2716",
         "列 pitch_diameters：中径相对按名义三针计算的值偏移 0.0497 毫米，超出所用三针和测力可能"
         "造成的 -0.0300 至 0.0410 毫米"},
        {"pitch-diameter-not-its-own-e", ",9.0400;9.0402,9.0435", ",9.0400;9.0403,9.0435",
         "列 pitch_diameters：第 2 个中径应为 9.0402"},
        {"e-limit-changed", ";9.0417,9.0435,", ";9.0417,9.0440,",
         "列 limit_max：按该量规的螺纹，界限应为 9.0435"},
        {"m-limit-changed", ",10.3446,10.3336,", ",10.3456,10.3336,",
         "列 m_limit_max：M值界限相对名义三针的偏移与中径的偏移不一致"},
        // A record by M without M limits, as registers before them kept one: its E are checked
        // as any, and its verdict is theirs against the E limits.
        {"no-m-limits-verdict-changed", m,
         ",new,guarded,0.0039,9.0419;9.0414;9.0417,9.0435,9.0325,9.0205,,,,",
         "列 verdict：按读数、界限和判定规则，结论应为“未能证实合格（接近上限）”"},
        {"no-m-limits-offset-beyond-any-setup", m,
         ",new,guarded,0.0039,9.0919;9.0914;9.0917,9.0435,9.0325,9.0205,,,,",
         "列 pitch_diameters：中径相对按名义三针计算的值偏移 0.0497 毫米"},
        {"one-m-limit-missing", ",10.3446,10.3336,10.3216,", ",10.3446,,10.3216,",
         "列 m_limit_min：有判定结果（verdict）的行须给出此列"},
        {"m-limits-on-pitch-diameters", e, e.substr(0, e.size() - 4) + ",1,,,",
         "列 m_limit_max：由中径检验的记录没有M值界限"},
        {"verdict-without-pitch-diameters", "0.0039,9.0419;9.0414;9.0417,", "0.0039,,",
         "列 pitch_diameters：有判定结果（verdict）的行须给出此列"},
        {"verdict-without-rule", ",guarded,0.0039,", ",,0.0039,",
         "列 decision_rule：有判定结果（verdict）的行须给出此列"},
        {"unknown-rule", ",guarded,0.0039,", ",strict,0.0039,",
         "列 decision_rule：判定规则应为 simple、guarded 或 non-binary"},
        {"certificate-verdict-differs", R"(""verdict"":""not_proven_upper"")",
         R"(""verdict"":""new"")", "列 certificate：证书与检验记录不符：结论"},
        {"certificate-e-differs", R"(""pitch_diameter"":""9.0414"")",
         R"(""pitch_diameter"":""9.0415"")", "列 certificate：证书与检验记录不符：读数或中径"},
    };
    for (const Case& c : cases) {
        std::string tampered = exported;
        const std::size_t at = tampered.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.name;
        ASSERT_EQ(tampered.find(c.from, at + 1), std::string::npos) << c.name << ": not unique";
        tampered.replace(at, c.from.size(), c.to);
        const Imported imported = importElsewhere(writeFile("tampered.csv", tampered));
        EXPECT_EQ(imported.run.status, 1) << c.name << ": " << imported.run.err;
        EXPECT_NE(imported.run.err.find(c.message), std::string::npos)
            << c.name << ": " << imported.run.err;
        EXPECT_EQ(imported.exported, exported.substr(0, exported.find('\n') + 1)) << c.name;
    }

    // Today's captions in place of the codes, as the history's CSV writes them, give the same.
    std::string captions = exported;
    captions.replace(captions.find(m), m.size(),
                     ",未能证实合格（接近上限）,保护带判定 U=0.0039" + m.substr(m.find(",0.0039")));
    const Imported imported = importElsewhere(writeFile("captions.csv", captions));
    ASSERT_EQ(imported.run.status, 0) << imported.run.err;
    EXPECT_EQ(imported.exported, exported);
}

// A file without the derived columns, as people write one, is judged by the register, and a
// derived cell without a verdict is left to it too.
TEST_P(RoundTrip, RowsWithoutAVerdictAreJudgedAsBefore) {
    const std::string file =
        writeFile("plain.csv", "id,diameter,pitch,grade,position,gauge,wire,date,m,pitch_diameter,"
                               "uncertainty,verdict,pitch_diameters\n"
                               "G-1,10,1.5,6,H,GO,0.866,2026-12-01,10.3430,,0.0010,,1.0000\n"
                               "G-1,10,1.5,6,H,GO,0.866,2026-12-02,,9.0300,,,\n");
    const ProgramRun run = mustRun({"import", file});
    const Json history =
        Json::parse(mustRun({"history", "--id", "G-1", "--format", "json"}).out)["inspections"];
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]["pitch_diameters"], Json::array({"9.0422"}));
    EXPECT_EQ(history[0]["decision_rule_code"], "guarded");
    EXPECT_EQ(history[0]["verdict_code"], "new");
    EXPECT_EQ(history[1]["verdict_code"], "worn_usable");
}

REGISTER_TEST_ON_BOTH_DATABASES(RoundTrip);

} // namespace
} // namespace threadregister::test
