#pragma once

// The registers the tests run on: a new SQLite file in a temporary folder, or a new database on
// the private PostgreSQL server that CTest starts for them (postgres_server.sh). Every test of a
// register runs once for each database, as a test parameter (the suffix /sqlite or /postgresql
// of its name); THREAD_CALC_TEST_PG_DIR names the server's folder.

#include "register/store.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace threadregister::test {

// "sqlite" or "postgresql": the parameter's part of a test's name.
std::string backendName(const ::testing::TestParamInfo<Backend>& info);

// A folder of its own for each test, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// A new, empty register on the given database.
Location freshRegister(const TemporaryFolder& folder, Backend backend);

// The socket folder of the test server.
std::string postgresHost();

// Runs one statement on a PostgreSQL database as the server's superuser, outside the register.
void postgresExecute(const std::string& uri, const std::string& sql);

// A connection of its own to a register's database, beside the register, as another program
// would have one: for the statements that the register itself never runs. Each run throws
// std::runtime_error with the database's message when the statement fails.
class OutsideSession {
public:
    explicit OutsideSession(const Location& location);
    ~OutsideSession();
    OutsideSession(const OutsideSession&) = delete;
    OutsideSession& operator=(const OutsideSession&) = delete;
    void run(const std::string& sql);
    // The first column of the first row that a query gives, as text; empty for no row or NULL.
    std::string value(const std::string& sql);

private:
    Backend m_backend;
    void* m_connection = nullptr; // sqlite3* or PGconn*
};

// Runs one statement through an OutsideSession of its own.
void executeOutside(const Location& location, const std::string& sql);
// The value of a query through an OutsideSession of its own.
std::string queryOutside(const Location& location, const std::string& sql);

struct ProgramRun {
    int status = -1; // exit status, or -1 when the program did not exit normally
    int signal = 0;
    std::string out;
    std::string err;
};

struct RunOptions {
    std::string input;
    long fileSizeLimit = -1;              // RLIMIT_FSIZE in bytes for the child, -1 for none
    std::vector<std::string> environment; // extra entries such as "PGPASSFILE=…"
    std::string stdoutPath;               // standard output into this file, such as /dev/full
};

// Runs thread-sheet with the arguments and waits for it.
ProgramRun runThreadSheet(const std::vector<std::string>& arguments,
                          const RunOptions& options = {});

// Starts thread-sheet without waiting, with the extra environment entries; its output goes to
// /dev/null.
int startThreadSheet(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment = {});

// A test with a new register on the database of its parameter.
class RegisterTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    Backend backend() const { return GetParam(); }
    std::unique_ptr<Register> openRegister() { return Register::open(location); }
    // thread-sheet register ARGS --register LOCATION
    ProgramRun runRegister(std::vector<std::string> arguments, const RunOptions& options = {});
    std::vector<std::string> registerArguments(std::vector<std::string> arguments) const;

    TemporaryFolder folder;
    Location location;
    std::unique_ptr<Register> store;
};

// Adds the gauge M10×1.5-6H of the given kind with wire 0.866.
GaugeRecord addTestGauge(Register& store, const std::string& id, std::string_view kind = "GO",
                         std::string_view interval = "");

// Records a pitch-diameter reading on the given date.
InspectionRecord inspectOn(Register& store, const std::string& id, const std::string& date,
                           const std::string& pitchDiameter,
                           std::optional<long long> supersedes = std::nullopt);

// Runs the tests of a suite derived from RegisterTest on both databases.
#define REGISTER_TEST_ON_BOTH_DATABASES(Suite)                                                     \
    INSTANTIATE_TEST_SUITE_P(, Suite,                                                              \
                             ::testing::Values(::threadregister::Backend::Sqlite,                  \
                                               ::threadregister::Backend::Postgresql),             \
                             ::threadregister::test::backendName)

} // namespace threadregister::test
