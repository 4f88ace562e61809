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
    refuseWithoutGuards();
    const std::string id = checkedId(input.gaugeId);
    const Date date = checkedInspectionFields(input);
    const auto gauge = this->gauge(id);
    if (!gauge)
        throw RegisterError(ErrorKind::UnknownGauge, messages::unknownGauge(id), "id");
    if (gauge->retirement)
        throw RegisterError(ErrorKind::Conflict,
                            messages::retiredOn(gauge->id, gauge->retirement->date), "id");
    Judge judge;
    InspectionRecord record = judgedRecord(input, date, *gauge, judge);
    guarded(messages::kSavingInspectionFailed, [&] {
        WriteTransaction transaction(*m_session, m_backend);
        insertInspection(record);
        transaction.commit();
    });
    return record;
}

std::pair<GaugeRecord, InspectionRecord>
Register::addGaugeWithInspection(const NewGauge& newGauge, const NewInspection& input) {
    refuseWithoutGuards();
    // Every field of both is checked, and the readings judged, before anything is written; then
    // the gauge and its record go in one transaction, so that a refusal leaves no gauge behind.
    const GaugeRecord gauge = checkedGauge(newGauge);
    const Date date = checkedInspectionFields(input);
    if (input.supersedes)
        throw RegisterError(ErrorKind::BadInput, messages::noSuchRecord(*input.supersedes),
                            "supersedes");
    Judge judge;
    InspectionRecord record = judgedRecord(input, date, gauge, judge);
    try {
        guarded(messages::kSavingInspectionFailed, [&] {
            WriteTransaction transaction(*m_session, m_backend);
            insertGauge(gauge);
            insertInspection(record);
            transaction.commit();
        });
    } catch (const RegisterError& error) {
        refuseWhenTakenMeanwhile(error, gauge.id);
        throw;
    }
    return {gauge, record};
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
