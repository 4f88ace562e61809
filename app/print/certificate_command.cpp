/*
 * Turns the program's arguments into a request for one certificate and carries it out without a
 * window. certificateRequest parses the options into a CertificateRequest; writeCertificate asks
 * the register for that number, waits in a local event loop for the callback, converts the answer
 * with certificateOf and hands the content to saveCertificatePdf. A step of the second part that
 * fails writes its message to standard error and returns at once with an exit status.
 */
#include "app/print/certificate_command.h"

#include "app/common/qt_text.h"
#include "app/print/certificate_captions.h"
#include "app/print/certificate_document.h"
#include "app/register/certificate_answer.h"
#include "app/register/register_call.h"
#include "calc/exit_status.h"

#include <QEventLoop>

#include <cstdio>
#include <string_view>

namespace threadcalc::gui {

namespace text = certificate_caption;

namespace {

// The pattern must contain "%1", since replace throws std::out_of_range at npos. Only the first
// one is filled, and a "%1" inside the value stays as typed.
std::string filled(std::string_view pattern, std::string_view value) {
    std::string out(pattern);
    out.replace(out.find("%1"), 2, value);
    return out;
}

void sayError(const QString& message) {
    const QByteArray line = QByteArrayLiteral("thread-calc: ") + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
}

} // namespace

std::optional<std::variant<CertificateRequest, std::string>>
certificateRequest(std::span<char* const> arguments) {
    bool asked = false;
    CertificateRequest request;
    struct Option {
        std::string_view name;
        QString CertificateRequest::*value;
    };
    constexpr Option kOptions[] = {{"--certificate", &CertificateRequest::number},
                                   {"--register", &CertificateRequest::registerText},
                                   {"--output", &CertificateRequest::output}};
    // Keeps the first problem while the loop goes on, because a later --certificate decides
    // whether it counts: "--foo" alone gives nullopt, "--foo --certificate=7" gives the message
    // about --foo.
    std::optional<std::string> problem;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string_view argument(arguments[i]);
        // Splits at the first '=', so "--output=a=b.pdf" has the value "a=b.pdf"; without one,
        // npos makes the whole argument the name.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const Option* option = nullptr;
        for (const Option& candidate : kOptions) {
            if (candidate.name == name)
                option = &candidate;
        }
        if (!option) {
            if (!problem)
                problem = filled(text::kUnknownOption, argument);
            continue;
        }
        // Set before the value is looked for, so that a bare --certificate at the end gives a
        // usage error rather than nullopt.
        asked = asked || option->name == "--certificate";
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            if (!problem)
                problem = filled(text::kOptionNeedsValue, name);
            continue;
        }
        if (value.empty() && !problem)
            problem = filled(text::kOptionNeedsValue, name);
        request.*(option->value) =
            QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    }
    if (!asked)
        return std::nullopt;
    if (problem)
        return *problem;
    if (request.output.isEmpty())
        return std::string(text::kCertificateNeedsOutput);
    return request;
}

int writeCertificate(const CertificateRequest& request) {
    RegisterCall call;
    QEventLoop loop;
    RegisterReply reply;
    call.start(request.registerText,
               {QStringLiteral("certificate"), QStringLiteral("--number=") + request.number},
               [&](const RegisterReply& answer) {
                   reply = answer;
                   loop.quit();
               });
    // If the callback has already run inside start, its quit came before exec and had no effect,
    // so exec would wait for ever.
    if (call.isRunning())
        loop.exec();
    if (reply.status != RegisterReply::Status::Answered) {
        sayError(reply.option.isEmpty() ? reply.message
                                        : reply.option + qtText(text::kColon) + reply.message);
        // The register's own status where it gave one: 1 for a number it does not hold, 4 for a
        // register it cannot read.
        return reply.exitStatus > 0 && reply.exitStatus < 10 ? reply.exitStatus : kIoFailure;
    }
    const auto content = certificateOf(reply.answer, request.number);
    if (const QString* why = std::get_if<QString>(&content)) {
        sayError(*why);
        return kIoFailure;
    }
    if (const auto failure = saveCertificatePdf(
            {std::get<threadreport::CertificateContent>(content)}, request.output)) {
        sayError(*failure);
        return kIoFailure;
    }
    return kCompleted;
}

} // namespace threadcalc::gui
