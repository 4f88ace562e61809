// thread-sheet register end to end, through the real program on the backend under test: the
// exit statuses and the field each message names, the JSON keys, the import's all-or-nothing
// rule with its line numbers, the export round trip, and on PostgreSQL the password that comes
// from a password file or a service file and from nowhere else.

#include "number_text/number_text.h"
#include "register_fixture.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pwd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace threadregister::test {
namespace {

using Json = nlohmann::ordered_json;

class Cli : public RegisterTest {
protected:
    std::string writeFile(const std::string& name, const std::string& content) {
        const std::string path = folder.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    void addGo(const std::string& id) {
        ASSERT_EQ(runRegister({"add", "--id", id, "--diameter", "10", "--pitch", "1.5", "--grade",
                               "6", "--position", "H", "--gauge", "GO", "--wire", "0.866"})
                      .status,
                  0);
    }
};

TEST_P(Cli, ExitStatusesAndTheFieldNamed) {
    addGo("G-001");
    ASSERT_EQ(runRegister({"add", "--id", "NG-1", "--diameter", "10", "--pitch", "1.5", "--gauge",
                           "NOT GO", "--wire", "0.866"})
                  .status,
              0);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        const char* message;     // a part of the message on standard error; "": it stays empty
        const char* output = ""; // a part of standard output
    };
    const Case cases[] = {
        {"added",
         {"add", "--id", "G-002", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO"},
         0,
         "",
         "G-002"},
        // Taken with a warning: M over this wire cannot be judged, E can.
        {"wire-that-cannot-measure",
         {"add", "--id", "W-3", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO", "--wire",
          "3"},
         0,
         "注意：三针 3 不适合该螺距，不能由M值检验该量规，只能由中径检验",
         "W-3"},
        {"m-over-that-wire",
         {"inspect", "--id", "W-3", "--m", "12.5"},
         2,
         "--wire：三针直径不适合该螺距，不能由M值判定"},
        {"taken-number",
         {"add", "--id", "G-001", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO"},
         1,
         "--id：量规编号 G-001 已在台账中"},
        {"bad-diameter",
         {"add", "--id", "X", "--diameter", "ten", "--pitch", "1.5", "--gauge", "GO"},
         2,
         "--diameter：请输入公称直径"},
        {"bad-kind",
         {"add", "--id", "X", "--diameter", "10", "--pitch", "1.5", "--gauge", "NO GO"},
         2,
         "--gauge："},
        {"bad-interval",
         {"add", "--id", "X", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO", "--interval",
          "12.5"},
         2,
         "--interval："},
        {"missing-option",
         {"add", "--id", "X", "--diameter", "10", "--gauge", "GO"},
         2,
         "缺少 --pitch"},
        {"unknown-gauge",
         {"inspect", "--id", "G-404", "--pitch-diameter", "9.04"},
         1,
         "--id：台账中没有量规 G-404"},
        {"bad-date",
         {"inspect", "--id", "G-001", "--pitch-diameter", "9.04", "--date", "24.12.2026"},
         2,
         "--date："},
        {"reading-no-number",
         {"inspect", "--id", "G-001", "--m", "10,3421"},
         2,
         "--m：小数点请用“.”"},
        {"reading-no-number",
         {"inspect", "--id", "G-001", "--m", "10.34x"},
         2,
         "--m：请输入实测值"},
        {"no-reading", {"inspect", "--id", "G-001"}, 2, "--m："},
        {"both-ways",
         {"inspect", "--id", "G-001", "--m", "10.34", "--pitch-diameter", "9.04"},
         2,
         "--m 和 --pitch-diameter 不能同用"},
        {"bad-supersedes",
         {"inspect", "--id", "G-001", "--m", "10.3421", "--supersedes", "x"},
         2,
         "--supersedes："},
        {"bad-temperature",
         {"inspect", "--id", "G-001", "--m", "10.3421", "--temperature", "warm"},
         2,
         "--temperature："},
        {"temperature-out-of-range",
         {"inspect", "--id", "G-001", "--m", "10.3421", "--temperature", "50.1"},
         2,
         "--temperature：温度应在 -10 到 50 °C 之间"},
        {"accepted-with-fail-on-reject",
         {"inspect", "--id", "G-001", "--m", "10.3421", "--fail-on-reject"},
         0,
         "",
         "新规合格"},
        {"rejected-with-fail-on-reject",
         {"inspect", "--id", "NG-1", "--pitch-diameter", "9.3", "--fail-on-reject"},
         3,
         "",
         "超上限"},
        {"rejected-without-fail-on-reject",
         {"inspect", "--id", "NG-1", "--pitch-diameter", "9.3"},
         0,
         "",
         "超上限"},
        {"retire-unknown", {"retire", "--id", "G-404", "--reason", "丢失"}, 1, "G-404"},
        {"history-unknown", {"history", "--id", "G-404"}, 1, "G-404"},
        {"bad-within", {"due", "--within", "-1"}, 2, "--within："},
        {"bad-status", {"list", "--status", "报废"}, 2, "--status 的值 \"报废\" 不是"},
        {"no-command", {}, 2, "缺少子命令"},
        {"unknown-command", {"repair"}, 2, "未知的子命令 repair"},
        {"extra-argument", {"list", "extra"}, 2, "多余的参数：extra"},
        // An option straight before another would take it as its value; a flag takes none.
        {"note-before-flag",
         {"inspect", "--id", "NG-1", "--pitch-diameter", "9.3", "--note", "--fail-on-reject"},
         2,
         "--note 后面缺少它的值"},
        {"within-before-option", {"due", "--within", "--format", "json"}, 2, "--within 后面缺少"},
        {"flag-with-value",
         {"inspect", "--id", "NG-1", "--pitch-diameter", "9.3", "--fail-on-reject=0"},
         2,
         "--fail-on-reject 不带值"},
    };
    for (const Case& c : cases) {
        const auto run = runRegister(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        if (*c.message == '\0')
            EXPECT_EQ(run.err, "") << c.name;
        else
            EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_NE(run.out.find(c.output), std::string::npos) << c.name << ": " << run.out;
        // One line in this program's words, not the parser's, and the way to the help.
        if (c.status == 2) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2)
                << c.name << ": " << run.err;
            EXPECT_TRUE(run.err.starts_with("thread-sheet register: "))
                << c.name << ": " << run.err;
            EXPECT_TRUE(run.err.ends_with("\n用 thread-sheet register --help 查看用法\n"))
                << c.name << ": " << run.err;
        }
        EXPECT_EQ(run.err.find("Run with"), std::string::npos) << c.name << ": " << run.err;
        // Asked for JSON, a refusal answers with its code and the option it names apart from the
        // message, besides saying it on standard error.
        if (c.status == 0 || c.status == 3)
            continue;
        std::vector<std::string> json = c.arguments;
        json.insert(json.end(), {"--format", "json"});
        const auto answered = runRegister(json);
        EXPECT_EQ(answered.status, c.status) << c.name;
        EXPECT_EQ(answered.err, run.err) << c.name;
        const Json error = Json::parse(answered.out, nullptr, false).value("error", Json());
        ASSERT_TRUE(error.is_object()) << c.name << ": " << answered.out;
        // The first line of standard error without the program's name: "--id：…" or a message.
        const std::string head = "thread-sheet register: ";
        const std::string line = run.err.substr(head.size(), run.err.find('\n') - head.size());
        const std::size_t colon = line.find("：");
        const bool named = line.starts_with("--") && colon != std::string::npos &&
                           line.substr(0, colon).find(' ') == std::string::npos;
        EXPECT_EQ(error["option"], named ? Json(line.substr(0, colon)) : Json(nullptr)) << c.name;
        EXPECT_EQ(error["message"], named ? line.substr(colon + std::string("：").size()) : line)
            << c.name;
        const std::set<std::string> codes =
            c.status == 2 ? std::set<std::string>{"bad_input"}
                          : std::set<std::string>{"unknown_gauge", "conflict"};
        EXPECT_TRUE(codes.contains(error["code"].get<std::string>())) << c.name << ": " << error;
    }
    // Refused changes stored nothing.
    const auto history = store->history("G-001");
    EXPECT_EQ(history.size(), 1u);
    EXPECT_EQ(store->allGauges().size(), 4u);
}

// A command line the parser cannot take says what is wrong in one line, in Chinese, naming the
// command and its subcommands, and points to the help.
TEST_P(Cli, UsageErrorsSayWhatIsWrongInChinese) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* error; // standard error, whole
    };
    const Case cases[] = {
        {"no command",
         {},
         "thread-sheet register: 缺少子命令：add、inspect、retire、list、due、history、import、"
         "export、init、check、backup、lab、standard、approve 或 certificate\n"
         "用 thread-sheet register --help 查看用法\n"},
        {"lab without its subcommand",
         {"lab"},
         "thread-sheet register: 缺少 lab 的子命令：set 或 show\n"
         "用 thread-sheet register --help 查看用法\n"},
        {"lab with an unknown subcommand",
         {"lab", "clear"},
         "thread-sheet register: 未知的 lab 子命令 clear：应为 set 或 show\n"
         "用 thread-sheet register --help 查看用法\n"},
        {"standard without its subcommand",
         {"standard"},
         "thread-sheet register: 缺少 standard 的子命令：add、list 或 retire\n"
         "用 thread-sheet register --help 查看用法\n"},
        {"standard with an unknown subcommand",
         {"standard", "edit", "--id", "W-1"},
         "thread-sheet register: 未知的 standard 子命令 edit：应为 add、list 或 retire\n"
         "用 thread-sheet register --help 查看用法\n"},
        {"an option the command lacks",
         {"list", "--colour"},
         "thread-sheet register: 多余的参数：--colour\n"
         "用 thread-sheet register --help 查看用法\n"},
        {"a required option missing in a nested command",
         {"standard", "retire", "--id", "W-1"},
         "thread-sheet register: 缺少 --reason\n"
         "用 thread-sheet register --help 查看用法\n"},
        {"a value missing",
         {"approve", "--certificate", "TC-2027-0001", "--by"},
         "thread-sheet register: --by 后面缺少它的值\n"
         "用 thread-sheet register --help 查看用法\n"},
        {"a flag given a value",
         {"lab", "set", "--name", "站", "--refuse-overdue-standards=1"},
         "thread-sheet register: --refuse-overdue-standards 不带值\n"
         "用 thread-sheet register --help 查看用法\n"},

    };
    for (const Case& c : cases) {
        const auto run = runRegister(c.arguments);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err, c.error) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
    }
}

TEST_P(Cli, DatabaseFailuresAndBadLocations) {
    const TemporaryFolder other;
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string message;
        const char* code; // of the JSON answer
    };
    const std::string missing = other.path() + "/missing.sqlite";
    const Case cases[] = {
        {"register-is-a-folder",
         {"register", "list", "--register", other.path()},
         4,
         other.path() + " 不是台账文件",
         "database"},
        // A read makes no register; the window tells this case by its code.
        {"missing-register",
         {"register", "history", "--id", "G-1", "--register", missing},
         4,
         "台账 " + missing + " 不存在",
         "register_missing"},
        {"password-in-uri",
         {"register", "list", "--register", "postgresql://room:geheim@localhost/gauges"},
         2,
         "--register：连接地址中不能写口令",
         "bad_input"},
        // The scheme in capitals is a URI all the same, not a file path to print.
        {"password-in-upper-case-uri",
         {"register", "list", "--register", "POSTGRESQL://room:geheim@localhost/gauges"},
         2,
         "--register：连接地址中不能写口令",
         "bad_input"},
        // libpq quotes the URI it cannot read; the password is masked in it.
        {"password-in-invalid-uri",
         {"register", "list", "--register", "postgresql://room:geheim@[::1/gauges"},
         2,
         "--register：连接地址无效：end of string reached when looking for matching \"]\" in "
         "IPv6 host address in URI: \"postgresql://room:***@[::1/gauges\"",
         "bad_input"},
    };
    for (const Case& c : cases) {
        const auto run = runThreadSheet(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_EQ(run.err.find("geheim"), std::string::npos) << c.name;
        std::vector<std::string> json = c.arguments;
        json.push_back("--format=json");
        const auto answered = runThreadSheet(json);
        EXPECT_EQ(answered.status, c.status) << c.name;
        const Json error = Json::parse(answered.out, nullptr, false).value("error", Json());
        ASSERT_TRUE(error.is_object()) << c.name << ": " << answered.out;
        EXPECT_EQ(error["code"], c.code) << c.name;
        EXPECT_EQ(answered.out.find("geheim"), std::string::npos) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// On PostgreSQL a register may need a password; it comes from libpq's password file or from a
// service file, never from the command line (a URI with one is refused above).
TEST_P(Cli, PasswordFromAPasswordFileOrAServiceFile) {
    if (backend() != Backend::Postgresql)
        GTEST_SKIP() << "PostgreSQL only";
    const std::string host = postgresHost();
    const std::string name = "pw_" + std::to_string(getpid());
    const std::string role = name + "_inspector";
    const std::string password = "Kz7q-geheim";
    const std::string server = "postgresql:///postgres?host=" + host;
    postgresExecute(server, "CREATE ROLE " + role + " LOGIN PASSWORD '" + password +
                                "' IN ROLE password_users");
    postgresExecute(server, "CREATE DATABASE " + name + " OWNER " + role);
    const std::string uri = "postgresql:///" + name + "?host=" + host + "&user=" + role;
    const auto secretFile = [&](const std::string& file, const std::string& content) {
        const std::string path = writeFile(file, content);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_write);
        return path;
    };
    const std::string passFile = secretFile("pgpass", "*:*:*:" + role + ":" + password + "\n");
    const std::string wrongFile =
        secretFile("wrong", "*:*:*:" + role + ":nicht-" + password + "\n");
    const std::string services = secretFile(
        "services", "[room]\nhost=" + host + "\ndbname=" + name + "\nuser=" + role + "\n");
    const std::string none = folder.path() + "/none";
    const std::vector<std::string> add = {"register", "add", "--id",    "P-1", "--diameter", "10",
                                          "--pitch",  "1.5", "--gauge", "GO",  "--register", uri};
    const std::vector<std::string> list = {"register", "list", "--register",
                                           "postgresql:///?service=room"};
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        int status;
        const char* output; // a part of standard output, or of standard error when it fails
    };
    const Case cases[] = {
        {"no-password", add, {"PGPASSFILE=" + none, "PGSERVICEFILE=" + none}, 4, "no password"},
        {"wrong-password", add, {"PGPASSFILE=" + wrongFile}, 4, "password authentication failed"},
        {"password-file", add, {"PGPASSFILE=" + passFile}, 0, "P-1"},
        {"service-file", list, {"PGPASSFILE=" + passFile, "PGSERVICEFILE=" + services}, 0, "P-1"},
        {"service-without-password",
         list,
         {"PGPASSFILE=" + none, "PGSERVICEFILE=" + services},
         4,
         "no password"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.environment = c.environment;
        options.environment.push_back("LC_ALL=C.UTF-8"); // libpq's causes in English
        const auto run = runThreadSheet(c.arguments, options);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        const std::string& shown = c.status == 0 ? run.out : run.err;
        EXPECT_NE(shown.find(c.output), std::string::npos) << c.name << ": " << shown;
        EXPECT_EQ((run.out + run.err).find(password), std::string::npos) << c.name;
    }
    // The refused runs stored nothing: the one gauge is the one added with the password file.
    RunOptions withPassword;
    withPassword.environment = {"PGPASSFILE=" + passFile, "PGSERVICEFILE=" + services};
    const auto listed = runThreadSheet(list, withPassword);
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2) << listed.out;
}

TEST_P(Cli, JsonKeys) {
    addGo("G-001");
    auto run = runRegister({"inspect", "--id", "G-001", "--m", "10.3421", "--inspector", "张三",
                            "--temperature", "20.1", "--date", "2026-12-24", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json inspection = Json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : inspection.items())
        keys.push_back(key);
    // The codes stand beside the captions they name.
    const std::vector<std::string> inspectionKeys = {"number",
                                                     "gauge_id",
                                                     "date",
                                                     "measured_as",
                                                     "readings",
                                                     "wire",
                                                     "pitch_diameters",
                                                     "verdict",
                                                     "verdict_code",
                                                     "decision_rule",
                                                     "decision_rule_code",
                                                     "decision_u",
                                                     "inspector",
                                                     "temperature",
                                                     "instrument",
                                                     "note",
                                                     "supersedes"};
    ASSERT_GE(keys.size(), inspectionKeys.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + inspectionKeys.size()),
              inspectionKeys);
    EXPECT_EQ(inspection["measured_as"], "M");
    EXPECT_EQ(inspection["readings"], Json::array({"10.3421"}));
    EXPECT_EQ(inspection["pitch_diameters"], Json::array({"9.0413"}));
    EXPECT_EQ(inspection["verdict"], "新规合格");
    EXPECT_EQ(inspection["verdict_code"], "new");
    EXPECT_EQ(inspection["decision_rule"], "简单判定");
    EXPECT_EQ(inspection["decision_rule_code"], "simple");
    EXPECT_EQ(inspection["decision_u"], "");
    EXPECT_EQ(inspection["supersedes"], nullptr);

    run = runRegister({"list", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json gauges = Json::parse(run.out);
    ASSERT_EQ(gauges.size(), 1u);
    keys.clear();
    for (const auto& [key, value] : gauges[0].items())
        keys.push_back(key);
    const std::vector<std::string> gaugeKeys = {"id",
                                                "diameter",
                                                "pitch",
                                                "grade",
                                                "position",
                                                "gauge",
                                                "wire",
                                                "interval_months",
                                                "status",
                                                "status_code",
                                                "last_inspection",
                                                "last_verdict",
                                                "last_verdict_code",
                                                "next_due",
                                                "due",
                                                "due_code",
                                                "predicted_wear_date"};
    ASSERT_GE(keys.size(), gaugeKeys.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + gaugeKeys.size()), gaugeKeys);
    EXPECT_EQ(gauges[0]["gauge"], "GO");
    EXPECT_EQ(gauges[0]["interval_months"], 12);
    EXPECT_EQ(gauges[0]["status"], "在用");
    EXPECT_EQ(gauges[0]["status_code"], "in_use");
    EXPECT_EQ(gauges[0]["last_inspection"], "2026-12-24");
    EXPECT_EQ(gauges[0]["last_verdict_code"], "new");
    EXPECT_EQ(gauges[0]["next_due"], "2027-12-24");
    EXPECT_EQ(gauges[0]["predicted_wear_date"], nullptr);
}

// A rejected gauge shows 不合格 in list and heads due as 不合格，待处理, with no due date.
TEST_P(Cli, RejectedGaugeInListAndDue) {
    addGo("G-001");
    addGo("G-002");
    ASSERT_EQ(runRegister({"inspect", "--id", "G-001", "--pitch-diameter", "9.0100"}).status, 0);
    ASSERT_EQ(runRegister({"inspect", "--id", "G-002", "--pitch-diameter", "9.0400"}).status, 0);
    auto run = runRegister({"due", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json due = Json::parse(run.out);
    ASSERT_EQ(due.size(), 1u) << run.out;
    EXPECT_EQ(due[0]["id"], "G-001");
    EXPECT_EQ(due[0]["status"], "不合格");
    EXPECT_EQ(due[0]["due"], "不合格，待处理");
    EXPECT_EQ(due[0]["next_due"], nullptr);
    run = runRegister({"list", "--status", "不合格"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("G-001"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("G-002"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("不合格，待处理"), std::string::npos) << run.out;
    // In CSV too the status is today's, as its code says; the export keeps the stored one.
    for (const char* command : {"list", "due"}) {
        run = runRegister({command, "--format", "csv"});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::size_t row = run.out.find("\nG-001,");
        ASSERT_NE(row, std::string::npos) << run.out;
        const std::string line = run.out.substr(row + 1, run.out.find('\n', row + 1) - row - 1);
        EXPECT_NE(line.find(",不合格,"), std::string::npos) << command << ": " << line;
        EXPECT_EQ(line.find(",在用,"), std::string::npos) << command << ": " << line;
        EXPECT_NE(line.find(",rejected,"), std::string::npos) << command << ": " << line;
    }
    run = runRegister({"export"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\nG-001,10,1.5,6,H,GO,0.866,12,,in_use,"), std::string::npos)
        << run.out;
}

TEST_P(Cli, ImportNamesEveryBadRowAndImportsNothing) {
    const std::string path =
        writeFile("in.csv", "id,diameter,pitch,grade,position,gauge,wire,interval,date,m\n"
                            "A,10,1.5,6,H,GO,0.866,12,2025-01-01,10.3421\n"
                            "B,10,1.5,6,H,GOO,0.866,12,,\n"
                            "\n"
                            "C,10,1.5,6,H,GO,0.866,12,2025-01-01,abc\n"
                            "D,10,1.5,6,H,GO,0.866,12\n"
                            "F,10,1.5,6,H,GO,0.866,12,,\n"
                            "\"E,10,1.5,6,H,GO,0.866,12,,\n");
    auto run = runRegister({"import", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("第 3 行：列 gauge："), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("第 5 行：列 m：请输入实测值"), std::string::npos) << run.err;
    // Worded as the batch words a row of the wrong width.
    EXPECT_NE(run.err.find("第 6 行：有 8 个单元格，表头有 10 列\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("第 8 行："), std::string::npos) << run.err; // quote never closed
    EXPECT_EQ(run.err.find("第 2 行"), std::string::npos) << run.err;
    EXPECT_TRUE(store->allGauges().empty());

    run = runRegister({"import", path, "--skip-bad", "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Json::parse(run.out)["gauges"], 2);
    EXPECT_EQ(store->allGauges().size(), 2u);
    EXPECT_EQ(store->allInspections().size(), 1u);

    const std::string unknownColumn =
        writeFile("bad.csv", "id,diameter,pitch,grade,position,gauge,colour\n");
    run = runRegister({"import", unknownColumn});
    EXPECT_EQ(run.status, 2);
    // No option --header exists to name.
    EXPECT_EQ(run.err, "thread-sheet register: 未知的列 colour\n");
}

// Rows the file's reader refuses for their layout (a wrong number of cells, a quote never closed)
// keep the good rows out as well: the import said it imported nothing, and must have done so.
TEST_P(Cli, ImportOfBadLayoutAloneImportsNothing) {
    const std::string path = writeFile("layout.csv", "id,diameter,pitch,grade,position,gauge\n"
                                                     "A,10,1.5,6,H,GO\n"
                                                     "B,10,1.5,6,H,GO,extra\n"
                                                     "C,10,1.5,6,H,GO\n");
    auto run = runRegister({"import", path});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("第 3 行：有 7 个单元格，表头有 6 列"), std::string::npos) << run.err;
    EXPECT_TRUE(store->allGauges().empty());

    run = runRegister({"import", path, "--skip-bad", "--format", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Json::parse(run.out)["skipped_rows"], 1);
    EXPECT_EQ(store->allGauges().size(), 2u);
}

// An import file that cannot be read is a failed read (status 4) that names the file, as the
// batch names its own, and the register stays as it was.
TEST_P(Cli, ImportFileThatCannotBeRead) {
    addGo("G-001");
    const std::string unreadable = writeFile("closed.csv", "id\n");
    std::filesystem::permissions(unreadable, std::filesystem::perms::none);
    struct Case {
        const char* name;
        std::string path;
        std::string message;
        bool needsNonRoot = false;
    };
    const Case cases[] = {
        {"a-folder", folder.path(), "无法读取导入文件 " + folder.path() + "：是一个目录"},
        {"missing", folder.path() + "/none.csv",
         "无法读取导入文件 " + folder.path() + "/none.csv：没有这个文件"},
        {"no-permission", unreadable, "无法读取导入文件 " + unreadable + "：没有权限", true},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && geteuid() == 0) {
            std::cout << c.name << ": skipped, root reads any file\n";
            continue;
        }
        const auto run = runRegister({"import", c.path});
        EXPECT_EQ(run.status, 4) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, "thread-sheet register: " + c.message + "\n") << c.name;
    }
    EXPECT_EQ(store->allGauges().size(), 1u);
}

// The help of the register and of each subcommand is Chinese throughout: none of the parser's
// English labels is left.
TEST_P(Cli, HelpIsChineseThroughout) {
    for (const char* command : {"", "add", "inspect", "retire", "list", "due", "history", "import",
                                "export", "lab", "lab set", "lab show", "standard", "standard add",
                                "standard list", "standard retire", "approve", "certificate"}) {
        std::vector<std::string> arguments{"register"};
        for (std::string_view rest = command; !rest.empty();) {
            const std::size_t blank = std::min(rest.find(' '), rest.size());
            arguments.emplace_back(rest.substr(0, blank));
            rest.remove_prefix(std::min(blank + 1, rest.size()));
        }
        arguments.emplace_back("--help");
        const auto run = runThreadSheet(arguments);
        EXPECT_EQ(run.status, 0) << command << ": " << run.err;
        EXPECT_NE(run.out.find("用法: thread-sheet register"), std::string::npos) << run.out;
        for (const char* english :
             {"Usage", "Options", "OPTIONS", "Subcommands", "SUBCOMMAND", "REQUIRED", "Excludes",
              "Needs", "Positionals", "TEXT", "Print this help"})
            EXPECT_EQ(run.out.find(english), std::string::npos)
                << command << " shows " << english << ":\n"
                << run.out;
    }
}

// A change that is committed but whose output cannot be written says so with a status of its
// own, so that a script does not make it again.
TEST_P(Cli, CommittedButNotShown) {
    addGo("G-001");
    RunOptions full;
    full.stdoutPath = "/dev/full";
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {"inspect",
         {"inspect", "--id", "G-001", "--pitch-diameter", "9.04"},
         "检验记录 1 已保存，但写入输出失败"},
        {"inspect-two",
         {"inspect", "--id", "G-001", "--pitch-diameter", "9.04", "--and", "--id", "G-001",
          "--pitch-diameter", "9.05"},
         "检验记录 2 已保存，但写入输出失败\nthread-sheet register: 检验记录 3 "
         "已保存，但写入输出失败"},
        {"add",
         {"add", "--id", "G-002", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO"},
         "量规 G-002 已加入台账，但写入输出失败"},
        {"retire",
         {"retire", "--id", "G-002", "--reason", "丢失"},
         "量规 G-002 已停用，但写入输出失败"},
        {"import",
         {"import", writeFile("one.csv", "id,diameter,pitch,grade,position,gauge\n"
                                         "G-003,10,1.5,6,H,GO\n")},
         "导入已完成，但写入输出失败"},
    };
    for (const Case& c : cases) {
        const auto run = runRegister(c.arguments, full);
        EXPECT_EQ(run.status, 5) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, "thread-sheet register: " + std::string(c.message) + "\n") << c.name;
    }
    EXPECT_EQ(store->history("G-001").size(), 3u);
    EXPECT_EQ(store->allGauges().size(), 3u);
    EXPECT_TRUE(store->gauge("G-002")->retirement);
    // A read that cannot be written changed nothing: the usual failed write.
    const auto listed = runRegister({"list"}, full);
    EXPECT_EQ(listed.status, 4) << listed.err;
    EXPECT_EQ(listed.err, "thread-sheet register: 写入输出失败\n");
}

// inspect --add-gauge adds a new gauge with its first record in one transaction: a refusal of
// any field of either leaves no gauge, and a number already taken adds no record.
TEST_P(Cli, NewGaugeAndItsInspectionTogetherOrNotAtAll) {
    addGo("G-001");
    const std::vector<std::string> newGauge{"inspect", "--add-gauge", "--diameter", "10",
                                            "--pitch", "1.5",         "--gauge",    "GO",
                                            "--wire",  "0.866"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> all = newGauge;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"warm", with({"--id", "N-1", "--pitch-diameter", "9.04", "--temperature", "warm"}), 2,
         "--temperature：温度应为数字"},
        {"reading", with({"--id", "N-1", "--pitch-diameter", "9,04x"}), 2, "--pitch-diameter："},
        {"future-date", with({"--id", "N-1", "--pitch-diameter", "9.04", "--date", "2999-01-01"}),
         2, "--date："},
        {"m-over-wire-that-cannot-measure",
         {"inspect", "--add-gauge", "--id", "N-1", "--diameter", "10", "--pitch", "1.5", "--gauge",
          "GO", "--wire", "3", "--m", "12.5"},
         2,
         "--wire："},
        {"bad-thread",
         {"inspect", "--add-gauge", "--id", "N-1", "--diameter", "ten", "--pitch", "1.5", "--gauge",
          "GO", "--pitch-diameter", "9.04"},
         2,
         "--diameter："},
        {"no-kind",
         {"inspect", "--add-gauge", "--id", "N-1", "--diameter", "10", "--pitch", "1.5",
          "--pitch-diameter", "9.04"},
         2,
         "--gauge：加入新量规时须给出 --diameter、--pitch 和 --gauge"},
        {"supersedes", with({"--id", "N-1", "--pitch-diameter", "9.04", "--supersedes", "1"}), 2,
         "--supersedes：新量规还没有可更正的记录"},
        {"thread-without-add-gauge",
         {"inspect", "--id", "G-001", "--diameter", "10", "--pitch-diameter", "9.04"},
         2,
         "--diameter：只能与 --add-gauge 同用"},
        {"taken-number", with({"--id", "g-001", "--pitch-diameter", "9.04"}), 1,
         "--id：编号 g-001 已存在（G-001）"},
    };
    for (const Case& c : cases) {
        const auto run = runRegister(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
        EXPECT_FALSE(store->gauge("N-1")) << c.name;
        EXPECT_TRUE(store->history("G-001").empty()) << c.name;
    }

    const auto saved = runRegister(with(
        {"--id", "N-1", "--pitch-diameter", "9.0400", "--date", "2025-01-31", "--format", "json"}));
    ASSERT_EQ(saved.status, 0) << saved.err;
    const Json record = Json::parse(saved.out);
    EXPECT_EQ(record["number"], 1);
    EXPECT_EQ(record["gauge_id"], "N-1");
    const auto gauge = store->gauge("N-1");
    ASSERT_TRUE(gauge);
    EXPECT_EQ(designationOf(gauge->thread), "M10×1.5-6H");
    EXPECT_EQ(gauge->wire, "0.866");
    EXPECT_EQ(gauge->intervalMonths, 12);
    ASSERT_EQ(store->history("N-1").size(), 1u);
    EXPECT_EQ(store->history("N-1")[0].date, "2025-01-31");
    // Once there, the number is taken: the same call again adds nothing.
    const auto again = runRegister(with({"--id", "N-1", "--pitch-diameter", "9.0400"}));
    EXPECT_EQ(again.status, 1) << again.err;
    EXPECT_EQ(store->history("N-1").size(), 1u);
}

// The read commands work on a SQLite register that this process cannot write: a file and folder
// without write permission, and a read-only file system (a tmpfs mounted read-only, which needs
// root). A change is refused, and the file stays as it was.
// inspect A --and B: each inspection checked as a call of its own, with its messages marked by
// its place, and all saved in one transaction.
TEST_P(Cli, SeveralInspectionsInOneCall) {
    addGo("G-001");
    const std::vector<std::string> go{"inspect", "--id",   "G-001",     "--pitch-diameter",
                                      "9.0400",  "--date", "2025-01-31"};
    const auto withSecond = [&](std::vector<std::string> second) {
        std::vector<std::string> all = go;
        all.push_back("--and");
        all.insert(all.end(), second.begin(), second.end());
        return all;
    };
    const std::vector<std::string> newNotGo{"--add-gauge", "--diameter", "10",     "--pitch", "1.5",
                                            "--gauge",     "NOT GO",     "--wire", "0.866"};
    const auto newGauge = [&](std::vector<std::string> more) {
        more.insert(more.end(), newNotGo.begin(), newNotGo.end());
        return more;
    };
    auto sameNumberTwice = withSecond(newGauge({"--id", "N-1", "--m", "10.51"}));
    const auto third = newGauge({"--and", "--id", "n-1", "--m", "10.51"});
    sameNumberTwice.insert(sameNumberTwice.end(), third.begin(), third.end());
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"reading", withSecond(newGauge({"--id", "N-1", "--m", "10,51"})), 2,
         "第 2 组：--m：小数点请用“.”"},
        {"unknown-gauge", withSecond({"--id", "N-9", "--m", "10.51"}), 1,
         "第 2 组：--id：台账中没有量规 N-9"},
        {"no-readings", withSecond(newGauge({"--id", "N-1"})), 2,
         "第 2 组：--m：请用 --m 或 --pitch-diameter 给出读数"},
        {"parser", withSecond(newGauge({"--id", "N-1", "--m", "10.51", "--colour", "red"})), 2,
         "第 2 组：多余的参数：--colour red"},
        {"first-refused",
         {"inspect", "--id", "G-001", "--pitch-diameter", "9.04", "--temperature", "warm", "--and",
          "--id", "G-001", "--pitch-diameter", "9.04"},
         2,
         "第 1 组：--temperature："},
        {"same-new-number-twice", sameNumberTwice, 1, "第 3 组：--id：编号 n-1 已存在（N-1）"},
        {"two-registers",
         {"inspect", "--register", folder.path() + "/other.sqlite", "--id", "G-001",
          "--pitch-diameter", "9.04", "--and", "--id", "G-001", "--pitch-diameter", "9.04"},
         2,
         "一起保存的检验须用同一个台账和同一种输出格式"},
    };
    for (const Case& c : cases) {
        const auto run = runRegister(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(std::string("thread-sheet register: ") + c.message),
                  std::string::npos)
            << c.name << ": " << run.err;
        // The one line, and after a usage error the way to the help.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.status == 2 ? 2 : 1)
            << c.name << ": " << run.err;
        if (c.status == 2) {
            EXPECT_TRUE(run.err.ends_with("\n用 thread-sheet register --help 查看用法\n"))
                << c.name << ": " << run.err;
        }
        EXPECT_FALSE(store->gauge("N-1")) << c.name;
        EXPECT_TRUE(store->history("G-001").empty()) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/other.sqlite"));
    // --and belongs to inspect only: elsewhere it is an argument like any other.
    const auto add = runRegister({"add", "--id", "A-1", "--diameter", "10", "--pitch", "1.5",
                                  "--gauge", "GO", "--note", "inspect", "--and"});
    EXPECT_EQ(add.status, 2) << add.err;
    EXPECT_FALSE(store->gauge("A-1"));

    // The register and the format given once, here at the end of the last inspection, hold for
    // all; the answer is the array of the records.
    auto arguments =
        withSecond(newGauge({"--id", "N-1", "--m", "10.5100", "--date", "2025-01-31"}));
    arguments.insert(arguments.end(), {"--format", "json"});
    const auto saved = runRegister(arguments);
    ASSERT_EQ(saved.status, 0) << saved.err;
    const Json records = Json::parse(saved.out);
    ASSERT_TRUE(records.is_array()) << saved.out;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["gauge_id"], "G-001");
    EXPECT_EQ(records[0]["number"], 1);
    EXPECT_EQ(records[1]["gauge_id"], "N-1");
    EXPECT_EQ(records[1]["number"], 2);
    EXPECT_EQ(records[1]["verdict"], "新规合格");
    const auto gauge = store->gauge("N-1");
    ASSERT_TRUE(gauge);
    EXPECT_EQ(gauge->kind, Gauge::NotGo);
    EXPECT_EQ(gauge->wire, "0.866");
    EXPECT_EQ(store->history("G-001").size(), 1u);

    // In text, each record as inspect shows one, a blank line between them; a rejected gauge
    // among them fails the call with --fail-on-reject.
    const auto text = runRegister({"inspect", "--id", "G-001", "--pitch-diameter", "9.0400",
                                   "--and", "--id", "N-1", "--m", "10.4000", "--fail-on-reject"});
    EXPECT_EQ(text.status, 3) << text.err;
    EXPECT_NE(text.out.find("检验记录 3"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\n\n检验记录 4"), std::string::npos) << text.out;
    EXPECT_EQ(store->history("N-1").size(), 2u);
}

TEST_P(Cli, ReadCommandsOnAReadOnlyRegister) {
    if (backend() != Backend::Sqlite)
        GTEST_SKIP() << "a read-only register is a SQLite file";
    addGo("G-001");
    ASSERT_EQ(runRegister({"inspect", "--id", "G-001", "--pitch-diameter", "9.04"}).status, 0);
    store.reset();
    struct Medium {
        const char* name;
        std::string path;    // the register's copy on the medium
        std::string unmount; // the mount point to release afterwards
        std::string user;    // the user who reads it, when not this process's
    };
    std::vector<Medium> media;
    const bool root = geteuid() == 0;
    // The copy in a folder its owner may not write, read by its owner: this process, or as root
    // (whom permissions do not stop) the user nobody.
    const passwd* nobody = root ? getpwnam("nobody") : nullptr;
    // The program must be there for nobody: a build below a folder only root may enter is not.
    const bool nobodyRuns =
        nobody && access("/usr/sbin/runuser", X_OK) == 0 &&
        testsupport::runChild("/usr/sbin/runuser",
                              {"-u", "nobody", "--", THREAD_SHEET_PATH, "--version"})
                .exitStatus == 0;
    if (!root || nobodyRuns) {
        const std::string locked = folder.path() + "/locked";
        std::filesystem::create_directory(locked);
        std::filesystem::copy_file(location.target, locked + "/reg.sqlite");
        if (root) {
            chmod(folder.path().c_str(), 0755);
            EXPECT_EQ(chown(locked.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            EXPECT_EQ(chown((locked + "/reg.sqlite").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        chmod((locked + "/reg.sqlite").c_str(), 0400);
        chmod(locked.c_str(), 0500);
        media.push_back({"no-write-permission", locked + "/reg.sqlite", "", root ? "nobody" : ""});
    }
    const std::string mountPoint = folder.path() + "/readonly";
    std::filesystem::create_directory(mountPoint);
    if (root && mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=4m") == 0) {
        std::filesystem::copy_file(location.target, mountPoint + "/reg.sqlite");
        if (mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0)
            media.push_back({"read-only-file-system", mountPoint + "/reg.sqlite", mountPoint, ""});
        else
            umount(mountPoint.c_str());
    }
    if (media.empty())
        GTEST_SKIP() << "a read-only file system needs root, to mount a tmpfs read-only; as root, "
                        "file permissions do not keep a file from being written";
    const std::vector<std::vector<std::string>> reads = {
        {"list"}, {"due"}, {"history", "--id", "G-001"}, {"export"}, {"check"}};
    for (const Medium& medium : media) {
        const auto run = [&](std::vector<std::string> arguments) {
            arguments.insert(arguments.begin(), {"register", "--register", medium.path});
            if (medium.user.empty())
                return runThreadSheet(arguments);
            arguments.insert(arguments.begin(), {"-u", medium.user, "--", THREAD_SHEET_PATH});
            const auto result = testsupport::runChild("/usr/sbin/runuser", arguments);
            return ProgramRun{result.exitStatus, result.signal, result.out, result.err};
        };
        for (const auto& read : reads) {
            const auto result = run(read);
            EXPECT_EQ(result.status, 0) << medium.name << " " << read[0] << ": " << result.err;
            EXPECT_EQ(result.err, "") << medium.name << " " << read[0];
        }
        EXPECT_NE(run({"history", "--id", "G-001"}).out.find("9.0400"), std::string::npos)
            << medium.name;
        const auto written = run({"inspect", "--id", "G-001", "--pitch-diameter", "9.03"});
        EXPECT_EQ(written.status, 4) << medium.name << ": " << written.err;
        EXPECT_EQ(run({"history", "--id", "G-001"}).out.find("9.0300"), std::string::npos)
            << medium.name;
        if (root && !medium.user.empty()) {
            // While a station that may write has the register open, the reader sees its
            // changes as they are committed.
            auto writer = Register::open({Backend::Sqlite, medium.path});
            inspectOn(*writer, "G-001", "2025-02-01", "9.0390");
            const auto seen = run({"history", "--id", "G-001"});
            EXPECT_EQ(seen.status, 0) << seen.err;
            EXPECT_NE(seen.out.find("9.0390"), std::string::npos) << seen.out;
        }
        if (!medium.unmount.empty()) {
            EXPECT_EQ(umount(medium.unmount.c_str()), 0) << medium.name;
        }
    }
    if (!media.empty() && std::string(media[0].name) == "no-write-permission")
        chmod((folder.path() + "/locked").c_str(), 0700);
}

// The same file imported twice adds its records once, and says how many it found already there;
// a correction in the file of a record already there is taken as a correction of that record.
TEST_P(Cli, ImportTwiceAddsOnce) {
    const std::string path =
        writeFile("twice.csv", "id,diameter,pitch,grade,position,gauge,number,date,pitch_diameter,"
                               "inspector,supersedes\n"
                               "A,10,1.5,6,H,GO,1,2025-01-01,9.0400,张三,\n"
                               "A,10,1.5,6,H,GO,2,2025-06-01,9.0100,张三,\n"
                               "A,10,1.5,6,H,GO,3,2025-06-01,9.0390,张三,2\n"
                               "B,10,1.5,6,H,GO,,2025-02-01,9.0400,,\n");
    auto run = runRegister({"import", path});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "已导入 2 个量规、4 条检验记录、0 条停用记录\n");
    run = runRegister({"import", path, "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json again = Json::parse(run.out);
    EXPECT_EQ(again["gauges"], 0);
    EXPECT_EQ(again["inspections"], 0);
    EXPECT_EQ(again["already_present"], 4);
    run = runRegister({"import", path});
    EXPECT_EQ(run.out,
              "已导入 0 个量规、0 条检验记录、0 条停用记录；4 条检验记录已在台账中，未重复导入\n");
    EXPECT_EQ(store->allInspections().size(), 4u);

    // A file with one record more: only that one is added, and it corrects a stored record.
    const std::string more =
        writeFile("more.csv", "id,diameter,pitch,grade,position,gauge,number,date,pitch_diameter,"
                              "inspector,supersedes\n"
                              "A,10,1.5,6,H,GO,1,2025-01-01,9.0400,张三,\n"
                              "A,10,1.5,6,H,GO,7,2025-01-01,9.0410,李四,1\n");
    run = runRegister({"import", more});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto history = store->history("A");
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0].supersededBy, history[3].number);
    EXPECT_EQ(history[3].inspector, "李四");
}

// An inspection dated after its gauge's retirement is refused, and so is one for a gauge that
// another station retired while the file was read.
TEST_P(Cli, ImportRespectsRetirements) {
    const std::string late = writeFile(
        "late.csv", "id,diameter,pitch,grade,position,gauge,status,retired_date,retired_reason,"
                    "date,pitch_diameter\n"
                    "R,10,1.5,6,H,GO,停用,2025-03-01,丢失,2025-02-01,9.0400\n"
                    "R,10,1.5,6,H,GO,停用,2025-03-01,丢失,2025-04-01,9.0400\n");
    auto run = runRegister({"import", late});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("第 3 行：列 date：检验日期 2025-04-01 晚于停用日期 2025-03-01"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(store->allGauges().empty());
}

// A gauge's wire of "auto" is the wire chosen for its pitch, or refused where no wire fits, alike
// in add and in import: both make the gauge through one path.
TEST_P(Cli, WireAutoAlikeInAddAndImport) {
    struct Case {
        const char* diameter;
        const char* pitch;
        int status;
        std::string wire; // as stored, when taken
    };
    const Case cases[] = {
        {"10", "1.5", 0, "0.866"},
        {"300", "14", 2, ""}, // add refuses it as bad input; import names the row
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string added = "ADD-" + std::to_string(n);
        const std::string imported = "IMP-" + std::to_string(n++);
        auto run = runRegister({"add", "--id", added, "--diameter", c.diameter, "--pitch", c.pitch,
                                "--gauge", "GO", "--wire", "auto"});
        EXPECT_EQ(run.status, c.status) << c.diameter << ": " << run.err;
        const std::string file = writeFile(
            "auto.csv", std::string("id,diameter,pitch,grade,position,gauge,wire\n") + imported +
                            "," + c.diameter + "," + c.pitch + ",6,H,GO,auto\n");
        const auto importRun = runRegister({"import", file});
        EXPECT_EQ(importRun.status, c.status == 0 ? 0 : 1) << c.diameter << ": " << importRun.err;
        if (c.status == 0) {
            EXPECT_EQ(store->gauge(added)->wire, c.wire) << c.diameter;
            EXPECT_EQ(store->gauge(imported)->wire, c.wire) << c.diameter;
        } else {
            EXPECT_NE(run.err.find("--wire：没有适合该螺距的三针"), std::string::npos) << run.err;
            EXPECT_NE(importRun.err.find("第 2 行：列 wire：没有适合该螺距的三针"),
                      std::string::npos)
                << importRun.err;
            EXPECT_FALSE(store->gauge(added)) << c.diameter;
            EXPECT_FALSE(store->gauge(imported)) << c.diameter;
        }
    }
}

// A file of more rows than the import writes at once (a thousand inspections): gauge R-1 retired
// in the file on line 2, then 240 gauges A-0 … A-239 with five inspections each on lines 3 to
// 1202, numbered 2 to 1201 in the file, and whatever rows follow, which are checked in a later
// batch than the rows they refer to.
constexpr long kRowsBeforeTheLast = 1202;

std::string manyRows(const std::string& last) {
    std::string text = "id,diameter,pitch,grade,position,gauge,wire,status,retired_date,"
                       "retired_reason,number,date,pitch_diameter,supersedes\n"
                       "R-1,10,1.5,6,H,GO,0.866,停用,2025-03-01,丢失,1,2025-02-01,9.0400,\n";
    long number = 1;
    for (int gauge = 0; gauge < 240; ++gauge) {
        for (int i = 0; i < 5; ++i) {
            char e[16];
            std::snprintf(e, sizeof e, "%.4f", 9.0420 - 0.0005 * i);
            text += "A-" + std::to_string(gauge) + ",10,1.5,6,H,GO,0.866,,,," +
                    std::to_string(++number) + "," + std::to_string(2020 + i) + "-01-01," + e +
                    ",\n";
        }
    }
    return text + last;
}

// A bad row after the first batch, of any kind, keeps every row out, the written batches too;
// each is found against a row of an earlier batch as it would be against the row before.
TEST_P(Cli, ImportOfManyRowsIsAllOrNothingAcrossBatches) {
    addGo("OLD");
    ASSERT_EQ(
        runRegister({"retire", "--id", "OLD", "--date", "2024-01-01", "--reason", "丢失"}).status,
        0);
    const long last = kRowsBeforeTheLast + 1;
    struct Case {
        const char* name;
        std::string rows;
        long line; // of the row refused
        std::string message;
    };
    const Case cases[] = {
        {"a bad grade", "B-0,10,1.5,9,H,GO,0.866,,,,,2025-01-01,9.0400,\n", last, "列 grade："},
        {"the gauge differs from its first row", "A-0,10,1.5,6,H,NOT GO,0.866,,,,,,,\n", last,
         "列 id：与第 3 行的同一量规不一致"},
        {"a number taken in another case", "a-0,10,1.5,6,H,GO,0.866,,,,,,,\n", last,
         "列 id：编号 a-0 已存在（A-0）"},
        {"a repeated record number", "A-1,10,1.5,6,H,GO,0.866,,,,5,2025-02-01,9.0400,\n", last,
         "列 number：记录编号 5 出现了两次"},
        {"a correction of another gauge's record",
         "A-1,10,1.5,6,H,GO,0.866,,,,1300,2025-02-01,9.0400,2\n", last,
         "列 supersedes：记录 2 不是该量规的记录"},
        {"a record corrected twice",
         "A-0,10,1.5,6,H,GO,0.866,,,,1300,2025-02-01,9.0390,2\n"
         "A-0,10,1.5,6,H,GO,0.866,,,,1301,2025-02-01,9.0380,2\n",
         last + 1, "列 supersedes：记录 2 已被更正过"},
        {"a correction of no record", "A-0,10,1.5,6,H,GO,0.866,,,,1300,2025-02-01,9.0390,77777\n",
         last, "列 supersedes：前面的行中没有编号为 77777 的记录"},
        {"a row of a gauge that the file retired",
         "R-1,10,1.5,6,H,GO,0.866,,,,,2025-02-02,9.0400,\n", last,
         "列 status：第 2 行已把该量规停用"},
        {"an inspection after the file's retirement",
         "R-1,10,1.5,6,H,GO,0.866,停用,2025-03-01,丢失,,2025-04-01,9.0400,\n", last,
         "列 date：检验日期 2025-04-01 晚于停用日期 2025-03-01"},
        {"an inspection of a gauge the register retired",
         "OLD,10,1.5,6,H,GO,0.866,,,,,2025-01-01,9.0400,\n", last, "列 id：量规 OLD 已停用"},
    };
    for (const Case& c : cases) {
        const auto run = runRegister({"import", writeFile("many.csv", manyRows(c.rows))});
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.err;
        const std::string expected = "第 " + std::to_string(c.line) + " 行：" + c.message;
        EXPECT_NE(run.err.find(expected), std::string::npos) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find("文件中有 1 行有误，没有导入任何记录"), std::string::npos)
            << c.name << ": " << run.err;
        const auto gauges = store->allGauges();
        ASSERT_EQ(gauges.size(), 1u) << c.name;
        EXPECT_EQ(gauges[0].id, "OLD") << c.name;
        EXPECT_TRUE(store->allInspections().empty()) << c.name;
    }

    // With --skip-bad the rest goes in.
    const auto run = runRegister({"import", writeFile("many.csv", manyRows(cases[0].rows)),
                                  "--skip-bad", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json result = Json::parse(run.out);
    EXPECT_EQ(result["gauges"], 241);
    EXPECT_EQ(result["inspections"], 1201);
    EXPECT_EQ(result["retirements"], 1);
    EXPECT_EQ(result["skipped_rows"], 1);
}

// Records already in the register are skipped whatever batch they come in, corrections refer to
// records of earlier batches, and each gauge's state follows all of its rows, wherever in the file
// they are.
TEST_P(Cli, ImportOfManyRowsSkipsWhatIsThereAndKeepsEachState) {
    // A-0's last record (number 6 in the file, 2024-01-01) corrected at the end; A-1 inspected
    // once more at the end, earlier than its latest record.
    const std::string path =
        writeFile("many.csv", manyRows("A-0,10,1.5,6,H,GO,0.866,,,,1300,2024-01-01,9.0100,6\n"
                                       "A-1,10,1.5,6,H,GO,0.866,,,,1301,2019-06-01,9.0425,\n"));
    auto run = runRegister({"import", path, "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    Json result = Json::parse(run.out);
    EXPECT_EQ(result["gauges"], 241);
    EXPECT_EQ(result["inspections"], 1203);
    EXPECT_EQ(result["retirements"], 1);

    const auto history = store->history("A-0");
    ASSERT_EQ(history.size(), 6u);
    EXPECT_EQ(history[4].supersededBy, history[5].number);
    EXPECT_EQ(history[5].supersedes, history[4].number);
    // Each state as its records in force give it: the latest of them, and the trend through all.
    GaugeQuery query;
    query.today = today();
    for (const std::string id : {"A-0", "A-1", "A-239"}) {
        std::vector<TrendPoint> points;
        const InspectionRecord* latest = nullptr;
        const auto records = store->history(id);
        for (const auto& record : records) {
            if (record.supersededBy)
                continue;
            points.push_back(
                {static_cast<double>(dayNumber(*parseDate(record.date))), record.smallestE});
            if (!latest ||
                std::tie(record.date, record.number) > std::tie(latest->date, latest->number))
                latest = &record;
        }
        ASSERT_TRUE(latest) << id;
        query.id = id;
        const auto summaries = store->gauges(query);
        ASSERT_EQ(summaries.size(), 1u) << id;
        EXPECT_EQ(summaries[0].lastInspection, latest->date) << id;
        EXPECT_EQ(summaries[0].lastVerdict, latest->verdict) << id;
        EXPECT_EQ(summaries[0].predictedWearDate,
                  predictedWearDate(points, *threadcalc::textToNumber(latest->limits.wear)))
            << id;
        EXPECT_EQ(points.size(), id == "A-1" ? 6u : 5u) << id;
    }
    EXPECT_NE(history[5].verdict, history[4].verdict);

    run = runRegister({"import", path, "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    result = Json::parse(run.out);
    EXPECT_EQ(result["gauges"], 0);
    EXPECT_EQ(result["inspections"], 0);
    EXPECT_EQ(result["already_present"], 1203);
    EXPECT_EQ(store->allInspections().size(), 1203u);
    EXPECT_TRUE(store->check().empty());
}

// register check finds a missing or a disabled trigger of history; register backup copies a
// SQLite register whole into a new file that only its owner reads, and points to pg_dump for
// PostgreSQL.
TEST_P(Cli, CheckAndBackup) {
    addGo("G-001");
    auto run = runRegister({"check"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "台账完好\n");

    const std::string copy = folder.path() + "/copy.sqlite";
    run = runRegister({"backup", copy});
    if (backend() == Backend::Sqlite) {
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "已备份到 " + copy + "\n");
        EXPECT_EQ(std::filesystem::status(copy).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const auto listed = runThreadSheet({"register", "list", "--register", copy});
        EXPECT_NE(listed.out.find("G-001"), std::string::npos) << listed.err;
        run = runRegister({"backup", copy});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "thread-sheet register: 文件 " + copy + " 已存在，备份不会覆盖它\n");
    } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("pg_dump"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(copy));
    }

    std::vector<std::string> breakings = {"DROP TRIGGER inspections_kept"};
    if (backend() == Backend::Postgresql)
        breakings = {"ALTER TABLE inspections DISABLE TRIGGER inspections_kept",
                     "DROP TRIGGER inspections_kept ON inspections"};
    for (const std::string& breaking : breakings) {
        executeOutside(location, breaking);
        run = runRegister({"check"});
        EXPECT_EQ(run.status, 4) << breaking;
        EXPECT_EQ(run.err, "thread-sheet register: 台账的保护触发器缺失：inspections_kept\n")
            << breaking;
        // Nor does it take a change while the trigger is missing, nor say it is ready; reading
        // goes on.
        for (const std::vector<std::string>& change :
             {std::vector<std::string>{"inspect", "--id", "G-001", "--pitch-diameter", "9.04"},
              {"init"}}) {
            run = runRegister(change);
            EXPECT_EQ(run.status, 4) << breaking << " " << change[0];
            EXPECT_EQ(run.err, "thread-sheet register: 台账的保护触发器缺失：inspections_kept\n")
                << breaking << " " << change[0];
        }
        EXPECT_EQ(runRegister({"list"}).status, 0) << breaking;
    }
    EXPECT_TRUE(store->history("G-001").empty());
}

// A guard that is there under its name but does not guard as the register made it is a missing
// guard: hollowed, on another table or event, disabled, or running a function whose body was
// replaced. The register then takes no change and check reports it; reading goes on.
TEST_P(Cli, HollowGuardsAreMissingGuards) {
    struct Case {
        const char* name;
        std::string breaking;
        std::string message;
    };
    const std::string changed = "台账的保护触发器缺失：inspections_kept（已被改动）";
    const std::string kept = "'检验记录只能追加，不能修改'";
    std::vector<Case> cases;
    if (backend() == Backend::Sqlite) {
        const std::string drop = "DROP TRIGGER inspections_kept; CREATE TRIGGER inspections_kept";
        cases = {
            {"hollowed", drop + " BEFORE UPDATE ON inspections BEGIN SELECT 1; END", changed},
            {"on another table",
             drop + " BEFORE UPDATE ON counters BEGIN SELECT RAISE(ABORT, " + kept + "); END",
             changed},
            {"on another event",
             drop + " BEFORE INSERT ON inspections BEGIN SELECT RAISE(ABORT, " + kept + "); END",
             changed},
            {"with a condition that never holds",
             drop + " BEFORE UPDATE ON inspections WHEN 0 BEGIN SELECT RAISE(ABORT, " + kept +
                 "); END",
             changed},
            {"a retirement dated before the records let through",
             "DROP TRIGGER retirements_after_records; CREATE TRIGGER retirements_after_records"
             " BEFORE INSERT ON retirements WHEN 0 BEGIN SELECT 1; END",
             "台账的保护触发器缺失：retirements_after_records（已被改动）"},
        };
    } else {
        const std::string drop =
            "DROP TRIGGER inspections_kept ON inspections; CREATE TRIGGER inspections_kept";
        const std::string refuse = " EXECUTE FUNCTION refuse_change(" + kept + ")";
        cases = {
            {"with a condition that never holds",
             drop + " BEFORE UPDATE ON inspections FOR EACH ROW WHEN (false)" + refuse, changed},
            {"on another table", drop + " BEFORE UPDATE ON counters FOR EACH ROW" + refuse,
             changed},
            {"on another event", drop + " BEFORE INSERT ON inspections FOR EACH ROW" + refuse,
             changed},
            {"once a statement, after it",
             drop + " AFTER UPDATE ON inspections FOR EACH STATEMENT" + refuse, changed},
            {"firing only for replication",
             "ALTER TABLE inspections ENABLE REPLICA TRIGGER inspections_kept",
             "台账的保护触发器缺失：inspections_kept"},
            {"its function's body replaced",
             "CREATE OR REPLACE FUNCTION refuse_change() RETURNS trigger LANGUAGE plpgsql AS"
             " $$ BEGIN RETURN NEW; END $$",
             "台账的保护触发器缺失：refuse_change()（已被改动）"},
            {"the state's function replaced",
             "CREATE OR REPLACE FUNCTION gauge_state_true() RETURNS trigger LANGUAGE plpgsql AS"
             " $$ BEGIN RETURN NEW; END $$",
             "台账的保护触发器缺失：gauge_state_true()（已被改动）"},
            {"the statistics' function replaced",
             "CREATE OR REPLACE FUNCTION analyze_register() RETURNS void LANGUAGE plpgsql"
             " SECURITY DEFINER AS $$ BEGIN END $$",
             "台账的保护触发器缺失：analyze_register()（已被改动）"},
        };
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TemporaryFolder own;
        location = freshRegister(own, backend());
        addGo("G-001");
        executeOutside(location, c.breaking);
        auto run = runRegister({"check"});
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(run.err, "thread-sheet register: " + c.message + "\n");
        run = runRegister({"inspect", "--id", "G-001", "--pitch-diameter", "9.04"});
        EXPECT_EQ(run.status, 4);
        EXPECT_EQ(run.err, "thread-sheet register: " + c.message + "\n");
        EXPECT_EQ(runRegister({"list"}).status, 0);
    }
}

// What list, due and history show in CSV is guarded from a spreadsheet's formulas as the batch
// guards its cells; the export, which is for import, keeps every byte. Text read back from the
// database reaches a terminal without its controls, whoever wrote it there.
TEST_P(Cli, SafeEchoes) {
    ASSERT_EQ(runRegister({"add", "--id", "+G1", "--diameter", "10", "--pitch", "1.5", "--gauge",
                           "GO", "--wire", "0.866", "--note", "=HYPERLINK(\"http://x\")"})
                  .status,
              0);
    ASSERT_EQ(runRegister({"inspect", "--id", "+G1", "--pitch-diameter", "9.04", "--inspector",
                           "@SUM(1+1)", "--date", "2026-12-01"})
                  .status,
              0);
    for (const std::vector<std::string>& command : {std::vector<std::string>{"list"},
                                                    {"due", "--within", "400"},
                                                    {"history", "--id", "+G1"}}) {
        std::vector<std::string> arguments = command;
        arguments.insert(arguments.end(), {"--format", "csv"});
        const auto run = runRegister(arguments);
        ASSERT_EQ(run.status, 0) << command[0] << ": " << run.err;
        EXPECT_NE(run.out.find("\n'+G1,"), std::string::npos) << command[0] << ": " << run.out;
        EXPECT_NE(run.out.find("\"'=HYPERLINK(\"\"http://x\"\")\""), std::string::npos)
            << command[0] << ": " << run.out;
        if (command[0] == "history") {
            EXPECT_NE(run.out.find(",'@SUM(1+1),"), std::string::npos) << run.out;
        }
    }
    const auto exported = runRegister({"export", "--format", "csv"});
    EXPECT_NE(exported.out.find("\n+G1,"), std::string::npos) << exported.out;
    EXPECT_NE(exported.out.find(",@SUM(1+1),"), std::string::npos) << exported.out;

    // A record written by another tool, with terminal controls in what the register itself
    // would have written. The schema holds the codes and the date to their forms; the other
    // fields take any text.
    executeOutside(location,
                   "INSERT INTO inspections (number, gauge_id, date, day_number, measured_as,"
                   " readings, wire, pitch_diameters, smallest_e, verdict, decision_rule,"
                   " uncertainty, limit_max, limit_min, limit_wear, inspector, temperature,"
                   " instrument, note, recorded_at) VALUES (99, '+G1', '2026-12-02',"
                   " 20789, 'pitch', '9.04', '', '9.0400\x08', 9.04, 'oversize',"
                   " 'simple', '', '9.0435\x1b[2J', '9.0325', '9.0205\x1b[0m',"
                   " '\x1b]0;pwned\x07', '', '', '\x1b[31m', '2026-12-02T00:00:00Z')");
    const auto shown = runRegister({"history", "--id", "+G1"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("超上限"), std::string::npos) << shown.out;
    for (const char control : {'\x1b', '\x07', '\x08'})
        EXPECT_EQ(shown.out.find(control), std::string::npos) << shown.out;
}

// A database of its own owned by a role of its own, and a station's role beside it, on the test
// server; the station's name is the given head and tail around a number, its user name in a URI
// the same percent-encoded.
struct StationServer {
    StationServer(std::string_view head, std::string_view tail, std::string_view headInUri,
                  std::string_view tailInUri) {
        static int counter = 0;
        suffix = std::to_string(getpid()) + "_" + std::to_string(counter++);
        owner = "owner_" + suffix;
        station = std::string(head) + suffix + std::string(tail);
        database = "roles_" + suffix;
        const std::string host = postgresHost();
        const std::string server = "postgresql:///postgres?host=" + host;
        std::string quoted = "\"";
        for (const char c : station)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        postgresExecute(server, "CREATE ROLE " + owner + " LOGIN");
        postgresExecute(server, "CREATE ROLE " + quoted + "\" LOGIN");
        postgresExecute(server, "CREATE DATABASE " + database + " OWNER " + owner);
        const std::string base = "postgresql:///" + database + "?host=" + host;
        asServer = {Backend::Postgresql, base};
        asOwner = {Backend::Postgresql, base + "&user=" + owner};
        asStation = {Backend::Postgresql,
                     base + "&user=" + std::string(headInUri) + suffix + std::string(tailInUri)};
    }
    std::string suffix, owner, station, database;
    Location asServer; // the server's superuser
    Location asOwner, asStation;
};

// thread-sheet register ARGUMENTS --register WHO
ProgramRun runAs(const Location& who, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "register");
    arguments.insert(arguments.end(), {"--register", who.target});
    return runThreadSheet(arguments);
}

// register init --grant-station: on PostgreSQL the owner's register takes a station's role that
// can read and add, and cannot alter, disable a trigger, drop, delete or rewrite a record; a SQLite
// register has no roles, and the refusal makes no file.
TEST_P(Cli, StationRoleAddsButCannotRewrite) {
    if (backend() == Backend::Sqlite) {
        const std::string path = folder.path() + "/new.sqlite";
        const auto run =
            runThreadSheet({"register", "init", "--grant-station", "station", "--register", path});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("只有 PostgreSQL 台账才有站点角色"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(path));
        return;
    }
    // libpq reads the user name percent-decoded: station "N".
    const StationServer roles("station \"", "\"", "station%20%22", "%22");
    const std::string& station = roles.station;
    const std::string& suffix = roles.suffix;
    const Location& asOwner = roles.asOwner;
    const Location& asStation = roles.asStation;
    const auto as = runAs;

    // Without the grants the station can do nothing, not even make the tables itself.
    auto run = as(asOwner, {"init"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = as(asStation, {"list"});
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find("没有权限"), std::string::npos) << run.err;
    run = as(asOwner, {"init", "--grant-station", "nobody_" + suffix});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("数据库服务器上没有角色 nobody_"), std::string::npos) << run.err;
    run = as(asStation, {"init", "--grant-station", station});
    EXPECT_EQ(run.status, 4) << run.err;

    run = as(asOwner, {"init", "--grant-station", station});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("站点角色 " + station + " 可以查看台账并添加记录"), std::string::npos)
        << run.out;
    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"add", "--id", "S-1", "--diameter", "10", "--pitch", "1.5",
                                   "--gauge", "GO", "--wire", "0.866"},
          {"inspect", "--id", "S-1", "--pitch-diameter", "9.0400", "--date", "2026-01-05"},
          {"inspect", "--id", "S-1", "--pitch-diameter", "9.0390", "--date", "2026-01-05",
           "--supersedes", "1"},
          {"inspect", "--id", "S-2", "--add-gauge", "--diameter", "10", "--pitch", "1.5", "--gauge",
           "GO", "--pitch-diameter", "9.0100", "--date", "2026-01-06"},
          {"retire", "--id", "S-2", "--reason", "磨损", "--date", "2026-01-07"},
          {"list"},
          {"history", "--id", "S-1"},
          {"check"}}) {
        run = as(asStation, change);
        EXPECT_EQ(run.status, 0) << change[0] << ": " << run.err;
    }

    OutsideSession stationSession(asStation);
    struct Refused {
        const char* statement;
        const char* cause;
    };
    const Refused refused[] = {
        {"ALTER TABLE inspections DISABLE TRIGGER USER", "must be owner"},
        {"ALTER TABLE inspections DISABLE TRIGGER inspections_kept", "must be owner"},
        {"UPDATE inspections SET verdict = 'new'", "permission denied"},
        {"DELETE FROM inspections", "permission denied"},
        {"TRUNCATE inspections", "permission denied"},
        {"DROP TABLE inspections", "must be owner"},
        {"DROP TRIGGER inspections_kept ON inspections", "must be owner"},
        {"CREATE OR REPLACE FUNCTION refuse_change() RETURNS trigger LANGUAGE plpgsql AS"
         " $$ BEGIN RETURN NEW; END $$",
         "permission denied"},
        {"UPDATE gauges SET pitch = '1.25'", "permission denied"},
        {"DELETE FROM retirements", "permission denied"},
        {"UPDATE gauge_states SET gauge_id = 'S-9'", "permission denied"},
        {"UPDATE gauge_states SET last_verdict = 'new', last_date = '2099-01-01'",
         "量规的状态须与其检验记录一致"},
        {"UPDATE counters SET value = 0", "检验记录的编号只能增加"},
        {"UPDATE counters SET name = 'other'", "permission denied"},
        {"CREATE OR REPLACE FUNCTION analyze_register() RETURNS void LANGUAGE sql AS 'SELECT 1'",
         "permission denied"},
        {"ALTER FUNCTION analyze_register() SECURITY INVOKER", "must be owner"},
    };
    // A grant by a role that holds no grant option gives nothing (the server only warns).
    stationSession.run("GRANT UPDATE ON inspections TO PUBLIC");
    for (const Refused& r : refused) {
        std::string refusal;
        try {
            stationSession.run(r.statement);
        } catch (const std::runtime_error& error) {
            refusal = error.what();
        }
        EXPECT_NE(refusal.find(r.cause), std::string::npos) << r.statement << ": " << refusal;
    }

    // Every record is there as the station made it.
    run = as(asOwner, {"history", "--id", "S-1", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json history = Json::parse(run.out);
    ASSERT_EQ(history["inspections"].size(), 2u);
    EXPECT_EQ(history["inspections"][0]["superseded_by"], 2);
    EXPECT_EQ(history["last_verdict_code"], "new");
    run = as(asOwner, {"list", "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Json::parse(run.out)[1]["status_code"], "retired");
}

// A station's import refreshes the statistics of the tables it grows, which its role could not
// do itself (PostgreSQL skips a non-owner's ANALYZE with a warning), through the function that
// runs as the register's owner; only the owner and the stations it granted may run it, and a
// station granted before the function came gets it with the upgrade.
TEST_P(Cli, StationImportRefreshesTheStatistics) {
    if (backend() == Backend::Sqlite)
        return;
    const StationServer roles("station_", "", "station_", "");
    const auto file = [&](const std::string& name, char prefix) {
        // Gauges with twenty records each: the refresh comes once a thousand records are in.
        std::string csv =
            "id,diameter,pitch,grade,position,gauge,wire,interval,date,pitch_diameter\n";
        for (int g = 0; g < 75; ++g)
            for (int i = 0; i < 20; ++i)
                csv += std::string(1, prefix) + "-" + std::to_string(g) +
                       ",10,1.5,6,H,GO,0.866,12," + std::to_string(2000 + i) + "-03-01,9.0400\n";
        return writeFile(name, csv);
    };
    const std::string analysed = "SELECT last_analyze IS NOT NULL FROM pg_stat_user_tables"
                                 " WHERE relname = 'inspections'";
    ASSERT_EQ(runAs(roles.asOwner, {"init", "--grant-station", roles.station}).status, 0);
    EXPECT_EQ(queryOutside(roles.asServer, analysed), "f");

    auto run = runAs(roles.asStation, {"import", file("a.csv", 'A')});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(queryOutside(roles.asServer, analysed), "t");
    // The function is the owner's, runs as the owner on the register's schema alone, and is
    // nobody else's to run.
    postgresExecute("postgresql:///postgres?host=" + postgresHost(),
                    "CREATE ROLE other_" + roles.suffix + " LOGIN");
    EXPECT_EQ(
        queryOutside(roles.asServer,
                     "SELECT pg_get_userbyid(proowner) || ' ' || prosecdef || ' ' ||"
                     " array_to_string(proconfig, ';') || ' ' ||"
                     " has_function_privilege('" +
                         roles.station +
                         "', oid, 'EXECUTE') || ' ' ||"
                         " has_function_privilege('other_" +
                         roles.suffix +
                         "', oid, 'EXECUTE') FROM pg_proc WHERE proname = 'analyze_register'"),
        roles.owner + " true search_path=public, pg_temp true false");

    // A station granted before version 7, when the register had no such function.
    executeOutside(roles.asServer,
                   "DROP FUNCTION analyze_register();"
                   " DROP TRIGGER retirements_after_records ON retirements;"
                   " DROP FUNCTION retirement_after_records();"
                   " ALTER TABLE standards DROP CONSTRAINT standards_calibrated,"
                   " DROP CONSTRAINT standards_due;"
                   " ALTER TABLE standard_retirements DROP CONSTRAINT standard_retirements_date;"
                   " ALTER TABLE approvals DROP CONSTRAINT approvals_date;"
                   " UPDATE schema_version SET version = 6;"
                   " SELECT pg_stat_reset_single_table_counters('inspections'::regclass)");
    EXPECT_EQ(queryOutside(roles.asServer, analysed), "f");
    run = runAs(roles.asOwner, {"check"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    run = runAs(roles.asStation, {"import", file("b.csv", 'B')});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(queryOutside(roles.asServer, analysed), "t");

    // A function that no longer runs as the owner is as good as none.
    executeOutside(roles.asServer, "ALTER FUNCTION analyze_register() SECURITY INVOKER");
    run = runAs(roles.asOwner, {"check"});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, "thread-sheet register: 台账的保护触发器缺失：analyze_register()\n");
}

// What the database says of a refusal is its message, and from PostgreSQL its DETAIL, without the
// lines that tell where in the SQL it happened: a guard's refusal reads as the register's own
// words, whatever the function that raised it.
TEST_P(Cli, DatabaseCausesWithoutWhereTheyHappened) {
    struct Case {
        const char* name;
        std::string setUp;
        std::string takeDown;
        std::vector<std::string> more; // arguments of add
        const char* message;           // the start of what standard error says
    };
    const bool sqlite = backend() == Backend::Sqlite;
    std::vector<Case> cases = {
        {"guard",
         sqlite ? "CREATE TRIGGER t BEFORE INSERT ON gauges BEGIN"
                  " SELECT RAISE(ABORT, '量规不能删除，请用停用'); END"
                : "CREATE TRIGGER t BEFORE INSERT ON gauges FOR EACH ROW"
                  " EXECUTE FUNCTION refuse_change('量规不能删除，请用停用')",
         sqlite ? "DROP TRIGGER t" : "DROP TRIGGER t ON gauges",
         {},
         "thread-sheet register: 保存量规失败：量规不能删除，请用停用\n"},
    };
    if (!sqlite) {
        cases.push_back(
            {"detail-and-hint",
             "CREATE FUNCTION t() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
             " RAISE EXCEPTION 'permission denied for table gauges'"
             " USING DETAIL = 'Key (id)=(量规) is held', HINT = 'Ask the owner.'; END $$;"
             " CREATE TRIGGER t BEFORE INSERT ON gauges FOR EACH ROW EXECUTE FUNCTION t()",
             "DROP TRIGGER t ON gauges; DROP FUNCTION t()",
             {},
             "thread-sheet register: 保存量规失败：没有权限（permission denied for table gauges"
             " DETAIL: Key (id)=(量规) is held）\n"});
        // Chosen by the message, whatever the row holds.
        cases.push_back({"check-of-a-chinese-row",
                         "ALTER TABLE gauges ADD CONSTRAINT t CHECK (note <> '禁止')",
                         "ALTER TABLE gauges DROP CONSTRAINT t",
                         {"--note", "禁止"},
                         "thread-sheet register: 保存量规失败：记录不符合台账的规则（new row for"
                         " relation \"gauges\" violates check constraint \"t\" DETAIL: Failing"
                         " row contains (G-1, 10, 1.5, 6, H, GO, 0.866, 12, 禁止, "});
    }
    for (const Case& c : cases) {
        executeOutside(location, c.setUp);
        std::vector<std::string> add = {"add", "--id",    "G-1", "--diameter", "10",   "--pitch",
                                        "1.5", "--gauge", "GO",  "--wire",     "0.866"};
        add.insert(add.end(), c.more.begin(), c.more.end());
        const auto run = runRegister(add);
        EXPECT_EQ(run.status, 4) << c.name;
        EXPECT_TRUE(run.err.starts_with(c.message)) << c.name << ": " << run.err;
        for (const char* trailer : {"CONTEXT", "HINT", "PL/pgSQL"})
            EXPECT_EQ(run.err.find(trailer), std::string::npos) << c.name << ": " << run.err;
        executeOutside(location, c.takeDown);
    }
    EXPECT_FALSE(openRegister()->gauge("G-1"));
}

TEST_P(Cli, ExportRoundTrip) {
    addGo("G-001");
    addGo("G-002");
    addGo("never inspected");
    ASSERT_EQ(runRegister({"add", "--id", "NG \"1\"", "--diameter", "24", "--pitch", "3", "--grade",
                           "6", "--position", "G", "--gauge", "NOT GO", "--wire", "1.732",
                           "--interval", "6", "--note", "库房 A, 第 3 格\n\"易碎\""})
                  .status,
              0);
    const std::vector<std::vector<std::string>> inspections = {
        {"--id", "G-001", "--m", "10.3421", "--date", "2025-01-31", "--inspector", "张三"},
        {"--id", "G-001", "--pitch-diameter", "9.0400", "--date", "2025-07-31", "--note",
         "a,b;c \"d\""},
        {"--id", "G-001", "--pitch-diameter", "9.0100", "--date", "2026-01-31"},
        {"--id", "G-001", "--pitch-diameter", "9.0380", "--date", "2026-01-31", "--supersedes",
         "3"},
        {"--id", "G-002", "--pitch-diameter", "9.0300", "--date", "2025-03-01", "--temperature",
         "20.5", "--instrument", "测长仪 #2"},
        {"--id", "NG \"1\"", "--pitch-diameter", "22.1000", "--date", "2025-05-05"},
    };
    for (auto arguments : inspections) {
        arguments.insert(arguments.begin(), "inspect");
        ASSERT_EQ(runRegister(arguments).status, 0) << arguments[2];
    }
    ASSERT_EQ(
        runRegister({"retire", "--id", "G-002", "--reason", "磨损报废", "--date", "2025-06-01"})
            .status,
        0);

    for (const char* format : {"csv", "json"}) {
        const auto exported = runRegister({"export", "--format", format});
        ASSERT_EQ(exported.status, 0) << exported.err;
        const std::string csv = runRegister({"export", "--format", "csv"}).out;
        const std::string file = writeFile("export.csv", csv);
        const TemporaryFolder otherFolder;
        const Location other = freshRegister(otherFolder, backend());
        const auto imported =
            runThreadSheet({"register", "import", file, "--register", other.target});
        ASSERT_EQ(imported.status, 0) << imported.err;
        const auto again =
            runThreadSheet({"register", "export", "--format", format, "--register", other.target});
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, exported.out) << format;
    }
}

TEST_P(Cli, DefaultRegisterIsMadeInTheDataFolder) {
    const TemporaryFolder data;
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    unsetenv("THREAD_CALC_REGISTER");
    // Before there is one, a command that only reads finds none and makes nothing, not even the
    // folder.
    namespace fs = std::filesystem;
    const std::string made = data.path() + "/thread-calc/register.sqlite";
    for (const std::vector<std::string>& reading :
         {std::vector<std::string>{"register", "list"},
          {"register", "due"},
          {"register", "history", "--id", "G-1"},
          {"register", "check"},
          {"register", "export"},
          {"register", "inspect", "--id", "G-1", "--pitch-diameter", "9.04"}}) {
        const auto refused = runThreadSheet(reading);
        EXPECT_EQ(refused.status, 4) << reading[1];
        EXPECT_EQ(refused.err, "thread-sheet register: 台账 " + made + " 不存在\n") << reading[1];
        EXPECT_FALSE(fs::exists(data.path() + "/thread-calc")) << reading[1];
    }
    const auto run = runThreadSheet(
        {"register", "add", "--id", "G-1", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO"});
    EXPECT_EQ(run.status, 0) << run.err;
    // For its owner alone: the file 0600 in a folder 0700.
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(data.path() + "/thread-calc").permissions() & fs::perms::all,
              fs::perms::owner_all);
    // THREAD_CALC_REGISTER names another one, and --register outweighs it. A read makes no
    // register where there is none.
    const std::string other = data.path() + "/env.sqlite";
    setenv("THREAD_CALC_REGISTER", other.c_str(), 1);
    const auto listed = runThreadSheet({"register", "list"});
    EXPECT_EQ(listed.status, 4);
    EXPECT_EQ(listed.err, "thread-sheet register: 台账 " + other + " 不存在\n");
    EXPECT_NE(runThreadSheet({"register", "list", "--register", made}).out.find("G-1"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(runThreadSheet({"register", "init"}).out, "台账已就绪：" + other + "\n");
    EXPECT_TRUE(fs::exists(other));
    unsetenv("THREAD_CALC_REGISTER");
    unsetenv("XDG_DATA_HOME");
}

REGISTER_TEST_ON_BOTH_DATABASES(Cli);

} // namespace
} // namespace threadregister::test
