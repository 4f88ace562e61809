#include "number_text/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

namespace threadcalc {

namespace {

constexpr int kSignificantDigits = 15;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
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

// A decimal number: value = 0.d1 d2 ... dn * 10^pointPos. No leading or trailing zeros count
// among the n digits; zero has none. Only the first 15 digits are kept: a form with more is never
// written out, it only tells that the text needs a trip through its double.
struct Decimal {
    bool negative = false;
    std::size_t count = 0;
    std::array<char, kSignificantDigits> digits{};
    std::int64_t pointPos = 0;

    std::string_view kept() const { return {digits.data(), std::min(count, digits.size())}; }
};

// Leading zeros skipped, trailing zeros dropped, and the point moved accordingly.
Decimal decimalFromScan(const Scanned& s) {
    Decimal d;
    d.negative = s.negative;
    std::int64_t pointPos = static_cast<std::int64_t>(s.integerDigits.size()) + s.exponent;
    std::size_t count = 0;
    std::size_t lastNonZero = 0;
    for (std::string_view part : {s.integerDigits, s.fractionDigits}) {
        for (char c : part) {
            if (count == 0 && c == '0') {
                --pointPos;
                continue;
            }
            if (count < d.digits.size())
                d.digits[count] = c;
            ++count;
            if (c != '0')
                lastNonZero = count;
        }
    }
    d.count = lastNonZero;
    d.pointPos = d.count == 0 ? 0 : pointPos;
    return d;
}

// The decimal form of a text written as numberToText writes numbers: an optional minus, digits,
// and an optional point with more digits, with no blanks, plus sign or exponent. It reads the
// text in one pass; any other text gives false and takes the way through scanNumber.
bool decimalFromPlainText(std::string_view text, Decimal& d) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    // As in decimalFromScan: leading zeros move the point, trailing zeros do not count.
    std::int64_t pointPos = 0;
    std::size_t count = 0;
    std::size_t lastNonZero = 0;
    const auto take = [&](char c) {
        if (count == 0 && c == '0') {
            --pointPos;
            return;
        }
        if (count < d.digits.size())
            d.digits[count] = c;
        ++count;
        if (c != '0')
            lastNonZero = count;
    };
    const std::size_t integerStart = i;
    for (; i < n && isDigit(text[i]); ++i) {
        ++pointPos;
        take(text[i]);
    }
    if (i == integerStart)
        return false;
    if (i < n && text[i] == '.') {
        for (++i; i < n && isDigit(text[i]); ++i)
            take(text[i]);
    }
    if (i != n)
        return false;
    d.count = lastNonZero;
    d.pointPos = d.count == 0 ? 0 : pointPos;
    return true;
}

// Powers of ten up to 10^22 as 128-bit integers: m * 10^q stays below 2^127 for a 53-bit m.
__extension__ typedef unsigned __int128 Wide;

constexpr int kLargestScale = 22;

constexpr std::array<Wide, kLargestScale + 1> makePowersOfTen() {
    std::array<Wide, kLargestScale + 1> powers{};
    Wide power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}

constexpr std::array<Wide, kLargestScale + 1> kPowersOfTen = makePowersOfTen();
constexpr std::uint64_t kFifteenDigits = 1'000'000'000'000'000; // 10^15
constexpr std::array<std::pair<std::uint64_t, std::size_t>, 4> kTrailingZeroSteps = {{
    {100'000'000, 8},
    {10'000, 4},
    {100, 2},
    {10, 1},
}};

// The 15-digit decimal form of a positive double between 1e-7 and 1e15 in exact integer
// arithmetic: the double is m * 2^e, and m * 10^q / 2^-e is rounded to a whole number of 15
// digits, a tie going to the even neighbour as std::to_chars rounds. False outside that range.
bool exactDecimal(double magnitude, Decimal& d) {
    if (!(magnitude >= 1e-7 && magnitude < 1e15))
        return false;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = static_cast<int>(bits >> 52) - 1075; // magnitude = m * 2^e, with e < 0 here
    const int shift = -e;
    // floor(log10(2^(e + 52))), which is floor(log10(magnitude)) or one less.
    const int lowerExponent = ((e + 52) * 78913) >> 18;
    int q = 14 - lowerExponent;
    Wide scaled = Wide{m} * kPowersOfTen[static_cast<std::size_t>(q)];
    if ((scaled >> shift) >= kFifteenDigits) {
        --q;
        scaled = Wide{m} * kPowersOfTen[static_cast<std::size_t>(q)];
    }
    auto whole = static_cast<std::uint64_t>(scaled >> shift);
    const Wide rest = scaled & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) != 0))
        ++whole;
    std::int64_t pointPos = 15 - q;
    if (whole == kFifteenDigits) {
        whole /= 10;
        ++pointPos;
    }
    // Trailing zeros go first, in steps of 8, 4, 2 and 1 (there are at most 14 of them).
    std::size_t length = d.digits.size();
    for (const auto& [power, zeros] : kTrailingZeroSteps) {
        if (whole % power == 0) {
            whole /= power;
            length -= zeros;
        }
    }
    for (std::size_t i = length; i-- > 0;) {
        d.digits[i] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    d.count = length;
    d.pointPos = pointPos;
    return true;
}

// The decimal form of a finite double at 15 significant digits, as std::to_chars rounds it.
Decimal decimalFromDouble(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0.0)
        return d;
    if (exactDecimal(std::fabs(value), d))
        return d;
    std::array<char, 32> buf{};
    const auto result = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                      std::chars_format::scientific, kSignificantDigits - 1);
    // "d.dddddddddddddde+XX"
    const char* p = buf.data();
    d.digits[d.count++] = *p++;
    if (*p == '.')
        ++p;
    while (p < result.ptr && *p != 'e' && d.count < d.digits.size())
        d.digits[d.count++] = *p++;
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
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    d.pointPos = exponent + 1;
    return d;
}

// Powers of ten that doubles hold exactly: 10^22 = 2^22 * 5^22, and 5^22 < 2^53.
constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value m * 10^e of a number of at most 15 digits, m, whose point lies at most 22 places from
// them, with one multiplication or division. m and 10^e are exact doubles, and one IEEE operation
// on exact operands gives the double nearest to the exact result: the same double as a full
// decimal conversion. Nothing for any other number, which takes the full conversion.
std::optional<double> shortNumberValue(std::uint64_t m, std::int64_t e, bool negative) {
    if (e < -kLargestScale || e > kLargestScale)
        return std::nullopt;
    double value = static_cast<double>(m);
    if (e < 0)
        value /= kExactPowersOfTen[static_cast<std::size_t>(-e)];
    else
        value *= kExactPowersOfTen[static_cast<std::size_t>(e)];
    return negative ? -value : value;
}

std::optional<double> shortValueOfScan(const Scanned& s) {
    std::uint64_t m = 0;
    int digits = 0;
    for (std::string_view part : {s.integerDigits, s.fractionDigits}) {
        for (char c : part) {
            if (digits == 0 && c == '0')
                continue;
            if (++digits > kSignificantDigits)
                return std::nullopt;
            m = m * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    if (m == 0)
        return s.negative ? -0.0 : 0.0;
    return shortNumberValue(m, s.exponent - static_cast<std::int64_t>(s.fractionDigits.size()),
                            s.negative);
}

// The value of a text that is a plain decimal of at most 15 significant digits, read in one pass:
// an optional sign, digits and an optional point with more digits, nothing else (no blanks). Such
// a text is always a number text. Nothing for any other text, which takes the full way.
std::optional<double> plainShortValue(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint64_t m = 0;
    int digits = 0;
    std::int64_t decimals = 0;
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            decimals += point ? 1 : 0;
            if (m == 0 && c == '0')
                continue;
            if (++digits > kSignificantDigits)
                return std::nullopt;
            m = m * 10 + static_cast<std::uint64_t>(c - '0');
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (m == 0)
        return negative ? -0.0 : 0.0;
    return shortNumberValue(m, -decimals, negative);
}

// The value of a scanned number, or nothing when it overflows the double range. A value below the
// smallest double lies within the range and reads as zero.
std::optional<double> valueOfScan(std::string_view numberPart, const Scanned& s) {
    if (const auto value = shortValueOfScan(s))
        return value;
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

// The kept digits of a decimal form with room behind them, so that any run of them can be copied
// as one block of fixed size: a few register moves instead of a library call per short copy.
struct PaddedDigits {
    static constexpr std::size_t kBlock = 16;
    std::array<char, kSignificantDigits + kBlock> bytes{};

    explicit PaddedDigits(const Decimal& d) {
        std::memcpy(bytes.data(), d.digits.data(), d.digits.size());
    }
    // Writes the digits [from, to) at p and returns the end of them; p needs kBlock bytes of room.
    char* put(char* p, std::size_t from, std::size_t to) const {
        std::memcpy(p, bytes.data() + from, kBlock);
        return p + (to - from);
    }
};

// Writes n zeros at p; p needs room for at least 8 of them.
char* putZeros(char* p, std::size_t n) {
    if (n <= 8)
        std::memset(p, '0', 8);
    else
        std::memset(p, '0', n);
    return p + n;
}

std::string plainText(const Decimal& d) {
    if (d.count == 0)
        return "0";
    const PaddedDigits digits(d);
    const std::size_t count = d.kept().size();
    // A double's decimal point lies within 330 places of its first digit; the rest is room for the
    // blocks.
    std::array<char, 384> buffer; // only the part up to p is ever read
    char* p = buffer.data();
    if (d.negative)
        *p++ = '-';
    if (d.pointPos <= 0) {
        *p++ = '0';
        *p++ = '.';
        p = putZeros(p, static_cast<std::size_t>(-d.pointPos));
        p = digits.put(p, 0, count);
    } else if (d.pointPos >= static_cast<std::int64_t>(count)) {
        p = digits.put(p, 0, count);
        p = putZeros(p, static_cast<std::size_t>(d.pointPos) - count);
    } else {
        const auto integerLength = static_cast<std::size_t>(d.pointPos);
        p = digits.put(p, 0, integerLength);
        *p++ = '.';
        p = digits.put(p, integerLength, count);
    }
    return std::string(buffer.data(), p);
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

// The digits of the whole number |value| * 10^decimals after a pattern's rounding, without the
// zeros in front that a text needs before its point.
struct RoundedDigits {
    // Room in front for a carry, a sign and the zeros before the point; the point of a decimal
    // form lies within 300 places of its digits.
    static constexpr std::size_t kRoom = 8;
    std::array<char, kRoom + 424> buffer; // only the part between first and last is ever read
    std::size_t first = kRoom;
    std::size_t last = kRoom;
    bool isZero = true;

    std::size_t size() const { return last - first; }
};

// Rounds the decimal form to the given decimals on its digits, a dropped part of one half or more
// going away from zero. The form holds at most 15 digits and its point lies within the range of
// doubles.
void roundDigits(const Decimal& d, int decimals, RoundedDigits& r) {
    const std::string_view digits = d.kept();
    const auto count = static_cast<std::int64_t>(digits.size());
    const std::int64_t keep = count == 0 ? 0 : d.pointPos + decimals;
    char* const base = r.buffer.data();
    char* first = base + r.first;
    char* last = first;
    const PaddedDigits padded(d);
    if (keep >= count) {
        last = padded.put(first, 0, digits.size());
        last = putZeros(last, static_cast<std::size_t>(keep - count));
    } else if (keep >= 0) {
        last = padded.put(first, 0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5') {
            char* it = last;
            while (it != first && *(it - 1) == '9')
                *--it = '0';
            if (it == first)
                *--first = '1';
            else
                ++*(it - 1);
        }
    }
    r.isZero = std::all_of(first, last, [](char c) { return c == '0'; });
    r.first = static_cast<std::size_t>(first - base);
    r.last = static_cast<std::size_t>(last - base);
}

// Writes the decimal form's digits as roundDigits rounded them to the pattern, with exactly the
// pattern's decimals. The digits' buffer is used up.
std::string roundedText(const Decimal& d, RoundedDigits& r, Pattern pattern) {
    const int decimals = decimalsOf(pattern);
    char* first = r.buffer.data() + r.first;
    char* last = r.buffer.data() + r.last;
    while (last - first < decimals + 1)
        *--first = '0';

    if (decimals > 0) {
        // The decimals (at most four) move one place on to make room for the point, as one block
        // of four bytes; the bytes after them are room.
        std::array<char, 4> fraction;
        std::memcpy(fraction.data(), last - decimals, fraction.size());
        std::memcpy(last - decimals + 1, fraction.data(), fraction.size());
        *(last - decimals) = '.';
        ++last;
    }
    if (d.negative && !r.isZero)
        *--first = '-';
    else if (pattern == Pattern::SignedThousandths)
        *--first = '+';
    return std::string(first, last);
}

// Rounds the decimal form to the pattern and writes it with exactly the pattern's decimals.
std::string patternText(const Decimal& d, Pattern pattern) {
    RoundedDigits r;
    roundDigits(d, decimalsOf(pattern), r);
    return roundedText(d, r, pattern);
}

// The pattern's rounding of a value of moderate size without its decimal form, as the whole
// number of the pattern's last decimal place: |value| * 10^decimals rounded, a half going up. The
// 15-digit decimal form lies within 5e-15 of the value (relative), and the product within 1.2e-16
// of the exact one, so below 10^8 units the scaled decimal form lies within 6e-7 of the product.
// Unless the product's fraction lies within 1e-6 of one half, both therefore round to the same
// whole number. Nothing near such a tie and for larger values: they take the decimal form.
std::optional<std::uint64_t> quickUnits(double magnitude, int decimals) {
    const double scaled = magnitude * kExactPowersOfTen[static_cast<std::size_t>(decimals)];
    if (!(scaled < 1e8))
        return std::nullopt;
    // Below 10^8 the conversion cuts off the fraction exactly, as floor would.
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole); // exact
    if (std::fabs(fraction - 0.5) <= 1e-6)
        return std::nullopt;
    return whole + (fraction > 0.5 ? 1 : 0);
}

// The pattern's text of a whole number of units of its last decimal place.
std::string unitsText(std::uint64_t units, int decimals, bool negative, Pattern pattern) {
    // Written from the back: the decimals, the point, the whole part (at least "0"), the sign.
    std::array<char, 32> buffer;
    char* const end = buffer.data() + buffer.size();
    char* p = end;
    const bool zero = units == 0;
    for (int place = 0; place < decimals; ++place) {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    do {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0);
    if (negative && !zero)
        *--p = '-';
    else if (pattern == Pattern::SignedThousandths)
        *--p = '+';
    return std::string(p, end);
}

// A text of at most 15 significant digits in the normal range of doubles already is the 15-digit
// decimal form of its value (it survives the trip through a double unchanged), and its value
// cannot overflow, so it needs no conversion at all.
bool isOwnDecimalForm(const Decimal& d) {
    return d.count <= d.digits.size() && d.pointPos > -290 && d.pointPos < 290;
}

// The 15-digit decimal form of a number text's value; any text that is not its own decimal form
// goes through its double.
Decimal decimalOfNumberText(const Parsed& parsed) {
    Decimal d = decimalFromScan(parsed.scan);
    if (isOwnDecimalForm(d))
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
    return plainShortValue(trimBlanks(text)) || parseNumberText(text);
}

std::optional<double> textToNumber(std::string_view text) {
    if (const auto value = plainShortValue(trimBlanks(text)))
        return value;
    const auto parsed = parseNumberText(text);
    if (!parsed)
        return std::nullopt;
    return parsed->value;
}

std::optional<long long> wholeNumberIn(std::string_view text, long long least, long long most) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

std::string shortestText(std::string_view text) {
    text = trimBlanks(text);
    const std::optional<double> value = textToNumber(text);
    std::array<char, 32> buffer{};
    if (!value)
        return std::string(text);
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *value);
    if (error != std::errc())
        return std::string(text);
    return std::string(buffer.data(), end);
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
    // The display pass formats texts that the run has just written: plain decimals of at most 15
    // digits, which need no trip through a double.
    Decimal plain;
    if (decimalFromPlainText(text, plain) && isOwnDecimalForm(plain))
        return patternText(plain, pattern);
    const std::string_view trimmed = trimBlanks(text);
    const Scanned s = scanNumber(trimmed);
    if (s.length == 0 || s.length != trimmed.size())
        return std::string(text);
    const Decimal d = decimalFromScan(s);
    if (isOwnDecimalForm(d))
        return patternText(d, pattern);
    const auto parsed = parseNumberText(text);
    if (!parsed)
        return std::string(text);
    return patternText(decimalOfNumberText(*parsed), pattern);
}

std::string applyPattern(double value, Pattern pattern) {
    if (!std::isfinite(value))
        return {};
    const int decimals = decimalsOf(pattern);
    if (const auto units = quickUnits(std::fabs(value), decimals))
        return unitsText(*units, decimals, std::signbit(value), pattern);
    return patternText(decimalFromDouble(value), pattern);
}

namespace {

// The value of a number of units of the pattern's last decimal place.
double unitsValue(std::uint64_t units, int decimals, bool negative) {
    const double rounded =
        static_cast<double>(units) / kExactPowersOfTen[static_cast<std::size_t>(decimals)];
    return negative && units != 0 ? -rounded : rounded;
}

// The value of the rounded digits of a decimal form, when they are few enough to need no text.
std::optional<double> roundedValue(const Decimal& d, const RoundedDigits& r, int decimals) {
    if (r.size() > static_cast<std::size_t>(kSignificantDigits))
        return std::nullopt;
    std::uint64_t m = 0;
    for (std::size_t i = r.first; i < r.last; ++i)
        m = m * 10 + static_cast<std::uint64_t>(r.buffer[i] - '0');
    return shortNumberValue(m, -decimals, d.negative && !r.isZero);
}

} // namespace

std::optional<double> patternValue(double value, Pattern pattern) {
    if (!std::isfinite(value))
        return std::nullopt;
    const int decimals = decimalsOf(pattern);
    if (const auto units = quickUnits(std::fabs(value), decimals))
        return unitsValue(*units, decimals, std::signbit(value));
    const Decimal d = decimalFromDouble(value);
    RoundedDigits r;
    roundDigits(d, decimals, r);
    if (const auto rounded = roundedValue(d, r, decimals))
        return rounded;
    return textToNumber(patternText(d, pattern));
}

PatternNumber patternNumber(double value, Pattern pattern) {
    if (!std::isfinite(value))
        return {};
    const int decimals = decimalsOf(pattern);
    const bool negative = std::signbit(value);
    if (const auto units = quickUnits(std::fabs(value), decimals))
        return {unitsText(*units, decimals, negative, pattern),
                unitsValue(*units, decimals, negative)};
    const Decimal d = decimalFromDouble(value);
    RoundedDigits r;
    roundDigits(d, decimals, r);
    // The value first: the text is written in the digits' buffer.
    const std::optional<double> rounded = roundedValue(d, r, decimals);
    PatternNumber number{roundedText(d, r, pattern), rounded};
    if (!number.value)
        number.value = textToNumber(number.text);
    return number;
}

namespace {

// "00" to "99", each number's two digits in turn.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> digits{};
    for (std::size_t i = 0; i < 100; ++i) {
        digits[2 * i] = static_cast<char>('0' + i / 10);
        digits[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return digits;
}();

// The room of appendFixed's text.
constexpr std::size_t kFixedRoom = 64;

// Below this the product |value| * 10^decimals has its fraction exactly and is a whole number of
// units below 2^53 after rounding.
constexpr double kFixedQuickLimit = 1e15;

// The fixed text of a finite value whose scaled magnitude lies below kFixedQuickLimit, unless it
// lies near a tie: the product s of |value| and the exact 10^decimals lies within half an ulp of
// the exact product, that is within s * 2^-53, so where the fraction of s lies farther than twice
// that from one half, the exact product rounds to the same whole number as s. False near a tie,
// where the exact digits decide.
bool appendQuickFixed(std::string& out, double value, int decimals) {
    const double magnitude = std::fabs(value);
    const double scaled = magnitude * kExactPowersOfTen[static_cast<std::size_t>(decimals)];
    if (!(scaled < kFixedQuickLimit))
        return false;
    auto units = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(units); // exact
    if (std::fabs(fraction - 0.5) <= scaled * 0x1p-51)
        return false;
    units += fraction > 0.5 ? 1 : 0;
    // Written from the back, two digits at a time: the decimals, the point, the whole part (at
    // least "0"), the sign.
    std::array<char, 48> buffer;
    char* const end = buffer.data() + buffer.size();
    char* p = end;
    const auto twoDigits = [&p](std::uint64_t pair) {
        p -= 2;
        std::memcpy(p, kDigitPairs.data() + 2 * pair, 2);
    };
    int place = 0;
    for (; place + 2 <= decimals; place += 2) {
        twoDigits(units % 100);
        units /= 100;
    }
    if (place < decimals) {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    for (; units >= 100; units /= 100)
        twoDigits(units % 100);
    if (units >= 10)
        twoDigits(units);
    else
        *--p = static_cast<char>('0' + units);
    if (std::signbit(value))
        *--p = '-';
    out.append(p, static_cast<std::size_t>(end - p));
    return true;
}

} // namespace

bool appendFixed(std::string& out, double value, int decimals) {
    if (std::isfinite(value) && decimals >= 0 && decimals <= kLargestScale &&
        appendQuickFixed(out, value, decimals))
        return true;
    std::array<char, kFixedRoom> text;
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc())
        return false;
    out.append(text.data(), static_cast<std::size_t>(end - text.data()));
    return true;
}

} // namespace threadcalc
