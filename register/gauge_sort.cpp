/*
 * Translates the sort columns of a gauge list to their names and back, both ways through one
 * table.
 */
#include "register/gauge_sort.h"

#include <array>
#include <utility>

namespace threadregister {

namespace {

// A new enumerator needs a row here and a larger count, or its name comes out as "id".
constexpr std::array<std::pair<GaugeSort, std::string_view>, 9> kSortNames = {{
    {GaugeSort::Id, "id"},
    {GaugeSort::Thread, "thread"},
    {GaugeSort::Kind, "gauge"},
    {GaugeSort::Status, "status"},
    {GaugeSort::LastInspection, "last_inspection"},
    {GaugeSort::LastVerdict, "last_verdict"},
    {GaugeSort::NextDue, "next_due"},
    {GaugeSort::Due, "due"},
    {GaugeSort::PredictedWear, "predicted_wear_date"},
}};

} // namespace

std::string_view gaugeSortName(GaugeSort sort) {
    for (const auto& [known, name] : kSortNames)
        if (known == sort)
            return name;
    return "id";
}

std::optional<GaugeSort> gaugeSortFromName(std::string_view name) {
    for (const auto& [sort, known] : kSortNames)
        if (known == name)
            return sort;
    // The match is exact: "due" gives Due, while "Due" gives nothing.
    return std::nullopt;
}

} // namespace threadregister
