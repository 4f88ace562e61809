#pragma once

// The sheet of a completed run for the clipboard: text/plain as thread-sheet prints it, and
// text/html as a two-column table (caption, value) that spreadsheets paste into cells, the five
// inputs first, then the 47 outputs in output order.

#include <QString>

#include <memory>

class QMimeData;

namespace threadcalc {

struct CompletedRun;

std::unique_ptr<QMimeData> sheetMimeData(const CompletedRun& run);

} // namespace threadcalc
