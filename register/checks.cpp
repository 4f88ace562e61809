#include "register/checks.h"

#include "number_text/number_text.h"
#include "register/error.h"
#include "register/records.h"
#include "register/register_messages.h"
#include "report/utf8.h"

#include <charconv>

namespace threadregister {

namespace {

[[noreturn]] void refuse(std::string_view field, std::string_view message) {
    throw RegisterError(ErrorKind::BadInput, std::string(message), std::string(field));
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

void checkId(std::string_view id) {
    if (id.empty())
        refuse("id", messages::kEnterId);
    if (!threadreport::isValidUtf8(id))
        refuse("id", messages::kNotUtf8);
    std::size_t characters = 0;
    for (std::string_view rest = id; !rest.empty();) {
        const threadreport::Utf8Step step = threadreport::decodeUtf8(rest);
        if (step.code < 0x20 || step.code == 0x7f)
            refuse("id", messages::kControlInId);
        ++characters;
        rest.remove_prefix(step.length);
    }
    if (characters > kMaxIdCharacters)
        refuse("id", messages::kIdTooLong);
}

Date checkedDate(std::string_view field, std::string_view text) {
    const auto date = parseDate(text);
    if (!date)
        refuse(field, messages::kDateForm);
    return *date;
}

int checkedInterval(std::string_view field, std::string_view text) {
    if (text.empty())
        return kDefaultIntervalMonths;
    int months = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), months);
    if (error != std::errc() || end != text.data() + text.size() || months < 1 ||
        months > kMaxIntervalMonths)
        refuse(field, messages::kIntervalRange);
    return months;
}

void checkNumberOrEmpty(std::string_view field, std::string_view text, std::string_view message) {
    if (!text.empty() && !threadcalc::textToNumber(text))
        refuse(field, std::string(message));
}

} // namespace threadregister
