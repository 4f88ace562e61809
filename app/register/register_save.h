#pragma once

// 保存到台账: one gauge of the inspection window's record into the gauge register. The record's
// gauge number chooses the gauge; a number the register does not know is added, after the user
// agrees, as the measured gauge of the run's thread. The register judges the readings itself,
// through the same core as the window, and stores the record with the limits it used. Nothing in
// the inspection window changes, so that a record that could not be saved can be saved again.

#include "app/inspection/inspection_record.h"
#include "calc/thread_inputs.h"
#include "register/records.h"
#include "register/store.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace threadcalc::gui {

struct RegisterSaveRequest {
    ThreadInputs inputs; // the run's thread and wire
    RecordPage record;
    // The readings of each gauge as typed in the window: one per line, or ';' between them.
    QString goReadings;
    QString notGoReadings;
};

struct RegisterSaveOutcome {
    std::optional<threadregister::InspectionRecord> saved;
    QString message; // why nothing was saved; empty when the user declined to add the gauge
};

// Asks whether to add a gauge the register does not know; the text names it and its thread.
using AddGaugeQuestion = std::function<bool(QWidget* parent, const QString& text)>;
bool askToAddGauge(QWidget* parent, const QString& text);

RegisterSaveOutcome saveToRegister(const RegisterSaveRequest& request,
                                   const threadregister::Location& location, QWidget* parent,
                                   const AddGaugeQuestion& ask = askToAddGauge);

} // namespace threadcalc::gui
