// Fuzzes the number text conventions. The whole input is one field text; its first eight bytes
// are also taken as a double. Every answer of the core is compared with the second reading of the
// rules in oracle.h, and a broken property aborts with a message.

#include "fuzz/oracle.h"
#include "number_text/number_text.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace threadcalc;
using namespace fuzzoracle;

// Each text is cut to 200 bytes because fail prints at most 600 bytes of detail, so a long input
// cannot push the got and want parts out of the message entirely.
std::string describe(std::string_view text, Pattern p, std::string_view got,
                     std::string_view want) {
    return "text \"" + std::string(text.substr(0, 200)) + "\" pattern " +
           std::string(patternText(p)) + ": got \"" + std::string(got.substr(0, 200)) +
           "\", want \"" + std::string(want.substr(0, 200)) + "\"";
}

// The 15-digit decimal form of the largest double rounds up past it, so its plain text reads as no
// number; only such magnitudes may fail to read back.
bool roundsPastLargestDouble(double x) {
    // Any double above this bound has 1.79769313486232e308 as its 15-digit form, which is more
    // than the largest double, about 1.7976931348623157e308.
    return std::fabs(x) > 1.797693134862315e308;
}

// Takes any bit pattern, including -0.0, subnormals, infinities and NaN.
void checkDouble(double x) {
    const std::string text = numberToText(x);
    if (!std::isfinite(x)) {
        require(text.empty(), "numberToText of inf or nan is empty", text);
        for (Pattern p : kPatterns)
            require(applyPattern(x, p).empty(), "applyPattern of inf or nan is empty");
        // The checks below need a finite value: fifteenDigits in the oracle scans for the
        // exponent's "e", which the printed form of inf or nan lacks.
        return;
    }
    require(hasPlainForm(text), "numberToText writes a plain decimal", text);
    require(text == plainText(x), "numberToText rounds to 15 significant digits",
            text + " want " + plainText(x));
    const auto back = textToNumber(text);
    if (back) {
        // The texts are compared, not the doubles, because 15 digits do not identify a double: 0.1
        // + 0.2 gives "0.3", which reads back as a different double with the same text.
        require(numberToText(*back) == text, "numberToText reads back to the same 15 digits", text);
        require(sameBits(*back, *numberValue(text)), "the plain text reads as strtod reads it");
    } else {
        require(roundsPastLargestDouble(x), "numberToText of a finite double reads back", text);
    }
    for (Pattern p : kPatterns) {
        const std::string shown = applyPattern(x, p);
        // This holds applyPattern's shortcut through quickUnits to the 15-digit rule. The double
        // 1.005 lies just below the tie, yet its decimal form rounds to "1.01" in hundredths.
        require(shown == patterned(x, p), "applyPattern of a double rounds its 15-digit form",
                describe(text, p, shown, patterned(x, p)));
        const auto value = patternValue(x, p);
        const auto shownValue = textToNumber(shown);
        // Both are empty when the shown text lies past the largest double. A negative value that
        // rounds to zero, such as -0.0004 in thousandths, must give 0.0 and not -0.0.
        require(value.has_value() == shownValue.has_value() &&
                    (!value || sameBits(*value, *shownValue)),
                "patternValue is the value of the pattern's text", shown);
    }
}

void checkText(std::string_view text) {
    const auto expected = numberValue(text);
    const bool isNumber = isNumberText(text);
    require(isNumber == expected.has_value(), "isNumberText follows the grammar and the range",
            std::string(text.substr(0, 300)) + (isNumber ? " accepted" : " refused"));

    const auto value = textToNumber(text);
    require(value.has_value() == isNumber, "textToNumber reads exactly the number texts");
    if (isNumber) {
        require(std::isfinite(*value), "a number text converts to a finite double");
        // Comparing bits also tells -0.0 from 0.0, so the text "-0" must keep its sign here.
        require(sameBits(*value, *expected), "textToNumber gives the nearest double",
                std::string(text.substr(0, 300)));
        checkDouble(*value);
    }

    for (Pattern p : kPatterns) {
        const std::string shown = applyPattern(text, p);
        if (!isNumber) {
            require(shown == text, "a text that is no number passes a pattern unchanged",
                    describe(text, p, shown, text));
            // There is no value to round, so the checks below, which dereference it, must be
            // skipped.
            continue;
        }
        require(hasPatternForm(shown, p), "a pattern writes its own form",
                describe(text, p, shown, patterned(*value, p)));
        // The core may round the text's own digits without a double, while the oracle starts from
        // the converted value, so this shows that both ways agree.
        require(shown == patterned(*value, p), "a pattern rounds the 15-digit form, ties away",
                describe(text, p, shown, patterned(*value, p)));
        // This also holds for the largest double: its first result overflows when read, counts as
        // no number and passes unchanged.
        const std::string twice = applyPattern(shown, p);
        require(twice == shown, "a pattern applied twice gives the same text as once",
                describe(shown, p, twice, shown));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkText(text);
    if (size >= sizeof(double)) {
        double x;
        // Copying the bytes avoids an unaligned read, as data need not be aligned for a double.
        std::memcpy(&x, data, sizeof x);
        checkDouble(x);
    }
    return 0;
}
