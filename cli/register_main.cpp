// thread-sheet-register: the register commands of thread-sheet, which thread-sheet starts for
// "thread-sheet register …", so that its other runs load no database library.

#include "cli/register_command.h"

#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    // A reader that goes away and a file beyond the size limit are failed writes with a message.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return threadsheet::runRegisterCommand(arguments, stdout, stderr);
}
