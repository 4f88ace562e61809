#include "app/completed_run.h"

#include "app/widget_sheet.h"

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
    CompletedRun run{inputsOf(sheet), {}, std::nullopt};
    // Inputs first, so that the helper's m2 and the rounded end lengths end as the window shows
    // them, whatever their change rules wrote on the way.
    for (Field field : {Field::txta, Field::txtb, Field::Combo4, Field::txtd02, Field::m1})
        run.sheet.setText(field, sheet.text(field));
    run.sheet.setText(Field::m2, sheet.text(Field::m2));
    for (Field field : kOutputFields)
        run.sheet.setText(field, sheet.text(field));
    run.sheet.setPosition(sheet.position());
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
