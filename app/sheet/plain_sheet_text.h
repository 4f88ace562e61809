#pragma once

// The text/plain form of a copied sheet: the text sheet that thread-sheet --format text prints for
// the same inputs.

#include <QString>

namespace threadcalc::gui {

struct CompletedRun;

QString plainSheetText(const CompletedRun& run);

} // namespace threadcalc::gui
