#pragma once

// Reads the golden sheets of tests/golden: the worked calculations whose texts every front door
// must reproduce. A file holds "name<TAB>text" lines; lines starting with "#" and empty lines are
// skipped. The names are the inputs (diameter, pitch, grade, position, wire), "standard",
// "message" and the output fields.

#include "calc/thread_inputs.h"

#include <filesystem>
#include <functional>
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

// Compares the 47 outputs, in output order, with the golden sheet: a line for each output that the
// sheet does not list, and for each whose text differs ("<file>: field m20 expected "10.343", got
// "10.344""). `actual` gives the text that came out for an output. No line means a match.
std::vector<std::string> fieldMismatches(const GoldenSheet& golden,
                                         const std::function<std::string(Field)>& actual);

// A name for a test of the sheet: the file name without ".sheet", with "_" for every character
// that is not a letter or a digit.
std::string testName(const std::string& file);

// The golden inputs; an input left out takes its opening text. Nothing when the position is
// neither H nor G.
std::optional<ThreadInputs> inputsOf(const GoldenSheet& golden);

} // namespace threadcalc::golden
