#pragma once

// The records the register writes, each kind assembled and inserted in one place: a gauge from
// its input, an inspection from its input and the core's judgement, and the rows of gauges,
// inspections, retirements and gauge states. A single change and the import both go through
// these, so that what is stored for a record never depends on which of them wrote it. Private to
// the register's own files.

#include "register/import.h"
#include "register/judge.h"
#include "register/records.h"
#include "register/store.h"
#include "register/write_transaction.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace threadregister {

// A gauge from its input, every field checked except that its thread calculates, which
// Judge::checkedLimits checks. A wire of "auto" is the wire chosen for the pitch. Throws
// RegisterError (BadInput) naming the field.
GaugeRecord gaugeFromInput(const NewGauge& input);

// The wire of an inspection's M readings: its own, else the usual one (the gauge's, or the
// nominal size of the wire standard it used), a wire of "auto" being the wire chosen for the
// pitch; empty for pitch diameters.
std::string inspectionWire(const NewInspection& input, const GaugeRecord& gauge,
                           std::string_view usualWire);

// The record of an inspection of the gauge over that wire, its fields already checked, judged by
// the core (under the setup where one is given) and not yet numbered; the core's whole judgement
// goes to `inspection` where asked. Throws like Judge::judge.
InspectionRecord judgedRecord(const NewInspection& input, const Date& date,
                              const GaugeRecord& gauge, std::string wire, Judge& judge,
                              const threadcalc::MeasurementSetup* setup = nullptr,
                              threadcalc::Inspection* inspection = nullptr);

// The cells of the derived columns of an import row, in the order of kDerivedColumnNames: the
// judgement an export carries beside a record's readings.
using CarriedJudgement = std::array<std::string_view, kDerivedColumnNames.size()>;

// Keeps the judgement a row carries for a record that judgedRecord judged over its nominal wire,
// after checking it by the core: the E limits are the gauge's; each reading has one E, the
// record's own for pitch diameters; for M readings some one wire gives every E and the M limits
// (threadcalc::threeWireLimitsFor), and the E moved from the nominal ones no further than a
// certified wire and wires certified at zero force can move them (threadcalc::setupShiftOfE);
// and the verdict is the core's for the readings against those limits under the rule and its U
// (threadcalc::verdictAgainst). The record then holds exactly that judgement. Throws
// RegisterError (BadInput) naming the derived column.
void keepCarriedJudgement(InspectionRecord& record, const CarriedJudgement& carried,
                          const GaugeRecord& gauge, Judge& judge);

// The code stored for an inspection's verdict, in its row and in its gauge's state.
std::string storedVerdict(const InspectionRecord& record);

// Rows of a table, inserted a batch at a time inside the caller's transaction: add each, then
// flush what is left.
class GaugeRows {
public:
    explicit GaugeRows(soci::session& session);
    void add(const GaugeRecord& gauge, const std::string& recordedAt);
    void flush() { m_rows.flush(); }

private:
    BatchInsert m_rows;
};

// The record must be numbered.
class InspectionRows {
public:
    explicit InspectionRows(soci::session& session);
    void add(const InspectionRecord& record, const std::string& recordedAt);
    void flush() { m_rows.flush(); }

private:
    BatchInsert m_rows;
};

class RetirementRows {
public:
    explicit RetirementRows(soci::session& session);
    void add(const std::string& gaugeId, const Retirement& retirement,
             const std::string& recordedAt);
    void flush() { m_rows.flush(); }

private:
    BatchInsert m_rows;
};

// What a gauge's state is made of, of one of its records in force.
struct StateRecord {
    long long number = 0;
    std::string date;
    std::string verdict; // its code, as stored
    threadcalc::LimitTexts limits;
    double dayNumber = 0;
    double smallestE = 0;
};

// A record's part in its gauge's state.
StateRecord stateRecordOf(const InspectionRecord& record);

// The stored state of gauges (register/schema.cpp, versions 2 and 4): each gauge's latest record
// in force, the last by date and then by number, and the date its wear trend through its records
// in force reaches the wear limit. One row a gauge, upserted a batch at a time.
class GaugeStateRows {
public:
    explicit GaugeStateRows(soci::session& session);
    // The records in force of one gauge, whole and in any order; a gauge without any is left as
    // it is.
    void add(const std::string& gaugeId, const std::vector<StateRecord>& inForce);
    void flush() { m_rows.flush(); }

private:
    BatchInsert m_rows;
};

// Brings the stored state of the gauges up to date after new records, from their records in force
// as the database holds them: one query and one upsert for each hundred gauges. Runs inside the
// writing transaction of the records.
void updateGaugeStates(soci::session& session, const std::vector<std::string>& gaugeIds);

} // namespace threadregister
