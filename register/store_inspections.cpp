// The inspections: their check, judgement and insertion, the state they keep up to date, and
// the history read back.

#include "register/record_rows.h"
#include "register/store.h"
#include "register/store_rows.h"

#include "calc/inspection.h"
#include "number_text/number_text.h"
#include "register/certificate_records.h"
#include "register/checks.h"
#include "register/dates.h"
#include "register/error.h"
#include "register/judge.h"
#include "register/register_messages.h"
#include "register/trend.h"
#include "register/write_transaction.h"
#include "tables/wire_choice.h"

#include <soci/soci.h>

#include <algorithm>
#include <map>

namespace threadregister {

// Checks the inspection's texts without reading the database, and returns the date already parsed.
// It says nothing yet about whether the readings make sense; judgedInspection finds that out.
Date Register::checkedInspectionFields(const NewInspection& input) const {
    const Date date = checkedPastDate("date", input.date);
    // The readings are named by the way they were taken, m for three wires and pitch_diameter
    // otherwise, so that a refusal names the input the user filled in.
    for (const auto& [field, text] :
         {std::pair<std::string_view, const std::string&>{"wire", input.wire},
          {"inspector", input.inspector},
          {"temperature", input.temperature},
          {"instrument", input.instrument},
          {"note", input.note},
          {input.as == MeasuredAs::ThreeWire ? "m" : "pitch_diameter", input.readings},
          {"uncertainty", input.uncertainty},
          {"customer", input.certificate.customer},
          {"maker", input.certificate.maker},
          {"serial", input.certificate.serial},
          {"condition", input.certificate.condition},
          {"humidity", input.certificate.humidity},
          {"checker", input.certificate.checker}})
        checkText(field, text);
    for (const auto& text : input.setup) {
        if (text)
            checkText("", *text);
    }
    checkTemperature("temperature", input.temperature);
    checkHumidity("humidity", input.certificate.humidity);
    return date;
}

// Judges the readings and fills pending for the certificate, without writing anything.
// pending.standards must already hold the result of usedStandards, since the wire, the notices and
// the setup are taken from it.
InspectionRecord Register::judgedInspection(const NewInspection& input, const Date& date,
                                            const GaugeRecord& gauge, PendingCertificate& pending,
                                            Judge& judge) const {
    std::vector<std::string> standards;
    std::vector<std::string> notices;
    // Points into pending.standards, so that list mustn't change while this is in use.
    // usedStandards allows one standard of each kind, so there is one wire at most.
    const StandardRecord* wireStandard = nullptr;
    for (const StandardRecord& standard : pending.standards) {
        standards.push_back(standard.id);
        if (standard.kind == StandardKind::Wire)
            wireStandard = &standard;
        // Overdue is judged on the day of the inspection, not on the day of saving. Here it just
        // gives a notice; whether it refuses the record is up to labForSave.
        if (auto notice = overdueNotice(standard, date))
            notices.push_back(std::move(*notice));
    }
    // The wire standard's nominal size takes the place of the gauge's own wire as the size to fall
    // back on.
    std::string wire =
        inspectionWire(input, gauge, wireStandard ? wireStandard->nominal : gauge.wire);
    if (input.as == MeasuredAs::ThreeWire) {
        const auto nominal = threadcalc::textToNumber(threadcalc::trimBlanks(wire));
        // The sizes are compared as numbers, so 0.50 agrees with 0.5. A wire text that isn't a
        // number isn't refused by this comparison.
        if (wireStandard && nominal && nominal != threadcalc::textToNumber(wireStandard->nominal))
            throw RegisterError(
                ErrorKind::BadInput,
                messages::wireDiffersFromStandard(wire, wireStandard->id, wireStandard->nominal),
                "wire");
    }
    const SetupOfStandards setupTexts =
        setupOfStandards(input.setup, pending.standards, input.temperature);
    pending.overridden = setupTexts.overridden;
    std::optional<threadcalc::MeasurementSetup> setup;
    // Without any setup text the setup stays empty, and the record is judged from the readings and
    // the input alone.
    if (setupTexts.any) {
        // A given uncertainty is read by the same rule as elsewhere, and its U is handed to
        // readSetup. A blank one leaves givenU unset, which differs from an uncertainty of 0.
        std::optional<double> givenU;
        if (!threadcalc::trimBlanks(input.uncertainty).empty()) {
            const auto rule = threadcalc::decisionRuleFromText(input.uncertainty);
            if (!rule)
                throw RegisterError(ErrorKind::BadInput,
                                    std::string(threadcalc::uncertaintyRefusal(input.uncertainty)),
                                    "uncertainty");
            givenU = rule->U;
        }
        threadcalc::SetupTexts views{};
        for (std::size_t i = 0; i < views.size(); ++i) {
            if (setupTexts.texts[i])
                views[i] = *setupTexts.texts[i];
        }
        auto read = threadcalc::readSetup(views, givenU);
        if (const auto* problem = std::get_if<threadcalc::SetupProblem>(&read))
            throw RegisterError(
                ErrorKind::BadInput,
                threadcalc::setupProblemText(*problem, threadcalc::InputNaming::Option));
        setup = std::get<threadcalc::MeasurementSetup>(std::move(read));
    }
    // The null pointer tells judgedRecord that there is no setup. The calculated inspection goes
    // into pending, where insertCertificate takes it up.
    InspectionRecord record = judgedRecord(input, date, gauge, std::move(wire), judge,
                                           setup ? &*setup : nullptr, &pending.inspection);
    pending.gauge = gauge;
    if (setup)
        pending.wire = setup->wire;
    record.standards = std::move(standards);
    record.notices = std::move(notices);
    return record;
}

// Needs the caller's open transaction. The record gets its number here, after all refusals, and
// insertCertificate relies on that number.
void Register::insertInspection(InspectionRecord& record) {
    {
        // Checked again inside the transaction: another station may have retired it.
        long long retired = 0;
        *m_session << "SELECT COUNT(*) FROM retirements WHERE gauge_id = :id",
            soci::use(record.gaugeId), soci::into(retired);
        if (retired > 0)
            throw RegisterError(ErrorKind::Conflict, messages::retired(record.gaugeId), "id");
    }
    // A correction must point to an existing record of the same gauge that hasn't been corrected
    // yet.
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
        // Each record has one correction at most, so corrections form a chain. If 9 corrects 4, a
        // second correction of 4 is refused, while 9 itself may still be corrected.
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
    // Comes after the flush, so that the gauge's state takes in the row just written.
    updateGaugeStates(*m_session, {record.gaugeId});
}

// Goes through the same path as several inspections. With a single request, refusals carry no item
// number.
InspectionRecord Register::addInspection(const NewInspection& input) {
    return addInspections({{input, std::nullopt}}).front().record;
}

std::pair<GaugeRecord, InspectionRecord>
Register::addGaugeWithInspection(const NewGauge& newGauge, const NewInspection& input) {
    SavedInspection saved = addInspections({{input, newGauge}}).front();
    return {std::move(saved.gauge), std::move(saved.record)};
}

// Saves all requests or none and returns them in the order given. Reading and judging come first,
// then one transaction checks the lab's rule for every item before it writes the first.
std::vector<SavedInspection>
Register::addInspections(const std::vector<InspectionRequest>& requests) {
    refuseWithoutGuards();
    // A refusal of one of several says which one; a failure of the database is of them all.
    const bool several = requests.size() > 1;
    // Items are counted from 1 for the user, so index 0 is reported as item 1.
    const auto ofItem = [several](const RegisterError& error, std::size_t index) {
        return several && error.kind() != ErrorKind::Database ? error.ofItem(index + 1) : error;
    };
    struct Checked {
        SavedInspection saved;
        bool newGauge = false;
        PendingCertificate pending;
    };
    // Every field of every inspection, and of each new gauge, is checked and the readings are
    // judged before anything is written; then all go in one transaction, so that a refusal
    // leaves neither a record nor a gauge behind.
    std::vector<Checked> checked;
    // One Judge serves all items of the request.
    Judge judge;
    std::map<long long, std::size_t> corrections; // the record corrected, by the first item
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const NewInspection& input = requests[i].inspection;
        try {
            if (input.supersedes) {
                // emplace leaves an existing entry alone and returns it, so the message can name
                // the item that came first. If items 2 and 5 both correct record 7, item 5 is
                // refused and item 2 is named.
                const auto [earlier, first] = corrections.emplace(*input.supersedes, i);
                if (!first)
                    throw RegisterError(
                        ErrorKind::Conflict,
                        messages::correctedByItem(*input.supersedes, earlier->second + 1),
                        "supersedes");
            }
            if (const auto& newGauge = requests[i].newGauge) {
                GaugeRecord gauge = checkedGauge(*newGauge);
                const Date date = checkedInspectionFields(input);
                // A gauge that is only now being added has no records yet, so there can be nothing
                // for this inspection to correct.
                if (input.supersedes)
                    throw RegisterError(ErrorKind::BadInput,
                                        messages::noSuchRecord(*input.supersedes), "supersedes");
                PendingCertificate pending;
                pending.standards = usedStandards(input);
                InspectionRecord record = judgedInspection(input, date, gauge, pending, judge);
                checked.push_back(
                    {{std::move(gauge), std::move(record)}, true, std::move(pending)});
                continue;
            }
            const std::string id = checkedId(input.gaugeId);
            const Date date = checkedInspectionFields(input);
            auto gauge = this->gauge(id);
            if (!gauge)
                throw RegisterError(ErrorKind::UnknownGauge, messages::unknownGauge(id), "id");
            // This is an early refusal, before any writing. insertInspection asks again inside the
            // transaction.
            if (gauge->retirement)
                throw RegisterError(ErrorKind::Conflict,
                                    messages::retiredOn(gauge->id, gauge->retirement->date), "id");
            PendingCertificate pending;
            pending.standards = usedStandards(input);
            InspectionRecord record = judgedInspection(input, date, *gauge, pending, judge);
            checked.push_back({{std::move(*gauge), std::move(record)}, false, std::move(pending)});
        } catch (const RegisterError& error) {
            throw ofItem(error, i);
        }
    }
    // Shared by both loops below and declared outside the try, so that the handler can tell which
    // item was being worked on.
    std::size_t writing = 0;
    try {
        guarded(messages::kSavingInspectionFailed, [&] {
            WriteTransaction transaction(*m_session, m_backend);
            // The lab in force, read once the transaction holds the register, refuses overdue
            // standards before anything is written.
            std::optional<LabSettings> lab;
            // Runs through all items before the next loop writes. Every pass reads the same lab,
            // so the value left by the last one serves for all certificates.
            for (writing = 0; writing < checked.size(); ++writing)
                lab = labForSave(checked[writing].saved.record);
            for (writing = 0; writing < checked.size(); ++writing) {
                Checked& item = checked[writing];
                // The order within an item matters: the gauge must exist before its inspection,
                // and the certificate needs the inspection's number.
                if (item.newGauge)
                    insertGauge(item.saved.gauge);
                insertInspection(item.saved.record);
                insertCertificate(item.saved.record, item.pending, lab);
            }
            transaction.commit();
        });
    } catch (const RegisterError& error) {
        // Past the last item the failure came from the commit, which concerns all items, so it is
        // passed on without an item number.
        if (writing >= checked.size())
            throw;
        try {
            // For a new gauge, a database failure may mean that another station took the number
            // first. If so, that conflict is thrown with its item in place of the failure.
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

// The text in where goes into the statement as it is, so it must be fixed SQL and not user input.
// It holds one placeholder exactly when gaugeId is given, and the value is bound through that. The
// records come in order of their numbers, not of their dates.
std::vector<InspectionRecord> Register::readInspections(const std::string& where,
                                                        const std::string* gaugeId) {
    std::vector<InspectionRecord> records;
    const std::string sql = std::string("SELECT ") + kInspectionColumns + " " + kInspectionTables +
                            " " + where + " ORDER BY i.number";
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
    // The gauge is looked up first, so that an unknown number is refused, while a known gauge
    // without inspections gives an empty list.
    if (!gauge(id))
        throw RegisterError(ErrorKind::UnknownGauge, messages::unknownGauge(id), "id");
    return guarded(messages::kReadingRecordsFailed,
                   [&] { return readInspections("WHERE i.gauge_id = :id", &id); });
}

std::vector<InspectionRecord> Register::allInspections() {
    return guarded(messages::kReadingRecordsFailed, [&] { return readInspections("", nullptr); });
}

} // namespace threadregister
