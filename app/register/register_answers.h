#pragma once

// The register program's JSON answers as the windows use them: the rows of the list of gauges
// (list), one gauge's records (history) and a record just saved (inspect).

#include "calc/thread_inputs.h"
#include "register/certificate_records.h"
#include "register/records.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace threadcalc::gui {

// One gauge of the list, with what the register derives for today, in the register's captions.
struct GaugeRow {
    QString id;
    threadregister::Thread thread;
    QString threadText; // "M10×1.5-6H"
    Gauge kind = Gauge::Go;
    QString wire; // its usual wire, as added; may be empty
    QString status; // 在用, 停用, or 不合格 for a gauge whose latest record in force rejects it
    bool retired = false;
    QString lastInspection; // the dates and the verdict; empty when there is none
    QString lastVerdict;
    QString nextDue;
    QString due; // 超期, 到期, or empty
    QString predictedWear;
};

// Whether a gauge of the register is of the run's thread: the same d and P as numbers (10 and
// 10.0), the same grade and position.
bool sameThread(const threadregister::Thread& thread, const ThreadInputs& inputs);

GaugeRow gaugeRowOf(const QJsonObject& gauge);
std::vector<GaugeRow> gaugeRowsOf(const QJsonDocument& answer);

// One page of the list (list --limit): the register's name, its number of gauges, how many pass
// the filters, where the page starts, the register's threads by d then P, and the page's rows.
struct GaugePage {
    QString registerName;
    long long total = 0;
    long long matching = 0;
    long long offset = 0;
    QStringList threads; // designations
    std::vector<GaugeRow> rows;
};
GaugePage gaugePageOf(const QJsonDocument& answer);

threadregister::InspectionRecord inspectionOf(const QJsonObject& record);
// The records of an inspect answer: one record, or the array of records saved together.
std::vector<threadregister::InspectionRecord> inspectionsOf(const QJsonDocument& answer);
// The records of a history answer, in number order.
std::vector<threadregister::InspectionRecord> historyOf(const QJsonDocument& answer);

// The standards of a standard list answer, retired ones included (with their retirement).
std::vector<threadregister::StandardRecord> standardsOf(const QJsonDocument& answer);

} // namespace threadcalc::gui
