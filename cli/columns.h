#pragma once

// The columns of thread-sheet besides the core's inputs and outputs: the standard kind, the
// message and warning of a run, the results of a gauge inspection, and the measurements a batch
// file may give. Per column its name and its legend (caption, what it holds, unit), as for the
// core's fields ("calc/output_table.h"). The CSV layout, the batch's header names and the legend
// printed by --fields all come from these tables.

#include "calc/inspection.h"

#include <array>
#include <string_view>

namespace threadsheet {

struct ColumnSpec {
    std::string_view name;
    std::string_view caption;
    std::string_view meaning;
    std::string_view unit; // "mm", or empty where there is none
};

// After the five inputs and before the 47 outputs.
inline constexpr ColumnSpec kStandardColumn = {
    "standard", "标准螺纹", "是否为 ISO 261 标准螺纹：coarse（粗牙）、fine（细牙）或空", ""};

// After the 47 outputs, in this order.
// clang-format off
inline constexpr std::array<ColumnSpec, 13> kTrailingColumns = {{
    // name                    caption               meaning                                                              unit
    {"message",              "提示",               "计算停止或被拒绝时的提示；计算完成时为空",                           ""},
    {"warning",              "注意",               "计算完成但结果有不可用之处时的注意事项，多条时以“；”分隔，否则为空", ""},
    {"go_pitch_diameter",    "螺通规检验中径",     "螺通规各读数实测中径E的平均值（由M换算或直接给出，四位小数）；未测或未判定时为空", "mm"},
    {"go_verdict",           "螺通规检验结论",     "超上限、新规合格、磨损可用或磨损报废；不能判定时为其原因，如请输入实测值", ""},
    {"notgo_pitch_diameter", "螺止规检验中径",     "螺止规各读数实测中径E的平均值（由M换算或直接给出，四位小数）；未测或未判定时为空", "mm"},
    {"notgo_verdict",        "螺止规检验结论",     "超上限、新规合格、磨损可用或磨损报废；不能判定时为其原因，如请输入实测值", ""},
    {"go_m_max",             "螺通规三针M值上限",   "螺通规在所用三针上的M值上限（含导程角修正，四位小数）；三针不能测量时为空", "mm"},
    {"go_m_min",             "螺通规三针M值下限",   "螺通规在所用三针上的M值下限（新规最小值）",                        "mm"},
    {"go_m_wear_limit",      "螺通规三针M值磨损极限", "螺通规在所用三针上的M值磨损极限",                                "mm"},
    {"notgo_m_max",          "螺止规三针M值上限",   "螺止规在所用三针上的M值上限（含导程角修正，四位小数）；三针不能测量时为空", "mm"},
    {"notgo_m_min",          "螺止规三针M值下限",   "螺止规在所用三针上的M值下限（新规最小值）",                        "mm"},
    {"notgo_m_wear_limit",   "螺止规三针M值磨损极限", "螺止规在所用三针上的M值磨损极限",                                "mm"},
    {"decision_rule",        "判定规则",           "简单判定，或保护带判定 U=…（给出不确定度时）；没有量规判定时为空",   ""},
}};
// clang-format on

// The expanded uncertainty of E that a batch row may give for its gauges.
inline constexpr ColumnSpec kUncertaintyColumn = {
    "uncertainty", "不确定度U", "实测中径E的扩展不确定度（可选，0到0.1；给出时按保护带判定）",
    "mm"};

// The gauges in the order of their columns and JSON keys.
inline constexpr std::array<threadcalc::Gauge, 2> kGauges = {threadcalc::Gauge::Go,
                                                             threadcalc::Gauge::NotGo};

constexpr std::size_t gaugeIndex(threadcalc::Gauge gauge) {
    return gauge == threadcalc::Gauge::Go ? 0 : 1;
}

// A measurement a batch file may give in a column of this name, or a single run by the option
// "--" and the name with "-" for "_".
struct MeasurementColumn {
    ColumnSpec spec;
    threadcalc::Gauge gauge;
    threadcalc::MeasuredAs as;
};

// clang-format off
inline constexpr std::array<MeasurementColumn, 4> kMeasurementColumns = {{
    {{"go_m",        "螺通规实测M值", "螺通规在所用三针上的实测值M（可选，空为未测；多个读数以;分隔）", "mm"}, threadcalc::Gauge::Go,    threadcalc::MeasuredAs::ThreeWire},
    {{"notgo_m",     "螺止规实测M值", "螺止规在所用三针上的实测值M（可选，空为未测；多个读数以;分隔）", "mm"}, threadcalc::Gauge::NotGo, threadcalc::MeasuredAs::ThreeWire},
    {{"go_pitch",    "螺通规实测中径", "直接测得的螺通规中径E（可选，空为未测；多个读数以;分隔）",       "mm"}, threadcalc::Gauge::Go,    threadcalc::MeasuredAs::PitchDiameter},
    {{"notgo_pitch", "螺止规实测中径", "直接测得的螺止规中径E（可选，空为未测；多个读数以;分隔）",       "mm"}, threadcalc::Gauge::NotGo, threadcalc::MeasuredAs::PitchDiameter},
}};
// clang-format on

// The gauge's name in JSON and in the text block.
constexpr std::string_view gaugeKey(threadcalc::Gauge gauge) {
    return gauge == threadcalc::Gauge::Go ? "GO" : "NOT GO";
}
constexpr std::string_view gaugeCaption(threadcalc::Gauge gauge) {
    return gauge == threadcalc::Gauge::Go ? "螺通规" : "螺止规";
}

} // namespace threadsheet
