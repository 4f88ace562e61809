#pragma once

// The batch mode of thread-sheet: CSV in (RFC 4180, UTF-8), one calculation per row, CSV out.
// Input and output stream through fixed buffers; the input is never held as a whole.

#include "cli/run_sheet.h"

#include <cstdio>
#include <string_view>

namespace threadsheet {

struct BatchOptions {
    // The wire of a row without a wire cell (no wire column, or a short row without a header). A
    // wire text "auto", from a cell or from here, takes the automatic wire choice of the row's
    // pitch, and the output row shows the chosen wire.
    std::string_view defaultWire = kDefaultWire;
    // The default wire was stated (--wire), so that rows without a wire cell may give M.
    bool defaultWireGiven = false;
    // The decision rule of a row without an uncertainty cell, or with a blank one.
    threadcalc::DecisionRule defaultRule;
    // A gauge with a rejecting verdict makes the batch end with kGaugeRejected.
    bool failOnReject = false;
    // --uncertainty was given: its U is the user's U of rows without an uncertainty cell.
    bool uncertaintyGiven = false;
    // The setup texts of rows whose cell of that input is missing or blank, by SetupInput.
    threadcalc::SetupTexts defaultSetup{};
};

// Runs the batch: reads the input CSV, writes the result CSV, and reports problems with the
// input's layout on the error stream, each naming its line. Gives the exit status (ExitStatus),
// the first that applies: kIoFailure when reading the input or writing the output failed (a
// failed write ends the batch at once); kStopped when any row carries a message or a measurement
// that is no number (remarks about the header alone do not count); kGaugeRejected when a gauge
// was rejected and options.failOnReject is set; else kCompleted.
//
// A header may name the optional columns go_m, notgo_m, go_pitch and notgo_pitch ("cli/
// columns.h"): a measured gauge of a row that completes is judged against the row's sheet. An
// empty cell means the gauge was not measured; a cell may hold several readings separated by ';'.
// A row is refused when it gives M and the pitch diameter for the same gauge, when it gives M
// without a wire (no wire cell or a blank one, and no stated default wire), or when its
// uncertainty cell is no uncertainty. The columns of the measurement setup (decision,
// wire_diameter, ... as setupInputName names them) give a row's rule, wire certificate and budget,
// each blank cell taking the option of the same name; a row whose setup is refused carries the
// reason, naming the column.
int runBatch(std::FILE* in, std::FILE* out, std::FILE* err, const BatchOptions& options = {});

} // namespace threadsheet
