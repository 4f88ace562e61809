#pragma once

// 保存到台账: one gauge of the inspection window's record into the gauge register. The record's
// gauge number chooses the gauge; a number the register does not know is added, after the user
// agrees, as the measured gauge of the run's thread. The register's program judges the readings
// itself, through the same core as the window, and stores the record with the limits it used.
// Each step is a call of that program (register_call.h): the window answers while it runs.
// Nothing in the inspection window changes, so that a record that could not be saved can be
// saved again.

#include "app/inspection/inspection_record.h"
#include "calc/thread_inputs.h"
#include "register/records.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace threadcalc::gui {

class RegisterCall;
struct GaugeRow;
struct RegisterReply;

struct RegisterSaveRequest {
    ThreadInputs inputs; // the run's thread and wire
    RecordPage record;
    // The readings of each gauge as typed in the window: one per line, or ';' between them.
    QString goReadings;
    QString notGoReadings;
};

struct RegisterSaveOutcome {
    std::optional<QString> savedGauge; // the gauge whose record was stored
    long long savedRecord = 0;         // the stored record's number
    // Why nothing was saved; empty when the user declined to add the gauge or cancelled. A
    // record saved already is refused with its number in savedRecord and no savedGauge.
    QString message;
};

// Asks whether to add a gauge the register does not know; the text names it and its thread.
using AddGaugeQuestion = std::function<bool(QWidget* parent, const QString& text)>;
bool askToAddGauge(QWidget* parent, const QString& text);

class RegisterSave final : public QObject {
    Q_OBJECT

public:
    explicit RegisterSave(QObject* parent = nullptr);

    using Finished = std::function<void(const RegisterSaveOutcome&)>;
    // Saves on the register that THREAD_CALC_REGISTER or the default names. `finished` is called
    // once, from the event loop, or at once when the request is refused before any call.
    // Refused while a save runs (returns false).
    bool start(const RegisterSaveRequest& request, QWidget* parent, AddGaugeQuestion ask,
               Finished finished);
    bool isRunning() const { return static_cast<bool>(m_finished); }
    // The record saved last, by its number; 0 before the first save.
    long long lastSavedRecord() const { return m_lastNumber; }
    RegisterCall* call() const { return m_call; }

private:
    void gaugeLookedUp(const RegisterReply& reply);
    // The inspect call's arguments for the gauge's readings, as the window judged them.
    QStringList inspectArguments(bool threeWire, const QString& readings) const;
    void inspect(const GaugeRow& gauge);
    void inspectNewGauge(const threadregister::Thread& thread, Gauge kind);
    void inspected(const RegisterReply& reply);
    void finish(RegisterSaveOutcome outcome);
    void fail(const RegisterReply& reply);

    RegisterCall* m_call = nullptr;
    RegisterSaveRequest m_request;
    QString m_id;
    QString m_goReadings; // joined with ';'
    QString m_notGoReadings;
    QPointer<QWidget> m_parent;
    AddGaugeQuestion m_ask;
    Finished m_finished;
    // What the last save stored, so that the same judged record is not stored twice: the
    // request's thread, gauge number, readings and fields, and the record's number.
    QStringList m_key;
    QStringList m_lastKey;
    long long m_lastNumber = 0;
};

} // namespace threadcalc::gui
