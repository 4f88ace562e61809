#include "register/backends.h"

#include "register/error.h"
#include "register/register_messages.h"
#include "register/store.h"

#include <soci/soci.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace threadregister {

namespace {

struct BackendLibrary {
    const char* name;    // SOCI's name of the back end
    const char* package; // the Debian package that holds it
};

BackendLibrary libraryOf(Backend backend) {
    if (backend == Backend::Postgresql)
        return {"postgresql", "libsoci-postgresql4.0"};
    return {"sqlite3", "libsoci-sqlite3-4.0"};
}

// Without SOCI_BACKENDS_PATH, SOCI looks for a back end that the system lacks in the current
// folder too, and would run whatever library of that name lies there. Only the system's folders
// (or those that SOCI_BACKENDS_PATH names) are searched.
void searchNoCurrentFolder() {
    static const bool done = [] {
        const char* given = std::getenv("SOCI_BACKENDS_PATH");
        if (!given || !*given) {
            std::vector<std::string>& paths = soci::dynamic_backends::search_paths();
            paths.erase(std::remove(paths.begin(), paths.end(), std::string(".")), paths.end());
        }
        return true;
    }();
    (void)done;
}

} // namespace

void openBackendSession(soci::session& session, Backend backend, const std::string& target) {
    const BackendLibrary library = libraryOf(backend);
    searchNoCurrentFolder();
    try {
        session.open(library.name, target);
    } catch (const soci::soci_error& error) {
        // A back end that SOCI has loaded failed to connect: that is the connection's error.
        const std::vector<std::string> loaded = soci::dynamic_backends::list_all();
        if (std::find(loaded.begin(), loaded.end(), library.name) != loaded.end())
            throw;
        throw RegisterError(
            ErrorKind::Database,
            messages::cannotLoadDriver(library.name, error.get_error_message(), library.package));
    }
}

} // namespace threadregister
