/*
 * Turns unacceptable field texts into RegisterError exceptions of kind BadInput, so a check that
 * returns has accepted its text. The checks share no state and can run in any order. Those for
 * dates and intervals also hand back the parsed value, which spares the caller a second parse.
 */
#include "register/checks.h"

#include "number_text/number_text.h"
#include "register/error.h"
#include "register/records.h"
#include "report/utf8.h"

#include <charconv>

namespace threadregister {

namespace {

[[noreturn]] void refuse(std::string_view field, std::string message) {
    throw RegisterError(ErrorKind::BadInput, std::move(message), std::string(field));
}

} // namespace

void checkText(std::string_view field, std::string_view text) {
    if (!threadreport::isValidUtf8(text))
        refuse(field, "不是有效的 UTF-8 文本");
    // NUL is valid UTF-8, so the test above lets it through.
    if (text.find('\0') != std::string_view::npos)
        refuse(field, "文字中不能有 NUL 字符");
    if (text.size() > kMaxTextBytes)
        refuse(field, "文字最长 65536 字节");
}

void checkId(std::string_view id) {
    if (id.empty())
        refuse("id", "请输入量规编号");
    // Must precede the loop, which decodes without testing for malformed sequences.
    if (!threadreport::isValidUtf8(id))
        refuse("id", "不是有效的 UTF-8 文本");
    std::size_t characters = 0;
    for (std::string_view rest = id; !rest.empty();) {
        const threadreport::Utf8Step step = threadreport::decodeUtf8(rest);
        if (step.code < 0x20 || step.code == 0x7f)
            refuse("id", "量规编号中不能有控制字符");
        // Counts code points, not bytes: 64 three-byte characters, 192 bytes in all, still pass.
        ++characters;
        rest.remove_prefix(step.length);
    }
    if (characters > kMaxIdCharacters)
        refuse("id", "量规编号最多 64 个字符");
}

Date checkedDate(std::string_view field, std::string_view text) {
    const auto date = parseDate(text);
    if (!date)
        refuse(field, "日期应为 YYYY-MM-DD，例如 2026-12-24");
    return *date;
}

int checkedInterval(std::string_view field, std::string_view text) {
    if (text.empty())
        return kDefaultIntervalMonths;
    int months = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), months);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 and only the
    // end test refuses it.
    if (error != std::errc() || end != text.data() + text.size() || months < 1 ||
        months > kMaxIntervalMonths)
        refuse(field, "检定周期应为 1 到 120 之间的整月数");
    return months;
}

void checkNumberOrEmpty(std::string_view field, std::string_view text, std::string_view message) {
    if (!text.empty() && !threadcalc::textToNumber(text))
        refuse(field, std::string(message));
}

} // namespace threadregister
