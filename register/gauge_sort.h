#pragma once

// The columns a list of gauges can be sorted on, and their names on the command line.

#include <optional>
#include <string_view>

namespace threadregister {

// The columns a list of gauges can be sorted on, in the order of the list's columns.
enum class GaugeSort {
    Id,
    Thread, // by d, then P, as numbers, then grade and position
    Kind,
    Status, // 在用, 不合格, 停用
    LastInspection,
    LastVerdict,
    NextDue,
    Due, // the rejected first, then by the day they are due, the retired last
    PredictedWear,
};

// The names of the sort columns as the command line takes them: the JSON keys of a gauge.
std::string_view gaugeSortName(GaugeSort sort);
std::optional<GaugeSort> gaugeSortFromName(std::string_view name);

} // namespace threadregister
