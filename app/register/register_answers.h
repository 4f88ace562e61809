#pragma once

// The register program's JSON answers as the windows use them: the rows of the list of gauges
// (list), one gauge's records (history) and a record just saved (inspect).

#include "register/records.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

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

GaugeRow gaugeRowOf(const QJsonObject& gauge);
std::vector<GaugeRow> gaugeRowsOf(const QJsonDocument& answer);

threadregister::InspectionRecord inspectionOf(const QJsonObject& record);
// The records of an inspect answer: one record, or the array of records saved together.
std::vector<threadregister::InspectionRecord> inspectionsOf(const QJsonDocument& answer);
// The records of a history answer, in number order.
std::vector<threadregister::InspectionRecord> historyOf(const QJsonDocument& answer);

} // namespace threadcalc::gui
