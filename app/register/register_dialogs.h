#pragma once

// What the register window asks before it changes the register: the date and reason of 停用…,
// and the fields of 新增量规…. The register's program checks the answers with the command line's
// own checks and says what is wrong in its own words; the dialogs only gather them.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace threadcalc::gui {

struct RetireAnswer {
    QString date; // YYYY-MM-DD
    QString reason;
};
// The arguments of thread-sheet-register for the retirement of the gauge.
QStringList retireArguments(const QString& id, const RetireAnswer& answer);
using RetireAsker = std::function<std::optional<RetireAnswer>(QWidget*, const QString& id)>;
// The window's own dialog: today's date, and no reason yet.
std::optional<RetireAnswer> askRetirement(QWidget* parent, const QString& id);

struct NewGaugeAnswer {
    QString id;
    QString diameter;
    QString pitch;
    QString grade = QStringLiteral("6");
    QString position = QStringLiteral("H");
    QString kind = QStringLiteral("GO"); // "GO" or "NOT GO"
    QString wire;
    QString interval; // months; empty for the register's default
    QString note;
};
// The arguments of thread-sheet-register for adding the gauge; empty fields are left out.
QStringList addArguments(const NewGaugeAnswer& answer);
// Asked with the fields given before, so that a refused gauge is corrected, not typed again.
using NewGaugeAsker =
    std::function<std::optional<NewGaugeAnswer>(QWidget*, const NewGaugeAnswer& start)>;
std::optional<NewGaugeAnswer> askNewGauge(QWidget* parent, const NewGaugeAnswer& start);

} // namespace threadcalc::gui
