#pragma once

// The sheet of a completed run for the clipboard: text/plain as thread-sheet prints it, and
// text/html as a table that spreadsheets paste into cells, in the order and the groups of the
// text sheet: a first row with the designation and the heading of the unit column, then a row
// for each group's caption and, under it, caption, value and unit (mm) of each input and output,
// and the wire warning last.

#include <QString>

#include <memory>

class QMimeData;

namespace threadcalc {
struct CompletedRun;
}

namespace threadcalc::gui {

std::unique_ptr<QMimeData> sheetMimeData(const CompletedRun& run);

} // namespace threadcalc::gui
