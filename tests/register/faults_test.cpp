// What happens to a register when things go wrong: a process killed in the middle of a change,
// several writers at once, a full disk, a damaged, locked or read-only file, a server that is not
// there or goes away.

#include "register/error.h"
#include "register_fixture.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace threadregister::test {
namespace {

using namespace std::chrono_literals;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string importFile(const TemporaryFolder& folder, const std::string& prefix, int gauges) {
    const std::string path = folder.path() + "/" + prefix + ".csv";
    std::ofstream out(path);
    out << "id,diameter,pitch,grade,position,gauge,wire,interval,date,pitch_diameter,note\n";
    for (int i = 0; i < gauges; ++i)
        out << prefix << "-" << i << ",10,1.5,6,H,GO,0.866,12,2025-01-01,9.0400,\"第 " << i
            << " 个, \"\"完整\"\"\"\n";
    return path;
}

std::map<std::string, int> gaugesByPrefix(Register& store) {
    std::map<std::string, int> counts;
    for (const auto& gauge : store.allGauges())
        ++counts[gauge.id.substr(0, gauge.id.find('-'))];
    return counts;
}

template <typename Work> RegisterError errorOf(Work&& work) {
    try {
        work();
    } catch (const RegisterError& error) {
        return error;
    }
    ADD_FAILURE() << "no RegisterError";
    return RegisterError(ErrorKind::Database, "none");
}

class Faults : public RegisterTest {};

// Each import stops itself inside its writing transaction, after its k-th batch of rows (the
// environment asks the register for that), and is killed there: none of it may remain.
TEST_P(Faults, KillDuringImportLeavesWholeImportsOnly) {
    constexpr int kGauges = 1500;
    std::vector<std::string> prefixes;
    for (int k = 1; k <= 6; ++k) {
        const std::string prefix = "K" + std::to_string(k);
        prefixes.push_back(prefix);
        const int pid =
            startThreadSheet(registerArguments({"import", importFile(folder, prefix, kGauges)}),
                             {"THREAD_CALC_STOP_IN_TRANSACTION=" + std::to_string(5 * k - 4)});
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
        const bool stopped = WIFSTOPPED(status);
        kill(pid, SIGKILL);
        if (stopped)
            waitpid(pid, &status, 0);
        ASSERT_TRUE(stopped) << prefix << ": the import ended without stopping inside its write";
    }
    // And one that runs to its end after the kills.
    ASSERT_EQ(runRegister({"import", importFile(folder, "END", kGauges)}).status, 0);

    const auto counts = gaugesByPrefix(*store);
    for (const auto& prefix : prefixes) {
        EXPECT_FALSE(counts.contains(prefix)) << prefix << ": " << counts.at(prefix) << " gauges";
    }
    EXPECT_EQ(counts.at("END"), kGauges);
    const auto inspections = store->allInspections();
    long gauges = 0;
    for (const auto& [prefix, count] : counts)
        gauges += count;
    EXPECT_EQ(static_cast<long>(inspections.size()), gauges);
    for (const auto& record : inspections) {
        ASSERT_EQ(record.pitchDiameters, std::vector<std::string>{"9.0400"}) << record.number;
        ASSERT_EQ(record.note.substr(0, 4), "第 ") << record.number;
        ASSERT_EQ(record.note.substr(record.note.size() - 10), ", \"完整\"") << record.number;
    }
}

// A gauge retired by another station while an import of its records was being read takes none
// of them: the import checks retirements again inside its write. The import stops itself just
// before its write begins (the environment asks the register for that) while the gauge is
// retired.
TEST_P(Faults, RetiredWhileImporting) {
    addTestGauge(*store, "G-1");
    const std::string path = folder.path() + "/late.csv";
    std::ofstream(path) << "id,diameter,pitch,grade,position,gauge,wire,date,pitch_diameter\n"
                           "G-1,10,1.5,6,H,GO,0.866,2025-01-01,9.0400\n"
                           "N-1,10,1.5,6,H,GO,0.866,2025-01-01,9.0400\n";
    const int pid =
        startThreadSheet(registerArguments({"import", path}), {"THREAD_CALC_STOP_BEFORE_WRITE=1"});
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid);
    if (!WIFSTOPPED(status))
        FAIL() << "the import ended without stopping before its write";
    store->retire("G-1", "2025-06-01", "丢失");
    kill(pid, SIGCONT);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(store->allInspections().empty());
    EXPECT_FALSE(store->gauge("N-1"));
}

// A change made by another station while a write is under way waits for that write and is then
// checked against it: the first command stops itself inside its writing transaction (after its
// first batch of rows), the second starts meanwhile, and the first then goes on.
TEST_P(Faults, ChangesDuringAWriteAreCheckedAgainstIt) {
    addTestGauge(*store, "G-1");
    const std::string path = folder.path() + "/records.csv";
    std::ofstream(path) << "id,diameter,pitch,grade,position,gauge,wire,date,pitch_diameter\n"
                           "G-1,10,1.5,6,H,GO,0.866,2025-01-01,9.0400\n"
                           "G-1,10,1.5,6,H,GO,0.866,2025-09-01,9.0390\n";
    const std::string twice = folder.path() + "/twice.csv";
    std::ofstream(twice) << "id,diameter,pitch,grade,position,gauge,wire,date,pitch_diameter\n"
                            "D-1,10,1.5,6,H,GO,0.866,2025-01-01,9.0400\n"
                            "D-1,10,1.5,6,H,GO,0.866,2025-09-01,9.0390\n";
    struct Case {
        const char* name;
        std::vector<std::string> first;
        std::vector<std::string> second;
        int status;          // of the second
        std::string message; // of the second
    };
    const Case cases[] = {
        {"a retirement during an import of the gauge's records",
         {"import", path},
         {"retire", "--id", "G-1", "--reason", "丢失", "--date", "2025-06-01"},
         2,
         "停用日期 2025-06-01 早于检验日期 2025-09-01"},
        {"the same file imported twice at once",
         {"import", twice},
         {"import", twice},
         0,
         "2 条检验记录已在台账中，未重复导入"},
        {"the same number in another case",
         {"add", "--id", "X1", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO"},
         {"add", "--id", "x1", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO"},
         1,
         "编号 x1 已存在（X1）"},
    };
    for (const Case& c : cases) {
        const int pid =
            startThreadSheet(registerArguments(c.first), {"THREAD_CALC_STOP_IN_TRANSACTION=1"});
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WUNTRACED), pid) << c.name;
        if (!WIFSTOPPED(status)) {
            ADD_FAILURE() << c.name << ": the first command ended without stopping in its write";
            continue;
        }
        ProgramRun second;
        std::thread other([&] { second = runRegister(c.second); });
        std::this_thread::sleep_for(500ms);
        kill(pid, SIGCONT);
        ASSERT_EQ(waitpid(pid, &status, 0), pid) << c.name;
        other.join();
        ASSERT_TRUE(WIFEXITED(status)) << c.name;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
        EXPECT_EQ(second.status, c.status) << c.name << ": " << second.err;
        // A refusal on standard error, a summary on standard output.
        EXPECT_NE((second.err + second.out).find(c.message), std::string::npos)
            << c.name << ": " << second.err;
    }
    EXPECT_FALSE(store->gauge("G-1")->retirement);
    EXPECT_EQ(store->history("G-1").size(), 2u);
    EXPECT_TRUE(store->gauge("X1"));
    EXPECT_FALSE(store->gauge("x1"));
    EXPECT_EQ(store->history("D-1").size(), 2u);
}

TEST_P(Faults, KillDuringInspectionsKeepsEveryCommittedRecord) {
    addTestGauge(*store, "G-1");
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(reports[0]);
        try {
            auto own = Register::open(location);
            for (int i = 0;; ++i) {
                NewInspection inspection;
                inspection.gaugeId = "G-1";
                inspection.date = "2025-01-01";
                inspection.as = MeasuredAs::PitchDiameter;
                inspection.readings = "9.0400";
                inspection.note = "记录 " + std::to_string(i);
                own->addInspection(inspection);
                // Reported only once the record is committed.
                if (write(reports[1], &i, sizeof i) != sizeof i)
                    _exit(2);
            }
        } catch (...) {
            _exit(1);
        }
    }
    close(reports[1]);
    std::this_thread::sleep_for(400ms);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    std::vector<int> committed;
    int i = 0;
    while (read(reports[0], &i, sizeof i) == sizeof i)
        committed.push_back(i);
    close(reports[0]);
    ASSERT_FALSE(committed.empty());

    const auto history = store->history("G-1");
    // Every reported record is there; at most one more was committed before its report.
    ASSERT_GE(history.size(), committed.size());
    EXPECT_LE(history.size(), committed.size() + 1);
    for (std::size_t n = 0; n < history.size(); ++n) {
        EXPECT_EQ(history[n].note, "记录 " + std::to_string(n));
        EXPECT_EQ(threadcalc::verdictText(history[n].verdict), "新规合格");
        EXPECT_EQ(history[n].number, static_cast<long long>(n + 1));
    }
    // The register takes the next record as usual.
    EXPECT_EQ(inspectOn(*store, "G-1", "2025-02-01", "9.04").number,
              static_cast<long long>(history.size() + 1));
}

TEST_P(Faults, WritersAtOnceAllLand) {
    addTestGauge(*store, "G-1");
    constexpr int kWriters = 4;
    constexpr int kEach = 25;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int exitStatus = 0;
            try {
                auto own = Register::open(location);
                // All of them try the same new number; one may have it.
                try {
                    addTestGauge(*own, "same");
                    exitStatus = 10;
                } catch (const RegisterError& error) {
                    if (error.kind() != ErrorKind::Conflict)
                        _exit(3);
                }
                for (int i = 0; i < kEach; ++i)
                    inspectOn(*own, "G-1", "2025-01-01", "9.0400");
            } catch (...) {
                _exit(1);
            }
            _exit(exitStatus);
        }
        writers.push_back(pid);
    }
    int owners = 0;
    for (const pid_t pid : writers) {
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 10)
            << "a writer failed with " << WEXITSTATUS(status);
        owners += WEXITSTATUS(status) == 10;
    }
    EXPECT_EQ(owners, 1);
    const auto history = store->history("G-1");
    ASSERT_EQ(history.size(), static_cast<std::size_t>(kWriters * kEach));
    for (std::size_t n = 0; n < history.size(); ++n)
        EXPECT_EQ(history[n].number, static_cast<long long>(n + 1));
}

TEST_P(Faults, FullDiskRefusesTheChangeAndKeepsTheRegister) {
    if (location.backend == Backend::Postgresql)
        GTEST_SKIP() << "the server's disk is its own; the server cases below stand for it";
    addTestGauge(*store, "KEEP");
    inspectOn(*store, "KEEP", "2025-01-01", "9.0400");
    store.reset();
    // The import needs some hundred kilobytes more than the process may write.
    RunOptions limited;
    limited.fileSizeLimit = 96 * 1024;
    const auto run = runRegister({"import", importFile(folder, "FULL", 2000)}, limited);
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("导入失败"), std::string::npos) << run.err;
    EXPECT_EQ(run.signal, 0);

    store = openRegister();
    const auto gauges = store->allGauges();
    ASSERT_EQ(gauges.size(), 1u);
    EXPECT_EQ(store->history("KEEP").size(), 1u);
    EXPECT_EQ(runRegister({"import", importFile(folder, "LATER", 20)}).status, 0);
    EXPECT_EQ(store->allGauges().size(), 21u);
}

TEST_P(Faults, DamagedLockedOrReadOnlyFile) {
    if (location.backend == Backend::Postgresql)
        GTEST_SKIP() << "file faults are SQLite's; the server cases stand for PostgreSQL";
    addTestGauge(*store, "G-1");

    // Another program holds the write lock longer than this one waits.
    {
        OutsideSession holder(location);
        holder.run("BEGIN EXCLUSIVE");
        OpenOptions impatient;
        impatient.busyTimeoutMs = 200;
        auto waiter = Register::open(location, impatient);
        const auto error = errorOf([&] { addTestGauge(*waiter, "G-2"); });
        EXPECT_EQ(error.kind(), ErrorKind::Database);
        EXPECT_NE(std::string(error.what())
                      .find("：台账正被其他程序写入，等待超时（database is locked）"),
                  std::string::npos)
            << error.what();
        holder.run("ROLLBACK");
        EXPECT_NO_THROW(addTestGauge(*waiter, "G-2"));
    }

    struct Case {
        const char* name;
        std::string path;
        std::string content;
        const char* cause;           // the Chinese cause, with the engine's words in brackets
        const char* shown = nullptr; // what the program says, when that is not the cause
    };
    const Case cases[] = {
        {"not-a-database", folder.path() + "/text.sqlite", std::string(8192, 'x'),
         "：不是 SQLite 数据库文件（file is not a database）"},
        {"cut-database-header", folder.path() + "/cut.sqlite",
         std::string("SQLite format 3\0", 16) + std::string(100, '\xff'),
         "：不是 SQLite 数据库文件（file is not a database）"},
        {"a-folder", folder.path(), "", " 不是台账文件"},
        {"missing-folder", folder.path() + "/no/such/folder/r.sqlite", "", "：无法打开该文件（",
         " 不存在"},
    };
    for (const Case& c : cases) {
        if (!c.content.empty())
            std::ofstream(c.path, std::ios::binary) << c.content;
        const auto error = errorOf([&] { Register::open({Backend::Sqlite, c.path}); });
        EXPECT_EQ(error.kind(), ErrorKind::Database) << c.name;
        EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos)
            << c.name << ": " << error.what();
        const auto run = runThreadSheet({"register", "list", "--register", c.path});
        EXPECT_EQ(run.status, 4) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.path + (c.shown ? c.shown : c.cause)), std::string::npos)
            << c.name << ": " << run.err;
    }

    // A file system mounted read-only.
    const std::string mountPoint = folder.path() + "/ro";
    std::filesystem::create_directory(mountPoint);
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here for the read-only case";
    {
        auto onTmpfs = Register::open({Backend::Sqlite, mountPoint + "/r.sqlite"});
        addTestGauge(*onTmpfs, "RO");
    }
    ASSERT_EQ(mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
    const auto run =
        runThreadSheet({"register", "add", "--id", "X", "--diameter", "10", "--pitch", "1.5",
                        "--gauge", "GO", "--register", mountPoint + "/r.sqlite"});
    umount(mountPoint.c_str());
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("r.sqlite"), std::string::npos) << run.err;
}

// The register adds nothing to a database that holds another program's tables, and changes none
// of its settings; a symbolic link is followed only to a register that is there.
TEST_P(Faults, ForeignDatabasesAndLinks) {
    TemporaryFolder other;
    Location foreign = freshRegister(other, backend());
    if (backend() == Backend::Sqlite) {
        // A register's file made into another program's: no version, its own journal.
        Register::open(foreign);
        OutsideSession made(foreign);
        made.run("PRAGMA journal_mode = DELETE");
        made.run("DROP TABLE schema_version");
        made.run("CREATE TABLE orders (number INTEGER)");
    } else {
        postgresExecute(foreign.target, "CREATE TABLE orders (number INTEGER)");
    }
    for (const char* command : {"list", "add"}) {
        std::vector<std::string> arguments{"register", command, "--register", foreign.target};
        if (std::string_view(command) == "add")
            arguments.insert(arguments.end(), {"--id", "G-1", "--diameter", "10", "--pitch", "1.5",
                                               "--gauge", "GO"});
        const auto run = runThreadSheet(arguments);
        EXPECT_EQ(run.status, 4) << command << ": " << run.err;
        EXPECT_EQ(run.err, "thread-sheet register: " + foreign.target + " 不是台账文件\n")
            << command;
    }
    if (backend() == Backend::Sqlite) {
        // Still in its own journal mode (byte 18 of the header: 1 rollback, 2 WAL), no tables
        // added.
        std::ifstream file(foreign.target, std::ios::binary);
        std::string header(100, '\0');
        file.read(header.data(), 100);
        EXPECT_EQ(header[18], 1);
        EXPECT_FALSE(std::filesystem::exists(foreign.target + "-wal"));
    } else {
        // No table was added: creating one of the register's names again succeeds.
        EXPECT_NO_THROW(postgresExecute(foreign.target, "CREATE TABLE gauges (id TEXT)"));
    }
}

// A path that names a folder or a pipe, itself or through a link, is no register: every command
// says so, and nothing is made beside it.
TEST_P(Faults, NoRegisterInAFolderOrAPipe) {
    if (backend() != Backend::Sqlite)
        GTEST_SKIP() << "a path is a file's matter";
    const std::string pipe = folder.path() + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string linked = folder.path() + "/link-to-pipe";
    std::filesystem::create_symlink(pipe, linked);
    for (const std::string& path : {folder.path(), pipe, linked}) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"list"},
              {"add", "--id", "G-3", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO"}}) {
            std::vector<std::string> arguments{"register"};
            arguments.insert(arguments.end(), command.begin(), command.end());
            arguments.insert(arguments.end(), {"--register", path});
            const auto run = runThreadSheet(arguments);
            EXPECT_EQ(run.status, 4) << path << " " << command[0];
            EXPECT_EQ(run.err, "thread-sheet register: " + path + " 不是台账文件\n")
                << path << " " << command[0];
        }
        for (const char* journal : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(std::filesystem::exists(path + journal)) << path << journal;
    }
}

TEST_P(Faults, LinksToARegisterOnly) {
    if (backend() != Backend::Sqlite)
        GTEST_SKIP() << "links are files' matter";
    addTestGauge(*store, "G-1");
    const std::string good = folder.path() + "/good.sqlite";
    const std::string dangling = folder.path() + "/dangling.sqlite";
    std::filesystem::create_symlink(location.target, good);
    std::filesystem::create_symlink(folder.path() + "/nothing.sqlite", dangling);
    const auto listed = runThreadSheet({"register", "list", "--register", good});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(listed.out.find("G-1"), std::string::npos);
    const auto added = runThreadSheet({"register", "add", "--id", "G-2", "--diameter", "10",
                                       "--pitch", "1.5", "--gauge", "GO", "--register", dangling});
    EXPECT_EQ(added.status, 4);
    EXPECT_EQ(added.err,
              "thread-sheet register: 台账 " + dangling + " 是指向不存在文件的符号链接\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/nothing.sqlite"));

    // A link to a file that is no register is refused by every command, and the file is left as
    // it was, with no journal beside it.
    std::ofstream(folder.path() + "/foreign.sqlite").close();
    executeOutside({Backend::Sqlite, folder.path() + "/foreign.sqlite"},
                   "CREATE TABLE parts (name TEXT)");
    struct Target {
        const char* name;
        std::string content; // empty: a SQLite database of another program, made above
    };
    const Target targets[] = {
        {"empty.txt", std::string()}, {"notes.txt", "台账\n"}, {"foreign.sqlite", std::string()}};
    for (const Target& t : targets) {
        const std::string path = folder.path() + "/" + t.name;
        if (std::string(t.name) != "foreign.sqlite")
            std::ofstream(path, std::ios::binary) << t.content;
        const std::string before = readBytes(path);
        const std::string linked = folder.path() + "/link-to-" + t.name;
        std::filesystem::create_symlink(path, linked);
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"init"},
              {"add", "--id", "G-3", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO"},
              {"list"}}) {
            std::vector<std::string> arguments{"register"};
            arguments.insert(arguments.end(), command.begin(), command.end());
            arguments.insert(arguments.end(), {"--register", linked});
            const auto run = runThreadSheet(arguments);
            EXPECT_EQ(run.status, 4) << t.name << " " << command[0];
            EXPECT_EQ(run.err, "thread-sheet register: " + linked + " 不是台账文件\n")
                << t.name << " " << command[0];
        }
        EXPECT_EQ(readBytes(path), before) << t.name;
        for (const char* journal : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(std::filesystem::exists(path + journal)) << t.name << journal;
    }
}

TEST_P(Faults, ServerThatIsNotThereOrGoesAway) {
    if (location.backend != Backend::Postgresql)
        GTEST_SKIP() << "server faults are PostgreSQL's";
    addTestGauge(*store, "G-1");
    const TemporaryFolder empty;
    struct Case {
        const char* name;
        std::string uri;
        const char* cause;
    };
    const Case cases[] = {
        {"no-server-on-the-socket", "postgresql:///gauges?host=" + empty.path(),
         "No such file or directory"},
        {"no-such-database", "postgresql:///no_such_register?host=" + postgresHost(),
         "no_such_register"},
    };
    for (const Case& c : cases) {
        const auto error = errorOf([&] { Register::open({Backend::Postgresql, c.uri}); });
        EXPECT_EQ(error.kind(), ErrorKind::Database) << c.name;
        EXPECT_NE(std::string(error.what()).find(c.cause), std::string::npos)
            << c.name << ": " << error.what();
        const auto run = runThreadSheet({"register", "due", "--register", c.uri});
        EXPECT_EQ(run.status, 4) << c.name;
        EXPECT_NE(run.err.find("无法连接台账数据库"), std::string::npos) << run.err;
    }

    // The server ends this session in the middle: the next change fails with the cause, and a
    // new session finds the register as it was.
    const std::string database =
        location.target.substr(location.target.find(":///") + 4,
                               location.target.find('?') - location.target.find(":///") - 4);
    postgresExecute("postgresql:///postgres?host=" + postgresHost(),
                    "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                        database + "' AND pid <> pg_backend_pid()");
    const auto error = errorOf([&] { inspectOn(*store, "G-1", "2025-01-01", "9.04"); });
    EXPECT_EQ(error.kind(), ErrorKind::Database);
    store = openRegister();
    EXPECT_TRUE(store->gauge("G-1"));
    EXPECT_TRUE(store->allInspections().empty());
    EXPECT_EQ(inspectOn(*store, "G-1", "2025-01-01", "9.04").number, 1);
}

// A server that takes the connection but never answers, and a record that another session holds
// locked: neither makes the register wait for ever. The limits are the register's own unless the
// station sets its own (the URI, libpq's environment).
TEST_P(Faults, NothingWaitsForEver) {
    if (location.backend != Backend::Postgresql)
        GTEST_SKIP() << "server waits are PostgreSQL's";
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 8), 0); // the kernel accepts; nobody ever answers
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string port = std::to_string(ntohs(address.sin_port));
    const std::string silent = "postgresql://127.0.0.1:" + port + "/gauges?user=room";
    struct Case {
        const char* name;
        std::string uri;
        std::vector<std::string> environment;
        double mostSeconds;
    };
    const Case cases[] = {
        {"the-register-s-own-limit", silent, {}, 15},
        {"the-uri-s-limit", silent + "&connect_timeout=1", {}, 5},
        {"libpq-s-environment", silent, {"PGCONNECT_TIMEOUT=1"}, 5},
    };
    for (const Case& c : cases) {
        RunOptions options;
        options.environment = c.environment;
        const auto start = std::chrono::steady_clock::now();
        const auto run = runThreadSheet({"register", "list", "--register", c.uri}, options);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(run.status, 4) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, "thread-sheet register: 台账服务器 127.0.0.1:" + port + " 没有响应\n")
            << c.name;
        EXPECT_LT(took.count(), c.mostSeconds) << c.name;
    }
    close(listener);

    // Another session holds the counter of the records; the inspection gives up and stores
    // nothing.
    addTestGauge(*store, "G-1");
    PGconn* holder = PQconnectdb(location.target.c_str());
    ASSERT_EQ(PQstatus(holder), CONNECTION_OK) << PQerrorMessage(holder);
    PQclear(PQexec(holder, "BEGIN"));
    PGresult* held = PQexec(holder, "SELECT value FROM counters FOR UPDATE");
    ASSERT_EQ(PQresultStatus(held), PGRES_TUPLES_OK) << PQerrorMessage(holder);
    PQclear(held);
    RunOptions shortWait;
    shortWait.environment = {"PGOPTIONS=-c lock_timeout=300"};
    const auto start = std::chrono::steady_clock::now();
    const auto run = runRegister({"inspect", "--id", "G-1", "--pitch-diameter", "9.04"}, shortWait);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    PQfinish(holder);
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("保存检验记录失败：等待其他连接释放记录超时（canceling statement due to "
                           "lock timeout"),
              std::string::npos)
        << run.err;
    EXPECT_LT(took.count(), 10);
    EXPECT_TRUE(store->allInspections().empty());
}

// Whatever encoding a station's libpq is set to, the register's texts are stored as UTF-8.
TEST_P(Faults, TextsStayUtf8WhateverTheClientEncoding) {
    if (location.backend != Backend::Postgresql)
        GTEST_SKIP() << "client encodings are PostgreSQL's";
    addTestGauge(*store, "G-1");
    RunOptions latin1;
    latin1.environment = {"PGCLIENTENCODING=LATIN1"};
    const auto run = runRegister(
        {"inspect", "--id", "G-1", "--pitch-diameter", "9.04", "--inspector", "张三 Müller"},
        latin1);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("张三 Müller"), std::string::npos) << run.out;
    const auto history = store->history("G-1");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].inspector, "张三 Müller");
}

REGISTER_TEST_ON_BOTH_DATABASES(Faults);

} // namespace
} // namespace threadregister::test
