#include "register/store.h"

#include "number_text/number_text.h"
#include "register/backends.h"
#include "register/checks.h"
#include "register/error.h"
#include "register/judge.h"
#include "register/libpq.h"
#include "register/register_messages.h"
#include "register/schema.h"
#include "register/trend.h"
#include "register/write_transaction.h"
#include "tables/wire_choice.h"

#include <soci/soci.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace threadregister {

namespace {

constexpr std::size_t kMaxCauseBytes = 600;

// The engine's text on one line, without the driver's own prefix.
std::string engineText(std::string_view cause) {
    // The drivers' causes come in several lines; the message is one.
    std::string text;
    for (char c : cause) {
        const bool blank = c == '\n' || c == '\t' || c == '\r' || c == ' ';
        if (!blank)
            text += c;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // SOCI names its own function first: "sqlite3_statement_backend::loadOne: …".
    if (const std::size_t colons = text.find("::"); colons != std::string::npos) {
        const std::size_t end = text.find(": ", colons);
        if (end != std::string::npos && text.find(' ') > colons && text.find(' ') == end + 1)
            text.erase(0, end + 2);
    }
    // SOCI's own sentences before the engine's, and PostgreSQL's severity word, say nothing to a
    // user.
    for (bool cut = true; cut;) {
        cut = false;
        for (std::string_view head :
             {"Cannot execute query. ", "Fatal error. ",
              "Cannot establish connection to the database. ", "ERROR: ", "FATAL: "}) {
            if (text.starts_with(head)) {
                text.erase(0, head.size());
                cut = true;
            }
        }
    }
    if (text.size() > kMaxCauseBytes)
        text = text.substr(0, kMaxCauseBytes) + std::string(messages::kCut);
    return text;
}

[[noreturn]] void databaseFailure(std::string_view what, std::string_view cause) {
    std::string message(what);
    message += messages::kCauseSeparator;
    message += messages::databaseCause(engineText(cause));
    throw RegisterError(ErrorKind::Database, std::move(message));
}

// Runs a piece of database work and turns any failure of the driver into a RegisterError with
// its cause. RegisterErrors of the work itself pass unchanged.
template <typename Work> auto guarded(std::string_view what, Work&& work) {
    try {
        return work();
    } catch (const RegisterError&) {
        throw;
    } catch (const soci::soci_error& error) {
        databaseFailure(what, error.get_error_message());
    } catch (const std::exception& error) {
        databaseFailure(what, error.what());
    }
}

// A column of a result row as text, whatever type the database gave it; nothing for NULL.
std::optional<std::string> textAt(const soci::row& row, std::size_t i) {
    if (row.get_indicator(i) == soci::i_null)
        return std::nullopt;
    switch (row.get_properties(i).get_data_type()) {
    case soci::dt_string:
        return row.get<std::string>(i);
    case soci::dt_integer:
        return std::to_string(row.get<int>(i));
    case soci::dt_long_long:
        return std::to_string(row.get<long long>(i));
    case soci::dt_unsigned_long_long:
        return std::to_string(row.get<unsigned long long>(i));
    case soci::dt_double:
        return threadcalc::numberToText(row.get<double>(i));
    default:
        return std::string();
    }
}

std::string stringAt(const soci::row& row, std::size_t i) {
    return textAt(row, i).value_or(std::string());
}

double doubleAt(const soci::row& row, std::size_t i) {
    if (row.get_indicator(i) == soci::i_null)
        return 0;
    switch (row.get_properties(i).get_data_type()) {
    case soci::dt_double:
        return row.get<double>(i);
    case soci::dt_integer:
        return row.get<int>(i);
    case soci::dt_long_long:
        return static_cast<double>(row.get<long long>(i));
    case soci::dt_unsigned_long_long:
        return static_cast<double>(row.get<unsigned long long>(i));
    default:
        return threadcalc::textToNumber(stringAt(row, i)).value_or(0.0);
    }
}

std::optional<long long> integerAt(const soci::row& row, std::size_t i) {
    const auto text = textAt(row, i);
    if (!text)
        return std::nullopt;
    long long value = 0;
    std::from_chars(text->data(), text->data() + text->size(), value);
    return value;
}

} // namespace

void updateGaugeState(soci::session& session, const std::string& gaugeId) {
    std::string id = gaugeId;
    // The latest record in force: the last by date, then by number, that no record supersedes.
    long long number = 0;
    std::string date, verdict, max, min, wear;
    session << "SELECT i.number, i.date, i.verdict, i.limit_max, i.limit_min, i.limit_wear"
               " FROM inspections i WHERE i.gauge_id = :id"
               " AND NOT EXISTS (SELECT 1 FROM inspections s WHERE s.supersedes = i.number)"
               " ORDER BY i.date DESC, i.number DESC LIMIT 1",
        soci::use(id), soci::into(number), soci::into(date), soci::into(verdict), soci::into(max),
        soci::into(min), soci::into(wear);
    if (!session.got_data())
        return;
    std::vector<TrendPoint> points;
    soci::rowset<soci::row> rows =
        (session.prepare << "SELECT i.day_number, i.smallest_e FROM inspections i"
                            " WHERE i.gauge_id = :id AND NOT EXISTS"
                            " (SELECT 1 FROM inspections s WHERE s.supersedes = i.number)",
         soci::use(id));
    for (const soci::row& row : rows)
        points.push_back({doubleAt(row, 0), doubleAt(row, 1)});
    std::optional<Date> predicted;
    if (const auto limit = threadcalc::textToNumber(wear))
        predicted = predictedWearDate(points, *limit);
    std::string predictedText = predicted ? dateText(*predicted) : std::string();
    soci::indicator predictedIndicator = predicted ? soci::i_ok : soci::i_null;
    session << "INSERT INTO gauge_states (gauge_id, last_number, last_date, last_verdict,"
               " limit_max, limit_min, limit_wear, predicted_wear_date) VALUES (:id, :number,"
               " :date, :verdict, :max, :min, :wear, :predicted) ON CONFLICT (gauge_id) DO UPDATE"
               " SET last_number = excluded.last_number, last_date = excluded.last_date,"
               " last_verdict = excluded.last_verdict, limit_max = excluded.limit_max,"
               " limit_min = excluded.limit_min, limit_wear = excluded.limit_wear,"
               " predicted_wear_date = excluded.predicted_wear_date",
        soci::use(id), soci::use(number), soci::use(date), soci::use(verdict), soci::use(max),
        soci::use(min), soci::use(wear), soci::use(predictedText, predictedIndicator);
}

namespace {

constexpr const char* kGaugeColumns = "g.id, g.diameter, g.pitch, g.grade, g.position, g.kind, "
                                      "g.wire, g.interval_months, g.note, r.date, r.reason";

// Reads the columns of kGaugeColumns starting at column `first`.
GaugeRecord gaugeAt(const soci::row& row, std::size_t first = 0) {
    GaugeRecord gauge;
    gauge.id = stringAt(row, first);
    gauge.thread = {stringAt(row, first + 1), stringAt(row, first + 2), stringAt(row, first + 3),
                    stringAt(row, first + 4)};
    gauge.kind = gaugeKindFromText(stringAt(row, first + 5)).value_or(Gauge::Go);
    gauge.wire = stringAt(row, first + 6);
    gauge.intervalMonths = static_cast<int>(integerAt(row, first + 7).value_or(12));
    gauge.note = stringAt(row, first + 8);
    if (const auto date = textAt(row, first + 9))
        gauge.retirement = Retirement{*date, stringAt(row, first + 10)};
    return gauge;
}

constexpr const char* kInspectionColumns =
    "i.number, i.gauge_id, i.date, i.measured_as, i.readings, i.wire, i.pitch_diameters,"
    " i.smallest_e, i.verdict, i.decision_rule, i.uncertainty, i.limit_max, i.limit_min,"
    " i.limit_wear, i.inspector, i.temperature, i.instrument, i.note, i.supersedes, s.number,"
    " i.m_limit_max, i.m_limit_min, i.m_limit_wear";

InspectionRecord inspectionAt(const soci::row& row) {
    InspectionRecord record;
    record.number = integerAt(row, 0).value_or(0);
    record.gaugeId = stringAt(row, 1);
    record.date = stringAt(row, 2);
    record.as = measuredAsFromText(stringAt(row, 3)).value_or(MeasuredAs::ThreeWire);
    record.readings = splitTexts(stringAt(row, 4));
    record.wire = stringAt(row, 5);
    record.pitchDiameters = splitTexts(stringAt(row, 6));
    record.smallestE = doubleAt(row, 7);
    record.verdict = stringAt(row, 8);
    record.decisionRule = stringAt(row, 9);
    record.uncertainty = stringAt(row, 10);
    record.limits = {stringAt(row, 11), stringAt(row, 12), stringAt(row, 13)};
    record.inspector = stringAt(row, 14);
    record.temperature = stringAt(row, 15);
    record.instrument = stringAt(row, 16);
    record.note = stringAt(row, 17);
    record.supersedes = integerAt(row, 18);
    record.supersededBy = integerAt(row, 19);
    record.threeWireLimits = {stringAt(row, 20), stringAt(row, 21), stringAt(row, 22)};
    return record;
}

} // namespace

namespace {

// Whether the text starts with the scheme, in any case: POSTGRESQL:// is a URI too.
bool hasScheme(std::string_view text, std::string_view scheme) {
    if (text.size() < scheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i])
            return false;
    }
    return true;
}

} // namespace

namespace {

// How long a statement of the register, or its wait for another connection's lock, may take on
// the server, unless the station sets its own limit.
constexpr const char* kServerWait = "30s";

// The connection's own limits, unless the URI or libpq's environment gives them: 10 s to
// connect, and TCP keepalives that notice a server gone silent within about a minute.
std::string withConnectionDefaults(const std::string& uri, const libpq::UriParts& parts) {
    struct Default {
        std::string_view keyword;
        std::string_view value;
        const char* environment; // libpq's variable for the same setting
    };
    constexpr Default kDefaults[] = {
        {"connect_timeout", "10", "PGCONNECT_TIMEOUT"},
        {"keepalives", "1", nullptr},
        {"keepalives_idle", "30", nullptr},
        {"keepalives_interval", "10", nullptr},
        {"keepalives_count", "3", nullptr},
    };
    std::string target = uri;
    char separator = uri.find('?') == std::string::npos ? '?' : '&';
    for (const Default& given : kDefaults) {
        if (std::ranges::find(parts.keywords, given.keyword) != parts.keywords.end())
            continue;
        if (given.environment) {
            const char* set = std::getenv(given.environment);
            if (set && *set)
                continue;
        }
        target += separator;
        target += given.keyword;
        target += '=';
        target += given.value;
        separator = '&';
    }
    return target;
}

// The server as the user named it, or as libpq's defaults name it.
std::string partOr(const std::string& given, const char* environment, const char* fallback) {
    if (!given.empty())
        return given;
    const char* set = std::getenv(environment);
    return set && *set ? set : fallback;
}

RegisterError serverNotAnswering(const libpq::UriParts& parts) {
    return RegisterError(ErrorKind::Database,
                         messages::serverNotAnswering(partOr(parts.host, "PGHOST", "localhost"),
                                                      partOr(parts.port, "PGPORT", "5432")));
}

} // namespace

namespace {

// A database that already holds tables but no register of ours is another program's: the
// register adds nothing to it and changes none of its settings.
void refuseForeignDatabase(soci::session& session, Backend backend, const std::string& name) {
    long long tables = 0;
    long long versions = 0;
    if (backend == Backend::Sqlite) {
        session << "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", soci::into(tables);
        session << "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"
                   " AND name = 'schema_version'",
            soci::into(versions);
    } else {
        session << "SELECT COUNT(*) FROM information_schema.tables"
                   " WHERE table_schema = current_schema()",
            soci::into(tables);
        session << "SELECT COUNT(*) FROM information_schema.tables"
                   " WHERE table_schema = current_schema() AND table_name = 'schema_version'",
            soci::into(versions);
    }
    if (tables > 0 && versions == 0)
        throw RegisterError(ErrorKind::Database, messages::notARegister(name));
}

} // namespace

Location parseLocation(std::string_view text) {
    if (!hasScheme(text, "postgresql://") && !hasScheme(text, "postgres://")) {
        if (text.empty())
            throw RegisterError(ErrorKind::BadInput, std::string(messages::kGiveRegister),
                                "register");
        if (text.find('\0') != std::string_view::npos)
            throw RegisterError(ErrorKind::BadInput, std::string(messages::kNulInPath), "register");
        return {Backend::Sqlite, std::string(text)};
    }
    std::string uri(text);
    // libpq reads the scheme in lower case only.
    for (std::size_t i = 0; uri[i] != ':'; ++i)
        if (uri[i] >= 'A' && uri[i] <= 'Z')
            uri[i] = static_cast<char>(uri[i] - 'A' + 'a');
    if (libpq::parseUri(uri).password)
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kPasswordInUri), "register");
    return {Backend::Postgresql, uri};
}

std::string defaultRegisterPath() {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home)
            throw RegisterError(ErrorKind::Database, std::string(messages::kNoHome));
        base = std::string(home) + "/.local/share";
    }
    return base + "/thread-calc/register.sqlite";
}

Location configuredLocation(const std::optional<std::string>& given) {
    if (given)
        return parseLocation(*given);
    if (const char* fromEnvironment = std::getenv("THREAD_CALC_REGISTER");
        fromEnvironment && *fromEnvironment)
        return parseLocation(fromEnvironment);
    const std::filesystem::path path = defaultRegisterPath();
    std::error_code error;
    // Inspector names and notes are no other local user's business.
    const mode_t before = umask(077);
    std::filesystem::create_directories(path.parent_path(), error);
    umask(before);
    if (error)
        throw RegisterError(ErrorKind::Database, messages::cannotMakeFolder(
                                                     path.parent_path().string(), error.message()));
    return {Backend::Sqlite, path.string()};
}

namespace {

enum class ReadOnlyMedium { No, File, FileSystem };

// Whether this process may not write the file (or make its journal beside it), and why.
ReadOnlyMedium readOnlyMedium(const std::string& path) {
    struct statvfs system {};
    if (statvfs(path.c_str(), &system) == 0 && (system.f_flag & ST_RDONLY) != 0)
        return ReadOnlyMedium::FileSystem;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (access(path.c_str(), W_OK) != 0 || access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
        return ReadOnlyMedium::File;
    return ReadOnlyMedium::No;
}

// A SQLite URI for the file with the query: the path's characters that a URI reserves are
// escaped, and SOCI's own quote cannot occur.
std::string sqliteUri(const std::string& path, std::string_view query) {
    const std::string absolute = std::filesystem::absolute(path).string();
    std::string uri = "file:";
    for (const unsigned char c : absolute) {
        if (c == '?' || c == '#' || c == '%' || c == '"' || c < 0x20 || c == ' ') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

} // namespace

Register::Register(Backend backend, std::unique_ptr<soci::session> session)
    : m_backend(backend), m_session(std::move(session)) {}

Register::~Register() = default;

std::unique_ptr<Register> Register::open(const Location& location, const OpenOptions& options) {
    auto session = std::make_unique<soci::session>();
    if (location.backend == Backend::Sqlite) {
        // SOCI reads key=value pairs from a text with '='; a path without one goes in as it is.
        std::string target = location.target;
        if (target.find('=') != std::string::npos) {
            if (target.find('"') != std::string::npos || target.find(' ') != std::string::npos)
                throw RegisterError(ErrorKind::BadInput,
                                    std::string(messages::kEqualsWithBlankOrQuote), "register");
            target = "db=\"" + target + "\"";
        }
        struct stat file {};
        const bool named = lstat(location.target.c_str(), &file) == 0;
        const bool present = stat(location.target.c_str(), &file) == 0;
        if (named && !present)
            throw RegisterError(ErrorKind::Database, messages::danglingLink(location.target));
        if (!present && !options.create)
            throw RegisterError(ErrorKind::Database, messages::noRegister(location.target));
        const ReadOnlyMedium medium =
            options.readOnly && present ? readOnlyMedium(location.target) : ReadOnlyMedium::No;
        if (medium == ReadOnlyMedium::File)
            target = "db=\"" + sqliteUri(location.target, "mode=ro") + "\"";
        else if (medium == ReadOnlyMedium::FileSystem)
            // Nothing can change a file on a read-only file system: SQLite may read it without
            // its locks and without the index of its write-ahead log, which it could not make.
            target = "db=\"" + sqliteUri(location.target, "immutable=1") + "\"";
        guarded(messages::cannotOpenFile(location.target), [&] {
            // A new register, and its journal files, for its owner alone.
            const mode_t before = present ? 0 : umask(077);
            try {
                openBackendSession(*session, Backend::Sqlite, target);
            } catch (...) {
                if (!present)
                    umask(before);
                throw;
            }
            if (!present)
                umask(before);
            *session << "PRAGMA busy_timeout = " + std::to_string(options.busyTimeoutMs);
            *session << "PRAGMA foreign_keys = ON";
            refuseForeignDatabase(*session, Backend::Sqlite, location.target);
            if (medium == ReadOnlyMedium::No) {
                std::string mode;
                *session << "PRAGMA journal_mode = WAL", soci::into(mode);
            }
        });
    } else {
        const libpq::UriParts parts = libpq::parseUri(location.target);
        try {
            openBackendSession(*session, Backend::Postgresql,
                               withConnectionDefaults(location.target, parts));
        } catch (const soci::soci_error& error) {
            const std::string cause = error.get_error_message();
            if (cause.find("timeout expired") != std::string::npos)
                throw serverNotAnswering(parts);
            databaseFailure(messages::kCannotConnect, cause);
        }
        guarded(messages::kCannotConnect, [&] {
            // The server's notices (a table that already exists, and the like) are no concern
            // of the user's, and libpq would write them to standard error.
            *session << "SET client_min_messages = error";
            refuseForeignDatabase(*session, Backend::Postgresql, libpq::maskedUri(location.target));
            // The register's texts are UTF-8 whatever the station's PGCLIENTENCODING says.
            *session << "SET client_encoding = 'UTF8'";
            // No statement and no lock waits forever, unless the station sets its own limit
            // (PGOPTIONS, the role's settings or the URI's options).
            for (const char* limit : {"statement_timeout", "lock_timeout"}) {
                std::string value;
                *session << std::string("SHOW ") + limit, soci::into(value);
                if (value == "0")
                    *session << std::string("SET ") + limit + " = '" + kServerWait + "'";
            }
        });
    }
    std::unique_ptr<Register> store(new Register(location.backend, std::move(session)));
    store->migrate();
    store->m_missingGuards =
        guarded(messages::kReadingFailed, [&] { return store->missingGuards(); });
    return store;
}

long long Register::schemaVersion() {
    return guarded(messages::kReadingVersionFailed, [&] {
        long long version = 0;
        *m_session << "SELECT MAX(version) FROM schema_version", soci::into(version);
        return version;
    });
}

void Register::migrate() {
    // The usual case, a register of this version, needs no write lock.
    try {
        long long version = 0;
        soci::indicator indicator = soci::i_null;
        *m_session << "SELECT MAX(version) FROM schema_version", soci::into(version, indicator);
        if (indicator == soci::i_ok && version == kSchemaVersion)
            return;
    } catch (const soci::soci_error&) {
        // No schema yet, or a file that is no database: the migration below says which.
    }
    guarded(messages::kCannotMigrate, [&] {
        WriteTransaction transaction(*m_session, m_backend);
        if (m_backend == Backend::Postgresql)
            *m_session << "SELECT pg_advisory_xact_lock(2026122401)";
        *m_session << "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
        long long rows = 0;
        *m_session << "SELECT COUNT(*) FROM schema_version", soci::into(rows);
        long long version = 0;
        if (rows == 0)
            *m_session << "INSERT INTO schema_version (version) VALUES (0)";
        else
            *m_session << "SELECT MAX(version) FROM schema_version", soci::into(version);
        if (version > kSchemaVersion)
            throw RegisterError(ErrorKind::Database,
                                messages::laterVersion(version, kSchemaVersion));
        for (const Migration& migration : migrations(m_backend)) {
            if (migration.version <= version)
                continue;
            for (const std::string& statement : migration.statements)
                *m_session << statement;
            long long next = migration.version;
            *m_session << "UPDATE schema_version SET version = :version", soci::use(next);
        }
        if (version < 4) {
            // The trend of every gauge fitted anew from its records in force.
            std::vector<std::string> ids;
            soci::rowset<soci::row> rows =
                (m_session->prepare << "SELECT gauge_id FROM gauge_states");
            for (const soci::row& row : rows)
                ids.push_back(stringAt(row, 0));
            for (const std::string& id : ids)
                updateGaugeState(*m_session, id);
        }
        transaction.commit();
    });
}

std::optional<GaugeRecord> Register::gauge(const std::string& given) {
    // The number as add stored it, without blanks around it.
    const std::string id(threadcalc::trimBlanks(given));
    return guarded(messages::kReadingFailed, [&]() -> std::optional<GaugeRecord> {
        soci::rowset<soci::row> rows =
            (m_session->prepare << std::string("SELECT ") + kGaugeColumns +
                                       " FROM gauges g LEFT JOIN retirements r ON r.gauge_id = "
                                       "g.id WHERE g.id = :id",
             soci::use(id));
        for (const soci::row& row : rows)
            return gaugeAt(row);
        return std::nullopt;
    });
}

GaugeRecord Register::checkedGauge(const NewGauge& input) const {
    const std::string id = checkedId(input.id);
    for (const auto& [field, text] :
         {std::pair<std::string_view, const std::string&>{"diameter", input.thread.diameter},
          {"pitch", input.thread.pitch},
          {"grade", input.thread.grade},
          {"position", input.thread.position},
          {"wire", input.wire},
          {"note", input.note}})
        checkText(field, text);
    GaugeRecord gauge;
    gauge.id = id;
    gauge.thread = input.thread;
    const auto kind = gaugeKindFromText(input.kind);
    if (!kind)
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kGaugeKind), "gauge");
    gauge.kind = *kind;
    gauge.wire = input.wire;
    if (threadcalc::trimBlanks(gauge.wire) == "auto") {
        const auto chosen = threadcalc::automaticWire(gauge.thread.pitch);
        if (!chosen)
            throw RegisterError(ErrorKind::BadInput, std::string(messages::kNoWireForPitch),
                                "wire");
        gauge.wire = std::string(*chosen);
    }
    gauge.intervalMonths = checkedInterval("interval", input.interval);
    gauge.note = input.note;
    // The thread must calculate, so that every inspection of the gauge can be judged.
    checkedLimits(gauge.thread, gauge.kind, gauge.wire);
    return gauge;
}

std::optional<std::string> Register::takenAs(const std::string& id) {
    // The number it is taken as: the same, or one that differs only in case or width.
    const std::string key = idKey(id);
    std::optional<std::string> found;
    soci::rowset<soci::row> rows = (m_session->prepare << "SELECT id FROM gauges");
    for (const soci::row& row : rows) {
        std::string other = stringAt(row, 0);
        if (other == id)
            return other;
        if (!found && idKey(other) == key)
            found = std::move(other);
    }
    return found;
}

RegisterError Register::taken(const std::string& id) {
    const auto other = takenAs(id);
    if (other && *other != id)
        return RegisterError(ErrorKind::Conflict, messages::idTakenAs(id, *other), "id");
    return RegisterError(ErrorKind::Conflict, messages::idTaken(id), "id");
}

void Register::insertGauge(const GaugeRecord& gauge) {
    if (takenAs(gauge.id))
        throw taken(gauge.id);
    std::string kindText(gaugeKindText(gauge.kind));
    const std::string now = nowText();
    *m_session << "INSERT INTO gauges (id, diameter, pitch, grade, position, kind, wire,"
                  " interval_months, note, recorded_at) VALUES (:id, :diameter, :pitch,"
                  " :grade, :position, :kind, :wire, :interval, :note, :at)",
        soci::use(gauge.id), soci::use(gauge.thread.diameter), soci::use(gauge.thread.pitch),
        soci::use(gauge.thread.grade), soci::use(gauge.thread.position), soci::use(kindText),
        soci::use(gauge.wire), soci::use(gauge.intervalMonths), soci::use(gauge.note),
        soci::use(now);
}

void Register::refuseWhenTakenMeanwhile(const RegisterError& error, const std::string& id) {
    // Another station may have added the same number in the meantime.
    if (error.kind() != ErrorKind::Database)
        return;
    bool nowTaken = false;
    try {
        nowTaken = takenAs(id).has_value();
    } catch (...) {
    }
    if (nowTaken)
        throw taken(id);
}

GaugeRecord Register::addGauge(const NewGauge& input) {
    refuseWithoutGuards();
    const GaugeRecord gauge = checkedGauge(input);
    try {
        guarded(messages::kSavingGaugeFailed, [&] {
            WriteTransaction transaction(*m_session, m_backend);
            insertGauge(gauge);
            transaction.commit();
        });
    } catch (const RegisterError& error) {
        refuseWhenTakenMeanwhile(error, gauge.id);
        throw;
    }
    return gauge;
}

Date Register::checkedInspectionFields(const NewInspection& input) const {
    const Date date = checkedPastDate("date", input.date);
    for (const auto& [field, text] :
         {std::pair<std::string_view, const std::string&>{"wire", input.wire},
          {"inspector", input.inspector},
          {"temperature", input.temperature},
          {"instrument", input.instrument},
          {"note", input.note},
          {input.as == MeasuredAs::ThreeWire ? "m" : "pitch_diameter", input.readings},
          {"uncertainty", input.uncertainty}})
        checkText(field, text);
    checkTemperature("temperature", input.temperature);
    return date;
}

InspectionRecord Register::judgedInspection(const NewInspection& input, const Date& date,
                                            const GaugeRecord& gauge) const {
    InspectionRecord record;
    record.gaugeId = gauge.id;
    record.date = dateText(date);
    record.as = input.as;
    if (input.as == MeasuredAs::ThreeWire) {
        record.wire = input.wire.empty() ? gauge.wire : input.wire;
        if (threadcalc::trimBlanks(record.wire) == "auto")
            record.wire = std::string(threadcalc::automaticWire(gauge.thread.pitch).value_or(""));
    }
    const Judgement judgement = judgeInspection(
        {gauge.thread, gauge.kind, input.as, input.readings, record.wire, input.uncertainty});
    record.readings = judgement.readings;
    record.pitchDiameters = judgement.pitchDiameters;
    record.smallestE = judgement.smallestE;
    record.verdict = judgement.verdict;
    record.decisionRule = judgement.decisionRule;
    record.uncertainty = input.uncertainty;
    record.limits = judgement.limits;
    record.threeWireLimits = judgement.threeWireLimits;
    record.inspector = input.inspector;
    record.temperature = input.temperature;
    record.instrument = input.instrument;
    record.note = input.note;
    record.supersedes = input.supersedes;

    return record;
}

void Register::insertInspection(InspectionRecord& record, const Date& date) {
    {
        // Checked again inside the transaction: another station may have retired it.
        long long retired = 0;
        *m_session << "SELECT COUNT(*) FROM retirements WHERE gauge_id = :id",
            soci::use(record.gaugeId), soci::into(retired);
        if (retired > 0)
            throw RegisterError(ErrorKind::Conflict, messages::retired(record.gaugeId), "id");
    }
    if (record.supersedes) {
        long long number = *record.supersedes;
        std::string owner;
        soci::indicator found = soci::i_null;
        *m_session << "SELECT gauge_id FROM inspections WHERE number = :number", soci::use(number),
            soci::into(owner, found);
        if (!m_session->got_data() || found != soci::i_ok)
            throw RegisterError(ErrorKind::BadInput, messages::noSuchRecord(number), "supersedes");
        if (owner != record.gaugeId)
            throw RegisterError(ErrorKind::BadInput,
                                messages::recordOfAnotherGauge(number, record.gaugeId),
                                "supersedes");
        long long later = 0;
        soci::indicator laterFound = soci::i_null;
        *m_session << "SELECT number FROM inspections WHERE supersedes = :number",
            soci::use(number), soci::into(later, laterFound);
        if (m_session->got_data() && laterFound == soci::i_ok)
            throw RegisterError(ErrorKind::Conflict, messages::alreadyCorrected(number, later),
                                "supersedes");
    }
    record.number = takeRecordNumbers(*m_session, m_backend, 1);
    double day = static_cast<double>(dayNumber(date));
    std::string measuredAs(measuredAsText(record.as));
    std::string readings = threadcalc::joinReadings(record.readings);
    std::string pitchDiameters = threadcalc::joinReadings(record.pitchDiameters);
    long long supersedes = record.supersedes.value_or(0);
    soci::indicator supersedesIndicator = record.supersedes ? soci::i_ok : soci::i_null;
    const std::string now = nowText();
    *m_session << "INSERT INTO inspections (number, gauge_id, date, day_number, measured_as,"
                  " readings, wire, pitch_diameters, smallest_e, verdict, decision_rule,"
                  " uncertainty, limit_max, limit_min, limit_wear, inspector, temperature,"
                  " instrument, note, supersedes, recorded_at, m_limit_max, m_limit_min,"
                  " m_limit_wear) VALUES (:number, :gauge,"
                  " :date, :day, :measured_as, :readings, :wire, :pitch_diameters,"
                  " :smallest_e, :verdict, :rule, :uncertainty, :max, :min, :wear,"
                  " :inspector, :temperature, :instrument, :note, :supersedes, :at, :m_max,"
                  " :m_min, :m_wear)",
        soci::use(record.number), soci::use(record.gaugeId), soci::use(record.date), soci::use(day),
        soci::use(measuredAs), soci::use(readings), soci::use(record.wire),
        soci::use(pitchDiameters), soci::use(record.smallestE), soci::use(record.verdict),
        soci::use(record.decisionRule), soci::use(record.uncertainty), soci::use(record.limits.max),
        soci::use(record.limits.min), soci::use(record.limits.wear), soci::use(record.inspector),
        soci::use(record.temperature), soci::use(record.instrument), soci::use(record.note),
        soci::use(supersedes, supersedesIndicator), soci::use(now),
        soci::use(record.threeWireLimits.max), soci::use(record.threeWireLimits.min),
        soci::use(record.threeWireLimits.wear);
    updateGaugeState(*m_session, record.gaugeId);
}

InspectionRecord Register::addInspection(const NewInspection& input) {
    refuseWithoutGuards();
    const std::string id = checkedId(input.gaugeId);
    const Date date = checkedInspectionFields(input);
    const auto gauge = this->gauge(id);
    if (!gauge)
        throw RegisterError(ErrorKind::UnknownGauge, messages::unknownGauge(id), "id");
    if (gauge->retirement)
        throw RegisterError(ErrorKind::Conflict,
                            messages::retiredOn(gauge->id, gauge->retirement->date), "id");
    InspectionRecord record = judgedInspection(input, date, *gauge);
    guarded(messages::kSavingInspectionFailed, [&] {
        WriteTransaction transaction(*m_session, m_backend);
        insertInspection(record, date);
        transaction.commit();
    });
    return record;
}

std::pair<GaugeRecord, InspectionRecord>
Register::addGaugeWithInspection(const NewGauge& newGauge, const NewInspection& input) {
    refuseWithoutGuards();
    // Every field of both is checked, and the readings judged, before anything is written; then
    // the gauge and its record go in one transaction, so that a refusal leaves no gauge behind.
    const GaugeRecord gauge = checkedGauge(newGauge);
    const Date date = checkedInspectionFields(input);
    if (input.supersedes)
        throw RegisterError(ErrorKind::BadInput, messages::noSuchRecord(*input.supersedes),
                            "supersedes");
    InspectionRecord record = judgedInspection(input, date, gauge);
    try {
        guarded(messages::kSavingInspectionFailed, [&] {
            WriteTransaction transaction(*m_session, m_backend);
            insertGauge(gauge);
            insertInspection(record, date);
            transaction.commit();
        });
    } catch (const RegisterError& error) {
        refuseWhenTakenMeanwhile(error, gauge.id);
        throw;
    }
    return {gauge, record};
}

Retirement Register::retire(const std::string& givenId, const std::string& date,
                            const std::string& reason) {
    refuseWithoutGuards();
    const std::string gaugeId = checkedId(givenId);
    const std::string& id = gaugeId;
    Retirement retirement{dateText(checkedPastDate("date", date)), reason};
    checkText("reason", reason);
    if (reason.empty())
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kEnterReason), "reason");
    guarded(messages::kSavingRetirementFailed, [&] {
        WriteTransaction transaction(*m_session, m_backend);
        long long gauges = 0;
        *m_session << "SELECT COUNT(*) FROM gauges WHERE id = :id", soci::use(id),
            soci::into(gauges);
        if (gauges == 0)
            throw RegisterError(ErrorKind::UnknownGauge, messages::unknownGauge(id), "id");
        std::string earlier;
        soci::indicator found = soci::i_null;
        *m_session << "SELECT date FROM retirements WHERE gauge_id = :id", soci::use(id),
            soci::into(earlier, found);
        if (m_session->got_data() && found == soci::i_ok)
            throw RegisterError(ErrorKind::Conflict, messages::retiredOn(id, earlier), "id");
        const std::string now = nowText();
        *m_session << "INSERT INTO retirements (gauge_id, date, reason, recorded_at)"
                      " VALUES (:id, :date, :reason, :at)",
            soci::use(id), soci::use(retirement.date), soci::use(retirement.reason), soci::use(now);
        transaction.commit();
    });
    return retirement;
}

namespace {

// A query's rows, bound to one gauge's number when the query names one.
soci::rowset<soci::row> rowsOf(soci::session& session, const std::string& sql,
                               const std::optional<std::string>& id) {
    if (id)
        return (session.prepare << sql, soci::use(*id));
    return (session.prepare << sql);
}

} // namespace

std::vector<GaugeSummary> Register::gauges(const GaugeQuery& query) {
    return guarded(messages::kReadingFailed, [&] {
        std::vector<GaugeSummary> summaries;
        // Each gauge with its state: its latest record in force and its wear date.
        soci::rowset<soci::row> rows =
            rowsOf(*m_session,
                   std::string("SELECT ") + kGaugeColumns +
                       ", t.last_date, t.last_verdict, t.limit_max, t.limit_min, t.limit_wear,"
                       " t.predicted_wear_date"
                       " FROM gauges g LEFT JOIN retirements r ON r.gauge_id = g.id"
                       " LEFT JOIN gauge_states t ON t.gauge_id = g.id" +
                       (query.id ? " WHERE g.id = :id" : ""),
                   query.id);
        for (const soci::row& row : rows) {
            GaugeSummary summary;
            summary.gauge = gaugeAt(row);
            if (query.thread && summary.gauge.thread != *query.thread)
                continue;
            const bool retired = summary.gauge.retirement.has_value();
            summary.lastInspection = textAt(row, 11);
            summary.lastVerdict = textAt(row, 12);
            summary.rejected = !retired && summary.lastVerdict && isRejecting(*summary.lastVerdict);
            if (query.status && *query.status != statusText(summary))
                continue;
            if (summary.lastInspection)
                summary.limits =
                    threadcalc::LimitTexts{stringAt(row, 13), stringAt(row, 14), stringAt(row, 15)};
            if (const auto predicted = textAt(row, 16))
                summary.predictedWearDate = parseDate(*predicted);
            if (summary.rejected) {
                // Due at once, to be dealt with, with no date of its next inspection.
                summary.due = kRejectedDue;
            } else if (!retired) {
                const auto last =
                    summary.lastInspection ? parseDate(*summary.lastInspection) : std::nullopt;
                // A gauge never inspected is due now.
                const Date next =
                    last ? addMonths(*last, summary.gauge.intervalMonths) : query.today;
                summary.nextDue = next;
                const long long days = dayNumber(next) - dayNumber(query.today);
                if (days < 0)
                    summary.due = kOverdue;
                else if (days <= query.withinDays)
                    summary.due = kDueSoon;
            }
            if (query.dueOnly && !summary.due)
                continue;
            summaries.push_back(std::move(summary));
        }
        std::ranges::sort(summaries, {}, [](const GaugeSummary& s) { return s.gauge.id; });

        return summaries;
    });
}

std::vector<InspectionRecord> Register::readInspections(const std::string& where,
                                                        const std::string* gaugeId) {
    std::vector<InspectionRecord> records;
    const std::string sql = std::string("SELECT ") + kInspectionColumns +
                            " FROM inspections i LEFT JOIN inspections s ON s.supersedes ="
                            " i.number " +
                            where + " ORDER BY i.number";
    if (gaugeId) {
        soci::rowset<soci::row> rows = (m_session->prepare << sql, soci::use(*gaugeId));
        for (const soci::row& row : rows)
            records.push_back(inspectionAt(row));
    } else {
        soci::rowset<soci::row> rows = (m_session->prepare << sql);
        for (const soci::row& row : rows)
            records.push_back(inspectionAt(row));
    }
    return records;
}

std::vector<InspectionRecord> Register::history(const std::string& given) {
    const std::string id(threadcalc::trimBlanks(given));
    if (!gauge(id))
        throw RegisterError(ErrorKind::UnknownGauge, messages::unknownGauge(id), "id");
    return guarded(messages::kReadingRecordsFailed,
                   [&] { return readInspections("WHERE i.gauge_id = :id", &id); });
}

std::vector<GaugeRecord> Register::allGauges() {
    return guarded(messages::kReadingFailed, [&] {
        std::vector<GaugeRecord> gauges;
        soci::rowset<soci::row> rows =
            (m_session->prepare << std::string("SELECT ") + kGaugeColumns +
                                       " FROM gauges g LEFT JOIN retirements r ON r.gauge_id ="
                                       " g.id");
        for (const soci::row& row : rows)
            gauges.push_back(gaugeAt(row));
        std::ranges::sort(gauges, {}, &GaugeRecord::id);
        return gauges;
    });
}

std::vector<InspectionRecord> Register::allInspections() {
    return guarded(messages::kReadingRecordsFailed, [&] { return readInspections("", nullptr); });
}

std::vector<std::string> Register::missingGuards() {
    std::vector<std::string> present;
    soci::rowset<soci::row> triggers =
        (m_session->prepare << (m_backend == Backend::Sqlite
                                    ? "SELECT name FROM sqlite_master WHERE type = 'trigger'"
                                    : "SELECT tgname FROM pg_trigger WHERE NOT tgisinternal"
                                      " AND tgenabled <> 'D'"));
    for (const soci::row& row : triggers)
        present.push_back(stringAt(row, 0));
    std::vector<std::string> missing;
    for (const std::string& name : guardTriggers(m_backend)) {
        if (std::ranges::find(present, name) == present.end())
            missing.push_back(name);
    }
    return missing;
}

void Register::refuseWithoutGuards() const {
    if (!m_missingGuards.empty())
        throw RegisterError(ErrorKind::Database, messages::missingTrigger(m_missingGuards.front()));
}

std::vector<std::string> Register::check() {
    return guarded(messages::kCheckFailed, [&] {
        std::vector<std::string> problems;
        if (m_backend == Backend::Sqlite) {
            soci::rowset<soci::row> rows = (m_session->prepare << "PRAGMA integrity_check");
            for (const soci::row& row : rows) {
                std::string line = stringAt(row, 0);
                if (line != "ok")
                    problems.push_back(messages::databaseCause(line));
            }
        }
        long long version = 0;
        *m_session << "SELECT MAX(version) FROM schema_version", soci::into(version);
        if (version != kSchemaVersion)
            problems.push_back(messages::wrongVersion(version, kSchemaVersion));
        for (const std::string& name : missingGuards())
            problems.push_back(messages::missingTrigger(name));
        return problems;
    });
}

void Register::backup(const std::string& path) {
    if (m_backend == Backend::Postgresql)
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kBackupWithPgDump), "file");
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        throw RegisterError(ErrorKind::BadInput, messages::backupExists(path), "file");
    guarded(messages::kBackupFailed, [&] {
        // The copy is made by SQLite from one read transaction: whole, whatever others write.
        const mode_t before = umask(077);
        try {
            *m_session << "VACUUM INTO :path", soci::use(path);
        } catch (...) {
            umask(before);
            throw;
        }
        umask(before);
    });
}

} // namespace threadregister
