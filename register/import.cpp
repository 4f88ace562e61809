#include "register/import.h"

#include "register/checks.h"
#include "register/error.h"
#include "register/judge.h"
#include "register/register_messages.h"
#include "register/store.h"
#include "register/trend.h"
#include "register/write_transaction.h"
#include "tables/wire_choice.h"

#include <soci/soci.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace threadregister {

namespace {

constexpr std::string_view kRequired[] = {"id", "diameter", "pitch", "grade", "position", "gauge"};

bool known(std::string_view name) {
    const auto in = [&](const auto& list) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    return in(kGaugeColumnNames) || in(kInspectionColumnNames) || in(kDerivedColumnNames) ||
           in(kCodeColumnNames) || in(kStateColumnNames);
}

class Cells {
public:
    explicit Cells(const ImportRow& row) : m_row(row) {}
    const std::string& operator[](std::string_view name) const {
        for (const auto& [column, text] : m_row.cells)
            if (column == name)
                return text;
        return m_empty;
    }

private:
    const ImportRow& m_row;
    std::string m_empty;
};

struct PlannedGauge {
    GaugeRecord gauge;
    long line = 0;
    bool isNew = false;
};

struct PlannedInspection {
    InspectionRecord record;
    std::string fileNumber;
    std::string fileSupersedes;
    std::optional<long long> registerSupersedes; // corrects a record the register holds
};

// The same inspection as far as its file row can tell: the register numbers it anew.
bool sameInspection(const InspectionRecord& a, const InspectionRecord& b) {
    return a.date == b.date && a.as == b.as && a.readings == b.readings && a.wire == b.wire &&
           a.uncertainty == b.uncertainty && a.inspector == b.inspector &&
           a.temperature == b.temperature && a.instrument == b.instrument && a.note == b.note;
}

bool sameGauge(const GaugeRecord& a, const GaugeRecord& b) {
    return a.thread == b.thread && a.kind == b.kind && a.wire == b.wire &&
           a.intervalMonths == b.intervalMonths && a.note == b.note;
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

ImportResult Register::importRows(const std::vector<ImportRow>& rows, bool skipBad,
                                  std::vector<BadRow> fileBadRows) {
    refuseWithoutGuards();
    ImportResult result;
    result.badRows = std::move(fileBadRows);
    std::map<std::string, GaugeRecord> existing;
    for (GaugeRecord& gauge : allGauges())
        existing.emplace(gauge.id, std::move(gauge));

    // The numbers taken, in the register or earlier in the file, by idKey.
    std::map<std::string, std::string> keys;
    for (const auto& [id, gauge] : existing)
        keys.emplace(idKey(id), id);
    std::map<std::string, PlannedGauge> planned; // by id, the gauges of the file
    std::vector<std::string> newGaugeOrder;
    std::vector<PlannedInspection> inspections;
    std::map<std::string, std::size_t> fileNumbers; // file number -> index in inspections
    std::map<std::string, Retirement> retirements;  // new ones, by id
    std::map<std::string, long> retirementLines;
    // The records of the register's own gauges, read when a row first names one, and the file
    // numbers of rows that are already there (file number -> the register's number).
    std::map<std::string, std::vector<InspectionRecord>> storedRecords;
    std::map<std::string, long long> presentNumbers;
    const auto recordsOf = [&](const std::string& id) -> const std::vector<InspectionRecord>& {
        auto found = storedRecords.find(id);
        if (found == storedRecords.end())
            found = storedRecords.emplace(id, history(id)).first;
        return found->second;
    };

    for (const ImportRow& row : rows) {
        const Cells cells(row);
        try {
            GaugeRecord gauge;
            gauge.id = checkedId(cells["id"]);
            for (std::string_view field :
                 {"diameter", "pitch", "grade", "position", "wire", "gauge_note", "retired_reason",
                  "inspector", "instrument", "note", "m", "pitch_diameter", "inspection_wire",
                  "uncertainty", "temperature"})
                checkText(field, cells[field]);
            gauge.thread = {cells["diameter"], cells["pitch"], cells["grade"], cells["position"]};
            const auto kind = gaugeKindFromText(cells["gauge"]);
            if (!kind)
                throw RegisterError(ErrorKind::BadInput, std::string(messages::kGaugeKind),
                                    "gauge");
            gauge.kind = *kind;
            gauge.wire = cells["wire"];
            if (threadcalc::trimBlanks(gauge.wire) == "auto")
                gauge.wire =
                    std::string(threadcalc::automaticWire(gauge.thread.pitch).value_or(""));
            gauge.intervalMonths = checkedInterval("interval", cells["interval"]);
            gauge.note = cells["gauge_note"];

            // The status as an export writes it, by its code, or by today's caption.
            const std::string& statusCell = cells["status"];
            const auto status = statusFromText(statusCell);
            std::optional<Retirement> retirement;
            if (status == Status::Retired) {
                retirement =
                    Retirement{dateText(checkedPastDate("retired_date", cells["retired_date"])),
                               cells["retired_reason"]};
                if (retirement->reason.empty())
                    throw RegisterError(ErrorKind::BadInput, std::string(messages::kEnterReason),
                                        "retired_reason");
            } else if (!statusCell.empty() && status != Status::InService) {
                throw RegisterError(ErrorKind::BadInput,
                                    std::string(messages::kStatusInServiceOrRetired), "status");
            } else if (!cells["retired_date"].empty() || !cells["retired_reason"].empty()) {
                throw RegisterError(ErrorKind::BadInput,
                                    std::string(messages::kRetirementOnlyWhenRetired), "status");
            }

            // The same gauge on several rows must read the same on each.
            bool isNew = false;
            if (const auto earlier = planned.find(gauge.id); earlier != planned.end()) {
                if (!sameGauge(earlier->second.gauge, gauge))
                    throw RegisterError(ErrorKind::BadInput,
                                        messages::differsFromLine(earlier->second.line), "id");
            } else if (const auto stored = existing.find(gauge.id); stored != existing.end()) {
                if (!sameGauge(stored->second, gauge))
                    throw RegisterError(ErrorKind::Conflict, messages::idTakenDifferently(gauge.id),
                                        "id");
            } else {
                // A number that differs from one already taken only in case or width.
                const auto similar = keys.find(idKey(gauge.id));
                if (similar != keys.end())
                    throw RegisterError(existing.contains(similar->second) ? ErrorKind::Conflict
                                                                           : ErrorKind::BadInput,
                                        messages::idTakenAs(gauge.id, similar->second), "id");
                checkedLimits(gauge.thread, gauge.kind, gauge.wire);
                isNew = true;
            }
            const auto stored = existing.find(gauge.id);
            const bool retiredBefore =
                stored != existing.end() && stored->second.retirement.has_value();
            if (retirement) {
                if (retiredBefore && *stored->second.retirement != *retirement)
                    throw RegisterError(
                        ErrorKind::Conflict,
                        messages::retiredOn(gauge.id, stored->second.retirement->date), "status");
                if (const auto other = retirements.find(gauge.id);
                    other != retirements.end() && other->second != *retirement)
                    throw RegisterError(
                        ErrorKind::BadInput,
                        messages::retirementDiffersFromLine(retirementLines[gauge.id]),
                        "retired_date");
            } else if (retirements.contains(gauge.id)) {
                throw RegisterError(ErrorKind::BadInput,
                                    messages::retiredOnLine(retirementLines[gauge.id]), "status");
            }

            std::optional<PlannedInspection> inspection;
            const std::string& m = cells["m"];
            const std::string& pitchDiameter = cells["pitch_diameter"];
            bool alreadyPresent = false;
            if (!cells["date"].empty() || !m.empty() || !pitchDiameter.empty()) {
                const Date date = checkedPastDate("date", cells["date"]);
                if (retirement && dateText(date) > retirement->date)
                    throw RegisterError(
                        ErrorKind::BadInput,
                        messages::inspectedAfterRetirement(dateText(date), retirement->date),
                        "date");
                if (m.empty() == pitchDiameter.empty())
                    throw RegisterError(ErrorKind::BadInput,
                                        std::string(messages::kMOrPitchDiameter),
                                        m.empty() ? "m" : "pitch_diameter");
                checkNumberOrEmpty("temperature", cells["temperature"],
                                   messages::kTemperatureNumber);
                PlannedInspection next;
                InspectionRecord& record = next.record;
                record.gaugeId = gauge.id;
                record.date = dateText(date);
                record.as = m.empty() ? MeasuredAs::PitchDiameter : MeasuredAs::ThreeWire;
                if (record.as == MeasuredAs::ThreeWire)
                    record.wire =
                        cells["inspection_wire"].empty() ? gauge.wire : cells["inspection_wire"];
                const Judgement judgement = judgeInspection({gauge.thread, gauge.kind, record.as,
                                                             m.empty() ? pitchDiameter : m,
                                                             record.wire, cells["uncertainty"]});
                record.readings = judgement.readings;
                record.pitchDiameters = judgement.pitchDiameters;
                record.smallestE = judgement.smallestE;
                record.verdict = judgement.verdict;
                record.rule = judgement.rule;
                record.uncertainty = cells["uncertainty"];
                record.limits = judgement.limits;
                record.threeWireLimits = judgement.threeWireLimits;
                record.inspector = cells["inspector"];
                record.temperature = cells["temperature"];
                record.instrument = cells["instrument"];
                record.note = cells["note"];
                next.fileNumber = cells["number"];
                next.fileSupersedes = cells["supersedes"];
                if (!next.fileNumber.empty() && (fileNumbers.contains(next.fileNumber) ||
                                                 presentNumbers.contains(next.fileNumber)))
                    throw RegisterError(ErrorKind::BadInput,
                                        messages::repeatedRecordNumber(next.fileNumber), "number");
                // A row that the register already holds, as an earlier import of the same file
                // left it, is skipped.
                if (stored != existing.end()) {
                    std::optional<long long> supersedes;
                    if (const auto target = presentNumbers.find(next.fileSupersedes);
                        target != presentNumbers.end())
                        supersedes = target->second;
                    const bool possible = next.fileSupersedes.empty() || supersedes.has_value();
                    for (const InspectionRecord& kept : recordsOf(gauge.id)) {
                        if (possible && sameInspection(kept, record) &&
                            kept.supersedes == supersedes) {
                            alreadyPresent = true;
                            if (!next.fileNumber.empty())
                                presentNumbers.emplace(next.fileNumber, kept.number);
                            break;
                        }
                    }
                }
                if (!alreadyPresent && retiredBefore)
                    throw RegisterError(ErrorKind::Conflict, messages::retired(gauge.id), "id");
                if (alreadyPresent) {
                    // Nothing more to check: the register took this record once already.
                } else if (const auto present = presentNumbers.find(next.fileSupersedes);
                           present != presentNumbers.end()) {
                    // A correction of a record that the register already holds.
                    for (const InspectionRecord& kept : recordsOf(gauge.id)) {
                        if (kept.number == present->second && kept.supersededBy)
                            throw RegisterError(ErrorKind::Conflict,
                                                messages::correctedInFile(next.fileSupersedes),
                                                "supersedes");
                    }
                    next.registerSupersedes = present->second;
                } else if (!next.fileSupersedes.empty()) {
                    const auto target = fileNumbers.find(next.fileSupersedes);
                    if (target == fileNumbers.end())
                        throw RegisterError(ErrorKind::BadInput,
                                            messages::noEarlierRecord(next.fileSupersedes),
                                            "supersedes");
                    const PlannedInspection& earlier = inspections[target->second];
                    if (earlier.record.gaugeId != gauge.id)
                        throw RegisterError(
                            ErrorKind::BadInput,
                            messages::recordOfAnotherGaugeInFile(next.fileSupersedes),
                            "supersedes");
                    if (earlier.record.supersededBy)
                        throw RegisterError(ErrorKind::Conflict,
                                            messages::correctedInFile(next.fileSupersedes),
                                            "supersedes");
                }
                if (!alreadyPresent)
                    inspection = std::move(next);
            } else {
                for (std::string_view field : {"uncertainty", "inspector", "temperature",
                                               "instrument", "note", "supersedes", "number"}) {
                    if (!cells[field].empty())
                        throw RegisterError(ErrorKind::BadInput,
                                            std::string(messages::kColumnWithoutInspection),
                                            std::string(field));
                }
            }

            // The row is good: take it into the plan.
            if (isNew) {
                keys.emplace(idKey(gauge.id), gauge.id);
                planned.emplace(gauge.id, PlannedGauge{gauge, row.line, true});
                newGaugeOrder.push_back(gauge.id);
            } else if (!planned.contains(gauge.id)) {
                planned.emplace(gauge.id, PlannedGauge{gauge, row.line, false});
            }
            if (retirement && !retiredBefore && !retirements.contains(gauge.id)) {
                retirements.emplace(gauge.id, *retirement);
                retirementLines[gauge.id] = row.line;
            }
            if (alreadyPresent)
                ++result.alreadyPresent;
            if (inspection) {
                if (!inspection->fileSupersedes.empty() && !inspection->registerSupersedes)
                    inspections[fileNumbers[inspection->fileSupersedes]].record.supersededBy = 0;
                if (!inspection->fileNumber.empty())
                    fileNumbers.emplace(inspection->fileNumber, inspections.size());
                inspections.push_back(std::move(*inspection));
            }
        } catch (const RegisterError& error) {
            if (error.kind() == ErrorKind::Database)
                throw;
            result.badRows.push_back({row.line, error.field(), error.what()});
        }
    }
    if (!result.badRows.empty() && !skipBad)
        return result;

    try {
        WriteTransaction transaction(*m_session, m_backend);
        // A gauge added by another station since the plan was made counts as taken.
        std::set<std::string> taken;
        for (const soci::row& row :
             soci::rowset<soci::row>(m_session->prepare << "SELECT id FROM gauges"))
            taken.insert(row.get<std::string>(0));
        for (const std::string& id : newGaugeOrder) {
            if (taken.contains(id))
                throw RegisterError(ErrorKind::Conflict, messages::idTakenDuringImport(id), "id");
        }
        // A gauge retired by another station since the plan was made takes no more records.
        std::map<std::string, std::string> retiredNow;
        for (const soci::row& row : soci::rowset<soci::row>(
                 m_session->prepare << "SELECT gauge_id, date FROM retirements"))
            retiredNow.emplace(row.get<std::string>(0), row.get<std::string>(1));
        const auto refuseRetired = [&](const std::string& id) {
            const auto retiredGauge = retiredNow.find(id);
            if (retiredGauge != retiredNow.end())
                throw RegisterError(ErrorKind::Conflict,
                                    messages::retiredOn(id, retiredGauge->second), "id");
        };
        for (const PlannedInspection& inspection : inspections)
            refuseRetired(inspection.record.gaugeId);
        for (const auto& [gaugeId, retirement] : retirements)
            refuseRetired(gaugeId);
        const std::string now = nowText();
        BatchInsert gaugeRows(*m_session,
                              "INSERT INTO gauges (id, diameter, pitch, grade, position, kind,"
                              " wire, interval_months, note, recorded_at)",
                              10);
        for (const std::string& id : newGaugeOrder) {
            const GaugeRecord& gauge = planned.at(id).gauge;
            gaugeRows.text(gauge.id);
            gaugeRows.text(gauge.thread.diameter);
            gaugeRows.text(gauge.thread.pitch);
            gaugeRows.text(gauge.thread.grade);
            gaugeRows.text(gauge.thread.position);
            gaugeRows.text(std::string(gaugeKindText(gauge.kind)));
            gaugeRows.text(gauge.wire);
            gaugeRows.integer(gauge.intervalMonths);
            gaugeRows.text(gauge.note);
            gaugeRows.text(now);
            gaugeRows.endRow();
            ++result.gauges;
        }
        gaugeRows.flush();
        if (!inspections.empty()) {
            const long long count = static_cast<long long>(inspections.size());
            const long long last = takeRecordNumbers(*m_session, m_backend, count);
            long long next = last - count;
            for (PlannedInspection& inspection : inspections)
                inspection.record.number = ++next;
            BatchInsert rows(*m_session,
                             "INSERT INTO inspections (number, gauge_id, date, day_number,"
                             " measured_as, readings, wire, pitch_diameters, smallest_e, verdict,"
                             " decision_rule, uncertainty, limit_max, limit_min, limit_wear,"
                             " inspector, temperature, instrument, note, supersedes, recorded_at,"
                             " m_limit_max, m_limit_min, m_limit_wear, decision_u)",
                             25);
            // Each gauge with new records has its state found again.
            std::set<std::string> changed;
            for (const PlannedInspection& inspection : inspections) {
                const InspectionRecord& record = inspection.record;
                const double day = static_cast<double>(dayNumber(*parseDate(record.date)));
                rows.integer(record.number);
                rows.text(record.gaugeId);
                rows.text(record.date);
                rows.real(day);
                rows.text(std::string(measuredAsText(record.as)));
                rows.text(threadcalc::joinReadings(record.readings));
                rows.text(record.wire);
                rows.text(threadcalc::joinReadings(record.pitchDiameters));
                rows.real(record.smallestE);
                rows.text(std::string(threadcalc::verdictCode(record.verdict)));
                rows.text(std::string(ruleCode(record.rule)));
                rows.text(record.uncertainty);
                rows.text(record.limits.max);
                rows.text(record.limits.min);
                rows.text(record.limits.wear);
                rows.text(record.inspector);
                rows.text(record.temperature);
                rows.text(record.instrument);
                rows.text(record.note);
                if (inspection.registerSupersedes)
                    rows.integer(*inspection.registerSupersedes);
                else if (inspection.fileSupersedes.empty())
                    rows.null();
                else
                    rows.integer(
                        inspections[fileNumbers.at(inspection.fileSupersedes)].record.number);
                rows.text(now);
                rows.text(record.threeWireLimits.max);
                rows.text(record.threeWireLimits.min);
                rows.text(record.threeWireLimits.wear);
                rows.text(ruleUncertaintyText(record.rule));
                rows.endRow();
                ++result.inspections;
                changed.insert(record.gaugeId);
            }
            rows.flush();
            for (const std::string& gaugeId : changed)
                updateGaugeState(*m_session, gaugeId);
        }
        BatchInsert retirementRows(
            *m_session, "INSERT INTO retirements (gauge_id, date, reason, recorded_at)", 4);
        for (const auto& [gaugeId, retirement] : retirements) {
            retirementRows.text(gaugeId);
            retirementRows.text(retirement.date);
            retirementRows.text(retirement.reason);
            retirementRows.text(now);
            retirementRows.endRow();
            ++result.retirements;
        }
        retirementRows.flush();
        transaction.commit();
    } catch (const RegisterError&) {
        throw;
    } catch (const soci::soci_error& error) {
        throw RegisterError(ErrorKind::Database, std::string(messages::kImportFailed) +
                                                     std::string(messages::kCauseSeparator) +
                                                     error.get_error_message());
    }
    result.committed = true;
    return result;
}

} // namespace threadregister
