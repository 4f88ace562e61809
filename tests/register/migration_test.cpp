// Registers written by the program itself at each earlier schema version: a SQLite file and a
// plain-SQL dump of a PostgreSQL database per version, with what that program's list and history
// showed of them (tests/register/data, made by write_old_register.sh). Today's program opens each,
// brings it to the current version, and shows every record, state and due date as the old one
// did; and what it stores is codes, which the CHECK constraints then hold it to.

#include "register_fixture.h"

#include "calc/inspection.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace threadregister::test {
namespace {

using Json = nlohmann::ordered_json;

const std::string kData = THREAD_CALC_REGISTER_TEST_DATA;

Json readJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

class OldRegisters : public ::testing::TestWithParam<Backend> {
protected:
    Backend backend() const { return GetParam(); }

    // The register written by the given version, as a new file or database of its own (a file
    // restored before is replaced).
    Location restored(int version) {
        const std::string name = "v" + std::to_string(version);
        if (backend() == Backend::Sqlite) {
            const std::string path = folder.path() + "/" + name + ".sqlite";
            for (const char* end : {"", "-wal", "-shm"})
                std::filesystem::remove(path + end);
            std::filesystem::copy_file(kData + "/" + name + ".sqlite", path);
            std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_write);
            return {Backend::Sqlite, path};
        }
        Location location = freshRegister(folder, Backend::Postgresql);
        const auto run = testsupport::runChild(
            "/usr/bin/psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", location.target, "-f",
                              kData + "/" + name + "-postgresql.sql"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        return location;
    }

    ProgramRun run(const Location& location, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "register");
        arguments.insert(arguments.end(), {"--register", location.target});
        return runThreadSheet(arguments);
    }

    Json shown(const Location& location, std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--format", "json"});
        const auto answer = run(location, arguments);
        EXPECT_EQ(answer.status, 0) << answer.err;
        return answer.status == 0 ? Json::parse(answer.out) : Json();
    }

    TemporaryFolder folder;
};

// Every key the old program gave has the value it gave, but where today's rules say otherwise on
// purpose: a gauge whose latest record in force rejects it is 不合格 and due at once, with no due
// date (the versions before 4 showed it 在用 until its next date).
void expectAsShown(const Json& old, const Json& now, const std::string& where) {
    const bool rejected =
        old.contains("last_verdict") && old["last_verdict"].is_string() &&
        old["retired_date"].is_null() &&
        threadcalc::isReject(*threadcalc::verdictFromText(old["last_verdict"].get<std::string>()));
    for (const auto& [key, value] : old.items()) {
        if (key == "inspections")
            continue;
        Json expected = value;
        if (rejected && key == "status")
            expected = "不合格";
        else if (rejected && key == "due")
            expected = "不合格，待处理";
        else if (rejected && key == "next_due")
            expected = nullptr;
        EXPECT_EQ(now.value(key, Json("(missing)")), expected) << where << ", " << key;
    }
}

TEST_P(OldRegisters, OpenAtTheCurrentVersionAndShowWhatTheOldProgramShowed) {
    // The versions that a program of its own wrote; version 5 came out together with 6.
    static_assert(kSchemaVersion == 7, "write and add the register of version 7");
    for (const int version : {1, 2, 3, 4, 6}) {
        SCOPED_TRACE("version " + std::to_string(version));
        const std::string name = kData + "/v" + std::to_string(version);
        const Location location = restored(version);

        const Json oldList = readJson(name + "-list.json");
        const Json list = shown(location, {"list"});
        ASSERT_EQ(list.size(), oldList.size());
        for (std::size_t i = 0; i < oldList.size(); ++i) {
            const std::string id = oldList[i]["id"];
            expectAsShown(oldList[i], list[i], "list " + id);
            const Json oldHistory = readJson(name + "-history-" + id + ".json");
            const Json history = shown(location, {"history", "--id", id});
            expectAsShown(oldHistory, history, "history " + id);
            ASSERT_EQ(history["inspections"].size(), oldHistory["inspections"].size()) << id;
            for (std::size_t n = 0; n < oldHistory["inspections"].size(); ++n) {
                const Json& was = oldHistory["inspections"][n];
                const Json& is = history["inspections"][n];
                for (const auto& [key, value] : was.items())
                    EXPECT_EQ(is.value(key, Json("(missing)")), value)
                        << id << ", record " << was["number"] << ", " << key;
                // What is stored is the code of what was shown.
                EXPECT_EQ(is["verdict_code"], threadcalc::verdictCode(*threadcalc::verdictFromText(
                                                  was["verdict"].get<std::string>())))
                    << id << ", record " << was["number"];
            }
        }

        // The lab, its standards and its certificates, from the version that keeps them.
        if (version >= 6) {
            const Json oldStandards = readJson(name + "-standards.json");
            const Json standards = shown(location, {"standard", "list"});
            ASSERT_EQ(standards.size(), oldStandards.size());
            for (std::size_t i = 0; i < oldStandards.size(); ++i)
                for (const auto& [key, value] : oldStandards[i].items())
                    EXPECT_EQ(standards[i].value(key, Json("(missing)")), value)
                        << "standard " << oldStandards[i]["id"] << ", " << key;
            const Json oldCertificate = readJson(name + "-certificate.json");
            const Json certificate =
                shown(location, {"certificate", "--number", oldCertificate["number"]});
            for (const auto& [key, value] : oldCertificate.items())
                EXPECT_EQ(certificate.value(key, Json("(missing)")), value)
                    << "certificate, " << key;
        }

        // The export carries the codes.
        const Json exported = shown(location, {"export"});
        for (const Json& record : exported["inspections"])
            EXPECT_TRUE(threadcalc::verdictFromCode(record["verdict"].get<std::string>()))
                << record.dump();
        for (const Json& gauge : exported["gauges"])
            EXPECT_TRUE(statusFromText(gauge["status"].get<std::string>()).has_value() &&
                        gauge["status"] != "在用" && gauge["status"] != "停用")
                << gauge.dump();

        const auto check = run(location, {"check"});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
        EXPECT_EQ(Register::open(location)->schemaVersion(), kSchemaVersion);
        // And the register takes new records as before.
        const auto added = run(location, {"inspect", "--id", "G-1", "--pitch-diameter", "9.0380",
                                          "--date", "2026-01-05"});
        EXPECT_EQ(added.status, 0) << added.err;
        EXPECT_EQ(shown(location, {"list"})[0]["last_verdict_code"], "new");
    }
}

// A date of the tables of version 6 that version 7 cannot hold to its checks stops the upgrade
// with the row and the value named, and leaves the register as it was: still at version 6, the
// value there, no check added. Once the value is mended, the upgrade goes through.
TEST_P(OldRegisters, DateOutOfRangeStopsTheUpgradeToSevenWithNothingChanged) {
    struct Case {
        const char* name;
        const char* guard; // the trigger that refuses the change on SQLite
        const char* table;
        const char* column;
        const char* row;
        const char* bad;
        const char* good;
        const char* check;
        const char* message;
    };
    const Case cases[] = {
        {"calibrated", "standards_kept", "standards", "calibrated", "record = 1", "2025-13-01",
         "2025-01-05", "standards_calibrated",
         "台账不能升级：测量标准 W-0866-01 的校准日期“2025-13-01”不在 1900-01-01 至 2199-12-31 "
         "之间"},
        {"due", "standards_kept", "standards", "due", "record = 3", "2025-12-1", "2025-12-01",
         "standards_due",
         "台账不能升级：测量标准 LMM-01 的有效期至“2025-12-1”不是 1900-01-01 以后的日期"},
        {"retired", "standard_retirements_kept", "standard_retirements", "date", "id = 'LMM-02'",
         "1899-12-31", "2025-06-01", "standard_retirements_date",
         "台账不能升级：测量标准 LMM-02 的停用日期“1899-12-31”不在 1900-01-01 至 2199-12-31 之间"},
        {"approved", "approvals_kept", "approvals", "date", "approved_by = '王五'", "2200-01-01",
         "2025-11-20", "approvals_date",
         "台账不能升级：证书 TC-2027-0001 的批准日期“2200-01-01”不在 1900-01-01 至 2199-12-31 "
         "之间"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Location location = restored(6);
        const std::string set = std::string("UPDATE ") + c.table + " SET " + c.column + " = '";
        const std::string where = std::string("' WHERE ") + c.row;
        // Another program's change, past the guards.
        executeOutside(location, (backend() == Backend::Sqlite
                                      ? std::string("DROP TRIGGER ") + c.guard + "; "
                                      : std::string("SET session_replication_role = replica; ")) +
                                     set + c.bad + where);

        const auto refused = run(location, {"list"});
        EXPECT_EQ(refused.status, 4);
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
        EXPECT_EQ(queryOutside(location, "SELECT MAX(version) FROM schema_version"), "6");
        EXPECT_EQ(queryOutside(location, std::string("SELECT ") + c.column + " FROM " + c.table +
                                             " WHERE " + c.row),
                  c.bad);
        const std::string checks =
            backend() == Backend::Sqlite
                ? queryOutside(location,
                               std::string("SELECT sql FROM sqlite_master WHERE name = '") +
                                   c.table + "'")
                : queryOutside(location, std::string("SELECT string_agg(conname, ' ') FROM "
                                                     "pg_constraint WHERE conrelid = '") +
                                             c.table + "'::regclass");
        EXPECT_EQ(checks.find(c.check), std::string::npos) << checks;
        if (backend() == Backend::Postgresql) {
            EXPECT_EQ(queryOutside(location, "SELECT COUNT(*) FROM pg_proc WHERE proname ="
                                             " 'analyze_register'"),
                      "0");
        }

        executeOutside(location, (backend() == Backend::Sqlite
                                      ? std::string()
                                      : std::string("SET session_replication_role = replica; ")) +
                                     set + c.good + where);
        const auto upgraded = run(location, {"check"});
        EXPECT_EQ(upgraded.status, 0) << upgraded.out << upgraded.err;
        EXPECT_EQ(queryOutside(location, "SELECT MAX(version) FROM schema_version"),
                  std::to_string(kSchemaVersion));
    }
}

// A history's records with the register's numbers replaced by their place in it, a correction
// naming the place of the record it corrects: what must come back when the history is imported
// into a register that numbers them anew.
Json numberedByPlace(Json history) {
    std::map<long long, std::size_t> place;
    for (std::size_t i = 0; i < history["inspections"].size(); ++i)
        place[history["inspections"][i]["number"].get<long long>()] = i;
    for (Json& record : history["inspections"]) {
        record["number"] = place.at(record["number"].get<long long>());
        if (!record["supersedes"].is_null())
            record["supersedes"] = place.at(record["supersedes"].get<long long>());
    }
    return history;
}

// What an old register exports comes back whole: its CSV imports into an empty register with
// nothing refused and exports again byte for byte; each gauge's history in CSV, with captions in
// place of codes, imports and shows the same records; and so does the list's CSV, whose state
// cells the register works out again.
TEST_P(OldRegisters, ExportsImportBackAsTheyWere) {
    for (const int version : {1, 2, 3, 4, 6}) {
        SCOPED_TRACE("version " + std::to_string(version));
        const Location location = restored(version);
        const auto exported = run(location, {"export", "--format", "csv"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        const auto importInto = [&](const Location& other, const std::string& name,
                                    const std::string& content) {
            const std::string file = folder.path() + "/" + name;
            std::ofstream(file, std::ios::binary) << content;
            const auto imported = run(other, {"import", file});
            EXPECT_EQ(imported.status, 0) << name << ": " << imported.err;
        };
        {
            const TemporaryFolder otherFolder;
            const Location other = freshRegister(otherFolder, backend());
            importInto(other, "export.csv", exported.out);
            EXPECT_EQ(run(other, {"export", "--format", "csv"}).out, exported.out);
        }

        const Json list = shown(location, {"list"});
        for (const Json& gauge : list) {
            const std::string id = gauge["id"];
            const TemporaryFolder otherFolder;
            const Location other = freshRegister(otherFolder, backend());
            importInto(other, "history.csv",
                       run(location, {"history", "--id", id, "--format", "csv"}).out);
            const Json was = numberedByPlace(shown(location, {"history", "--id", id}));
            const Json is = numberedByPlace(shown(other, {"history", "--id", id}));
            ASSERT_EQ(is["inspections"].size(), was["inspections"].size()) << id;
            for (const auto& [key, value] : was.items()) {
                if (key == "inspections")
                    continue;
                EXPECT_EQ(is[key], value) << id << ", " << key;
            }
            // The history's CSV carries no certificate: the export does.
            const std::set<std::string> certificate = {
                "certificate_number", "customer", "maker",   "serial",
                "condition",          "humidity", "checker", "standards"};
            for (std::size_t n = 0; n < was["inspections"].size(); ++n)
                for (const auto& [key, value] : was["inspections"][n].items()) {
                    if (certificate.contains(key))
                        continue;
                    EXPECT_EQ(is["inspections"][n][key], value)
                        << id << ", record " << n << ", " << key;
                }
        }

        const TemporaryFolder otherFolder;
        const Location other = freshRegister(otherFolder, backend());
        importInto(other, "list.csv", run(location, {"list", "--format", "csv"}).out);
        const Json listed = shown(other, {"list"});
        ASSERT_EQ(listed.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            for (const char* key : {"id", "diameter", "pitch", "grade", "position", "gauge", "wire",
                                    "interval_months", "note", "retired_date", "retired_reason"})
                EXPECT_EQ(listed[i].value(key, Json()), list[i].value(key, Json()))
                    << list[i]["id"] << ", " << key;
    }
}

REGISTER_TEST_ON_BOTH_DATABASES(OldRegisters);

} // namespace
} // namespace threadregister::test
