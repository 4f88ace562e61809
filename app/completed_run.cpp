#include "app/completed_run.h"

#include "app/widget_sheet.h"
#include "calc/calculate.h"
#include "calc/field_rules.h"

namespace threadcalc {

namespace {

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

RunInputs inputsOf(const WidgetSheet& sheet) {
    return {qtText(sheet.text(Field::txta)), qtText(sheet.text(Field::txtb)),
            qtText(sheet.text(Field::Combo4)),
            sheet.position() == Position::G ? QStringLiteral("G") : QStringLiteral("H"),
            qtText(sheet.text(Field::txtd02))};
}

CompletedRun snapshotOf(const WidgetSheet& sheet) {
    CompletedRun run{inputsOf(sheet), {}, {}};
    // The run made again on a fresh sheet, as thread-sheet makes it. The window keeps l and dd1 of
    // an earlier run where this one does not write them; the copied sheet must not show them as
    // results of these inputs.
    openSheet(run.sheet);
    for (Field field : {Field::txta, Field::txtb, Field::Combo4, Field::txtd02, Field::m1})
        run.sheet.setText(field, sheet.text(field));
    run.sheet.setPosition(sheet.position());
    run.outcome = calculate(run.sheet);
    return run;
}

QString designation(const RunInputs& inputs) {
    return QStringLiteral("M%1×%2-%3%4")
        .arg(inputs.diameter.trimmed(), inputs.pitch.trimmed(), inputs.grade.trimmed(),
             inputs.position);
}

QString pdfFileName(const RunInputs& inputs) {
    QString name = designation(inputs).replace(QChar(u'×'), QChar(u'x'));
    for (QChar& character : name) {
        if (character == u'/' || character == u'\\' || character.category() == QChar::Other_Control)
            character = u'_';
    }
    return name + QStringLiteral(".pdf");
}

} // namespace threadcalc
