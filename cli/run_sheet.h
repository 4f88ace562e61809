#pragma once

// One calculation from input texts: the step that single runs, batch rows and series threads all
// take. The defaults for inputs that were left out are the window's opening state, read from the
// core.

#include "calc/field_rules.h"
#include "calc/memory_sheet.h"
#include "calc/messages.h"
#include "report/sheet_text.h"

#include <optional>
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

inline constexpr std::string_view kDefaultGrade = threadcalc::kOpeningGrade;
inline constexpr std::string_view kDefaultPosition = "H";
inline constexpr std::string_view kDefaultWire = threadcalc::kOpeningWire;

// The wire text that asks for the automatic wire choice of the pitch.
inline constexpr std::string_view kAutomaticWire = "auto";

// The text without the blanks and tabs around it.
std::string_view trimBlanks(std::string_view text);

// The wire text a run gets: for "auto" (blanks around it allowed) the listed wire that the
// automatic choice gives for the pitch text, or empty text when it gives none, so that the
// calculation refuses the run with its own message; any other text unchanged.
std::string_view chosenWire(std::string_view wire, std::string_view pitch);

// The tolerance position named by "H" or "G"; nothing for any other text.
std::optional<threadcalc::Position> positionFromText(std::string_view text);
using threadreport::positionText;

// The four typed inputs, as the text sheet takes them.
threadreport::InputTexts inputTexts(const SheetInputs& inputs);

// A finished calculation: the inputs as they went in (the wire after the automatic choice), the
// sheet, and the message of a refused or stopped run.
struct SheetRun {
    SheetInputs inputs;
    threadcalc::Position position = threadcalc::Position::H;
    threadcalc::MemorySheet sheet;
    std::optional<threadcalc::Message> message;
    // The warning of a completed run whose wire cannot measure the thread.
    std::optional<threadcalc::Warning> warning;

    // The message as text; empty when the run completed.
    std::string_view messageText() const {
        return message ? threadcalc::messageText(*message) : std::string_view();
    }
};

// Calculates the inputs on a fresh sheet in the window's opening state. The texts go in unchanged,
// except that the wire text "auto" becomes the wire chosen for the pitch.
void runSheet(SheetRun& run, const SheetInputs& inputs, threadcalc::Position position);

} // namespace threadsheet
