#pragma once

// The few libpq functions the register calls itself, from libpq.so.5 loaded on first use. The
// register's PostgreSQL back end loads libpq too, but only when a PostgreSQL register is opened:
// a program that links the register loads no database client at its start.

#include <string>

namespace threadregister::libpq {

// Whether a connection URI gives a password. Throws RegisterError: BadInput (field "register")
// for a URI that libpq cannot parse, Database when libpq cannot be loaded.
bool uriHasPassword(const std::string& uri);

} // namespace threadregister::libpq
