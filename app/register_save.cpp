/*
 * Saves the inspection on screen as a record in the gauge register. saveToRegister looks the gauge
 * up by its number, offers to add it when the register does not have it, then checks that thread
 * and kind fit before it stores the readings. Each refusal returns early with a message for the
 * user, and a RegisterError becomes one through fieldMessage. The helpers above it bring typed
 * text into the form the register takes and compare it with what the register holds.
 */
#include "app/register_save.h"

#include "app/qt_text.h"
#include "number_text/number_text.h"
#include "register/error.h"

#include <QMessageBox>
#include <QStringList>

namespace threadcalc {

namespace {

using threadregister::RegisterError;

// The readings as the register takes them: one text with ';' between readings.
std::string joinedReadings(const QString& typed) {
    // Order is kept and blanks are dropped, so "7.8", a line break and "7.9; ;7.95" give
    // "7.8;7.9;7.95". Input of blanks alone gives an empty string, which saveToRegister takes as
    // no readings.
    QStringList readings;
    for (const QString& line : typed.split(QLatin1Char('\n'))) {
        for (const QString& reading : line.split(QLatin1Char(';'))) {
            if (!reading.trimmed().isEmpty())
                readings << reading.trimmed();
        }
    }
    return readings.join(QLatin1Char(';')).toStdString();
}

// Compares values where both texts are numbers, so "1.5" and "1.50" agree; if either is not, the
// trimmed texts must match exactly.
bool sameNumber(const std::string& a, const std::string& b) {
    const auto x = textToNumber(a);
    const auto y = textToNumber(b);
    return x && y ? *x == *y : trimBlanks(a) == trimBlanks(b);
}

bool sameThread(const threadregister::Thread& thread, const ThreadInputs& inputs) {
    return sameNumber(thread.diameter, inputs.diameter) && sameNumber(thread.pitch, inputs.pitch) &&
           trimBlanks(thread.grade) == trimBlanks(inputs.grade) &&
           thread.position == positionText(inputs.position);
}

QString threadText(const threadregister::Thread& thread) {
    return QString::fromStdString("M" + thread.diameter + "×" + thread.pitch + "-" + thread.grade +
                                  thread.position);
}

// Puts the caption of the field at fault before the error's text; a field not in the table gives
// the text alone.
QString fieldMessage(const RegisterError& error) {
    static const std::pair<const char*, const char*> kFields[] = {
        {"id", "量规编号"},
        {"date", "日期"},
        {"temperature", "温度"},
        {"uncertainty", "扩展不确定度"},
        {"m", "实测值"},
        {"pitch_diameter", "实测值"},
        {"wire", "三针直径"},
        {"inspector", "检验员"},
        {"instrument", "测量仪器"},
        {"note", "备注"},
    };
    for (const auto& [field, caption] : kFields) {
        if (error.field() == field)
            return QString::fromUtf8(caption) + QStringLiteral("：") +
                   QString::fromUtf8(error.what());
    }
    return QString::fromUtf8(error.what());
}

} // namespace

// Closing the box without choosing Yes counts as a refusal.
bool askToAddGauge(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QStringLiteral("保存到台账"), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

RegisterSaveOutcome saveToRegister(const RegisterSaveRequest& request,
                                   const threadregister::Location& location, QWidget* parent,
                                   const AddGaugeQuestion& ask) {
    RegisterSaveOutcome outcome;
    const RecordFields& fields = request.record.fields;
    const std::string id = fields.gaugeNumber.trimmed().toStdString();
    // Tested before the register is opened, so a missing number never touches it.
    if (id.empty()) {
        outcome.message = QStringLiteral("请输入量规编号，以便保存到台账");
        return outcome;
    }
    const std::string goReadings = joinedReadings(request.goReadings);
    const std::string notGoReadings = joinedReadings(request.notGoReadings);
    try {
        // Opened inside the try, so a RegisterError from opening also ends as a message.
        const auto store = threadregister::Register::open(location);
        auto gauge = store->gauge(id);
        if (!gauge) {
            // A new gauge is the one gauge the record measures.
            if (goReadings.empty() == notGoReadings.empty()) {
                outcome.message =
                    goReadings.empty()
                        ? QStringLiteral("没有读数，没有可保存的检验")
                        : QStringLiteral("台账中没有量规 %1；两个量规都有读数，请只填要加入台账的"
                                         "那个量规的读数")
                              .arg(QString::fromStdString(id));
                return outcome;
            }
            threadregister::NewGauge added;
            added.id = id;
            added.thread = {request.inputs.diameter, request.inputs.pitch, request.inputs.grade,
                            std::string(positionText(request.inputs.position))};
            // Exactly one of the two reading texts is filled from here on, so an empty GO text
            // means a NOT GO gauge.
            added.kind = goReadings.empty() ? "NOT GO" : "GO";
            added.wire = std::string(trimBlanks(request.inputs.wire));
            const QString kind =
                goReadings.empty() ? QStringLiteral("止规") : QStringLiteral("通规");
            // A refusal returns with nothing saved and no message, unlike the other early returns,
            // which give their cause.
            if (!ask(parent,
                     QStringLiteral("台账中没有量规 %1。把它作为 %2 的%3加入台账，并保存本次检验？")
                         .arg(QString::fromStdString(id), threadText(added.thread), kind)))
                return outcome;
            // The checks below then run on the gauge as the register returned it, new or found.
            gauge = store->addGauge(added);
        }
        if (!sameThread(gauge->thread, request.inputs)) {
            outcome.message = QStringLiteral("量规 %1 的螺纹为 %2，与本次检验的 %3 不同")
                                  .arg(QString::fromStdString(id), threadText(gauge->thread),
                                       request.record.designation);
            return outcome;
        }
        const bool isGo = gauge->kind == threadregister::Gauge::Go;
        // Only the readings of the registered kind are saved; readings typed for the other gauge
        // are left aside without a message.
        const std::string& readings = isGo ? goReadings : notGoReadings;
        if (readings.empty()) {
            outcome.message = QStringLiteral("量规 %1 是%2，本次没有%2的读数")
                                  .arg(QString::fromStdString(id),
                                       isGo ? QStringLiteral("通规") : QStringLiteral("止规"));
            return outcome;
        }
        threadregister::NewInspection inspection;
        inspection.gaugeId = id;
        // A blank date means today; a typed one is passed on trimmed but not converted.
        inspection.date = fields.date.trimmed().isEmpty()
                              ? threadregister::dateText(threadregister::today())
                              : fields.date.trimmed().toStdString();
        // The register and the record each have their own Gauge type, so the kind is translated
        // here.
        inspection.as = request.record.as(isGo ? Gauge::Go : Gauge::NotGo);
        inspection.readings = readings;
        inspection.wire = std::string(trimBlanks(request.inputs.wire));
        inspection.uncertainty = fields.uncertainty.trimmed().toStdString();
        inspection.inspector = fields.inspector.toStdString();
        inspection.temperature = fields.temperature.trimmed().toStdString();
        inspection.instrument = fields.instrument.toStdString();
        inspection.note = fields.remarks.toStdString();
        // Set only once addInspection has returned; if it throws, the message is filled instead.
        outcome.saved = store->addInspection(inspection);
    } catch (const RegisterError& error) {
        outcome.message = QStringLiteral("没有保存到台账：") + fieldMessage(error);
    }
    return outcome;
}

} // namespace threadcalc
