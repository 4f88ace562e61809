/*
 * Turns an inspection into the content of a calibration certificate, and that content into JSON
 * text and back. makeCertificateContent settles the wording, the rounded figures and the overdue
 * marks once, so that a stored content reads back as it was written instead of being worked out
 * again. toJson and fromJson mirror each other key by key: a field added to one needs the same key
 * in the other. While reading, helpers throw BadField or NewerVersion from any depth and fromJson
 * turns them into a message, so a caller gets a complete content or a text, not a half-read
 * record.
 */
#include "report/certificate.h"

#include "calc/uncertainty_messages.h"
#include "number_text/number_text.h"
#include "report/certificate_messages.h"
#include "report/uncertainty_text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <initializer_list>
#include <utility>

namespace threadreport {

namespace text = certificate_text;
using threadcalc::BudgetQuantity;
using threadcalc::Decision;
using threadcalc::Gauge;
using threadcalc::MeasuredAs;
using threadcalc::Verdict;
using threadcalc::WireConvention;
using Json = nlohmann::ordered_json;

namespace {

// The pattern with %1, %2, … replaced by the arguments in one pass, so that an argument that
// holds "%2" itself stays as it is.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A number is one digit from 1 to 9, so "%12" is argument 1 followed by a plain "2".
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            // A number beyond the arguments is no error: the '%' is copied as it stands, and its
            // digit on the next turn.
            if (index < arguments.size()) {
                out += *(arguments.begin() + index);
                // This step passes the digit, the loop's own step the '%'. The inserted argument
                // is not scanned again.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The codes of closed sets as the JSON form writes them; they never change with a caption. The
// core's names serve where it has them (the decision rule, the wire convention, the verdict); the
// others are the content's own.
template <typename Enum> struct Code {
    Enum value;
    std::string_view code;
};

// These codes are in stored contents: after a change of a code, a content written with the old one
// fails to read with a BadField.
constexpr std::array<Code<Gauge>, 2> kGaugeCodes = {{{Gauge::Go, "go"}, {Gauge::NotGo, "not_go"}}};
constexpr std::array<Code<MeasuredAs>, 2> kMeasuredAsCodes = {
    {{MeasuredAs::ThreeWire, "M"}, {MeasuredAs::PitchDiameter, "pitch"}}};

// A value without an entry in the table gives an empty code, which reading then refuses, so a new
// enumerator needs its entry before it is written.
template <typename Enum, std::size_t N>
std::string_view codeOf(const std::array<Code<Enum>, N>& codes, Enum value) {
    for (const Code<Enum>& code : codes) {
        if (code.value == value)
            return code.code;
    }
    return {};
}

// The inverse of codeOf. An unknown text gives nothing rather than a default, and Reader::get
// makes a BadField of that.
template <typename Enum, std::size_t N>
std::optional<Enum> fromCode(const std::array<Code<Enum>, N>& codes, std::string_view text) {
    for (const Code<Enum>& code : codes) {
        if (code.code == text)
            return code.value;
    }
    return std::nullopt;
}

// A field that cannot be read, named by its path in the JSON form.
struct BadField {
    // Keys and row indexes from the root, counted from 0: a wrong kind of value in the first
    // reading gives "/results/readings/0/reading".
    std::string path;
};

// A content written by a newer version of the program.
struct NewerVersion {
    // As wide as the number compared in readContent, so that the message can name a version that
    // an int would not hold.
    long long version;
};

// Typed access to one JSON object. It holds a reference into the parsed document, which must
// therefore outlive it; fromJson keeps the document for the whole reading. Each `get` leaves its
// target alone when the key is missing and throws BadField, with the full path, when the value is
// of the wrong kind.
class Reader {
public:
    Reader(const Json& object, std::string path) : m_object(object), m_path(std::move(path)) {
        // Without this check an array or a number in place of an object would read as an object
        // with every field left out, since a lookup by key finds nothing in it. The root has an
        // empty path and is named "/".
        if (!m_object.is_object())
            throw BadField{m_path.empty() ? std::string("/") : m_path};
    }

    // A field left out keeps its default, so that an older content reads.
    void get(std::string_view key, std::string& value) const {
        if (const Json* field = find(key)) {
            // A null is refused here too; only the overload for optional texts takes it as a
            // value.
            if (!field->is_string())
                throw bad(key);
            value = field->get<std::string>();
        }
    }
    void get(std::string_view key, bool& value) const {
        if (const Json* field = find(key)) {
            if (!field->is_boolean())
                throw bad(key);
            value = field->get<bool>();
        }
    }
    // Null and left out differ here: null empties the target, a missing key keeps what it held.
    void get(std::string_view key, std::optional<std::string>& value) const {
        if (const Json* field = find(key)) {
            if (field->is_null())
                value.reset();
            else if (field->is_string())
                value = field->get<std::string>();
            else
                throw bad(key);
        }
    }
    void get(std::string_view key, std::vector<std::string>& values) const {
        if (const Json* field = find(key)) {
            if (!field->is_array())
                throw bad(key);
            // The array replaces the target's former entries. If a later item is bad the list
            // stays partly filled, which does no harm as the exception abandons the whole content.
            values.clear();
            for (const Json& item : *field) {
                if (!item.is_string())
                    throw bad(key);
                values.push_back(item.get<std::string>());
            }
        }
    }
    // A code, read by `fromCode` (a text to an optional Enum).
    template <typename Enum, typename FromCode>
    void get(std::string_view key, Enum& value, FromCode fromCode) const {
        if (const Json* field = find(key)) {
            if (field->is_string()) {
                // An unknown code falls through to the same throw as a value that is no text, so
                // it cannot pass for the default enumerator.
                if (const std::optional<Enum> read = fromCode(field->get<std::string>())) {
                    value = *read;
                    return;
                }
            }
            throw bad(key);
        }
    }
    template <typename Enum, std::size_t N>
    void get(std::string_view key, Enum& value, const std::array<Code<Enum>, N>& codes) const {
        get(key, value, [&codes](std::string_view text) { return fromCode(codes, text); });
    }
    // The object or array under key; nothing when left out or null.
    const Json* child(std::string_view key) const {
        // Optional parts are written as null when absent, so null has to count as left out here.
        // The kind of the value is not checked: Reader's constructor or readRows does that.
        const Json* field = find(key);
        return field && !field->is_null() ? field : nullptr;
    }
    // The key must be present, as find's result is dereferenced unchecked: call this only after
    // child(key) has given something, as the callers here do.
    Reader object(std::string_view key) const { return Reader(*find(key), path(key)); }
    BadField bad(std::string_view key) const { return BadField{path(key)}; }
    std::string path(std::string_view key) const { return m_path + "/" + std::string(key); }

private:
    const Json* find(std::string_view key) const {
        const auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }
    const Json& m_object;
    std::string m_path;
};

Json limitsJson(const threadcalc::LimitTexts& limits) {
    return Json{{"max", limits.max}, {"min", limits.min}, {"wear", limits.wear}};
}

void readLimits(const Reader& reader, threadcalc::LimitTexts& limits) {
    reader.get("max", limits.max);
    reader.get("min", limits.min);
    reader.get("wear", limits.wear);
}

Json signatureJson(const CertificateSignature& signature) {
    return Json{{"name", signature.name}, {"date", signature.date}};
}

void readSignature(const Reader& reader, CertificateSignature& signature) {
    reader.get("name", signature.name);
    reader.get("date", signature.date);
}

// The rows of an array under key, each read by `read` from a Reader of its own.
template <typename Row, typename Read>
void readRows(const Reader& reader, std::string_view key, std::vector<Row>& rows, Read read) {
    // A missing or null array keeps the rows as they are, while an empty array empties them.
    const Json* array = reader.child(key);
    if (!array)
        return;
    if (!array->is_array())
        throw reader.bad(key);
    rows.clear();
    std::size_t index = 0;
    for (const Json& item : *array) {
        // A new row each time, so that a field missing from one row takes its default and not the
        // value of the row before.
        Row row;
        read(Reader(item, reader.path(key) + "/" + std::to_string(index++)), row);
        rows.push_back(std::move(row));
    }
}

Json resultsJson(const CertificateResults& results) {
    // Json::array() and not a plain Json: with no readings the latter would stay null, which
    // readRows takes as left out instead of as an empty list.
    Json readings = Json::array();
    for (const CertificateReading& reading : results.readings)
        readings.push_back(
            Json{{"reading", reading.reading}, {"pitch_diameter", reading.pitchDiameter}});
    Json budget = Json::array();
    for (const CertificateBudgetRow& row : results.budget)
        budget.push_back(Json{{"quantity", threadcalc::budgetKey(row.quantity)},
                              {"contribution_um", row.contribution},
                              {"dof", row.dof}});
    // The figures go in as the texts the certificate shows, with the unit in the key where it is
    // µm, so no digit is lost or added by a number format. M limits that do not exist become null.
    return Json{{"measured_as", codeOf(kMeasuredAsCodes, results.as)},
                {"readings", std::move(readings)},
                {"mean", results.mean},
                {"smallest", results.smallest},
                {"largest", results.largest},
                {"limits", limitsJson(results.limits)},
                {"m_limits", results.mLimits ? limitsJson(*results.mLimits) : Json()},
                {"wire_diameter", results.wireDiameter},
                {"lead_angle_correction_um", results.leadAngleCorrection},
                {"deformation_correction_um", results.deformationCorrection},
                {"U", results.U},
                {"k", results.k},
                {"user_u", results.userU},
                {"coverage", results.coverage},
                {"u_c_um", results.combinedUncertainty},
                {"nu_eff", results.effectiveDof},
                {"budget", std::move(budget)},
                {"e_plus_u", results.plusU},
                {"e_minus_u", results.minusU}};
}

// Built from the core's own list at compile time, so a quantity added to kBudgetQuantities can be
// read here without a second table to keep in step.
constexpr std::array<Code<BudgetQuantity>, threadcalc::kBudgetQuantities.size()> budgetCodes() {
    std::array<Code<BudgetQuantity>, threadcalc::kBudgetQuantities.size()> codes{};
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = {threadcalc::kBudgetQuantities[i],
                    threadcalc::budgetKey(threadcalc::kBudgetQuantities[i])};
    return codes;
}

void readResults(const Reader& reader, CertificateResults& results) {
    reader.get("measured_as", results.as, kMeasuredAsCodes);
    readRows(reader, "readings", results.readings,
             [](const Reader& row, CertificateReading& reading) {
                 row.get("reading", reading.reading);
                 row.get("pitch_diameter", reading.pitchDiameter);
             });
    reader.get("mean", results.mean);
    reader.get("smallest", results.smallest);
    reader.get("largest", results.largest);
    if (reader.child("limits"))
        readLimits(reader.object("limits"), results.limits);
    // The optional is filled only when the key holds something, so that null reads back as "no M
    // limits" and not as limits with empty texts.
    if (reader.child("m_limits"))
        readLimits(reader.object("m_limits"), results.mLimits.emplace());
    reader.get("wire_diameter", results.wireDiameter);
    reader.get("lead_angle_correction_um", results.leadAngleCorrection);
    reader.get("deformation_correction_um", results.deformationCorrection);
    reader.get("U", results.U);
    reader.get("k", results.k);
    reader.get("user_u", results.userU);
    reader.get("coverage", results.coverage);
    reader.get("u_c_um", results.combinedUncertainty);
    reader.get("nu_eff", results.effectiveDof);
    // Static, so that the lambda below can use the table without capturing it.
    static constexpr auto kBudgetCodes = budgetCodes();
    readRows(reader, "budget", results.budget, [](const Reader& row, CertificateBudgetRow& line) {
        row.get("quantity", line.quantity, kBudgetCodes);
        row.get("contribution_um", line.contribution);
        row.get("dof", line.dof);
    });
    reader.get("e_plus_u", results.plusU);
    reader.get("e_minus_u", results.minusU);
}

// Expects parsed JSON and throws BadField or NewerVersion. Fields left out keep the defaults of
// CertificateContent.
CertificateContent readContent(const Json& json) {
    const Reader reader(json, "");
    CertificateContent content;
    // The version is the one field that must be present. It comes before all others so that a
    // newer content is reported as newer, and not as bad for a code or a kind of value this
    // program does not know. The comparison is made in long long; the value is narrowed to int
    // only once it is known not to exceed kCertificateContentVersion.
    if (const Json* version = reader.child("version"); !version || !version->is_number_integer())
        throw reader.bad("version");
    else if (version->get<long long>() > kCertificateContentVersion)
        throw NewerVersion{version->get<long long>()};
    else
        content.version = version->get<int>();
    // Each nested object is tested with child first, both because object() requires it and so that
    // a missing one keeps its defaults.
    if (reader.child("lab")) {
        const Reader lab = reader.object("lab");
        lab.get("name", content.lab.name);
        lab.get("address", content.lab.address);
    }
    reader.get("number", content.number);
    reader.get("customer", content.customer);
    if (reader.child("item")) {
        const Reader item = reader.object("item");
        item.get("designation", content.item.designation);
        item.get("gauge", content.item.gauge, kGaugeCodes);
        item.get("gauge_number", content.item.gaugeNumber);
        item.get("maker", content.item.maker);
        item.get("serial", content.item.serial);
        item.get("condition", content.item.condition);
    }
    reader.get("calibration_date", content.calibrationDate);
    reader.get("issue_date", content.issueDate);
    reader.get("method", content.method);
    reader.get("corrections", content.corrections);
    reader.get("tolerance_system", content.toleranceSystem);
    readRows(reader, "standards", content.standards,
             [](const Reader& row, CertificateStandard& standard) {
                 row.get("kind", standard.kind, standardKindFromText);
                 row.get("id", standard.id);
                 row.get("certificate", standard.certificate);
                 row.get("due", standard.due);
                 row.get("overdue", standard.overdue);
                 row.get("diameter", standard.diameter);
                 row.get("u", standard.u);
                 row.get("convention", standard.convention, threadcalc::conventionFromName);
                 row.get("force", standard.force);
                 row.get("k", standard.k);
                 row.get("resolution", standard.resolution);
             });
    reader.get("instrument", content.instrument);
    reader.get("temperature", content.temperature);
    reader.get("humidity", content.humidity);
    if (reader.child("results"))
        readResults(reader.object("results"), content.results);
    if (reader.child("decision")) {
        const Reader decision = reader.object("decision");
        decision.get("rule", content.decision.rule, threadcalc::decisionFromName);
        // emplace() makes a placeholder verdict that cannot survive: child has shown that the key
        // is there, so get either overwrites it or throws.
        if (decision.child("verdict"))
            decision.get("verdict", content.decision.verdict.emplace(),
                         threadcalc::verdictFromCode);
        decision.get("statement", content.decision.statement);
        decision.get("conformity", content.decision.conformity);
    }
    reader.get("notes", content.notes);
    reader.get("remarks", content.remarks);
    reader.get("fixed_sentences", content.fixedSentences);
    if (reader.child("calibrator"))
        readSignature(reader.object("calibrator"), content.calibrator);
    if (reader.child("checker"))
        readSignature(reader.object("checker"), content.checker);
    // Null stays "no approval", as distinct from an approval whose name and date are empty.
    if (reader.child("approval"))
        readSignature(reader.object("approval"), content.approval.emplace());
    return content;
}

} // namespace

// Part of the stored form: the texts must stay as they are for stored standards to be read.
std::string_view standardKindText(StandardKind kind) {
    return kind == StandardKind::Wire ? "wire" : "instrument";
}

// Searches through standardKindText, so the two directions cannot disagree. A new kind has to join
// this list as well, or it could be written but not read.
std::optional<StandardKind> standardKindFromText(std::string_view text) {
    for (const StandardKind kind : {StandardKind::Wire, StandardKind::Instrument}) {
        if (text == standardKindText(kind))
            return kind;
    }
    return std::nullopt;
}

// Compares the dates as texts, which gives their order in time only if both are written year first
// with padded months and days. On the due day itself a standard is not yet overdue, and an empty
// date on either side gives false.
bool isStandardOverdue(std::string_view due, std::string_view day) {
    return !due.empty() && !day.empty() && due < day;
}

std::string standardOverdueNote(std::string_view id, std::string_view due) {
    return fillIn(text::kStandardOverdue, {id, due});
}

// The JSON type keeps the keys in the order given here, so equal contents give equal texts, on one
// line without indentation.
std::string toJson(const CertificateContent& content) {
    Json standards = Json::array();
    for (const CertificateStandard& s : content.standards)
        standards.push_back(Json{{"kind", standardKindText(s.kind)},
                                 {"id", s.id},
                                 {"certificate", s.certificate},
                                 {"due", s.due},
                                 {"overdue", s.overdue},
                                 {"diameter", s.diameter},
                                 {"u", s.u},
                                 {"convention", threadcalc::conventionName(s.convention)},
                                 {"force", s.force},
                                 {"k", s.k},
                                 {"resolution", s.resolution}});
    const CertificateDecision& decision = content.decision;
    // A braced list becomes an object only while each entry is a pair that starts with a text; one
    // entry of another shape would turn the whole list into an array. The optional number, verdict
    // and approval are written as null when absent, to match Reader.
    const Json json{
        {"version", content.version},
        {"lab", Json{{"name", content.lab.name}, {"address", content.lab.address}}},
        {"number", content.number ? Json(*content.number) : Json()},
        {"customer", content.customer},
        {"item", Json{{"designation", content.item.designation},
                      {"gauge", codeOf(kGaugeCodes, content.item.gauge)},
                      {"gauge_number", content.item.gaugeNumber},
                      {"maker", content.item.maker},
                      {"serial", content.item.serial},
                      {"condition", content.item.condition}}},
        {"calibration_date", content.calibrationDate},
        {"issue_date", content.issueDate},
        {"method", content.method},
        {"corrections", content.corrections},
        {"tolerance_system", content.toleranceSystem},
        {"standards", std::move(standards)},
        {"instrument", content.instrument},
        {"temperature", content.temperature},
        {"humidity", content.humidity},
        {"results", resultsJson(content.results)},
        {"decision",
         Json{{"rule", threadcalc::decisionName(decision.rule)},
              {"verdict",
               decision.verdict ? Json(threadcalc::verdictCode(*decision.verdict)) : Json()},
              {"statement", decision.statement},
              {"conformity", decision.conformity}}},
        {"notes", content.notes},
        {"remarks", content.remarks},
        {"fixed_sentences", content.fixedSentences},
        {"calibrator", signatureJson(content.calibrator)},
        {"checker", signatureJson(content.checker)},
        {"approval", content.approval ? signatureJson(*content.approval) : Json()},
    };
    // A text that is no UTF-8 is written with U+FFFD in place of its bad bytes rather than
    // refused: the record is stored either way.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Gives the content, or a message that says why there is none: no JSON at all, a bad field by its
// path, or a version that is too new. These failures do not leave as exceptions.
std::variant<CertificateContent, std::string> fromJson(std::string_view json) {
    Json parsed;
    try {
        parsed = Json::parse(json);
    } catch (const Json::parse_error& error) {
        return fillIn(text::kNotJson, {error.what()});
    }
    // BadField and NewerVersion are plain structs outside the library's exception family, so each
    // needs its own handler. The last handler is for errors the library raises itself, where its
    // message stands in for the path.
    try {
        return readContent(parsed);
    } catch (const BadField& field) {
        return fillIn(text::kBadField, {field.path});
    } catch (const NewerVersion& newer) {
        return fillIn(text::kNewerVersion, {std::to_string(newer.version)});
    } catch (const Json::exception& error) {
        return fillIn(text::kBadField, {error.what()});
    }
}

// Works on texts and figures the inspection already holds and judges nothing anew. An inspection
// without a verdict still gets its readings, mean and limits, but no corrections, U or budget, and
// its conformity text says why it was not judged.
CertificateContent makeCertificateContent(const threadcalc::Inspection& inspection,
                                          const CertificateSource& source) {
    CertificateContent content;
    const CertificateFields& fields = source.fields;
    content.lab = source.lab;
    content.number = source.number;
    content.customer = fields.customer;
    // Filled by position: the order must follow the members of the item. Most are texts, so two
    // swapped ones would compile without a word.
    content.item = {source.designation, inspection.gauge, fields.gaugeNumber,
                    fields.maker,       fields.serial,    fields.condition};
    content.calibrationDate = fields.calibrationDate;
    // Without an issue date of its own the certificate counts as issued on the day of calibration.
    content.issueDate = fields.issueDate.empty() ? fields.calibrationDate : fields.issueDate;
    content.instrument = fields.instrument;
    content.temperature = fields.temperature;
    content.humidity = fields.humidity;
    content.remarks = fields.remarks;
    content.calibrator = fields.calibrator;
    content.checker = fields.checker;

    const bool threeWire = inspection.as == MeasuredAs::ThreeWire;
    content.method = threeWire ? text::kMethodThreeWire : text::kMethodPitchDiameter;
    content.toleranceSystem = text::kToleranceSystem;
    const bool judged = inspection.verdict.has_value();
    // Readings given as pitch diameters involve no wires, so their list of corrections stays
    // empty. A judged three-wire inspection gets two sentences: the lead angle, then the force.
    if (threeWire && judged) {
        content.corrections.push_back(
            fillIn(text::kLeadAngleCorrection, {micrometreText(inspection.leadAngleCorrection)}));
        // Only for this convention do the sentence's correction and force apply; any other gets
        // the sentence without figures.
        if (source.wire.convention == WireConvention::ZeroForce)
            content.corrections.push_back(
                fillIn(text::kForceCorrection, {micrometreText(inspection.deformationCorrection),
                                                threadcalc::numberToText(source.wire.force)}));
        else
            content.corrections.emplace_back(text::kNoForceCorrection);
    }

    content.standards = source.standards;
    // Works on the content's own copy and sets the mark afresh, whatever the source held. The
    // measure is the day of calibration, not of issue, so content.calibrationDate must be set
    // before this loop.
    for (CertificateStandard& standard : content.standards) {
        standard.overdue = isStandardOverdue(standard.due, content.calibrationDate);
        if (standard.overdue)
            content.notes.push_back(standardOverdueNote(standard.id, standard.due));
    }
    // The notes keep this order: overdue standards, the source's notes, then the one about a U
    // given by the user.
    for (const std::string& note : source.notes)
        content.notes.push_back(note);

    CertificateResults& results = content.results;
    results.as = inspection.as;
    for (const threadcalc::Reading& reading : inspection.readings)
        results.readings.push_back({reading.text, reading.pitchDiameter});
    results.mean = inspection.pitchDiameter;
    results.smallest = inspection.pitchDiameterMin;
    results.largest = inspection.pitchDiameterMax;
    results.limits = inspection.limits.pitchDiameter;
    // Left empty otherwise, which toJson writes as null.
    if (threeWire)
        results.mLimits = inspection.limits.threeWire;
    if (threeWire && judged) {
        results.wireDiameter = inspection.wireDiameter;
        results.leadAngleCorrection = micrometreText(inspection.leadAngleCorrection);
        results.deformationCorrection = micrometreText(inspection.deformationCorrection);
    }
    // U is stated when the decision rule uses it or a budget supports it. Under an unguarded rule
    // without a budget results.U keeps its default, even for a judged gauge.
    const bool statesU = inspection.rule.guarded() || inspection.budget;
    if (judged && statesU)
        results.U = threadcalc::applyPattern(inspection.rule.U, threadcalc::Pattern::TenThousands);
    // The flag is copied whether or not the gauge was judged; the note about it needs a verdict.
    results.userU = inspection.userU;
    if (judged && inspection.userU)
        content.notes.emplace_back(threadcalc::caption::kUserGivenU);
    if (const auto& budget = inspection.budget; judged && budget) {
        // With a U given by the user, the budget's k and the coverage sentence do not describe
        // that U and are left out. The combined uncertainty, its degrees of freedom and the
        // budget's lines are still listed.
        if (!inspection.userU) {
            results.k = coverageFactorText(budget->k);
            results.coverage = fillIn(text::kCoverage, {results.k});
        }
        results.combinedUncertainty = micrometreText(budget->uc);
        results.effectiveDof = dofText(budget->nuEff);
        for (const threadcalc::BudgetLine& line : budget->lines)
            results.budget.push_back(
                {line.quantity, micrometreText(line.contribution), dofText(line.dof)});
    }
    results.plusU = inspection.pitchDiameterPlusU;
    results.minusU = inspection.pitchDiameterMinusU;

    CertificateDecision& decision = content.decision;
    decision.rule = inspection.rule.decision;
    decision.verdict = inspection.verdict;
    const std::string_view gauge = threadcalc::gaugeCaption(inspection.gauge);
    if (judged) {
        // Any rule other than Simple and Guarded takes the last statement, so a new rule needs a
        // branch of its own here.
        const std::string_view statement =
            decision.rule == Decision::Simple    ? text::kSimpleRuleStatement
            : decision.rule == Decision::Guarded ? text::kGuardedRuleStatement
                                                 : text::kNonBinaryRuleStatement;
        const threadcalc::LimitTexts& limits = results.limits;
        // One argument list serves all three statements, so these positions are fixed: %1 is U, %2
        // and %3 the largest and smallest, %4 to %6 the limits max, min and wear, %7 and %8 the
        // values with U added and subtracted. A pattern may leave some unused.
        decision.statement =
            fillIn(statement, {results.U, results.largest, results.smallest, limits.max, limits.min,
                               limits.wear, results.plusU, results.minusU});
        decision.conformity = fillIn(text::conformityPhrase(*inspection.verdict), {gauge}) +
                              std::string(threadcalc::verdictText(*inspection.verdict));
    } else {
        // The inspection's own message gives the reason, and decision.statement keeps its default,
        // as no rule was applied.
        decision.conformity = fillIn(text::kNotJudged, {gauge, inspection.message()});
    }
    // Stored with the content, so that a later change of these sentences does not alter
    // certificates already written.
    content.fixedSentences = {std::string(text::kValidOnlyForGauge),
                              std::string(text::kNoPartialCopy)};
    return content;
}

} // namespace threadreport
