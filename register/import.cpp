// The import: rows of a register file checked one at a time against the register and the rows
// before them, and written in batches inside one transaction, so that a file of any size is never
// held whole and stays all-or-nothing.

#include "register/import.h"

#include "register/checks.h"
#include "register/error.h"
#include "register/judge.h"
#include "register/record_rows.h"
#include "register/register_messages.h"
#include "register/schema.h"
#include "register/store.h"
#include "register/store_rows.h"
#include "register/write_transaction.h"
#include "report/certificate.h"

#include <soci/soci.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace threadregister {

namespace {

// The other known columns may be missing from the header; Cells then reads them as empty text, the
// same as an empty cell.
constexpr std::string_view kRequired[] = {"id", "diameter", "pitch", "grade", "position", "gauge"};

bool known(std::string_view name) {
    const auto in = [&](const auto& list) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    return in(kGaugeColumnNames) || in(kInspectionColumnNames) || in(kCertificateColumnNames) ||
           in(kDerivedColumnNames) || in(kCodeColumnNames) || in(kStateColumnNames);
}

// The columns the import reads, numbered: the gauge's, the inspection's, its certificate's, then
// the judgement the export derived.
constexpr std::size_t kFirstCertificateColumn =
    kGaugeColumnNames.size() + kInspectionColumnNames.size();
constexpr std::size_t kFirstDerivedColumn =
    kFirstCertificateColumn + kCertificateColumnNames.size();
constexpr std::size_t kColumns = kFirstDerivedColumn + kDerivedColumnNames.size();

consteval std::size_t column(std::string_view name) {
    for (std::size_t i = 0; i < kGaugeColumnNames.size(); ++i)
        if (kGaugeColumnNames[i] == name)
            return i;
    for (std::size_t i = 0; i < kInspectionColumnNames.size(); ++i)
        if (kInspectionColumnNames[i] == name)
            return kGaugeColumnNames.size() + i;
    for (std::size_t i = 0; i < kCertificateColumnNames.size(); ++i)
        if (kCertificateColumnNames[i] == name)
            return kFirstCertificateColumn + i;
    for (std::size_t i = 0; i < kDerivedColumnNames.size(); ++i)
        if (kDerivedColumnNames[i] == name)
            return kFirstDerivedColumn + i;
    // Never a constant: a misspelt column does not compile.
    throw "no such column";
}

struct NamedColumn {
    std::string_view name;
    std::size_t column;
};

// The texts that must be valid text of the register, whatever else they must be.
constexpr NamedColumn kCheckedTexts[] = {
    {"diameter", column("diameter")},
    {"pitch", column("pitch")},
    {"grade", column("grade")},
    {"position", column("position")},
    {"wire", column("wire")},
    {"gauge_note", column("gauge_note")},
    {"retired_reason", column("retired_reason")},
    {"inspector", column("inspector")},
    {"instrument", column("instrument")},
    {"note", column("note")},
    {"m", column("m")},
    {"pitch_diameter", column("pitch_diameter")},
    {"inspection_wire", column("inspection_wire")},
    {"uncertainty", column("uncertainty")},
    {"temperature", column("temperature")},
    {"certificate_number", column("certificate_number")},
    {"approved_by", column("approved_by")},
};

// The columns that only an inspection may fill.
constexpr NamedColumn kInspectionOnly[] = {
    {"uncertainty", column("uncertainty")},
    {"inspector", column("inspector")},
    {"temperature", column("temperature")},
    {"instrument", column("instrument")},
    {"note", column("note")},
    {"supersedes", column("supersedes")},
    {"number", column("number")},
    {"certificate_number", column("certificate_number")},
    {"certificate", column("certificate")},
    {"approved_by", column("approved_by")},
    {"approved_on", column("approved_on")},
};

// Where each column is in the file's rows; -1 for a column the file lacks.
using Positions = std::array<int, kColumns>;

Positions positionsOf(const std::vector<std::string>& header) {
    Positions positions;
    positions.fill(-1);
    for (std::size_t i = 0; i < header.size(); ++i) {
        const auto place = [&](const auto& names, std::size_t first) {
            for (std::size_t n = 0; n < names.size(); ++n)
                if (names[n] == header[i])
                    positions[first + n] = static_cast<int>(i);
        };
        place(kGaugeColumnNames, 0);
        place(kInspectionColumnNames, kGaugeColumnNames.size());
        place(kCertificateColumnNames, kFirstCertificateColumn);
        place(kDerivedColumnNames, kFirstDerivedColumn);
    }
    return positions;
}

// A row's cells by column number.
class Cells {
public:
    Cells(const Positions& positions, const ImportRow& row) : m_positions(positions), m_row(row) {}
    const std::string& operator[](std::size_t column) const {
        const int at = m_positions[column];
        if (at < 0 || static_cast<std::size_t>(at) >= m_row.cells.size())
            return empty();
        return m_row.cells[static_cast<std::size_t>(at)];
    }

private:
    static const std::string& empty() {
        static const std::string none;
        return none;
    }
    const Positions& m_positions;
    const ImportRow& m_row;
};

// The same inspection as far as its file row can tell: the register numbers it anew.
bool sameInspection(const InspectionRecord& a, const InspectionRecord& b) {
    return a.date == b.date && a.as == b.as && a.readings == b.readings && a.wire == b.wire &&
           a.uncertainty == b.uncertainty && a.inspector == b.inspector &&
           a.temperature == b.temperature && a.instrument == b.instrument && a.note == b.note;
}

// Compares what two rows must agree on. The id is left out because both sides were found by it,
// and the retirement because importRows compares it separately, under rules of its own.
bool sameGauge(const GaugeRecord& a, const GaugeRecord& b) {
    return a.thread == b.thread && a.kind == b.kind && a.wire == b.wire &&
           a.intervalMonths == b.intervalMonths && a.note == b.note;
}

// A set of 64-bit hashes in one flat table, eight bytes a slot: the file numbers met so far, so
// that a repeated number is noticed without keeping every number's text.
class HashSet {
public:
    bool contains(std::uint64_t hash) const {
        if (m_slots.empty())
            return false;
        hash = hash == 0 ? 1 : hash;
        for (std::size_t i = hash & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i] == hash)
                return true;
            if (m_slots[i] == 0)
                return false;
        }
    }
    void insert(std::uint64_t hash) {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        hash = hash == 0 ? 1 : hash;
        std::size_t i = hash & (m_slots.size() - 1);
        while (m_slots[i] != 0 && m_slots[i] != hash)
            i = (i + 1) & (m_slots.size() - 1);
        if (m_slots[i] == 0)
            ++m_count;
        m_slots[i] = hash;
    }

private:
    void grow() {
        std::vector<std::uint64_t> old(std::max<std::size_t>(1024, 2 * m_slots.size()), 0);
        old.swap(m_slots);
        m_count = 0;
        for (std::uint64_t hash : old)
            if (hash != 0)
                insert(hash);
    }
    std::vector<std::uint64_t> m_slots; // 0: empty; a hash of 0 is kept as 1
    std::size_t m_count = 0;
};

std::uint64_t hashOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

// What the import knows of a gauge number: the register's gauges from the start, and each gauge
// a row adds.
struct KnownGauge {
    std::uint64_t keyHash = 0; // of its idKey
    const char* idText = nullptr;
    long line = 0;                  // the first row that named it; 0 before one did
    std::int32_t recordsBatch = -1; // the last batch that wrote records of it
    std::uint32_t idLength = 0;
    bool inRegister = false; // held by the register before the import
    std::string_view id() const { return {idText, idLength}; }
};

// The gauge numbers the import knows, found by their idKey, in about fifty bytes a gauge: a file
// of a million new gauges needs no more than some tens of megabytes to tell them apart. Entries
// never move, so that a pointer to one stays good.
class GaugeIndex {
public:
    // The entry of exactly this number; nullptr when there is none.
    KnownGauge* find(std::string_view id, std::string_view key) {
        KnownGauge* found = nullptr;
        probe(hashOf(key), [&](KnownGauge& entry) {
            if (entry.id() == id)
                found = &entry;
            return found != nullptr;
        });
        return found;
    }
    // The first number known with the same key (one that differs only in case or width).
    const KnownGauge* similar(std::string_view key) {
        const KnownGauge* found = nullptr;
        probe(hashOf(key), [&](KnownGauge& entry) {
            if (idKey(entry.id()) == key)
                found = &entry;
            return found != nullptr;
        });
        return found;
    }
    KnownGauge& add(std::string_view id, std::string_view key) {
        if (2 * (m_entries.size() + 1) > m_slots.size())
            grow();
        KnownGauge& entry = m_entries.emplace_back();
        entry.keyHash = hashOf(key);
        entry.idText = stored(id);
        entry.idLength = static_cast<std::uint32_t>(id.size());
        place(static_cast<std::uint32_t>(m_entries.size()));
        return entry;
    }

private:
    template <typename Visit> void probe(std::uint64_t hash, Visit&& visit) {
        if (m_slots.empty())
            return;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask; m_slots[i] != 0; i = (i + 1) & mask) {
            KnownGauge& entry = m_entries[m_slots[i] - 1];
            if (entry.keyHash == hash && visit(entry))
                return;
        }
    }
    void place(std::uint32_t slot) {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = m_entries[slot - 1].keyHash & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
    void grow() {
        m_slots.assign(std::max<std::size_t>(1024, 2 * m_slots.size()), 0);
        for (std::uint32_t slot = 1; slot <= m_entries.size(); ++slot)
            place(slot);
    }
    // The numbers' texts, in blocks that never move.
    const char* stored(std::string_view id) {
        constexpr std::size_t kBlock = 64 * 1024;
        if (m_blocks.empty() || m_used + id.size() > m_blockSize) {
            m_blockSize = std::max(kBlock, id.size());
            m_blocks.push_back(std::make_unique<char[]>(m_blockSize));
            m_used = 0;
        }
        char* text = m_blocks.back().get() + m_used;
        std::copy(id.begin(), id.end(), text);
        m_used += id.size();
        return text;
    }

    std::deque<KnownGauge> m_entries;
    std::vector<std::uint32_t> m_slots; // entry number + 1; 0 for an empty slot
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockSize = 0;
    std::size_t m_used = 0;
};

// A row's certificate, checked, to be stored with its record.
struct ImportedCertificate {
    std::optional<std::string> number;
    CertificateFields fields;
    std::string standards; // the standards' numbers, a line each
    std::string content;   // as the file gives it
    std::optional<Approval> approval;
};

// The file number of a row waiting in the batch, whose register number is taken when the batch is
// written.
struct FileNumber {
    std::string text;
    std::size_t pending = 0; // the row's place in the batch
};

// A certificate's results are those of its record: the readings with their E, the limits, the
// rule with its U, and the verdict.
void checkCertificateResults(const threadreport::CertificateContent& content,
                             const InspectionRecord& record) {
    const auto differs = [](std::string_view what) {
        throw RegisterError(ErrorKind::BadInput, messages::certificateDiffersFromRecord(what),
                            "certificate");
    };
    const threadreport::CertificateResults& results = content.results;
    bool sameReadings = results.as == record.as &&
                        results.readings.size() == record.readings.size() &&
                        record.pitchDiameters.size() == record.readings.size();
    for (std::size_t i = 0; sameReadings && i < results.readings.size(); ++i)
        sameReadings = results.readings[i].reading == record.readings[i] &&
                       results.readings[i].pitchDiameter == record.pitchDiameters[i];
    if (!sameReadings)
        differs(messages::kCertificateReadings);
    if (results.limits != record.limits)
        differs(messages::kCertificateLimits);
    if (record.as == MeasuredAs::ThreeWire &&
        results.mLimits.value_or(threadcalc::LimitTexts{}) != record.threeWireLimits)
        differs(messages::kCertificateMLimits);
    if (content.decision.rule != record.rule.decision)
        differs(messages::kCertificateRule);
    // Under a guard the certificate states the rule's U; under simple acceptance it may state the
    // U of a budget, which the record does not keep.
    if (record.rule.guarded() && results.U != ruleUncertaintyText(record.rule))
        differs(messages::kCertificateU);
    if (content.decision.verdict != record.verdict)
        differs(messages::kCertificateVerdict);
}

class Importer {
public:
    Importer(soci::session& session, Backend backend, const std::vector<std::string>& header,
             const std::function<void(const BadRow&)>& onBadRow);
    void take(const ImportRow& row);
    // Writes what is left; the result, whose bad rows decide whether to commit.
    ImportResult finish();

private:
    // A row's gauge, checked against the register and the rows before.
    struct PlacedGauge {
        GaugeRecord gauge;
        std::string key;                         // its idKey
        KnownGauge* known = nullptr;             // none for a gauge the row adds
        std::optional<Retirement> retirement;    // the row's
        std::optional<Retirement> retiredBefore; // the register's
    };
    // A row's inspection, checked: a record to add, or the number of the register's record that
    // it repeats; neither for a row of a gauge alone.
    struct RowInspection {
        std::optional<InspectionRecord> record;
        std::optional<long long> keptNumber;
        std::string fileNumber;
        std::optional<ImportedCertificate> certificate;
    };
    void takeRow(const ImportRow& row);
    PlacedGauge placedGauge(const Cells& cells);
    RowInspection checkedInspection(const Cells& cells, const PlacedGauge& placed);
    // The register's record that the record repeats, correcting the same record (or none).
    std::optional<long long> keptNumberOf(const InspectionRecord& record,
                                          const std::optional<long long>& corrected);
    // Throws unless the record of that number is the gauge's and corrected by none yet.
    void checkCorrected(long long number, const std::string& fileNumber,
                        const std::string& gaugeId);
    // The row's certificate, if it has one, checked against its record, the register and the
    // rows before; `kept` is the register's record that the row repeats.
    std::optional<ImportedCertificate> checkedCertificate(const Cells& cells,
                                                          const InspectionRecord& record,
                                                          std::optional<long long> kept);
    std::optional<Retirement> retirementOf(const Cells& cells) const;
    void checkRetirement(const GaugeRecord& gauge, const std::optional<Retirement>& retirement,
                         const std::optional<Retirement>& before) const;
    // The gauge as the register or an earlier row stored it, with the register's retirement.
    GaugeRecord storedGauge(const std::string& id);
    void remember(const GaugeRecord& gauge);
    // The register's own records of a gauge, from before the import.
    const std::vector<InspectionRecord>& keptRecords(const std::string& id);
    // The register's number of the record that a row numbered so in the file stands for.
    std::optional<long long> numberOfFileRecord(const std::string& fileNumber);
    void flush();
    void writeCertificates();
    void writeStates(const std::vector<KnownGauge*>& owners);
    void bad(long line, std::string field, std::string message);

    // Rows of inspections written together, and the gauges' states written after them.
    static constexpr std::size_t kBatchRows = 1000;
    // Gauges whose registration is at hand without a query, and gauges of the register whose
    // records are: the rows of a gauge mostly come together.
    static constexpr std::size_t kRememberedGauges = 4096;
    static constexpr std::size_t kKeptGauges = 64;

    soci::session& m_session;
    Backend m_backend;
    const std::function<void(const BadRow&)>& m_onBadRow;
    Positions m_positions;
    bool m_numbered;
    ImportResult m_result;
    Judge m_judge;
    std::string m_now;
    long long m_before = 0; // the register's records are numbered up to this

    GaugeIndex m_gauges;
    std::unordered_map<std::string, GaugeRecord> m_remembered;
    std::unordered_map<std::string, std::vector<InspectionRecord>> m_kept; // from before
    std::map<std::string, std::pair<Retirement, long>> m_retirements; // new ones, with their line

    GaugeRows m_gaugeRows;
    InspectionRows m_inspectionRows;
    GaugeStateRows m_stateRows;
    std::optional<BatchInsert> m_numberRows;
    std::vector<InspectionRecord> m_pending; // the batch, not yet numbered
    std::vector<KnownGauge*> m_pendingOwners;
    std::vector<FileNumber> m_pendingNumbers;
    // The certificates of the batch, by their record's place in it.
    std::vector<std::pair<std::size_t, ImportedCertificate>> m_pendingCertificates;
    // The certificate numbers of the rows taken, with their line.
    std::unordered_map<std::string, long> m_certificateNumbers;
    HashSet m_fileNumbers;
    std::int32_t m_batch = 0;
    long long m_written = 0; // inspections
    long long m_analyzeAt = kBatchRows;
};

Importer::Importer(soci::session& session, Backend backend, const std::vector<std::string>& header,
                   const std::function<void(const BadRow&)>& onBadRow)
    : m_session(session), m_backend(backend), m_onBadRow(onBadRow),
      m_positions(positionsOf(header)), m_numbered(m_positions[column("number")] >= 0),
      m_now(nowText()), m_gaugeRows(session), m_inspectionRows(session), m_stateRows(session) {
    m_session << "SELECT COALESCE(MAX(number), 0) FROM inspections", soci::into(m_before);
    // The numbers taken, in the register by idKey; the rows' new ones join them.
    soci::rowset<soci::row> ids = (m_session.prepare << "SELECT id FROM gauges");
    for (const soci::row& row : ids) {
        std::string id = stringAt(row, 0);
        // An old register may hold numbers that differ only in case or width: each is known.
        KnownGauge& entry = m_gauges.add(id, idKey(id));
        entry.inRegister = true;
    }
    if (m_numbered) {
        // The file's numbers, which supersedes refers to, in a table of this connection alone
        // that goes with the transaction.
        m_session << "CREATE TEMP TABLE import_numbers (file_number TEXT PRIMARY KEY,"
                     " number BIGINT NOT NULL)";
        m_numberRows.emplace(m_session, "INSERT INTO import_numbers (file_number, number)", 2);
    }
    m_pending.reserve(kBatchRows);
}

void Importer::bad(long line, std::string field, std::string message) {
    BadRow row{line, std::move(field), std::move(message)};
    ++m_result.badRowCount;
    if (m_onBadRow)
        m_onBadRow(row);
    else
        m_result.badRows.push_back(std::move(row));
}

void Importer::take(const ImportRow& row) {
    try {
        if (!row.refusal.empty())
            throw RegisterError(ErrorKind::BadInput, row.refusal);
        takeRow(row);
    } catch (const RegisterError& error) {
        if (error.kind() == ErrorKind::Database || error.kind() == ErrorKind::FileFailure)
            throw;
        bad(row.line, error.field(), error.what());
    }
}

std::optional<Retirement> Importer::retirementOf(const Cells& cells) const {
    // The status as an export writes it, by its code, or by today's caption.
    const std::string& statusCell = cells[column("status")];
    const auto status = statusFromText(statusCell);
    if (status == Status::Retired) {
        Retirement retirement{
            dateText(checkedPastDate("retired_date", cells[column("retired_date")])),
            cells[column("retired_reason")]};
        if (retirement.reason.empty())
            throw RegisterError(ErrorKind::BadInput, std::string(messages::kEnterReason),
                                "retired_reason");
        return retirement;
    }
    // The list's CSV shows 不合格 for a gauge in service that its latest record rejects: a state
    // the register works out again from the records.
    if (!statusCell.empty() && status != Status::InService && status != Status::Rejected)
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kStatusInServiceOrRetired),
                            "status");
    if (!cells[column("retired_date")].empty() || !cells[column("retired_reason")].empty())
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kRetirementOnlyWhenRetired),
                            "status");
    return std::nullopt;
}

void Importer::checkRetirement(const GaugeRecord& gauge,
                               const std::optional<Retirement>& retirement,
                               const std::optional<Retirement>& before) const {
    const auto inFile = m_retirements.find(gauge.id);
    if (retirement) {
        if (before && *before != *retirement)
            throw RegisterError(ErrorKind::Conflict, messages::retiredOn(gauge.id, before->date),
                                "status");
        if (inFile != m_retirements.end() && inFile->second.first != *retirement)
            throw RegisterError(ErrorKind::BadInput,
                                messages::retirementDiffersFromLine(inFile->second.second),
                                "retired_date");
    } else if (inFile != m_retirements.end()) {
        throw RegisterError(ErrorKind::BadInput, messages::retiredOnLine(inFile->second.second),
                            "status");
    }
}

void Importer::remember(const GaugeRecord& gauge) {
    if (m_remembered.size() >= kRememberedGauges) {
        // What is forgotten must be in the database, where storedGauge finds it.
        m_gaugeRows.flush();
        m_remembered.clear();
    }
    m_remembered.insert_or_assign(gauge.id, gauge);
}

GaugeRecord Importer::storedGauge(const std::string& id) {
    if (const auto found = m_remembered.find(id); found != m_remembered.end())
        return found->second;
    std::string key = id;
    std::optional<GaugeRecord> gauge;
    soci::rowset<soci::row> rows =
        (m_session.prepare << std::string("SELECT ") + kGaugeColumns +
                                  " FROM gauges g LEFT JOIN retirements r ON r.gauge_id = g.id"
                                  " WHERE g.id = :id",
         soci::use(key));
    for (const soci::row& row : rows)
        gauge = gaugeAt(row);
    if (!gauge)
        throw RegisterError(ErrorKind::Database, messages::unknownGauge(id));
    remember(*gauge);
    return *gauge;
}

const std::vector<InspectionRecord>& Importer::keptRecords(const std::string& id) {
    if (const auto found = m_kept.find(id); found != m_kept.end())
        return found->second;
    if (m_kept.size() >= kKeptGauges)
        m_kept.clear();
    std::vector<InspectionRecord> records;
    std::string key = id;
    soci::rowset<soci::row> rows =
        (m_session.prepare << std::string("SELECT ") + kInspectionColumns + " " +
                                  kInspectionTables +
                                  " WHERE i.gauge_id = :id AND i.number <= :before",
         soci::use(key), soci::use(m_before));
    for (const soci::row& row : rows)
        records.push_back(inspectionAt(row));
    return m_kept.emplace(id, std::move(records)).first->second;
}

std::optional<long long> Importer::numberOfFileRecord(const std::string& fileNumber) {
    if (!m_numbered || fileNumber.empty())
        return std::nullopt;
    flush();
    std::string key = fileNumber;
    long long number = 0;
    soci::indicator found = soci::i_null;
    m_session << "SELECT number FROM import_numbers WHERE file_number = :number", soci::use(key),
        soci::into(number, found);
    if (!m_session.got_data() || found != soci::i_ok)
        return std::nullopt;
    return number;
}

Importer::PlacedGauge Importer::placedGauge(const Cells& cells) {
    checkedId(cells[column("id")]);
    for (const NamedColumn& text : kCheckedTexts)
        checkText(text.name, cells[text.column]);
    PlacedGauge placed;
    GaugeRecord& gauge = placed.gauge;
    gauge = gaugeFromInput({cells[column("id")],
                            {cells[column("diameter")], cells[column("pitch")],
                             cells[column("grade")], cells[column("position")]},
                            cells[column("gauge")],
                            cells[column("wire")],
                            cells[column("interval")],
                            cells[column("gauge_note")]});
    placed.retirement = retirementOf(cells);

    // The same gauge on several rows must read the same on each.
    placed.key = idKey(gauge.id);
    placed.known = m_gauges.find(gauge.id, placed.key);
    if (placed.known && placed.known->line != 0) {
        GaugeRecord earlier = storedGauge(gauge.id);
        if (!sameGauge(earlier, gauge))
            throw RegisterError(ErrorKind::BadInput, messages::differsFromLine(placed.known->line),
                                "id");
        if (placed.known->inRegister)
            placed.retiredBefore = std::move(earlier.retirement);
    } else if (placed.known) {
        GaugeRecord stored = storedGauge(gauge.id);
        if (!sameGauge(stored, gauge))
            throw RegisterError(ErrorKind::Conflict, messages::idTakenDifferently(gauge.id), "id");
        placed.retiredBefore = std::move(stored.retirement);
    } else {
        // A number that differs from one already taken only in case or width.
        if (const KnownGauge* similar = m_gauges.similar(placed.key))
            throw RegisterError(similar->inRegister ? ErrorKind::Conflict : ErrorKind::BadInput,
                                messages::idTakenAs(gauge.id, similar->id()), "id");
        m_judge.checkedLimits(gauge.thread, gauge.kind, gauge.wire);
    }
    checkRetirement(gauge, placed.retirement, placed.retiredBefore);
    // A new retirement of a gauge the register holds, or that earlier rows of the file brought,
    // comes after its records: those of the earlier rows are written first, so that they count.
    // An export gives the retirement on the gauge's first row, where nothing needs writing.
    if (placed.retirement && !placed.retiredBefore && placed.known &&
        !m_retirements.contains(gauge.id)) {
        if (placed.known->line != 0)
            flush();
        refuseRetirementBeforeRecords(m_session, gauge.id, placed.retirement->date, "retired_date");
    }
    return placed;
}

std::optional<long long> Importer::keptNumberOf(const InspectionRecord& record,
                                                const std::optional<long long>& corrected) {
    for (const InspectionRecord& kept : keptRecords(record.gaugeId)) {
        const bool sameCorrection = corrected ? kept.supersedes && *kept.supersedes == *corrected
                                              : !kept.supersedes.has_value();
        if (sameInspection(kept, record) && sameCorrection)
            return kept.number;
    }
    return std::nullopt;
}

void Importer::checkCorrected(long long number, const std::string& fileNumber,
                              const std::string& gaugeId) {
    std::string owner;
    long long later = 0;
    soci::indicator laterFound = soci::i_null;
    m_session << "SELECT i.gauge_id, (SELECT s.number FROM inspections s"
                 " WHERE s.supersedes = i.number) FROM inspections i WHERE i.number = :number",
        soci::use(number), soci::into(owner), soci::into(later, laterFound);
    if (owner != gaugeId)
        throw RegisterError(ErrorKind::BadInput, messages::recordOfAnotherGaugeInFile(fileNumber),
                            "supersedes");
    if (laterFound == soci::i_ok)
        throw RegisterError(ErrorKind::Conflict, messages::correctedInFile(fileNumber),
                            "supersedes");
}

std::optional<ImportedCertificate> Importer::checkedCertificate(const Cells& cells,
                                                                const InspectionRecord& record,
                                                                std::optional<long long> kept) {
    const std::string& numberCell = cells[column("certificate_number")];
    const std::string& content = cells[column("certificate")];
    const std::string& by = cells[column("approved_by")];
    const std::string& on = cells[column("approved_on")];
    if (content.empty()) {
        if (!numberCell.empty() || !by.empty() || !on.empty())
            throw RegisterError(ErrorKind::BadInput, std::string(messages::kCertificateNeeded),
                                "certificate");
        return std::nullopt;
    }
    auto read = threadreport::fromJson(content);
    if (const auto* problem = std::get_if<std::string>(&read))
        throw RegisterError(ErrorKind::BadInput, messages::badCertificateContent(*problem),
                            "certificate");
    auto& given = std::get<threadreport::CertificateContent>(read);
    ImportedCertificate certificate;
    if (!numberCell.empty())
        certificate.number = numberCell;
    if (certificate.number != given.number)
        throw RegisterError(
            ErrorKind::BadInput,
            messages::certificateNumberDiffers(numberCell, given.number.value_or("")),
            "certificate_number");
    if (by.empty() != on.empty())
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kApprovalNeedsBoth),
                            by.empty() ? "approved_by" : "approved_on");
    if (!by.empty()) {
        if (!certificate.number)
            throw RegisterError(ErrorKind::BadInput, std::string(messages::kApprovalNeedsNumber),
                                "approved_by");
        Approval approval{std::string(threadcalc::trimBlanks(by)),
                          dateText(checkedPastDate("approved_on", on))};
        if (approval.by.empty())
            throw RegisterError(ErrorKind::BadInput, std::string(messages::kEnterApprover),
                                "approved_by");
        if (approval.date < record.date)
            throw RegisterError(ErrorKind::BadInput,
                                messages::approvalBeforeCalibration(record.date), "approved_on");
        certificate.approval = std::move(approval);
    }
    if (certificate.number) {
        // A number is one certificate's: refused when the register or an earlier row holds it
        // for another record.
        if (const auto earlier = m_certificateNumbers.find(*certificate.number);
            earlier != m_certificateNumbers.end())
            throw RegisterError(
                ErrorKind::BadInput,
                messages::certificateNumberRepeated(*certificate.number, earlier->second),
                "certificate_number");
        long long holder = 0;
        std::string key = *certificate.number;
        m_session << "SELECT inspection_number FROM certificates WHERE number = :number",
            soci::use(key), soci::into(holder);
        if (m_session.got_data() && (!kept || holder != *kept))
            throw RegisterError(ErrorKind::Conflict,
                                messages::certificateNumberTaken(*certificate.number),
                                "certificate_number");
    }
    // The stored fields of the certificate are those its content was made of.
    certificate.fields = {given.customer,       given.item.maker, given.item.serial,
                          given.item.condition, given.humidity,   given.checker.name};
    for (const threadreport::CertificateStandard& standard : given.standards) {
        if (!certificate.standards.empty())
            certificate.standards += '\n';
        certificate.standards += standard.id;
    }
    certificate.content = content;
    checkCertificateResults(given, record);
    return certificate;
}

Importer::RowInspection Importer::checkedInspection(const Cells& cells, const PlacedGauge& placed) {
    RowInspection inspection;
    const std::string& m = cells[column("m")];
    const std::string& pitchDiameter = cells[column("pitch_diameter")];
    if (cells[column("date")].empty() && m.empty() && pitchDiameter.empty()) {
        for (const NamedColumn& only : kInspectionOnly) {
            if (!cells[only.column].empty())
                throw RegisterError(ErrorKind::BadInput,
                                    std::string(messages::kColumnWithoutInspection),
                                    std::string(only.name));
        }
        return inspection;
    }
    const Date date = checkedPastDate("date", cells[column("date")]);
    if (placed.retirement && dateText(date) > placed.retirement->date)
        throw RegisterError(
            ErrorKind::BadInput,
            messages::inspectedAfterRetirement(dateText(date), placed.retirement->date), "date");
    if (m.empty() == pitchDiameter.empty())
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kMOrPitchDiameter),
                            m.empty() ? "m" : "pitch_diameter");
    checkNumberOrEmpty("temperature", cells[column("temperature")], messages::kTemperatureNumber);
    NewInspection input;
    input.gaugeId = placed.gauge.id;
    input.date = cells[column("date")];
    input.as = m.empty() ? MeasuredAs::PitchDiameter : MeasuredAs::ThreeWire;
    input.readings = m.empty() ? pitchDiameter : m;
    input.wire = cells[column("inspection_wire")];
    input.uncertainty = cells[column("uncertainty")];
    input.inspector = cells[column("inspector")];
    input.temperature = cells[column("temperature")];
    input.instrument = cells[column("instrument")];
    input.note = cells[column("note")];
    InspectionRecord record = judgedRecord(
        input, date, placed.gauge, inspectionWire(input, placed.gauge, placed.gauge.wire), m_judge);
    // A row that carries its judgement, as an export does, keeps it once the core has checked it:
    // the register does not hold the setup it was judged under, so it cannot judge it again.
    if (!cells[column("verdict")].empty()) {
        CarriedJudgement carried;
        for (std::size_t i = 0; i < carried.size(); ++i)
            carried[i] = cells[kFirstDerivedColumn + i];
        keepCarriedJudgement(record, carried, placed.gauge, m_judge);
    }

    inspection.fileNumber = cells[column("number")];
    const std::string& fileSupersedes = cells[column("supersedes")];
    if (!inspection.fileNumber.empty() && m_fileNumbers.contains(hashOf(inspection.fileNumber)) &&
        numberOfFileRecord(inspection.fileNumber))
        throw RegisterError(ErrorKind::BadInput,
                            messages::repeatedRecordNumber(inspection.fileNumber), "number");
    // The record it corrects: one the register held before (a row of the file that the register
    // already holds stands for it), or one of an earlier row.
    const std::optional<long long> target = numberOfFileRecord(fileSupersedes);
    const bool targetKept = target && *target <= m_before;
    // A row that the register already holds, as an earlier import of the same file left it, is
    // skipped.
    const bool inRegister = placed.known && placed.known->inRegister;
    if (inRegister && (fileSupersedes.empty() || targetKept)) {
        inspection.keptNumber = keptNumberOf(record, targetKept ? target : std::nullopt);
        if (inspection.keptNumber) {
            // Its certificate is the register's already.
            inspection.certificate = checkedCertificate(cells, record, inspection.keptNumber);
            return inspection;
        }
    }
    if (placed.retiredBefore)
        throw RegisterError(ErrorKind::Conflict, messages::retired(placed.gauge.id), "id");
    if (!fileSupersedes.empty()) {
        if (!target)
            throw RegisterError(ErrorKind::BadInput, messages::noEarlierRecord(fileSupersedes),
                                "supersedes");
        checkCorrected(*target, fileSupersedes, placed.gauge.id);
        record.supersedes = target;
    }
    inspection.certificate = checkedCertificate(cells, record, std::nullopt);
    inspection.record = std::move(record);
    return inspection;
}

void Importer::takeRow(const ImportRow& row) {
    const Cells cells(m_positions, row);
    PlacedGauge placed = placedGauge(cells);
    RowInspection inspection = checkedInspection(cells, placed);

    // The row is good: take it.
    KnownGauge* known = placed.known;
    if (!known) {
        known = &m_gauges.add(placed.gauge.id, placed.key);
        known->line = row.line;
        m_gaugeRows.add(placed.gauge, m_now);
        remember(placed.gauge);
        ++m_result.gauges;
    } else if (known->line == 0) {
        known->line = row.line;
    }
    if (placed.retirement && !placed.retiredBefore && !m_retirements.contains(placed.gauge.id))
        m_retirements.emplace(placed.gauge.id, std::pair(*placed.retirement, row.line));
    if (!inspection.fileNumber.empty())
        m_fileNumbers.insert(hashOf(inspection.fileNumber));
    if (inspection.certificate && inspection.certificate->number)
        m_certificateNumbers.emplace(*inspection.certificate->number, row.line);
    if (inspection.keptNumber) {
        ++m_result.alreadyPresent;
        if (!inspection.fileNumber.empty()) {
            m_numberRows->text(inspection.fileNumber);
            m_numberRows->integer(*inspection.keptNumber);
            m_numberRows->endRow();
        }
    }
    if (inspection.record) {
        if (!inspection.fileNumber.empty())
            m_pendingNumbers.push_back({inspection.fileNumber, m_pending.size()});
        if (inspection.certificate) {
            m_pendingCertificates.emplace_back(m_pending.size(),
                                               std::move(*inspection.certificate));
        }
        m_pending.push_back(std::move(*inspection.record));
        m_pendingOwners.push_back(known);
        if (m_pending.size() >= kBatchRows)
            flush();
    }
}

void Importer::flush() {
    // Gauges first: the records refer to them.
    m_gaugeRows.flush();
    if (!m_pending.empty()) {
        const long long count = static_cast<long long>(m_pending.size());
        long long next = takeRecordNumbers(m_session, m_backend, count) - count;
        for (InspectionRecord& record : m_pending) {
            record.number = ++next;
            m_inspectionRows.add(record, m_now);
        }
        m_inspectionRows.flush();
        m_written += count;
        m_result.inspections += static_cast<long>(count);
        for (const FileNumber& number : m_pendingNumbers) {
            m_numberRows->text(number.text);
            m_numberRows->integer(m_pending[number.pending].number);
            m_numberRows->endRow();
        }
        writeCertificates();
        writeStates(m_pendingOwners);
        m_pending.clear();
        m_pendingOwners.clear();
        m_pendingNumbers.clear();
        ++m_batch;
    }
    if (m_numberRows)
        m_numberRows->flush();
}

void Importer::writeCertificates() {
    if (m_pendingCertificates.empty())
        return;
    BatchInsert certificates(m_session,
                             "INSERT INTO certificates (inspection_number, number, customer, maker,"
                             " serial, item_condition, humidity, checker, standards, content,"
                             " recorded_at)",
                             11);
    BatchInsert approvals(
        m_session, "INSERT INTO approvals (certificate_number, approved_by, date, recorded_at)", 4);
    for (auto& [place, certificate] : m_pendingCertificates) {
        certificates.integer(m_pending[place].number);
        certificates.textOrNull(certificate.number);
        certificates.text(std::move(certificate.fields.customer));
        certificates.text(std::move(certificate.fields.maker));
        certificates.text(std::move(certificate.fields.serial));
        certificates.text(std::move(certificate.fields.condition));
        certificates.text(std::move(certificate.fields.humidity));
        certificates.text(std::move(certificate.fields.checker));
        certificates.text(std::move(certificate.standards));
        certificates.text(std::move(certificate.content));
        certificates.text(m_now);
        certificates.endRow();
        if (certificate.approval) {
            approvals.text(*certificate.number);
            approvals.text(std::move(certificate.approval->by));
            approvals.text(std::move(certificate.approval->date));
            approvals.text(m_now);
            approvals.endRow();
        }
    }
    // The approvals refer to the certificates.
    certificates.flush();
    approvals.flush();
    m_pendingCertificates.clear();
}

void Importer::writeStates(const std::vector<KnownGauge*>& owners) {
    // PostgreSQL plans the queries on the records (the state's own guard among them) by
    // statistics that know nothing of the rows this transaction added: once they outnumber what
    // the statistics last saw, a plan that suited a small table scans a big one for every gauge.
    // Refreshed each time the import's rows double, they stay within a factor of two; the refresh
    // runs as the tables' owner, so a station's import has them refreshed too.
    if (m_backend == Backend::Postgresql && m_written >= m_analyzeAt) {
        m_session << kRefreshStatistics;
        m_analyzeAt = 2 * m_written;
    }
    std::set<long long> superseded;
    for (const InspectionRecord& record : m_pending)
        if (record.supersedes)
            superseded.insert(*record.supersedes);
    // A gauge new in this import whose records all came in this batch has them all here; any
    // other is read back.
    std::map<KnownGauge*, std::vector<StateRecord>> held;
    std::set<KnownGauge*> readBack;
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        KnownGauge* owner = owners[i];
        if (owner->inRegister || (owner->recordsBatch >= 0 && owner->recordsBatch < m_batch)) {
            readBack.insert(owner);
            continue;
        }
        auto& records = held[owner];
        if (!superseded.contains(m_pending[i].number))
            records.push_back(stateRecordOf(m_pending[i]));
    }
    for (auto& [owner, records] : held) {
        m_stateRows.add(std::string(owner->id()), records);
        owner->recordsBatch = m_batch;
    }
    m_stateRows.flush();
    std::vector<std::string> ids;
    for (KnownGauge* owner : readBack) {
        ids.emplace_back(owner->id());
        owner->recordsBatch = m_batch;
    }
    updateGaugeStates(m_session, ids);
}

ImportResult Importer::finish() {
    flush();
    RetirementRows rows(m_session);
    for (const auto& [gaugeId, retirement] : m_retirements) {
        rows.add(gaugeId, retirement.first, m_now);
        ++m_result.retirements;
    }
    rows.flush();
    if (m_numbered)
        m_session << "DROP TABLE import_numbers";
    return std::move(m_result);
}

} // namespace

void checkImportHeader(const std::vector<std::string_view>& names) {
    std::set<std::string_view> seen;
    for (std::string_view name : names) {
        if (!known(name))
            throw RegisterError(ErrorKind::BadInput, messages::unknownColumn(name), "header");
        if (!seen.insert(name).second)
            throw RegisterError(ErrorKind::BadInput, messages::repeatedColumn(name), "header");
    }
    for (std::string_view name : kRequired) {
        if (!seen.contains(name))
            throw RegisterError(ErrorKind::BadInput, messages::missingColumn(name), "header");
    }
}

ImportResult Register::importRows(ImportSource& source, bool skipBad,
                                  const std::function<void(const BadRow&)>& onBadRow) {
    refuseWithoutGuards();
    ImportResult result;
    guarded(messages::kImportFailed, [&] {
        // Every check is made inside the writing transaction, against the register as it stands
        // while no other station can change it (on SQLite; on PostgreSQL as of each statement).
        WriteTransaction transaction(*m_session, m_backend);
        Importer importer(*m_session, m_backend, source.header(), onBadRow);
        ImportRow row;
        while (source.next(row))
            importer.take(row);
        result = importer.finish();
        if (result.badRowCount > 0 && !skipBad)
            return; // the transaction rolls back
        transaction.commit();
        result.committed = true;
    });
    if (!result.committed) {
        // Nothing was imported.
        result.gauges = result.inspections = result.retirements = result.alreadyPresent = 0;
    }
    return result;
}

} // namespace threadregister
