#pragma once

// Reading what thread-sheet wrote: its CSV records, the cells of the batch layout by column name,
// and the keys of its JSON objects.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace threadsheet::test {

using Arguments = std::vector<std::string>;

// The arguments followed by more arguments.
Arguments with(Arguments arguments, const Arguments& more);

// The names of the 47 output fields in output order.
std::vector<std::string> outputNames();

// The keys of a JSON object in their order.
std::vector<std::string> keysOf(const nlohmann::ordered_json& object);

// All records of a CSV text, each as its cells. A malformed record fails the test.
std::vector<std::vector<std::string>> parseCsv(std::string text);

// The header of the batch layout: the five inputs, standard, the 47 outputs, message, warning, and
// the pitch diameter and verdict of each gauge.
std::vector<std::string> csvHeader();

// The cell of a named column in a row of the batch layout.
std::string cellOf(const std::vector<std::string>& row, std::string_view column);

} // namespace threadsheet::test
