#pragma once

// The sheet of the last run that filled every output, which the copy, the PDF and the print
// footer describe.

#include "calc/calculate.h"
#include "calc/memory_sheet.h"
#include "calc/thread_inputs.h"

#include <QString>

#include <optional>

namespace threadcalc::gui {

class WidgetSheet;

struct CompletedRun {
    ThreadInputs inputs; // as the window showed them
    MemorySheet sheet;   // every field of the window when the run ended
    // The run's outcome: no message, and its warnings.
    CalcOutcome outcome;
};

CompletedRun snapshotOf(const WidgetSheet& sheet);

// The thread's designation, "M10×1.5-6H": the texts without the blanks around them.
QString designation(const ThreadInputs& inputs);
// The shortest text of a number text's value ("10" for "10.000"); any other text trimmed.
QString shortNumberText(const QString& text);

// The longest suggested file name, in bytes of UTF-8: well below the 255 that file systems take,
// with room for the dialog to add to it.
inline constexpr qsizetype kMaxPdfFileNameBytes = 200;

// `stem` + ".pdf", with any character that a file name cannot hold replaced by "_", the stem cut
// to whole characters so that the whole name takes at most kMaxPdfFileNameBytes.
QString safePdfFileName(QString stem);

// "M10x1.5-6H.pdf" from the numbers' shortest texts, as safePdfFileName makes it.
QString pdfFileName(const ThreadInputs& inputs);

} // namespace threadcalc::gui
