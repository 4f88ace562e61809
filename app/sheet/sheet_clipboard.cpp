#include "app/sheet/sheet_clipboard.h"

#include "app/common/qt_text.h"
#include "app/sheet/completed_run.h"
#include "app/sheet/plain_sheet_text.h"
#include "app/sheet/window_layout.h"
#include "calc/captions.h"

#include "report/captions.h"
#include "report/sheet_text.h"

#include <QMimeData>

#include <array>
#include <span>

namespace threadcalc::gui {

namespace {

// An output's caption is what the window announces for its box: the caption of the label beside
// it, or the longer name where that label alone says too little ("通规大径+EI").
QString captionOf(Field field) {
    const ControlSpec* spec = findControl(fieldName(field));
    if (spec == nullptr)
        return qtText(fieldName(field));
    return qtText(spec->accessibleName.empty() ? spec->caption : spec->accessibleName);
}

// The groups of the text sheet, with their outputs in its reading order: row by row, the GO
// gauge before the NOT GO gauge in each row of the gauge table.
struct OutputGroup {
    std::string_view caption;
    std::span<const Field> fields;
};

constexpr std::array kLimits = {Field::m6, Field::m7,  Field::m30, Field::EI,
                                Field::m9, Field::m10, Field::EI1};
constexpr std::array kTapping = {Field::m11, Field::m12, Field::m13, Field::m14, Field::m15};
constexpr std::array kGauges = {
    // body, then 大径, 中径, 三针M值, 磨损尺寸 and 小径 of both gauges, then the formula rows
    Field::l,      Field::dd1,    Field::tl2,    Field::zl2,    Field::m16,    Field::m17,
    Field::m23,    Field::m24,    Field::m18,    Field::m19,    Field::m25,    Field::m26,
    Field::m20,    Field::m27,    Field::m21,    Field::m28,    Field::m22,    Field::m29,
    Field::Text65, Field::Text66, Field::Text67, Field::Text68, Field::Text64, Field::Text58,
    Field::Text57, Field::Text56, Field::Text63, Field::Text62, Field::Text61, Field::Text60,
    Field::Text59, Field::Text52, Field::Text53, Field::Text54, Field::Text55};
static_assert(kLimits.size() + kTapping.size() + kGauges.size() == kOutputCount);

constexpr std::array kOutputGroups = {
    OutputGroup{caption::kLimitsFrame, kLimits},
    OutputGroup{caption::kTappingFrame, kTapping},
    OutputGroup{caption::kGaugeFrame, kGauges},
};

void appendGroup(QString& html, std::string_view caption) {
    html +=
        QStringLiteral("<tr><th colspan=\"3\">%1</th></tr>\n").arg(qtText(caption).toHtmlEscaped());
}

void appendRow(QString& html, const QString& caption, const QString& value, std::string_view unit) {
    html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>\n")
                .arg(caption.toHtmlEscaped(), value.toHtmlEscaped(), qtText(unit));
}

// "粗牙", "细牙", or the text sheet's words for a thread that ISO 261 does not list.
QString standardOf(const ThreadInputs& inputs) {
    const std::string_view kind =
        threadreport::standardCaption(threadreport::standardOf(inputs.diameter, inputs.pitch));
    return qtText(kind.empty() ? caption::kNotStandard : kind);
}

} // namespace

QString sheetHtml(const CompletedRun& run) {
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n<table>\n");
    html += QStringLiteral("<tr><th colspan=\"2\">%1</th><th>%2</th></tr>\n")
                .arg(qtText(designationOf(run.inputs)).toHtmlEscaped(), qtText(caption::kUnit));
    appendGroup(html, caption::kThreadFrame);
    appendRow(html, qtText(caption::kDiameter), qtText(run.inputs.diameter), caption::kMillimetres);
    appendRow(html, qtText(caption::kPitch), qtText(run.inputs.pitch), caption::kMillimetres);
    appendRow(html, qtText(caption::kWire), qtText(run.inputs.wire), caption::kMillimetres);
    appendGroup(html, caption::kGradeFrame);
    appendRow(html, qtText(caption::kGrade), qtText(run.inputs.grade), {});
    appendRow(html, qtText(caption::kPosition), qtText(positionText(run.inputs.position)), {});
    appendRow(html, qtText(caption::kStandardThread), standardOf(run.inputs), {});
    for (const OutputGroup& group : kOutputGroups) {
        appendGroup(html, group.caption);
        for (Field field : group.fields)
            appendRow(html, captionOf(field), QString::fromStdString(run.sheet.text(field)),
                      caption::kMillimetres);
    }
    for (Warning warning : run.outcome.warnings)
        html += QStringLiteral("<tr><td>%1</td><td colspan=\"2\">%2</td></tr>\n")
                    .arg(qtText(caption::kNote), qtText(warningText(warning)).toHtmlEscaped());
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

std::unique_ptr<QMimeData> sheetMimeData(const CompletedRun& run) {
    auto data = std::make_unique<QMimeData>();
    data->setHtml(sheetHtml(run));
    data->setText(plainSheetText(run));
    return data;
}

} // namespace threadcalc::gui
