#include "register/schema.h"

#include "calc/inspection.h"
#include "register/register_messages.h"
#include "register/store.h"

#include <algorithm>

namespace threadregister {

namespace {

// Version 1: gauges, their inspections and retirements, and the counter that numbers the
// inspections. Numbers come from the counter inside the writing transaction, so a rolled-back
// change leaves no gap and concurrent writers queue on the counter's row. Dates are YYYY-MM-DD
// texts; day_number (days since 1970-01-01) and smallest_e let the database add up the wear
// trend itself. Texts that came in as numbers (d, P, readings) stay texts, exactly as given.
constexpr std::string_view kTablesV1[] = {
    "CREATE TABLE counters (name TEXT PRIMARY KEY, value BIGINT NOT NULL)",
    "INSERT INTO counters (name, value) VALUES ('inspection', 0)",
    "CREATE TABLE gauges ("
    " id TEXT PRIMARY KEY,"
    " diameter TEXT NOT NULL, pitch TEXT NOT NULL, grade TEXT NOT NULL, position TEXT NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('GO', 'NOT GO')),"
    " wire TEXT NOT NULL,"
    " interval_months INTEGER NOT NULL CHECK (interval_months BETWEEN 1 AND 120),"
    " note TEXT NOT NULL,"
    " recorded_at TEXT NOT NULL)",
    "CREATE TABLE inspections ("
    " number BIGINT PRIMARY KEY,"
    " gauge_id TEXT NOT NULL REFERENCES gauges (id),"
    " date TEXT NOT NULL,"
    " day_number DOUBLE PRECISION NOT NULL,"
    " measured_as TEXT NOT NULL CHECK (measured_as IN ('M', 'pitch')),"
    " readings TEXT NOT NULL,"
    " wire TEXT NOT NULL,"
    " pitch_diameters TEXT NOT NULL,"
    " smallest_e DOUBLE PRECISION NOT NULL,"
    " verdict TEXT NOT NULL,"
    " decision_rule TEXT NOT NULL,"
    " uncertainty TEXT NOT NULL,"
    " limit_max TEXT NOT NULL, limit_min TEXT NOT NULL, limit_wear TEXT NOT NULL,"
    " inspector TEXT NOT NULL, temperature TEXT NOT NULL, instrument TEXT NOT NULL,"
    " note TEXT NOT NULL,"
    " supersedes BIGINT UNIQUE REFERENCES inspections (number),"
    " recorded_at TEXT NOT NULL)",
    "CREATE INDEX inspections_by_gauge ON inspections (gauge_id, date, number)",
    "CREATE TABLE retirements ("
    " gauge_id TEXT PRIMARY KEY REFERENCES gauges (id),"
    " date TEXT NOT NULL,"
    " reason TEXT NOT NULL,"
    " recorded_at TEXT NOT NULL)",
};

// The triggers that keep history: what they guard and the message they refuse with.
struct Guard {
    std::string_view name;
    std::string_view event; // UPDATE, DELETE or TRUNCATE
    std::string_view table;
    std::string_view message;
};

constexpr Guard kGuardsV1[] = {
    {"inspections_kept", "UPDATE", "inspections", messages::kInspectionKept},
    {"inspections_not_deleted", "DELETE", "inspections", messages::kInspectionNotDeleted},
    {"gauges_not_deleted", "DELETE", "gauges", messages::kGaugeNotDeleted},
    {"retirements_kept", "UPDATE", "retirements", messages::kRetirementKept},
    {"retirements_not_deleted", "DELETE", "retirements", messages::kRetirementNotDeleted},
};

// TRUNCATE passes by row triggers in PostgreSQL, so it is refused on its own there.
constexpr Guard kPostgresqlTruncateGuardsV1[] = {
    {"inspections_not_truncated", "TRUNCATE", "inspections", messages::kInspectionNotDeleted},
    {"gauges_not_truncated", "TRUNCATE", "gauges", messages::kGaugeNotDeleted},
    {"retirements_not_truncated", "TRUNCATE", "retirements", messages::kRetirementNotDeleted},
};

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts)
        out += part;
    return out;
}

// The messages hold no quote, so they go into the SQL text as they are.
std::string sqliteTrigger(const Guard& guard) {
    return joined({"CREATE TRIGGER ", guard.name, " BEFORE ", guard.event, " ON ", guard.table,
                   " BEGIN SELECT RAISE(ABORT, '", guard.message, "'); END"});
}

std::string postgresqlTrigger(const Guard& guard) {
    return joined({"CREATE TRIGGER ", guard.name, " BEFORE ", guard.event, " ON ", guard.table,
                   guard.event == "TRUNCATE" ? " FOR EACH STATEMENT" : " FOR EACH ROW",
                   " EXECUTE FUNCTION refuse_change('", guard.message, "')"});
}

constexpr std::string_view kRefuseChangeV1 =
    "CREATE FUNCTION refuse_change() RETURNS trigger LANGUAGE plpgsql AS"
    " $$ BEGIN RAISE EXCEPTION '%', TG_ARGV[0]; END $$";

// Version 2: what the list of gauges shows of each gauge's records, kept up to date by every
// change in the same transaction: its latest record in force (number, date, verdict, limits) and
// the least-squares sums of the wear trend over its records in force. Listing the register then
// reads one row a gauge instead of searching its records. The migration fills it from the records
// already there.
constexpr std::string_view kGaugeStatesV2[] = {
    "CREATE TABLE gauge_states ("
    " gauge_id TEXT PRIMARY KEY REFERENCES gauges (id),"
    " last_number BIGINT, last_date TEXT, last_verdict TEXT,"
    " limit_max TEXT, limit_min TEXT, limit_wear TEXT,"
    " points BIGINT NOT NULL,"
    " sum_x DOUBLE PRECISION NOT NULL, sum_y DOUBLE PRECISION NOT NULL,"
    " sum_xx DOUBLE PRECISION NOT NULL, sum_xy DOUBLE PRECISION NOT NULL)",
    "INSERT INTO gauge_states (gauge_id, points, sum_x, sum_y, sum_xx, sum_xy)"
    " SELECT i.gauge_id, COUNT(*), SUM(i.day_number), SUM(i.smallest_e),"
    " SUM(i.day_number * i.day_number), SUM(i.day_number * i.smallest_e)"
    " FROM inspections i"
    " WHERE NOT EXISTS (SELECT 1 FROM inspections s WHERE s.supersedes = i.number)"
    " GROUP BY i.gauge_id",
    "UPDATE gauge_states SET last_number = (SELECT i.number FROM inspections i"
    " WHERE i.gauge_id = gauge_states.gauge_id"
    " AND NOT EXISTS (SELECT 1 FROM inspections s WHERE s.supersedes = i.number)"
    " ORDER BY i.date DESC, i.number DESC LIMIT 1)",
    "UPDATE gauge_states SET"
    " last_date = (SELECT i.date FROM inspections i WHERE i.number = gauge_states.last_number),"
    " last_verdict = (SELECT i.verdict FROM inspections i"
    " WHERE i.number = gauge_states.last_number),"
    " limit_max = (SELECT i.limit_max FROM inspections i"
    " WHERE i.number = gauge_states.last_number),"
    " limit_min = (SELECT i.limit_min FROM inspections i"
    " WHERE i.number = gauge_states.last_number),"
    " limit_wear = (SELECT i.limit_wear FROM inspections i"
    " WHERE i.number = gauge_states.last_number)",
};

// Version 3: the M limits over the wire that judged M readings, kept with the record as the E
// limits are; empty for pitch-diameter readings and for the records written before.
constexpr std::string_view kThreeWireLimitsV3[] = {
    "ALTER TABLE inspections ADD COLUMN m_limit_max TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE inspections ADD COLUMN m_limit_min TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE inspections ADD COLUMN m_limit_wear TEXT NOT NULL DEFAULT ''",
};

// Version 4: the wear trend is fitted again from a gauge's records in force whenever they change,
// and its date kept, instead of running sums that a wild reading could overflow and a correction
// could cancel. The register fills the new column for every gauge after this migration.
constexpr std::string_view kTrendFromRecordsV4[] = {
    "ALTER TABLE gauge_states DROP COLUMN points",
    "ALTER TABLE gauge_states DROP COLUMN sum_x",
    "ALTER TABLE gauge_states DROP COLUMN sum_y",
    "ALTER TABLE gauge_states DROP COLUMN sum_xx",
    "ALTER TABLE gauge_states DROP COLUMN sum_xy",
    "ALTER TABLE gauge_states ADD COLUMN predicted_wear_date TEXT",
};

// Version 4 also guards what it derives: a gauge's registration is never changed (no program of
// the register changes it), the counter of the record numbers never goes back, and a gauge's
// stored state must be what its records say, whoever writes it, and is never deleted.
constexpr Guard kGuardsV4[] = {
    {"gauges_kept", "UPDATE", "gauges", messages::kGaugeKept},
    {"gauge_states_not_deleted", "DELETE", "gauge_states", messages::kStateNotDeleted},
};
constexpr const char* kCounterGuardV4 = "counters_not_lowered";
constexpr const char* kStateGuardV4 = "gauge_states_true";
// Whether a state's latest record, its date, verdict and limits differ from the records in
// force. `same` is the comparison that takes two NULLs as equal: IS in SQLite, IS NOT DISTINCT
// FROM in PostgreSQL.
std::string stateDiffers(std::string_view same) {
    std::string condition =
        "NOT EXISTS (SELECT 1 FROM (SELECT i.number, i.date, i.verdict, i.limit_max, i.limit_min,"
        " i.limit_wear FROM inspections i WHERE i.gauge_id = NEW.gauge_id AND NOT EXISTS"
        " (SELECT 1 FROM inspections s WHERE s.supersedes = i.number)"
        " ORDER BY i.date DESC, i.number DESC LIMIT 1) l WHERE";
    const std::pair<std::string_view, std::string_view> columns[] = {
        {"number", "last_number"},  {"date", "last_date"},      {"verdict", "last_verdict"},
        {"limit_max", "limit_max"}, {"limit_min", "limit_min"}, {"limit_wear", "limit_wear"}};
    for (const auto& [record, state] : columns) {
        if (record != "number")
            condition += " AND";
        condition += joined({" l.", record, " ", same, " NEW.", state});
    }
    return condition + ")";
}

// Version 5: what is stored is codes, never captions, so that rewording a caption changes no
// record: a record's verdict is its code ("oversize"), its rule the rule's name ("guarded") with
// the rule's U in a column of its own, and a gauge's state keeps its latest verdict's code. The
// code columns take only the known codes and the date columns only dates of the form YYYY-MM-DD
// from kFirstStoredDate to kLastStoredDate; a predicted wear date only the form, since the trend
// may reach far. PostgreSQL adds the checks to its tables; SQLite cannot, so its tables are made
// anew with them and the rows copied over. The triggers on those tables are dropped for the
// conversion and made again as they were.

// The number of characters of a UTF-8 text, as the databases' substr counts them.
std::size_t characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string quoted(std::string_view text) {
    return joined({"'", text, "'"});
}

// 'a', 'b', … of the codes or captions.
template <typename Texts> std::string sqlList(const Texts& texts) {
    std::string list;
    for (std::string_view text : texts) {
        if (!list.empty())
            list += ", ";
        list += quoted(text);
    }
    return list;
}

std::vector<std::string_view> verdictCodes() {
    std::vector<std::string_view> codes;
    for (const threadcalc::Verdict verdict : threadcalc::kVerdicts)
        codes.push_back(threadcalc::verdictCode(verdict));
    return codes;
}

std::vector<std::string_view> verdictCaptions() {
    std::vector<std::string_view> captions;
    for (const threadcalc::Verdict verdict : threadcalc::kVerdicts)
        captions.push_back(threadcalc::verdictText(verdict));
    return captions;
}

// The decision rules that carry a U, with the caption's head that version 4 stored before it.
struct GuardedRule {
    threadcalc::Decision decision;
    std::string_view head; // "保护带判定 U="
};
constexpr GuardedRule kGuardedRules[] = {
    {threadcalc::Decision::Guarded, threadcalc::kGuardedAcceptance},
    {threadcalc::Decision::NonBinary, threadcalc::kNonBinaryAcceptance},
};

// Whether a text column holds a U as the rules write it: 0.0001 to 0.1000, four decimals.
std::string uShape(Backend backend, std::string_view column) {
    return backend == Backend::Sqlite ? joined({column, " GLOB '0.[0-9][0-9][0-9][0-9]'"})
                                      : joined({column, " ~ '^0\\.[0-9]{4}$'"});
}

// Whether a text column holds a date of the form YYYY-MM-DD, with a month and a day that can be.
std::string dateShape(Backend backend, std::string_view column) {
    const std::string digits =
        backend == Backend::Sqlite
            ? joined({column, " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"})
            : joined({column, " ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$'"});
    return joined({digits, " AND substr(", column, ", 6, 2) BETWEEN '01' AND '12' AND substr(",
                   column, ", 9, 2) BETWEEN '01' AND '31'"});
}

// The same, and a date from kFirstStoredDate to kLastStoredDate.
std::string storedDate(Backend backend, std::string_view column) {
    return joined({dateShape(backend, column), " AND ", column, " BETWEEN ",
                   quoted(kFirstStoredDate), " AND ", quoted(kLastStoredDate)});
}

std::string ruleChecks(Backend backend) {
    return joined({"(decision_rule = 'simple' AND decision_u = '') OR (decision_rule IN ('",
                   threadcalc::decisionName(threadcalc::Decision::Guarded), "', '",
                   threadcalc::decisionName(threadcalc::Decision::NonBinary), "') AND ",
                   uShape(backend, "decision_u"), ")"});
}

// The checks of version 5, by table, each a named constraint.
struct Constraint {
    std::string_view table;
    std::string name;
    std::string condition;
};

std::vector<Constraint> constraintsV5(Backend backend) {
    return {
        {"inspections", "inspections_verdict_code",
         joined({"verdict IN (", sqlList(verdictCodes()), ")"})},
        {"inspections", "inspections_rule_code", ruleChecks(backend)},
        {"inspections", "inspections_date", storedDate(backend, "date")},
        {"gauge_states", "gauge_states_verdict_code",
         joined({"last_verdict IS NULL OR last_verdict IN (", sqlList(verdictCodes()), ")"})},
        {"gauge_states", "gauge_states_last_date",
         joined({"last_date IS NULL OR (", storedDate(backend, "last_date"), ")"})},
        {"gauge_states", "gauge_states_predicted_wear_date",
         joined(
             {"predicted_wear_date IS NULL OR (", dateShape(backend, "predicted_wear_date"), ")"})},
        {"retirements", "retirements_date", storedDate(backend, "date")},
    };
}

std::string constraintsOf(const std::vector<Constraint>& constraints, std::string_view table) {
    std::string out;
    for (const Constraint& constraint : constraints) {
        if (constraint.table == table)
            out +=
                joined({", CONSTRAINT ", constraint.name, " CHECK (", constraint.condition, ")"});
    }
    return out;
}

// The tables of version 5 with their checks, under the given names, as SQLite makes them anew.
std::vector<std::string> sqliteTablesV5() {
    const auto table = [](std::string_view name, std::string_view columns,
                          std::string_view checked) {
        return joined({"CREATE TABLE ", name, " (", columns,
                       constraintsOf(constraintsV5(Backend::Sqlite), checked), ")"});
    };
    return {
        table("inspections_v5",
              "number BIGINT PRIMARY KEY,"
              " gauge_id TEXT NOT NULL REFERENCES gauges (id),"
              " date TEXT NOT NULL,"
              " day_number DOUBLE PRECISION NOT NULL,"
              " measured_as TEXT NOT NULL CHECK (measured_as IN ('M', 'pitch')),"
              " readings TEXT NOT NULL,"
              " wire TEXT NOT NULL,"
              " pitch_diameters TEXT NOT NULL,"
              " smallest_e DOUBLE PRECISION NOT NULL,"
              " verdict TEXT NOT NULL,"
              " decision_rule TEXT NOT NULL,"
              " uncertainty TEXT NOT NULL,"
              " limit_max TEXT NOT NULL, limit_min TEXT NOT NULL, limit_wear TEXT NOT NULL,"
              " inspector TEXT NOT NULL, temperature TEXT NOT NULL, instrument TEXT NOT NULL,"
              " note TEXT NOT NULL,"
              " supersedes BIGINT UNIQUE REFERENCES inspections (number),"
              " recorded_at TEXT NOT NULL,"
              " m_limit_max TEXT NOT NULL DEFAULT '',"
              " m_limit_min TEXT NOT NULL DEFAULT '',"
              " m_limit_wear TEXT NOT NULL DEFAULT '',"
              " decision_u TEXT NOT NULL DEFAULT ''",
              "inspections"),
        table("gauge_states_v5",
              "gauge_id TEXT PRIMARY KEY REFERENCES gauges (id),"
              " last_number BIGINT, last_date TEXT, last_verdict TEXT,"
              " limit_max TEXT, limit_min TEXT, limit_wear TEXT,"
              " predicted_wear_date TEXT",
              "gauge_states"),
        table("retirements_v5",
              "gauge_id TEXT PRIMARY KEY REFERENCES gauges (id),"
              " date TEXT NOT NULL,"
              " reason TEXT NOT NULL,"
              " recorded_at TEXT NOT NULL",
              "retirements"),
    };
}

// The columns copied into the tables made anew: the same names in both.
constexpr std::pair<std::string_view, std::string_view> kCopiedV5[] = {
    {"inspections",
     "number, gauge_id, date, day_number, measured_as, readings, wire, pitch_diameters,"
     " smallest_e, verdict, decision_rule, uncertainty, limit_max, limit_min, limit_wear,"
     " inspector, temperature, instrument, note, supersedes, recorded_at, m_limit_max,"
     " m_limit_min, m_limit_wear, decision_u"},
    {"gauge_states", "gauge_id, last_number, last_date, last_verdict, limit_max, limit_min,"
                     " limit_wear, predicted_wear_date"},
    {"retirements", "gauge_id, date, reason, recorded_at"},
};

// The conversion of the captions to codes, in place.
std::vector<std::string> captionsToCodesV5() {
    std::string verdicts = "CASE verdict";
    std::string lastVerdicts = "CASE last_verdict";
    for (const threadcalc::Verdict verdict : threadcalc::kVerdicts) {
        const std::string when = joined({" WHEN ", quoted(threadcalc::verdictText(verdict)),
                                         " THEN ", quoted(threadcalc::verdictCode(verdict))});
        verdicts += when;
        lastVerdicts += when;
    }
    verdicts += " ELSE verdict END";
    lastVerdicts += " ELSE last_verdict END";
    // Both columns are set from the old rule text: a SET sees the row as it was.
    std::string rules =
        joined({"CASE WHEN decision_rule = ", quoted(threadcalc::kSimpleAcceptance), " THEN ",
                quoted(threadcalc::decisionName(threadcalc::Decision::Simple))});
    std::string us = "CASE";
    for (const GuardedRule& rule : kGuardedRules) {
        const std::string matches =
            joined({" WHEN decision_rule LIKE ", quoted(joined({rule.head, "%"}))});
        rules += joined({matches, " THEN ", quoted(threadcalc::decisionName(rule.decision))});
        us += joined({matches, " THEN substr(decision_rule, ",
                      std::to_string(characters(rule.head) + 1), ")"});
    }
    rules += " ELSE decision_rule END";
    us += " ELSE '' END";
    return {
        joined({"UPDATE inspections SET verdict = ", verdicts, ", decision_rule = ", rules,
                ", decision_u = ", us}),
        joined({"UPDATE gauge_states SET last_verdict = ", lastVerdicts}),
    };
}

// What the upgrade cannot take, each the first row that it finds: its key and the value.
std::vector<Blocker> blockersV5(Backend backend) {
    std::string rules = joined({"decision_rule <> ", quoted(threadcalc::kSimpleAcceptance)});
    for (const GuardedRule& rule : kGuardedRules) {
        const std::string u =
            joined({"substr(decision_rule, ", std::to_string(characters(rule.head) + 1), ")"});
        rules += joined({" AND NOT (decision_rule LIKE ", quoted(joined({rule.head, "%"})), " AND ",
                         uShape(backend, u), ")"});
    }
    return {
        {messages::UpgradeField::Verdict,
         joined({"SELECT number, verdict FROM inspections WHERE verdict NOT IN (",
                 sqlList(verdictCaptions()), ") ORDER BY number LIMIT 1"})},
        {messages::UpgradeField::Rule,
         joined({"SELECT number, decision_rule FROM inspections WHERE ", rules,
                 " ORDER BY number LIMIT 1"})},
        {messages::UpgradeField::Date,
         joined({"SELECT number, date FROM inspections WHERE NOT (", storedDate(backend, "date"),
                 ") ORDER BY number LIMIT 1"})},
        {messages::UpgradeField::RetirementDate,
         joined({"SELECT gauge_id, date FROM retirements WHERE NOT (", storedDate(backend, "date"),
                 ") ORDER BY gauge_id LIMIT 1"})},
    };
}

// Version 6: what a calibration certificate needs beside the records. The lab's identity is a
// history of settings, the latest in force, so that every station prints the same and an old
// certificate keeps the identity it was issued under. Reference standards are kept as gauges are:
// a recalibration is a new record of the same standard, never an edit, and a retired standard is
// used no more. Each inspection saved since carries the content of its certificate as it was
// built at the save, with its number when the lab has a prefix (NULL otherwise: the in-house
// record has none); the sequence of a year is a counter row taken inside the writing
// transaction, like the record numbers. An approval is added to a numbered certificate once.
constexpr std::string_view kCertificatesV6[] = {
    "CREATE TABLE lab_settings ("
    " version BIGINT PRIMARY KEY,"
    " name TEXT NOT NULL, address TEXT NOT NULL, prefix TEXT NOT NULL,"
    " refuse_overdue_standards INTEGER NOT NULL CHECK (refuse_overdue_standards IN (0, 1)),"
    " recorded_at TEXT NOT NULL)",
    "CREATE TABLE standards ("
    " record BIGINT PRIMARY KEY,"
    " id TEXT NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('wire', 'instrument')),"
    " nominal TEXT NOT NULL, diameter TEXT NOT NULL, u TEXT NOT NULL, k TEXT NOT NULL,"
    " resolution TEXT NOT NULL,"
    " convention TEXT NOT NULL CHECK (convention IN ('', 'functional', 'zero-force')),"
    " force_n TEXT NOT NULL,"
    " certificate TEXT NOT NULL, calibrated TEXT NOT NULL, due TEXT NOT NULL,"
    " note TEXT NOT NULL,"
    " recorded_at TEXT NOT NULL,"
    " UNIQUE (id, calibrated))",
    "CREATE TABLE standard_retirements ("
    " id TEXT PRIMARY KEY,"
    " date TEXT NOT NULL,"
    " reason TEXT NOT NULL,"
    " recorded_at TEXT NOT NULL)",
    "CREATE TABLE certificates ("
    " inspection_number BIGINT PRIMARY KEY REFERENCES inspections (number),"
    " number TEXT UNIQUE,"
    " customer TEXT NOT NULL, maker TEXT NOT NULL, serial TEXT NOT NULL,"
    " item_condition TEXT NOT NULL, humidity TEXT NOT NULL, checker TEXT NOT NULL,"
    " standards TEXT NOT NULL,"
    " content TEXT NOT NULL,"
    " recorded_at TEXT NOT NULL)",
    "CREATE TABLE approvals ("
    " certificate_number TEXT PRIMARY KEY REFERENCES certificates (number),"
    " approved_by TEXT NOT NULL,"
    " date TEXT NOT NULL,"
    " recorded_at TEXT NOT NULL)",
};

constexpr Guard kGuardsV6[] = {
    {"lab_settings_kept", "UPDATE", "lab_settings", messages::kLabSettingKept},
    {"lab_settings_not_deleted", "DELETE", "lab_settings", messages::kLabSettingKept},
    {"standards_kept", "UPDATE", "standards", messages::kStandardKept},
    {"standards_not_deleted", "DELETE", "standards", messages::kStandardNotDeleted},
    {"standard_retirements_kept", "UPDATE", "standard_retirements", messages::kRetirementKept},
    {"standard_retirements_not_deleted", "DELETE", "standard_retirements",
     messages::kRetirementNotDeleted},
    {"certificates_kept", "UPDATE", "certificates", messages::kCertificateKept},
    {"certificates_not_deleted", "DELETE", "certificates", messages::kCertificateKept},
    {"approvals_kept", "UPDATE", "approvals", messages::kApprovalKept},
    {"approvals_not_deleted", "DELETE", "approvals", messages::kApprovalKept},
};

constexpr Guard kPostgresqlTruncateGuardsV6[] = {
    {"lab_settings_not_truncated", "TRUNCATE", "lab_settings", messages::kLabSettingKept},
    {"standards_not_truncated", "TRUNCATE", "standards", messages::kStandardNotDeleted},
    {"standard_retirements_not_truncated", "TRUNCATE", "standard_retirements",
     messages::kRetirementNotDeleted},
    {"certificates_not_truncated", "TRUNCATE", "certificates", messages::kCertificateKept},
    {"approvals_not_truncated", "TRUNCATE", "approvals", messages::kApprovalKept},
};

// Version 7: the dates of the tables of version 6 checked as those of version 5 are: a standard's
// calibration, its retirement and a certificate's approval are dates from kFirstStoredDate to
// kLastStoredDate; a standard's due date only from kFirstStoredDate on, since it lies ahead and
// is typed as any date of the calendar. SQLite makes those tables anew with the checks, as
// version 5 did.
struct DateCheck {
    std::string_view table;
    std::string_view column;
    std::string_view key; // what names the row in the message of a date the upgrade cannot take
    messages::UpgradeField field;
};
constexpr DateCheck kDateChecksV7[] = {
    {"standards", "calibrated", "id", messages::UpgradeField::StandardCalibrated},
    {"standards", "due", "id", messages::UpgradeField::StandardDue},
    {"standard_retirements", "date", "id", messages::UpgradeField::StandardRetirementDate},
    {"approvals", "date", "certificate_number", messages::UpgradeField::ApprovalDate},
};

// The check of a date of version 7, named after its table and column.
Constraint constraintV7(Backend backend, const DateCheck& check) {
    return {check.table, joined({check.table, "_", check.column}),
            check.field == messages::UpgradeField::StandardDue
                ? joined({dateShape(backend, check.column), " AND ", check.column,
                          " >= ", quoted(kFirstStoredDate)})
                : storedDate(backend, check.column)};
}

std::vector<Constraint> constraintsV7(Backend backend) {
    std::vector<Constraint> constraints;
    for (const DateCheck& check : kDateChecksV7)
        constraints.push_back(constraintV7(backend, check));
    return constraints;
}

// The first row of each table whose date the check would refuse: its key and the date.
std::vector<Blocker> blockersV7(Backend backend) {
    std::vector<Blocker> blockers;
    for (const DateCheck& check : kDateChecksV7)
        blockers.push_back(
            {check.field, joined({"SELECT ", check.key, ", ", check.column, " FROM ", check.table,
                                  " WHERE NOT (", constraintV7(backend, check).condition,
                                  ") ORDER BY ", check.key, " LIMIT 1"})});
    return blockers;
}

// The tables of version 6 that version 7 checks, by their place in kCertificatesV6.
constexpr std::size_t kCheckedV7[] = {1, 2, 4}; // standards, standard_retirements, approvals

// A station's role does not own the tables, so PostgreSQL skips its ANALYZE (with a warning), and
// the import's queries on a table it has grown would be planned by statistics that know nothing
// of the new rows. The register's owner lends the station this one right through a function that
// runs as the owner, analyses the tables an import grows and nothing else, and takes no input. Its
// search path is fixed to the register's schema (temporary tables last), so that no one calling
// it can slip a table of their own under its names; it is made there as the tables' owner, and
// only the owner and the stations granted by register init --grant-station may run it (the
// stations granted before this version get it here, found by their right to add records).
constexpr std::string_view kAnalyzeBodyV7 =
    "BEGIN ANALYZE gauges, inspections, gauge_states, certificates; END";
std::string analyzeFunctionV7() {
    return joined(
        {"DO $$ DECLARE owner_name name; station name; BEGIN"
         " SELECT pg_get_userbyid(relowner) INTO owner_name FROM pg_class"
         " WHERE oid = 'inspections'::regclass;"
         " EXECUTE format('CREATE FUNCTION analyze_register() RETURNS void LANGUAGE plpgsql"
         " SECURITY DEFINER SET search_path = %I, pg_temp AS %L', current_schema(), '",
         kAnalyzeBodyV7,
         "');"
         " EXECUTE format('ALTER FUNCTION analyze_register() OWNER TO %I', owner_name);"
         " REVOKE ALL ON FUNCTION analyze_register() FROM PUBLIC;"
         " FOR station IN SELECT DISTINCT pg_get_userbyid(a.grantee) FROM pg_class c,"
         " aclexplode(c.relacl) a WHERE c.oid = 'inspections'::regclass"
         " AND a.privilege_type = 'INSERT' AND a.grantee <> 0 AND a.grantee <> c.relowner LOOP"
         " EXECUTE format('GRANT EXECUTE ON FUNCTION analyze_register() TO %I', station);"
         " END LOOP; END $$"});
}

constexpr std::string_view kCreateTable = "CREATE TABLE ";

// Version 7 also refuses a gauge's retirement dated before any of its records in force, as the
// register's retire and import do, for whatever else writes to the database.
constexpr const char* kRetirementGuardV7 = "retirements_after_records";
constexpr std::string_view kRetiredBeforeRecordsV7 =
    "EXISTS (SELECT 1 FROM inspections i WHERE i.gauge_id = NEW.gauge_id AND i.date > NEW.date"
    " AND NOT EXISTS (SELECT 1 FROM inspections s WHERE s.supersedes = i.number))";

std::vector<std::string> retirementGuardV7(Backend backend) {
    if (backend == Backend::Sqlite)
        return {
            joined({"CREATE TRIGGER ", kRetirementGuardV7, " BEFORE INSERT ON retirements WHEN ",
                    kRetiredBeforeRecordsV7, " BEGIN SELECT RAISE(ABORT, '",
                    messages::kRetiredBeforeRecords, "'); END"})};
    return {joined({"CREATE FUNCTION retirement_after_records() RETURNS trigger LANGUAGE plpgsql"
                    " AS $$ BEGIN IF ",
                    kRetiredBeforeRecordsV7,
                    " THEN RAISE EXCEPTION '%', TG_ARGV[0]; END IF; RETURN NEW; END $$"}),
            joined({"CREATE TRIGGER ", kRetirementGuardV7,
                    " BEFORE INSERT ON retirements FOR EACH ROW"
                    " EXECUTE FUNCTION retirement_after_records('",
                    messages::kRetiredBeforeRecords, "')"})};
}

Migration seventh(Backend backend) {
    Migration migration{7, {}, blockersV7(backend)};
    auto& statements = migration.statements;
    const std::vector<Constraint> checks = constraintsV7(backend);
    if (backend == Backend::Postgresql) {
        for (const Constraint& constraint : checks)
            statements.push_back(joined({"ALTER TABLE ", constraint.table, " ADD CONSTRAINT ",
                                         constraint.name, " CHECK (", constraint.condition, ")"}));
        statements.push_back(analyzeFunctionV7());
        for (std::string& statement : retirementGuardV7(backend))
            statements.push_back(std::move(statement));
        return migration;
    }
    // Each table made anew under another name with the same columns and the checks, its rows
    // copied, the old one dropped with its triggers, and the triggers made again as they were.
    for (const std::size_t i : kCheckedV7) {
        const std::string_view create = kCertificatesV6[i];
        const std::size_t open = create.find(" (");
        const std::string_view table =
            create.substr(kCreateTable.size(), open - kCreateTable.size());
        const std::string renamed = joined({table, "_v7"});
        statements.push_back(
            joined({kCreateTable, renamed, create.substr(open, create.size() - open - 1),
                    constraintsOf(checks, table), ")"}));
        statements.push_back(joined({"INSERT INTO ", renamed, " SELECT * FROM ", table}));
        statements.push_back(joined({"DROP TABLE ", table}));
        statements.push_back(joined({"ALTER TABLE ", renamed, " RENAME TO ", table}));
        for (const Guard& guard : kGuardsV6)
            if (guard.table == table)
                statements.push_back(sqliteTrigger(guard));
    }
    for (std::string& statement : retirementGuardV7(backend))
        statements.push_back(std::move(statement));
    return migration;
}

} // namespace

namespace {

// The statements that make the trigger of version 4 that holds a gauge's state to its records.
std::vector<std::string> stateTriggers(Backend backend) {
    if (backend == Backend::Sqlite) {
        std::vector<std::string> statements;
        for (std::string_view event : {"UPDATE", "INSERT"})
            statements.push_back(
                joined({"CREATE TRIGGER ", kStateGuardV4, event == "INSERT" ? "_on_insert" : "",
                        " BEFORE ", event, " ON gauge_states WHEN ", stateDiffers("IS"),
                        " BEGIN SELECT RAISE(ABORT, '", messages::kStateFromRecords, "'); END"}));
        return statements;
    }
    return {joined({"CREATE TRIGGER ", kStateGuardV4,
                    " BEFORE INSERT OR UPDATE ON gauge_states"
                    " FOR EACH ROW EXECUTE FUNCTION gauge_state_true('",
                    messages::kStateFromRecords, "')"})};
}

std::string guardTrigger(Backend backend, const Guard& guard) {
    return backend == Backend::Sqlite ? sqliteTrigger(guard) : postgresqlTrigger(guard);
}

bool onTable(const Guard& guard, std::initializer_list<std::string_view> tables) {
    return std::find(tables.begin(), tables.end(), guard.table) != tables.end();
}

Migration fifth(Backend backend) {
    Migration migration{5, {}, blockersV5(backend)};
    auto& statements = migration.statements;
    // SQLite drops the triggers of the tables it makes anew, and with them those whose condition
    // reads those tables; PostgreSQL only those that refuse the conversion's updates.
    const std::initializer_list<std::string_view> rebuilt = {"inspections", "retirements",
                                                             "gauge_states"};
    std::vector<const Guard*> dropped;
    for (const Guard& guard : kGuardsV1)
        if (backend == Backend::Sqlite ? onTable(guard, rebuilt) : guard.name == "inspections_kept")
            dropped.push_back(&guard);
    for (const Guard& guard : kGuardsV4)
        if (backend == Backend::Sqlite && onTable(guard, rebuilt))
            dropped.push_back(&guard);
    for (const Guard* guard : dropped)
        statements.push_back(
            backend == Backend::Sqlite
                ? joined({"DROP TRIGGER IF EXISTS ", guard->name})
                : joined({"DROP TRIGGER IF EXISTS ", guard->name, " ON ", guard->table}));
    if (backend == Backend::Sqlite) {
        statements.push_back(joined({"DROP TRIGGER IF EXISTS ", kStateGuardV4}));
        statements.push_back(joined({"DROP TRIGGER IF EXISTS ", kStateGuardV4, "_on_insert"}));
    } else {
        statements.push_back(
            joined({"DROP TRIGGER IF EXISTS ", kStateGuardV4, " ON gauge_states"}));
    }

    statements.emplace_back(
        "ALTER TABLE inspections ADD COLUMN decision_u TEXT NOT NULL DEFAULT ''");
    for (std::string& statement : captionsToCodesV5())
        statements.push_back(std::move(statement));

    if (backend == Backend::Sqlite) {
        const std::vector<std::string> tables = sqliteTablesV5();
        for (std::size_t i = 0; i < tables.size(); ++i) {
            const auto& [name, columns] = kCopiedV5[i];
            statements.push_back(tables[i]);
            statements.push_back(joined(
                {"INSERT INTO ", name, "_v5 (", columns, ") SELECT ", columns, " FROM ", name}));
            statements.push_back(joined({"DROP TABLE ", name}));
            statements.push_back(joined({"ALTER TABLE ", name, "_v5 RENAME TO ", name}));
        }
        statements.emplace_back(kTablesV1[4]); // the index of the records by gauge
    } else {
        for (const Constraint& constraint : constraintsV5(backend))
            statements.push_back(joined({"ALTER TABLE ", constraint.table, " ADD CONSTRAINT ",
                                         constraint.name, " CHECK (", constraint.condition, ")"}));
    }

    for (const Guard* guard : dropped)
        statements.push_back(guardTrigger(backend, *guard));
    for (std::string& statement : stateTriggers(backend))
        statements.push_back(std::move(statement));
    return migration;
}

} // namespace

std::vector<std::string> stationGrants(std::string_view role, std::string_view schema) {
    const std::string to = joined({" TO ", role});
    return {
        joined({"GRANT USAGE ON SCHEMA ", schema, to}),
        joined({"GRANT SELECT ON schema_version, counters, gauges, inspections, retirements,"
                " gauge_states, lab_settings, standards, standard_retirements, certificates,"
                " approvals",
                to}),
        joined({"GRANT INSERT ON gauges, inspections, retirements, gauge_states, lab_settings,"
                " standards, standard_retirements, certificates, approvals",
                to}),
        // The counters of the certificates' numbers are rows added for each new year.
        joined({"GRANT INSERT, UPDATE (value) ON counters", to}),
        joined({"GRANT UPDATE (last_number, last_date, last_verdict, limit_max, limit_min,"
                " limit_wear, predicted_wear_date) ON gauge_states",
                to}),
        // The statistics of the tables an import grows, refreshed as their owner.
        joined({"GRANT EXECUTE ON FUNCTION analyze_register()", to}),
    };
}

std::vector<Migration> migrations(Backend backend) {
    Migration first{1, {std::begin(kTablesV1), std::end(kTablesV1)}, {}};
    if (backend == Backend::Sqlite) {
        for (const Guard& guard : kGuardsV1)
            first.statements.push_back(sqliteTrigger(guard));
    } else {
        first.statements.emplace_back(kRefuseChangeV1);
        for (const Guard& guard : kGuardsV1)
            first.statements.push_back(postgresqlTrigger(guard));
        for (const Guard& guard : kPostgresqlTruncateGuardsV1)
            first.statements.push_back(postgresqlTrigger(guard));
    }
    Migration second{2, {std::begin(kGaugeStatesV2), std::end(kGaugeStatesV2)}, {}};
    Migration third{3, {std::begin(kThreeWireLimitsV3), std::end(kThreeWireLimitsV3)}, {}};
    Migration fourth{4, {std::begin(kTrendFromRecordsV4), std::end(kTrendFromRecordsV4)}, {}};
    for (const Guard& guard : kGuardsV4)
        fourth.statements.push_back(guardTrigger(backend, guard));
    if (backend == Backend::Sqlite) {
        fourth.statements.push_back(joined({"CREATE TRIGGER ", kCounterGuardV4,
                                            " BEFORE UPDATE ON counters WHEN NEW.value <"
                                            " OLD.value BEGIN SELECT RAISE(ABORT, '",
                                            messages::kCounterNotLowered, "'); END"}));
    } else {
        fourth.statements.push_back(joined(
            {"CREATE FUNCTION counter_not_lowered() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
             " IF NEW.value < OLD.value THEN RAISE EXCEPTION '%', TG_ARGV[0]; END IF;"
             " RETURN NEW; END $$"}));
        fourth.statements.push_back(joined({"CREATE TRIGGER ", kCounterGuardV4,
                                            " BEFORE UPDATE ON counters FOR EACH ROW"
                                            " EXECUTE FUNCTION counter_not_lowered('",
                                            messages::kCounterNotLowered, "')"}));
        fourth.statements.push_back(
            joined({"CREATE FUNCTION gauge_state_true() RETURNS trigger LANGUAGE plpgsql AS $$"
                    " BEGIN IF ",
                    stateDiffers("IS NOT DISTINCT FROM"),
                    " THEN RAISE EXCEPTION '%', TG_ARGV[0];"
                    " END IF; RETURN NEW; END $$"}));
    }
    for (std::string& statement : stateTriggers(backend))
        fourth.statements.push_back(std::move(statement));
    Migration sixth{6, {std::begin(kCertificatesV6), std::end(kCertificatesV6)}, {}};
    for (const Guard& guard : kGuardsV6)
        sixth.statements.push_back(backend == Backend::Sqlite ? sqliteTrigger(guard)
                                                              : postgresqlTrigger(guard));
    if (backend == Backend::Postgresql) {
        for (const Guard& guard : kPostgresqlTruncateGuardsV6)
            sixth.statements.push_back(postgresqlTrigger(guard));
    }
    return {first, second, third, fourth, fifth(backend), sixth, seventh(backend)};
}

namespace {

constexpr std::string_view kCreateTrigger = "CREATE TRIGGER ";
constexpr std::string_view kCreateFunction = "CREATE FUNCTION ";

} // namespace

std::vector<GuardTrigger> guardTriggers(Backend backend) {
    // A later migration that makes a trigger again (after a table was made anew) makes it as it
    // stands today: the last statement of each name is the one a register holds.
    std::vector<GuardTrigger> triggers;
    for (const Migration& migration : migrations(backend)) {
        for (const std::string& statement : migration.statements) {
            if (!statement.starts_with(kCreateTrigger))
                continue;
            const std::size_t end = statement.find(' ', kCreateTrigger.size());
            std::string name = statement.substr(kCreateTrigger.size(), end - kCreateTrigger.size());
            const auto known = std::ranges::find(triggers, name, &GuardTrigger::name);
            if (known == triggers.end())
                triggers.push_back({std::move(name), statement});
            else
                known->definition = statement;
        }
    }
    return triggers;
}

std::vector<GuardFunction> guardFunctions(Backend backend) {
    std::vector<GuardFunction> functions;
    if (backend == Backend::Sqlite)
        return functions;
    // The triggers' functions, each made once with its body between dollar quotes.
    for (const Migration& migration : migrations(backend)) {
        for (const std::string& statement : migration.statements) {
            if (!statement.starts_with(kCreateFunction))
                continue;
            const std::size_t open = statement.find("$$");
            const std::size_t close = statement.rfind("$$");
            functions.push_back({statement.substr(kCreateFunction.size(),
                                                  statement.find('(') - kCreateFunction.size()),
                                 statement.substr(open + 2, close - open - 2), false});
        }
    }
    functions.push_back({"analyze_register", std::string(kAnalyzeBodyV7), true});
    return functions;
}

} // namespace threadregister
