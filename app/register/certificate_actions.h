#pragma once

// 打印证书… and 保存证书 PDF… in the context menu of the 台账 window's history: the certificate
// of the chosen record, read from the register through its program, printed or saved as PDF.

#include "app/print/pdf_export.h"
#include "report/certificate.h"

#include <QJsonDocument>
#include <QObject>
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

class RegisterCall;
class PrintServerCheck;

// The two actions and what they share: the register call that reads a certificate, the print's
// server check and where the PDF goes. A child of the history table.
class CertificateActions final : public QObject {
    Q_OBJECT

public:
    CertificateActions(QTableWidget& history, std::function<QString()> registerText);

    enum class Output { Print, Pdf };
    // Reads the certificate of the current row and prints it or saves it.
    void run(Output output);
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSaveFile = std::move(chooser); }

private:
    void deliver(threadreport::CertificateContent content, Output output);
    void say(const QString& text);

    QTableWidget& m_history;
    std::function<QString()> m_registerText;
    RegisterCall* m_call;
    PrintServerCheck* m_serverCheck = nullptr;
    SaveFileChooser m_chooseSaveFile = chooseSaveFile;
};

// Adds the two actions to the table's context menu. They act on the number that the current
// row's first cell holds in kCertificateNumberRole, in the register that `registerText` names.
CertificateActions* addCertificateActions(QTableWidget& history,
                                          std::function<QString()> registerText);

} // namespace threadcalc::gui
