#include "calc/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace threadcalc {

namespace {

constexpr int kSignificantDigits = 15;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The parts of a number text that the grammar found, as views into the text.
struct Scanned {
    std::size_t length = 0; // characters that form the number; 0 when none do
    bool negative = false;
    bool explicitPlus = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0; // saturated, far beyond the range of a double
};

// Reads the longest leading part of the text that forms a number: sign, mantissa and an optional
// exponent. An exponent marker that is not followed by digits is not part of the number.
Scanned scanNumber(std::string_view text) {
    Scanned s;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        s.negative = text[i] == '-';
        s.explicitPlus = text[i] == '+';
        ++i;
    }
    const std::size_t intStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    s.integerDigits = text.substr(intStart, i - intStart);
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = i + 1;
        std::size_t j = fracStart;
        while (j < text.size() && isDigit(text[j]))
            ++j;
        s.fractionDigits = text.substr(fracStart, j - fracStart);
        if (!s.integerDigits.empty() || !s.fractionDigits.empty())
            i = j;
    }
    if (s.integerDigits.empty() && s.fractionDigits.empty())
        return Scanned{};
    s.length = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        const std::size_t expStart = j;
        std::int64_t exponent = 0;
        while (j < text.size() && isDigit(text[j])) {
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (text[j] - '0');
            ++j;
        }
        if (j > expStart) {
            s.exponent = expNegative ? -exponent : exponent;
            s.length = j;
        }
    }
    return s;
}

// A decimal number with at most a few significant digits: value = 0.d1 d2 ... dn * 10^pointPos.
// No leading or trailing zeros are kept among the digits; zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    std::int64_t pointPos = 0;
};

// Leading zeros skipped, trailing zeros dropped, and the point moved accordingly.
Decimal decimalFromScan(const Scanned& s) {
    Decimal d;
    d.negative = s.negative;
    std::int64_t pointPos = static_cast<std::int64_t>(s.integerDigits.size()) + s.exponent;
    std::string digits;
    bool leading = true;
    for (std::string_view part : {s.integerDigits, s.fractionDigits}) {
        for (char c : part) {
            if (leading && c == '0') {
                --pointPos;
                continue;
            }
            leading = false;
            digits.push_back(c);
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    d.digits = std::move(digits);
    d.pointPos = d.digits.empty() ? 0 : pointPos;
    return d;
}

// The decimal form of a finite double at 15 significant digits, as std::to_chars rounds it.
Decimal decimalFromDouble(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0.0)
        return d;
    std::array<char, 32> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                      std::chars_format::scientific, kSignificantDigits - 1);
    // "d.dddddddddddddde+XX"
    const char* p = buf.data();
    d.digits.reserve(kSignificantDigits);
    d.digits.push_back(*p++);
    if (*p == '.')
        ++p;
    while (p < result.ptr && *p != 'e')
        d.digits.push_back(*p++);
    int exponent = 0;
    if (p < result.ptr && *p == 'e') {
        ++p;
        const bool expNegative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        std::from_chars(p, result.ptr, exponent);
        if (expNegative)
            exponent = -exponent;
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    d.pointPos = exponent + 1;
    return d;
}

// The value of a scanned number, or nothing when it overflows the double range. A value below the
// smallest double lies within the range and reads as zero.
std::optional<double> valueOfScan(std::string_view numberPart, const Scanned& s) {
    if (s.explicitPlus)
        numberPart.remove_prefix(1);
    double value = 0.0;
    const auto result =
        std::from_chars(numberPart.data(), numberPart.data() + numberPart.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (decimalFromScan(s).pointPos > 0)
            return std::nullopt;
        return s.negative ? -0.0 : 0.0;
    }
    if (result.ec != std::errc{})
        return std::nullopt;
    return value;
}

// The whole (trimmed) text as a number, with its scan.
struct Parsed {
    Scanned scan;
    double value = 0.0;
};

std::optional<Parsed> parseNumberText(std::string_view text) {
    text = trimBlanks(text);
    const Scanned s = scanNumber(text);
    if (s.length == 0 || s.length != text.size())
        return std::nullopt;
    const auto value = valueOfScan(text, s);
    if (!value)
        return std::nullopt;
    return Parsed{s, *value};
}

std::string plainText(const Decimal& d) {
    if (d.digits.empty())
        return "0";
    const auto count = static_cast<std::int64_t>(d.digits.size());
    std::string out;
    if (d.negative)
        out.push_back('-');
    if (d.pointPos <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.pointPos), '0');
        out += d.digits;
    } else if (d.pointPos >= count) {
        out += d.digits;
        out.append(static_cast<std::size_t>(d.pointPos - count), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(d.pointPos));
        out.push_back('.');
        out.append(d.digits, static_cast<std::size_t>(d.pointPos));
    }
    return out;
}

int decimalsOf(Pattern pattern) {
    switch (pattern) {
    case Pattern::Whole:
        return 0;
    case Pattern::Tenths:
        return 1;
    case Pattern::Hundredths:
        return 2;
    case Pattern::Thousandths:
    case Pattern::SignedThousandths:
        return 3;
    case Pattern::TenThousands:
        return 4;
    }
    return 0;
}

// Rounds the decimal form to the pattern's decimals on its digits, a dropped part of one half or
// more going away from zero, and writes it with exactly that many decimals.
std::string patternText(const Decimal& d, Pattern pattern) {
    const int decimals = decimalsOf(pattern);
    const auto count = static_cast<std::int64_t>(d.digits.size());
    const std::int64_t keep = d.digits.empty() ? 0 : d.pointPos + decimals;

    // The digits of the whole number |value| * 10^decimals after rounding.
    std::string scaled;
    if (keep >= count) {
        scaled = d.digits;
        scaled.append(static_cast<std::size_t>(keep - count), '0');
    } else if (keep >= 0) {
        scaled.assign(d.digits, 0, static_cast<std::size_t>(keep));
        if (d.digits[static_cast<std::size_t>(keep)] >= '5') {
            auto it = scaled.rbegin();
            for (; it != scaled.rend() && *it == '9'; ++it)
                *it = '0';
            if (it == scaled.rend())
                scaled.insert(scaled.begin(), '1');
            else
                ++*it;
        }
    }
    const bool isZero = scaled.find_first_not_of('0') == std::string::npos;
    if (scaled.size() < static_cast<std::size_t>(decimals) + 1)
        scaled.insert(0, static_cast<std::size_t>(decimals) + 1 - scaled.size(), '0');

    std::string out;
    if (d.negative && !isZero)
        out.push_back('-');
    else if (pattern == Pattern::SignedThousandths)
        out.push_back('+');
    const std::size_t integerLength = scaled.size() - static_cast<std::size_t>(decimals);
    out.append(scaled, 0, integerLength);
    if (decimals > 0) {
        out.push_back('.');
        out.append(scaled, integerLength);
    }
    return out;
}

// The 15-digit decimal form of a number text's value. A text of at most 15 significant digits in
// the normal range of doubles already is that form (it survives the trip through a double
// unchanged), so it is used as it stands; any other text goes through its double.
Decimal decimalOfNumberText(const Parsed& parsed) {
    Decimal d = decimalFromScan(parsed.scan);
    if (static_cast<int>(d.digits.size()) <= kSignificantDigits && d.pointPos > -290 &&
        d.pointPos < 290)
        return d;
    return decimalFromDouble(parsed.value);
}

} // namespace

std::string_view patternText(Pattern pattern) {
    switch (pattern) {
    case Pattern::Whole:
        return "0";
    case Pattern::Tenths:
        return "0.0";
    case Pattern::Hundredths:
        return "0.00";
    case Pattern::Thousandths:
        return "0.000";
    case Pattern::TenThousands:
        return "0.0000";
    case Pattern::SignedThousandths:
        return "+0.000";
    }
    return "0";
}

bool isNumberText(std::string_view text) {
    return parseNumberText(text).has_value();
}

double inputValue(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    const Scanned s = scanNumber(text);
    if (s.length == 0)
        return 0.0;
    return valueOfScan(text.substr(0, s.length), s).value_or(0.0);
}

std::optional<double> textToNumber(std::string_view text) {
    const auto parsed = parseNumberText(text);
    if (!parsed)
        return std::nullopt;
    return parsed->value;
}

std::string numberToText(double value) {
    if (!std::isfinite(value))
        return {};
    return plainText(decimalFromDouble(value));
}

std::string numberToText(Maybe value) {
    return value ? numberToText(*value) : std::string{};
}

std::string applyPattern(std::string_view text, Pattern pattern) {
    const auto parsed = parseNumberText(text);
    if (!parsed)
        return std::string(text);
    return patternText(decimalOfNumberText(*parsed), pattern);
}

std::string applyPattern(double value, Pattern pattern) {
    if (!std::isfinite(value))
        return {};
    return patternText(decimalFromDouble(value), pattern);
}

} // namespace threadcalc
