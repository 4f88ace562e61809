#pragma once

// The batch mode of thread-sheet: CSV in (RFC 4180, UTF-8), one calculation per row, CSV out.
// Input and output stream through fixed buffers; the input is never held as a whole.

#include "cli/run_sheet.h"

#include <cstdio>
#include <string_view>

namespace threadsheet {

// Runs the batch: reads the input CSV, writes the result CSV, and reports problems with the
// input's layout on the error stream, each naming its line. Gives the exit status (ExitStatus):
// kCompleted when no row carries a message (remarks about the header alone do not count),
// kStopped when any row does, kIoFailure when reading the input or writing the output failed. A
// failed write ends the batch at once.
//
// The wire of a row without a wire cell (no wire column, or a short row without a header) is
// defaultWire. A wire text "auto", from a cell or from defaultWire, takes the automatic wire
// choice of the row's pitch, and the output row shows the chosen wire.
int runBatch(std::FILE* in, std::FILE* out, std::FILE* err,
             std::string_view defaultWire = kDefaultWire);

} // namespace threadsheet
