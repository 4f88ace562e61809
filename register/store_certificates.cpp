// The lab, the reference standards, and the certificates: their numbers and content at the save
// of an inspection, their approval, and the certificate read back.

#include "register/store.h"
#include "register/store_rows.h"

#include "number_text/number_text.h"
#include "register/checks.h"
#include "register/dates.h"
#include "register/error.h"
#include "register/register_messages.h"
#include "register/write_transaction.h"
#include "report/certificate.h"

#include <soci/soci.h>

#include <algorithm>

namespace threadregister {

namespace {

// Ends the calling check with a BadInput error that carries the field it is about. It is marked
// noreturn, so checkedStandardId can end in it without returning a value.
[[noreturn]] void refuse(std::string_view field, std::string_view message) {
    throw RegisterError(ErrorKind::BadInput, std::string(message), std::string(field));
}

// The next value of a named counter, inside the writing transaction; the counter is made at 0 the
// first time. Writers of the same counter queue on its row.
long long takeCounter(soci::session& session, const std::string& name) {
    // The row must exist before the UPDATE, because an UPDATE on a missing row would return
    // nothing. DO NOTHING leaves an existing counter at its value, so this insert may run before
    // each take.
    std::string key = name;
    session << "INSERT INTO counters (name, value) VALUES (:name, 0) ON CONFLICT (name) DO NOTHING",
        soci::use(key);
    long long value = 0;
    // Adding and reading happen in one statement, so two writers can't read the same value. A
    // counter just made at 0 gives 1 as its first number. If the surrounding transaction rolls
    // back, the step is undone and the number is given out again.
    session << "UPDATE counters SET value = value + 1 WHERE name = :name RETURNING value",
        soci::use(key), soci::into(value);
    return value;
}

// True for a prefix of 1 to kMaxPrefixCharacters characters from A-Z, a-z and 0-9. The ranges are
// spelled out so that the answer doesn't depend on the locale. An empty prefix is false here, so
// setLab tests for it first, where it means that certificates get no number.
bool isPrefix(std::string_view prefix) {
    if (prefix.empty() || prefix.size() > kMaxPrefixCharacters)
        return false;
    return std::ranges::all_of(prefix, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// Trims the given id and puts it through checkedId, the rule that gauge numbers follow too. The id
// returned is the one to store and to search by.
std::string checkedStandardId(std::string_view given) {
    const std::string_view id = threadcalc::trimBlanks(given);
    if (id.empty())
        refuse("id", messages::kEnterStandardId);
    // The error of checkedId is replaced, so that the message speaks of a standard and names the
    // field id.
    try {
        return checkedId(id);
    } catch (const RegisterError&) {
        refuse("id", messages::kStandardIdRule);
    }
}

// standardAt reads these columns by position, 0 to 15, so a column added or moved here must be
// moved there too. The aliases s and r must be those of the query in latestStandards.
constexpr const char* kStandardColumns =
    "s.record, s.id, s.kind, s.nominal, s.diameter, s.u, s.k, s.resolution, s.convention,"
    " s.force_n, s.certificate, s.calibrated, s.due, s.note, r.date, r.reason";

// Builds a record from a row selected with kStandardColumns. The numbers of the standard stay
// texts as they were saved, and are turned into numbers where they are used.
StandardRecord standardAt(const soci::row& row) {
    StandardRecord standard;
    standard.record = integerAt(row, 0).value_or(0);
    standard.id = stringAt(row, 1);
    // A kind text that can't be read falls back to Wire instead of failing the whole read.
    standard.kind = standardKindFromText(stringAt(row, 2)).value_or(StandardKind::Wire);
    standard.nominal = stringAt(row, 3);
    standard.diameter = stringAt(row, 4);
    standard.u = stringAt(row, 5);
    standard.k = stringAt(row, 6);
    standard.resolution = stringAt(row, 7);
    standard.convention = stringAt(row, 8);
    standard.force = stringAt(row, 9);
    standard.certificate = stringAt(row, 10);
    standard.calibrated = stringAt(row, 11);
    standard.due = stringAt(row, 12);
    standard.note = stringAt(row, 13);
    // Column 14 comes from the LEFT JOIN, so it is null for a standard without a retirement. The
    // date decides whether the standard counts as retired, and the reason is just taken along.
    if (const auto date = textAt(row, 14))
        standard.retirement = Retirement{*date, stringAt(row, 15)};
    return standard;
}

// The latest record of each standard, or of the one named.
std::vector<StandardRecord> latestStandards(soci::session& session,
                                            const std::optional<std::string>& id) {
    // A recalibration adds a record under the same id, and the subquery keeps the highest record
    // number of each id. The numbers come from one counter, so higher means saved later: with
    // records 3 and 7 for one id, the row of 7 is returned. The retirement is joined by id and so
    // belongs to the standard, not to one record.
    const std::string sql = std::string("SELECT ") + kStandardColumns +
                            " FROM standards s LEFT JOIN standard_retirements r ON r.id = s.id"
                            " WHERE s.record = (SELECT MAX(t.record) FROM standards t"
                            " WHERE t.id = s.id)" +
                            (id ? " AND s.id = :id" : "") + " ORDER BY s.id";
    std::vector<StandardRecord> standards;
    // The statement has the placeholder :id just when an id is given, so the binding has to follow
    // the same condition.
    if (id) {
        soci::rowset<soci::row> rows = (session.prepare << sql, soci::use(*id));
        for (const soci::row& row : rows)
            standards.push_back(standardAt(row));
    } else {
        soci::rowset<soci::row> rows = (session.prepare << sql);
        for (const soci::row& row : rows)
            standards.push_back(standardAt(row));
    }
    return standards;
}

// Each save of the lab adds a version, and the highest one is in force. The result is empty as
// long as no lab has been saved, and callers must allow for that.
std::optional<LabSettings> latestLab(soci::session& session) {
    soci::rowset<soci::row> rows =
        (session.prepare << "SELECT version, name, address, prefix, refuse_overdue_standards,"
                            " recorded_at FROM lab_settings ORDER BY version DESC LIMIT 1");
    // The query returns one row at most, so the loop either returns on its first pass or isn't
    // entered.
    for (const soci::row& row : rows) {
        LabSettings lab;
        lab.version = integerAt(row, 0).value_or(0);
        lab.name = stringAt(row, 1);
        lab.address = stringAt(row, 2);
        lab.prefix = stringAt(row, 3);
        lab.refuseOverdueStandards = integerAt(row, 4).value_or(0) != 0;
        lab.recordedAt = stringAt(row, 5);
        return lab;
    }
    return std::nullopt;
}

// The standard's number inputs and choices, each checked by the rule of the setup input it feeds
// (the wire's nominal size by the certified one's), and named by the option that gave it.
void checkStandardInput(threadcalc::SetupInput input, std::string_view option,
                        const std::string& text) {
    // An input left out isn't an error here; whether it is required is decided by the table in
    // addStandard.
    if (text.empty())
        return;
    // All other setup inputs stay unset, so readSetup sees this one alone.
    threadcalc::SetupTexts one{};
    one[static_cast<std::size_t>(input)] = text;
    const auto read = threadcalc::readSetup(one, std::nullopt);
    const auto* problem = std::get_if<threadcalc::SetupProblem>(&read);
    // Just the two kinds of problem that a single value can have by itself are refused. Any other
    // kind, such as one about an input that isn't set, says nothing about this value and is passed
    // over. Rules that join two inputs are therefore checked in addStandard.
    if (problem && (problem->kind == threadcalc::SetupProblemKind::OutOfRange ||
                    problem->kind == threadcalc::SetupProblemKind::UnknownChoice))
        throw RegisterError(ErrorKind::BadInput,
                            threadcalc::setupProblemText(
                                *problem, threadcalc::InputNames{[option](threadcalc::SetupInput) {
                                                                     return std::string(option);
                                                                 },
                                                                 "--uncertainty"}));
}

} // namespace

// Saves the settings as a new version and leaves the earlier ones in place. Certificates already
// saved keep the lab they were made with, because insertCertificate writes the name and address
// into their content.
LabSettings Register::setLab(const NewLabSettings& input) {
    refuseWithoutGuards();
    // The texts are checked as given, before their blanks are trimmed, and each refusal names its
    // field.
    for (const auto& [field, text] :
         {std::pair<std::string_view, const std::string&>{"name", input.name},
          {"address", input.address},
          {"prefix", input.prefix}})
        checkText(field, text);
    LabSettings lab;
    lab.name = std::string(threadcalc::trimBlanks(input.name));
    lab.address = std::string(threadcalc::trimBlanks(input.address));
    lab.prefix = std::string(threadcalc::trimBlanks(input.prefix));
    lab.refuseOverdueStandards = input.refuseOverdueStandards;
    if (lab.name.empty())
        refuse("name", messages::kEnterLabName);
    // A lab may do without a prefix. insertCertificate then saves its certificates without a
    // number.
    if (!lab.prefix.empty() && !isPrefix(lab.prefix))
        refuse("prefix", messages::kPrefixForm);
    guarded(messages::kSavingLabFailed, [&] {
        WriteTransaction transaction(*m_session, m_backend);
        // The version is taken inside the transaction that inserts the row, so two stations that
        // save at once get different versions and the later one is in force.
        lab.version = takeCounter(*m_session, "lab");
        lab.recordedAt = nowText();
        // The flag is stored as 1 or 0, and latestLab reads any value other than 0 as true.
        int refuse = lab.refuseOverdueStandards ? 1 : 0;
        *m_session << "INSERT INTO lab_settings (version, name, address, prefix,"
                      " refuse_overdue_standards, recorded_at) VALUES (:version, :name, :address,"
                      " :prefix, :refuse, :at)",
            soci::use(lab.version), soci::use(lab.name), soci::use(lab.address),
            soci::use(lab.prefix), soci::use(refuse), soci::use(lab.recordedAt);
        transaction.commit();
    });
    return lab;
}

std::optional<LabSettings> Register::lab() {
    return guarded(messages::kReadingFailed, [&] { return latestLab(*m_session); });
}

// Saves a calibration of a standard as a new record. An id already in the register gets a further
// record if it isn't retired and the calibration is later than the last one. All checks of the
// input itself come before the transaction, and the checks against earlier records come inside it.
StandardRecord Register::addStandard(const NewStandard& input) {
    using threadcalc::SetupInput;
    refuseWithoutGuards();
    StandardRecord standard;
    standard.id = checkedStandardId(input.id);
    const auto kind = standardKindFromText(threadcalc::trimBlanks(input.kind));
    if (!kind)
        refuse("kind", messages::kStandardKind);
    standard.kind = *kind;
    const bool wire = standard.kind == StandardKind::Wire;
    // One row of the table below: where the text comes from, where it is kept, and for which kind
    // of standard it is allowed or required. The pointers refer to input and standard, which
    // outlive the table.
    struct Field {
        std::string_view name;
        const std::string* text;
        std::string* kept;
        std::optional<SetupInput> rule; // the setup input whose rule checks it
        bool forWire;
        bool forInstrument;
        bool required;
    };
    // The table depends on the kind already read, so the kind must be set first. For a wire,
    // nominal, diameter, u, convention and certificate are required. An instrument needs u and
    // certificate, and u is then checked by the instrument's rule instead of the wire's.
    const Field fields[] = {
        {"nominal", &input.nominal, &standard.nominal, SetupInput::WireDiameter, true, false, wire},
        {"diameter", &input.diameter, &standard.diameter, SetupInput::WireDiameter, true, false,
         wire},
        {"u", &input.u, &standard.u, wire ? SetupInput::WireU : SetupInput::InstrumentU, true, true,
         true},
        {"k", &input.k, &standard.k, SetupInput::InstrumentK, false, true, false},
        {"resolution", &input.resolution, &standard.resolution, SetupInput::Resolution, false, true,
         false},
        {"convention", &input.convention, &standard.convention, SetupInput::WireConvention, true,
         false, wire},
        {"force", &input.force, &standard.force, SetupInput::Force, true, false, false},
        {"certificate", &input.certificate, &standard.certificate, std::nullopt, true, true, true},
        {"note", &input.note, &standard.note, std::nullopt, true, true, false},
    };
    for (const Field& field : fields) {
        checkText(field.name, *field.text);
        // A note keeps its blanks as written, while every other text is trimmed before it is
        // tested and kept.
        const std::string text(field.name == "note" ? std::string_view(*field.text)
                                                    : threadcalc::trimBlanks(*field.text));
        // An empty text is either refused as missing or skipped. Skipping comes before the test of
        // the kind, so a wire with an empty resolution passes and its field stays empty.
        if (text.empty()) {
            if (field.required)
                refuse(field.name,
                       field.name == "certificate"
                           ? messages::kGiveCertificate
                           : (wire ? messages::kNeededForWire : messages::kNeededForInstrument));
            continue;
        }
        // A text that doesn't belong to the kind is refused rather than dropped, so the user
        // learns that it would have had no effect. A resolution given for a wire ends here.
        if (wire ? !field.forWire : !field.forInstrument)
            refuse(field.name, wire ? messages::kOnlyForInstrument : messages::kOnlyForWire);
        if (field.rule)
            checkStandardInput(*field.rule, "--" + std::string(field.name), text);
        *field.kept = text;
    }
    // The table checks each input alone. A wire also has rules that need two inputs together, and
    // these can run once the loop has filled the fields.
    if (wire) {
        threadcalc::MeasurementSetup setup;
        setup.wire.diameter = threadcalc::textToNumber(standard.diameter);
        // The certified diameter is checked together with the nominal size. Both are required for
        // a wire, so neither text is empty at this point.
        if (const auto problem = threadcalc::checkCertifiedWire(
                setup, threadcalc::textToNumber(standard.nominal).value_or(0.0)))
            refuse("diameter",
                   threadcalc::setupProblemText(
                       *problem, threadcalc::InputNames{
                                     [](SetupInput) { return std::string("--diameter"); }, "--u"}));
        // A diameter certified for zero force can't be used without the measuring force. The check
        // of one input at a time lets this pass, because the convention by itself is a known
        // choice.
        if (threadcalc::conventionFromName(standard.convention) ==
                threadcalc::WireConvention::ZeroForce &&
            standard.force.empty())
            throw RegisterError(
                ErrorKind::BadInput,
                threadcalc::setupProblemText(
                    {threadcalc::SetupProblemKind::ZeroForceNeedsForce, SetupInput::Force},
                    threadcalc::InputNames{[](SetupInput) { return std::string("--force"); },
                                           "--u"}));
    }
    const Date calibrated = checkedPastDate("calibrated", input.calibrated);
    const Date due = checkedDate("due", input.due);
    // The due date must lie after the calibration, so the same day is refused as well.
    if (!(calibrated < due))
        refuse("due", messages::kDueAfterCalibration);
    // The dates are stored as dateText writes them, not as typed, so that parseDate can read them
    // back.
    standard.calibrated = dateText(calibrated);
    standard.due = dateText(due);
    guarded(messages::kSavingStandardFailed, [&] {
        WriteTransaction transaction(*m_session, m_backend);
        // Read inside the transaction that adds the record, so that the decision and the insert
        // belong together. The list has one entry at most, because the id is given.
        const auto earlier = latestStandards(*m_session, standard.id);
        if (!earlier.empty()) {
            // Retirement is final for an id: a retired standard can't come back through a new
            // calibration.
            if (earlier.front().retirement)
                throw RegisterError(
                    ErrorKind::Conflict,
                    messages::standardRetiredOn(standard.id, earlier.front().retirement->date),
                    "id");
            // The new calibration must be later than the latest one saved, so the same day is
            // refused too. This keeps the order of the record numbers and the order of the
            // calibrations alike, which latestStandards relies on when it takes the highest record
            // as the current one. A stored date that can't be read counts as Date{}.
            if (!(parseDate(earlier.front().calibrated).value_or(Date{}) < calibrated))
                throw RegisterError(
                    ErrorKind::Conflict,
                    messages::calibrationNotLater(standard.id, earlier.front().calibrated),
                    "calibrated");
        }
        // Taken after the refusals and inside the transaction, so a refused standard uses up no
        // number.
        standard.record = takeCounter(*m_session, "standard");
        std::string kindText(standardKindText(standard.kind));
        const std::string now = nowText();
        *m_session << "INSERT INTO standards (record, id, kind, nominal, diameter, u, k,"
                      " resolution, convention, force_n, certificate, calibrated, due, note,"
                      " recorded_at) VALUES (:record, :id, :kind, :nominal, :diameter, :u, :k,"
                      " :resolution, :convention, :force, :certificate, :calibrated, :due,"
                      " :note, :at)",
            soci::use(standard.record), soci::use(standard.id), soci::use(kindText),
            soci::use(standard.nominal), soci::use(standard.diameter), soci::use(standard.u),
            soci::use(standard.k), soci::use(standard.resolution), soci::use(standard.convention),
            soci::use(standard.force), soci::use(standard.certificate),
            soci::use(standard.calibrated), soci::use(standard.due), soci::use(standard.note),
            soci::use(now);
        transaction.commit();
    });
    return standard;
}

// Retires the standard as a whole by a row under its id; its calibration records stay as they are.
// From then on addStandard refuses the id, and usedStandards refuses it for new inspections.
Retirement Register::retireStandard(const std::string& givenId, const std::string& date,
                                    const std::string& reason) {
    refuseWithoutGuards();
    std::string id = checkedStandardId(givenId);
    // The reason is kept as written. The test below trims it just to find out whether it says
    // anything.
    Retirement retirement{dateText(checkedPastDate("date", date)), reason};
    checkText("reason", reason);
    if (threadcalc::trimBlanks(reason).empty())
        refuse("reason", messages::kEnterReason);
    guarded(messages::kSavingStandardFailed, [&] {
        WriteTransaction transaction(*m_session, m_backend);
        const auto earlier = latestStandards(*m_session, id);
        if (earlier.empty())
            throw RegisterError(ErrorKind::UnknownGauge, messages::unknownStandard(id), "id");
        // A second retirement is refused, so the first date and reason stand. Two rows for one id
        // would also make the join in latestStandards return the standard twice.
        if (earlier.front().retirement)
            throw RegisterError(ErrorKind::Conflict,
                                messages::standardRetiredOn(id, earlier.front().retirement->date),
                                "id");
        const std::string now = nowText();
        *m_session << "INSERT INTO standard_retirements (id, date, reason, recorded_at)"
                      " VALUES (:id, :date, :reason, :at)",
            soci::use(id), soci::use(retirement.date), soci::use(retirement.reason), soci::use(now);
        transaction.commit();
    });
    return retirement;
}

// Lists the latest record of each standard with its due state, ordered by id. The state is worked
// out against query.today on each call and isn't stored.
std::vector<StandardSummary> Register::standards(const StandardQuery& query) {
    return guarded(messages::kReadingFailed, [&] {
        std::vector<StandardSummary> summaries;
        for (StandardRecord& standard : latestStandards(*m_session, std::nullopt)) {
            if (standard.retirement && !query.withRetired)
                continue;
            StandardSummary summary;
            // A retired standard gets no due state. With dueOnly it is therefore left out even
            // when withRetired asks for retired ones.
            if (!standard.retirement) {
                // The whole days left until the due date, negative once it has passed. With
                // withinDays at 30, a standard due today has 0 days and is due soon, one with 30
                // days left is still due soon, one with 31 has no state, and one due yesterday has
                // -1 and is overdue.
                const long long days =
                    dayNumber(parseDate(standard.due).value_or(Date{})) - dayNumber(query.today);
                if (days < 0)
                    summary.due = kOverdue;
                else if (days <= query.withinDays)
                    summary.due = kDueSoon;
            }
            if (query.dueOnly && !summary.due)
                continue;
            // The record is moved out of the list, so nothing after this line may read the loop
            // variable.
            summary.standard = std::move(standard);
            summaries.push_back(std::move(summary));
        }
        return summaries;
    });
}

// Looks up the latest record of one standard, retired or not. The id is trimmed but not checked by
// the rule for ids, so a malformed one gives an empty result instead of a refusal.
std::optional<StandardRecord> Register::standard(const std::string& given) {
    const std::string id(threadcalc::trimBlanks(given));
    return guarded(messages::kReadingFailed, [&]() -> std::optional<StandardRecord> {
        auto found = latestStandards(*m_session, id);
        if (found.empty())
            return std::nullopt;
        return found.front();
    });
}

// Turns the ids given with an inspection into their latest records, in the order given. An unknown
// or retired standard is refused, and every refusal that isn't about the form of the id names the
// field standards. No ids give an empty list.
std::vector<StandardRecord> Register::usedStandards(const NewInspection& input) {
    std::vector<StandardRecord> used;
    for (const std::string& given : input.standards) {
        const std::string id = checkedStandardId(given);
        // The call needs this->, because the local variable of the same name already hides the
        // method here.
        auto standard = this->standard(id);
        if (!standard)
            throw RegisterError(ErrorKind::UnknownGauge, messages::unknownStandard(id),
                                "standards");
        if (standard->retirement)
            throw RegisterError(ErrorKind::Conflict,
                                messages::standardRetiredOn(id, standard->retirement->date),
                                "standards");
        // One standard of each kind at most, so that judgedInspection has a single wire standard
        // to go by. The same id given twice is refused here too, since its kind is already in the
        // list.
        if (std::ranges::any_of(
                used, [&](const StandardRecord& other) { return other.kind == standard->kind; }))
            refuse("standards", messages::kOneStandardOfEachKind);
        used.push_back(std::move(*standard));
    }
    return used;
}

// Returns the lab in force, or refuses the record if that lab forbids overdue standards. The
// notices must already be filled by judgedInspection, and the first of them makes up the message.
// Without a saved lab nothing is refused.
std::optional<LabSettings> Register::labForSave(const InspectionRecord& record) {
    auto lab = latestLab(*m_session);
    if (lab && lab->refuseOverdueStandards && !record.notices.empty())
        throw RegisterError(ErrorKind::Conflict, messages::overdueRefused(record.notices.front()),
                            "standards");
    return lab;
}

// Needs the caller's open transaction and a record that already has its number from
// insertInspection, as the row points to it. It sets certificateNumber and hasCertificate in the
// record.
void Register::insertCertificate(InspectionRecord& record, const PendingCertificate& pending,
                                 const std::optional<LabSettings>& lab) {
    const Date issued = today();
    // A number is given just when the lab has a prefix. Each year has a counter of its own, named
    // for example certificate-2031, so the count starts again at 1 with the first certificate of a
    // year. The year is that of the issue, not of the calibration, which may lie in the year
    // before.
    if (lab && !lab->prefix.empty())
        record.certificateNumber = certificateNumberText(
            lab->prefix, issued.year,
            takeCounter(*m_session, "certificate-" + std::to_string(issued.year)));
    threadreport::CertificateSource source;
    source.designation = designationOf(pending.gauge.thread);
    source.wire = pending.wire;
    if (lab)
        source.lab = {lab->name, lab->address};
    source.number = record.certificateNumber;
    threadreport::CertificateFields& given = source.fields;
    given.customer = record.certificate.customer;
    given.gaugeNumber = pending.gauge.id;
    given.maker = record.certificate.maker;
    given.serial = record.certificate.serial;
    given.condition = record.certificate.condition;
    given.calibrationDate = record.date;
    given.issueDate = dateText(issued);
    given.temperature = record.temperature;
    given.humidity = record.certificate.humidity;
    given.instrument = record.instrument;
    given.remarks = record.note;
    // The calibrator signs with the date of the inspection, while a checker signs with the date of
    // issue. Without a checker that part stays unset.
    given.calibrator = {record.inspector, record.date};
    if (!record.certificate.checker.empty())
        given.checker = {record.certificate.checker, dateText(issued)};
    for (const StandardRecord& standard : pending.standards)
        source.standards.push_back(certificateStandardOf(standard));
    // Each setup input that was given in place of a standard's value is named in a note on the
    // certificate.
    for (const std::string& option : pending.overridden)
        source.notes.push_back(messages::overriddenInput(option));
    // The finished content is stored as text, and certificate returns that text. Later changes to
    // the lab, the gauge or the standards therefore don't alter a saved certificate.
    std::string content =
        threadreport::toJson(threadreport::makeCertificateContent(pending.inspection, source));
    std::string number = record.certificateNumber.value_or("");
    // A certificate without a number is stored with null, not with an empty text. The searches by
    // number in approve and certificate then don't match it.
    soci::indicator numberIndicator = record.certificateNumber ? soci::i_ok : soci::i_null;
    // The ids go into one column with a line break between them and none at the end.
    std::string standards;
    for (const std::string& id : record.standards) {
        if (!standards.empty())
            standards += '\n';
        standards += id;
    }
    const std::string now = nowText();
    const CertificateFields& fields = record.certificate;
    *m_session << "INSERT INTO certificates (inspection_number, number, customer, maker, serial,"
                  " item_condition, humidity, checker, standards, content, recorded_at) VALUES"
                  " (:inspection, :number, :customer, :maker, :serial, :condition, :humidity,"
                  " :checker, :standards, :content, :at)",
        soci::use(record.number), soci::use(number, numberIndicator), soci::use(fields.customer),
        soci::use(fields.maker), soci::use(fields.serial), soci::use(fields.condition),
        soci::use(fields.humidity), soci::use(fields.checker), soci::use(standards),
        soci::use(content), soci::use(now);
    record.hasCertificate = true;
}

// Records who approved a numbered certificate and when. A certificate without a number can't be
// approved, because it is found by its number.
Approval Register::approve(const std::string& givenNumber, const std::string& by,
                           const std::string& date) {
    refuseWithoutGuards();
    std::string number(threadcalc::trimBlanks(givenNumber));
    checkText("certificate", number);
    checkText("by", by);
    Approval approval{std::string(threadcalc::trimBlanks(by)),
                      dateText(checkedPastDate("date", date))};
    if (approval.by.empty())
        refuse("by", messages::kEnterApprover);
    guarded(messages::kSavingApprovalFailed, [&] {
        WriteTransaction transaction(*m_session, m_backend);
        std::string calibrated;
        *m_session << "SELECT i.date FROM certificates c JOIN inspections i"
                      " ON i.number = c.inspection_number WHERE c.number = :number",
            soci::use(number), soci::into(calibrated);
        // got_data speaks of the statement run last, so this test has to stand before the next
        // query.
        if (!m_session->got_data())
            throw RegisterError(ErrorKind::UnknownGauge, messages::noSuchCertificate(number),
                                "certificate");
        // Both dates are compared as texts, which works as long as the text order of dateText is
        // the order in time. Approval on the day of the calibration is allowed.
        if (approval.date < calibrated)
            refuse("date", messages::approvalBeforeCalibration(calibrated));
        std::string earlierBy, earlierDate;
        *m_session << "SELECT approved_by, date FROM approvals WHERE certificate_number = :number",
            soci::use(number), soci::into(earlierBy), soci::into(earlierDate);
        // A certificate is approved once. The refusal tells who did it and when, and the earlier
        // approval stays as it is.
        if (m_session->got_data())
            throw RegisterError(ErrorKind::Conflict,
                                messages::alreadyApproved(number, earlierBy, earlierDate),
                                "certificate");
        const std::string now = nowText();
        *m_session << "INSERT INTO approvals (certificate_number, approved_by, date, recorded_at)"
                      " VALUES (:number, :by, :date, :at)",
            soci::use(number), soci::use(approval.by), soci::use(approval.date), soci::use(now);
        transaction.commit();
    });
    return approval;
}

// Reads back a certificate by its number, with its approval if it has one. An unknown number gives
// an empty result, not an error.
std::optional<CertificateRecord> Register::certificate(const std::string& given) {
    const std::string number(threadcalc::trimBlanks(given));
    return guarded(messages::kReadingCertificateFailed, [&]() -> std::optional<CertificateRecord> {
        soci::rowset<soci::row> rows =
            (m_session->prepare << "SELECT c.number, c.inspection_number, c.content,"
                                   " a.approved_by, a.date FROM certificates c LEFT JOIN"
                                   " approvals a ON a.certificate_number = c.number"
                                   " WHERE c.number = :number",
             soci::use(number));
        for (const soci::row& row : rows) {
            CertificateRecord record;
            record.number = stringAt(row, 0);
            record.inspection = integerAt(row, 1).value_or(0);
            record.content = stringAt(row, 2);
            // Without an approval the LEFT JOIN gives null here, and the record's approval stays
            // unset.
            if (const auto by = textAt(row, 3))
                record.approval = Approval{*by, stringAt(row, 4)};
            return record;
        }
        return std::nullopt;
    });
}

} // namespace threadregister
