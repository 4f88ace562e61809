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

    // The register written by the given version, as a new file or database of its own.
    Location restored(int version) {
        const std::string name = "v" + std::to_string(version);
        if (backend() == Backend::Sqlite) {
            const std::string path = folder.path() + "/" + name + ".sqlite";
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
    static_assert(kSchemaVersion == 6, "write and add the register of version 6");
    for (const int version : {1, 2, 3, 4}) {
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

REGISTER_TEST_ON_BOTH_DATABASES(OldRegisters);

} // namespace
} // namespace threadregister::test
