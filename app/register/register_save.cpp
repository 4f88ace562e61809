/*
 * Saves the readings of a GO gauge, a NOT GO gauge or both to the register, as a chain of
 * child-process calls. start() checks the request, then each gauge is looked up in turn; those the
 * register does not know are marked new, and the user is asked before they are added. One inspect
 * call then writes everything. The order of m_measured ties the steps together: lookup index,
 * argument groups, returned records and the refused item all follow it. Every accepted save ends
 * in finish(), which hands the outcome to the caller.
 */
#include "app/register/register_save.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "app/inspection/gauge_judgement.h"
#include "app/register/register_answers.h"
#include "app/register/register_call.h"
#include "number_text/number_text.h"
#include "register/checks.h"
#include "register/register_messages.h"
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

QString threadText(const threadregister::Thread& thread) {
    return qtText(threadregister::designationOf(thread));
}

// The program's refusal with the window's caption of the field in place of its option.
QString fieldMessage(const RegisterReply& reply) {
    // Both reading options map to the same caption, since a gauge's readings come from one box
    // whichever way they were measured.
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
    // An option without a row in the table, such as --diameter, keeps its own name, so the message
    // still says what was refused.
    return reply.option + qtText(caption::kColon) + reply.message;
}

// Only the message is filled in; no record is reported as saved.
RegisterSaveOutcome refused(const QString& message) {
    return {{}, message, {}};
}

QString numbersText(const std::vector<long long>& numbers) {
    QStringList texts;
    for (long long number : numbers)
        texts << QString::number(number);
    return texts.join(qtText(caption::kBetweenRecords));
}

// "--name=value" for a value that is given; nothing for an empty one, which the program takes as
// not given.
void addValue(QStringList& arguments, const char* name, const QString& value) {
    // Blanks alone count as a value here, so callers trim the fields where blanks should mean
    // nothing. "--id" with G1 gives --id=G1.
    if (!value.isEmpty())
        arguments << QLatin1String(name) + QLatin1Char('=') + value;
}

} // namespace

// Any result but Yes counts as a refusal.
bool askToAddGauge(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, qtText(caption::kSaveToRegister), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The call is a child of this object and goes with it. Its destructor drops a running process
// without calling back, so the callbacks that capture `this` do not outlive it.
RegisterSave::RegisterSave(QObject* parent) : QObject(parent), m_call(new RegisterCall(this)) {}

// Returns false only while a save is running, and `finished` is then not called. A refusal found
// here calls `finished` before start() returns, so the caller must be ready for it by then. The
// request is kept in members because the later steps run from the event loop.
bool RegisterSave::start(const RegisterSaveRequest& request, QWidget* parent, AddGaugeQuestion ask,
                         Finished finished) {
    if (isRunning())
        return false;
    m_request = request;
    m_parent = parent;
    m_ask = std::move(ask);
    m_finished = std::move(finished);
    m_measured.clear();
    const RecordPage& record = request.record;
    // GO comes first, and a gauge without readings is left out, so m_measured ends up with none,
    // one or two entries.
    for (const Gauge kind : {Gauge::Go, Gauge::NotGo}) {
        const QString readings =
            joinedReadings(kind == Gauge::Go ? request.goReadings : request.notGoReadings);
        if (!readings.isEmpty())
            m_measured.push_back({kind, record.number(kind).trimmed(), readings, false});
    }
    if (m_measured.empty()) {
        finish(refused(qtText(caption::kNoReadingsToSave)));
        return true;
    }
    // A number is required only for a gauge that has readings; the other one's box may stay empty.
    for (const Measured& gauge : m_measured) {
        if (gauge.id.isEmpty()) {
            finish(refused(qtText(caption::kEnterGaugeNumberToSave)
                               .arg(qtText(gauge.kind == Gauge::Go ? caption::kGoNumber
                                                                   : caption::kNotGoNumber))));
            return true;
        }
    }
    // One gauge is a GO plug or a NOT GO plug, never both; the register's numbers are the same
    // when they differ only in case or width.
    if (m_measured.size() == 2 && threadregister::idKey(m_measured[0].id.toStdString()) ==
                                      threadregister::idKey(m_measured[1].id.toStdString())) {
        finish(refused(qtText(caption::kOneNumberForTwoGauges).arg(m_measured[1].id)));
        return true;
    }
    const ThreadInputs& inputs = request.inputs;
    const RecordFields& fields = record.fields;
    // The register the call goes to is part of what was saved: the same record on another
    // register is a save of its own.
    m_key = QStringList{QString::fromLocal8Bit(qgetenv("THREAD_CALC_REGISTER")),
                        qtText(inputs.diameter),
                        qtText(inputs.pitch),
                        qtText(inputs.grade),
                        qtText(positionText(inputs.position)),
                        qtText(trimBlanks(inputs.wire)),
                        fields.date.trimmed(),
                        fields.uncertainty.trimmed(),
                        fields.inspector,
                        fields.temperature.trimmed(),
                        fields.instrument,
                        fields.remarks};
    // Twelve shared entries are followed by four for each gauge, so the key has 16 or 20. Keeping
    // them as a list, not one joined text, stops a shift of characters between neighbouring fields
    // from looking like the same save.
    for (const Measured& gauge : m_measured)
        m_key << QString::number(static_cast<int>(gauge.kind)) << gauge.id << gauge.readings
              << QString::number(static_cast<int>(record.as(gauge.kind)));
    // Only the last successful save is remembered: saving A, then B, then A again goes through.
    // The test for numbers keeps the first save from being taken for a repeat.
    if (!m_lastNumbers.empty() && m_key == m_lastKey) {
        finish({{},
                qtText(caption::kRecordAlreadySaved).arg(numbersText(m_lastNumbers)),
                m_lastNumbers});
        return true;
    }
    lookUp(0);
    return true;
}

// Lookups run one after the other because m_call holds a single process and a new start() drops
// the one before. With two gauges the indexes go 0, 1, 2, and 2 leads on to the save.
void RegisterSave::lookUp(std::size_t index) {
    if (index == m_measured.size()) {
        inspectAll();
        return;
    }
    // The empty register text leaves the choice of register to the program's environment, which is
    // why THREAD_CALC_REGISTER is part of m_key. Starting from inside the previous reply works
    // because RegisterCall clears its process and callback before it calls back.
    m_call->start({}, {QStringLiteral("history"), QStringLiteral("--id=") + m_measured[index].id},
                  [this, index](const RegisterReply& reply) { gaugeLookedUp(index, reply); });
}

// A known gauge must match the run's thread and kind, an unknown one is marked as new, and any
// other failure ends the save. So far the register has only been read, so a mismatch in the second
// gauge also leaves the first unsaved.
void RegisterSave::gaugeLookedUp(std::size_t index, const RegisterReply& reply) {
    Measured& measured = m_measured[index];
    if (reply.status == RegisterReply::Status::Answered) {
        const GaugeRow gauge = gaugeRowOf(reply.answer.object());
        if (!sameThread(gauge.thread, m_request.inputs)) {
            finish(refused(qtText(caption::kGaugeOfOtherThread)
                               .arg(measured.id, gauge.threadText, m_request.record.designation)));
            return;
        }
        if (gauge.kind != measured.kind) {
            finish(refused(qtText(caption::kGaugeOfOtherKind)
                               .arg(measured.id, qtText(gaugeCaption(gauge.kind)),
                                    qtText(gaugeCaption(measured.kind)))));
            return;
        }
        lookUp(index + 1);
        return;
    }
    // Failures such as a program that could not start, which leaves exit status 0 and no code,
    // must not pass for an unknown gauge, or the user would be asked to add one that may exist.
    if (reply.status != RegisterReply::Status::Failed ||
        (reply.exitStatus != kUnknownGauge && !registerIsMissing(reply))) {
        fail(reply);
        return;
    }
    // This is only a mark; the gauge is added later, by the inspect call.
    measured.isNew = true;
    lookUp(index + 1);
}

// `added` points into m_measured, which must not change size while the pointers are in use.
void RegisterSave::inspectAll() {
    std::vector<const Measured*> added;
    for (const Measured& gauge : m_measured) {
        if (gauge.isNew)
            added.push_back(&gauge);
    }
    const ThreadInputs& inputs = m_request.inputs;
    const threadregister::Thread thread{inputs.diameter, inputs.pitch, inputs.grade,
                                        std::string(positionText(inputs.position))};
    // start() makes at most two entries, so `added` holds one or two here and the second question
    // can use added[1].
    if (!added.empty()) {
        const QString question =
            added.size() == 1
                ? qtText(caption::kAddGaugeQuestion)
                      .arg(added[0]->id, threadText(thread), qtText(gaugeCaption(added[0]->kind)))
                : qtText(caption::kAddGaugesQuestion)
                      .arg(added[0]->id, added[1]->id, threadText(thread));
        // A no ends the whole save with an empty outcome, as a cancel does, even when the other
        // gauge is already in the register.
        if (!m_ask(m_parent, question)) {
            finish({});
            return;
        }
    }
    // Every gauge's record, and each new gauge, in one call and one transaction.
    QStringList arguments{QStringLiteral("inspect")};
    // For GO gauge G1 and NOT GO gauge G2 this gives: inspect --id=G1 … --and --id=G2 …. The
    // program counts these groups from 1 when it refuses one.
    for (std::size_t i = 0; i < m_measured.size(); ++i) {
        if (i > 0)
            arguments << QStringLiteral("--and");
        arguments << inspectArguments(m_measured[i]);
    }
    m_call->start({}, arguments, [this](const RegisterReply& reply) { inspected(reply); });
}

// Each group is complete in itself: the date, wire, inspector and other shared fields are repeated
// for both gauges.
QStringList RegisterSave::inspectArguments(const Measured& gauge) const {
    const RecordFields& fields = m_request.record.fields;
    // This decides what the numbers mean to the program: three-wire readings go as --m, all others
    // as pitch diameters.
    const bool threeWire = m_request.record.as(gauge.kind) == MeasuredAs::ThreeWire;
    QStringList arguments;
    addValue(arguments, "--id", gauge.id);
    addValue(arguments, "--date", fields.date.trimmed());
    addValue(arguments, threeWire ? "--m" : "--pitch-diameter", gauge.readings);
    addValue(arguments, "--wire", qtText(trimBlanks(m_request.inputs.wire)));
    addValue(arguments, "--uncertainty", fields.uncertainty.trimmed());
    addValue(arguments, "--inspector", fields.inspector);
    addValue(arguments, "--temperature", fields.temperature.trimmed());
    addValue(arguments, "--instrument", fields.instrument);
    addValue(arguments, "--note", fields.remarks);
    if (gauge.isNew) {
        // The gauge of the run's thread, its usual wire the run's.
        const ThreadInputs& inputs = m_request.inputs;
        arguments << QStringLiteral("--add-gauge");
        addValue(arguments, "--diameter", qtText(inputs.diameter));
        addValue(arguments, "--pitch", qtText(inputs.pitch));
        addValue(arguments, "--grade", qtText(inputs.grade));
        addValue(arguments, "--position", qtText(positionText(inputs.position)));
        addValue(arguments, "--gauge", qtText(threadregister::gaugeKindText(gauge.kind)));
    }
    return arguments;
}

void RegisterSave::inspected(const RegisterReply& reply) {
    if (reply.status != RegisterReply::Status::Answered) {
        fail(reply);
        return;
    }
    RegisterSaveOutcome outcome;
    const auto records = inspectionsOf(reply.answer);
    // Records are matched to gauges by position, and the loop stops at the shorter of the two
    // lists.
    for (std::size_t i = 0; i < records.size() && i < m_measured.size(); ++i)
        outcome.saved.push_back(
            {m_measured[i].kind, QString::fromStdString(records[i].gaugeId), records[i].number});
    // The key is remembered only after an answer, so a failed or cancelled save can be repeated
    // unchanged without being taken for one already made.
    m_lastKey = m_key;
    m_lastNumbers.clear();
    for (const SavedRecord& record : outcome.saved)
        m_lastNumbers.push_back(record.number);
    finish(std::move(outcome));
}

// Serves both the lookups and the save. A cancel gives an empty outcome, not a message, since the
// user asked for it.
void RegisterSave::fail(const RegisterReply& reply) {
    if (reply.status == RegisterReply::Status::Cancelled) {
        finish({});
        return;
    }
    // Which of the two gauges the register refused, by its box.
    QString gauge;
    // The item is 0 when the reply names none, and the upper bound keeps the index within
    // m_measured. Item 2 means m_measured[1].
    if (reply.item > 0 && static_cast<std::size_t>(reply.item) <= m_measured.size()) {
        const Measured& refusedGauge = m_measured[static_cast<std::size_t>(reply.item) - 1];
        gauge = qtText(caption::kRefusedGauge)
                    .arg(qtText(gaugeCaption(refusedGauge.kind)), refusedGauge.id);
    }
    finish(refused(qtText(caption::kNotSavedToRegister) + gauge + fieldMessage(reply)));
}

// The callback is moved out and the members cleared before it is called, so that it can start
// another save without its new callbacks being wiped afterwards.
void RegisterSave::finish(RegisterSaveOutcome outcome) {
    Finished finished = std::move(m_finished);
    m_finished = nullptr;
    m_ask = nullptr;
    if (finished)
        finished(outcome);
}

} // namespace threadcalc::gui
