#include "app/inspection/record_certificate.h"

#include "number_text/number_text.h"

namespace threadcalc::gui {

std::vector<threadreport::CertificateContent> recordCertificates(const RecordPage& record) {
    threadreport::CertificateSource source;
    source.designation = record.designation.toStdString();
    const auto setupText = [&](SetupInput input) -> const std::string& {
        return record.setup[static_cast<std::size_t>(input)];
    };
    // Only the convention and the force name the corrections applied; the judgement holds the
    // rest of the setup.
    source.wire.convention = setupText(SetupInput::WireConvention) == "zero-force"
                                 ? WireConvention::ZeroForce
                                 : WireConvention::Functional;
    source.wire.force = textToNumber(trimBlanks(setupText(SetupInput::Force))).value_or(0.0);
    const RecordFields& f = record.fields;
    const std::string date = f.date.trimmed().toStdString();
    source.fields.calibrationDate = date;
    source.fields.temperature = f.temperature.trimmed().toStdString();
    source.fields.instrument = f.instrument.trimmed().toStdString();
    source.fields.remarks = f.remarks.toStdString();
    source.fields.calibrator = {f.inspector.trimmed().toStdString(), date};
    std::vector<threadreport::CertificateContent> certificates;
    for (Gauge gauge : measuredGauges(record)) {
        const auto& inspection = record.judgement.of(gauge).inspection;
        if (!inspection)
            continue;
        source.fields.gaugeNumber =
            (gauge == Gauge::Go ? f.goNumber : f.notGoNumber).trimmed().toStdString();
        certificates.push_back(threadreport::makeCertificateContent(*inspection, source));
    }
    return certificates;
}

} // namespace threadcalc::gui
