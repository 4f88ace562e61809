// Certificates from the register, end to end through thread-sheet register on both databases: the
// lab's identity as a history of settings, certificate numbers by prefix and year (also with many
// stations saving at once), reference standards that give the budget's inputs and flag their due
// date, the approval, and the stored content that a reprint shows unchanged.

#include "register_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sys/wait.h>

namespace threadregister::test {
namespace {

using Json = nlohmann::ordered_json;

// The numbers expected below carry the current year, so it is taken from today() instead of being
// written out.
const std::string kYear = std::to_string(today().year);

// Every test starts from a register that holds the gauge G-1 and no lab, standard or inspection.
// The helpers run the program as a user would and hand back its JSON, while a few tests also open
// the register directly to see what was stored.
class Certificates : public RegisterTest {
protected:
    // The base class sets up first, then G-1 is added. The assertion is fatal, so a failed add
    // ends the test here and its body does not run against a register without the gauge.
    void SetUp() override {
        RegisterTest::SetUp();
        ASSERT_EQ(runRegister({"add", "--id", "G-1", "--diameter", "10", "--pitch", "1.5",
                               "--gauge", "GO", "--wire", "0.866"})
                      .status,
                  0);
    }
    // A failing run is recorded but does not stop the test, so callers that parse the output have
    // to check the status themselves or accept that parsing throws.
    ProgramRun mustRun(std::vector<std::string> arguments) {
        auto run = runRegister(std::move(arguments));
        EXPECT_EQ(run.status, 0) << run.err;
        return run;
    }
    // The wire is stored before the instrument, which makes them records 1 and 2 of the standards.
    // Only the instrument's due date can be chosen: a date in the past gives one overdue standard
    // beside one that is still valid.
    void addStandards(const std::string& instrumentDue = "2027-12-01") {
        mustRun({"standard", "add",          "--id",         "W-0866-01",  "--kind",
                 "wire",     "--nominal",    "0.866",        "--diameter", "0.8661",
                 "--u",      "0.0005",       "--convention", "functional", "--certificate",
                 "C-123",    "--calibrated", "2026-06-01",   "--due",      "2027-06-01"});
        mustRun({"standard", "add", "--id", "LMM-01", "--kind", "instrument", "--u", "0.0006",
                 "--resolution", "0.0001", "--certificate", "C-9", "--calibrated", "2025-12-01",
                 "--due", instrumentDue});
    }
    // inspect --format json with the readings of worked example 1, and the given options.
    Json inspect(std::vector<std::string> more, ProgramRun* run = nullptr) {
        // The three readings travel as one argument, separated by semicolons.
        std::vector<std::string> arguments{
            "inspect", "--id", "G-1", "--m", "10.3430;10.3425;10.3428", "--format", "json"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        ProgramRun done = runRegister(arguments);
        // The run is handed over before its status is checked, so a caller can read the messages
        // on the error stream whether or not the inspection was saved.
        if (run)
            *run = done;
        EXPECT_EQ(done.status, 0) << done.err;
        // After a failure the result is a null value. Parsing would throw on output that is not
        // JSON and hide the failure just recorded.
        return done.status == 0 ? Json::parse(done.out) : Json();
    }
    // Reads a stored certificate back by its number, the way a reprint does, so the tests compare
    // what was kept and not what the save answered.
    Json certificate(const std::string& number) {
        const auto run = mustRun({"certificate", "--number", number, "--format", "json"});
        return run.status == 0 ? Json::parse(run.out) : Json();
    }
};

// The budget's other inputs of worked example 1: pitch, half angle and temperature.
const std::vector<std::string> kExampleOne = {"--pitch-u",     "0.002", "--half-angle-u",  "5",
                                              "--temperature", "20.5",  "--temperature-u", "0.3"};

// The inspections are counted through the whole test: two without a number, three numbered one by
// one, then two saved by one command. The record numbers and history positions checked later rest
// on this order, so an inspection added in between shifts them.
TEST_P(Certificates, NumbersFollowTheLabInForceAndTheYear) {
    // No lab, and a lab without a prefix: the in-house record, with no number.
    EXPECT_EQ(inspect({})["certificate_number"], nullptr);
    mustRun({"lab", "set", "--name", "计量站"});
    EXPECT_EQ(inspect({})["certificate_number"], nullptr);
    // From here on the lab has a prefix. The two earlier records used up no number, so the first
    // certificate is 0001 although it belongs to the third inspection.
    mustRun({"lab", "set", "--name", "某市计量检定站", "--address", "某路 1 号", "--prefix", "TC"});
    EXPECT_EQ(inspect({})["certificate_number"], "TC-" + kYear + "-0001");
    EXPECT_EQ(inspect({})["certificate_number"], "TC-" + kYear + "-0002");
    // The sequence is the year's, whatever the prefix: no number is given twice.
    mustRun({"lab", "set", "--name", "新名称", "--prefix", "QA"});
    // The prefix changes from TC to QA but the count goes on from 0002 to 0003. The answer is kept
    // to be compared with the history further down.
    const Json third = inspect({});
    EXPECT_EQ(third["certificate_number"], "QA-" + kYear + "-0003");
    const Json shown = Json::parse(mustRun({"lab", "show", "--format", "json"}).out);
    EXPECT_EQ(shown["name"], "新名称");
    // Three settings have been made so far, each adding a version instead of replacing the one
    // before.
    EXPECT_EQ(shown["version"], 3);
    // Each certificate keeps the lab of its save; its record is the inspection's.
    const Json first = certificate("TC-" + kYear + "-0001");
    EXPECT_EQ(first["content"]["lab"]["name"], "某市计量检定站");
    EXPECT_EQ(first["content"]["lab"]["address"], "某路 1 号");
    // Records without a certificate number are counted too: two of them came before this one.
    EXPECT_EQ(first["record"], 3);
    EXPECT_EQ(certificate("QA-" + kYear + "-0003")["content"]["lab"]["name"], "新名称");
    // Inspections saved together each get a number of their own.
    const Json together =
        Json::parse(mustRun({"inspect", "--id", "G-1", "--pitch-diameter", "9.0400", "--format",
                             "json", "--and", "--id", "G-1", "--pitch-diameter", "9.0410"})
                        .out);
    // Fatal, because the next lines index both elements. One command with --and answers with an
    // array, in the order the inspections were given.
    ASSERT_EQ(together.size(), 2u) << together.dump();
    EXPECT_EQ(together[0]["certificate_number"], "QA-" + kYear + "-0004");
    EXPECT_EQ(together[1]["certificate_number"], "QA-" + kYear + "-0005");
    // History shows the numbers it saved, and none for the records without one.
    const Json history =
        Json::parse(mustRun({"history", "--id", "G-1", "--format", "json"}).out)["inspections"];
    // Two records without a number, three saved singly and two saved together make seven. They are
    // listed oldest first, so index 4 is the fifth save, the one numbered 0003, and index 6 is the
    // last.
    ASSERT_EQ(history.size(), 7u);
    EXPECT_EQ(history[0]["certificate_number"], nullptr);
    EXPECT_EQ(history[4]["certificate_number"], third["certificate_number"]);
    EXPECT_EQ(history[6]["certificate_number"], together[1]["certificate_number"]);
}

// Each save is a process of its own, so the numbers can be kept apart only by the database and not
// by anything held in memory.
TEST_P(Certificates, StationsSavingAtOnceGetDistinctNumbers) {
    mustRun({"lab", "set", "--name", "计量站", "--prefix", "TC"});
    constexpr int kWriters = 2;
    constexpr int kSavesEach = 8;
    std::vector<int> pids;
    // All sixteen processes are started before the first is waited for, which lets their saves
    // overlap. Waiting inside this loop would run them one after another and test nothing about
    // simultaneous saves.
    for (int save = 0; save < kSavesEach; ++save) {
        for (int writer = 0; writer < kWriters; ++writer)
            pids.push_back(startThreadSheet(
                registerArguments({"inspect", "--id", "G-1", "--pitch-diameter", "9.0400",
                                   "--inspector", "station " + std::to_string(writer)})));
    }
    for (int pid : pids) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The exit code has a meaning only if the process ended by itself, hence WIFEXITED first.
        // A process killed by a signal fails here as well.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // A set drops duplicates, so it reaches sixteen entries only if no number was given twice.
    std::set<std::string> numbers;
    for (const auto& record : openRegister()->history("G-1")) {
        ASSERT_TRUE(record.certificateNumber) << record.number;
        numbers.insert(*record.certificateNumber);
    }
    ASSERT_EQ(numbers.size(), std::size_t{kWriters * kSavesEach});
    // One sequence without a gap: the first and the last.
    EXPECT_EQ(*numbers.begin(), "TC-" + kYear + "-0001");
    // The set is ordered as text, which agrees with the order of the numbers because they are
    // padded to four digits. Sixteen different numbers running from 0001 to 0016 leave no room for
    // a gap.
    EXPECT_EQ(*numbers.rbegin(), "TC-" + kYear + "-0016");
}

// The same readings are inspected three times: with figures taken from the standards, with the
// same figures typed as options, and with one figure overridden. The first two must agree, and the
// third must differ and say why.
TEST_P(Certificates, StandardsGiveTheBudgetAndTheCommandLineOverridesThem) {
    mustRun({"lab", "set", "--name", "计量站", "--prefix", "TC"});
    addStandards();
    auto fromStandards = kExampleOne;
    // The blank after the comma is deliberate: the names are still found, and they come back
    // without it.
    fromStandards.insert(fromStandards.end(), {"--standards", "W-0866-01, LMM-01"});
    const Json taken = inspect(fromStandards);
    // Worked example 1: U 0.0039 from the wire's certified size and U, the instrument's U and
    // resolution.
    EXPECT_EQ(taken["decision_rule"], "保护带判定 U=0.0039");
    // Two plain strings in braces make a JSON array, not an object, so this compares the order as
    // well: the standards stay as they were named.
    EXPECT_EQ(taken["standards"], (Json{"W-0866-01", "LMM-01"}));
    // Not proven conformant under the guard: a reject, so the gauge is 不合格 until dealt with.
    EXPECT_EQ(taken["verdict"], "未能证实合格（接近上限）");
    const Json listed = Json::parse(mustRun({"list", "--format", "json"}).out);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["status"], "不合格");
    // The certified size, both uncertainties and the resolution are those of addStandards, now
    // typed by hand. Equal results show that a standard supplies the budget's inputs and changes
    // nothing else in the result.
    auto typed = kExampleOne;
    typed.insert(typed.end(), {"--wire-diameter", "0.8661", "--wire-u", "0.0005", "--instrument-u",
                               "0.0006", "--resolution", "0.0001"});
    const Json same = inspect(typed);
    EXPECT_EQ(same["decision_rule"], taken["decision_rule"]);
    EXPECT_EQ(same["pitch_diameters"], taken["pitch_diameters"]);

    const Json content = certificate(taken["certificate_number"])["content"];
    EXPECT_EQ(content["results"]["wire_diameter"], "0.8661");
    // With k 2.00 and u_c 1.9171 µm the product is 3.8342 µm, or 0.0038342 mm. It is given as
    // 0.0039, so U is rounded up at the fourth decimal, not to the nearest.
    EXPECT_EQ(content["results"]["U"], "0.0039");
    EXPECT_EQ(content["results"]["k"], "2.00");
    EXPECT_EQ(content["results"]["u_c_um"], "1.9171");
    ASSERT_EQ(content["standards"].size(), 2u);
    EXPECT_EQ(content["standards"][0]["certificate"], "C-123");
    EXPECT_EQ(content["standards"][0]["diameter"], "0.8661");
    EXPECT_EQ(content["standards"][1]["due"], "2027-12-01");
    // With nothing to remark the notes are an empty array, not null or absent.
    EXPECT_EQ(content["notes"], Json::array());

    // An option given over a standard's value wins, and the certificate says which.
    auto overriding = fromStandards;
    // The wire's U goes from the standard's 0.0005 to 0.0010, so U must move away from 0.0039. The
    // simple decision is chosen in the same save, and the budget is expected on the certificate
    // all the same.
    overriding.insert(overriding.end(), {"--wire-u", "0.0010", "--decision", "simple"});
    const Json over = inspect(overriding);
    EXPECT_EQ(over["decision_rule"], "简单判定");
    const Json overContent = certificate(over["certificate_number"])["content"];
    // Only the overridden option is noted. The values still taken from the standards and the
    // chosen decision rule add no note.
    EXPECT_EQ(overContent["notes"], (Json{"--wire-u 由检验时给出，未用测量标准的值"}));
    EXPECT_NE(overContent["results"]["U"], "0.0039");
}

// First the overdue standard only gives a notice and the certificate is issued. Then the lab's
// setting turns the same notice into a refusal.
TEST_P(Certificates, OverdueStandardIsSaidAndRefusedWhereTheLabSaysSo) {
    mustRun({"lab", "set", "--name", "计量站", "--prefix", "TC"});
    addStandards("2026-11-30");
    const std::string notice = "测量标准 LMM-01 已于 2026-11-30 到期";
    ProgramRun run;
    // Valid up to and including its due date.
    inspect({"--standards", "LMM-01", "--date", "2026-11-30"}, &run);
    // On the due date itself there is no notice at all, so the comparison with the due date must
    // not count that day as overdue.
    EXPECT_EQ(run.err, "");
    // The instrument is named first here, which is why it is standards[0] below. The notice goes
    // to the error stream and is also kept in the certificate's notes. The wire is still valid and
    // adds none.
    const Json saved = inspect({"--standards", "LMM-01,W-0866-01"}, &run);
    EXPECT_NE(run.err.find(notice), std::string::npos) << run.err;
    const Json content = certificate(saved["certificate_number"])["content"];
    EXPECT_EQ(content["notes"], (Json{notice}));
    EXPECT_EQ(content["standards"][0]["overdue"], true);

    mustRun({"lab", "set", "--name", "计量站", "--prefix", "TC", "--refuse-overdue-standards"});
    // The history is counted before and after, since a refusal that came too late could already
    // have stored the inspection.
    const auto before = openRegister()->history("G-1").size();
    run = runRegister({"inspect", "--id", "G-1", "--m", "10.3430", "--standards", "LMM-01"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(notice + "，本实验室设置超期标准不得出证"), std::string::npos)
        << run.err;
    // The register is opened afresh for the count, so it shows what the database holds.
    EXPECT_EQ(openRegister()->history("G-1").size(), before);
    // The refused save took no number: the next one follows on.
    EXPECT_EQ(inspect({"--standards", "W-0866-01"})["certificate_number"], "TC-" + kYear + "-0003");
}

// The refusals come first, while the certificate is still unapproved. After the real approval a
// second attempt would be refused for that reason alone and would hide what each case is about.
TEST_P(Certificates, ApprovalIsAddedOnceToANumberedCertificate) {
    mustRun({"lab", "set", "--name", "计量站", "--prefix", "TC"});
    const std::string number = inspect({"--date", "2026-12-20"})["certificate_number"];
    Json answer = certificate(number);
    EXPECT_EQ(answer["number"], number);
    EXPECT_EQ(answer["approval"], nullptr);
    EXPECT_EQ(answer["content"]["number"], number);
    // Kept as text, so the later comparison also notices a changed order of the keys, which
    // ordered_json preserves.
    const std::string content = answer["content"].dump();

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // The dates lie just outside what is allowed: the calibration is of 2026-12-20 and the
    // approval of the day before is refused. A blank name counts as no approver. The last case is
    // a plain reading of an unknown number, which gets the same message as approving it.
    const Case refused[] = {
        {"unknown",
         {"approve", "--certificate", "TC-1999-0001", "--by", "李四"},
         1,
         "台账中没有编号为 TC-1999-0001 的证书"},
        {"no-approver", {"approve", "--certificate", number, "--by", " "}, 2, "--by：请给出批准人"},
        {"before-calibration",
         {"approve", "--certificate", number, "--by", "李四", "--date", "2026-12-19"},
         2,
         "--date：批准日期不能早于校准日期 2026-12-20"},
        {"future",
         {"approve", "--certificate", number, "--by", "李四", "--date", "2099-01-01"},
         2,
         "--date：日期不能晚于今天"},
        {"no-certificate",
         {"certificate", "--number", "TC-1999-0001"},
         1,
         "台账中没有编号为 TC-1999-0001 的证书"},
    };
    for (const Case& c : refused) {
        const auto run = runRegister(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
    // None of the refused approvals may have left a trace, or the valid one below would meet an
    // approval already there.
    EXPECT_EQ(certificate(number)["approval"], nullptr);

    mustRun({"approve", "--certificate", number, "--by", "李四", "--date", "2026-12-21"});
    answer = certificate(number);
    // Braces holding pairs that each start with a string make a JSON object, unlike the lists of
    // plain strings elsewhere in this file.
    EXPECT_EQ(answer["approval"], (Json{{"by", "李四"}, {"date", "2026-12-21"}}));
    // The content is what the save stored, approval or not.
    EXPECT_EQ(answer["content"].dump(), content);
    // The second approval comes from someone else and has no date, yet the answer names the first
    // approver and the first date: an approval is neither replaced nor added to.
    const auto again = runRegister({"approve", "--certificate", number, "--by", "王五"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("已于 2026-12-21 由 李四 批准"), std::string::npos) << again.err;
}

// Every case differs from a valid command in one respect, so the message it gets can come only
// from that. The bases below hold the valid parts.
TEST_P(Certificates, RefusedInputsNameTheirOptionAndStoreNothing) {
    // The two standards are needed by the cases that recalibrate W-0866-01 or inspect with it or
    // LMM-01. Without them those commands would be refused as naming an unknown standard.
    addStandards();
    // Deliberately incomplete: the sizes, the convention and the uncertainty are left out so that
    // each case can supply them all, or all but one.
    const std::vector<std::string> wire = {
        "standard",      "add", "--id",         "W-2",        "--kind", "wire",
        "--certificate", "C-1", "--calibrated", "2026-06-01", "--due",  "2027-06-01"};
    // Both lists are taken by value, so extending the base leaves the shared one as it was for the
    // next case.
    const auto with = [](std::vector<std::string> base, std::vector<std::string> more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    const std::vector<std::string> fullWire = {"--nominal", "0.866",        "--diameter",
                                               "0.8661",    "--convention", "functional",
                                               "--u",       "0.0005"};
    const std::vector<std::string> inspectM = {"inspect", "--id", "G-1", "--m", "10.3430"};
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        // Status 2 is for a command that is wrong in itself, such as a missing option or a value
        // out of range. Status 1 is for a well-formed command that the register's contents refuse,
        // as with an unknown standard or a calibration no later than the stored one.
        int status;
        std::string message;
    };
    // The sizes show the limits at work: 0.9 lies 0.034 from the nominal 0.866, beyond the 0.01
    // allowed, while the valid 0.8661 lies 0.0001 from it. Naming LMM-01 twice counts as two
    // instruments, and a list of only blanks and a comma counts as naming none.
    const Case cases[] = {
        {"kind",
         {"standard", "add", "--id", "X", "--kind", "gauge", "--certificate", "C", "--calibrated",
          "2026-01-01", "--due", "2027-01-01"},
         2,
         "--kind：测量标准的种类应为 wire 或 instrument"},
        {"wire-without-nominal",
         with(wire, {"--diameter", "0.8661", "--convention", "functional", "--u", "0.0005"}), 2,
         "--nominal：三针标准（wire）需要此项"},
        {"resolution-of-a-wire", with(wire, with(fullWire, {"--resolution", "0.0001"})), 2,
         "--resolution：该选项只用于测量仪器（instrument）"},
        {"wire-u-out-of-range",
         with(wire, {"--nominal", "0.866", "--diameter", "0.8661", "--convention", "functional",
                     "--u", "0.5"}),
         2, "--u"},
        {"certified-far-from-nominal",
         with(wire, {"--nominal", "0.866", "--diameter", "0.9", "--convention", "functional", "--u",
                     "0.0005"}),
         2, "register: --diameter 与三针直径相差应不超过 0.01 毫米"}, // the option named once
        {"zero-force-without-force",
         with(wire, {"--nominal", "0.866", "--diameter", "0.8661", "--convention", "zero-force",
                     "--u", "0.0005"}),
         2, "零测力三针需要测量力 --force"},
        {"due-before-calibration",
         {"standard", "add", "--id", "I-2", "--kind", "instrument", "--u", "0.0006",
          "--certificate", "C", "--calibrated", "2026-06-01", "--due", "2026-05-01"},
         2,
         "--due：有效期应晚于校准日期"},
        {"recalibration-not-later",
         with({"standard", "add", "--id", "W-0866-01", "--kind", "wire", "--certificate", "C-2",
               "--calibrated", "2026-06-01", "--due", "2028-06-01"},
              fullWire),
         1, "已有 2026-06-01 的校准记录"},
        {"prefix",
         {"lab", "set", "--name", "计量站", "--prefix", "T-C"},
         2,
         "--prefix：证书编号前缀应为 1 到 12 个英文字母或数字"},
        {"lab-name", {"lab", "set", "--name", " "}, 2, "--name：请给出实验室名称"},
        {"unknown-standard", with(inspectM, {"--standards", "W-9"}), 1,
         "--standards：台账中没有测量标准 W-9"},
        {"standards-naming-none", with(inspectM, {"--standards", " , "}), 2,
         "--standards：请输入测量标准编号"},
        {"standards-empty", with(inspectM, {"--standards", ""}), 2,
         "--standards：请输入测量标准编号"},
        {"two-instruments", with(inspectM, {"--standards", "LMM-01,LMM-01"}), 2,
         "每次检验只能用一个三针标准和一个测量仪器"},
        {"wire-not-the-standards", with(inspectM, {"--standards", "W-0866-01", "--wire", "0.577"}),
         2, "--wire：三针 0.577 与测量标准 W-0866-01 的公称直径 0.866 不同"},
        {"humidity", with(inspectM, {"--humidity", "101"}), 2,
         "--humidity：相对湿度应为 0 到 100 之间的数字，单位 %"},
        {"humidity-text", with(inspectM, {"--humidity", "湿"}), 2, "--humidity："},
        {"guard-without-u", with(inspectM, {"--decision", "guarded"}), 2,
         "保护带判定需要不确定度：请给出 --instrument-u 或 --uncertainty"},
        {"budget-input-out-of-range",
         with(inspectM, {"--instrument-u", "0.0006", "--pitch-u", "1"}), 2, "--pitch-u"},
    };
    // Counted with the same query before and after the cases, so the comparison holds whatever
    // that query leaves out.
    const auto standardsBefore = openRegister()->standards({today(), 30, false, true}).size();
    for (const Case& c : cases) {
        const auto run = runRegister(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    }
    const auto reopened = openRegister();
    EXPECT_EQ(reopened->standards({today(), 30, false, true}).size(), standardsBefore);
    EXPECT_EQ(reopened->history("G-1").size(), 0u);
    // No lab was set in this test, so one found here could only come from one of the two refused
    // settings.
    EXPECT_FALSE(reopened->lab());
}

// Standards, settings, certificates and approvals are only ever added to. The test recalibrates,
// then tries to alter the stored rows from outside, and at last retires a standard.
TEST_P(Certificates, StandardsAndCertificatesKeepTheirHistory) {
    addStandards();
    // A recalibration is a new record; the list shows the latest.
    mustRun({"standard", "add", "--id", "LMM-01", "--kind", "instrument", "--u", "0.0004",
             "--resolution", "0.0002", "--certificate", "C-10", "--calibrated", "2026-12-01",
             "--due", "2027-12-01"});
    const Json list = Json::parse(mustRun({"standard", "list", "--format", "json"}).out);
    // Three records give two rows, because the recalibrated LMM-01 appears once, with its latest
    // figures.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["id"], "LMM-01");
    EXPECT_EQ(list[0]["certificate"], "C-10");
    EXPECT_EQ(list[0]["u"], "0.0004");
    // addStandards stored records 1 and 2, so the recalibration is record 3.
    EXPECT_EQ(list[0]["record"], 3);
    // The table says each value in Chinese; JSON keeps the convention's code.
    EXPECT_EQ(list[1]["convention"], "functional");
    const std::string table = mustRun({"standard", "list"}).out;
    EXPECT_NE(table.find("0.866 → 0.8661 mm，U 0.0005 mm，测量力下定值"), std::string::npos)
        << table;
    EXPECT_NE(table.find("U 0.0004 mm，k 2，分辨力 0.0002 mm"), std::string::npos) << table;
    EXPECT_EQ(table.find("functional"), std::string::npos) << table;
    // The lab, the certificate and the approval are saved so that each of the four tables holds a
    // row when the statements below reach it. A statement that touches no row might be accepted
    // and prove nothing.
    mustRun({"lab", "set", "--name", "计量站", "--prefix", "TC"});
    const std::string number = inspect({"--standards", "LMM-01"})["certificate_number"];
    mustRun({"approve", "--certificate", number, "--by", "李四"});

    // The database itself refuses to change or delete any of it.
    for (const char* statement :
         {"UPDATE standards SET due = '2099-01-01'", "DELETE FROM standards",
          "UPDATE lab_settings SET prefix = 'XX'", "DELETE FROM lab_settings",
          "UPDATE certificates SET content = '{}'", "DELETE FROM certificates",
          "UPDATE approvals SET approved_by = 'x'", "DELETE FROM approvals"}) {
        // The statement goes to the database directly, past the program's own checks, so the
        // refusal has to come from the database.
        EXPECT_THROW(executeOutside(location, statement), std::runtime_error) << statement;
    }
    // After the refused statements the register's own check still finds nothing to report.
    EXPECT_EQ(openRegister()->check(), std::vector<std::string>{});

    // A retired standard is used no more, and takes no new calibration.
    mustRun({"standard", "retire", "--id", "W-0866-01", "--reason", "磨损"});
    auto run =
        runRegister({"inspect", "--id", "G-1", "--m", "10.3430", "--standards", "W-0866-01"});
    EXPECT_EQ(run.status, 1);
    // The retirement was given without a date and is dated today.
    EXPECT_NE(run.err.find("测量标准 W-0866-01 已于 " + dateText(today()) + " 停用"),
              std::string::npos)
        << run.err;
    // Everything else in this command is acceptable: the calibration of today is later than the
    // stored one of 2026-06-01 and the due date lies far ahead. Only the retirement is left to
    // refuse it.
    run = runRegister({"standard",     "add",          "--id",
                       "W-0866-01",    "--kind",       "wire",
                       "--nominal",    "0.866",        "--diameter",
                       "0.8661",       "--u",          "0.0005",
                       "--convention", "functional",   "--certificate",
                       "C-124",        "--calibrated", dateText(today()),
                       "--due",        "2099-01-01"});
    EXPECT_EQ(run.status, 1) << run.err;
}

// The cells of one CSV row (no quoted cells) by the header's names.
std::map<std::string, std::string> csvRow(const std::string& csv, const std::string& id) {
    // Cuts at every comma and keeps empty cells, so the cells stay in line with the header. For
    // the last cell the count is huge, and substr shortens it to the rest of the line.
    const auto split = [](std::string_view line) {
        std::vector<std::string> cells;
        for (std::size_t start = 0;;) {
            const std::size_t comma = line.find(',', start);
            cells.emplace_back(line.substr(start, comma - start));
            if (comma == std::string_view::npos)
                return cells;
            start = comma + 1;
        }
    };
    const std::string_view text(csv);
    const auto header = split(text.substr(0, text.find('\n')));
    // The line break in front and the comma behind make the id match a whole first cell. G-1 is
    // not found inside G-10, and the header cannot match because no line break precedes it.
    const std::size_t at = text.find("\n" + id + ",");
    if (at == std::string_view::npos)
        return {};
    const std::string_view line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    const auto cells = split(line);
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i)
        row[header[i]] = cells[i];
    // The extra key exists only when the row and the header differ in width. Callers check that it
    // is absent, since cells paired with the wrong names could otherwise look right.
    if (cells.size() != header.size())
        row["cells"] = std::to_string(cells.size()) + " for " + std::to_string(header.size());
    return row;
}

TEST_P(Certificates, DueListsStandardsBesideGauges) {
    // Before any standard is due, JSON and CSV already name each row's kind, so that their
    // layout does not change when one falls due.
    const std::string neverInspected = dateText(today());
    const Json gaugesOnly = Json::parse(mustRun({"due", "--format", "json"}).out);
    ASSERT_EQ(gaugesOnly.size(), 1u) << gaugesOnly.dump();
    EXPECT_EQ(gaugesOnly[0]["kind"], "gauge");
    // Taken while no standard exists, to be compared with the same listing once one is overdue.
    const std::string csvBefore = mustRun({"due", "--format", "csv"}).out;
    addStandards("2026-11-30");
    const Json due = Json::parse(mustRun({"due", "--format", "json"}).out);
    // Only the gauge and the overdue instrument are listed, gauges before standards. The wire is
    // stored as well but is not due soon enough.
    ASSERT_EQ(due.size(), 2u) << due.dump();
    EXPECT_EQ(due[0]["kind"], "gauge");
    EXPECT_EQ(due[0]["id"], "G-1");
    EXPECT_EQ(due[1]["kind"], "standard");
    EXPECT_EQ(due[1]["standard_kind"], "instrument");
    EXPECT_EQ(due[1]["id"], "LMM-01");
    EXPECT_EQ(due[1]["due"], "超期");
    // The wire, valid to 2027-06-01, joins them within 200 days.
    EXPECT_EQ(Json::parse(mustRun({"due", "--within", "200", "--format", "json"}).out).size(), 3u);
    const auto text = mustRun({"due"}).out;
    EXPECT_NE(text.find("测量标准"), std::string::npos) << text;
    EXPECT_NE(text.find("LMM-01"), std::string::npos) << text;
    const auto csv = mustRun({"due", "--format", "csv"}).out;
    EXPECT_NE(csv.find(",kind,standard_id,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nLMM-01,"), std::string::npos) << csv;
    // The same header with or without a standard due, ending in the state cells of list; a
    // standard's calibration and validity in them, as in the table.
    EXPECT_EQ(csv.substr(0, csv.find('\n')), csvBefore.substr(0, csvBefore.find('\n')));
    EXPECT_TRUE(csv.substr(0, csv.find('\n'))
                    .ends_with(",standard_retired_reason,last_inspection,last_verdict,next_due,"
                               "due,predicted_wear_date,status_code,last_verdict_code,due_code"))
        << csv;
    using Row = std::map<std::string, std::string>;
    const Row gauge = csvRow(csv, "G-1");
    // The gauge's row is the same cell for cell before and after, so a standard in the list
    // changes nothing for the gauges.
    EXPECT_EQ(gauge, csvRow(csvBefore, "G-1"));
    // at() would throw when the key is absent, but the message is built only after the expectation
    // has failed, and then the key is there.
    EXPECT_EQ(gauge.count("cells"), 0u) << gauge.at("cells");
    EXPECT_EQ(gauge.at("kind"), "gauge");
    EXPECT_EQ(gauge.at("next_due"), neverInspected);
    EXPECT_EQ(gauge.at("due"), "到期");
    const Row standard = csvRow(csv, "LMM-01");
    EXPECT_EQ(standard.count("cells"), 0u) << standard.at("cells");
    EXPECT_EQ(standard.at("kind"), "standard");
    EXPECT_EQ(standard.at("standard_kind"), "instrument");
    // A standard has no inspections, so its calibration date stands in the column of the last
    // inspection and its validity in that of the next due date.
    EXPECT_EQ(standard.at("last_inspection"), "2025-12-01");
    EXPECT_EQ(standard.at("next_due"), "2026-11-30");
    EXPECT_EQ(standard.at("due"), "超期");
}

// A register's export carries each certificate's number, stored content and approval; imported
// into an empty register it gives the same certificates, numbered or not.
TEST_P(Certificates, ExportAndImportKeepTheCertificates) {
    addStandards();
    mustRun({"lab", "set", "--name", "计量站"});
    inspect({"--date", "2026-12-18", "--customer", "甲厂", "--serial", "S-7"});
    mustRun({"lab", "set", "--name", "某市计量检定站", "--address", "某路 1 号", "--prefix", "TC"});
    const std::string approved = inspect({"--date", "2026-12-20", "--standards", "W-0866-01,LMM-01",
                                          "--maker", "乙厂", "--checker", "王五", "--humidity",
                                          "55", "--condition", "完好"})["certificate_number"];
    const std::string plain = inspect({"--date", "2026-12-21"})["certificate_number"];
    mustRun({"approve", "--certificate", approved, "--by", "李四", "--date", "2026-12-22"});

    // Run with and without a byte order mark, which must not end up as part of the first column's
    // name when the file is read back.
    for (const bool bom : {false, true}) {
        std::vector<std::string> exportArguments{"export"};
        if (bom)
            exportArguments.push_back("--bom");
        const auto exported = mustRun(exportArguments);
        // Each round has its own folder and its own register on the same kind of database, so the
        // second import does not meet the records of the first.
        const TemporaryFolder otherFolder;
        const Location other = freshRegister(otherFolder, backend());
        const std::string file = otherFolder.path() + "/register.csv";
        {
            // The braces close the stream, and so write out its buffer, before the import reads
            // the file. Binary mode keeps the exported bytes as they are.
            std::ofstream out(file, std::ios::binary);
            out << exported.out;
        }
        const auto imported =
            runThreadSheet({"register", "import", file, "--register", other.target});
        ASSERT_EQ(imported.status, 0) << imported.err;
        for (const std::string& number : {approved, plain}) {
            const auto there = runThreadSheet({"register", "certificate", "--number", number,
                                               "--format", "json", "--register", other.target});
            ASSERT_EQ(there.status, 0) << there.err;
            // The whole output is compared as text, so number, content and approval must all match
            // to the character.
            EXPECT_EQ(there.out,
                      mustRun({"certificate", "--number", number, "--format", "json"}).out)
                << number;
        }
        // Every record's certificate, the unnumbered one among them, with the fields it stores.
        const auto copy = Register::open(other);
        const auto records = copy->allInspections();
        const auto originals = store->allInspections();
        // Fatal, because the loop indexes both lists up to the same length.
        ASSERT_EQ(records.size(), originals.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].hasCertificate, originals[i].hasCertificate) << i;
            EXPECT_EQ(records[i].certificateNumber, originals[i].certificateNumber) << i;
            EXPECT_EQ(records[i].certificate, originals[i].certificate) << i;
            EXPECT_EQ(records[i].standards, originals[i].standards) << i;
        }
        EXPECT_FALSE(records[0].certificateNumber);
        EXPECT_EQ(records[0].certificate.serial, "S-7");
        EXPECT_EQ(records[1].standards, (std::vector<std::string>{"W-0866-01", "LMM-01"}));
        // The same file again finds every record there, certificates and all.
        const auto again = runThreadSheet(
            {"register", "import", file, "--format", "json", "--register", other.target});
        ASSERT_EQ(again.status, 0) << again.err;
        // All three inspections are recognised, the unnumbered one among them, so recognition
        // cannot rest on the certificate number alone.
        EXPECT_EQ(Json::parse(again.out)["already_present"], 3);
    }
}

// A certificate that the file cannot carry into the register refuses its row, and the import
// stores nothing.
TEST_P(Certificates, ImportRefusesCertificatesItCannotKeep) {
    mustRun({"lab", "set", "--name", "计量站", "--prefix", "TC"});
    const std::string number = inspect({"--date", "2026-12-20"})["certificate_number"];
    const std::string content = store->certificate(number)->content;
    // Writes a CSV cell: the content is JSON, full of commas and quotes, so it is wrapped in
    // quotes and each quote inside is doubled. {"a":1} becomes "{""a"":1}".
    const auto quoted = [](const std::string& text) {
        std::string cell = "\"";
        for (char c : text)
            cell += c == '"' ? std::string("\"\"") : std::string(1, c);
        return cell + "\"";
    };
    // Each row carries the readings the certificate was made from, which its results must match.
    const std::string head = "id,diameter,pitch,grade,position,gauge,wire,date,m,"
                             "certificate_number,certificate,approved_by,approved_on\n";
    // The approval fills the last two columns, so its default of a single comma stands for two
    // empty cells.
    const auto row = [&](const std::string& date, const std::string& certificateNumber,
                         const std::string& certificate, const std::string& approval = ",") {
        return "N-1,10,1.5,6,H,GO,0.866," + date + ",10.3430;10.3425;10.3428," + certificateNumber +
               "," + quoted(certificate) + "," + approval + "\n";
    };
    // The same content under a number that the register does not hold. With the original number
    // every row would be refused as belonging to the saved record, and the other reasons would
    // never be reached.
    std::string other = content;
    other.replace(other.find(number), number.size(), "TC-1999-0001");
    struct Case {
        const char* name;
        std::string rows;
        std::string message;
    };
    // Row numbers count the header as row 1, so the first record is row 2. The last case compares
    // with the row's own date, 2026-12-21: an approval of 2026-12-20 comes too early for it
    // although the certificate was saved for that day.
    const Case refused[] = {
        {"held-by-another-record", row("2026-12-21", number, content),
         "第 2 行：列 certificate_number：证书编号 " + number + " 已属于台账中的另一条记录"},
        {"repeated-in-file",
         row("2026-12-21", "TC-1999-0001", other) + row("2026-12-22", "TC-1999-0001", other),
         "第 3 行：列 certificate_number：证书编号 TC-1999-0001 已在第 2 行出现"},
        {"not-json", row("2026-12-21", "", "{\"version\": 1,"),
         "第 2 行：列 certificate：证书内容无法读取："},
        {"newer-version", row("2026-12-21", "", R"({"version": 99})"),
         "第 2 行：列 certificate：证书内容无法读取："},
        {"number-not-the-content's", row("2026-12-21", "TC-1999-0002", other),
         "证书编号 TC-1999-0002 与证书内容中的编号 TC-1999-0001 不符"},
        {"number-without-content",
         "N-1,10,1.5,6,H,GO,0.866,2026-12-21,10.3430;10.3425;10.3428,TC-1999-0001,,,\n",
         "列 certificate：有证书编号或批准时必须给出证书内容"},
        {"certificate-without-inspection",
         "N-1,10,1.5,6,H,GO,0.866,,,TC-1999-0001," + quoted(other) + ",,\n",
         "列 certificate_number："},
        {"approver-without-date", row("2026-12-21", "TC-1999-0001", other, "李四,"),
         "列 approved_on：批准人和批准日期须同时给出"},
        {"approval-before-calibration", row("2026-12-21", "TC-1999-0001", other, "李四,2026-12-20"),
         "列 approved_on：批准日期不能早于校准日期 2026-12-21"},
    };
    for (const Case& c : refused) {
        const std::string file = folder.path() + "/refused.csv";
        {
            // Opening the file again empties it, so each case starts without the rows of the one
            // before.
            std::ofstream out(file, std::ios::binary);
            out << head << c.rows;
        }
        const auto run = runRegister({"import", file});
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        // Nothing of the file may stay, not even rows ahead of the refused one: in
        // repeated-in-file the message is about row 3, and row 2 is not kept either. The single
        // inspection left is the one saved at the start.
        EXPECT_FALSE(store->gauge("N-1")) << c.name;
        EXPECT_EQ(store->allInspections().size(), 1u) << c.name;
        EXPECT_FALSE(store->certificate("TC-1999-0001")) << c.name;
    }
}

// The bodies of TEST_P run only for the parameters the suite is instantiated with, so without this
// line none of the tests above would run.
REGISTER_TEST_ON_BOTH_DATABASES(Certificates);

} // namespace
} // namespace threadregister::test
