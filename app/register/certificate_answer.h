#pragma once

// The register program's answer to `certificate --number N --format json`:
// {"number": N, "content": <the stored certificate content>, "approval": {"by", "date"} or null}.

#include "report/certificate.h"

#include <QJsonDocument>
#include <QString>

#include <variant>

namespace threadcalc::gui {

// The content of the certificate `number`, with its approval where there is one; or why the
// answer cannot be read, in words.
std::variant<threadreport::CertificateContent, QString> certificateOf(const QJsonDocument& answer,
                                                                      const QString& number);

} // namespace threadcalc::gui
