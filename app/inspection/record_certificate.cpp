/*
 * Turns one inspection record into the contents of its certificates, one for each measured gauge
 * that has an inspection. A single source is filled first with what the gauges share: designation,
 * wire settings, names, date, standards and notes. The loop at the end then changes only the gauge
 * number in that source before handing it, with the gauge's own inspection, to the builder.
 */
#include "app/inspection/record_certificate.h"

#include "app/inspection/reference_standards.h"
#include "number_text/number_text.h"
#include "register/register_messages.h"

namespace threadcalc::gui {

std::vector<threadreport::CertificateContent> recordCertificates(const RecordPage& record) {
    threadreport::CertificateSource source;
    source.designation = record.designation.toStdString();
    // The setup as the window judged it: the panel's inputs over what the standards give.
    std::vector<std::string> overridden;
    // This call also fills `overridden`, so it has to come before the notes are written; without
    // standards the list stays empty and no note is added.
    const SetupEntry setup =
        setupWithStandards(record.setup, record.standards,
                           record.fields.temperature.trimmed().toStdString(), &overridden);
    const auto setupText = [&](SetupInput input) -> const std::string& {
        return setup[static_cast<std::size_t>(input)];
    };
    // Only the convention and the force name the corrections applied; the judgement holds the
    // rest of the setup.
    source.wire.convention = conventionFromName(setupText(SetupInput::WireConvention))
                                 .value_or(WireConvention::Functional);
    // A force that is blank or no number counts as 0.0, just as an unknown convention falls back
    // to Functional, so neither stops a certificate from being made.
    source.wire.force = textToNumber(trimBlanks(setupText(SetupInput::Force))).value_or(0.0);
    const RecordFields& f = record.fields;
    const std::string date = f.date.trimmed().toStdString();
    source.fields.calibrationDate = date;
    source.fields.temperature = f.temperature.trimmed().toStdString();
    source.fields.instrument = f.instrument.trimmed().toStdString();
    // The remarks keep their outer blanks and line breaks; the other texts taken from `f` are
    // trimmed.
    source.fields.remarks = f.remarks.toStdString();
    source.fields.calibrator = {f.inspector.trimmed().toStdString(), date};
    source.fields.customer = f.customer.trimmed().toStdString();
    source.fields.maker = f.maker.trimmed().toStdString();
    source.fields.serial = f.serial.trimmed().toStdString();
    source.fields.condition = f.condition.trimmed().toStdString();
    source.fields.humidity = f.humidity.trimmed().toStdString();
    // The checker signs on the issue date, which for a draft is the calibration date.
    if (!f.checker.trimmed().isEmpty())
        source.fields.checker = {f.checker.trimmed().toStdString(), date};
    for (const threadregister::StandardRecord& standard : record.standards)
        source.standards.push_back(threadregister::certificateStandardOf(standard));
    for (const std::string& option : overridden)
        source.notes.push_back(threadregister::messages::overriddenInput(option));
    std::vector<threadreport::CertificateContent> certificates;
    for (Gauge gauge : measuredGauges(record)) {
        // A measured gauge can still lack an inspection; it is passed over, so the result may be
        // shorter than the list of measured gauges, or empty.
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
