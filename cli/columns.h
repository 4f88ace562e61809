#pragma once

// The columns of thread-sheet besides the core's inputs and outputs: the standard kind, the
// message and warning of a run, the results of a gauge inspection, and the measurements a batch
// file may give. Per column its name and its legend (caption, what it holds, unit), as for the
// core's fields ("calc/output_table.h"). The CSV layout, the batch's header names and the legend
// printed by --fields all come from these tables.

#include "calc/inspection.h"
#include "calc/output_table.h"
#include "cli/messages.h"
#include "report/captions.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace threadsheet {

struct ColumnSpec {
    std::string_view name;
    std::string_view caption;
    std::string_view meaning;
    std::string_view unit; // "mm", or empty where there is none
};

// After the five inputs and before the 47 outputs.
inline constexpr ColumnSpec kStandardColumn = {
    "standard", threadcalc::caption::kStandardThread,
    "是否为 ISO 261 标准螺纹：coarse（粗牙）、fine（细牙）或空", ""};

// What a cell of the CSV layout holds.
enum class CsvContent {
    Input,         // one of the five inputs, by its place in the legend of the inputs
    Standard,      // the standard kind
    Output,        // one of the 47 outputs, by its field
    Message,       // the message of a stopped or refused run
    Warning,       // the warnings of a completed run
    PitchDiameter, // of a judged gauge, by gaugeIndex: the mean of its readings' E
    Verdict,       // of a judged gauge, by gaugeIndex, or why it has none
    WireLimitMax,  // the M limits of a gauge over the run's wire, by gaugeIndex
    WireLimitMin,
    WireLimitWear,
    DecisionRule, // the rule of the judged gauges
};

struct TrailingColumn {
    ColumnSpec spec;
    CsvContent content;
    std::size_t gauge = 0; // the gauge of its cells, by gaugeIndex
};

// Every verdict a gauge can get, by the rule that gives it, or why it has none.
inline constexpr std::string_view kVerdictMeaning =
    "简单判定为超上限、新规合格、磨损可用或磨损报废；保护带判定另有未能证实合格（接近上限）和未能"
    "证实合格（接近磨损极限）；非二元判定另有有条件不合格（超上限）、有条件不合格（磨损报废）、有条"
    "件合格（接近上限）和有条件合格（接近磨损极限）；不能判定时为其原因，如请输入实测值";

// After the 47 outputs, in this order.
// clang-format off
inline constexpr std::array<TrailingColumn, 13> kTrailingColumns = {{
    // name                    caption                            meaning                                                              unit
    {{"message",              threadcalc::caption::kMessage, "计算停止或被拒绝时的提示；计算完成时为空",                           ""},   CsvContent::Message},
    {{"warning",              threadcalc::caption::kNote,    "计算完成但结果有不可用之处时的注意事项，多条时以“；”分隔，否则为空", ""},   CsvContent::Warning},
    {{"go_pitch_diameter",    "螺通规检验中径",              "螺通规各读数实测中径E的平均值（由M换算或直接给出，四位小数）；未测或不能判定时为空", "mm"}, CsvContent::PitchDiameter, 0},
    {{"go_verdict",           "螺通规检验结论",              kVerdictMeaning,                                                     ""},   CsvContent::Verdict,       0},
    {{"notgo_pitch_diameter", "螺止规检验中径",              "螺止规各读数实测中径E的平均值（由M换算或直接给出，四位小数）；未测或不能判定时为空", "mm"}, CsvContent::PitchDiameter, 1},
    {{"notgo_verdict",        "螺止规检验结论",              kVerdictMeaning,                                                     ""},   CsvContent::Verdict,       1},
    {{"go_m_max",             "螺通规三针M值上限",           "螺通规在所用三针（给出检定直径时按检定直径，零测力三针含测力修正A2）上的M值上限（含导程角修正，四位小数）；三针不能测量时为空", "mm"}, CsvContent::WireLimitMax,  0},
    {{"go_m_min",             "螺通规三针M值下限",           "螺通规在所用三针上的M值下限（新规最小值）",                        "mm"}, CsvContent::WireLimitMin,  0},
    {{"go_m_wear_limit",      "螺通规三针M值磨损极限",       "螺通规在所用三针上的M值磨损极限",                                  "mm"}, CsvContent::WireLimitWear, 0},
    {{"notgo_m_max",          "螺止规三针M值上限",           "螺止规在所用三针（给出检定直径时按检定直径，零测力三针含测力修正A2）上的M值上限（含导程角修正，四位小数）；三针不能测量时为空", "mm"}, CsvContent::WireLimitMax,  1},
    {{"notgo_m_min",          "螺止规三针M值下限",           "螺止规在所用三针上的M值下限（新规最小值）",                        "mm"}, CsvContent::WireLimitMin,  1},
    {{"notgo_m_wear_limit",   "螺止规三针M值磨损极限",       "螺止规在所用三针上的M值磨损极限",                                  "mm"}, CsvContent::WireLimitWear, 1},
    {{"decision_rule",        threadcalc::caption::kDecisionRule, "简单判定、保护带判定 U=…或非二元判定 U=…（U 为四位小数；有不确定度时缺省为保护带判定）；没有量规判定时为空", ""}, CsvContent::DecisionRule},
}};
// clang-format on

// A column of the CSV layout: its header name and what its cells hold. `index` is the input's
// place in the legend of the inputs for Input, the field's index for Output, and the gauge for
// the gauge's columns.
struct CsvColumn {
    std::string_view name;
    CsvContent content;
    std::size_t index = 0;
};

// The CSV layout: the five inputs, the standard kind, the 47 outputs in output order, then the
// trailing columns. The header and every row are written from this one table.
inline constexpr std::size_t kCsvColumnCount =
    threadcalc::kInputLegend.size() + 1 + threadcalc::kOutputs.size() + kTrailingColumns.size();

constexpr std::array<CsvColumn, kCsvColumnCount> csvColumns() {
    std::array<CsvColumn, kCsvColumnCount> columns{};
    std::size_t i = 0;
    for (std::size_t input = 0; input < threadcalc::kInputLegend.size(); ++input)
        columns[i++] = {threadcalc::kInputLegend[input].name, CsvContent::Input, input};
    columns[i++] = {kStandardColumn.name, CsvContent::Standard};
    for (const threadcalc::OutputSpec& output : threadcalc::kOutputs)
        columns[i++] = {output.name, CsvContent::Output, threadcalc::index(output.field)};
    for (const TrailingColumn& column : kTrailingColumns)
        columns[i++] = {column.spec.name, column.content, column.gauge};
    return columns;
}
inline constexpr std::array<CsvColumn, kCsvColumnCount> kCsvColumns = csvColumns();

// The place of the named column in the CSV layout; kCsvColumnCount for no such column.
constexpr std::size_t csvColumnIndex(std::string_view name) {
    for (std::size_t i = 0; i < kCsvColumns.size(); ++i) {
        if (kCsvColumns[i].name == name)
            return i;
    }
    return kCsvColumnCount;
}

// The expanded uncertainty of E that a batch row may give for its gauges.
inline constexpr ColumnSpec kUncertaintyColumn = {
    "uncertainty", "不确定度U",
    "实测中径E的扩展不确定度（可选，0到0."
    "1；给出时缺省按保护带判定，且取代不确定度评定的U；空单元格取"
    " --uncertainty）",
    "mm"};

// What a cell of the uncertainty evaluation of a gauge holds.
enum class EvaluationContent {
    U,            // the U of the rule, mm
    K,            // the coverage factor of the budget
    NuEff,        // its effective degrees of freedom, empty for infinitely many
    Uc,           // its combined standard uncertainty, micrometres
    Line,         // one line of the budget, micrometres, by its place in kBudgetQuantities
    LeadAngle,    // the lead-angle correction in E, micrometres
    Deformation,  // the measuring-force correction A2, micrometres
    WireDiameter, // the wire of the M readings, mm
    PlusU,        // the largest E plus U, under a guard
    MinusU,       // the smallest E minus U, under a guard
};

struct EvaluationColumn {
    // After "go_" or "notgo_"; for Line, "u_", the line's key, "_um" (go_u_pitch_um).
    std::string_view suffix;
    EvaluationContent content;
    // The legend, the caption after the gauge's name ("螺通规扩展不确定度U"); for Line it comes
    // from the line of the budget.
    std::string_view caption;
    std::string_view meaning;
    std::string_view unit;
};

// After the trailing columns, for the GO gauge and then for the NOT GO gauge, only where a
// measurement setup was given. Every cell is empty for a gauge that was not judged.
// clang-format off
inline constexpr std::array<EvaluationColumn, 10> kEvaluationColumns = {{
    {"U",              EvaluationContent::U,            "扩展不确定度U",          "实测中径E的扩展不确定度：给出的 --uncertainty（uncertainty 列），否则为不确定度评定求得、向上取整到0.0001的U；两者都没有时为空", "mm"},
    {"k",              EvaluationContent::K,            "包含因子k",              "由有效自由度按t分布（95.45%）求得的包含因子，两位小数；没有不确定度评定时为空", ""},
    {"nu_eff",         EvaluationContent::NuEff,        "有效自由度ν_eff",        "由韦尔奇－萨特思韦特公式求得的有效自由度，取整；为无穷大或没有不确定度评定时为空", ""},
    {"u_c_um",         EvaluationContent::Uc,           "合成标准不确定度u_c",    "各分量的方和根，四位小数；没有不确定度评定时为空", "µm"},
    {"",               EvaluationContent::Line,         "",                       "",                                                   "µm"},
    {"lead_angle_um",  EvaluationContent::LeadAngle,    "导程角修正",             "由M换算E时减去的导程角修正 (3/4)·w·(P/(πE))²，四位小数；由中径直接给出时为空", "µm"},
    {"deformation_um", EvaluationContent::Deformation,  "测力修正A2",             "零测力检定的三针在测量力下的接触变形修正A2，加在E上；在测量力下检定的三针为0；由中径直接给出时为空", "µm"},
    {"wire_diameter",  EvaluationContent::WireDiameter, "三针检定直径",           "换算E和M值极限所用的三针直径（检定直径，缺省为三针直径），四位小数；由中径直接给出时为空", "mm"},
    {"e_plus_u",       EvaluationContent::PlusU,        "E+U",                    "各读数中最大的E加U，与上限比较；简单判定时为空",     "mm"},
    {"e_minus_u",      EvaluationContent::MinusU,       "E−U",                    "各读数中最小的E减U，与磨损极限比较；简单判定时为空", "mm"},
}};
// clang-format on

// One evaluation column of the CSV layout: its header name and what its cells hold.
struct EvaluationCsvColumn {
    std::string name;
    threadcalc::Gauge gauge;
    EvaluationContent content;
    std::size_t line; // the budget line, for Line
    const EvaluationColumn* column;
};

// The evaluation columns in the order of the header, named once: for the GO gauge and then for
// the NOT GO gauge each of kEvaluationColumns, Line as one column per line of the budget.
const std::vector<EvaluationCsvColumn>& evaluationCsvColumns();

// The number of evaluation columns: for each gauge the columns above, a line's column for each
// line of the budget.
inline constexpr std::size_t kEvaluationCsvColumnCount =
    2 * (kEvaluationColumns.size() - 1 + threadcalc::kBudgetQuantities.size());

// The gauges in the order of their columns and JSON keys.
inline constexpr std::array<threadcalc::Gauge, 2> kGauges = {threadcalc::Gauge::Go,
                                                             threadcalc::Gauge::NotGo};

constexpr std::size_t gaugeIndex(threadcalc::Gauge gauge) {
    return gauge == threadcalc::Gauge::Go ? 0 : 1;
}

// A measurement a batch file may give in a column of this name, or a single run by the option
// "--" and the name with "-" for "_", which --help explains with `help`.
struct MeasurementColumn {
    ColumnSpec spec;
    threadcalc::Gauge gauge;
    threadcalc::MeasuredAs as;
    const char* help;
};

// clang-format off
inline constexpr std::array<MeasurementColumn, 4> kMeasurementColumns = {{
    {{"go_m",        "螺通规实测M值", "螺通规在所用三针上的实测值M（可选，空为未测；多个读数以;分隔）", "mm"}, threadcalc::Gauge::Go,    threadcalc::MeasuredAs::ThreeWire,     messages::help::kGoM},
    {{"notgo_m",     "螺止规实测M值", "螺止规在所用三针上的实测值M（可选，空为未测；多个读数以;分隔）", "mm"}, threadcalc::Gauge::NotGo, threadcalc::MeasuredAs::ThreeWire,     messages::help::kNotGoM},
    {{"go_pitch",    "螺通规实测中径", "直接测得的螺通规中径E（可选，空为未测；多个读数以;分隔）",       "mm"}, threadcalc::Gauge::Go,    threadcalc::MeasuredAs::PitchDiameter, messages::help::kGoPitch},
    {{"notgo_pitch", "螺止规实测中径", "直接测得的螺止规中径E（可选，空为未测；多个读数以;分隔）",       "mm"}, threadcalc::Gauge::NotGo, threadcalc::MeasuredAs::PitchDiameter, messages::help::kNotGoPitch},
}};
// clang-format on

// The gauge's name in JSON.
constexpr std::string_view gaugeKey(threadcalc::Gauge gauge) {
    return gauge == threadcalc::Gauge::Go ? "GO" : "NOT GO";
}

} // namespace threadsheet
