#include "app/sheet/completed_run.h"

#include "app/common/qt_text.h"
#include "app/sheet/widget_sheet.h"
#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "number_text/number_text.h"

#include <array>
#include <charconv>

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

QString designation(const ThreadInputs& inputs) {
    return qtText(designationOf(inputs));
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
    return safePdfFileName(
        QStringLiteral("M%1x%2-%3%4")
            .arg(shortNumberText(qtText(inputs.diameter)), shortNumberText(qtText(inputs.pitch)),
                 qtText(inputs.grade).trimmed(), qtText(positionText(inputs.position))));
}

} // namespace threadcalc::gui
