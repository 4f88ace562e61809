#pragma once

// The certificates of the inspection window's record: one for each judged gauge, made by the
// core's builder from the judged gauge, the record's fields and the 不确定度 panel's wire, as the
// register makes them. Printed before the record is saved, each is a draft without a number.

#include "app/inspection/inspection_record.h"
#include "report/certificate.h"

#include <vector>

namespace threadcalc::gui {

std::vector<threadreport::CertificateContent> recordCertificates(const RecordPage& record);

} // namespace threadcalc::gui
