// The gauges: their registration, retirement and the list of gauges with their state.

#include "register/record_rows.h"
#include "register/store.h"
#include "register/store_rows.h"

#include "number_text/number_text.h"
#include "register/checks.h"
#include "register/dates.h"
#include "register/error.h"
#include "register/judge.h"
#include "register/register_messages.h"
#include "register/write_transaction.h"
#include "tables/wire_choice.h"

#include <soci/soci.h>

#include <algorithm>

namespace threadregister {

// Finds a gauge by its exact number, retired or not, and gives an empty result if there is none. A
// number that differs in case isn't found here, although takenAs treats it as taken.
std::optional<GaugeRecord> Register::gauge(const std::string& given) {
    // The number as add stored it, without blanks around it.
    const std::string id(threadcalc::trimBlanks(given));
    return guarded(messages::kReadingFailed, [&]() -> std::optional<GaugeRecord> {
        soci::rowset<soci::row> rows =
            (m_session->prepare << std::string("SELECT ") + kGaugeColumns +
                                       " FROM gauges g LEFT JOIN retirements r ON r.gauge_id = "
                                       "g.id WHERE g.id = :id",
             soci::use(id));
        for (const soci::row& row : rows)
            return gaugeAt(row);
        return std::nullopt;
    });
}

// Builds the gauge from the input without touching the database. checkedLimits is called for its
// refusal alone, and its result isn't kept.
GaugeRecord Register::checkedGauge(const NewGauge& input) const {
    GaugeRecord gauge = gaugeFromInput(input);
    // The thread must calculate, so that every inspection of the gauge can be judged.
    checkedLimits(gauge.thread, gauge.kind, gauge.wire);
    return gauge;
}

// The keys are worked out by idKey in the program, not by the database, so every stored number is
// read and compared.
std::optional<std::string> Register::takenAs(const std::string& id) {
    // The number it is taken as: the same, or one that differs only in case or width.
    const std::string key = idKey(id);
    std::optional<std::string> found;
    soci::rowset<soci::row> rows = (m_session->prepare << "SELECT id FROM gauges");
    for (const soci::row& row : rows) {
        std::string other = stringAt(row, 0);
        // An exact match ends the search, even after a similar number was found, so that taken can
        // tell the two cases apart.
        if (other == id)
            return other;
        // The first similar number is kept while the search for an exact one goes on.
        if (!found && idKey(other) == key)
            found = std::move(other);
    }
    return found;
}

// Returns the error for the caller to throw. It looks the number up again to choose the message:
// one names the differing number already registered, the other says that this very number is
// taken.
RegisterError Register::taken(const std::string& id) {
    const auto other = takenAs(id);
    if (other && *other != id)
        return RegisterError(ErrorKind::Conflict, messages::idTakenAs(id, *other), "id");
    return RegisterError(ErrorKind::Conflict, messages::idTaken(id), "id");
}

// Needs the caller's open transaction, so that the look-up and the insert belong together. It also
// sees gauges added earlier in the same transaction, so a number given twice in one request is
// refused at the second.
void Register::insertGauge(const GaugeRecord& gauge) {
    if (takenAs(gauge.id))
        throw taken(gauge.id);
    GaugeRows rows(*m_session);
    rows.add(gauge, nowText());
    rows.flush();
}

// Called after a failed save to replace a bare database failure by the refusal behind it. If the
// number isn't taken it returns normally, and the caller must throw the first error itself.
void Register::refuseWhenTakenMeanwhile(const RegisterError& error, const std::string& id) {
    // Another station may have added the same number in the meantime.
    if (error.kind() != ErrorKind::Database)
        return;
    bool nowTaken = false;
    // The look-up may fail for the same reason as the save. Its own error is dropped then, so that
    // the first one is reported.
    try {
        nowTaken = takenAs(id).has_value();
    } catch (...) {
    }
    if (nowTaken)
        throw taken(id);
}

GaugeRecord Register::addGauge(const NewGauge& input) {
    refuseWithoutGuards();
    const GaugeRecord gauge = checkedGauge(input);
    try {
        guarded(messages::kSavingGaugeFailed, [&] {
            WriteTransaction transaction(*m_session, m_backend);
            insertGauge(gauge);
            transaction.commit();
        });
    } catch (const RegisterError& error) {
        // By now the transaction has ended with the guarded call, so the look-up sees what other
        // stations have saved.
        refuseWhenTakenMeanwhile(error, gauge.id);
        throw;
    }
    return gauge;
}

// A gauge can't be retired before its latest valid inspection; the same day is allowed. Records
// that a correction supersedes don't count: if record 5 was dated too late and record 8 corrects
// it, the date of 8 decides.
void refuseRetirementBeforeRecords(soci::session& session, const std::string& id,
                                   const std::string& date, std::string_view field) {
    std::string latest;
    // MAX returns a row even when there are no inspections, with null in it. The indicator takes
    // up that null, so got_data alone wouldn't be enough.
    soci::indicator found = soci::i_null;
    session << "SELECT MAX(i.date) FROM inspections i WHERE i.gauge_id = :id AND NOT EXISTS"
               " (SELECT 1 FROM inspections s WHERE s.supersedes = i.number)",
        soci::use(id), soci::into(latest, found);
    if (session.got_data() && found == soci::i_ok && latest > date)
        throw RegisterError(ErrorKind::BadInput, messages::retiredBeforeInspection(date, latest),
                            std::string(field));
}

// Retires a gauge once; its inspections stay. The input is checked first, then the gauge, an
// earlier retirement and the inspection dates are checked inside the transaction that writes.
Retirement Register::retire(const std::string& givenId, const std::string& date,
                            const std::string& reason) {
    refuseWithoutGuards();
    const std::string gaugeId = checkedId(givenId);
    const std::string& id = gaugeId;
    Retirement retirement{dateText(checkedPastDate("date", date)), reason};
    checkText("reason", reason);
    if (reason.empty())
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kEnterReason), "reason");
    guarded(messages::kSavingRetirementFailed, [&] {
        WriteTransaction transaction(*m_session, m_backend);
        // The count tells an unknown gauge from one that merely has no retirement, which the next
        // query couldn't do.
        long long gauges = 0;
        *m_session << "SELECT COUNT(*) FROM gauges WHERE id = :id", soci::use(id),
            soci::into(gauges);
        if (gauges == 0)
            throw RegisterError(ErrorKind::UnknownGauge, messages::unknownGauge(id), "id");
        std::string earlier;
        soci::indicator found = soci::i_null;
        *m_session << "SELECT date FROM retirements WHERE gauge_id = :id", soci::use(id),
            soci::into(earlier, found);
        if (m_session->got_data() && found == soci::i_ok)
            throw RegisterError(ErrorKind::Conflict, messages::retiredOn(id, earlier), "id");
        refuseRetirementBeforeRecords(*m_session, id, retirement.date, "date");
        RetirementRows rows(*m_session);
        rows.add(id, retirement, nowText());
        // The row has to be flushed before the commit below, or the commit wouldn't include it.
        rows.flush();
        transaction.commit();
    });
    return retirement;
}

std::vector<GaugeRecord> Register::allGauges() {
    return guarded(messages::kReadingFailed, [&] {
        std::vector<GaugeRecord> gauges;
        soci::rowset<soci::row> rows =
            (m_session->prepare << std::string("SELECT ") + kGaugeColumns +
                                       " FROM gauges g LEFT JOIN retirements r ON r.gauge_id ="
                                       " g.id");
        for (const soci::row& row : rows)
            gauges.push_back(gaugeAt(row));
        // Sorted here by the plain order of the characters' codes, so the order doesn't depend on
        // the database's collation.
        std::ranges::sort(gauges, {}, &GaugeRecord::id);
        return gauges;
    });
}

} // namespace threadregister
