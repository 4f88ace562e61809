#pragma once

// 打印证书…, 保存证书 PDF… and 批准… in the context menu of the 台账 window's history: the
// certificate of the chosen record, read from the register through its program, printed or saved
// as PDF, or approved (register approve) under the name and date the user gives.

#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

#include <functional>
#include <optional>

class QTableWidget;
class QWidget;

namespace threadcalc::gui {

// The certificate numbers of a history answer's records, in its order: each record's
// "certificate_number", or empty text for a record without one.
QStringList certificateNumbersOf(const QJsonDocument& history);

// The role of a history row's first cell that holds the record's certificate number.
inline constexpr int kCertificateNumberRole = Qt::UserRole + 1;

// Who approves a certificate, and on which day (YYYY-MM-DD), as the user gives them.
struct ApprovalEntry {
    QString by;
    QString date;
};
// Asks for the approver's name and the date (today at first) of the certificate numbered
// `number`; nothing when the user cancels.
using ApprovalQuestion =
    std::function<std::optional<ApprovalEntry>(QWidget* parent, const QString& number)>;
std::optional<ApprovalEntry> askForApproval(QWidget* parent, const QString& number);

// Adds the actions to the table's context menu. They act on the number that the current row's
// first cell holds in kCertificateNumberRole, in the register that `registerText` names. An
// approval is checked by the register, whose refusal is shown in its words.
void addCertificateActions(QTableWidget& history, std::function<QString()> registerText,
                           ApprovalQuestion ask = askForApproval);

} // namespace threadcalc::gui
