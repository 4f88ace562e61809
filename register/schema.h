#pragma once

// The register's schema, one migration per version from version 1 on. The tables and every query
// are the same SQL for SQLite and PostgreSQL; only the triggers that keep history, which the two
// write differently, are made for each database (their messages from the register's catalogue).

#include <string>
#include <vector>

namespace threadregister {

enum class Backend;

struct Migration {
    int version; // the schema version after this migration
    std::vector<std::string> statements;
};

// The migrations in order, for the given database.
std::vector<Migration> migrations(Backend backend);

// The triggers that keep the register's history, by name, as the migrations make them.
std::vector<std::string> guardTriggers(Backend backend);

} // namespace threadregister
