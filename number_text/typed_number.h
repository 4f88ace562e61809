#pragma once

// Numbers as a technician types them on a Chinese keyboard: an input method gives full-width
// digits, "．", "－", "＋", "；" and the ideographic blank U+3000 by default, a comma often stands
// where the decimal point belongs, and a value may carry its unit. These are read for measured
// values (readings, U, a temperature), never for the calculation's own inputs, whose number texts
// stay plain ASCII ("number_text/number_text.h").

#include <optional>
#include <string>
#include <string_view>

namespace threadcalc {

// The text with each full-width digit, "．", "－", "＋", "；", "，" and U+3000 blank in its ASCII
// form; every other byte as it stands.
std::string asciiFromTyped(std::string_view text);

// The same without a copy where the text is plain ASCII already, as nearly every typed value is:
// the text itself then, else its ASCII form written into room.
std::string_view asciiFromTyped(std::string_view text, std::string& room);

// Why a typed value is no number.
enum class TypedProblem {
    NotNumber,    // no number text, even in ASCII form and without its unit
    DecimalComma, // a number but for a comma where the decimal point belongs: "10,343"
};

struct TypedNumber {
    std::string text;            // the number text in ASCII, without blanks and unit
    std::optional<double> value; // nothing when the text is no number
    TypedProblem problem = TypedProblem::NotNumber;
};

// Whether a typed value may carry a unit: a length may end in "mm" or "毫米".
enum class TypedUnit { None, Millimetres };

// A typed value: its ASCII form without the blanks around it and, for a length, without a
// trailing "mm" or "毫米" (a blank before the unit allowed), read as a number text.
TypedNumber readTyped(std::string_view text, TypedUnit unit = TypedUnit::Millimetres);

// A value with no unit to leave off, such as a temperature in °C: its ASCII form without the
// blanks around it when that is a number text; nothing for any other text.
std::optional<std::string> typedNumberText(std::string_view text);

} // namespace threadcalc
