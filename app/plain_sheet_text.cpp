#include "app/plain_sheet_text.h"

#include "app/completed_run.h"

namespace threadcalc {

QString plainSheetText(const CompletedRun&) {
    return {};
}

} // namespace threadcalc
