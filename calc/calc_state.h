#pragma once

// The working record of one run of the calculate command. It starts empty with every run and is
// discarded at its end; only the field texts carry over from one run to the next.

#include "calc/fields.h"
#include "number_text/number_text.h"
#include "tables/grade.h"

namespace threadcalc {

struct CalcState {
    double d = 0.0;  // nominal diameter, mm
    double P = 0.0;  // pitch, mm
    double dm = 0.0; // mean diameter of the diameter band of d, mm
    Grade grade = Grade::G6;
    Position position = Position::H;
    double TD1 = 0.0; // minor diameter tolerance, mm
    double TD2 = 0.0; // pitch diameter tolerance, mm
    Maybe ZPL;        // gauge tolerances, unset where no row of TD2 applies
    Maybe TPL;
    Maybe WGO;
    Maybe WNG;
    double notGoMinorAllowance = 0.0;
};

} // namespace threadcalc
