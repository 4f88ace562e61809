#pragma once

// How thread-sheet shows a sheet: as text for a person, as one JSON object, or as CSV rows in the
// batch layout. Every field text is shown exactly as the core left it.

#include "calc/fields.h"
#include "calc/memory_sheet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The wire text that asks for the automatic wire choice of the pitch.
inline constexpr std::string_view kAutomaticWire = "auto";

// The wire text a run gets: for "auto" (blanks around it allowed) the listed wire that the
// automatic choice gives for the pitch text, or empty text when it gives none, so that the
// calculation refuses the run with its own message; any other text unchanged.
std::string_view chosenWire(std::string_view wire, std::string_view pitch);

// "coarse" or "fine" when the diameter and pitch texts are numbers that form a thread of the
// ISO 261 table, otherwise empty text.
std::string_view standardOf(std::string_view diameter, std::string_view pitch);

// The tolerance position named by "H" or "G"; nothing for any other text.
std::optional<threadcalc::Position> positionFromText(std::string_view text);
// "H" or "G".
std::string_view positionText(threadcalc::Position position);

// Puts the inputs onto a sheet in the window's opening state. The texts go in unchanged.
void enterInputs(threadcalc::MemorySheet& sheet, const SheetInputs& inputs,
                 threadcalc::Position position);

// The sheet for a person: the window's frames with their captions, aligned for a monospace
// terminal, and the message of a stopped run on the last line.
void appendText(std::string& out, const SheetInputs& inputs, const threadcalc::MemorySheet& sheet,
                std::string_view message);

// {"inputs": {...}, "standard": "coarse", "fine" or "", "fields": {all 47 outputs in output
// order}, "message": null or text}.
void appendJson(std::string& out, const SheetInputs& inputs, const threadcalc::MemorySheet& sheet,
                std::string_view message);

// A JSON array of the objects of appendJson, written one object at a time, laid out as a JSON
// writer lays out an array of such objects.
class JsonArray {
public:
    void add(std::string& out, const SheetInputs& inputs, const threadcalc::MemorySheet& sheet,
             std::string_view message);
    // Ends the array; without any object it is "[]".
    void close(std::string& out) const;

private:
    bool m_empty = true;
};

// The compact table of many runs for a person: one line per run with its inputs, its standard
// kind, the limits of D2 and D1, the pitch diameters and three-wire values of both gauges and the
// message, under the window's captions.
class SummaryTable {
public:
    void add(const SheetInputs& inputs, const threadcalc::MemorySheet& sheet,
             std::string_view message);
    void appendTo(std::string& out) const;

private:
    std::vector<std::vector<std::string>> m_rows;
};

// The batch layout: the five inputs, the standard kind, the 47 outputs in output order, the
// message.
void appendCsvHeader(std::string& out);
// One row; the standard cell comes from the diameter and pitch texts. Without a sheet (a refused
// row) the 47 output cells are empty. An empty message leaves the message cell empty.
void appendCsvRow(std::string& out, const SheetInputs& inputs, const threadcalc::MemorySheet* sheet,
                  std::string_view message);
// One cell, quoted when it holds a comma, a quote or a line break.
void appendCsvCell(std::string& out, std::string_view cell);

// The text without the blanks and tabs around it.
std::string_view trimBlanks(std::string_view text);

// Columns a text takes on a monospace terminal: East Asian wide characters take two.
std::size_t displayWidth(std::string_view utf8);

} // namespace threadsheet
