/*
 * Turns a completed run's snapshot into the report's plain text, independent of what the fields
 * hold now.
 */
#include "app/plain_sheet_text.h"

#include "app/completed_run.h"
#include "report/sheet_text.h"

#include <string>

namespace threadcalc {

QString plainSheetText(const CompletedRun& run) {
    // The four UTF-8 texts are named variables so that they outlive the textSheet call, even where
    // it only views them.
    const std::string diameter = run.inputs.diameter.toStdString();
    const std::string pitch = run.inputs.pitch.toStdString();
    const std::string grade = run.inputs.grade.toStdString();
    const std::string wire = run.inputs.wire.toStdString();
    // A completed run has no message.
    return QString::fromStdString(threadreport::textSheet(
        {diameter, pitch, grade, wire}, run.sheet.position(), run.sheet, {}, run.outcome.warnings));
}

} // namespace threadcalc
