#include "app/completed_run.h"

#include "app/widget_sheet.h"
#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "number_text/number_text.h"

#include <array>
#include <charconv>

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
    // The run made again on a fresh sheet, as thread-sheet makes it. The window keeps l and dd1 of
    // an earlier run where this one does not write them; the copied sheet must not show them as
    // results of these inputs.
    openSheet(run.sheet);
    for (Field field : {Field::txta, Field::txtb, Field::Combo4, Field::txtd02, Field::m1})
        run.sheet.setText(field, sheet.text(field));
    run.sheet.setPosition(sheet.position());
    run.warning = calculate(run.sheet).warning;
    return run;
}

QString designation(const RunInputs& inputs) {
    return QStringLiteral("M%1×%2-%3%4")
        .arg(inputs.diameter.trimmed(), inputs.pitch.trimmed(), inputs.grade.trimmed(),
             inputs.position);
}

QString shortNumberText(const QString& text) {
    const QByteArray utf8 = text.trimmed().toUtf8();
    const std::optional<double> value = textToNumber(std::string_view(utf8.data(), utf8.size()));
    if (!value)
        return text.trimmed();
    // The shortest text that reads back as the same double: 10 for "10.000", 1e+300 for a 1
    // followed by 300 zeros.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *value);
    if (error != std::errc())
        return text.trimmed();
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(end - buffer.data()));
}

QString pdfFileName(const RunInputs& inputs) {
    QString name = QStringLiteral("M%1x%2-%3%4")
                       .arg(shortNumberText(inputs.diameter), shortNumberText(inputs.pitch),
                            inputs.grade.trimmed(), inputs.position);
    for (QChar& character : name) {
        if (character == u'/' || character == u'\\' || character.category() == QChar::Other_Control)
            character = u'_';
    }
    // Whole characters only, and room for the extension.
    const QString extension = QStringLiteral(".pdf");
    const qsizetype room = kMaxPdfFileNameBytes - extension.toUtf8().size();
    while (name.toUtf8().size() > room)
        name.chop(name.back().isLowSurrogate() ? 2 : 1);
    return name + extension;
}

} // namespace threadcalc
