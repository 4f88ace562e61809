// The inspections: their check, judgement and insertion, the state they keep up to date, and
// the history read back.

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

namespace threadregister {

void updateGaugeState(soci::session& session, const std::string& gaugeId) {
    std::string id = gaugeId;
    // The latest record in force: the last by date, then by number, that no record supersedes.
    long long number = 0;
    std::string date, verdict, max, min, wear;
    session << "SELECT i.number, i.date, i.verdict, i.limit_max, i.limit_min, i.limit_wear"
               " FROM inspections i WHERE i.gauge_id = :id"
               " AND NOT EXISTS (SELECT 1 FROM inspections s WHERE s.supersedes = i.number)"
               " ORDER BY i.date DESC, i.number DESC LIMIT 1",
        soci::use(id), soci::into(number), soci::into(date), soci::into(verdict), soci::into(max),
        soci::into(min), soci::into(wear);
    if (!session.got_data())
        return;
    std::vector<TrendPoint> points;
    soci::rowset<soci::row> rows =
        (session.prepare << "SELECT i.day_number, i.smallest_e FROM inspections i"
                            " WHERE i.gauge_id = :id AND NOT EXISTS"
                            " (SELECT 1 FROM inspections s WHERE s.supersedes = i.number)",
         soci::use(id));
    for (const soci::row& row : rows)
        points.push_back({doubleAt(row, 0), doubleAt(row, 1)});
    std::optional<Date> predicted;
    if (const auto limit = threadcalc::textToNumber(wear))
        predicted = predictedWearDate(points, *limit);
    std::string predictedText = predicted ? dateText(*predicted) : std::string();
    soci::indicator predictedIndicator = predicted ? soci::i_ok : soci::i_null;
    session << "INSERT INTO gauge_states (gauge_id, last_number, last_date, last_verdict,"
               " limit_max, limit_min, limit_wear, predicted_wear_date) VALUES (:id, :number,"
               " :date, :verdict, :max, :min, :wear, :predicted) ON CONFLICT (gauge_id) DO UPDATE"
               " SET last_number = excluded.last_number, last_date = excluded.last_date,"
               " last_verdict = excluded.last_verdict, limit_max = excluded.limit_max,"
               " limit_min = excluded.limit_min, limit_wear = excluded.limit_wear,"
               " predicted_wear_date = excluded.predicted_wear_date",
        soci::use(id), soci::use(number), soci::use(date), soci::use(verdict), soci::use(max),
        soci::use(min), soci::use(wear), soci::use(predictedText, predictedIndicator);
}

Date Register::checkedInspectionFields(const NewInspection& input) const {
    const Date date = checkedPastDate("date", input.date);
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

namespace {

// The setup's texts: what the standards give, then over them what the command line gave. The
// room's temperature goes into the budget where the setup has an instrument's uncertainty.
struct SetupTextsOfSave {
    std::array<std::optional<std::string>, threadcalc::kSetupInputCount> texts{};
    std::vector<std::string> overridden;
    bool any = false;
};

SetupTextsOfSave setupOfSave(const NewInspection& input,
                             const std::vector<StandardRecord>& standards) {
    using threadcalc::SetupInput;
    SetupTextsOfSave setup;
    for (const StandardRecord& standard : standards) {
        const auto given = setupTextsOf(standard);
        for (std::size_t i = 0; i < given.size(); ++i) {
            if (given[i])
                setup.texts[i] = given[i];
        }
    }
    const auto at = [&setup](SetupInput input) -> std::optional<std::string>& {
        return setup.texts[static_cast<std::size_t>(input)];
    };
    const auto given = [&input](SetupInput which) {
        const auto& text = input.setup[static_cast<std::size_t>(which)];
        return text && !threadcalc::trimBlanks(*text).empty();
    };
    // A wire set's U belongs to a budget: without an instrument's uncertainty there is none, and
    // the wire's certified size is still used.
    if (!given(SetupInput::InstrumentU) && !at(SetupInput::InstrumentU))
        at(SetupInput::WireU).reset();
    for (std::size_t i = 0; i < input.setup.size(); ++i) {
        if (!given(static_cast<SetupInput>(i)))
            continue;
        if (setup.texts[i])
            setup.overridden.push_back(
                threadcalc::inputName(static_cast<SetupInput>(i), threadcalc::InputNaming::Option));
        setup.texts[i] = input.setup[i];
    }
    if (at(SetupInput::InstrumentU) && !at(SetupInput::Temperature) &&
        !threadcalc::trimBlanks(input.temperature).empty())
        at(SetupInput::Temperature) = input.temperature;
    setup.any = std::ranges::any_of(setup.texts, [](const auto& text) { return text.has_value(); });
    return setup;
}

} // namespace

InspectionRecord Register::judgedInspection(const NewInspection& input, const Date& date,
                                            const GaugeRecord& gauge,
                                            PendingCertificate& pending) const {
    InspectionRecord record;
    record.gaugeId = gauge.id;
    record.date = dateText(date);
    record.as = input.as;
    const StandardRecord* wireStandard = nullptr;
    for (const StandardRecord& standard : pending.standards) {
        record.standards.push_back(standard.id);
        if (standard.kind == StandardKind::Wire)
            wireStandard = &standard;
        if (auto notice = overdueNotice(standard, date))
            record.notices.push_back(std::move(*notice));
    }
    if (input.as == MeasuredAs::ThreeWire) {
        record.wire =
            input.wire.empty() ? (wireStandard ? wireStandard->nominal : gauge.wire) : input.wire;
        if (threadcalc::trimBlanks(record.wire) == "auto")
            record.wire = std::string(threadcalc::automaticWire(gauge.thread.pitch).value_or(""));
        const auto wire = threadcalc::textToNumber(threadcalc::trimBlanks(record.wire));
        if (wireStandard && wire && wire != threadcalc::textToNumber(wireStandard->nominal))
            throw RegisterError(ErrorKind::BadInput,
                                messages::wireDiffersFromStandard(record.wire, wireStandard->id,
                                                                  wireStandard->nominal),
                                "wire");
    }
    const SetupTextsOfSave setupTexts = setupOfSave(input, pending.standards);
    pending.overridden = setupTexts.overridden;
    std::optional<threadcalc::MeasurementSetup> setup;
    if (setupTexts.any) {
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
    const Judgement judgement =
        judgeInspection({gauge.thread, gauge.kind, input.as, input.readings, record.wire,
                         input.uncertainty, setup ? &*setup : nullptr});
    pending.gauge = gauge;
    pending.inspection = judgement.inspection;
    if (setup)
        pending.wire = setup->wire;
    record.certificate = input.certificate;
    record.readings = judgement.readings;
    record.pitchDiameters = judgement.pitchDiameters;
    record.smallestE = judgement.smallestE;
    record.verdict = judgement.verdict;
    record.rule = judgement.rule;
    record.uncertainty = input.uncertainty;
    record.limits = judgement.limits;
    record.threeWireLimits = judgement.threeWireLimits;
    record.inspector = input.inspector;
    record.temperature = input.temperature;
    record.instrument = input.instrument;
    record.note = input.note;
    record.supersedes = input.supersedes;

    return record;
}

void Register::insertInspection(InspectionRecord& record, const Date& date) {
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
    double day = static_cast<double>(dayNumber(date));
    std::string measuredAs(measuredAsText(record.as));
    std::string readings = threadcalc::joinReadings(record.readings);
    std::string pitchDiameters = threadcalc::joinReadings(record.pitchDiameters);
    long long supersedes = record.supersedes.value_or(0);
    soci::indicator supersedesIndicator = record.supersedes ? soci::i_ok : soci::i_null;
    const std::string now = nowText();
    std::string verdict(threadcalc::verdictCode(record.verdict));
    std::string rule(ruleCode(record.rule));
    std::string ruleU = ruleUncertaintyText(record.rule);
    *m_session << "INSERT INTO inspections (number, gauge_id, date, day_number, measured_as,"
                  " readings, wire, pitch_diameters, smallest_e, verdict, decision_rule,"
                  " uncertainty, limit_max, limit_min, limit_wear, inspector, temperature,"
                  " instrument, note, supersedes, recorded_at, m_limit_max, m_limit_min,"
                  " m_limit_wear, decision_u) VALUES (:number, :gauge,"
                  " :date, :day, :measured_as, :readings, :wire, :pitch_diameters,"
                  " :smallest_e, :verdict, :rule, :uncertainty, :max, :min, :wear,"
                  " :inspector, :temperature, :instrument, :note, :supersedes, :at, :m_max,"
                  " :m_min, :m_wear, :rule_u)",
        soci::use(record.number), soci::use(record.gaugeId), soci::use(record.date), soci::use(day),
        soci::use(measuredAs), soci::use(readings), soci::use(record.wire),
        soci::use(pitchDiameters), soci::use(record.smallestE), soci::use(verdict), soci::use(rule),
        soci::use(record.uncertainty), soci::use(record.limits.max), soci::use(record.limits.min),
        soci::use(record.limits.wear), soci::use(record.inspector), soci::use(record.temperature),
        soci::use(record.instrument), soci::use(record.note),
        soci::use(supersedes, supersedesIndicator), soci::use(now),
        soci::use(record.threeWireLimits.max), soci::use(record.threeWireLimits.min),
        soci::use(record.threeWireLimits.wear), soci::use(ruleU);
    updateGaugeState(*m_session, record.gaugeId);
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
        Date date;
        bool newGauge = false;
        PendingCertificate pending;
    };
    // Every field of every inspection, and of each new gauge, is checked and the readings are
    // judged before anything is written; then all go in one transaction, so that a refusal
    // leaves neither a record nor a gauge behind.
    std::vector<Checked> checked;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const NewInspection& input = requests[i].inspection;
        try {
            if (const auto& newGauge = requests[i].newGauge) {
                GaugeRecord gauge = checkedGauge(*newGauge);
                const Date date = checkedInspectionFields(input);
                if (input.supersedes)
                    throw RegisterError(ErrorKind::BadInput,
                                        messages::noSuchRecord(*input.supersedes), "supersedes");
                PendingCertificate pending;
                pending.standards = usedStandards(input);
                InspectionRecord record = judgedInspection(input, date, gauge, pending);
                checked.push_back(
                    {{std::move(gauge), std::move(record)}, date, true, std::move(pending)});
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
            PendingCertificate pending;
            pending.standards = usedStandards(input);
            InspectionRecord record = judgedInspection(input, date, *gauge, pending);
            checked.push_back(
                {{std::move(*gauge), std::move(record)}, date, false, std::move(pending)});
        } catch (const RegisterError& error) {
            throw ofItem(error, i);
        }
    }
    std::size_t writing = 0;
    try {
        guarded(messages::kSavingInspectionFailed, [&] {
            WriteTransaction transaction(*m_session, m_backend);
            // The lab in force, read once the transaction holds the register, refuses overdue
            // standards before anything is written.
            std::optional<LabSettings> lab;
            for (writing = 0; writing < checked.size(); ++writing)
                lab = labForSave(checked[writing].saved.record);
            for (writing = 0; writing < checked.size(); ++writing) {
                Checked& item = checked[writing];
                if (item.newGauge)
                    insertGauge(item.saved.gauge);
                insertInspection(item.saved.record, item.date);
                insertCertificate(item.saved.record, item.pending, lab);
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
                            " i.number LEFT JOIN certificates c ON c.inspection_number ="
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
