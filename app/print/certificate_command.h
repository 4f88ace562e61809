#pragma once

// thread-calc --certificate NUMBER [--register REGISTER] --output FILE.pdf: the certificate of a
// saved inspection, read from the register through its program as the windows read it, written
// as a PDF without any window. The program sets the offscreen platform itself, so it needs no
// display.

#include <QString>

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace threadcalc::gui {

struct CertificateRequest {
    QString number;
    QString registerText; // empty: the register program's own choice
    QString output;
};

// The request, when the arguments ask for one: nothing when they hold no --certificate, else the
// request or the usage error in words. Options are "--name value" or "--name=value".
std::optional<std::variant<CertificateRequest, std::string>>
certificateRequest(std::span<char* const> arguments);

// Reads the certificate from the register and writes the PDF. An application object must exist.
// Gives the exit status; says what went wrong on standard error.
int writeCertificate(const CertificateRequest& request);

} // namespace threadcalc::gui
