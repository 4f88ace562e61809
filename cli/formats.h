#pragma once

// How thread-sheet shows a sheet: as text for a person, as one JSON object, or as CSV rows in the
// batch layout. Every field text is shown exactly as the core left it.

#include "calc/fields.h"
#include "calc/memory_sheet.h"

#include <optional>
#include <string>
#include <string_view>

namespace threadsheet {

// The five inputs of one calculation as texts, exactly as they were given. The position is the
// text "H" or "G" for a run; a refused batch row carries whatever its cell held.
struct SheetInputs {
    std::string_view diameter;
    std::string_view pitch;
    std::string_view grade;
    std::string_view position;
    std::string_view wire;
};

// The window's opening state of inputs, which the command line uses for absent inputs.
inline constexpr std::string_view kDefaultGrade = "6";
inline constexpr std::string_view kDefaultPosition = "H";
inline constexpr std::string_view kDefaultWire = "0.118";

// The tolerance position named by "H" or "G"; nothing for any other text.
std::optional<threadcalc::Position> positionFromText(std::string_view text);

// Puts the inputs onto a sheet in the window's opening state. The texts go in unchanged.
void enterInputs(threadcalc::MemorySheet& sheet, const SheetInputs& inputs,
                 threadcalc::Position position);

// The sheet for a person: the window's frames with their captions, aligned for a monospace
// terminal, and the message of a stopped run on the last line.
void appendText(std::string& out, const SheetInputs& inputs, const threadcalc::MemorySheet& sheet,
                std::string_view message);

// {"inputs": {...}, "fields": {all 47 outputs in output order}, "message": null or text}.
void appendJson(std::string& out, const SheetInputs& inputs, const threadcalc::MemorySheet& sheet,
                std::string_view message);

// The batch layout: the five inputs, the 47 outputs in output order, the message.
void appendCsvHeader(std::string& out);
// One row; without a sheet (a refused row) the 47 output cells are empty. An empty message leaves
// the message cell empty.
void appendCsvRow(std::string& out, const SheetInputs& inputs, const threadcalc::MemorySheet* sheet,
                  std::string_view message);
// One cell, quoted when it holds a comma, a quote or a line break.
void appendCsvCell(std::string& out, std::string_view cell);

// Columns a text takes on a monospace terminal: East Asian wide characters take two.
std::size_t displayWidth(std::string_view utf8);

} // namespace threadsheet
