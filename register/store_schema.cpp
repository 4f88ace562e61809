// The register's schema and its upkeep: migrations, the guard triggers, the check and the backup.

#include "register/record_rows.h"
#include "register/store.h"
#include "register/store_rows.h"

#include "register/error.h"
#include "register/register_messages.h"
#include "register/schema.h"
#include "register/write_transaction.h"

#include <soci/soci.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sys/stat.h>

namespace threadregister {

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
    // SQLite makes some tables anew in a migration (version 5), which it can only do with its
    // foreign keys off; they are checked before the commit and turned on again afterwards. The
    // setting cannot change inside a transaction.
    const bool sqlite = m_backend == Backend::Sqlite;
    if (sqlite)
        guarded(messages::kCannotMigrate, [&] { *m_session << "PRAGMA foreign_keys = OFF"; });
    try {
        migrateInTransaction();
    } catch (...) {
        if (sqlite)
            guarded(messages::kCannotMigrate, [&] { *m_session << "PRAGMA foreign_keys = ON"; });
        throw;
    }
    if (sqlite)
        guarded(messages::kCannotMigrate, [&] { *m_session << "PRAGMA foreign_keys = ON"; });
}

void Register::migrateInTransaction() {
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
            for (const Blocker& blocker : migration.blockers) {
                soci::rowset<soci::row> found = (m_session->prepare << blocker.query);
                for (const soci::row& row : found)
                    throw RegisterError(ErrorKind::Database,
                                        messages::cannotUpgrade(blocker.field, stringAt(row, 0),
                                                                stringAt(row, 1), kFirstStoredDate,
                                                                kLastStoredDate));
            }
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
            updateGaugeStates(*m_session, ids);
        }
        if (m_backend == Backend::Sqlite) {
            soci::rowset<soci::row> broken = (m_session->prepare << "PRAGMA foreign_key_check");
            for (const soci::row& row : broken)
                throw RegisterError(
                    ErrorKind::Database,
                    messages::databaseCause("FOREIGN KEY constraint failed: " + stringAt(row, 0)));
        }
        transaction.commit();
    });
}

std::vector<std::string> Register::missingGuards() {
    // One query gives every trigger on the register's tables with its definition and whether it
    // fires, and on PostgreSQL every function of the register's schema that takes no argument,
    // with its body and whether it runs as its owner.
    struct Found {
        std::string definition;
        bool flag; // a trigger in force; a function that runs as its owner
    };
    // PostgreSQL names a trigger per table: the same name may stand on several tables.
    std::map<std::string, std::vector<Found>> triggers;
    std::map<std::string, std::vector<Found>> functions;
    soci::rowset<soci::row> rows =
        (m_session->prepare
         << (m_backend == Backend::Sqlite
                 ? "SELECT 'trigger', name, sql, 'y' FROM sqlite_master WHERE type = 'trigger'"
                 : "SELECT 'trigger'::text, t.tgname::text, pg_get_triggerdef(t.oid, true),"
                   " CASE WHEN t.tgenabled IN ('O', 'A') THEN 'y' ELSE 'n' END"
                   " FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid"
                   " WHERE NOT t.tgisinternal AND c.relnamespace = current_schema()::regnamespace"
                   " UNION ALL SELECT 'function', p.proname::text, p.prosrc,"
                   " CASE WHEN p.prosecdef THEN 'y' ELSE 'n' END FROM pg_proc p"
                   " WHERE p.pronamespace = current_schema()::regnamespace AND p.pronargs = 0"));
    for (const soci::row& row : rows)
        (stringAt(row, 0) == "trigger" ? triggers : functions)[stringAt(row, 1)].push_back(
            {stringAt(row, 2), stringAt(row, 3) == "y"});

    // A guard holds when one of that name is in force as the register made it; one in force
    // otherwise has been changed, and none in force is missing.
    std::vector<std::string> problems;
    const auto judge = [&](const std::vector<Found>& found, const std::string& name,
                           const std::string& expected) {
        if (std::ranges::any_of(found,
                                [&](const Found& f) { return f.flag && f.definition == expected; }))
            return;
        problems.push_back(std::ranges::any_of(found, &Found::flag)
                               ? messages::changedTrigger(name)
                               : messages::missingTrigger(name));
    };
    for (const GuardTrigger& guard : guardTriggers(m_backend))
        judge(triggers[guard.name], guard.name, guard.definition);
    for (GuardFunction& guard : guardFunctions(m_backend)) {
        // A function need not run as its owner unless it is one that must.
        std::vector<Found>& found = functions[guard.name];
        if (!guard.securityDefiner)
            for (Found& f : found)
                f.flag = true;
        judge(found, guard.name + "()", guard.body);
    }
    return problems;
}

void Register::refuseWithoutGuards() const {
    if (!m_missingGuards.empty())
        throw RegisterError(ErrorKind::Database, m_missingGuards.front());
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
        for (std::string& problem : missingGuards())
            problems.push_back(std::move(problem));
        return problems;
    });
}

void Register::grantStation(const std::string& role) {
    if (m_backend != Backend::Postgresql)
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kStationsOnPostgresql),
                            "grant-station");
    guarded(messages::kGrantFailed, [&] {
        WriteTransaction transaction(*m_session, m_backend);
        long long known = 0;
        *m_session << "SELECT COUNT(*) FROM pg_roles WHERE rolname = :role", soci::use(role),
            soci::into(known);
        if (known == 0)
            throw RegisterError(ErrorKind::BadInput, messages::unknownRole(role), "grant-station");
        // The server quotes the names, so that no name can change what the statements do.
        std::string quotedRole, quotedSchema;
        *m_session << "SELECT quote_ident(:role), quote_ident(current_schema())", soci::use(role),
            soci::into(quotedRole), soci::into(quotedSchema);
        for (const std::string& statement : stationGrants(quotedRole, quotedSchema))
            *m_session << statement;
        transaction.commit();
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
