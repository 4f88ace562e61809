#include "app/sheet/completed_run.h"

#include "app/common/qt_text.h"
#include "app/sheet/widget_sheet.h"
#include "calc/calculate.h"
#include "calc/field_rules.h"

namespace threadcalc::gui {

CompletedRun snapshotOf(const WidgetSheet& sheet) {
    CompletedRun run{inputsOf(sheet), {}, {}};
    // The run made again on a fresh sheet, as thread-sheet makes it. The window keeps l and dd1 of
    // an earlier run where this one does not write them; the copied sheet must not show them as
    // results of these inputs.
    run.outcome = calculateFresh(run.inputs, run.sheet);
    run.sheet.setText(Field::m1, sheet.text(Field::m1));
    return run;
}

QString safePdfFileName(QString stem) {
    for (QChar& character : stem) {
        if (character == u'/' || character == u'\\' || character.category() == QChar::Other_Control)
            character = u'_';
    }
    // Whole characters only, and room for the extension.
    const QString extension = QStringLiteral(".pdf");
    const qsizetype room = kMaxPdfFileNameBytes - extension.toUtf8().size();
    while (stem.toUtf8().size() > room)
        stem.chop(stem.back().isLowSurrogate() ? 2 : 1);
    return stem + extension;
}

QString pdfFileName(const ThreadInputs& inputs) {
    return safePdfFileName(qtText(designationOf(inputs, kFileNameDesignation)));
}

} // namespace threadcalc::gui
