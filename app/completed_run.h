#pragma once

// The sheet of the last run that filled every output, which the copy, the PDF and the print
// footer describe.

#include "calc/memory_sheet.h"
#include "calc/messages.h"
#include "calc/thread_inputs.h"

#include <QString>

#include <optional>

namespace threadcalc {

class WidgetSheet;

struct CompletedRun {
    ThreadInputs inputs; // as the window showed them
    MemorySheet sheet;   // every field of the window when the run ended
    // The run's warning, when its wire cannot measure the thread.
    std::optional<Warning> warning;
};

CompletedRun snapshotOf(const WidgetSheet& sheet);

// The thread's designation, "M10×1.5-6H": the texts without the blanks around them.
QString designation(const ThreadInputs& inputs);
// "M10x1.5-6H.pdf", with any character that a file name cannot hold replaced by "_".
QString pdfFileName(const ThreadInputs& inputs);

} // namespace threadcalc
