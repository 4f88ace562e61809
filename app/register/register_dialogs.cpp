/*
 * Gathers typed answers for two register changes, retiring a gauge and adding one, and turns them
 * into command-line arguments. Each ask function builds a modal form from the shared row helpers,
 * runs it, and returns nothing unless the user accepts. The matching arguments function then makes
 * the option list from such an answer. Field texts leave the dialogs as typed; what is trimmed or
 * left out is decided when the arguments are made. Nothing here starts a process.
 */
#include "app/register/register_dialogs.h"

#include "app/common/qt_text.h"
#include "app/common/today.h"
#include "app/common/window_captions.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "calc/inspection.h"

#include <algorithm>

namespace threadcalc::gui {

namespace {

// The dialog is the line's parent, so the returned pointer holds only while the dialog lives.
QLineEdit* addLine(QDialog& dialog, QFormLayout& form, std::string_view caption,
                   const QString& text, const char* name) {
    auto* line = new QLineEdit(text, &dialog);
    line->setObjectName(QLatin1String(name));
    line->setAccessibleName(qtText(caption));
    form.addRow(qtText(caption), line);
    return line;
}

// Each item pairs the text shown with the value it stands for; `chosen` is compared with the
// values, not the texts.
QComboBox* addChoice(QDialog& dialog, QFormLayout& form, std::string_view caption,
                     const QList<std::pair<QString, QString>>& items, const QString& chosen,
                     const char* name) {
    auto* box = new QComboBox(&dialog);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(qtText(caption));
    for (const auto& [text, value] : items)
        box->addItem(text, value);
    // findData gives -1 when no item carries the value, which would leave the box with no choice.
    // With grades 4 to 8, "6" selects index 2, while "9" or an empty text falls back to index 0.
    box->setCurrentIndex(std::max(0, box->findData(chosen)));
    form.addRow(qtText(caption), box);
    return box;
}

QDialogButtonBox* addButtons(QDialog& dialog, QFormLayout& form) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(qtText(caption::kOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(qtText(caption::kCancel));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form.addRow(buttons);
    return buttons;
}

} // namespace

// The reason is sent even when empty, and only the date is trimmed. Id G1, reason "worn" and a
// blank date give: retire, --id=G1, --reason=worn.
QStringList retireArguments(const QString& id, const RetireAnswer& answer) {
    // "--name=value" throughout, so that a value that starts with a dash stays a value.
    QStringList arguments{QStringLiteral("retire"), QStringLiteral("--id=") + id,
                          QStringLiteral("--reason=") + answer.reason};
    if (!answer.date.trimmed().isEmpty())
        arguments << QStringLiteral("--date=") + answer.date.trimmed();
    return arguments;
}

// The dialog lives on the stack and exec() returns only when it closes, so the texts must be read
// before this function returns.
std::optional<RetireAnswer> askRetirement(QWidget* parent, const QString& id) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("retireDialog"));
    dialog.setWindowTitle(qtText(caption::kRetireTitle).arg(id));
    auto* form = new QFormLayout(&dialog);
    QLineEdit* date = addLine(dialog, *form, caption::kRetireDate, todayText(), "retireDate");
    QLineEdit* reason = addLine(dialog, *form, caption::kRetireReason, QString(), "retireReason");
    addButtons(dialog, *form);
    // The date is already filled in, so typing starts at the field that is still empty.
    reason->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return RetireAnswer{date->text(), reason->text()};
}

// Fields are compared with the empty text without trimming, so one that holds only blanks is still
// sent. With the defaults and id A1 the result is: add, --id=A1, --grade=6, --position=H,
// --gauge=GO.
QStringList addArguments(const NewGaugeAnswer& answer) {
    QStringList arguments{QStringLiteral("add")};
    const std::pair<const char*, const QString*> fields[] = {
        {"--id=", &answer.id},       {"--diameter=", &answer.diameter}, {"--pitch=", &answer.pitch},
        {"--grade=", &answer.grade}, {"--position=", &answer.position}, {"--gauge=", &answer.kind},
        {"--wire=", &answer.wire},   {"--interval=", &answer.interval}, {"--note=", &answer.note},
    };
    for (const auto& [option, value] : fields) {
        // The program says which of the required ones is missing.
        if (!value->isEmpty())
            arguments << QLatin1String(option) + *value;
    }
    return arguments;
}

std::optional<NewGaugeAnswer> askNewGauge(QWidget* parent, const NewGaugeAnswer& start) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("newGaugeDialog"));
    dialog.setWindowTitle(qtText(caption::kAddGaugeTitle));
    auto* form = new QFormLayout(&dialog);
    QLineEdit* id = addLine(dialog, *form, caption::kGaugeNumber, start.id, "newGaugeId");
    QLineEdit* diameter =
        addLine(dialog, *form, caption::kNominalDiameter, start.diameter, "newGaugeDiameter");
    QLineEdit* pitch =
        addLine(dialog, *form, caption::kPitchOfThread, start.pitch, "newGaugePitch");
    QList<std::pair<QString, QString>> grades;
    for (const char* grade : {"4", "5", "6", "7", "8"})
        grades.append({QLatin1String(grade), QLatin1String(grade)});
    QComboBox* grade =
        addChoice(dialog, *form, caption::kToleranceGrade, grades, start.grade, "newGaugeGrade");
    QComboBox* position = addChoice(
        dialog, *form, caption::kTolerancePosition,
        {{QStringLiteral("H"), QStringLiteral("H")}, {QStringLiteral("G"), QStringLiteral("G")}},
        start.position, "newGaugePosition");
    // The captions are for the user; GO and NOT GO are the values the command line gets. A
    // start.kind that is neither of them selects GO.
    QComboBox* kind =
        addChoice(dialog, *form, caption::kGauge,
                  {{qtText(threadcalc::gaugeCaption(Gauge::Go)), QStringLiteral("GO")},
                   {qtText(threadcalc::gaugeCaption(Gauge::NotGo)), QStringLiteral("NOT GO")}},
                  start.kind, "newGaugeKind");
    QLineEdit* wire = addLine(dialog, *form, caption::kUsualWire, start.wire, "newGaugeWire");
    QLineEdit* interval =
        addLine(dialog, *form, caption::kIntervalMonths, start.interval, "newGaugeInterval");
    QLineEdit* note = addLine(dialog, *form, caption::kHistoryNote, start.note, "newGaugeNote");
    addButtons(dialog, *form);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    NewGaugeAnswer answer;
    answer.id = id->text();
    answer.diameter = diameter->text();
    answer.pitch = pitch->text();
    // The choices are read by their data, not their shown text: for the gauge kind the two differ,
    // and a caption would end up in --gauge.
    answer.grade = grade->currentData().toString();
    answer.position = position->currentData().toString();
    answer.kind = kind->currentData().toString();
    answer.wire = wire->text();
    answer.interval = interval->text();
    answer.note = note->text();
    return answer;
}

} // namespace threadcalc::gui
