#include "register/checks.h"

#include "number_text/number_text.h"
#include "register/error.h"
#include "register/records.h"
#include "register/register_messages.h"
#include "report/utf8.h"

namespace threadregister {

namespace {

[[noreturn]] void refuse(std::string_view field, std::string_view message) {
    throw RegisterError(ErrorKind::BadInput, std::string(message), std::string(field));
}

constexpr int kFirstYear = 1900;

// Characters that show nothing, or change how the rest shows: controls (C0 and C1), the soft
// hyphen, the format characters (zero-width spaces and joiners, bidi marks, embeddings,
// overrides and isolates, the word joiner and invisible operators, the byte order mark), the
// line and paragraph separators, interlinear annotation marks and tag characters.
bool isHidden(char32_t code) {
    return code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0xad || code == 0x61c ||
           code == 0x180e || (code >= 0x200b && code <= 0x200f) ||
           (code >= 0x2028 && code <= 0x202e) || (code >= 0x2060 && code <= 0x206f) ||
           code == 0xfeff || (code >= 0xfff9 && code <= 0xfffb) ||
           (code >= 0xe0000 && code <= 0xe007f);
}

// The blanks of other scripts and widths, which show as a space or as nothing at an end: the
// no-break space, the ideographic space of a Chinese input method, and the other spaces of
// Unicode's separator class.
bool isWideBlank(char32_t code) {
    return code == 0xa0 || code == 0x1680 || (code >= 0x2000 && code <= 0x200a) || code == 0x202f ||
           code == 0x205f || code == 0x3000;
}

// The number without blanks of any kind before and after it.
std::string_view trimAllBlanks(std::string_view text) {
    text = threadcalc::trimBlanks(text);
    while (!text.empty()) {
        const threadreport::Utf8Step step = threadreport::decodeUtf8(text);
        if (!isWideBlank(step.code))
            break;
        text = threadcalc::trimBlanks(text.substr(step.length));
    }
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        if (!isWideBlank(threadreport::decodeUtf8(text.substr(start)).code))
            break;
        text = threadcalc::trimBlanks(text.substr(0, start));
    }
    return text;
}

// YYYY-MM-DD in digits, whatever day it names.
bool hasDateForm(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9'))
            return false;
    }
    return true;
}

} // namespace

void checkText(std::string_view field, std::string_view text) {
    if (!threadreport::isValidUtf8(text))
        refuse(field, messages::kNotUtf8);
    if (text.find('\0') != std::string_view::npos)
        refuse(field, messages::kNulInText);
    if (text.size() > kMaxTextBytes)
        refuse(field, messages::kTextTooLong);
}

std::string checkedId(std::string_view given) {
    if (!threadreport::isValidUtf8(given))
        refuse("id", messages::kNotUtf8);
    const std::string_view id = trimAllBlanks(given);
    if (id.empty())
        refuse("id", messages::kEnterId);
    std::size_t characters = 0;
    for (std::string_view rest = id; !rest.empty();) {
        const threadreport::Utf8Step step = threadreport::decodeUtf8(rest);
        if (isHidden(step.code))
            refuse("id", messages::kControlInId);
        ++characters;
        rest.remove_prefix(step.length);
    }
    if (characters > kMaxIdCharacters)
        refuse("id", messages::kIdTooLong);
    return std::string(id);
}

std::string idKey(std::string_view id) {
    std::string key;
    for (std::string_view rest = id; !rest.empty();) {
        const threadreport::Utf8Step step = threadreport::decodeUtf8(rest);
        char32_t code = step.code;
        if (code >= 0xff01 && code <= 0xff5e) // full-width ASCII
            code -= 0xfee0;
        else if (isWideBlank(code)) // a blank inside the number, as any blank
            code = ' ';
        if (code >= 'A' && code <= 'Z')
            code += 'a' - 'A';
        if (code < 0x80)
            key += static_cast<char>(code);
        else
            key.append(rest.substr(0, step.length));
        rest.remove_prefix(step.length);
    }
    return key;
}

Date checkedDate(std::string_view field, std::string_view text) {
    if (!hasDateForm(text))
        refuse(field, messages::kDateForm);
    const auto date = parseDate(text);
    if (!date)
        refuse(field, messages::notADate(text));
    if (date->year < kFirstYear)
        refuse(field, messages::kDateTooEarly);
    return *date;
}

Date checkedPastDate(std::string_view field, std::string_view text) {
    const Date date = checkedDate(field, text);
    if (date > today())
        refuse(field, messages::kDateInFuture);
    return date;
}

int checkedInterval(std::string_view field, std::string_view text) {
    if (text.empty())
        return kDefaultIntervalMonths;
    const auto months = threadcalc::wholeNumberIn(text, 1, kMaxIntervalMonths);
    if (!months)
        refuse(field, messages::kIntervalRange);
    return static_cast<int>(*months);
}

void checkNumberOrEmpty(std::string_view field, std::string_view text, std::string_view message) {
    if (!text.empty() && !threadcalc::textToNumber(text))
        refuse(field, std::string(message));
}

namespace {

// An optional number from lowest to highest: empty, or a number in that span. A text that is no
// number is refused with `notNumber`, a number outside the span with `outside`.
void checkNumberWithin(std::string_view field, std::string_view text, double lowest, double highest,
                       std::string_view notNumber, std::string_view outside) {
    if (text.empty())
        return;
    const std::optional<double> value = threadcalc::textToNumber(text);
    if (!value)
        refuse(field, notNumber);
    if (*value < lowest || *value > highest)
        refuse(field, outside);
}

} // namespace

void checkTemperature(std::string_view field, std::string_view text) {
    checkNumberWithin(field, text, kLowestTemperature, kHighestTemperature,
                      messages::kTemperatureNumber, messages::kTemperatureRange);
}

void checkHumidity(std::string_view field, std::string_view text) {
    // One message says both what it must be and its span.
    checkNumberWithin(field, text, kLowestHumidity, kHighestHumidity, messages::kHumidityRange,
                      messages::kHumidityRange);
}

} // namespace threadregister
