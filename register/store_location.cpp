// Where a register lives and how it is opened: the location's text, the default file, and the
// connection with its limits.

#include "register/store.h"
#include "register/store_rows.h"

#include "register/backends.h"
#include "register/error.h"
#include "register/libpq.h"
#include "register/register_messages.h"

#include <soci/soci.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace threadregister {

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

// Throws "PATH 不是台账文件" unless the SQLite file holds a register's schema version; reads only.
void refuseUnlessRegister(soci::session& session, const std::string& path) {
    long long versions = 0;
    try {
        session << "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"
                   " AND name = 'schema_version'",
            soci::into(versions);
    } catch (const soci::soci_error&) {
        // No database at all.
    }
    if (versions == 0)
        throw RegisterError(ErrorKind::Database, messages::notARegister(path));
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
    return {Backend::Sqlite, defaultRegisterPath(), true};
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
        const bool link = named && S_ISLNK(file.st_mode);
        const bool present = stat(location.target.c_str(), &file) == 0;
        if (named && !present)
            throw RegisterError(ErrorKind::Database, messages::danglingLink(location.target));
        if (!present && !options.create)
            throw RegisterError(ErrorKind::Missing, messages::noRegister(location.target));
        if (!present && location.defaultFolder) {
            const std::filesystem::path folder =
                std::filesystem::path(location.target).parent_path();
            std::error_code error;
            // Inspector names and notes are no other local user's business.
            const mode_t before = umask(077);
            std::filesystem::create_directories(folder, error);
            umask(before);
            if (error)
                throw RegisterError(ErrorKind::Database,
                                    messages::cannotMakeFolder(folder.string(), error.message()));
        }
        // A folder, a device or a pipe is no register, and SQLite would make its journal
        // beside it (in /dev for /dev/null).
        if (present && !S_ISREG(file.st_mode))
            throw RegisterError(ErrorKind::Database, messages::notARegister(location.target));
        const ReadOnlyMedium medium =
            options.readOnly && present ? readOnlyMedium(location.target) : ReadOnlyMedium::No;
        // A register that another process has open has the index of its write-ahead log beside
        // it (PATH-shm), which a reader without write permission shares. Without one, no
        // process has the register open, and SQLite could not make one in a folder that this
        // process may not write: it then reads the file as it stands, as on a read-only medium.
        struct stat index {};
        const bool shared = stat((location.target + "-shm").c_str(), &index) == 0;
        if (medium == ReadOnlyMedium::File && shared)
            target = "db=\"" + sqliteUri(location.target, "mode=ro") + "\"";
        else if (medium != ReadOnlyMedium::No)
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
            // A link leads only to a register that is there already: a link to any other file
            // (another program's database, an empty file, a text) changes nothing of it.
            if (link)
                refuseUnlessRegister(*session, location.target);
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
    store->m_readsOnly = options.readOnly;
    store->migrate();
    store->m_missingGuards =
        guarded(messages::kReadingFailed, [&] { return store->missingGuards(); });
    return store;
}

} // namespace threadregister
