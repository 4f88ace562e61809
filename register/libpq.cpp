/*
 * Loads libpq at run time, reads connection URIs with libpq's own parser, and masks the password
 * of the user part when libpq's message quotes the URI. parseUri fetches the function table
 * through functions(), so the first call loads the library and later ones reuse it. maskedUri is a
 * plain text search that needs no library, and parseUri applies it to the message libpq gives for
 * a URI it refuses.
 */
#include "register/libpq.h"

#include "register/error.h"
#include "register/register_messages.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>

namespace threadregister::libpq {

namespace {

constexpr const char* kLibrary = "libpq.so.5";

struct Functions {
    decltype(&PQconninfoParse) conninfoParse = nullptr;
    decltype(&PQconninfoFree) conninfoFree = nullptr;
    decltype(&PQfreemem) freemem = nullptr;
};

[[noreturn]] void loadFailure(const char* cause) {
    throw RegisterError(ErrorKind::Database,
                        messages::cannotLoadLibpq(kLibrary, cause ? cause : ""));
}

// dlerror is called first to drop an older error, so that the call after a failed dlsym tells of
// this symbol.
template <typename Function> void resolve(void* library, const char* name, Function& function) {
    dlerror();
    void* symbol = dlsym(library, name);
    if (!symbol)
        loadFailure(dlerror());
    function = reinterpret_cast<Function>(symbol);
}

Functions load() {
    // Never closed: the back end, once loaded, uses the same library until the process ends.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        loadFailure(dlerror());
    Functions functions;
    resolve(library, "PQconninfoParse", functions.conninfoParse);
    resolve(library, "PQconninfoFree", functions.conninfoFree);
    resolve(library, "PQfreemem", functions.freemem);
    return functions;
}

// Loaded once; a failed load throws and is tried again on the next call.
const Functions& functions() {
    static const Functions loaded = load();
    return loaded;
}

} // namespace

std::string maskedUri(std::string_view uri) {
    const std::size_t scheme = uri.find("://");
    if (scheme == std::string_view::npos)
        return std::string(uri);
    const std::size_t start = scheme + 3;
    // The search for '@' stops at the query, where one may belong to a parameter.
    const std::size_t end = std::min(uri.find('?', start), uri.size());
    // The last '@' ends the user part and the first ':' starts the password, so user:a@b:c@host
    // becomes user:***@host.
    const std::size_t at = uri.substr(0, end).rfind('@');
    if (at == std::string_view::npos || at < start)
        return std::string(uri);
    const std::size_t colon = uri.substr(0, at).find(':', start);
    if (colon == std::string_view::npos)
        return std::string(uri);
    return std::string(uri.substr(0, colon + 1)) + "***" + std::string(uri.substr(at));
}

UriParts parseUri(const std::string& uri) {
    const Functions& pq = functions();
    char* parseError = nullptr;
    PQconninfoOption* options = pq.conninfoParse(uri.c_str(), &parseError);
    if (!options) {
        // The text is copied before freemem releases it.
        std::string cause = parseError ? parseError : "";
        pq.freemem(parseError);
        // libpq ends its message with a line break.
        while (!cause.empty() && (cause.back() == '\n' || cause.back() == ' '))
            cause.pop_back();
        // libpq quotes the URI it could not read, password and all.
        const std::string masked = maskedUri(uri);
        // The search goes on behind the inserted text: without a password masked equals uri, and
        // looking again at the same place would never end.
        for (std::size_t at = cause.find(uri); at != std::string::npos;
             at = cause.find(uri, at + masked.size()))
            cause.replace(at, uri.size(), masked);
        throw RegisterError(ErrorKind::BadInput, messages::invalidUri(cause), "register");
    }
    UriParts parts;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        // The array lists the parameters libpq knows, set or not, up to a null keyword. An empty
        // value counts as not given, also for the password.
        if (!option->val || !*option->val)
            continue;
        parts.keywords.emplace_back(option->keyword);
        if (std::strcmp(option->keyword, "password") == 0)
            parts.password = true;
        else if (std::strcmp(option->keyword, "host") == 0)
            parts.host = option->val;
        else if (std::strcmp(option->keyword, "port") == 0)
            parts.port = option->val;
    }
    pq.conninfoFree(options);
    return parts;
}

} // namespace threadregister::libpq
