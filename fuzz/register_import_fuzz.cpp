// Fuzzes the register's import: any bytes as the import file, through `thread-sheet register
// import` into a fresh SQLite register made for each run. The register starts as a small copy of
// one made once per process (two gauges, one of them inspected twice, one retired), in a folder
// on tmpfs where one is mounted, so that a commit costs no disk sync. The properties:
//   the command exits 0 (imported), 1 (bad rows) or 2 (a bad header or an empty file), never 4;
//   all or nothing: a refused file leaves the number of gauges, inspections and retirements as
//   they were, and a committed one adds exactly what its JSON summary counts;
//   every "第 N 行" a message names is a line of the file, and one that holds something;
//   a file refused for its rows imports with --skip-bad, and skips as many rows as it named;
//   a committed file imported again adds nothing;
//   the register passes SQLite's integrity check after every run.

#include "cli/register_command.h"
#include "fuzz/oracle.h"
#include "register/store.h"

#include <sqlite3.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using fuzzoracle::require;

struct Run {
    int status = 0;
    std::string out;
    std::string err;
};

Run registerCommand(const std::vector<std::string>& arguments) {
    char* outData = nullptr;
    char* errData = nullptr;
    std::size_t outSize = 0;
    std::size_t errSize = 0;
    std::FILE* out = open_memstream(&outData, &outSize);
    std::FILE* err = open_memstream(&errData, &errSize);
    Run run;
    run.status = threadsheet::runRegisterCommand(arguments, out, err);
    std::fclose(out);
    std::fclose(err);
    run.out.assign(outData, outSize);
    run.err.assign(errData, errSize);
    std::free(outData);
    std::free(errData);
    return run;
}

void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(file.good(), "the fuzz target can write its files", path);
}

std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Counts {
    long long gauges = 0;
    long long inspections = 0;
    long long retirements = 0;
    friend bool operator==(const Counts&, const Counts&) = default;
};

std::string describe(const Counts& c) {
    return std::to_string(c.gauges) + " gauges, " + std::to_string(c.inspections) +
           " inspections, " + std::to_string(c.retirements) + " retirements";
}

// What the register file holds, read with SQLite itself rather than through the register, and
// whether it passes the integrity check.
Counts countsOf(const std::string& path) {
    sqlite3* db = nullptr;
    require(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
            "the register opens", path);
    const auto single = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        require(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK,
                "the register's tables are there", sqlite3_errmsg(db));
        require(sqlite3_step(statement) == SQLITE_ROW, "the register answers", sqlite3_errmsg(db));
        std::string text;
        if (const unsigned char* value = sqlite3_column_text(statement, 0))
            text = reinterpret_cast<const char*>(value);
        const long long number = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return std::pair(number, text);
    };
    Counts counts;
    counts.gauges = single("SELECT count(*) FROM gauges").first;
    counts.inspections = single("SELECT count(*) FROM inspections").first;
    counts.retirements = single("SELECT count(*) FROM retirements").first;
    const std::string integrity = single("PRAGMA integrity_check").second;
    sqlite3_close(db);
    require(integrity == "ok", "the register passes the integrity check", integrity);
    return counts;
}

// The value of "key": N in the import's JSON summary.
long long summaryNumber(const std::string& json, std::string_view key) {
    const std::string quoted = "\"" + std::string(key) + "\": ";
    const std::size_t at = json.find(quoted);
    require(at != std::string::npos, "the JSON summary has every count", json);
    long long value = -1;
    const char* begin = json.data() + at + quoted.size();
    std::from_chars(begin, json.data() + json.size(), value);
    require(value >= 0, "the JSON summary's counts are numbers", json);
    return value;
}

// The lines of the file as the import counts them: LF, CR or CRLF ends one. For each line whether
// it holds anything.
std::vector<bool> linesWithContent(std::string_view file) {
    std::vector<bool> lines;
    bool content = false;
    for (std::size_t i = 0; i < file.size(); ++i) {
        const char c = file[i];
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < file.size() && file[i + 1] == '\n')
                ++i;
            lines.push_back(content);
            content = false;
        } else {
            content = true;
        }
    }
    if (content)
        lines.push_back(true);
    return lines;
}

// The line numbers that the messages name ("第 N 行："), one per message line that names one.
std::vector<long> namedLines(const std::string& err) {
    static constexpr std::string_view kHead = "第 ";
    static constexpr std::string_view kTail = " 行：";
    std::vector<long> named;
    std::size_t start = 0;
    while (start < err.size()) {
        std::size_t end = err.find('\n', start);
        if (end == std::string::npos)
            end = err.size();
        const std::string_view line(err.data() + start, end - start);
        start = end + 1;
        const std::size_t at = line.find(kHead);
        if (at == std::string_view::npos)
            continue;
        long number = 0;
        const char* begin = line.data() + at + kHead.size();
        const auto [after, error] = std::from_chars(begin, line.data() + line.size(), number);
        if (error != std::errc() ||
            std::string_view(after, line.data() + line.size()).substr(0, kTail.size()) != kTail)
            continue;
        named.push_back(number);
    }
    return named;
}

struct Place {
    std::string folder;
    std::string registerPath;
    std::string importPath;
    std::string template_;
    threadregister::Register* kept = nullptr;
};

// Kept for the life of the process, so that the cleanup at exit still finds it.
const Place& place() {
    static const Place* made = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : tmp ? tmp : "/tmp";
        pattern += "/fuzz_register_import.XXXXXX";
        require(mkdtemp(pattern.data()) != nullptr, "the fuzz target makes its folder", pattern);
        auto* made = new Place;
        Place& p = *made;
        p.folder = pattern;
        p.registerPath = p.folder + "/register.sqlite";
        p.importPath = p.folder + "/import.csv";
        const auto step = [&p](std::vector<std::string> arguments) {
            arguments.insert(arguments.begin(), {"--register", p.registerPath});
            const Run run = registerCommand(arguments);
            require(run.status == 0, "the starting register is made", run.err);
        };
        step({"add", "--id", "A1", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO", "--wire",
              "0.866"});
        step({"inspect", "--id", "A1", "--date", "2025-01-10", "--m", "10.3400;10.3410",
              "--inspector", "张三"});
        step({"inspect", "--id", "A1", "--date", "2025-06-10", "--pitch-diameter", "9.0300"});
        step({"add", "--id", "B2", "--diameter", "10", "--pitch", "1.5", "--gauge", "NOT GO"});
        step({"retire", "--id", "B2", "--date", "2025-07-01", "--reason", "丢失"});
        p.template_ = readBytes(p.registerPath);
        require(!p.template_.empty(), "the starting register is one file", p.registerPath);
        // One register stays open for the life of the process, so that SQLite and its back end
        // stay loaded: each run then frees what it takes, and the fuzzer's leak check stays
        // quiet unless something really leaks.
        const std::string kept = p.folder + "/kept.sqlite";
        writeBytes(kept, p.template_);
        p.kept = threadregister::Register::open({threadregister::Backend::Sqlite, kept}).release();
        std::atexit([] {
            const Place& q = place();
            for (const std::string& path :
                 {q.registerPath, q.registerPath + "-wal", q.registerPath + "-shm", q.importPath,
                  q.folder + "/kept.sqlite", q.folder + "/kept.sqlite-wal",
                  q.folder + "/kept.sqlite-shm"})
                std::remove(path.c_str());
            rmdir(q.folder.c_str());
        });
        return made;
    }();
    return *made;
}

void freshRegister(const Place& p) {
    std::remove((p.registerPath + "-wal").c_str());
    std::remove((p.registerPath + "-shm").c_str());
    writeBytes(p.registerPath, p.template_);
}

Counts added(const Counts& before, const std::string& json) {
    return {before.gauges + summaryNumber(json, "gauges"),
            before.inspections + summaryNumber(json, "inspections"),
            before.retirements + summaryNumber(json, "retirements")};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Place& p = place();
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    freshRegister(p);
    writeBytes(p.importPath, file);
    const Counts before = countsOf(p.registerPath);
    const std::vector<std::string> import = {"--register", p.registerPath, "--format",
                                             "json",       "import",       p.importPath};

    const Run run = registerCommand(import);
    const std::string report = "status " + std::to_string(run.status) + "\n" + run.err;
    require(run.status == 0 || run.status == 1 || run.status == 2,
            "an import file is imported, or refused as bad input", report);
    const Counts after = countsOf(p.registerPath);

    const std::vector<bool> lines = linesWithContent(file);
    const std::vector<long> named = namedLines(run.err);
    for (long line : named) {
        require(line >= 1 && static_cast<std::size_t>(line) <= lines.size(),
                "a message names a line of the file", report);
        require(lines[static_cast<std::size_t>(line) - 1], "a named line holds something", report);
    }

    if (run.status != 0) {
        require(after == before, "a refused file changes nothing in the register",
                describe(before) + " before, " + describe(after) + " after\n" + report);
        if (run.status != 1)
            return 0;
        // Refused for its rows: the rest goes in with --skip-bad, which skips the rows named.
        std::vector<std::string> skipping = import;
        skipping.push_back("--skip-bad");
        const Run skipped = registerCommand(skipping);
        const std::string skippedReport =
            "status " + std::to_string(skipped.status) + "\n" + skipped.err;
        require(skipped.status == 0, "a file refused for its rows imports with --skip-bad",
                skippedReport + "\nwithout --skip-bad:\n" + report);
        require(summaryNumber(skipped.out, "skipped_rows") == static_cast<long long>(named.size()),
                "--skip-bad skips the rows named without it",
                skipped.out + skippedReport + "\nwithout --skip-bad:\n" + report);
        require(countsOf(p.registerPath) == added(before, skipped.out),
                "a committed import adds what it counts", skipped.out + skippedReport);
        return 0;
    }

    require(named.empty(), "a committed file without --skip-bad has no bad rows", report);
    require(after == added(before, run.out), "a committed import adds what it counts",
            describe(before) + " before, " + describe(after) + " after\n" + run.out + report);

    // The same file again adds nothing: its rows are already there.
    const Run again = registerCommand(import);
    const std::string againReport = "status " + std::to_string(again.status) + "\n" + again.err;
    require(again.status == 0, "a file imported once imports again", againReport);
    require(countsOf(p.registerPath) == after, "a file imported again adds nothing",
            again.out + againReport);
    return 0;
}
