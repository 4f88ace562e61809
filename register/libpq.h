#pragma once

// The few libpq functions the register calls itself, from libpq.so.5 loaded on first use. The
// register's PostgreSQL back end loads libpq too, but only when a PostgreSQL register is opened:
// a program that links the register loads no database client at its start.

#include <string>
#include <string_view>
#include <vector>

namespace threadregister::libpq {

// What a connection URI gives, as libpq reads it.
struct UriParts {
    bool password = false;             // a password is given
    std::vector<std::string> keywords; // every parameter the URI sets
    std::string host;                  // as given; empty when the URI names none
    std::string port;
};

// The URI with the password of its user part, if any, shown as ***.
std::string maskedUri(std::string_view uri);

// Throws RegisterError: BadInput (field "register") for a URI that libpq cannot parse, with the
// URI's password masked in libpq's words; Database when libpq cannot be loaded.
UriParts parseUri(const std::string& uri);

} // namespace threadregister::libpq
