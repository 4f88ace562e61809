#pragma once

// The text/plain form of a copied sheet: the text sheet that thread-sheet --format text prints for
// the same inputs.

#include <QString>

namespace threadcalc {
struct CompletedRun;
}

namespace threadcalc::gui {

QString plainSheetText(const CompletedRun& run);

} // namespace threadcalc::gui
