#pragma once

// --diagram FILE: the tolerance-zone picture of one run, with the readings of its measured
// gauges, written as SVG to a file or, for "-", to standard output.

#include "cli/run_sheet.h"

#include <cstdio>
#include <string>

namespace threadsheet {

// The picture of a completed run with the pitch diameters of its judged readings marked.
// Nothing for a run that stopped.
std::optional<std::string> diagramSvg(const SheetRun& run);

// Writes the picture of the run to `path` ("-": `out`) and gives the exit status: kStopped with
// the run's message on `err` when it stopped (no file is written), kIoFailure with a message when
// the file cannot be written, else kStopped when a measurement was refused and kCompleted
// otherwise. A file is written whole or not at all: the picture goes into a new file beside it,
// which then takes the file's name.
int writeDiagram(const SheetRun& run, const std::string& path, std::FILE* out, std::FILE* err);

} // namespace threadsheet
