#include "number_text/number_text.h"
#include "number_text/typed_number.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace threadcalc {
namespace {

struct NumberTextCase {
    const char* name;
    std::string text;
    bool isNumber;
};

TEST(NumberText, RecognisesNumberTexts) {
    const NumberTextCase cases[] = {
        {"plain integer", "10", true},
        {"blanks around", " 10 ", true},
        {"tabs around", "\t1.5\t", true},
        {"plus sign", "+10", true},
        {"minus sign", "-10", true},
        {"trailing point", "10.", true},
        {"leading point", ".5", true},
        {"exponent", "1e1", true},
        {"signed exponent", "1.5E-1", true},
        {"plus exponent", "2e+3", true},
        {"underflow reads as zero", "1e-400", true},
        {"largest double", "1.7976931348623157e308", true},
        {"empty", "", false},
        {"blank", " ", false},
        {"lone minus", "-", false},
        {"lone point", ".", false},
        {"signed point", "+.", false},
        {"two points", "1.2.3", false},
        {"inner blank", "1 0", false},
        {"unit", "10mm", false},
        {"letters", "abc", false},
        {"exponent without digits", "1e", false},
        {"exponent sign only", "1e+", false},
        {"overflow", "1e309", false},
        {"comma decimal", "1,5", false},
        {"full-width digits", "\xEF\xBC\x91\xEF\xBC\x90", false},
        {"hexadecimal", "0x10", false},
        {"infinity", "inf", false},
        {"not a number", "nan", false},
        {"double sign", "--1", false},
        {"newline", "1\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNumberText(c.text), c.isNumber) << c.name << ": \"" << c.text << '"';
}

TEST(NumberText, ReadsValues) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1e1", 10.0}, {" 2.50 ", 2.5}, {"0.20", 0.2},  {".2", 0.2},
        {"2e-1", 0.2}, {"+1.5", 1.5},   {"-0.5", -0.5}, {"1.50", 1.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textToNumber(c.text), c.value) << c.text;
    }
    EXPECT_NE(textToNumber("0.2000001"), 0.2);
    EXPECT_FALSE(textToNumber("").has_value());
    EXPECT_FALSE(textToNumber("abc").has_value());
    EXPECT_FALSE(textToNumber("  12abc").has_value());
}

// The whole numbers of options and settings: digits alone within the span, else nothing.
TEST(NumberText, ReadsWholeNumbersWithinASpan) {
    constexpr long long kMost = std::numeric_limits<long long>::max();
    const struct {
        const char* name;
        std::string_view text;
        long long least;
        long long most;
        std::optional<long long> value;
    } cases[] = {
        {"least", "0", 0, 10, 0},
        {"most", "10", 0, 10, 10},
        {"below the least", "-1", 0, 10, std::nullopt},
        {"above the most", "11", 0, 10, std::nullopt},
        {"negative allowed", "-3", -5, 5, -3},
        {"leading zeros", "007", 0, 10, 7},
        {"largest", "9223372036854775807", 0, kMost, kMost},
        {"beyond long long", "9223372036854775808", 0, kMost, std::nullopt},
        {"empty", "", 0, 10, std::nullopt},
        {"plus sign", "+3", 0, 10, std::nullopt},
        {"blank before", " 3", 0, 10, std::nullopt},
        {"blank after", "3 ", 0, 10, std::nullopt},
        {"decimal point", "3.0", 0, 10, std::nullopt},
        {"exponent", "1e1", 0, 100, std::nullopt},
        {"letters after", "3x", 0, 10, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeNumberIn(c.text, c.least, c.most), c.value)
            << c.name << ": \"" << c.text << '"';
}

TEST(NumberText, WritesPlainDecimalsAtFifteenDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.026, "0.026"},
        {10, "10"},
        {10 - 0.64952 * 1.5, "9.02572"},
        {62.5, "62.5"},
        {0.1 + 0.2, "0.3"},
        {-2 * 0.011, "-0.022"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {100, "100"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {1e-5, "0.00001"},
        {123456789012345678.0, "123456789012346000"},
        {2.0 / 3.0, "0.666666666666667"},
        {9.9999999999999999, "10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberToText(c.value), c.text) << c.value;
    EXPECT_EQ(numberToText(Maybe{}), "");
    EXPECT_EQ(numberToText(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(numberToText(std::nan("")), "");
}

// The significant digits and the place of the point of a plain or scientific decimal text, with
// leading and trailing zeros dropped: "0.0250" and "2.5e-02" both give {"25", -1}.
std::pair<std::string, int> digitsAndPoint(std::string_view text) {
    std::string digits;
    int point = 0;
    bool seenPoint = false;
    int exponent = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            seenPoint = true;
        } else if (c == 'e') {
            exponent = std::stoi(std::string(text.substr(i + 1)));
            break;
        } else if (c >= '0' && c <= '9') {
            if (digits.empty() && c == '0') {
                if (seenPoint)
                    --point;
                continue;
            }
            digits.push_back(c);
            if (!seenPoint)
                ++point;
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return {digits, point + exponent};
}

// numberToText must give the digits that std::to_chars gives at 15 significant digits (rounding
// the exact binary value, a tie to even), whichever way it computes them.
TEST(NumberText, WritesTheDigitsOfToCharsAtFifteenDigits) {
    std::vector<double> values = {
        123456789012345.5,  // an exact tie at the 16th digit, rounded to even: up
        123456789012344.5,  // and down
        999999999999999.9,  // rounds past a power of ten
        999999999999999.4,  // just below 1e15
        1e15,               // the first value above the integer way
        9.9999999999999995, // rounds up to 10
        0.1 + 0.2,          // 0.30000000000000004
        1e-7,               // the smallest value of the integer way
        std::nextafter(1e-7, 0.0),
        5e-324, // the smallest subnormal
        2.2250738585072014e-308,
        1.7976931348623157e308,
        10.3425,
        10 - 0.64952 * 1.5,
        1.0000000000000002,
    };
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> exponent(-9.0, 17.0);
    for (int i = 0; i < 200000; ++i) {
        values.push_back(std::pow(10.0, exponent(random)));
        const double bits = std::bit_cast<double>(random());
        if (std::isfinite(bits))
            values.push_back(bits);
    }
    int mismatches = 0;
    for (double value : values) {
        std::array<char, 40> buffer{};
        const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific, 14)
                             .ptr;
        const auto expected = digitsAndPoint(std::string_view(buffer.data(), end));
        const std::string text = numberToText(value);
        if (digitsAndPoint(text) != expected && ++mismatches <= 10)
            ADD_FAILURE() << std::setprecision(17) << value << " gives " << text;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, AppliesDisplayPatterns) {
    const struct {
        const char* text;
        Pattern pattern;
        const char* shown;
    } cases[] = {
        {"9.02572", Pattern::Thousandths, "9.026"},
        {"8.5", Pattern::Whole, "9"},
        {"20.5", Pattern::Whole, "21"},
        {"4.25", Pattern::Whole, "4"},
        {"0.81195", Pattern::Hundredths, "0.81"},
        {"8.41", Pattern::Tenths, "8.4"},
        {"9.0435", Pattern::TenThousands, "9.0435"},
        {"-0.022", Pattern::Thousandths, "-0.022"},
        {"0.3", Pattern::SignedThousandths, "+0.300"},
        {"0", Pattern::Whole, "0"},
        {"", Pattern::Thousandths, ""},
        {"12.75", Pattern::Whole, "13"},
        {"5.5", Pattern::Whole, "6"},
        {"0.0315", Pattern::SignedThousandths, "+0.032"},
        {"0.04", Pattern::Thousandths, "0.040"},
        {"2.8505", Pattern::Thousandths, "2.851"},
        {"10.3425", Pattern::Thousandths, "10.343"},
        {"9.5225", Pattern::Thousandths, "9.523"},
        {"-2.5", Pattern::Whole, "-3"},
        {"0.4", Pattern::Whole, "0"},
        {"0.5", Pattern::Whole, "1"},
        {"9.9996", Pattern::Thousandths, "10.000"},
        {"999.5", Pattern::Whole, "1000"},
        {"0.0005", Pattern::Thousandths, "0.001"},
        {"0.00049", Pattern::Thousandths, "0.000"},
        {"1e-20", Pattern::TenThousands, "0.0000"},
        {" 12.75 ", Pattern::Whole, "13"},
        {"1.5e1", Pattern::Tenths, "15.0"},
        {"abc", Pattern::Thousandths, "abc"},
        {"12.", Pattern::Whole, "12"},
        {"-0", Pattern::Whole, "0"},
        {"-0.0004", Pattern::Thousandths, "0.000"},
        {"-0.0004", Pattern::SignedThousandths, "+0.000"},
        {"-0.012", Pattern::SignedThousandths, "-0.012"},
        {"-0.4", Pattern::Whole, "0"},
        // More than 15 significant digits: the 15-digit form is rounded, not the binary value.
        {"2.85049999999999999", Pattern::Thousandths, "2.851"},
        {"0.1234567890123456789", Pattern::TenThousands, "0.1235"},
    };
    for (const auto& c : cases) {
        const std::string shown = applyPattern(c.text, c.pattern);
        EXPECT_EQ(shown, c.shown) << '"' << c.text << "\" with " << patternText(c.pattern);
        EXPECT_EQ(applyPattern(shown, c.pattern), shown)
            << "applied twice to \"" << c.text << "\" with " << patternText(c.pattern);
    }
    EXPECT_EQ(applyPattern(0.3, Pattern::SignedThousandths), "+0.300");
    EXPECT_EQ(applyPattern(10.3425, Pattern::Thousandths), "10.343");
    EXPECT_EQ(applyPattern(-0.0, Pattern::Thousandths), "0.000");
}

// The value of a pattern's text is the value textToNumber reads from that text, to the bit: on
// ties, for a negative value that rounds to zero, and where the rounded text has too many digits
// for a single exact division.
TEST(NumberText, PatternValueIsTheValueOfThePatternText) {
    const struct {
        double value;
        Pattern pattern;
    } cases[] = {
        {9.02572, Pattern::Thousandths},
        {2.8505, Pattern::Thousandths},
        {-2.5, Pattern::Whole},
        {-0.0004, Pattern::Thousandths},
        {-0.0004, Pattern::SignedThousandths},
        {-0.012, Pattern::SignedThousandths},
        {0.1, Pattern::TenThousands},
        {9.9996, Pattern::Thousandths},
        {123456789012.345, Pattern::TenThousands}, // 16 digits at four decimals
        {1e300, Pattern::Thousandths},
        {-0.0, Pattern::Whole},
        {5e-324, Pattern::TenThousands},
        {std::numeric_limits<double>::max(), Pattern::Whole}, // its text rounds past the range
    };
    for (const auto& c : cases) {
        const std::string text = applyPattern(c.value, c.pattern);
        const auto expected = textToNumber(text);
        const auto value = patternValue(c.value, c.pattern);
        ASSERT_EQ(value.has_value(), expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(*expected))
                << text << " read as " << *expected << ", pattern value " << *value;
        }
    }
    for (double notFinite :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(patternValue(notFinite, Pattern::Thousandths));
}

// A double is rounded to a pattern as its 15-digit text is: the same text, and the value of that
// text, over every size a sheet holds, on and beside the ties and across the sizes at which the
// rounding of a double needs its decimal form.
TEST(NumberText, RoundsADoubleAsItsFifteenDigitText) {
    constexpr Pattern kPatterns[] = {Pattern::Whole,
                                     Pattern::Tenths,
                                     Pattern::Hundredths,
                                     Pattern::Thousandths,
                                     Pattern::SignedThousandths,
                                     Pattern::TenThousands};
    std::vector<double> values = {0.0,    -0.0,   5e-324,  1e-7, 0.00005,     0.00015,
                                  2.8505, 9.5225, 10.3425, 1e4,  99999.99995, 1e8,
                                  1e12,   1e15,   1e20,    -2.5, -0.00005,    12345.67895};
    std::mt19937_64 random(20261226);
    std::uniform_real_distribution<double> digits(0.0, 1.0);
    std::uniform_int_distribution<int> exponent(-9, 10);
    for (int i = 0; i < 20000; ++i) {
        const double value = digits(random) * std::pow(10.0, exponent(random));
        values.push_back(i % 2 == 0 ? value : -value);
    }
    // Ties of every pattern at several sizes, and the doubles next to them.
    for (double scale : {1.0, 10.0, 100.0, 1000.0, 10000.0}) {
        for (double units : {0.0, 1.0, 12.0, 2850.0, 90435.0, 99999999.0, 123456789.0}) {
            const double tie = (units + 0.5) / scale;
            values.push_back(tie);
            values.push_back(std::nextafter(tie, 0.0));
            values.push_back(std::nextafter(tie, 1e300));
            values.push_back(-tie);
        }
    }
    for (const double value : values) {
        const std::string text = numberToText(value);
        for (const Pattern pattern : kPatterns) {
            const std::string shown = applyPattern(value, pattern);
            ASSERT_EQ(shown, applyPattern(text, pattern))
                << std::setprecision(17) << value << " (" << text << ") with "
                << patternText(pattern);
            const auto expected = textToNumber(shown);
            const auto rounded = patternValue(value, pattern);
            ASSERT_EQ(rounded.has_value(), expected.has_value()) << shown;
            if (expected) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(*rounded),
                          std::bit_cast<std::uint64_t>(*expected))
                    << std::setprecision(17) << value << " with " << patternText(pattern);
            }
        }
    }
}

// The text of a double under each pattern, and its value, made from one rounding of its decimal
// form, against the way through its 15-digit text that the display pass took before: a million
// random doubles, half of them any finite double (random bits), half of them random digits at the
// sizes a sheet holds, each under every pattern.
TEST(NumberText, PatternNumberIsThePatternOfTheFifteenDigitTextOverAMillionDoubles) {
    constexpr Pattern kPatterns[] = {Pattern::Whole,        Pattern::Tenths,
                                     Pattern::Hundredths,   Pattern::Thousandths,
                                     Pattern::TenThousands, Pattern::SignedThousandths};
    std::mt19937_64 random(20270102);
    std::uniform_real_distribution<double> digits(0.0, 1.0);
    std::uniform_int_distribution<int> exponent(-6, 5);
    for (int i = 0; i < 1'000'000; ++i) {
        double value = 0.0;
        if (i % 2 == 0) {
            do
                value = std::bit_cast<double>(random());
            while (!std::isfinite(value));
        } else {
            value = digits(random) * std::pow(10.0, exponent(random));
            if (i % 4 == 1)
                value = -value;
        }
        const std::string text = numberToText(value);
        for (const Pattern pattern : kPatterns) {
            const PatternNumber shown = patternNumber(value, pattern);
            ASSERT_EQ(shown.text, applyPattern(text, pattern))
                << std::setprecision(17) << value << " with " << patternText(pattern);
            const auto expected = textToNumber(shown.text);
            ASSERT_EQ(shown.value.has_value(), expected.has_value()) << shown.text;
            if (expected) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(*shown.value),
                          std::bit_cast<std::uint64_t>(*expected))
                    << std::setprecision(17) << value << " with " << patternText(pattern);
            }
        }
    }
}

// appendFixed takes a short way for values of moderate size, which must give every character of
// std::to_chars in fixed notation: exact ties of the binary value to even, the sign of -0 and of
// negative values that round to zero, products near a tie, and the long way beyond the short one.
TEST(NumberText, AppendFixedWritesTheCharactersOfToChars) {
    struct Case {
        const char* name;
        double value;
        int decimals;
    };
    const Case cases[] = {
        {"a tie rounded down to even", 0.03125, 4},
        {"a tie rounded up to even", 0.09375, 4},
        {"a tie at the whole number", 2.5, 0},
        {"one half at no decimals", 0.5, 0},
        {"a product that rounds onto a tie", 1.00005, 4},
        {"zero", 0.0, 4},
        {"minus zero", -0.0, 4},
        {"a negative value rounding to zero", -0.00001, 4},
        {"a negative value", -1.23456, 2},
        {"the smallest subnormal", 5e-324, 4},
        {"just below the short way's limit", 99999999999.99994, 4},
        {"at the short way's limit", 1e11, 4},
        {"a large value, long way", 123456789012345678.0, 2},
        {"the largest text that fits", 9e58, 4},
        {"too long a text", 1e60, 4},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 4},
        {"infinity", -std::numeric_limits<double>::infinity(), 2},
        {"many decimals", 0.1, 22},
    };
    const auto expected = [](double value, int decimals) -> std::optional<std::string> {
        std::array<char, 64> buffer{};
        const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                                std::chars_format::fixed, decimals);
        if (error != std::errc())
            return std::nullopt;
        return std::string(buffer.data(), end);
    };
    const auto check = [&expected](double value, int decimals) {
        std::string text = "x";
        const bool written = appendFixed(text, value, decimals);
        const auto wanted = expected(value, decimals);
        EXPECT_EQ(written, wanted.has_value()) << std::setprecision(17) << value;
        EXPECT_EQ(text, "x" + wanted.value_or("")) << std::setprecision(17) << value;
        return text == "x" + wanted.value_or("");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c.value, c.decimals);
    }
    // A million values: any finite double (random bits), random digits at the sizes a budget
    // writes, and exact binary ties (odd multiples of 2^-k), each at 0 to 8 decimals.
    std::mt19937_64 random(20270102);
    std::uniform_real_distribution<double> digits(0.0, 1.0);
    std::uniform_int_distribution<int> exponent(-7, 12);
    std::uniform_int_distribution<int> decimals(0, 8);
    std::uniform_int_distribution<std::uint64_t> odd(0, (std::uint64_t{1} << 40) - 1);
    std::uniform_int_distribution<int> halving(1, 30);
    int mismatches = 0;
    for (int i = 0; i < 1'000'000 && mismatches < 10; ++i) {
        double value = 0.0;
        switch (i % 3) {
        case 0:
            value = std::bit_cast<double>(random());
            break;
        case 1:
            value = digits(random) * std::pow(10.0, exponent(random));
            break;
        case 2:
            value = std::ldexp(static_cast<double>(2 * odd(random) + 1), -halving(random));
            break;
        }
        if (i % 5 == 0)
            value = -value;
        if (!check(value, decimals(random)))
            ++mismatches;
    }
}

// Values as a Chinese input method types them. The calculation's own inputs never go through this.
TEST(TypedNumber, ReadsWhatAChineseKeyboardTypes) {
    struct Case {
        const char* name;
        std::string_view text;
        std::optional<double> value;
        const char* numberText;
        TypedProblem problem;
    };
    constexpr auto N = TypedProblem::NotNumber;
    constexpr auto C = TypedProblem::DecimalComma;
    // clang-format off
    const Case cases[] = {
        {"ASCII as it is",            "10.3430",          10.343,  "10.3430",  N},
        {"full-width digits, point",  "１０．３４３０",   10.343,  "10.3430",  N},
        {"full-width minus and plus", "－0.5e＋1",        -5.0,    "-0.5e+1",  N},
        {"ideographic blanks",        "　20　",   20.0,    "20",       N},
        {"mm after a blank",          "10.343 mm",        10.343,  "10.343",   N},
        {"毫米 right after",          "10.343毫米",       10.343,  "10.343",   N},
        {"a unit alone",              "mm",               std::nullopt, "mm",  N},
        {"a unit twice",              "1mmmm",            std::nullopt, "1mm", N},
        {"a comma for the point",     "10,343",           std::nullopt, "10,343", C},
        {"a full-width comma",        "１０，３４３",     std::nullopt, "10,343", C},
        {"a comma and a point",       "10,343.1",         std::nullopt, "10,343.1", N},
        {"two commas",                "1,0,3",            std::nullopt, "1,0,3", N},
        {"a comma alone",             ",",                std::nullopt, ",",   N},
        {"other full-width letters",  "１０ｍｍ",         std::nullopt, "10ｍｍ", N},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypedNumber typed = readTyped(c.text);
        EXPECT_EQ(typed.value, c.value);
        EXPECT_EQ(typed.text, c.numberText);
        if (!c.value) {
            EXPECT_EQ(typed.problem, c.problem);
        }
    }
    EXPECT_EQ(asciiFromTyped("10.3430；10.3425"), "10.3430;10.3425");
    // A temperature has no unit to leave off.
    EXPECT_EQ(typedNumberText("２０．５"), "20.5");
    EXPECT_EQ(typedNumberText(" 20 "), "20");
    EXPECT_EQ(typedNumberText("20mm"), std::nullopt);
    EXPECT_EQ(typedNumberText("20,5"), std::nullopt);
}

} // namespace
} // namespace threadcalc
