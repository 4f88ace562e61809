#pragma once

// Reads the golden sheets of tests/golden: the worked calculations whose texts every front door
// must reproduce. A file holds "name<TAB>text" lines; lines starting with "#" and empty lines are
// skipped. The names are the inputs (diameter, pitch, grade, position, wire), "standard",
// "message" and the output fields.

#include "calc/thread_inputs.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace threadcalc::golden {

inline constexpr const char* kInputNames[] = {"diameter", "pitch", "grade", "position", "wire"};

struct GoldenSheet {
    std::string file;                          // the file name, for messages
    std::map<std::string, std::string> inputs; // by input name, as written in the file
    std::optional<std::string> standard;
    std::string message;                       // empty for a completed run
    std::map<std::string, std::string> fields; // by output name
    std::vector<std::string> errors;           // lines that could not be read, with their number
};

// The folder of the golden sheets and the names of its *.sheet files, sorted.
std::filesystem::path goldenDirectory();
std::vector<std::string> goldenSheetNames();

GoldenSheet readGoldenSheet(const std::string& name);

// The golden inputs; an input left out takes its opening text. Nothing when the position is
// neither H nor G.
std::optional<ThreadInputs> inputsOf(const GoldenSheet& golden);

} // namespace threadcalc::golden
