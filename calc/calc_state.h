#pragma once

// The working record of one run of the calculate command. It starts empty with every run and is
// discarded at its end; only the field texts carry over from one run to the next.

#include "calc/fields.h"
#include "calc/number_text.h"

#include <string>

namespace threadcalc {

struct CalcState {
    double d = 0.0;    // nominal diameter, mm
    double P = 0.0;    // pitch, mm
    double dm = 0.0;   // mean diameter of the diameter band of d, mm
    std::string grade; // the grade text exactly as typed
    Position position = Position::H;
    Maybe TD1; // minor diameter tolerance; unset for a grade text outside "4" to "8"
    Maybe TD2; // pitch diameter tolerance; likewise
    Maybe ZPL; // gauge tolerances, unset where no row of TD2 applies
    Maybe TPL;
    Maybe WGO;
    Maybe WNG;
    double notGoMinorAllowance = 0.0;
};

} // namespace threadcalc
