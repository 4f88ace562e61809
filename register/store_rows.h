#pragma once

// What the parts of the register share: turning a driver's failure into a RegisterError with a
// Chinese cause, and reading the columns of result rows. Private to the register's own files.

#include "register/error.h"
#include "register/records.h"

#include <soci/soci.h>

#include <optional>
#include <string>
#include <string_view>

namespace threadregister {

// Throws RegisterError (Database): what failed, with the engine's cause in brackets.
[[noreturn]] void databaseFailure(std::string_view what, std::string_view cause);

// Runs a piece of database work and turns any failure of the driver into a RegisterError with
// its cause. RegisterErrors of the work itself pass unchanged.
template <typename Work> auto guarded(std::string_view what, Work&& work) {
    try {
        return work();
    } catch (const RegisterError&) {
        throw;
    } catch (const soci::soci_error& error) {
        databaseFailure(what, error.get_error_message());
    } catch (const std::exception& error) {
        databaseFailure(what, error.what());
    }
}

// A column of a result row as text, whatever type the database gave it; nothing for NULL.
std::optional<std::string> textAt(const soci::row& row, std::size_t i);
std::string stringAt(const soci::row& row, std::size_t i);
double doubleAt(const soci::row& row, std::size_t i);
std::optional<long long> integerAt(const soci::row& row, std::size_t i);

// A gauge with its retirement: the columns of kGaugeColumns, read from column `first` on.
extern const char* const kGaugeColumns;
GaugeRecord gaugeAt(const soci::row& row, std::size_t first = 0);

// An inspection with the number of the record that supersedes it and its certificate's fields:
// kInspectionColumns, over inspections i, the superseding s and the certificates c.
extern const char* const kInspectionColumns;
// The tables kInspectionColumns reads: "FROM inspections i" and its joins.
extern const char* const kInspectionTables;
InspectionRecord inspectionAt(const soci::row& row);

// Throws BadInput on the field when a retirement of the gauge on the date would come before one
// of its records in force: no gauge holds an inspection made after it was retired.
void refuseRetirementBeforeRecords(soci::session& session, const std::string& id,
                                   const std::string& date, std::string_view field);

} // namespace threadregister
