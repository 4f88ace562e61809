/*
 * Turns a choice in the history table's context menu into a call of the register's program and a
 * visible result. The certificate number is read from the current row when the action is
 * triggered, so a missing number ends the work with a message before any call. The reply arrives
 * in a callback: a cancelled one ends silently, a failed one is shown in its own words. A
 * certificate that is read goes on through certificateOf() to deliver(), which prints it or saves
 * it as PDF. An approval goes through the same call with other arguments and ends in a message
 * that repeats what the register stored.
 */
#include "app/register/certificate_actions.h"

#include "app/common/qt_text.h"
#include "app/common/today.h"
#include "app/common/window_captions.h"
#include "app/print/certificate_document.h"
#include "app/print/pdf_export.h"
#include "app/register/certificate_answer.h"
#include "app/register/register_call.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>

namespace threadcalc::gui {

// A record without a number still adds an entry, so entry i belongs to record i: three records
// with the second lacking one give three texts, the middle one empty. Leaving it out would shift
// the later numbers onto the wrong rows.
QStringList certificateNumbersOf(const QJsonDocument& history) {
    QStringList numbers;
    for (const QJsonValue& record : history.object().value(QLatin1String("inspections")).toArray())
        numbers << record.toObject().value(QLatin1String("certificate_number")).toString();
    return numbers;
}

// The table is the parent, so this object is deleted with it and the reference m_history does not
// outlive the table. The call is a child of this object in turn.
CertificateActions::CertificateActions(QTableWidget& history, std::function<QString()> registerText)
    : QObject(&history), m_history(history), m_registerText(std::move(registerText)),
      m_call(new RegisterCall(this)) {}

// Without a current row, currentRow() is -1 and item() gives null, which is treated like a cell
// that holds no number. The message is shown here, so callers just return on empty text.
QString CertificateActions::currentNumber() {
    const QTableWidgetItem* item = m_history.item(m_history.currentRow(), 0);
    const QString number = item ? item->data(kCertificateNumberRole).toString() : QString();
    if (number.isEmpty())
        say(qtText(caption::kNoCertificateNumber));
    return number;
}

// Runs modally and returns the two texts as typed, unchecked; nullopt means that nothing was
// confirmed.
std::optional<ApprovalEntry> askForApproval(QWidget* parent, const QString& number) {
    QDialog dialog(parent);
    dialog.setWindowTitle(qtText(caption::kApproveTitle).arg(number));
    auto* form = new QFormLayout(&dialog);
    // Created without a parent: addRow() below hands the fields to the dialog's layout, and the
    // dialog on the stack deletes them when it goes.
    auto* by = new QLineEdit;
    by->setObjectName(qtText(caption::kApprover));
    by->setAccessibleName(qtText(caption::kApprover));
    by->setMaxLength(200);
    auto* date = new QLineEdit(todayText());
    date->setObjectName(qtText(caption::kApprovalDate));
    date->setAccessibleName(qtText(caption::kApprovalDate));
    form->addRow(qtText(caption::kApprover), by);
    form->addRow(qtText(caption::kApprovalDate), date);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(qtText(caption::kApprove), QDialogButtonBox::AcceptRole);
    buttons->addButton(qtText(caption::kCancel), QDialogButtonBox::RejectRole);
    // The button box only emits signals; without these two connections neither button would close
    // the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Escape and closing the window end here too, as both reject the dialog.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ApprovalEntry{by->text(), date->text()};
}

void CertificateActions::approve() {
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    // The number was read before the dialog opened, and that same text goes into the call and the
    // final message, whatever row is current by then.
    const std::optional<ApprovalEntry> entry = m_askApproval(m_history.window(), number);
    if (!entry)
        return;
    // The register checks the name and the date, and that the certificate is approved once.
    QStringList arguments{QStringLiteral("approve"), QStringLiteral("--certificate=") + number,
                          QStringLiteral("--by=") + entry->by};
    // An emptied date field leaves the argument out instead of passing an empty date. A date of
    // blanks counts as empty.
    if (!entry->date.trimmed().isEmpty())
        arguments << QStringLiteral("--date=") + entry->date.trimmed();
    m_call->start(m_registerText(), arguments, [this, number](const RegisterReply& reply) {
        if (reply.status == RegisterReply::Status::Cancelled)
            return;
        if (reply.status != RegisterReply::Status::Answered) {
            say(reply.message);
            return;
        }
        // The name and the date in the message come from the answer, not from the entry, so the
        // user sees what was recorded.
        const QJsonObject approval =
            reply.answer.object().value(QLatin1String("approval")).toObject();
        // One arg() with three texts replaces the places in a single pass. Chained calls would
        // also replace a "%2" that happened to stand in the number or the name.
        say(qtText(caption::kApprovedCertificate)
                .arg(number, approval.value(QLatin1String("by")).toString(),
                     approval.value(QLatin1String("date")).toString()));
    });
}

void CertificateActions::run(Output output) {
    const QString number = currentNumber();
    if (number.isEmpty())
        return;
    // The output is captured by value, since the reply comes after run() has returned.
    m_call->start(
        m_registerText(), {QStringLiteral("certificate"), QStringLiteral("--number=") + number},
        [this, number, output](const RegisterReply& reply) {
            if (reply.status == RegisterReply::Status::Cancelled)
                return;
            if (reply.status != RegisterReply::Status::Answered) {
                say(reply.message);
                return;
            }
            // Holds either the content or the reason it cannot be read, so the text is tested for
            // first; the std::get below relies on that.
            auto content = certificateOf(reply.answer, number);
            if (const QString* why = std::get_if<QString>(&content)) {
                say(*why);
                return;
            }
            deliver(std::get<threadreport::CertificateContent>(std::move(content)), output);
        });
}

// Takes the content by value, because printing moves it into a lambda that has to own it. Printing
// returns early; what follows is for the PDF alone.
void CertificateActions::deliver(threadreport::CertificateContent content, Output output) {
    if (output == Output::Print) {
        printAfterServerCheck(
            *this, m_serverCheck,
            [content = std::move(content)] { return printCertificates({content}); },
            [this](const QString& text) { say(text); });
        return;
    }
    // The chooser is a member that setSaveFileChooser() can replace. It is offered a full path
    // made of the default folder and a name derived from the content, and empty text from it means
    // that nothing is saved.
    const QString path = m_chooseSaveFile(
        m_history.window(), QDir(defaultSaveFolder()).filePath(certificateFileName(content)));
    if (path.isEmpty())
        return;
    // The return value is the failure, so a successful save shows nothing.
    if (const std::optional<QString> failure = saveCertificatePdf({content}, path))
        say(*failure);
}

// Blocks until the box is closed. The button is added by hand so that it carries the program's own
// caption instead of Qt's standard one.
void CertificateActions::say(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, m_history.window()->windowTitle(), text,
                    QMessageBox::NoButton, m_history.window());
    box.addButton(qtText(caption::kOk), QMessageBox::AcceptRole);
    box.exec();
}

CertificateActions* addCertificateActions(QTableWidget& history,
                                          std::function<QString()> registerText) {
    auto* actions = new CertificateActions(history, std::move(registerText));
    // Captures by reference, which is fine as it is called only within this function. The inner
    // lambda lives as long as the action and therefore copies the pointer and the output.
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
    auto* approve = new QAction(qtText(caption::kApproveCertificate), &history);
    approve->setObjectName(QStringLiteral("approveCertificateAction"));
    QObject::connect(approve, &QAction::triggered, actions, [actions] { actions->approve(); });
    history.addAction(approve);
    // With this policy the table shows its own actions as the context menu, in the order they were
    // added. Without it they would belong to the table but not appear on a right click.
    history.setContextMenuPolicy(Qt::ActionsContextMenu);
    return actions;
}

} // namespace threadcalc::gui
