#pragma once

// How thread-sheet register shows gauges and inspections: aligned text for a person, JSON, or CSV
// in the layout that the import reads back.

#include "register/certificate_records.h"
#include "register/records.h"
#include "register/store.h"

#include <functional>
#include <string>
#include <vector>

namespace threadsheet {

class OutputBuffer;
enum class OutputFormat;

// The rows of a streamed list, handed on one by one by the register as it reads them. A source
// may be read twice: a long aligned table is measured first and written after.
using GaugeSource =
    std::function<void(const std::function<void(const threadregister::GaugeSummary&)>&)>;
using RecordSource =
    std::function<void(const std::function<void(const threadregister::InspectionRecord&)>&)>;
using InspectionSource =
    std::function<void(const std::function<void(const threadregister::GaugeRecord&,
                                                const threadregister::InspectionRecord&,
                                                const threadregister::CertificateRecord*)>&)>;

// Thrown from inside a source when the output can take no more, so that the reading stops.
struct OutputFailed {};

// A list of gauges (list, due) as it is read: a table, a JSON array of gauge objects, or CSV
// rows that carry, after the columns of an export, what the register derives of each gauge
// today (last_inspection, last_verdict, next_due, due, predicted_wear_date).
// An aligned table is measured on `measure` when given: the same gauges in any order, which the
// database gives sooner, read before `gauges` is read to write them. Without it the table's rows
// are read once and held until their widths are known.
void writeGauges(OutputBuffer& out, OutputFormat format, const GaugeSource& gauges,
                 const GaugeSource* measure = nullptr);

// One page of the list, for a window that shows the list a page at a time: in JSON an object
// with the register's name, its number of gauges, how many of them pass the filters, the page's
// offset, the register's threads and the page's gauges; in the other formats the page's gauges
// as writeGauges writes them.
struct GaugePage {
    std::string registerName;
    threadregister::GaugeCounts counts;
    long long offset = 0;
    std::vector<threadregister::Thread> threads;
};
void writeGaugePage(OutputBuffer& out, OutputFormat format, const GaugePage& page,
                    const GaugeSource& gauges, const GaugeSource* measure = nullptr);

// One gauge with its whole history (history), its records written as they are read.
void writeHistory(OutputBuffer& out, OutputFormat format, const threadregister::GaugeSummary& gauge,
                  const RecordSource& records);

// The whole register, written as it is read: in JSON {"gauges": […], "inspections": […]}, else
// CSV with one row per inspection carrying its gauge's columns and its certificate's (its number,
// its stored content and its approval), and one row for each gauge never inspected. `byteOrderMark`
// puts a UTF-8 byte-order mark before a CSV, for spreadsheets that take a file without one as
// another encoding.
void writeExport(OutputBuffer& out, OutputFormat format, bool byteOrderMark,
                 const GaugeSource& gauges, const InspectionSource& inspections,
                 const GaugeSource& neverInspected);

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

// A gauge just added or retired (add, retire).
void appendGauge(std::string& out, OutputFormat format, const threadregister::GaugeSummary& gauge);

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
