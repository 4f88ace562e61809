#pragma once

// "thread-sheet register …" runs the register program that is installed beside thread-sheet.

namespace threadsheet {

// Replaces this process by the register program with the arguments after "register"; returns
// only when that fails, with the exit status to end with, after a message.
int startRegisterProgram(int argc, char** argv);

} // namespace threadsheet
