#pragma once

// 保存到台账: the inspection window's record into the gauge register, each measured gauge under
// its own number (通规编号, 止规编号) and all in one transaction: both records or none. A number
// the register does not know is added, after the user agrees, as the gauge of the run's thread and
// of its box's kind, in the same transaction. The register's program judges the readings itself,
// through the same core as the window, and stores each record with the limits it used. Each step
// is a call of that program (register_call.h): the window answers while it runs. Nothing in the
// inspection window changes, so that a record that could not be saved can be saved again.

#include "app/inspection/inspection_record.h"
#include "calc/thread_inputs.h"
#include "register/records.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace threadcalc::gui {

class RegisterCall;
struct RegisterReply;

struct RegisterSaveRequest {
    ThreadInputs inputs; // the run's thread and wire
    RecordPage record;
    // The readings of each gauge as typed in the window: one per line, or ';' between them.
    QString goReadings;
    QString notGoReadings;
};

struct SavedRecord {
    Gauge kind = Gauge::Go;
    QString gauge;        // the gauge's number
    long long number = 0; // the stored record's number
};

struct RegisterSaveOutcome {
    std::vector<SavedRecord> saved; // the records stored, GO first; none when nothing was saved
    // Why nothing was saved; empty when the user declined to add a gauge or cancelled. A record
    // saved already is refused with its numbers in `already` and nothing in `saved`.
    QString message;
    std::vector<long long> already;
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
    // The records saved last, by their numbers; none before the first save.
    const std::vector<long long>& lastSavedRecords() const { return m_lastNumbers; }
    RegisterCall* call() const { return m_call; }

private:
    // A measured gauge of the record: its kind, number and readings, and what the register
    // knows of it.
    struct Measured {
        Gauge kind = Gauge::Go;
        QString id;
        QString readings; // joined with ';'
        bool isNew = false;
    };

    void lookUp(std::size_t index);
    void gaugeLookedUp(std::size_t index, const RegisterReply& reply);
    void inspectAll();
    // The inspect call's arguments for one gauge's readings, as the window judged them.
    QStringList inspectArguments(const Measured& gauge) const;
    void inspected(const RegisterReply& reply);
    void finish(RegisterSaveOutcome outcome);
    void fail(const RegisterReply& reply);

    RegisterCall* m_call = nullptr;
    RegisterSaveRequest m_request;
    std::vector<Measured> m_measured;
    QPointer<QWidget> m_parent;
    AddGaugeQuestion m_ask;
    Finished m_finished;
    // What the last save stored, so that the same judged record is not stored twice: the
    // register, the request's thread, gauge numbers, readings and fields, and the records'
    // numbers.
    QStringList m_key;
    QStringList m_lastKey;
    std::vector<long long> m_lastNumbers;
};

} // namespace threadcalc::gui
