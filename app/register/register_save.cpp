#include "app/register/register_save.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "app/inspection/gauge_judgement.h"
#include "number_text/number_text.h"
#include "register/error.h"
#include "report/captions.h"

#include <QMessageBox>

namespace threadcalc::gui {

namespace {

using threadregister::RegisterError;

// The readings as the window judged them, in one text with ';' between the lines, so that the
// register's judgement splits them as the window's did.
std::string joinedReadings(const QString& typed) {
    const std::string text = typed.toStdString();
    std::string joined;
    for (std::string_view line : readingLines(text)) {
        if (!joined.empty())
            joined += ';';
        joined += line;
    }
    return joined;
}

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
    return qtText(threadregister::designationOf(thread));
}

QString fieldMessage(const RegisterError& error) {
    static constexpr std::pair<std::string_view, std::string_view> kFields[] = {
        {"id", caption::kGaugeNumber},
        {"date", caption::kDate},
        {"temperature", caption::kTemperature},
        {"uncertainty", caption::kUncertainty},
        {"m", caption::kMeasured},
        {"pitch_diameter", caption::kMeasured},
        {"wire", caption::kWireDiameter},
        {"inspector", caption::kInspector},
        {"instrument", caption::kInstrument},
        {"note", caption::kRemarks},
    };
    for (const auto& [field, fieldCaption] : kFields) {
        if (error.field() == field)
            return qtText(fieldCaption) + qtText(caption::kColon) + QString::fromUtf8(error.what());
    }
    return QString::fromUtf8(error.what());
}

} // namespace

bool askToAddGauge(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, qtText(caption::kSaveToRegister), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

RegisterSaveOutcome saveToRegister(const RegisterSaveRequest& request,
                                   const threadregister::Location& location, QWidget* parent,
                                   const AddGaugeQuestion& ask) {
    RegisterSaveOutcome outcome;
    const RecordFields& fields = request.record.fields;
    const std::string id = fields.gaugeNumber.trimmed().toStdString();
    if (id.empty()) {
        outcome.message = qtText(caption::kEnterGaugeNumberToSave);
        return outcome;
    }
    const std::string goReadings = joinedReadings(request.goReadings);
    const std::string notGoReadings = joinedReadings(request.notGoReadings);
    try {
        const auto store = threadregister::Register::open(location);
        auto gauge = store->gauge(id);
        if (!gauge) {
            // A new gauge is the one gauge the record measures.
            if (goReadings.empty() == notGoReadings.empty()) {
                outcome.message =
                    goReadings.empty()
                        ? qtText(caption::kNoReadingsToSave)
                        : qtText(caption::kBothGaugesRead).arg(QString::fromStdString(id));
                return outcome;
            }
            threadregister::NewGauge added;
            added.id = id;
            added.thread = {request.inputs.diameter, request.inputs.pitch, request.inputs.grade,
                            std::string(positionText(request.inputs.position))};
            const Gauge kind = goReadings.empty() ? Gauge::NotGo : Gauge::Go;
            added.kind = std::string(threadregister::gaugeKindText(kind));
            added.wire = std::string(trimBlanks(request.inputs.wire));
            if (!ask(parent, qtText(caption::kAddGaugeQuestion)
                                 .arg(QString::fromStdString(id), threadText(added.thread),
                                      qtText(gaugeCaption(kind)))))
                return outcome;
            gauge = store->addGauge(added);
        }
        if (!sameThread(gauge->thread, request.inputs)) {
            outcome.message = qtText(caption::kGaugeOfOtherThread)
                                  .arg(QString::fromStdString(id), threadText(gauge->thread),
                                       request.record.designation);
            return outcome;
        }
        const bool isGo = gauge->kind == Gauge::Go;
        const std::string& readings = isGo ? goReadings : notGoReadings;
        if (readings.empty()) {
            outcome.message =
                qtText(caption::kNoReadingsOfGauge)
                    .arg(QString::fromStdString(id), qtText(gaugeCaption(gauge->kind)));
            return outcome;
        }
        threadregister::NewInspection inspection;
        inspection.gaugeId = id;
        inspection.date = fields.date.trimmed().isEmpty()
                              ? threadregister::dateText(threadregister::today())
                              : fields.date.trimmed().toStdString();
        inspection.as = request.record.as(isGo ? Gauge::Go : Gauge::NotGo);
        inspection.readings = readings;
        inspection.wire = std::string(trimBlanks(request.inputs.wire));
        inspection.uncertainty = fields.uncertainty.trimmed().toStdString();
        inspection.inspector = fields.inspector.toStdString();
        inspection.temperature = fields.temperature.trimmed().toStdString();
        inspection.instrument = fields.instrument.toStdString();
        inspection.note = fields.remarks.toStdString();
        outcome.saved = store->addInspection(inspection);
    } catch (const RegisterError& error) {
        outcome.message = qtText(caption::kNotSavedToRegister) + fieldMessage(error);
    }
    return outcome;
}

} // namespace threadcalc::gui
