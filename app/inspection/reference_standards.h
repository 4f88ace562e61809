#pragma once

// The reference standards of an inspection, picked from the register's: a wire set of the run's
// wire and an instrument, each in service. The register's program lists them (standard list),
// in the background, so that the window never waits for it; without a register the choices are
// empty and nothing is said. The choice is remembered in the program's settings. A chosen
// standard past its due date on the record's date is flagged, in the register's words.

#include "app/inspection/gauge_judgement.h"
#include "register/certificate_records.h"

#include <QJsonDocument>
#include <QObject>

#include <string>
#include <vector>

class QComboBox;
class QLabel;

namespace threadcalc::gui {

class RegisterCall;

// The setup an inspection is judged with: the 不确定度 panel's inputs as typed over what the
// chosen standards give, as the register makes it for a save with --standards. The room's
// temperature goes into a budget that has no temperature of its own. `overridden` receives the
// options of the inputs typed over a standard's value. Without standards, the typed inputs alone.
SetupEntry setupWithStandards(const SetupEntry& typed,
                              const std::vector<threadregister::StandardRecord>& standards,
                              const std::string& roomTemperature,
                              std::vector<std::string>* overridden = nullptr);

// "测量标准 W-0866-01 已于 2026-11-30 到期" for each standard past its due date on `date`
// (YYYY-MM-DD); nothing for a date that is no real date.
QStringList overdueNotices(const std::vector<threadregister::StandardRecord>& standards,
                           const QString& date);

// The two choices and the flag, which the window places in its form; they belong to the window
// once placed.
class ReferenceStandards final : public QObject {
    Q_OBJECT

public:
    explicit ReferenceStandards(QObject* parent = nullptr);

    QComboBox* wireChoice() const { return m_wireChoice; }
    QComboBox* instrumentChoice() const { return m_instrumentChoice; }
    QLabel* noticeLabel() const { return m_notice; }

    // Reads the register's standards anew.
    void refresh();
    bool isReading() const;
    // The run's wire as typed; the wire sets offered are of that nominal size. Empty: none.
    void setWire(const QString& wire);
    // The day the flags are for, the record's date.
    void setDate(const QString& date);

    // The standards chosen, the wire set first.
    std::vector<threadregister::StandardRecord> chosen() const;
    // The ids that the choices offer, without the empty choice.
    QStringList offered(threadregister::StandardKind kind) const;
    // Chooses a standard by its id; an id not offered, or empty, chooses none.
    void choose(threadregister::StandardKind kind, const QString& id);
    // The flags shown, one line each.
    QString notice() const;

signals:
    // The choice changed, or the standards were read.
    void changed();

private:
    void fill();
    void remember() const;
    void showNotice();

    RegisterCall* m_call = nullptr;
    std::vector<threadregister::StandardRecord> m_standards; // in service
    QString m_wire;
    QString m_date;
    QComboBox* m_wireChoice = nullptr;
    QComboBox* m_instrumentChoice = nullptr;
    QLabel* m_notice = nullptr;
    bool m_filling = false;
};

} // namespace threadcalc::gui
