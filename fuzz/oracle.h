#pragma once

// A second, deliberately different reading of the number text rules, against which the fuzz
// targets check the core. It leans on the C library (strtod, snprintf in the "C" locale, which a
// fuzz process never leaves) for the decimal conversions and does the rounding with integers, so
// that a fault in the core's own digit handling does not hide behind the same fault here.

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "number_text/number_text.h"

namespace fuzzoracle {

using threadcalc::Pattern;

// Stops the fuzzer with a message naming the broken property.
[[noreturn]] inline void fail(const char* property, std::string_view detail) {
    std::fprintf(stderr, "\nPROPERTY VIOLATED: %s\n  %.*s\n", property,
                 static_cast<int>(detail.size() > 600 ? 600 : detail.size()), detail.data());
    std::abort();
}

inline void require(bool holds, const char* property, std::string_view detail = {}) {
    if (!holds)
        fail(property, detail);
}

inline std::string_view trimmed(std::string_view t) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!t.empty() && blank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    return t;
}

// The grammar of a number text, as a table-free state machine: sign, mantissa, exponent.
inline bool matchesGrammar(std::string_view t) {
    enum State {
        Start,
        Sign,
        IntDigits,
        PointAfterDigits,
        PointAlone,
        FracDigits,
        E,
        ESign,
        EDigits
    };
    State s = Start;
    for (char c : t) {
        const bool digit = c >= '0' && c <= '9';
        const bool sign = c == '+' || c == '-';
        const bool e = c == 'e' || c == 'E';
        switch (s) {
        case Start:
            s = sign ? Sign : digit ? IntDigits : c == '.' ? PointAlone : E;
            if (s == E)
                return false;
            break;
        case Sign:
            if (digit)
                s = IntDigits;
            else if (c == '.')
                s = PointAlone;
            else
                return false;
            break;
        case IntDigits:
            if (digit)
                break;
            if (c == '.')
                s = PointAfterDigits;
            else if (e)
                s = E;
            else
                return false;
            break;
        case PointAfterDigits:
        case FracDigits:
            if (digit)
                s = FracDigits;
            else if (e)
                s = E;
            else
                return false;
            break;
        case PointAlone:
            if (!digit)
                return false;
            s = FracDigits;
            break;
        case E:
            if (sign)
                s = ESign;
            else if (digit)
                s = EDigits;
            else
                return false;
            break;
        case ESign:
        case EDigits:
            if (!digit)
                return false;
            s = EDigits;
            break;
        }
    }
    return s == IntDigits || s == PointAfterDigits || s == FracDigits || s == EDigits;
}

// The value of a text by the rules, or nothing when it is no number text: the grammar, then
// strtod, whose overflow (and only overflow) puts a value outside the range of doubles.
inline std::optional<double> numberValue(std::string_view text) {
    const std::string_view t = trimmed(text);
    if (!matchesGrammar(t))
        return std::nullopt;
    const std::string copy(t);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    if (std::isinf(value))
        return std::nullopt;
    return value;
}

inline bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The 15 significant digits of a finite non-zero magnitude as an integer, and the decimal exponent
// of its first digit: |x| ~ mantissa * 10^(exponent - 14).
struct FifteenDigits {
    std::uint64_t mantissa = 0;
    int exponent = 0;
};

inline FifteenDigits fifteenDigits(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    FifteenDigits f;
    const char* p = buf;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            f.mantissa = f.mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    f.exponent = std::atoi(p + 1);
    return f;
}

// numberToText as the rules describe it.
inline std::string plainText(double x) {
    if (x == 0)
        return "0";
    FifteenDigits f = fifteenDigits(x);
    int scale = f.exponent - 14; // |x| = mantissa * 10^scale
    while (f.mantissa % 10 == 0) {
        f.mantissa /= 10;
        ++scale;
    }
    std::string digits = std::to_string(f.mantissa);
    std::string out = x < 0 ? "-" : "";
    if (scale >= 0)
        return out + digits + std::string(static_cast<std::size_t>(scale), '0');
    const auto decimals = static_cast<std::size_t>(-scale);
    if (digits.size() <= decimals)
        return out + "0." + std::string(decimals - digits.size(), '0') + digits;
    return out + digits.substr(0, digits.size() - decimals) + "." +
           digits.substr(digits.size() - decimals);
}

inline int decimalsOf(Pattern p) {
    switch (p) {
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

// applyPattern of a finite value as the rules describe it: the 15-digit decimal form rounded to
// the pattern's decimals with integer division, a remainder of one half or more going up.
inline std::string patterned(double x, Pattern p) {
    const int k = decimalsOf(p);
    std::string whole = "0"; // |x| * 10^k after rounding, as digits
    if (x != 0) {
        const FifteenDigits f = fifteenDigits(x);
        const int shift = f.exponent - 14 + k;
        if (shift >= 0) {
            whole = std::to_string(f.mantissa) + std::string(static_cast<std::size_t>(shift), '0');
        } else if (shift >= -19) {
            std::uint64_t divisor = 1;
            for (int i = 0; i < -shift; ++i)
                divisor *= 10;
            std::uint64_t q = f.mantissa / divisor;
            const std::uint64_t r = f.mantissa % divisor;
            if (r >= divisor - r)
                ++q;
            whole = std::to_string(q);
        }
    }
    const bool zero = whole.find_first_not_of('0') == std::string::npos;
    if (whole.size() < static_cast<std::size_t>(k) + 1)
        whole.insert(0, static_cast<std::size_t>(k) + 1 - whole.size(), '0');
    std::string out;
    if (x < 0 && !zero)
        out = "-";
    else if (p == Pattern::SignedThousandths)
        out = "+";
    out += whole.substr(0, whole.size() - static_cast<std::size_t>(k));
    if (k > 0)
        out += "." + whole.substr(whole.size() - static_cast<std::size_t>(k));
    return out;
}

// A text in the exact form a pattern writes: "-" only before a non-zero value, "+" always and only
// with "+0.000", no leading zeros, exactly the pattern's decimals.
inline bool hasPatternForm(std::string_view t, Pattern p) {
    const int k = decimalsOf(p);
    bool negative = false;
    if (p == Pattern::SignedThousandths) {
        if (t.empty() || (t[0] != '+' && t[0] != '-'))
            return false;
        negative = t[0] == '-';
        t.remove_prefix(1);
    } else if (!t.empty() && t[0] == '-') {
        negative = true;
        t.remove_prefix(1);
    }
    const std::size_t point = t.find('.');
    const std::string_view integer = t.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : t.substr(point + 1);
    if (k == 0 && point != std::string_view::npos)
        return false;
    if (k > 0 && (point == std::string_view::npos || fraction.size() != static_cast<size_t>(k)))
        return false;
    const auto allDigits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (integer.empty() || !allDigits(integer) || !allDigits(fraction))
        return false;
    if (integer.size() > 1 && integer[0] == '0')
        return false;
    const bool zero =
        (std::string(integer) + std::string(fraction)).find_first_not_of('0') == std::string::npos;
    return !(negative && zero);
}

// A text in the form numberToText writes: "0", or an optional "-", digits without leading zeros
// (a single "0" below 1), and a fraction without trailing zeros; no "-0".
inline bool hasPlainForm(std::string_view t) {
    if (t == "0")
        return true;
    if (!t.empty() && t[0] == '-')
        t.remove_prefix(1);
    const std::size_t point = t.find('.');
    const std::string_view integer = t.substr(0, point);
    if (integer.empty() || integer.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    if (integer.size() > 1 && integer[0] == '0')
        return false;
    if (point == std::string_view::npos)
        return integer != "0";
    const std::string_view fraction = t.substr(point + 1);
    return !fraction.empty() &&
           fraction.find_first_not_of("0123456789") == std::string_view::npos &&
           fraction.back() != '0';
}

// Whether the text is well-formed UTF-8: shortest forms only, no surrogates, nothing above
// U+10FFFF.
inline bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80   ? 1
                              : b < 0xC2 ? 0
                              : b < 0xE0 ? 2
                              : b < 0xF0 ? 3
                              : b < 0xF5 ? 4
                                         : 0;
        if (n == 0 || i + n > text.size())
            return false;
        unsigned long code = n == 1 ? b : b & (0x7Fu >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3F);
        }
        const unsigned long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[n] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += n;
    }
    return true;
}

inline constexpr Pattern kPatterns[] = {Pattern::Whole,        Pattern::Tenths,
                                        Pattern::Hundredths,   Pattern::Thousandths,
                                        Pattern::TenThousands, Pattern::SignedThousandths};

} // namespace fuzzoracle
