/*
 * Gives the register tests a register of their own on SQLite or PostgreSQL, and runs the program
 * on it in child processes. Control starts in the fixture's set-up, which takes a new location and
 * opens it; a test then works through the open register, through a child process given the same
 * location, or through a plain database connection that bypasses the register. Failures of set-up
 * and of outside statements are thrown as std::runtime_error carrying the cause, while the exit
 * status of a child that was waited for is handed back for the test to judge.
 */
#include "register_fixture.h"

#include "tests/support/child_process.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; startThreadSheet copies the list into the child's
// environment.
extern char** environ;

namespace threadregister::test {

namespace {

// A file that cannot be opened reads as an empty string, because the iterator over a failed stream
// is at its end at once.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// The pointers lead into the strings of words, so words must outlive the result and must not grow
// or change while it is in use. The parameter is a non-const reference because the spawn call
// takes char*, not const char*.
std::vector<char*> argvOf(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    // The spawn call finds the end of the list by this null pointer, as no count is passed.
    argv.push_back(nullptr);
    return argv;
}

} // namespace

std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Postgresql ? "postgresql" : "sqlite";
}

TemporaryFolder::TemporaryFolder() {
    // mkdtemp overwrites the six X's in place, so the template must be a writable string, and name
    // holds the real path afterwards.
    std::string name =
        (std::filesystem::temp_directory_path() / "thread-calc-register-XXXXXX").string();
    if (!mkdtemp(name.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = name;
}

TemporaryFolder::~TemporaryFolder() {
    // The overloads taking an error code keep the destructor from throwing. The owner's rights are
    // added back first, since a folder left without write permission could not be emptied; only
    // the folder itself gets them, not what lies in it.
    std::error_code error;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(m_path, error);
}

std::string postgresHost() {
    const char* dir = std::getenv("THREAD_CALC_TEST_PG_DIR");
    if (!dir)
        throw std::runtime_error("THREAD_CALC_TEST_PG_DIR is not set");
    std::string host = readFile(std::string(dir) + "/host");
    // The host goes into the middle of a connection URI, where a line end from the file would
    // become part of the folder's name.
    while (!host.empty() && host.back() == '\n')
        host.pop_back();
    return host;
}

void postgresExecute(const std::string& uri, const std::string& sql) {
    PGconn* connection = PQconnectdb(uri.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish, which is due
        // even for a connection that failed.
        const std::string cause = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot connect to the test server: " + cause);
    }
    PGresult* result = PQexec(connection, sql.c_str());
    // A statement without rows, such as CREATE DATABASE, ends in PGRES_COMMAND_OK and a query in
    // PGRES_TUPLES_OK; both count as success.
    const bool ok =
        PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    const std::string cause = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!ok)
        throw std::runtime_error(sql + ": " + cause);
}

OutsideSession::OutsideSession(const Location& location) : m_backend(location.backend) {
    if (m_backend == Backend::Sqlite) {
        sqlite3* database = nullptr;
        // Without SQLITE_OPEN_CREATE a missing file is an error here, not a new empty database.
        if (sqlite3_open_v2(location.target.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK) {
            // SQLite hands out a handle even when opening fails, except when memory runs out; it
            // carries the message and must still be closed.
            const std::string cause = database ? sqlite3_errmsg(database) : "out of memory";
            sqlite3_close(database);
            throw std::runtime_error("cannot open " + location.target + ": " + cause);
        }
        // Waits up to 10 seconds for a lock that the register or a child holds, where a statement
        // would otherwise fail at once as busy.
        sqlite3_busy_timeout(database, 10000);
        m_connection = database;
        return;
    }
    PGconn* connection = PQconnectdb(location.target.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string cause = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot connect to " + location.target + ": " + cause);
    }
    // Keeps notices and warnings out of the test's output; the setting lasts as long as this
    // session.
    PQclear(PQexec(connection, "SET client_min_messages = error"));
    m_connection = connection;
}

// m_backend decides which type the untyped pointer has. A constructor that throws never gets here,
// which is why its failure paths close the connection themselves.
OutsideSession::~OutsideSession() {
    if (m_backend == Backend::Sqlite)
        sqlite3_close(static_cast<sqlite3*>(m_connection));
    else
        PQfinish(static_cast<PGconn*>(m_connection));
}

// The text may hold several statements separated by semicolons, such as a DROP TRIGGER followed by
// an UPDATE. PostgreSQL runs them as one transaction unless the text controls transactions itself;
// SQLite commits each one separately.
void OutsideSession::run(const std::string& sql) {
    if (m_backend == Backend::Sqlite) {
        char* error = nullptr;
        if (sqlite3_exec(static_cast<sqlite3*>(m_connection), sql.c_str(), nullptr, nullptr,
                         &error) != SQLITE_OK) {
            // SQLite allocated this message, so it is copied and then released with sqlite3_free.
            const std::string cause = error ? error : "";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + cause);
        }
        return;
    }
    PGconn* connection = static_cast<PGconn*>(m_connection);
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok =
        PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    const std::string cause = PQerrorMessage(connection);
    PQclear(result);
    if (!ok)
        throw std::runtime_error(sql + ": " + cause);
}

std::string OutsideSession::value(const std::string& sql) {
    if (m_backend == Backend::Sqlite) {
        sqlite3_stmt* statement = nullptr;
        sqlite3* database = static_cast<sqlite3*>(m_connection);
        // Only the first statement of the text is compiled; the null last argument drops the rest.
        if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(database));
        std::string text;
        const int step = sqlite3_step(statement);
        // A NULL cell gives a null pointer, which leaves text empty, just as a query without rows
        // does.
        if (step == SQLITE_ROW && sqlite3_column_text(statement, 0))
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // Taken before the statement is finalized, so that it still describes the step above.
        const std::string cause = sqlite3_errmsg(database);
        sqlite3_finalize(statement);
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            throw std::runtime_error(sql + ": " + cause);
        return text;
    }
    PGconn* connection = static_cast<PGconn*>(m_connection);
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK;
    // PQgetvalue gives an empty string for NULL, which matches the SQLite branch. The value is
    // copied because PQclear frees it.
    const std::string text =
        ok && PQntuples(result) > 0 && PQnfields(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    const std::string cause = PQerrorMessage(connection);
    PQclear(result);
    if (!ok)
        throw std::runtime_error(sql + ": " + cause);
    return text;
}

void executeOutside(const Location& location, const std::string& sql) {
    // The session closes at the end of this expression, so a setting such as
    // session_replication_role must be in the same text as the statement that needs it.
    OutsideSession(location).run(sql);
}

std::string queryOutside(const Location& location, const std::string& sql) {
    return OutsideSession(location).value(sql);
}

// For SQLite this only names the path and creates no file, so two calls with one folder give the
// same register; a second register needs a second folder. For PostgreSQL each call creates another
// database and the folder plays no part.
Location freshRegister(const TemporaryFolder& folder, Backend backend) {
    if (backend == Backend::Sqlite)
        return {Backend::Sqlite, folder.path() + "/register.sqlite"};
    static std::atomic<int> counter{0};
    // The process id keeps test processes running at the same time apart, and the counter the
    // calls within one: process 4711 makes register_4711_0, then register_4711_1.
    const std::string name =
        "register_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    const std::string host = postgresHost();
    postgresExecute("postgresql:///postgres?host=" + host, "CREATE DATABASE " + name);
    return {Backend::Postgresql, "postgresql:///" + name + "?host=" + host};
}

ProgramRun runThreadSheet(const std::vector<std::string>& arguments, const RunOptions& options) {
    // Holds the child's standard input and lasts until this function returns, after the child has
    // ended. The file is written even for empty input, so the child then reads an immediate end of
    // file.
    const TemporaryFolder files;
    testsupport::ChildOptions child;
    child.stdinPath = files.path() + "/in";
    writeFile(child.stdinPath, options.input);
    // thread-sheet ignores SIGXFSZ: a write beyond the limit fails with EFBIG, as on a full disk.
    child.fileSizeLimitBytes = options.fileSizeLimit;
    child.environment = options.environment;
    child.stdoutPath = options.stdoutPath;
    const testsupport::ChildResult result =
        testsupport::runChild(THREAD_SHEET_PATH, arguments, child);
    // Filled by position, so the order must stay that of the fields of ProgramRun.
    return {result.exitStatus, result.signal, result.out, result.err};
}

int startThreadSheet(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment) {
    std::vector<std::string> words{THREAD_SHEET_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = argvOf(words);
    // The extra entries come before the inherited ones, so a lookup that stops at the first match,
    // as getenv usually does, finds the test's value of a variable set in both.
    std::vector<std::string> entries(environment);
    for (char** entry = environ; *entry; ++entry)
        entries.emplace_back(*entry);
    // Built only once entries is complete, since adding to the vector could move its strings and
    // leave the pointers dangling.
    std::vector<char*> envp = argvOf(entries);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 are opened anew in the child alone; standard input stays the one of the
    // test process.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, THREAD_SHEET_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " THREAD_SHEET_PATH);
    // The child may still be running, so the caller has to wait for this process id to collect its
    // exit status.
    return pid;
}

void RegisterTest::SetUp() {
    // The location must be set before openRegister, which reads it. The store then stays open
    // during the test, beside any child that runRegister starts on the same location.
    location = freshRegister(folder, backend());
    store = openRegister();
}

std::vector<std::string> RegisterTest::registerArguments(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "register");
    arguments.push_back("--register");
    arguments.push_back(location.target);
    return arguments;
}

ProgramRun RegisterTest::runRegister(std::vector<std::string> arguments,
                                     const RunOptions& options) {
    return runThreadSheet(registerArguments(std::move(arguments)), options);
}

GaugeRecord addTestGauge(Register& store, const std::string& id, std::string_view kind,
                         std::string_view interval) {
    // Filled by position: the id, the thread's four parts, the kind, the wire, the interval and an
    // empty last field. The values go in as text, and an empty interval is passed on as it is.
    return store.addGauge(
        {id, {"10", "1.5", "6", "H"}, std::string(kind), "0.866", std::string(interval), ""});
}

InspectionRecord inspectOn(Register& store, const std::string& id, const std::string& date,
                           const std::string& pitchDiameter, std::optional<long long> supersedes) {
    // Fields not set here keep their defaults. An empty supersedes records a new inspection, while
    // a number names the earlier record that this one corrects.
    NewInspection inspection;
    inspection.gaugeId = id;
    inspection.date = date;
    inspection.as = MeasuredAs::PitchDiameter;
    inspection.readings = pitchDiameter;
    inspection.supersedes = supersedes;
    return store.addInspection(inspection);
}

} // namespace threadregister::test
