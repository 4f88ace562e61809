#pragma once

// The register's schema, one migration per version from version 1 on. The tables and every query
// are the same SQL for SQLite and PostgreSQL; only the triggers that keep history, which the two
// write differently, are made for each database (their messages from the register's catalogue).

#include "register/register_messages.h"

#include <string>
#include <string_view>
#include <vector>

namespace threadregister {

enum class Backend;

// The dates a record may carry, as the schema checks them from version 5 on: a plausible range,
// wider than the checks of what is typed (from 1900 to today).
inline constexpr std::string_view kFirstStoredDate = "1900-01-01";
inline constexpr std::string_view kLastStoredDate = "2199-12-31";

// A query that finds the first row a migration cannot take: it gives that row's key and the
// value that cannot be converted, and no row when there is none.
struct Blocker {
    messages::UpgradeField field;
    std::string query;
};

struct Migration {
    int version; // the schema version after this migration
    std::vector<std::string> statements;
    std::vector<Blocker> blockers; // checked before the statements run
};

// The migrations in order, for the given database.
std::vector<Migration> migrations(Backend backend);

// A trigger that keeps the register's history, as the migrations make it: its name and its whole
// CREATE TRIGGER statement, which SQLite keeps as it was given and PostgreSQL gives back the same
// from pg_get_triggerdef. Whatever version a register started at, each trigger is made last by
// the same statement of today's migrations.
struct GuardTrigger {
    std::string name;
    std::string definition;
};
std::vector<GuardTrigger> guardTriggers(Backend backend);

// A function of a PostgreSQL register that its guards rely on: the triggers' functions, and
// those that run as the register's owner (SECURITY DEFINER), with the body the migrations give it
// (pg_proc.prosrc). SQLite has none.
struct GuardFunction {
    std::string name;
    std::string body;
    bool securityDefiner;
};
std::vector<GuardFunction> guardFunctions(Backend backend);

// Refreshes the statistics of the tables an import grows on a PostgreSQL register, for whoever
// may write to it: a station's role, which owns no table, may not ANALYZE them itself.
inline constexpr std::string_view kRefreshStatistics = "SELECT analyze_register()";

// What a station's role may do on a PostgreSQL register, as GRANT statements for the role and
// the schema (both already quoted as identifiers): read every table, add gauges, records and
// retirements, and update only what the triggers keep true (the record counter, which never goes
// back, and the gauges' states, which must match their records), and refresh the statistics
// through analyze_register. No station owns a table, so none can alter, disable a trigger, drop,
// delete or rewrite a record.
std::vector<std::string> stationGrants(std::string_view role, std::string_view schema);

} // namespace threadregister
