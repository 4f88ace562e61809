#pragma once

// How field texts become numbers and numbers become field texts.
//
// Every field of the sheet holds text. A number written into a field is kept as its plain decimal
// text of up to 15 significant digits with "." as the decimal point; display patterns round that
// decimal text half away from zero. Nothing here depends on the process locale: conversions go
// through std::from_chars and std::to_chars only.

#include <optional>
#include <string>
#include <string_view>

namespace threadcalc {

// A working value of one calculation that no step may have set yet. Unset counts as 0 in
// arithmetic and comparisons and is written into a field as empty text.
using Maybe = std::optional<double>;

inline double orZero(Maybe value) {
    return value.value_or(0.0);
}

// The six display patterns; the name says how the pattern is written.
enum class Pattern {
    Whole,             // "0"
    Tenths,            // "0.0"
    Hundredths,        // "0.00"
    Thousandths,       // "0.000"
    TenThousands,      // "0.0000"
    SignedThousandths, // "+0.000": a literal plus before three decimals
};

std::string_view patternText(Pattern pattern);

// The text without the spaces and tabs before and after it.
constexpr std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// True when the text, after leading and trailing spaces and tabs, is an optional sign, a decimal
// mantissa ("1", "1.", "1.5", ".5") and an optional exponent ("e-3", "E+2"), and its value lies
// within the range of a double.
bool isNumberText(std::string_view text);

// The double nearest to the decimal value of a number text; nothing for any other text.
std::optional<double> textToNumber(std::string_view text);

// The whole number a text writes in decimal digits alone, with a minus sign before a negative
// one (no plus sign, no blanks, no point), when it lies from `least` to `most`; nothing for any
// other text, a number out of that span among them.
std::optional<long long> wholeNumberIn(std::string_view text, long long least, long long most);

// The shortest text that reads back as the same double as a number text: "10" for "10.000",
// "1e+300" for a 1 followed by 300 zeros. Any other text without the blanks around it.
std::string shortestText(std::string_view text);

// Plain decimal text at 15 significant digits: no exponent, no plus sign, no trailing zeros after
// the point, "0" before the point below 1, and never "-0". An unset value gives empty text, and so
// does a value that is not finite (it has no plain decimal form).
std::string numberToText(double value);
std::string numberToText(Maybe value);

// A number text rounded to the pattern: the 15-digit decimal form of its value is rounded on its
// decimal digits, a tie going away from zero. A text that is not a number text comes back
// unchanged. A result that rounds to zero carries no minus sign; "+0.000" of a negative value shows
// the minus sign only.
std::string applyPattern(std::string_view text, Pattern pattern);
std::string applyPattern(double value, Pattern pattern);

// The value of the text applyPattern(value, pattern) gives, as textToNumber reads it, without
// making the text: nothing for a value that is not finite, or whose rounded text lies beyond the
// range of doubles.
std::optional<double> patternValue(double value, Pattern pattern);

// Both at once, from one rounding of the value: the text applyPattern(value, pattern) and its
// value patternValue(value, pattern).
struct PatternNumber {
    std::string text;
    std::optional<double> value;
};
PatternNumber patternNumber(double value, Pattern pattern);

// Appends the characters std::to_chars writes for the value in std::chars_format::fixed with that
// many decimals (0 to 22): the exact binary value rounded, a tie to even, a minus sign before
// every negative value (also "-0.00"), and "nan" or "inf" as it writes them. Values of moderate
// size take a short way to the same characters. Appends nothing and gives false where the text
// would need more than 64 characters (values of 10^60 and beyond).
bool appendFixed(std::string& out, double value, int decimals);

} // namespace threadcalc
