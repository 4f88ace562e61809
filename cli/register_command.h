#pragma once

// thread-sheet register: the gauge register on the command line. add, inspect, retire, list,
// due, history, import and export, on the register named by --register or THREAD_CALC_REGISTER,
// or the default SQLite file.

#include <cstdio>
#include <string>
#include <vector>

namespace threadsheet {

// Runs one register command; the arguments are those after "register". Returns the exit status:
// 0, 1 for an unknown gauge, a taken number or bad import rows, 2 for bad input, 3 for a rejected
// gauge with --fail-on-reject, 4 for a database failure or a file that cannot be read, 5 for a
// change (add, inspect, retire, import) that is committed but whose output could not be written.
int runRegisterCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

} // namespace threadsheet
