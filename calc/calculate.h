#pragma once

// The calculate command: reads the inputs of the sheet, checks them, and fills the 47 outputs step
// by step, each result written as text as soon as it is known.

#include "calc/messages.h"
#include "calc/result_sheet.h"

#include <optional>

namespace threadcalc {

// Runs one calculation on the sheet. Gives the message of a refused or stopped run, or nothing
// when the sheet was filled. A refused run changes no field; a run stopped because the standard
// has no tolerance for the grade has written EI and EI1 only.
std::optional<Message> calculate(ResultSheet& sheet);

} // namespace threadcalc
