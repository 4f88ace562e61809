#include "app/register/register_save.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "app/inspection/gauge_judgement.h"
#include "app/register/register_answers.h"
#include "app/register/register_call.h"
#include "number_text/number_text.h"
#include "report/captions.h"

#include <QMessageBox>

namespace threadcalc::gui {

namespace {

// The program's exit status for a gauge it does not know (or a number that is taken).
constexpr int kUnknownGauge = 1;

// The readings as the window judged them, in one text with ';' between the lines, so that the
// register's judgement splits them as the window's did.
QString joinedReadings(const QString& typed) {
    const std::string text = typed.toStdString();
    return QString::fromStdString(joinReadings(readingLines(text)));
}

// The register does not exist yet: the lookup is a read, which makes no register, so the first
// save finds no gauge, and adding it makes the register.
bool registerIsMissing(const RegisterReply& reply) {
    return reply.code == QLatin1String("register_missing");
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

// The program's refusal with the window's caption of the field in place of its option.
QString fieldMessage(const RegisterReply& reply) {
    static constexpr std::pair<std::string_view, std::string_view> kFields[] = {
        {"--id", caption::kGaugeNumber},
        {"--date", caption::kDate},
        {"--temperature", caption::kTemperature},
        {"--uncertainty", caption::kUncertainty},
        {"--m", caption::kMeasured},
        {"--pitch-diameter", caption::kMeasured},
        {"--wire", caption::kWireDiameter},
        {"--inspector", caption::kInspector},
        {"--instrument", caption::kInstrument},
        {"--note", caption::kRemarks},
    };
    if (reply.option.isEmpty())
        return reply.message;
    for (const auto& [option, fieldCaption] : kFields) {
        if (reply.option == qtText(option))
            return qtText(fieldCaption) + qtText(caption::kColon) + reply.message;
    }
    return reply.option + qtText(caption::kColon) + reply.message;
}

RegisterSaveOutcome refused(const QString& message) {
    return {std::nullopt, 0, message};
}

// "--name=value" for a value that is given; nothing for an empty one, which the program takes as
// not given.
void addValue(QStringList& arguments, const char* name, const QString& value) {
    if (!value.isEmpty())
        arguments << QLatin1String(name) + QLatin1Char('=') + value;
}

} // namespace

bool askToAddGauge(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, qtText(caption::kSaveToRegister), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

RegisterSave::RegisterSave(QObject* parent) : QObject(parent), m_call(new RegisterCall(this)) {}

bool RegisterSave::start(const RegisterSaveRequest& request, QWidget* parent, AddGaugeQuestion ask,
                         Finished finished) {
    if (isRunning())
        return false;
    m_request = request;
    m_parent = parent;
    m_ask = std::move(ask);
    m_finished = std::move(finished);
    m_id = request.record.fields.gaugeNumber.trimmed();
    if (m_id.isEmpty()) {
        finish(refused(qtText(caption::kEnterGaugeNumberToSave)));
        return true;
    }
    m_goReadings = joinedReadings(request.goReadings);
    m_notGoReadings = joinedReadings(request.notGoReadings);
    const ThreadInputs& inputs = request.inputs;
    const RecordFields& fields = request.record.fields;
    // The register the call goes to is part of what was saved: the same record on another
    // register is a save of its own.
    m_key = QStringList{QString::fromLocal8Bit(qgetenv("THREAD_CALC_REGISTER")),
                        m_id,
                        qtText(inputs.diameter),
                        qtText(inputs.pitch),
                        qtText(inputs.grade),
                        qtText(positionText(inputs.position)),
                        qtText(trimBlanks(inputs.wire)),
                        m_goReadings,
                        m_notGoReadings,
                        QString::number(static_cast<int>(request.record.as(Gauge::Go))),
                        QString::number(static_cast<int>(request.record.as(Gauge::NotGo))),
                        fields.date.trimmed(),
                        fields.uncertainty.trimmed(),
                        fields.inspector,
                        fields.temperature.trimmed(),
                        fields.instrument,
                        fields.remarks};
    if (m_lastNumber > 0 && m_key == m_lastKey) {
        finish(
            {std::nullopt, m_lastNumber, qtText(caption::kRecordAlreadySaved).arg(m_lastNumber)});
        return true;
    }
    m_call->start({}, {QStringLiteral("history"), QStringLiteral("--id=") + m_id},
                  [this](const RegisterReply& reply) { gaugeLookedUp(reply); });
    return true;
}

void RegisterSave::gaugeLookedUp(const RegisterReply& reply) {
    if (reply.status == RegisterReply::Status::Answered) {
        inspect(gaugeRowOf(reply.answer.object()));
        return;
    }
    if (reply.status != RegisterReply::Status::Failed ||
        (reply.exitStatus != kUnknownGauge && !registerIsMissing(reply))) {
        fail(reply);
        return;
    }
    // A new gauge is the one gauge the record measures.
    if (m_goReadings.isEmpty() == m_notGoReadings.isEmpty()) {
        finish(refused(m_goReadings.isEmpty() ? qtText(caption::kNoReadingsToSave)
                                              : qtText(caption::kBothGaugesRead).arg(m_id)));
        return;
    }
    const ThreadInputs& inputs = m_request.inputs;
    const threadregister::Thread thread{inputs.diameter, inputs.pitch, inputs.grade,
                                        std::string(positionText(inputs.position))};
    const Gauge kind = m_goReadings.isEmpty() ? Gauge::NotGo : Gauge::Go;
    if (!m_ask(m_parent, qtText(caption::kAddGaugeQuestion)
                             .arg(m_id, threadText(thread), qtText(gaugeCaption(kind))))) {
        finish({});
        return;
    }
    inspectNewGauge(thread, kind);
}

QStringList RegisterSave::inspectArguments(bool threeWire, const QString& readings) const {
    const RecordFields& fields = m_request.record.fields;
    QStringList arguments{QStringLiteral("inspect")};
    addValue(arguments, "--id", m_id);
    addValue(arguments, "--date", fields.date.trimmed());
    addValue(arguments, threeWire ? "--m" : "--pitch-diameter", readings);
    addValue(arguments, "--wire", qtText(trimBlanks(m_request.inputs.wire)));
    addValue(arguments, "--uncertainty", fields.uncertainty.trimmed());
    addValue(arguments, "--inspector", fields.inspector);
    addValue(arguments, "--temperature", fields.temperature.trimmed());
    addValue(arguments, "--instrument", fields.instrument);
    addValue(arguments, "--note", fields.remarks);
    return arguments;
}

void RegisterSave::inspectNewGauge(const threadregister::Thread& thread, Gauge kind) {
    // The gauge and its record in one call and one transaction: a refused field leaves no
    // gauge behind.
    const bool threeWire = m_request.record.as(kind) == MeasuredAs::ThreeWire;
    QStringList arguments =
        inspectArguments(threeWire, kind == Gauge::Go ? m_goReadings : m_notGoReadings);
    arguments << QStringLiteral("--add-gauge");
    addValue(arguments, "--diameter", QString::fromStdString(thread.diameter));
    addValue(arguments, "--pitch", QString::fromStdString(thread.pitch));
    addValue(arguments, "--grade", QString::fromStdString(thread.grade));
    addValue(arguments, "--position", QString::fromStdString(thread.position));
    addValue(arguments, "--gauge", qtText(threadregister::gaugeKindText(kind)));
    m_call->start({}, arguments, [this](const RegisterReply& reply) { inspected(reply); });
}

void RegisterSave::inspect(const GaugeRow& gauge) {
    if (!sameThread(gauge.thread, m_request.inputs)) {
        finish(refused(qtText(caption::kGaugeOfOtherThread)
                           .arg(m_id, gauge.threadText, m_request.record.designation)));
        return;
    }
    const bool isGo = gauge.kind == Gauge::Go;
    const QString& readings = isGo ? m_goReadings : m_notGoReadings;
    if (readings.isEmpty()) {
        finish(refused(
            qtText(caption::kNoReadingsOfGauge).arg(m_id, qtText(gaugeCaption(gauge.kind)))));
        return;
    }
    const bool fromM = m_request.record.as(gauge.kind) == MeasuredAs::ThreeWire;
    m_call->start({}, inspectArguments(fromM, readings),
                  [this](const RegisterReply& reply) { inspected(reply); });
}

void RegisterSave::inspected(const RegisterReply& reply) {
    if (reply.status != RegisterReply::Status::Answered) {
        fail(reply);
        return;
    }
    const threadregister::InspectionRecord record = inspectionOf(reply.answer.object());
    m_lastKey = m_key;
    m_lastNumber = record.number;
    finish({QString::fromStdString(record.gaugeId), record.number, {}});
}

void RegisterSave::fail(const RegisterReply& reply) {
    if (reply.status == RegisterReply::Status::Cancelled)
        finish({});
    else
        finish(refused(qtText(caption::kNotSavedToRegister) + fieldMessage(reply)));
}

void RegisterSave::finish(RegisterSaveOutcome outcome) {
    Finished finished = std::move(m_finished);
    m_finished = nullptr;
    m_ask = nullptr;
    if (finished)
        finished(outcome);
}

} // namespace threadcalc::gui
