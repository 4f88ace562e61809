#pragma once

// The inputs of a calculation as the window shows them, and the sheet of the last run that filled
// every output, which the copy, the PDF and the print footer describe.

#include "calc/memory_sheet.h"
#include "calc/messages.h"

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
    // The run's warning, when its wire cannot measure the thread.
    std::optional<Warning> warning;
};

CompletedRun snapshotOf(const WidgetSheet& sheet);

// The thread's designation, "M10×1.5-6H": the texts without the blanks around them.
QString designation(const RunInputs& inputs);
// The shortest text of a number text's value ("10" for "10.000"); any other text trimmed.
QString shortNumberText(const QString& text);

// The longest suggested file name, in bytes of UTF-8: well below the 255 that file systems take,
// with room for the dialog to add to it.
inline constexpr qsizetype kMaxPdfFileNameBytes = 200;

// "M10x1.5-6H.pdf" from the numbers' shortest texts, with any character that a file name cannot
// hold replaced by "_", cut to kMaxPdfFileNameBytes.
QString pdfFileName(const RunInputs& inputs);

} // namespace threadcalc
