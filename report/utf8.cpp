#include "report/utf8.h"

#include <algorithm>
#include <array>
#include <utility>

namespace threadreport {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Code points that a terminal shows two columns wide: the East Asian wide and full-width blocks.
// Ambiguous characters such as "≥" and "°" take one column, as in terminals outside CJK locales.
constexpr std::array<std::pair<char32_t, char32_t>, 13> kWideRanges = {{
    {0x1100, 0x115F},
    {0x2E80, 0x303E},
    {0x3041, 0x33FF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
}};

bool isWide(char32_t c) {
    if (c < kWideRanges.front().first)
        return false;
    return std::any_of(kWideRanges.begin(), kWideRanges.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

bool isControl(char32_t c) {
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

// The embeddings, overrides and isolates of bidirectional text and the byte order mark: invisible,
// yet they reorder what follows (an override can make "exe.txt" show as "txt.exe") or make a
// name look like a known one.
bool isHiddenFormat(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool isShownAsItIs(const Utf8Step& step) {
    return step.valid && !isControl(step.code) && !isHiddenFormat(step.code);
}

} // namespace

Utf8Step decodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    char32_t code = 0;
    // The range of the second byte narrows for the leads whose shortest forms would be overlong,
    // surrogates or beyond U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {0, 1, false};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= text.size())
            return {0, k, false};
        const auto next = static_cast<unsigned char>(text[k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return {0, k, false};
        code = (code << 6) | (next & 0x3F);
    }
    return {code, length, true};
}

bool isValidUtf8(std::string_view text) {
    // Plain ASCII runs are by far the most common; skip them a byte at a time without decoding.
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Step step = decodeUtf8(text.substr(i));
        if (!step.valid)
            return false;
        i += step.length;
    }
    return true;
}

bool needsCleaning(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Printable ASCII, the bulk of every text, is shown as it is.
        if (const auto byte = static_cast<unsigned char>(text[i]); byte >= 0x20 && byte < 0x7F) {
            ++i;
            continue;
        }
        const Utf8Step step = decodeUtf8(text.substr(i));
        if (!isShownAsItIs(step))
            return true;
        i += step.length;
    }
    return false;
}

std::string shownText(std::string_view text) {
    if (!needsCleaning(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Step step = decodeUtf8(text.substr(i));
        if (isShownAsItIs(step))
            out.append(text.substr(i, step.length));
        else
            out += kReplacement;
        i += step.length;
    }
    return out;
}

std::size_t displayWidth(std::string_view utf8) {
    std::size_t width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // An ASCII character takes one column.
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++width;
            ++i;
            continue;
        }
        const Utf8Step step = decodeUtf8(utf8.substr(i));
        width += step.valid && isWide(step.code) ? 2 : 1;
        i += step.length;
    }
    return width;
}

} // namespace threadreport
