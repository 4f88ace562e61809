#include "register/libpq.h"

#include "register/error.h"
#include "register/register_messages.h"

#include <libpq-fe.h>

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

bool uriHasPassword(const std::string& uri) {
    const Functions& pq = functions();
    char* parseError = nullptr;
    PQconninfoOption* options = pq.conninfoParse(uri.c_str(), &parseError);
    if (!options) {
        std::string cause = parseError ? parseError : "";
        pq.freemem(parseError);
        // libpq ends its message with a line break.
        while (!cause.empty() && (cause.back() == '\n' || cause.back() == ' '))
            cause.pop_back();
        throw RegisterError(ErrorKind::BadInput, messages::invalidUri(cause), "register");
    }
    bool password = false;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        if (std::strcmp(option->keyword, "password") == 0 && option->val && *option->val)
            password = true;
    }
    pq.conninfoFree(options);
    return password;
}

} // namespace threadregister::libpq
