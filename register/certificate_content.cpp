/*
 * Builds the JSON text of a certificate from an inspection record, its gauge, the judged
 * inspection and the standards used. The top-level keys are the same for every inspection and keep
 * the order in which they are assigned, because the JSON type is the ordered one. Parts that do
 * not apply are mostly written as null rather than left out. Values are taken over from the
 * sources; only the rounding of U, the text forms and the overdue check against the inspection
 * date happen here.
 */
#include "register/certificate_content.h"

#include "calc/inspection_messages.h"
#include "calc/uncertainty.h"
#include "number_text/number_text.h"
#include "report/uncertainty_text.h"

#include <nlohmann/json.hpp>

namespace threadregister {

namespace {

using Json = nlohmann::ordered_json;

Json textOrNull(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

// The keys after "overdue" depend on the kind, so a reader has to look at "kind" first. An empty u
// becomes null for a wire but stays an empty text for the other kind.
Json standardJson(const StandardRecord& standard, const Date& on) {
    Json json;
    json["id"] = standard.id;
    json["kind"] = standardKindText(standard.kind);
    json["certificate"] = standard.certificate;
    json["calibrated"] = standard.calibrated;
    json["due"] = standard.due;
    json["overdue"] = overdueNotice(standard, on).has_value();
    if (standard.kind == StandardKind::Wire) {
        json["nominal"] = standard.nominal;
        json["diameter"] = standard.diameter;
        json["u"] = textOrNull(standard.u);
        json["convention"] = standard.convention;
        json["force"] = textOrNull(standard.force);
    } else {
        json["u"] = standard.u;
        // An empty k is written out as "2", the default certificateStandardOf also applies to
        // instruments, so the stored content names a factor even where the standard has none.
        json["k"] = standard.k.empty() ? std::string("2") : standard.k;
        json["resolution"] = textOrNull(standard.resolution);
    }
    return json;
}

Json uncertaintyJson(const threadcalc::Inspection& inspection) {
    Json json;
    // Four decimals with ties going away from zero: 0.00325 is written as "0.0033".
    json["U"] = threadcalc::applyPattern(inspection.rule.U, threadcalc::Pattern::TenThousands);
    const auto& budget = inspection.budget;
    // U can be present without a budget. Then k, nu_eff and u_c_um are null and the budget list is
    // empty. With a budget, nu_eff is still null when the budget holds no value for it.
    json["k"] = budget ? Json(threadreport::coverageFactorText(budget->k)) : Json(nullptr);
    json["nu_eff"] = budget && budget->nuEff ? Json(*budget->nuEff) : Json(nullptr);
    json["u_c_um"] = budget ? Json(threadreport::micrometreText(budget->uc)) : Json(nullptr);
    json["user_given"] = inspection.userU;
    Json lines = Json::array();
    if (budget) {
        for (const threadcalc::BudgetLine& line : budget->lines)
            lines.push_back({{"quantity", threadcalc::budgetKey(line.quantity)},
                             {"contribution_um", threadreport::micrometreText(line.contribution)},
                             {"dof", line.dof ? Json(*line.dof) : Json(nullptr)}});
    }
    json["budget"] = std::move(lines);
    return json;
}

} // namespace

// The record, gauge, inspection and standards pointers must be set, since they are dereferenced
// without a check; only lab may be null.
std::string certificateContent(const CertificateSource& source) {
    const InspectionRecord& record = *source.record;
    const GaugeRecord& gauge = *source.gauge;
    const threadcalc::Inspection& inspection = *source.inspection;
    // Standards are judged overdue on the day of the inspection, not on the day of issue, so a
    // standard that expired between the two gets no notice.
    const Date on = parseDate(record.date).value_or(Date{});
    Json json;
    json["number"] = source.number ? Json(*source.number) : Json(nullptr);
    json["record"] = record.number;
    if (source.lab)
        json["lab"] = {{"name", source.lab->name}, {"address", source.lab->address}};
    else
        json["lab"] = nullptr;
    json["customer"] = record.certificate.customer;
    json["item"] = {{"designation", designationOf(gauge.thread)},
                    {"gauge", gaugeKindText(gauge.kind)},
                    {"gauge_id", gauge.id},
                    {"maker", record.certificate.maker},
                    {"serial", record.certificate.serial},
                    {"condition", record.certificate.condition}};
    json["calibrated"] = record.date;
    json["issued"] = source.issued;
    // Both corrections are written only for a three-wire measurement. For any other kind the
    // "corrections" object stays, with null in both places.
    const bool fromM = record.as == MeasuredAs::ThreeWire;
    json["measured_as"] = measuredAsText(record.as);
    json["wire"] = textOrNull(record.wire);
    json["wire_diameter"] = textOrNull(inspection.wireDiameter);
    json["corrections"] = {
        {"lead_angle_um",
         fromM ? Json(threadreport::micrometreText(inspection.leadAngleCorrection)) : Json()},
        {"deformation_um",
         fromM ? Json(threadreport::micrometreText(inspection.deformationCorrection)) : Json()}};
    // The flag inside each standard and the separate notice come from the same overdueNotice call
    // with the same date, so the two lists agree. Notices follow the order of the standards.
    Json standards = Json::array();
    std::vector<std::string> notices;
    for (const StandardRecord& standard : *source.standards) {
        standards.push_back(standardJson(standard, on));
        if (auto notice = overdueNotice(standard, on))
            notices.push_back(std::move(*notice));
    }
    json["standards"] = std::move(standards);
    json["overridden"] = source.overridden;
    json["notices"] = notices;
    json["instrument"] = record.instrument;
    json["temperature"] = textOrNull(record.temperature);
    json["humidity"] = textOrNull(record.certificate.humidity);
    // Readings and pitch diameters are paired by index. A reading without a partner gets an empty
    // "e" text, not null, and surplus pitch diameters are ignored.
    Json readings = Json::array();
    for (std::size_t i = 0; i < record.readings.size(); ++i)
        readings.push_back(
            {{"reading", record.readings[i]},
             {"e", i < record.pitchDiameters.size() ? record.pitchDiameters[i] : std::string()}});
    json["readings"] = std::move(readings);
    json["mean_e"] = inspection.pitchDiameter;
    json["smallest_e"] = inspection.pitchDiameterMin;
    json["largest_e"] = inspection.pitchDiameterMax;
    json["limits"] = {
        {"max", record.limits.max}, {"min", record.limits.min}, {"wear_limit", record.limits.wear}};
    // The maximum alone decides whether the three-wire limits count as present; an empty minimum
    // or wear limit beside it is written as empty text.
    json["m_limits"] = record.threeWireLimits.max.empty()
                           ? Json(nullptr)
                           : Json{{"m_max", record.threeWireLimits.max},
                                  {"m_min", record.threeWireLimits.min},
                                  {"m_wear_limit", record.threeWireLimits.wear}};
    // Either a guarded rule or a budget is enough, so a budget is kept even when the rule is not
    // guarded.
    json["uncertainty"] = inspection.rule.guarded() || inspection.budget
                              ? uncertaintyJson(inspection)
                              : Json(nullptr);
    json["decision_rule"] = record.decisionRule;
    json["verdict"] = record.verdict;
    json["verdict_code"] =
        inspection.verdict ? Json(threadcalc::verdictCode(*inspection.verdict)) : Json(nullptr);
    json["e_plus_u"] = textOrNull(inspection.pitchDiameterPlusU);
    json["e_minus_u"] = textOrNull(inspection.pitchDiameterMinusU);
    json["inspector"] = record.inspector;
    json["checker"] = record.certificate.checker;
    json["note"] = record.note;
    // Gives one compact line with non-ASCII characters left as UTF-8. Invalid UTF-8 in a field is
    // replaced by U+FFFD; the library's default handler would throw instead and no content would
    // be made.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace threadregister
