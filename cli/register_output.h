#pragma once

// How thread-sheet register shows gauges and inspections: aligned text for a person, JSON, or CSV
// in the layout that the import reads back.

#include "register/records.h"
#include "register/store.h"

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

// Inspections saved together (inspect … --and …), in the order given: a JSON array of their
// records, CSV rows under one header, or each record's text after a blank line.
void appendInspections(std::string& out, OutputFormat format,
                       const std::vector<threadregister::SavedInspection>& saved);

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

} // namespace threadsheet
