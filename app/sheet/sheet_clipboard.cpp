#include "app/sheet/sheet_clipboard.h"

#include "app/common/qt_text.h"
#include "app/sheet/completed_run.h"
#include "app/sheet/plain_sheet_text.h"
#include "app/sheet/window_layout.h"
#include "calc/captions.h"

#include "report/captions.h"
#include "report/html_table.h"
#include "report/sheet_text.h"

#include <QMimeData>

#include <array>
#include <span>

namespace threadcalc::gui {

namespace {

// An output's caption is what the window announces for its box: the caption of the label beside
// it, or the longer name where that label alone says too little ("通规大径+EI").
std::string_view captionOf(Field field) {
    const ControlSpec* spec = findControl(fieldName(field));
    if (spec == nullptr)
        return fieldName(field);
    return spec->accessibleName.empty() ? spec->caption : spec->accessibleName;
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

void appendGroup(threadreport::HtmlTable& table, std::string_view caption) {
    table.addRow({{caption, 3, true}});
}

void appendRow(threadreport::HtmlTable& table, std::string_view caption, std::string_view value,
               std::string_view unit) {
    table.addRow({{caption}, {value}, {unit}});
}

// "粗牙", "细牙", or the text sheet's words for a thread that ISO 261 does not list.
std::string_view standardOf(const ThreadInputs& inputs) {
    const std::string_view kind =
        threadreport::standardCaption(threadreport::standardOf(inputs.diameter, inputs.pitch));
    return kind.empty() ? caption::kNotStandard : kind;
}

} // namespace

QString sheetHtml(const CompletedRun& run) {
    threadreport::HtmlTable table;
    table.addRow({{designationOf(run.inputs), 2, true}, {caption::kUnit, 1, true}});
    appendGroup(table, caption::kThreadFrame);
    appendRow(table, caption::kDiameter, run.inputs.diameter, caption::kMillimetres);
    appendRow(table, caption::kPitch, run.inputs.pitch, caption::kMillimetres);
    appendRow(table, caption::kWire, run.inputs.wire, caption::kMillimetres);
    appendGroup(table, caption::kGradeFrame);
    appendRow(table, caption::kGrade, run.inputs.grade, {});
    appendRow(table, caption::kPosition, positionText(run.inputs.position), {});
    appendRow(table, caption::kStandardThread, standardOf(run.inputs), {});
    for (const OutputGroup& group : kOutputGroups) {
        appendGroup(table, group.caption);
        for (Field field : group.fields)
            appendRow(table, captionOf(field), run.sheet.text(field), caption::kMillimetres);
    }
    for (Warning warning : run.outcome.warnings)
        table.addRow({{caption::kNote}, {warningText(warning), 2}});
    return QString::fromStdString(table.page());
}

std::unique_ptr<QMimeData> sheetMimeData(const CompletedRun& run) {
    auto data = std::make_unique<QMimeData>();
    data->setHtml(sheetHtml(run));
    data->setText(plainSheetText(run));
    return data;
}

} // namespace threadcalc::gui
