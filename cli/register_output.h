#pragma once

// How thread-sheet register shows gauges and inspections: aligned text for a person, JSON, or CSV
// in the layout that the import reads back.

#include "register/certificate_records.h"
#include "register/records.h"

#include <string>
#include <vector>

namespace threadsheet {

enum class OutputFormat;

// A list of gauges (list, due): a table, a JSON array of gauge objects, or CSV rows.
void appendGauges(std::string& out, OutputFormat format,
                  const std::vector<threadregister::GaugeSummary>& gauges);

// One inspection as stored (inspect): its record with its verdict.
void appendInspection(std::string& out, OutputFormat format,
                      const threadregister::GaugeRecord& gauge,
                      const threadregister::InspectionRecord& inspection);

// One gauge with its whole history (history).
void appendHistory(std::string& out, OutputFormat format, const threadregister::GaugeSummary& gauge,
                   const std::vector<threadregister::InspectionRecord>& inspections);

// A gauge just added or retired (add, retire).
void appendGauge(std::string& out, OutputFormat format, const threadregister::GaugeSummary& gauge);

// The whole register: JSON {"gauges": […], "inspections": […]}, or CSV with one row per
// inspection carrying its gauge's columns and one row for each gauge never inspected. Text is
// the CSV too.
void appendExport(std::string& out, OutputFormat format,
                  const std::vector<threadregister::GaugeSummary>& gauges,
                  const std::vector<threadregister::InspectionRecord>& inspections);

// The lab's setting in force (lab set, lab show); none: the in-house record.
void appendLab(std::string& out, OutputFormat format,
               const std::optional<threadregister::LabSettings>& lab);

// Reference standards (standard add, list, retire): a table, a JSON array, or CSV.
void appendStandards(std::string& out, OutputFormat format,
                     const std::vector<threadregister::StandardSummary>& standards);

// due: the gauges, then the standards, each with its kind (gauge or standard).
void appendDue(std::string& out, OutputFormat format,
               const std::vector<threadregister::GaugeSummary>& gauges,
               const std::vector<threadregister::StandardSummary>& standards);

// A certificate with its stored content and approval: JSON {"number", "content", "approval"}.
void appendCertificate(std::string& out, OutputFormat format,
                       const threadregister::CertificateRecord& certificate);

// An approval just added.
void appendApproval(std::string& out, OutputFormat format, const std::string& number,
                    const threadregister::Approval& approval);

} // namespace threadsheet
