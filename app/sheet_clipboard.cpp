#include "app/sheet_clipboard.h"

#include "app/completed_run.h"
#include "app/plain_sheet_text.h"
#include "app/qt_text.h"
#include "app/window_layout.h"
#include "calc/captions.h"

#include <QMimeData>

namespace threadcalc {

namespace {

// An output's caption is what the window announces for its box: the caption of the label beside
// it, or the longer name where that label alone says too little ("通规大径+EI").
QString captionOf(Field field) {
    const ControlSpec* spec = findControl(fieldName(field));
    if (spec == nullptr)
        return qtText(fieldName(field));
    return qtText(spec->accessibleName.empty() ? spec->caption : spec->accessibleName);
}

void appendRow(QString& html, const QString& caption, const QString& value) {
    html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                .arg(caption.toHtmlEscaped(), value.toHtmlEscaped());
}

QString sheetHtml(const CompletedRun& run) {
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n<table>\n");
    appendRow(html, qtText(caption::kDiameter), qtText(run.inputs.diameter));
    appendRow(html, qtText(caption::kPitch), qtText(run.inputs.pitch));
    appendRow(html, qtText(caption::kGrade), qtText(run.inputs.grade));
    appendRow(html, qtText(caption::kPosition), qtText(positionText(run.inputs.position)));
    appendRow(html, qtText(caption::kWireDiameter), qtText(run.inputs.wire));
    for (Field field : kOutputFields)
        appendRow(html, captionOf(field), QString::fromStdString(run.sheet.text(field)));
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

} // namespace

std::unique_ptr<QMimeData> sheetMimeData(const CompletedRun& run) {
    auto data = std::make_unique<QMimeData>();
    data->setHtml(sheetHtml(run));
    data->setText(plainSheetText(run));
    return data;
}

} // namespace threadcalc
