#pragma once

// 打印证书… and 保存证书 PDF… in the context menu of the 台账 window's history: the certificate
// of the chosen record, read from the register through its program, printed or saved as PDF.

#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>

#include <functional>

class QTableWidget;

namespace threadcalc::gui {

// The certificate numbers of a history answer's records, in its order: each record's
// "certificate_number", or empty text for a record without one.
QStringList certificateNumbersOf(const QJsonDocument& history);

// The role of a history row's first cell that holds the record's certificate number.
inline constexpr int kCertificateNumberRole = Qt::UserRole + 1;

// Adds the two actions to the table's context menu. They act on the number that the current
// row's first cell holds in kCertificateNumberRole, in the register that `registerText` names.
void addCertificateActions(QTableWidget& history, std::function<QString()> registerText);

} // namespace threadcalc::gui
