#pragma once

// The legend printed by thread-sheet --fields: one line per column, "name<TAB>caption<TAB>what it
// holds<TAB>unit" (the unit empty where there is none). First the columns of the batch layout in
// their order (the five inputs, standard, the 47 outputs, message, warning and the inspection
// results), so that line n names column n of the CSV output; then the optional measurement
// columns that a batch file may add to its inputs.

#include <string>

namespace threadsheet {

void appendLegend(std::string& out);

} // namespace threadsheet
