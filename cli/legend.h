#pragma once

// The legend printed by thread-sheet --fields: one line per column, "name<TAB>caption<TAB>what it
// holds<TAB>unit" (the unit empty where there is none). First the columns of the CSV output in
// their order: the five inputs, standard, the 47 outputs, message, warning and the inspection
// results, then the columns of the uncertainty evaluation that follow them only when a
// measurement setup was given; so line n names column n of the CSV output with or without a
// setup. Then the optional columns a batch file may add to its inputs: the measurements, the
// uncertainty, and the inputs of the measurement setup.

#include <string>

namespace threadsheet {

void appendLegend(std::string& out);

} // namespace threadsheet
