#pragma once

// The gauge register on its database: a SQLite file, or a PostgreSQL database shared by several
// stations. Both hold one schema and answer the same queries. Every change is one transaction;
// every value goes into a query as a bound parameter. Inspections and retirements are only ever
// added, and the database's own triggers refuse to change or delete them, or to delete a gauge.

#include "register/certificate_records.h"
#include "register/gauge_sort.h"
#include "register/records.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace soci {
class session;
}

namespace threadregister {

class ImportSource;
class Judge;
class RegisterError;

enum class Backend { Sqlite, Postgresql };

// The schema version this program writes; a register of a later version is refused.
inline constexpr long long kSchemaVersion = 7;

// Where a register lives: a libpq connection URI (postgresql://… or postgres://…) or a file path.
struct Location {
    Backend backend = Backend::Sqlite;
    std::string target; // the path or the URI
    // The default file, whose folder is made (0700) when the register itself is made.
    bool defaultFolder = false;
};

// The location named by --register or THREAD_CALC_REGISTER. A URI that carries a password is
// refused: passwords come from ~/.pgpass or a service file, never from a command line or a
// setting. Throws RegisterError (BadInput, field "register").
Location parseLocation(std::string_view text);

// The default register: $XDG_DATA_HOME/thread-calc/register.sqlite, or
// ~/.local/share/thread-calc/register.sqlite. Throws RegisterError (Database) without a home.
std::string defaultRegisterPath();

// The register to use: the given location (--register), else THREAD_CALC_REGISTER, else the
// default file. Throws RegisterError. Nothing is made here: a reader leaves no trace.
Location configuredLocation(const std::optional<std::string>& given);

struct OpenOptions {
    // How long a SQLite writer waits for another one before it gives up, in milliseconds.
    int busyTimeoutMs = 10000;
    // Whether a missing SQLite file is made (0600) as a new register; a reader that finds none
    // is refused instead.
    bool create = true;
    // Whether the caller only reads. A SQLite file that this process may not write (no write
    // permission, or a read-only file system) is then opened read-only, so that a register on a
    // write-protected medium can still be listed, checked and exported.
    bool readOnly = false;
};

struct NewGauge {
    std::string id;
    Thread thread;
    std::string kind;     // "GO" or "NOT GO"
    std::string wire;     // may be empty, or "auto"
    std::string interval; // months as text; empty for the default
    std::string note;
};

struct NewInspection {
    std::string gaugeId;
    std::string date; // YYYY-MM-DD
    MeasuredAs as = MeasuredAs::ThreeWire;
    std::string readings;
    std::string wire; // empty: the gauge's own wire
    std::string uncertainty;
    std::string inspector;
    std::string temperature;
    std::string instrument;
    std::string note;
    std::optional<long long> supersedes;
    // What the certificate adds: its fields, the reference standards used (by id, their records
    // in force taken), and the measurement setup's texts by SetupInput as given on the command
    // line, which override what the standards give. The setup's temperature is `temperature`
    // above, taken into the budget only where it has an instrument's uncertainty.
    CertificateFields certificate;
    std::vector<std::string> standards;
    std::array<std::optional<std::string>, threadcalc::kSetupInputCount> setup;
};

struct StandardQuery {
    Date today;
    int withinDays = kDefaultWithinDays;
    bool dueOnly = false;    // only standards that are 超期 or 到期
    bool withRetired = true; // retired standards too
};

// One inspection of several saved together: of a gauge in the register, or of a new gauge that
// is added with it.
struct InspectionRequest {
    NewInspection inspection;
    std::optional<NewGauge> newGauge; // the inspection's gaugeId is then ignored
};

// What such a save stored: the gauge (as added, or as the register holds it) and its record.
struct SavedInspection {
    GaugeRecord gauge;
    InspectionRecord record;
};

struct GaugeQuery {
    Date today;
    int withinDays = kDefaultWithinDays;
    std::optional<Status> status; // only gauges of this status
    std::optional<Thread> thread; // only gauges of this thread
    bool dueOnly = false;         // only gauges that are 不合格, 超期 or 到期
    // Only gauges in service that are Overdue, or DueSoon; the due state as the list shows it.
    std::optional<Due> due;
    std::optional<std::string> id; // only this gauge, by the number as add stored it
    // Only gauges whose number, designation or note holds this text, in any case of its Latin
    // letters; empty for all.
    std::string search;
    bool neverInspected = false; // only gauges with no inspection at all
    GaugeSort sort = GaugeSort::Id;
    bool descending = false;
    // The page: the gauges from the offset-th on, at most limit of them (none: all).
    long long offset = 0;
    std::optional<long long> limit;
};

// How many gauges the register holds, and how many of them a query's filters let through
// (its page aside).
struct GaugeCounts {
    long long total = 0;
    long long matching = 0;
};

struct BadRow {
    long line = 0;
    std::string field; // the column, or empty for the row as a whole
    std::string message;
};

struct ImportResult {
    long gauges = 0;      // gauges added
    long inspections = 0; // inspections added
    long retirements = 0;
    long alreadyPresent = 0; // rows whose record the register already holds, skipped
    long badRowCount = 0;
    std::vector<BadRow> badRows; // when no one was told of them as they came
    bool committed = false;      // false: nothing was imported
};

class Register {
public:
    // Opens the register, creating the SQLite file on first use if asked, and brings its schema
    // up to kSchemaVersion. A database that holds tables but no register, and a symbolic link
    // to nothing, are refused: the register never adds its tables to another program's data.
    // Throws RegisterError (Database) with the cause.
    static std::unique_ptr<Register> open(const Location& location,
                                          const OpenOptions& options = {});
    ~Register();
    Register(const Register&) = delete;
    Register& operator=(const Register&) = delete;

    Backend backend() const { return m_backend; }
    long long schemaVersion(); // read as 64 bits: 4294967299 is no version 3

    // Each throws RegisterError: BadInput naming the field, UnknownGauge, Conflict or Database.
    GaugeRecord addGauge(const NewGauge& gauge);
    InspectionRecord addInspection(const NewInspection& inspection);
    // A new gauge with its first inspection, committed together or not at all: every field of
    // both is checked, and the readings judged, before the one transaction. The inspection's
    // gaugeId is ignored (the gauge's number is used) and it cannot supersede a record.
    std::pair<GaugeRecord, InspectionRecord>
    addGaugeWithInspection(const NewGauge& gauge, const NewInspection& inspection);
    // Several inspections (a GO and a NOT GO plug measured together, each with its own number),
    // committed together or not at all: each is checked and judged as the two above check theirs
    // before the one transaction. A refusal of one of several carries its place (item(), from 1).
    std::vector<SavedInspection> addInspections(const std::vector<InspectionRequest>& requests);
    Retirement retire(const std::string& id, const std::string& date, const std::string& reason);

    // The lab's identity: a new setting appended to its history, and the one in force.
    LabSettings setLab(const NewLabSettings& settings);
    std::optional<LabSettings> lab();

    // Reference standards: a standard or its recalibration, a new record each time; its
    // retirement; the latest record of each, by id, with its due state; one by id.
    StandardRecord addStandard(const NewStandard& standard);
    Retirement retireStandard(const std::string& id, const std::string& date,
                              const std::string& reason);
    std::vector<StandardSummary> standards(const StandardQuery& query);
    std::optional<StandardRecord> standard(const std::string& id);

    // The approval of a numbered certificate, added once; the stored certificate.
    Approval approve(const std::string& number, const std::string& by, const std::string& date);
    std::optional<CertificateRecord> certificate(const std::string& number);

    std::optional<GaugeRecord> gauge(const std::string& id);
    std::vector<GaugeSummary> gauges(const GaugeQuery& query);
    // The gauges of the query one by one as the database gives them, filtered, sorted and paged
    // by the database itself, so that no list of them is held. The sort is by the query's column,
    // then by number; a gauge without a value in that column comes last either way. `each` may
    // throw to stop.
    void forEachGauge(const GaugeQuery& query,
                      const std::function<void(const GaugeSummary&)>& each);
    GaugeCounts countGauges(const GaugeQuery& query);
    // Where the gauge stands among those the query lets through, in its order and from 0, its
    // page aside; nothing when the query does not let it through.
    std::optional<long long> positionOf(const GaugeQuery& query, const std::string& id);
    // The threads of the register's gauges, each once, by d, then P, as numbers.
    std::vector<Thread> threads();
    // Every record of the gauge in number order; throws UnknownGauge.
    std::vector<InspectionRecord> history(const std::string& id);
    // The same one by one; throws UnknownGauge before the first.
    void forEachRecord(const std::string& id,
                       const std::function<void(const InspectionRecord&)>& each);
    // Every inspection in number order with its gauge and its certificate (nullptr for none,
    // its number empty where the lab gives none), for an export, one by one.
    void forEachInspection(const std::function<void(const GaugeRecord&, const InspectionRecord&,
                                                    const CertificateRecord*)>& each);
    // Every gauge in id order and every inspection in number order, for an export.
    std::vector<GaugeRecord> allGauges();
    std::vector<InspectionRecord> allInspections();

    // What is wrong with the register: SQLite's integrity check, and on both databases the
    // schema version and the triggers that keep history. Empty when it is sound. Throws
    // RegisterError (Database) when it cannot be read at all.
    std::vector<std::string> check();

    // Lets a station's role work on a PostgreSQL register that this connection's role owns: see
    // stationGrants ("register/schema.h"). Throws RegisterError: BadInput (field
    // "grant-station") on SQLite or for a role the server does not know; Database when the
    // grants fail, such as for a connection that does not own the register.
    void grantStation(const std::string& role);

    // Throws RegisterError (Database) when a trigger of history is missing: a register that
    // cannot guard its history takes no change, and is not ready.
    void refuseWithoutGuards() const;

    // A consistent copy of a SQLite register as a new file (0600), made while others may work on
    // it. Throws RegisterError: BadInput (field "file") when the file exists or the register is
    // on PostgreSQL, whose copies pg_dump makes; Database when the copy fails.
    void backup(const std::string& path);

    // Imports the source's rows as they come, in one transaction: each row is checked against the
    // register and the rows before it, and written in batches. Without skipBad, any bad row
    // imports nothing, and so do the rows the source refused as a whole. Each bad row goes to
    // onBadRow as it is found, in the order of the rows; without onBadRow the result keeps them.
    // Throws RegisterError: FileFailure when the source cannot be read, Database.
    ImportResult importRows(ImportSource& source, bool skipBad,
                            const std::function<void(const BadRow&)>& onBadRow = {});

private:
    Register(Backend backend, std::unique_ptr<soci::session> session);
    void migrate();
    void migrateInTransaction();
    // The checks of a new gauge, with nothing written.
    GaugeRecord checkedGauge(const NewGauge& input) const;
    // The checks of an inspection's own fields; gives its date.
    Date checkedInspectionFields(const NewInspection& input) const;
    // What a certificate is built from beside the record: the gauge, the standards used, the
    // options of the setup inputs the command line gave over theirs, and the core's judgement.
    struct PendingCertificate {
        GaugeRecord gauge;
        std::vector<StandardRecord> standards;
        std::vector<std::string> overridden;
        threadcalc::Inspection inspection;
        threadcalc::WireCertificate wire; // the setup's, for the corrections the content names
    };
    // The record of an inspection of the gauge, judged by the core, not yet numbered.
    InspectionRecord judgedInspection(const NewInspection& input, const Date& date,
                                      const GaugeRecord& gauge, PendingCertificate& pending,
                                      Judge& judge) const;
    // The standards an inspection names, their records in force; refused when one is unknown,
    // retired, or a second of its kind.
    std::vector<StandardRecord> usedStandards(const NewInspection& input);
    // The writes, inside the caller's transaction.
    void insertGauge(const GaugeRecord& gauge);
    void insertInspection(InspectionRecord& record);
    // The lab in force as the writing transaction sees it; refuses a record that uses overdue
    // standards where the lab says so. Called before the record's first write.
    std::optional<LabSettings> labForSave(const InspectionRecord& record);
    // The certificate of a record just inserted: its number where the lab has a prefix, and its
    // content, inside the same transaction.
    void insertCertificate(InspectionRecord& record, const PendingCertificate& pending,
                           const std::optional<LabSettings>& lab);
    // The number the id is taken as: itself, or one that differs only in case or width.
    std::optional<std::string> takenAs(const std::string& id);
    RegisterError taken(const std::string& id);
    // After a failed write: throws the conflict when another station took the number meanwhile.
    void refuseWhenTakenMeanwhile(const RegisterError& error, const std::string& id);
    // What is wrong with the guards of history, as messages: a trigger or function the database
    // lacks, one PostgreSQL has disabled, or one whose definition is not the migrations' own.
    std::vector<std::string> missingGuards();
    std::vector<InspectionRecord> readInspections(const std::string& where,
                                                  const std::string* gaugeId);

    Backend m_backend;
    std::unique_ptr<soci::session> m_session;
    std::vector<std::string> m_missingGuards; // the messages, found when the register was opened
    // Opened only to read: on PostgreSQL its lists then come through a cursor of their own, in a
    // read-only transaction of their own, which a session that writes may not open.
    bool m_readsOnly = false;
};

} // namespace threadregister
