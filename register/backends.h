#pragma once

// Opening a SOCI session on one of the register's two back ends. SOCI loads the back end
// (libsoci_sqlite3.so.4.0 or libsoci_postgresql.so.4.0, and with it the database's client
// library) the first time it is used, so that a program that links the register but opens none
// loads no database client at its start.

#include <string>

namespace soci {
class session;
}

namespace threadregister {

enum class Backend;

// Opens the session on the back end with SOCI's connection text. Throws RegisterError (Database)
// when the back end cannot be loaded, and SOCI's own error when the connection fails.
void openBackendSession(soci::session& session, Backend backend, const std::string& target);

} // namespace threadregister
