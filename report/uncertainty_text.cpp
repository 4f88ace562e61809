/*
 * Turns the uncertainty evaluation of judged gauges into caption, value and note texts. The append
 * functions write single numbers to an existing string, and the functions that return a string
 * wrap them, so both give the same digits. evaluationRows builds the rows of one gauge, leaving
 * out the groups its inspection has no data for. appendUncertaintyText collects the rows of both
 * gauges into one table, so that their columns line up with each other.
 */
#include "report/uncertainty_text.h"

#include "calc/captions.h"
#include "calc/uncertainty_messages.h"
#include "number_text/number_text.h"
#include "report/captions.h"
#include "report/text_table.h"

#include <charconv>
#include <vector>

namespace threadreport {

namespace caption = threadcalc::caption;
using threadcalc::Pattern;

// A length in micrometres and the coverage factor are written with a fixed number of decimals,
// rounded to nearest as std::to_chars rounds: a batch writes some thirty of these a row, so they
// take that short way rather than the patterns of the sheet's fields.
void appendMicrometres(std::string& out, double mm) {
    threadcalc::appendFixed(out, mm * 1000.0, 4);
}

void appendCoverageFactor(std::string& out, double k) {
    threadcalc::appendFixed(out, k, 2);
}

void appendDof(std::string& out, const std::optional<std::int64_t>& dof) {
    // No value stands for infinitely many and adds nothing; evaluationRows tests for that empty
    // text to put a caption in its place.
    if (!dof)
        return;
    // The longest 64-bit value, the most negative one, takes 20 characters, so to_chars always has
    // room. It writes no terminating zero, hence the append by length.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, *dof).ptr;
    out.append(text, static_cast<std::size_t>(end - text));
}

std::string micrometreText(double mm) {
    std::string text;
    appendMicrometres(text, mm);
    return text;
}

std::string coverageFactorText(double k) {
    std::string text;
    appendCoverageFactor(text, k);
    return text;
}

std::string dofText(const std::optional<std::int64_t>& dof) {
    std::string text;
    appendDof(text, dof);
    return text;
}

std::vector<EvaluationRow> evaluationRows(const threadcalc::Inspection& inspection) {
    std::vector<EvaluationRow> rows;
    if (!inspection.verdict || !inspection.evaluated)
        return rows;
    // The budget is optional even for an evaluated gauge. Without one, its lines, u_c, nu_eff and
    // k are all left out together.
    if (const auto& budget = inspection.budget) {
        for (const threadcalc::BudgetLine& line : budget->lines) {
            const std::string dof = dofText(line.dof);
            rows.push_back({std::string(caption::budgetCaption(line.quantity)),
                            micrometreText(line.contribution),
                            dof.empty() ? std::string(caption::kInfiniteDof) : dof});
        }
        const std::string nu = dofText(budget->nuEff);
        rows.push_back(
            {std::string(caption::kCombinedUncertainty), micrometreText(budget->uc), ""});
        // Here the degrees of freedom are the value of the row, while in the budget lines above
        // they stand in the note column.
        rows.push_back({std::string(caption::kEffectiveDof),
                        nu.empty() ? std::string(caption::kInfiniteDof) : nu, ""});
        rows.push_back({std::string(caption::kCoverageFactor), coverageFactorText(budget->k), ""});
    }
    // U is shown when it affects the verdict through a guarded rule or when a budget explains it.
    // With neither, the row is left out, even if the user gave U.
    if (inspection.rule.guarded() || inspection.budget)
        rows.push_back({std::string(caption::kExpandedUncertainty),
                        threadcalc::applyPattern(inspection.rule.U, Pattern::TenThousands),
                        inspection.userU ? std::string(caption::kUserGivenU) : ""});
    // An empty wire diameter leaves out the corrections too, not only the wire itself. The M
    // limits have a check of their own, since they can be absent while the wire is known.
    if (!inspection.wireDiameter.empty()) {
        rows.push_back({std::string(caption::kCertifiedWire), inspection.wireDiameter, ""});
        if (const auto& M = inspection.limits.threeWire)
            rows.push_back({std::string(caption::kCertifiedWireLimits),
                            M->max + " / " + M->min + " / " + M->wear, ""});
        rows.push_back({std::string(caption::kLeadAngleCorrection),
                        micrometreText(inspection.leadAngleCorrection), ""});
        rows.push_back({std::string(caption::kDeformationCorrection),
                        micrometreText(inspection.deformationCorrection), ""});
    }
    // Each note names the limit its value was judged against: E + U has the upper limit and E - U
    // the wear limit.
    if (inspection.rule.guarded()) {
        const threadcalc::LimitTexts& limits = inspection.limits.pitchDiameter;
        rows.push_back({std::string(caption::kPitchDiameterPlusU), inspection.pitchDiameterPlusU,
                        std::string(caption::kUpperLimit) + " " + limits.max});
        rows.push_back({std::string(caption::kPitchDiameterMinusU), inspection.pitchDiameterMinusU,
                        std::string(caption::kWearLimit) + " " + limits.wear});
    }
    return rows;
}

void appendUncertaintyText(std::string& out, const GaugeInspections& inspections) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& inspection : inspections) {
        // The same condition as in evaluationRows. Without it, a gauge with no rows would still
        // leave its header row in the table, and the block would no longer be empty.
        if (!inspection || !inspection->verdict || !inspection->evaluated)
            continue;
        rows.push_back(
            {std::string(inspection->gauge == threadcalc::Gauge::Go ? caption::kGoGauge
                                                                    : caption::kNotGoGauge),
             std::string(caption::kBudgetContribution), std::string(caption::kBudgetDof)});
        for (EvaluationRow& row : evaluationRows(*inspection))
            rows.push_back({std::move(row.caption), std::move(row.value), std::move(row.note)});
    }
    if (rows.empty())
        return;
    // The table is filled only once rows is complete. It keeps views into these strings, and a
    // growing vector moves them; a short string may hold its characters inside itself, so a view
    // taken earlier could dangle.
    TextTable table;
    for (const auto& row : rows)
        table.addRow(std::vector<std::string_view>(row.begin(), row.end()));
    out += '\n';
    out += caption::kUncertaintyEvaluation;
    out += '\n';
    table.appendTo(out);
}

} // namespace threadreport
