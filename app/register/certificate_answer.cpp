/*
 * Checks the answer step by step and returns at the first part that does not fit, naming that part
 * in the message. The number comes first, then the stored content, then the approval. The last two
 * steps overwrite fields of the content with what the answer holds beside it, so the outer values
 * win over the stored ones.
 */
#include "app/register/certificate_answer.h"

#include "app/common/qt_text.h"
#include "app/print/certificate_captions.h"

#include <QJsonObject>

namespace threadcalc::gui {

namespace text = certificate_caption;

std::variant<threadreport::CertificateContent, QString> certificateOf(const QJsonDocument& answer,
                                                                      const QString& number) {
    const auto unreadable = [&](const QString& why) {
        return qtText(text::kCertificateAnswerUnreadable).arg(number, why);
    };
    const QJsonObject object = answer.object();
    const QJsonValue given = object.value(QStringLiteral("number"));
    // object() of an answer that is no object is empty, so the lines above can run before this
    // test.
    if (!answer.isObject() || !given.isString())
        return unreadable(QStringLiteral("number"));
    // A well-formed answer about another certificate is refused too, with both numbers in the
    // message; otherwise the wrong certificate could be printed.
    if (given.toString() != number)
        return qtText(text::kCertificateAnswerOtherNumber).arg(number, given.toString());
    const QJsonValue stored = object.value(QStringLiteral("content"));
    if (!stored.isObject())
        return unreadable(QStringLiteral("content"));
    // The reader takes JSON as text, so the nested object is written out again for it.
    auto read = threadreport::fromJson(
        QJsonDocument(stored.toObject()).toJson(QJsonDocument::Compact).toStdString());
    if (auto* why = std::get_if<std::string>(&read))
        return unreadable(QString::fromStdString(*why));
    auto& content = std::get<threadreport::CertificateContent>(read);
    // The stored content is that of the save; the approval is appended later, by its own record.
    const QJsonValue approval = object.value(QStringLiteral("approval"));
    // Three cases: an object is an approval, null or a missing key is none, and anything else,
    // such as true, makes the answer unreadable.
    if (approval.isObject()) {
        const QJsonObject by = approval.toObject();
        // Half an approval, a name without a date for example, refuses the whole certificate
        // instead of showing it as not approved.
        if (!by.value(QStringLiteral("by")).isString() ||
            !by.value(QStringLiteral("date")).isString())
            return unreadable(QStringLiteral("approval"));
        content.approval = threadreport::CertificateSignature{
            by.value(QStringLiteral("by")).toString().toStdString(),
            by.value(QStringLiteral("date")).toString().toStdString()};
    } else if (!approval.isNull() && !approval.isUndefined()) {
        return unreadable(QStringLiteral("approval"));
    } else {
        // Clears an approval that the stored content may carry, so that none is shown which the
        // register does not give.
        content.approval.reset();
    }
    // The number the register keeps is the certificate's, whatever the content was saved with.
    content.number = number.toStdString();
    // The name refers into the local variant, so this copies the content into the result.
    return content;
}

} // namespace threadcalc::gui
