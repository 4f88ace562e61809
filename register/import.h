#pragma once

// The columns of a register file, as the export writes them and the import reads them. One row
// per inspection carries its gauge's columns; a gauge never inspected has one row of its own.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace threadregister {

// The gauge's columns. id, diameter, pitch, grade, position and gauge must be present.
inline constexpr std::array<std::string_view, 12> kGaugeColumnNames = {
    "id",   "diameter", "pitch",      "grade",  "position",     "gauge",
    "wire", "interval", "gauge_note", "status", "retired_date", "retired_reason"};

// The inspection's columns; a row with all of them empty adds the gauge only. number names the
// record within the file, so that supersedes can refer to it; the register numbers it anew.
inline constexpr std::array<std::string_view, 11> kInspectionColumnNames = {
    "number",    "date",        "m",          "pitch_diameter", "inspection_wire", "uncertainty",
    "inspector", "temperature", "instrument", "note",           "supersedes"};

// An inspection's certificate, which the export writes after the derived columns: its number
// (empty where the lab gives none), its stored content as JSON text, exactly, and its approval.
// The import stores them with the record; a file without these columns has no certificates.
inline constexpr std::array<std::string_view, 4> kCertificateColumnNames = {
    "certificate_number", "certificate", "approved_by", "approved_on"};

// What the export adds for a reader and the import works out again itself.
// decision_u is the U of the rule, which an export's rule code does not hold.
inline constexpr std::array<std::string_view, 10> kDerivedColumnNames = {
    "verdict",   "decision_rule", "decision_u",  "pitch_diameters", "limit_max",
    "limit_min", "limit_wear",    "m_limit_max", "m_limit_min",     "m_limit_wear"};

// The codes of a row's status and verdict, which list, due, history and inspect add to their CSV
// beside the captions; the import takes and ignores them, as it does the derived columns.
inline constexpr std::array<std::string_view, 2> kCodeColumnNames = {"status_code", "verdict_code"};

// What the CSV of list and due adds after those: each gauge's state on the day, then the codes of
// its status, its latest verdict and its due state, which the import leaves to the register to
// work out again.
inline constexpr std::array<std::string_view, 8> kStateColumnNames = {
    "last_inspection",     "last_verdict", "next_due",          "due",
    "predicted_wear_date", "status_code",  "last_verdict_code", "due_code"};

// Throws RegisterError (BadInput, field "header") for a header with an unknown or a repeated
// column, or without one of the required columns.
void checkImportHeader(const std::vector<std::string_view>& names);

// One row of an import file: the line it starts on and its cells, in the order of the header's
// columns.
struct ImportRow {
    long line = 0;
    std::vector<std::string> cells;
    // Why the reader refused the row as a whole (a bad layout, a wrong number of cells); empty
    // for a row that was read.
    std::string refusal;
};

// Where an import's rows come from, one at a time, so that no file, however large, is held whole.
class ImportSource {
public:
    virtual ~ImportSource() = default;
    // The columns of the rows, as checkImportHeader accepted them.
    virtual const std::vector<std::string>& header() const = 0;
    // Reads the next row into `row`; false at the end. Throws RegisterError (FileFailure) when
    // the input cannot be read.
    virtual bool next(ImportRow& row) = 0;
};

} // namespace threadregister
