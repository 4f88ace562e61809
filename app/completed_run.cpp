#include "app/completed_run.h"

#include "app/qt_text.h"
#include "app/widget_sheet.h"

namespace threadcalc {

CompletedRun snapshotOf(const WidgetSheet& sheet) {
    CompletedRun run{inputsOf(sheet), {}, std::nullopt};
    // The run made again on a fresh sheet, as thread-sheet makes it. The window keeps l and dd1 of
    // an earlier run where this one does not write them; the copied sheet must not show them as
    // results of these inputs.
    run.warning = calculateFresh(run.inputs, run.sheet).warning;
    run.sheet.setText(Field::m1, sheet.text(Field::m1));
    return run;
}

QString designation(const ThreadInputs& inputs) {
    return QStringLiteral("M%1×%2-%3%4")
        .arg(qtText(inputs.diameter).trimmed(), qtText(inputs.pitch).trimmed(),
             qtText(inputs.grade).trimmed(), qtText(positionText(inputs.position)));
}

QString pdfFileName(const ThreadInputs& inputs) {
    QString name = designation(inputs).replace(QChar(u'×'), QChar(u'x'));
    for (QChar& character : name) {
        if (character == u'/' || character == u'\\' || character.category() == QChar::Other_Control)
            character = u'_';
    }
    return name + QStringLiteral(".pdf");
}

} // namespace threadcalc
