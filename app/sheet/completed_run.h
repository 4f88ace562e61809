#pragma once

// The window's completed run (the core's CompletedRun, "calc/thread_inputs.h") and the file names
// made from it.

#include "calc/thread_inputs.h"

#include <QString>

#include <optional>

namespace threadcalc::gui {

class WidgetSheet;

// The window's last run that filled every output, which the copy, the PDF and the print footer
// describe: the inputs as the window showed them, and every field of the window when it ended.
CompletedRun snapshotOf(const WidgetSheet& sheet);

// The longest suggested file name, in bytes of UTF-8: well below the 255 that file systems take,
// with room for the dialog to add to it.
inline constexpr qsizetype kMaxPdfFileNameBytes = 200;

// `stem` + ".pdf", with any character that a file name cannot hold replaced by "_", the stem cut
// to whole characters so that the whole name takes at most kMaxPdfFileNameBytes.
QString safePdfFileName(QString stem);

// "M10x1.5-6H.pdf" from the numbers' shortest texts, as safePdfFileName makes it.
QString pdfFileName(const ThreadInputs& inputs);

} // namespace threadcalc::gui
