#pragma once

// The content of a certificate as the register stores it with a saved inspection: built once, at
// the save, from the record, the core's judgement, the lab's identity of that moment and the
// standards used, so that a certificate printed again later shows the same text.

#include "calc/inspection.h"
#include "register/certificate_records.h"
#include "register/records.h"

#include <optional>
#include <string>
#include <vector>

namespace threadregister {

struct CertificateSource {
    const LabSettings* lab = nullptr; // the setting in force; none: the in-house record
    std::optional<std::string> number;
    const GaugeRecord* gauge = nullptr;
    const InspectionRecord* record = nullptr;
    const threadcalc::Inspection* inspection = nullptr;
    const std::vector<StandardRecord>* standards = nullptr;
    // The setup inputs (snake-case names) that the command line gave over a standard's value.
    std::vector<std::string> overridden;
    std::string issued; // YYYY-MM-DD, the day of the save
};

// The content as one JSON text.
std::string certificateContent(const CertificateSource& source);

} // namespace threadregister
