#pragma once

// --diagram FILE: the tolerance-zone picture of one run, with the readings of its measured
// gauges, written as SVG to a file or, for "-", to standard output.

#include "calc/exit_status.h"
#include "cli/run_sheet.h"

#include <cstdio>
#include <string>

namespace threadsheet {

// The picture of a completed run with the pitch diameters of its judged readings marked.
// Nothing for a run that stopped.
std::optional<std::string> diagramSvg(const SheetRun& run);

// Writes the picture of the run to `path` ("-": `out`) and tells what happened, for the exit
// status (exitStatus): stopped, with the run's message on `err`, when it stopped (no file is
// written); a failed write, with a message, when the file cannot be written; else stopped when a
// measurement was refused. A file is written whole or not at all: the picture goes into a new file
// beside it, which then takes the file's name.
threadcalc::ProgramOutcome writeDiagram(const SheetRun& run, const std::string& path,
                                        std::FILE* out, std::FILE* err);

} // namespace threadsheet
