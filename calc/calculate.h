#pragma once

// The calculate command: reads the inputs of the sheet, checks them, and fills the 47 outputs step
// by step, each result written as text as soon as it is known.

#include "calc/messages.h"
#include "calc/result_sheet.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace threadcalc {

struct CalcOutcome {
    std::optional<Message> message; // a refused or stopped run
    // What is doubtful about a completed run, each warning once, in the order of Warning; empty
    // for a refused or stopped run.
    std::vector<Warning> warnings;

    bool warns(Warning warning) const {
        return std::ranges::find(warnings, warning) != warnings.end();
    }
};

// Runs one calculation on the sheet. A refused run changes no field; a run stopped because the
// standard has no tolerance for the grade has written EI and EI1 only. A completed run has no
// message and may carry warnings; every output is written all the same.
CalcOutcome calculate(ResultSheet& sheet);

} // namespace threadcalc
