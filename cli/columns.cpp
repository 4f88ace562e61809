/*
 * Expands the suffix table kEvaluationColumns into fully named columns for each gauge, once, on
 * the first call; later calls return the same list.
 */
#include "cli/columns.h"

#include "calc/uncertainty.h"

namespace threadsheet {

const std::vector<EvaluationCsvColumn>& evaluationCsvColumns() {
    static const std::vector<EvaluationCsvColumn> columns = [] {
        std::vector<EvaluationCsvColumn> list;
        for (threadcalc::Gauge gauge : kGauges) {
            const std::string prefix = gauge == threadcalc::Gauge::Go ? "go_" : "notgo_";
            for (const EvaluationColumn& column : kEvaluationColumns) {
                if (column.content != EvaluationContent::Line) {
                    // "go_" and "k" give "go_k". The line number 0 means nothing here, and the
                    // pointer stays valid because it points into the constant table.
                    list.push_back(
                        {prefix + std::string(column.suffix), gauge, column.content, 0, &column});
                    continue;
                }
                // The table's suffix is empty for Line, so the budget key supplies the name:
                // "pitch" gives "go_u_pitch_um".
                for (std::size_t line = 0; line < threadcalc::kBudgetQuantities.size(); ++line)
                    list.push_back({prefix + "u_" +
                                        std::string(threadcalc::budgetKey(
                                            threadcalc::kBudgetQuantities[line])) +
                                        "_um",
                                    gauge, column.content, line, &column});
            }
        }
        return list;
    }();
    return columns;
}

} // namespace threadsheet
