#pragma once

// The uncertainty evaluation of judged gauges as texts: the numbers of the budget as every output
// writes them, and the block "不确定度评定" that follows the inspection in the text output.

#include "calc/inspection.h"
#include "report/inspection_text.h"

#include <optional>
#include <string>
#include <vector>

namespace threadreport {

// A length in mm as micrometres to four decimals, such as "0.3000".
std::string micrometreText(double mm);
// The coverage factor to two decimals, such as "2.00".
std::string coverageFactorText(double k);
// Degrees of freedom as a whole number; empty for infinitely many.
std::string dofText(const std::optional<std::int64_t>& dof);

// The same texts appended to out, as a batch writes them cell after cell.
void appendMicrometres(std::string& out, double mm);
void appendCoverageFactor(std::string& out, double k);
void appendDof(std::string& out, const std::optional<std::int64_t>& dof);

// One row of a gauge's evaluation: its caption, its value, and the degrees of freedom of a line
// of the budget, the note that the user gave U, or the limit that E + U or E - U was judged
// against.
struct EvaluationRow {
    std::string caption;
    std::string value;
    std::string note;
};

// The rows of a judged gauge's evaluation, in the order of the block below; none where the gauge
// has no verdict or its setup gave no inputs of its own.
std::vector<EvaluationRow> evaluationRows(const threadcalc::Inspection& inspection);

// Appends the block for each judged gauge whose setup gave inputs of its own, or nothing: the nine
// lines of the budget with their contributions and degrees of freedom, u_c, nu_eff, k and U (or
// that the user gave U), the wire, the corrections, and under a guard E + U against the largest
// size and E - U against the wear limit.
void appendUncertaintyText(std::string& out, const GaugeInspections& inspections);

} // namespace threadreport
