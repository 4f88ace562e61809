#pragma once

// The inputs of one calculation, and the calculation of them on a fresh sheet: the step that the
// command line, the window's copy, the tests and the benchmarks all take.

#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "calc/memory_sheet.h"
#include "tables/grade.h"

#include <string>
#include <string_view>

namespace threadcalc {

// The texts of txta, txtb, Combo4 and txtd02 exactly as they were typed, and the position of the
// option buttons. A new one holds the window's opening state: grade "6", the first listed wire,
// position H, and no diameter or pitch.
struct ThreadInputs {
    std::string diameter;
    std::string pitch;
    std::string grade{kOpeningGrade};
    Position position = kOpeningPosition;
    std::string wire{kOpeningWire};

    friend bool operator==(const ThreadInputs&, const ThreadInputs&) = default;
};

// The inputs as the sheet holds them.
ThreadInputs inputsOf(const ResultSheet& sheet);

// How a thread's designation is written. By default "M10×1.5-6H": the texts of diameter, pitch
// and grade without the blanks around them, and the position.
struct DesignationStyle {
    bool shortestNumbers = false; // diameter and pitch as their shortest texts, "10" for "10.000"
    bool tolerance = true;        // the grade and the position, "-6H"
    std::string_view times = "×"; // between diameter and pitch
};

// The window's title after a run: "M10×1.5".
inline constexpr DesignationStyle kTitleDesignation{.shortestNumbers = true, .tolerance = false};
// A suggested file name, in ASCII but for what was typed: "M10x1.5-6H".
inline constexpr DesignationStyle kFileNameDesignation{.shortestNumbers = true, .times = "x"};

// The thread's designation, "M10×1.5-6H".
std::string designationOf(const ThreadInputs& inputs, const DesignationStyle& style = {});
// The same of the four texts as a gauge register keeps them, the position being "H" or "G".
std::string designationOf(std::string_view diameter, std::string_view pitch, std::string_view grade,
                          std::string_view position, const DesignationStyle& style = {});

// Puts the inputs on the sheet as the window takes them: the opening state first, then each text.
// The outputs are not touched.
void enterInputs(MemorySheet& sheet, const ThreadInputs& inputs);

// One run of the calculation: the inputs as they went in, the sheet they were calculated on, and
// the outcome (the message of a refused or stopped run, or the warnings of a completed one). What
// the window copies, prints and inspects, what thread-sheet writes and what the register judges.
struct CompletedRun {
    ThreadInputs inputs;
    MemorySheet sheet;
    CalcOutcome outcome;
};

// Calculates the inputs on a fresh sheet, so that nothing of an earlier run can show through.
CompletedRun calculateFresh(const ThreadInputs& inputs);

// The same on a sheet that is made fresh first, keeping its memory for runs one after another.
CalcOutcome calculateFresh(const ThreadInputs& inputs, MemorySheet& sheet);

} // namespace threadcalc
