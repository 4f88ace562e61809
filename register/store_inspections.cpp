// The inspections: their check, judgement and insertion, the state they keep up to date, and
// the history read back.

#include "register/record_rows.h"
#include "register/store.h"
#include "register/store_rows.h"

#include "calc/inspection.h"
#include "number_text/number_text.h"
#include "register/checks.h"
#include "register/dates.h"
#include "register/error.h"
#include "register/judge.h"
#include "register/register_messages.h"
#include "register/trend.h"
#include "register/write_transaction.h"
#include "tables/wire_choice.h"

#include <soci/soci.h>

namespace threadregister {

Date Register::checkedInspectionFields(const NewInspection& input) const {
    const Date date = checkedPastDate("date", input.date);
    for (const auto& [field, text] :
         {std::pair<std::string_view, const std::string&>{"wire", input.wire},
          {"inspector", input.inspector},
          {"temperature", input.temperature},
          {"instrument", input.instrument},
          {"note", input.note},
          {input.as == MeasuredAs::ThreeWire ? "m" : "pitch_diameter", input.readings},
          {"uncertainty", input.uncertainty}})
        checkText(field, text);
    checkTemperature("temperature", input.temperature);
    return date;
}

void Register::insertInspection(InspectionRecord& record) {
    {
        // Checked again inside the transaction: another station may have retired it.
        long long retired = 0;
        *m_session << "SELECT COUNT(*) FROM retirements WHERE gauge_id = :id",
            soci::use(record.gaugeId), soci::into(retired);
        if (retired > 0)
            throw RegisterError(ErrorKind::Conflict, messages::retired(record.gaugeId), "id");
    }
    if (record.supersedes) {
        long long number = *record.supersedes;
        std::string owner;
        soci::indicator found = soci::i_null;
        *m_session << "SELECT gauge_id FROM inspections WHERE number = :number", soci::use(number),
            soci::into(owner, found);
        if (!m_session->got_data() || found != soci::i_ok)
            throw RegisterError(ErrorKind::BadInput, messages::noSuchRecord(number), "supersedes");
        if (owner != record.gaugeId)
            throw RegisterError(ErrorKind::BadInput,
                                messages::recordOfAnotherGauge(number, record.gaugeId),
                                "supersedes");
        long long later = 0;
        soci::indicator laterFound = soci::i_null;
        *m_session << "SELECT number FROM inspections WHERE supersedes = :number",
            soci::use(number), soci::into(later, laterFound);
        if (m_session->got_data() && laterFound == soci::i_ok)
            throw RegisterError(ErrorKind::Conflict, messages::alreadyCorrected(number, later),
                                "supersedes");
    }
    record.number = takeRecordNumbers(*m_session, m_backend, 1);
    InspectionRows rows(*m_session);
    rows.add(record, nowText());
    rows.flush();
    updateGaugeStates(*m_session, {record.gaugeId});
}

InspectionRecord Register::addInspection(const NewInspection& input) {
    return addInspections({{input, std::nullopt}}).front().record;
}

std::pair<GaugeRecord, InspectionRecord>
Register::addGaugeWithInspection(const NewGauge& newGauge, const NewInspection& input) {
    SavedInspection saved = addInspections({{input, newGauge}}).front();
    return {std::move(saved.gauge), std::move(saved.record)};
}

std::vector<SavedInspection>
Register::addInspections(const std::vector<InspectionRequest>& requests) {
    refuseWithoutGuards();
    // A refusal of one of several says which one; a failure of the database is of them all.
    const bool several = requests.size() > 1;
    const auto ofItem = [several](const RegisterError& error, std::size_t index) {
        return several && error.kind() != ErrorKind::Database ? error.ofItem(index + 1) : error;
    };
    struct Checked {
        SavedInspection saved;
        bool newGauge = false;
    };
    // Every field of every inspection, and of each new gauge, is checked and the readings are
    // judged before anything is written; then all go in one transaction, so that a refusal
    // leaves neither a record nor a gauge behind.
    std::vector<Checked> checked;
    Judge judge;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const NewInspection& input = requests[i].inspection;
        try {
            if (const auto& newGauge = requests[i].newGauge) {
                GaugeRecord gauge = checkedGauge(*newGauge);
                const Date date = checkedInspectionFields(input);
                if (input.supersedes)
                    throw RegisterError(ErrorKind::BadInput,
                                        messages::noSuchRecord(*input.supersedes), "supersedes");
                InspectionRecord record = judgedRecord(input, date, gauge, judge);
                checked.push_back({{std::move(gauge), std::move(record)}, true});
                continue;
            }
            const std::string id = checkedId(input.gaugeId);
            const Date date = checkedInspectionFields(input);
            auto gauge = this->gauge(id);
            if (!gauge)
                throw RegisterError(ErrorKind::UnknownGauge, messages::unknownGauge(id), "id");
            if (gauge->retirement)
                throw RegisterError(ErrorKind::Conflict,
                                    messages::retiredOn(gauge->id, gauge->retirement->date), "id");
            InspectionRecord record = judgedRecord(input, date, *gauge, judge);
            checked.push_back({{std::move(*gauge), std::move(record)}, false});
        } catch (const RegisterError& error) {
            throw ofItem(error, i);
        }
    }
    std::size_t writing = 0;
    try {
        guarded(messages::kSavingInspectionFailed, [&] {
            WriteTransaction transaction(*m_session, m_backend);
            for (writing = 0; writing < checked.size(); ++writing) {
                Checked& item = checked[writing];
                if (item.newGauge)
                    insertGauge(item.saved.gauge);
                insertInspection(item.saved.record);
            }
            transaction.commit();
        });
    } catch (const RegisterError& error) {
        if (writing >= checked.size())
            throw;
        try {
            if (checked[writing].newGauge)
                refuseWhenTakenMeanwhile(error, checked[writing].saved.gauge.id);
        } catch (const RegisterError& taken) {
            throw ofItem(taken, writing);
        }
        throw ofItem(error, writing);
    }
    std::vector<SavedInspection> saved;
    for (Checked& item : checked)
        saved.push_back(std::move(item.saved));
    return saved;
}

std::vector<InspectionRecord> Register::readInspections(const std::string& where,
                                                        const std::string* gaugeId) {
    std::vector<InspectionRecord> records;
    const std::string sql = std::string("SELECT ") + kInspectionColumns +
                            " FROM inspections i LEFT JOIN inspections s ON s.supersedes ="
                            " i.number " +
                            where + " ORDER BY i.number";
    if (gaugeId) {
        soci::rowset<soci::row> rows = (m_session->prepare << sql, soci::use(*gaugeId));
        for (const soci::row& row : rows)
            records.push_back(inspectionAt(row));
    } else {
        soci::rowset<soci::row> rows = (m_session->prepare << sql);
        for (const soci::row& row : rows)
            records.push_back(inspectionAt(row));
    }
    return records;
}

std::vector<InspectionRecord> Register::history(const std::string& given) {
    const std::string id(threadcalc::trimBlanks(given));
    if (!gauge(id))
        throw RegisterError(ErrorKind::UnknownGauge, messages::unknownGauge(id), "id");
    return guarded(messages::kReadingRecordsFailed,
                   [&] { return readInspections("WHERE i.gauge_id = :id", &id); });
}

std::vector<InspectionRecord> Register::allInspections() {
    return guarded(messages::kReadingRecordsFailed, [&] { return readInspections("", nullptr); });
}

} // namespace threadregister
