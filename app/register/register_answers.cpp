/*
 * Translates the JSON of the register's program into the structures the windows use. Reading is
 * lenient: a key that is missing or of another type yields empty text, no number or a named
 * default, and no error is reported, so a caller has to check beforehand that the call was
 * answered. Single objects are read by gaugeRowOf() and inspectionOf(); the other readers find the
 * array in their kind of answer and apply these to its elements, keeping the order.
 */
#include "app/register/register_answers.h"

#include "number_text/number_text.h"

#include <QJsonArray>

namespace threadcalc::gui {

namespace {

// A JSON number under the key gives empty text as well, as toString() does not convert it.
std::string text(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString().toStdString();
}

std::vector<std::string> texts(const QJsonObject& object, const char* key) {
    std::vector<std::string> all;
    for (const QJsonValue& value : object.value(QLatin1String(key)).toArray())
        all.push_back(value.toString().toStdString());
    return all;
}

// Tells a missing or null value from 0, which matters for the links between inspections below. A
// fraction is cut off.
std::optional<long long> number(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    return static_cast<long long>(value.toDouble());
}

// Compares by value when both texts read as numbers, so two spellings of one number can match. If
// either does not, the texts are compared without their outer blanks: "x " equals "x".
bool sameNumber(const std::string& a, const std::string& b) {
    const auto x = textToNumber(a);
    const auto y = textToNumber(b);
    return x && y ? *x == *y : trimBlanks(a) == trimBlanks(b);
}

} // namespace

// All four parts must agree. Diameter and pitch go by value, the grade by its text without outer
// blanks, and the position by the exact text that positionText() gives.
bool sameThread(const threadregister::Thread& thread, const ThreadInputs& inputs) {
    return sameNumber(thread.diameter, inputs.diameter) && sameNumber(thread.pitch, inputs.pitch) &&
           trimBlanks(thread.grade) == trimBlanks(inputs.grade) &&
           thread.position == positionText(inputs.position);
}

GaugeRow gaugeRowOf(const QJsonObject& gauge) {
    const auto string = [&gauge](const char* key) {
        return gauge.value(QLatin1String(key)).toString();
    };
    GaugeRow row;
    row.id = string("id");
    row.thread = {text(gauge, "diameter"), text(gauge, "pitch"), text(gauge, "grade"),
                  text(gauge, "position")};
    // Built from the four parts just read and not from a text in the answer.
    row.threadText = QString::fromStdString(threadregister::designationOf(row.thread));
    // An unknown or missing kind is taken as GO.
    row.kind = threadregister::gaugeKindFromText(text(gauge, "gauge")).value_or(Gauge::Go);
    row.wire = string("wire");
    row.status = string("status");
    // The date itself is not kept: a text under the key means retired, while null or no key means
    // still in use.
    row.retired = gauge.value(QLatin1String("retired_date")).isString();
    row.lastInspection = string("last_inspection");
    row.lastVerdict = string("last_verdict");
    row.nextDue = string("next_due");
    row.due = string("due");
    row.predictedWear = string("predicted_wear_date");
    return row;
}

// An answer that is not an array gives an empty list.
std::vector<GaugeRow> gaugeRowsOf(const QJsonDocument& answer) {
    std::vector<GaugeRow> rows;
    const QJsonArray gauges = answer.array();
    rows.reserve(static_cast<std::size_t>(gauges.size()));
    for (const QJsonValue& gauge : gauges)
        rows.push_back(gaugeRowOf(gauge.toObject()));
    return rows;
}

// Here the rows are wrapped in an object with the counts that paging needs. A count that is
// missing becomes 0, and so does the offset, which stands for the first page.
GaugePage gaugePageOf(const QJsonDocument& answer) {
    const QJsonObject object = answer.object();
    GaugePage page;
    page.registerName = object.value(QLatin1String("register")).toString();
    page.total = number(object, "total").value_or(0);
    page.matching = number(object, "matching").value_or(0);
    page.offset = number(object, "offset").value_or(0);
    for (const QJsonValue& thread : object.value(QLatin1String("threads")).toArray())
        page.threads << thread.toObject().value(QLatin1String("designation")).toString();
    const QJsonArray gauges = object.value(QLatin1String("gauges")).toArray();
    page.rows.reserve(static_cast<std::size_t>(gauges.size()));
    for (const QJsonValue& gauge : gauges)
        page.rows.push_back(gaugeRowOf(gauge.toObject()));
    return page;
}

// Codes that are not recognised fall back to a fixed value: pitch diameter for what was measured,
// New for the verdict and a default decision rule. The record is still returned, so such a
// fallback cannot be told from a genuine value afterwards.
threadregister::InspectionRecord inspectionOf(const QJsonObject& record) {
    threadregister::InspectionRecord inspection;
    inspection.number = number(record, "number").value_or(0);
    inspection.gaugeId = text(record, "gauge_id");
    inspection.date = text(record, "date");
    inspection.as = threadregister::measuredAsFromText(text(record, "measured_as"))
                        .value_or(MeasuredAs::PitchDiameter);
    inspection.readings = texts(record, "readings");
    inspection.wire = text(record, "wire");
    inspection.pitchDiameters = texts(record, "pitch_diameters");
    // The codes, which the register program gives beside the captions.
    inspection.verdict =
        threadcalc::verdictFromCode(text(record, "verdict_code")).value_or(Verdict::New);
    // The rule needs two texts together, its code and the value that goes with it; if they do not
    // make a rule, the default replaces both.
    inspection.rule =
        threadregister::ruleFromCode(text(record, "decision_rule_code"), text(record, "decision_u"))
            .value_or(DecisionRule{});
    inspection.uncertainty = text(record, "uncertainty");
    // Without a "limits" object this is empty, and the three limits become empty texts.
    const QJsonObject limits = record.value(QLatin1String("limits")).toObject();
    inspection.limits = {text(limits, "max"), text(limits, "min"), text(limits, "wear_limit")};
    inspection.inspector = text(record, "inspector");
    inspection.temperature = text(record, "temperature");
    inspection.instrument = text(record, "instrument");
    inspection.note = text(record, "note");
    // No default here, unlike the number above: having no value says that the record replaces
    // none, or is replaced by none, which 0 would blur.
    inspection.supersedes = number(record, "supersedes");
    inspection.supersededBy = number(record, "superseded_by");
    return inspection;
}

// Accepts both shapes of answer: a single object becomes a list of one, an array gives one record
// for each element, and anything else gives an empty list.
std::vector<threadregister::InspectionRecord> inspectionsOf(const QJsonDocument& answer) {
    if (answer.isObject())
        return {inspectionOf(answer.object())};
    std::vector<threadregister::InspectionRecord> records;
    for (const QJsonValue& record : answer.array())
        records.push_back(inspectionOf(record.toObject()));
    return records;
}

// Walks the same "inspections" array as certificateNumbersOf(), so for one answer the record and
// the certificate number at the same index belong together. Skipping a record in one of the two
// would break that.
std::vector<threadregister::InspectionRecord> historyOf(const QJsonDocument& answer) {
    std::vector<threadregister::InspectionRecord> records;
    for (const QJsonValue& record : answer.object().value(QLatin1String("inspections")).toArray())
        records.push_back(inspectionOf(record.toObject()));
    return records;
}

} // namespace threadcalc::gui
