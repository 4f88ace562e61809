#include "app/register/certificate_actions.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "app/print/certificate_document.h"
#include "app/print/pdf_export.h"
#include "app/register/certificate_answer.h"
#include "app/register/register_call.h"

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QTableWidget>

namespace threadcalc::gui {

QStringList certificateNumbersOf(const QJsonDocument& history) {
    QStringList numbers;
    for (const QJsonValue& record : history.object().value(QLatin1String("inspections")).toArray())
        numbers << record.toObject().value(QLatin1String("certificate_number")).toString();
    return numbers;
}

CertificateActions::CertificateActions(QTableWidget& history, std::function<QString()> registerText)
    : QObject(&history), m_history(history), m_registerText(std::move(registerText)),
      m_call(new RegisterCall(this)) {}

void CertificateActions::run(Output output) {
    const QTableWidgetItem* item = m_history.item(m_history.currentRow(), 0);
    const QString number = item ? item->data(kCertificateNumberRole).toString() : QString();
    if (number.isEmpty()) {
        say(qtText(caption::kNoCertificateNumber));
        return;
    }
    m_call->start(
        m_registerText(), {QStringLiteral("certificate"), QStringLiteral("--number=") + number},
        [this, number, output](const RegisterReply& reply) {
            if (reply.status == RegisterReply::Status::Cancelled)
                return;
            if (reply.status != RegisterReply::Status::Answered) {
                say(reply.message);
                return;
            }
            auto content = certificateOf(reply.answer, number);
            if (const QString* why = std::get_if<QString>(&content)) {
                say(*why);
                return;
            }
            deliver(std::get<threadreport::CertificateContent>(std::move(content)), output);
        });
}

void CertificateActions::deliver(threadreport::CertificateContent content, Output output) {
    if (output == Output::Print) {
        printAfterServerCheck(
            *this, m_serverCheck,
            [content = std::move(content)] { return printCertificates({content}); },
            [this](const QString& text) { say(text); });
        return;
    }
    const QString path = m_chooseSaveFile(
        m_history.window(), QDir(defaultSaveFolder()).filePath(certificateFileName(content)));
    if (path.isEmpty())
        return;
    if (const std::optional<QString> failure = saveCertificatePdf({content}, path))
        say(*failure);
}

void CertificateActions::say(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, m_history.window()->windowTitle(), text,
                    QMessageBox::NoButton, m_history.window());
    box.addButton(qtText(caption::kOk), QMessageBox::AcceptRole);
    box.exec();
}

CertificateActions* addCertificateActions(QTableWidget& history,
                                          std::function<QString()> registerText) {
    auto* actions = new CertificateActions(history, std::move(registerText));
    const auto add = [&](const char* name, std::string_view text,
                         CertificateActions::Output output) {
        auto* action = new QAction(qtText(text), &history);
        action->setObjectName(QLatin1String(name));
        QObject::connect(action, &QAction::triggered, actions,
                         [actions, output] { actions->run(output); });
        history.addAction(action);
    };
    add("printCertificateAction", caption::kPrintCertificate, CertificateActions::Output::Print);
    add("saveCertificatePdfAction", caption::kSaveCertificatePdf, CertificateActions::Output::Pdf);
    history.setContextMenuPolicy(Qt::ActionsContextMenu);
    return actions;
}

} // namespace threadcalc::gui
