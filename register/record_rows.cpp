/*
 * Builds gauge and inspection records from input, checks a judgement carried in from a file
 * against a fresh one, and writes the records to the database. An inspection goes from
 * inspectionWire to judgedRecord, and then, if it came with its own judgement, to
 * keepCarriedJudgement, which expects a record fresh from judgedRecord. The row classes pass
 * values by position to a batched INSERT whose column list stands in their constructor.
 * gauge_states holds a summary of a gauge's inspections in force, so it has to be renewed through
 * GaugeStateRows after the inspections change.
 */
#include "register/record_rows.h"

#include "number_text/number_text.h"
#include "register/checks.h"
#include "register/error.h"
#include "register/register_messages.h"
#include "register/store_rows.h"
#include "register/trend.h"
#include "tables/wire_choice.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace threadregister {

GaugeRecord gaugeFromInput(const NewGauge& input) {
    const std::string id = checkedId(input.id);
    for (const auto& [field, text] :
         {std::pair<std::string_view, const std::string&>{"diameter", input.thread.diameter},
          {"pitch", input.thread.pitch},
          {"grade", input.thread.grade},
          {"position", input.thread.position},
          {"wire", input.wire},
          {"note", input.note}})
        checkText(field, text);
    GaugeRecord gauge;
    gauge.id = id;
    gauge.thread = input.thread;
    const auto kind = gaugeKindFromText(input.kind);
    if (!kind)
        throw RegisterError(ErrorKind::BadInput, std::string(messages::kGaugeKind), "gauge");
    gauge.kind = *kind;
    gauge.wire = input.wire;
    // The word "auto" is resolved here, so the gauge keeps the wire chosen for its pitch. The
    // thread is not calculated in this function, so a caller has to check it by other means, such
    // as checkedLimits.
    if (threadcalc::trimBlanks(gauge.wire) == "auto") {
        const auto chosen = threadcalc::automaticWire(gauge.thread.pitch);
        if (!chosen)
            throw RegisterError(ErrorKind::BadInput, std::string(messages::kNoWireForPitch),
                                "wire");
        gauge.wire = std::string(*chosen);
    }
    gauge.intervalMonths = checkedInterval("interval", input.interval);
    gauge.note = input.note;
    return gauge;
}

std::string inspectionWire(const NewInspection& input, const GaugeRecord& gauge,
                           std::string_view usualWire) {
    if (input.as != MeasuredAs::ThreeWire)
        return {};
    std::string wire = input.wire.empty() ? std::string(usualWire) : input.wire;
    // Where no wire suits the pitch, "auto" becomes an empty text, which Judge::judge refuses
    // under "wire".
    if (threadcalc::trimBlanks(wire) == "auto")
        wire = std::string(threadcalc::automaticWire(gauge.thread.pitch).value_or(""));
    return wire;
}

// Fills the record from the input and from what the judge gives back. The record's number is not
// set here, and a thread or reading that cannot be judged throws, so no half-filled record is
// returned.
InspectionRecord judgedRecord(const NewInspection& input, const Date& date,
                              const GaugeRecord& gauge, std::string wire, Judge& judge,
                              const threadcalc::MeasurementSetup* setup,
                              threadcalc::Inspection* inspection) {
    InspectionRecord record;
    record.gaugeId = gauge.id;
    record.date = dateText(date);
    record.as = input.as;
    // The request sees the wire through a string_view, so it must be in its final place before
    // judge is called.
    record.wire = std::move(wire);
    Judgement judgement = judge.judge({gauge.thread, gauge.kind, input.as, input.readings,
                                       record.wire, input.uncertainty, setup});
    if (inspection)
        *inspection = std::move(judgement.inspection);
    record.certificate = input.certificate;
    record.readings = std::move(judgement.readings);
    record.pitchDiameters = std::move(judgement.pitchDiameters);
    record.smallestE = judgement.smallestE;
    record.verdict = std::move(judgement.verdict);
    record.rule = judgement.rule;
    record.uncertainty = input.uncertainty;
    record.limits = std::move(judgement.limits);
    record.threeWireLimits = std::move(judgement.threeWireLimits);
    record.inspector = input.inspector;
    record.temperature = input.temperature;
    record.instrument = input.instrument;
    record.note = input.note;
    record.supersedes = input.supersedes;
    return record;
}

namespace {

// The place of a column in kDerivedColumnNames, which is also its place in a CarriedJudgement:
// derived("limit_max") is 4.
consteval std::size_t derived(std::string_view name) {
    for (std::size_t i = 0; i < kDerivedColumnNames.size(); ++i)
        if (kDerivedColumnNames[i] == name)
            return i;
    // Never a constant: a misspelt column does not compile.
    throw "no such column";
}

[[noreturn]] void refuse(std::size_t column, std::string message) {
    throw RegisterError(ErrorKind::BadInput, std::move(message),
                        std::string(kDerivedColumnNames[column]));
}

// The last digit of a four-decimal text, mm.
constexpr double kUnit = 1e-4;

// A four-decimal text as the core writes it, within the sheet's reading range, as a whole number of
// kUnit; nothing for any other text.
std::optional<long long> unitsOf(std::string_view text) {
    // Writing the number again and comparing the texts lets one form through: "14.7010" gives
    // 147010, while "14.701" is refused. llround is needed because the division by kUnit may land
    // just beside the whole number.
    const auto value = threadcalc::textToNumber(text);
    if (!value || !threadcalc::withinReadingRange(*value) ||
        threadcalc::applyPattern(*value, threadcalc::Pattern::TenThousands) != text)
        return std::nullopt;
    return std::llround(*value / kUnit);
}

std::string fourDecimals(double value) {
    return threadcalc::applyPattern(value, threadcalc::Pattern::TenThousands);
}

// Whether the cell names a rule, by its code or its caption, whatever its U.
bool namesRule(std::string_view cell) {
    return threadcalc::decisionFromName(cell) || cell == threadcalc::kSimpleAcceptance ||
           cell.starts_with(threadcalc::kGuardedAcceptance) ||
           cell.starts_with(threadcalc::kNonBinaryAcceptance);
}

} // namespace

// Replaces the fresh judgement in the record by the one the file carries, provided it fits the
// readings. The cells are checked in turn: verdict and rule for their form, E limits against the
// record's, each E against its reading, M limits against the wires that explain those E, and last
// the verdict against all of these. The record is not written to until every check has passed, so
// a refusal leaves it as judgedRecord made it.
void keepCarriedJudgement(InspectionRecord& record, const CarriedJudgement& carried,
                          const GaugeRecord& gauge, Judge& judge) {
    constexpr std::size_t kVerdict = derived("verdict");
    constexpr std::size_t kRule = derived("decision_rule");
    constexpr std::size_t kU = derived("decision_u");
    constexpr std::size_t kPitchDiameters = derived("pitch_diameters");
    constexpr std::array<std::size_t, 3> kLimits = {derived("limit_max"), derived("limit_min"),
                                                    derived("limit_wear")};
    constexpr std::array<std::size_t, 3> kMLimits = {derived("m_limit_max"), derived("m_limit_min"),
                                                     derived("m_limit_wear")};
    const bool fromM = record.as == MeasuredAs::ThreeWire;
    // Registers before M limits were stored kept a record by M with E and its E limits alone; its
    // verdict was E's against the E limits.
    const bool withoutMLimits =
        fromM && std::ranges::all_of(kMLimits, [&](std::size_t c) { return carried[c].empty(); });

    // The verdict by its code, or by today's caption.
    auto verdict = threadcalc::verdictFromCode(carried[kVerdict]);
    if (!verdict)
        verdict = threadcalc::verdictFromText(carried[kVerdict]);
    if (!verdict)
        refuse(kVerdict, messages::unknownVerdict(carried[kVerdict]));
    // The U column is not asked for here, since whether it is needed depends on the rule, which is
    // read further down.
    for (std::size_t column : {kRule, kPitchDiameters, kLimits[0], kLimits[1], kLimits[2]})
        if (carried[column].empty())
            refuse(column, std::string(messages::kCarriedColumnNeeded));
    // For M readings the three cells are all filled or all empty: with two filled, the empty one
    // is refused. For pitch diameters a filled one is refused.
    for (std::size_t column : kMLimits) {
        if (fromM && !withoutMLimits && carried[column].empty())
            refuse(column, std::string(messages::kCarriedColumnNeeded));
        if (!fromM && !carried[column].empty())
            refuse(column, std::string(messages::kNoMLimitsForPitchDiameter));
    }

    // The rule, with its U as the register writes it; the U the inspection gave is the rule's.
    const auto rule = ruleFromText(carried[kRule], carried[kU]);
    if (!rule)
        refuse(namesRule(carried[kRule]) ? kU : kRule,
               std::string(namesRule(carried[kRule]) ? messages::kRuleU : messages::kRuleForm));
    // The text has to match exactly, so the same U written with other digits is refused.
    if (rule->guarded() && carried[kU] != ruleUncertaintyText(*rule))
        refuse(kU, std::string(messages::kRuleU));
    // The two U are compared by value, and only where the inspection gave one that parses; a blank
    // uncertainty leaves the carried U as it is.
    if (const auto given = threadcalc::decisionRuleFromText(record.uncertainty);
        rule->guarded() && !threadcalc::trimBlanks(record.uncertainty).empty() && given &&
        given->U != rule->U)
        refuse(kU, messages::ruleUDiffers(carried[kU], record.uncertainty));

    // The E limits do not depend on the wire: they are the gauge's.
    const std::array<const std::string*, 3> limits = {&record.limits.max, &record.limits.min,
                                                      &record.limits.wear};
    for (std::size_t i = 0; i < kLimits.size(); ++i)
        if (carried[kLimits[i]] != *limits[i])
            refuse(kLimits[i], messages::limitDiffers(*limits[i]));

    // One E a reading.
    const std::vector<std::string_view> given = threadcalc::splitReadings(carried[kPitchDiameters]);
    // The count must match because later steps pair given, units, the readings and the fresh pitch
    // diameters by index. The views in given point into carried, which must not change until they
    // are copied at the end.
    if (given.size() != record.pitchDiameters.size())
        refuse(kPitchDiameters, messages::pitchDiameterCount(record.pitchDiameters.size()));
    std::vector<long long> units;
    units.reserve(given.size());
    for (std::string_view text : given) {
        const auto value = unitsOf(text);
        if (!value)
            refuse(kPitchDiameters, std::string(messages::kPitchDiameterForm));
        units.push_back(*value);
    }
    threadcalc::LimitTexts against = record.limits;
    if (!fromM) {
        // A pitch diameter is its own E, whatever the setup.
        for (std::size_t i = 0; i < given.size(); ++i)
            if (given[i] != record.pitchDiameters[i])
                refuse(kPitchDiameters,
                       messages::pitchDiameterDiffers(i + 1, record.pitchDiameters[i]));
    } else if (!withoutMLimits && std::ranges::equal(given, record.pitchDiameters) &&
               carried[kMLimits[0]] == record.threeWireLimits.max &&
               carried[kMLimits[1]] == record.threeWireLimits.min &&
               carried[kMLimits[2]] == record.threeWireLimits.wear) {
        // Over the nominal wire, as the record was judged just now.
        against = record.threeWireLimits;
    } else {
        // Another wire or A2 moves every E alike: some one wire gives every E, and the M limits
        // over it; and no more than a wire within the certified wire's tolerance and the largest
        // A2 can move it.
        std::vector<double> M;
        std::vector<double> E;
        for (std::size_t i = 0; i < given.size(); ++i) {
            M.push_back(threadcalc::textToNumber(record.readings[i]).value_or(0.0));
            E.push_back(threadcalc::textToNumber(given[i]).value_or(0.0));
        }
        const auto range = judge.threeWireLimitsFor(gauge.thread, record.wire, gauge.kind, M, E);
        if (!range)
            refuse(kPitchDiameters, std::string(messages::kOffsetsDiffer));
        for (std::size_t i = 0; i < given.size(); ++i) {
            // The offset is counted in whole units to keep rounding out of it: 14.7013 carried
            // against 14.7010 is 3 units, or 0.0003 mm. With shift.high at 0.00025 the bound below
            // is 0.00035 and it passes; 5 units would be refused.
            const long long offset = units[i] - unitsOf(record.pitchDiameters[i]).value_or(0);
            if (offset == 0)
                continue;
            const threadcalc::EShift shift =
                judge.shiftOfE(gauge.thread, record.wire, M[i]).value_or(threadcalc::EShift{});
            // Each of the two texts of the difference is rounded, by up to half a unit.
            const double offsetMm = static_cast<double>(offset) * kUnit;
            if (offsetMm < shift.low - kUnit || offsetMm > shift.high + kUnit)
                refuse(kPitchDiameters,
                       messages::offsetBeyondSetup(fourDecimals(offsetMm), fourDecimals(shift.low),
                                                   fourDecimals(shift.high)));
        }
        // Cleared so that the record is stored with empty M limits, as it was in the file.
        if (withoutMLimits)
            against = {};
        const std::array<const std::string*, 3> low = {&range->low.max, &range->low.min,
                                                       &range->low.wear};
        const std::array<const std::string*, 3> high = {&range->high.max, &range->high.min,
                                                        &range->high.wear};
        const std::array<std::string*, 3> kept = {&against.max, &against.min, &against.wear};
        for (std::size_t i = 0; i < kMLimits.size() && !withoutMLimits; ++i) {
            const std::string_view cell = carried[kMLimits[i]];
            const auto value = unitsOf(cell);
            // Both ends belong to the range, counted in units: with limits of 15.1200 and 15.1204,
            // a cell of 15.1204 passes and 15.1205 is refused.
            if (!value || *value < unitsOf(*low[i]).value_or(0) ||
                *value > unitsOf(*high[i]).value_or(0))
                refuse(kMLimits[i], std::string(messages::kMLimitOffsetDiffers));
            *kept[i] = std::string(cell);
        }
    }

    // The verdict is the core's for those readings against those limits under that rule: where
    // both are those the record was judged with just now, its verdict is that one.
    std::optional<threadcalc::Verdict> follows;
    // Such a record has no M limits to judge against, so its E are passed as pitch diameters and
    // held against the E limits, with no wire.
    if (withoutMLimits) {
        follows = judge.verdictAgainst({gauge.thread,
                                        gauge.kind,
                                        MeasuredAs::PitchDiameter,
                                        std::string(carried[kPitchDiameters]),
                                        {},
                                        {},
                                        nullptr},
                                       *rule, record.limits);
    } else if (*rule == record.rule &&
               against == (fromM ? record.threeWireLimits : record.limits)) {
        follows = record.verdict;
    } else {
        // The readings go in as measured, so M is held against M limits and a pitch diameter
        // against E limits. The joined text is named because the request only views it.
        const std::string readings = threadcalc::joinReadings(record.readings);
        follows = judge.verdictAgainst(
            {gauge.thread, gauge.kind, record.as, readings, record.wire, {}, nullptr}, *rule,
            against);
    }
    if (!follows)
        refuse(kVerdict, std::string(messages::kNoVerdictFollows));
    if (*follows != *verdict)
        refuse(kVerdict, messages::verdictDoesNotFollow(threadcalc::verdictText(*follows)));

    // units has one entry for each E, so the place of its smallest is also the place in given; of
    // equal values the first is taken.
    const auto smallest = std::ranges::min_element(units) - units.begin();
    record.smallestE =
        threadcalc::textToNumber(given[static_cast<std::size_t>(smallest)]).value_or(0.0);
    record.pitchDiameters.assign(given.begin(), given.end());
    record.verdict = *verdict;
    record.rule = *rule;
    if (fromM)
        record.threeWireLimits = std::move(against);
}

// Both inspections and gauge_states take their verdict from here, so the two tables hold the same
// code and not a caption.
std::string storedVerdict(const InspectionRecord& record) {
    return std::string(threadcalc::verdictCode(record.verdict));
}

GaugeRows::GaugeRows(soci::session& session)
    : m_rows(session,
             "INSERT INTO gauges (id, diameter, pitch, grade, position, kind, wire,"
             " interval_months, note, recorded_at)",
             10) {}

// Values are matched to the constructor's column list by order alone; two texts swapped here would
// land in each other's columns without an error.
void GaugeRows::add(const GaugeRecord& gauge, const std::string& recordedAt) {
    m_rows.text(gauge.id);
    m_rows.text(gauge.thread.diameter);
    m_rows.text(gauge.thread.pitch);
    m_rows.text(gauge.thread.grade);
    m_rows.text(gauge.thread.position);
    m_rows.text(std::string(gaugeKindText(gauge.kind)));
    m_rows.text(gauge.wire);
    m_rows.integer(gauge.intervalMonths);
    m_rows.text(gauge.note);
    m_rows.text(recordedAt);
    m_rows.endRow();
}

InspectionRows::InspectionRows(soci::session& session)
    : m_rows(session,
             "INSERT INTO inspections (number, gauge_id, date, day_number, measured_as, readings,"
             " wire, pitch_diameters, smallest_e, verdict, decision_rule, uncertainty, limit_max,"
             " limit_min, limit_wear, inspector, temperature, instrument, note, supersedes,"
             " recorded_at, m_limit_max, m_limit_min, m_limit_wear, decision_u)",
             25) {}

void InspectionRows::add(const InspectionRecord& record, const std::string& recordedAt) {
    m_rows.integer(record.number);
    m_rows.text(record.gaugeId);
    m_rows.text(record.date);
    // The date must parse, as the result is used without a test; judgedRecord writes it with
    // dateText from a Date. The day number is what the trend in GaugeStateRows later works on.
    m_rows.real(static_cast<double>(dayNumber(*parseDate(record.date))));
    m_rows.text(std::string(measuredAsText(record.as)));
    m_rows.text(threadcalc::joinReadings(record.readings));
    m_rows.text(record.wire);
    m_rows.text(threadcalc::joinReadings(record.pitchDiameters));
    m_rows.real(record.smallestE);
    m_rows.text(storedVerdict(record));
    m_rows.text(std::string(ruleCode(record.rule)));
    m_rows.text(record.uncertainty);
    m_rows.text(record.limits.max);
    m_rows.text(record.limits.min);
    m_rows.text(record.limits.wear);
    m_rows.text(record.inspector);
    m_rows.text(record.temperature);
    m_rows.text(record.instrument);
    m_rows.text(record.note);
    // Null marks a record that replaces none. The NOT EXISTS query in updateGaugeStates finds
    // replaced records by this column.
    if (record.supersedes)
        m_rows.integer(*record.supersedes);
    else
        m_rows.null();
    m_rows.text(recordedAt);
    m_rows.text(record.threeWireLimits.max);
    m_rows.text(record.threeWireLimits.min);
    m_rows.text(record.threeWireLimits.wear);
    m_rows.text(ruleUncertaintyText(record.rule));
    m_rows.endRow();
}

RetirementRows::RetirementRows(soci::session& session)
    : m_rows(session, "INSERT INTO retirements (gauge_id, date, reason, recorded_at)", 4) {}

void RetirementRows::add(const std::string& gaugeId, const Retirement& retirement,
                         const std::string& recordedAt) {
    m_rows.text(gaugeId);
    m_rows.text(retirement.date);
    m_rows.text(retirement.reason);
    m_rows.text(recordedAt);
    m_rows.endRow();
}

// Gives a record in memory the same shape as the rows updateGaugeStates reads back, so a caller
// that holds the inspections can feed GaugeStateRows without a query. The date must parse here
// too.
StateRecord stateRecordOf(const InspectionRecord& record) {
    return {record.number,
            record.date,
            storedVerdict(record),
            record.limits,
            static_cast<double>(dayNumber(*parseDate(record.date))),
            record.smallestE};
}

// A gauge has one state, so a second insert for its gauge_id overwrites the other columns with the
// new values, which SQL calls excluded. PostgreSQL refuses a single INSERT of this kind that holds
// the same gauge_id twice, so a gauge should come once in a batch.
GaugeStateRows::GaugeStateRows(soci::session& session)
    : m_rows(session,
             "INSERT INTO gauge_states (gauge_id, last_number, last_date, last_verdict,"
             " limit_max, limit_min, limit_wear, predicted_wear_date)",
             8,
             "ON CONFLICT (gauge_id) DO UPDATE SET last_number = excluded.last_number,"
             " last_date = excluded.last_date, last_verdict = excluded.last_verdict,"
             " limit_max = excluded.limit_max, limit_min = excluded.limit_min,"
             " limit_wear = excluded.limit_wear,"
             " predicted_wear_date = excluded.predicted_wear_date") {}

void GaugeStateRows::add(const std::string& gaugeId, const std::vector<StateRecord>& inForce) {
    // With no inspection in force nothing is written, and a state stored earlier stays as it is.
    if (inForce.empty())
        return;
    // The later date wins, and on one day the higher number: record 5 dated a day after record 7
    // is the latest. Dates compare as text, which needs a fixed-width form with the year first.
    const auto latest = std::ranges::max_element(inForce, [](const auto& a, const auto& b) {
        return std::tie(a.date, a.number) < std::tie(b.date, b.number);
    });
    // The trend takes the records in force, in whatever order they came, while the limit it runs
    // towards is the latest record's.
    std::vector<TrendPoint> points;
    points.reserve(inForce.size());
    for (const StateRecord& record : inForce)
        points.push_back({record.dayNumber, record.smallestE});
    // Stays empty when the wear limit is not a number or the trend gives no date. The null then
    // replaces an earlier prediction through the ON CONFLICT clause.
    std::optional<std::string> predicted;
    if (const auto limit = threadcalc::textToNumber(latest->limits.wear))
        if (const auto date = predictedWearDate(points, *limit))
            predicted = dateText(*date);
    m_rows.text(gaugeId);
    m_rows.integer(latest->number);
    m_rows.text(latest->date);
    m_rows.text(latest->verdict);
    m_rows.text(latest->limits.max);
    m_rows.text(latest->limits.min);
    m_rows.text(latest->limits.wear);
    m_rows.textOrNull(predicted);
    m_rows.endRow();
}

void updateGaugeStates(soci::session& session, const std::vector<std::string>& gaugeIds) {
    GaugeStateRows states(session);
    // The gauges are read in groups of at most kRows: were that 100, 250 gauges would take queries
    // for 100, 100 and 50.
    for (std::size_t first = 0; first < gaugeIds.size(); first += BatchInsert::kRows) {
        const std::size_t count = std::min(BatchInsert::kRows, gaugeIds.size() - first);
        std::string sql = "SELECT i.gauge_id, i.number, i.date, i.verdict, i.limit_max,"
                          " i.limit_min, i.limit_wear, i.day_number, i.smallest_e"
                          " FROM inspections i WHERE i.gauge_id IN (";
        for (std::size_t i = 0; i < count; ++i)
            sql += (i == 0 ? ":g" : ", :g") + std::to_string(i);
        sql += ") AND NOT EXISTS (SELECT 1 FROM inspections s WHERE s.supersedes = i.number)";
        // The statement binds these strings by reference, so they are copied to a vector that
        // outlives it and does not grow once bound.
        std::vector<std::string> ids(gaugeIds.begin() + static_cast<std::ptrdiff_t>(first),
                                     gaugeIds.begin() + static_cast<std::ptrdiff_t>(first + count));
        soci::statement statement(session);
        for (std::string& id : ids)
            statement.exchange(soci::use(id));
        soci::row row;
        statement.exchange(soci::into(row));
        statement.alloc();
        statement.prepare(sql);
        statement.define_and_bind();
        std::map<std::string, std::vector<StateRecord>> inForce;
        // execute(true) already fetches the first row, hence a do loop that fetches at its end; a
        // plain while over fetch would lose that row.
        if (statement.execute(true)) {
            do {
                inForce[stringAt(row, 0)].push_back(
                    {integerAt(row, 1).value_or(0),
                     stringAt(row, 2),
                     stringAt(row, 3),
                     {stringAt(row, 4), stringAt(row, 5), stringAt(row, 6)},
                     doubleAt(row, 7),
                     doubleAt(row, 8)});
            } while (statement.fetch());
        }
        for (const auto& [id, records] : inForce)
            states.add(id, records);
    }
    // Sends the rows still waiting in the batch; it comes after the loop because one batch serves
    // all the groups.
    states.flush();
}

} // namespace threadregister
