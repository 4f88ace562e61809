#include "cli/register_start.h"

#include "calc/exit_status.h"
#include "cli/messages.h"
#include "cli/register_messages.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace threadsheet {

using threadcalc::kIoFailure;

namespace {

// The folder of the running program, from the kernel's own link; empty when it cannot be read.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    std::string folder(path, static_cast<std::size_t>(length));
    return folder.substr(0, folder.rfind('/'));
}

} // namespace

int startRegisterProgram(int argc, char** argv) {
    const std::string folder = programFolder();
    // Beside thread-sheet in the build tree, in libexec once installed.
    const std::string candidates[] = {folder + "/thread-sheet-register",
                                      folder + "/../libexec/thread-calc/thread-sheet-register"};
    std::vector<char*> arguments;
    arguments.push_back(argv[0]);
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    int error = ENOENT;
    for (const std::string& candidate : candidates) {
        if (folder.empty())
            break;
        execv(candidate.c_str(), arguments.data());
        if (errno != ENOENT)
            error = errno;
    }
    messages::writeError(stderr, registerMessages::cannotStart(error));
    return kIoFailure;
}

} // namespace threadsheet
