#include "app/sheet/plain_sheet_text.h"

#include "app/sheet/completed_run.h"
#include "report/sheet_text.h"

#include <string>

namespace threadcalc::gui {

QString plainSheetText(const CompletedRun& run) {
    // A completed run has no message.
    return QString::fromStdString(
        threadreport::textSheet(run.inputs, run.sheet, {}, run.outcome.warnings));
}

} // namespace threadcalc::gui
