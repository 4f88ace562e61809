#pragma once

// The inputs of a calculation as the window shows them, and the sheet of the last run that filled
// every output, which the copy, the PDF and the print footer describe.

#include "calc/calculate.h"
#include "calc/memory_sheet.h"

#include <QString>

#include <optional>

namespace threadcalc {

class WidgetSheet;

// The texts of txta, txtb, Combo4 and txtd02 and the position "H" or "G", exactly as shown.
struct RunInputs {
    QString diameter;
    QString pitch;
    QString grade;
    QString position;
    QString wire;

    friend bool operator==(const RunInputs&, const RunInputs&) = default;
};

RunInputs inputsOf(const WidgetSheet& sheet);

struct CompletedRun {
    RunInputs inputs;
    MemorySheet sheet; // every field of the window when the run ended
    // The run's outcome: no message, and its warnings.
    CalcOutcome outcome;
};

CompletedRun snapshotOf(const WidgetSheet& sheet);

// The thread's designation, "M10×1.5-6H": the texts without the blanks around them.
QString designation(const RunInputs& inputs);
// "M10x1.5-6H.pdf", with any character that a file name cannot hold replaced by "_".
QString pdfFileName(const RunInputs& inputs);

} // namespace threadcalc
