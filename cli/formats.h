#pragma once

// How thread-sheet shows a run: as text for a person, as one JSON object, or as CSV rows in the
// batch layout. Every field text is shown exactly as the core left it; every echoed input text and
// message is shown by the rule of shownText ("report/utf8.h"). In CSV an echoed cell that starts
// with "=", "+", "-", "@", a tab or a CR and is no number text is written with a leading "'", so
// that a spreadsheet shows it as text instead of running it as a formula.

#include "cli/run_sheet.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace threadsheet {

// The output formats, for a single run and for a series alike.
enum class OutputFormat { Text, Json, Csv };

// The formats by their names on the command line.
inline constexpr std::array<std::pair<std::string_view, OutputFormat>, 3> kFormatNames = {{
    {"text", OutputFormat::Text},
    {"json", OutputFormat::Json},
    {"csv", OutputFormat::Csv},
}};

// The names of a table of names and values, as an option check of the command line lists them.
template <typename Table> std::vector<std::string> namesOf(const Table& table) {
    std::vector<std::string> names;
    for (const auto& [name, value] : table)
        names.emplace_back(name);
    return names;
}

// The format named "text", "json" or "csv"; nothing for any other text.
std::optional<OutputFormat> formatFromText(std::string_view text);

// A CSV cell of echoed text, guarded from a spreadsheet's formulas and cleaned of terminal
// controls as the header comment says.
void appendEchoedCsvCell(std::string& out, std::string_view text);

// The output of a single run in the format: the text sheet (with the block "螺纹规检验" after it
// when a gauge was judged), one JSON object, or the CSV header and one row.
void appendRun(std::string& out, OutputFormat format, const SheetRun& run);

// {"inputs": {...}, "standard": "coarse", "fine" or "", "fields": {all 47 outputs in output
// order}, "message": null or text, "warnings": [the warning texts of a completed run]}, then, only
// when a gauge was judged, "inspection": {"GO": {...}, "NOT GO": {...}} with an object for each
// measured gauge: "measured", "pitch_diameter" (null without a verdict), "max", "min",
// "wear_limit" and "verdict" (null when the measurement is no number), then "message" only for a
// measurement that is no number and "warnings" only for a verdict from M over wires that cannot
// measure the thread. With a measurement setup, a judged gauge also has "wire_diameter",
// "corrections" {"lead_angle_um", "deformation_um"}, "uncertainty" {"U", "k", "nu_eff" (null for
// infinitely many), "u_c_um", "user_given", "budget": [{"quantity", "contribution_um", "dof"}]},
// "e_plus_u" and "e_minus_u" (null without a guard).
void appendJson(std::string& out, const SheetRun& run);

// A JSON array of the objects of appendJson, written one object at a time, laid out as a JSON
// writer lays out an array of such objects.
class JsonArray {
public:
    void add(std::string& out, const SheetRun& run);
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
    void add(const SheetRun& run);
    void appendTo(std::string& out) const;

private:
    std::vector<std::vector<std::string>> m_rows;
    std::vector<threadcalc::Warning> m_warnings; // each warning of the runs once
};

// The five input cells of a CSV row, in the order diameter, pitch, grade, position, wire: the
// texts of a run's inputs, or whatever the cells of a refused batch row held.
using InputCells = std::array<std::string_view, 5>;
InputCells cellsOf(const ThreadInputs& inputs);

// The batch layout: the five inputs, the standard kind, the 47 outputs in output order, the
// message, the warning, and the pitch diameter and verdict of the GO and the NOT GO gauge
// ("cli/columns.h").
// With `evaluated` (a measurement setup was given), the columns of the uncertainty evaluation of
// each gauge follow (kEvaluationColumns).
void appendCsvHeader(std::string& out, bool evaluated = false);
// The row of a run; the standard cell comes from the diameter and pitch texts.
void appendCsvRow(std::string& out, const SheetRun& run, bool evaluated = false);
// The row of a batch row refused before any calculation: its inputs, empty outputs, the message,
// nothing after it.
void appendRefusedCsvRow(std::string& out, const InputCells& cells, std::string_view message,
                         bool evaluated = false);

} // namespace threadsheet
