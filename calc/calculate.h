#pragma once

// The calculate command: reads the inputs of the sheet, checks them, and fills the 47 outputs step
// by step, each result written as text as soon as it is known.

#include "calc/messages.h"
#include "calc/result_sheet.h"

#include <optional>

namespace threadcalc {

struct CalcOutcome {
    std::optional<Message> message; // a refused or stopped run
    std::optional<Warning> warning; // a completed run whose wire cannot measure the thread
};

// Runs one calculation on the sheet. A refused run changes no field; a run stopped because the
// standard has no tolerance for the grade has written EI and EI1 only. A completed run has no
// message and may carry a warning; every output is written all the same.
CalcOutcome calculate(ResultSheet& sheet);

} // namespace threadcalc
