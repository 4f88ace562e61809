/*
 * Turns a typed measured value into an ASCII number text in a fixed order: full-width characters
 * become ASCII, blanks are trimmed, a unit may be dropped, and only then is the rest checked as a
 * number. An ideographic blank can be trimmed only once it has become an ASCII one, so conversion
 * has to come first. Plain ASCII input travels as a view of the caller's text and other input
 * through a local buffer, which is why both readers copy their result before returning.
 */
#include "number_text/typed_number.h"

#include "number_text/number_text.h"

#include <algorithm>
#include <array>

namespace threadcalc {

namespace {

// The UTF-8 of a full-width form and the ASCII byte it stands for.
struct WideForm {
    std::string_view utf8;
    char ascii;
};

constexpr std::array<WideForm, 16> kWideForms{{
    {"０", '0'},
    {"１", '1'},
    {"２", '2'},
    {"３", '3'},
    {"４", '4'},
    {"５", '5'},
    {"６", '6'},
    {"７", '7'},
    {"８", '8'},
    {"９", '9'},
    {"．", '.'},
    {"－", '-'},
    {"＋", '+'},
    {"；", ';'},
    {"，", ','},
    {"\u3000", ' '},
}};

constexpr std::array<std::string_view, 2> kUnits{"mm", "毫米"};

// Expects text that is already trimmed, since a blank after the unit would hide it. A text that is
// nothing but a unit, such as "mm", stays whole instead of becoming empty.
std::string_view withoutUnit(std::string_view text) {
    for (std::string_view unit : kUnits) {
        if (text.size() > unit.size() && text.ends_with(unit))
            return trimBlanks(text.substr(0, text.size() - unit.size()));
    }
    return text;
}

} // namespace

std::string asciiFromTyped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        // Every full-width form starts with a byte beyond ASCII, so a run of ASCII bytes, as
        // nearly every reading is, goes across as it stands.
        const auto ascii = std::find_if(
            text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        out.append(text.begin(), ascii);
        text.remove_prefix(static_cast<std::size_t>(ascii - text.begin()));
        if (text.empty())
            break;
        const auto form =
            std::find_if(kWideForms.begin(), kWideForms.end(),
                         [text](const WideForm& f) { return text.starts_with(f.utf8); });
        // A character outside the table, such as those of "毫米", passes through byte by byte. No
        // table entry begins with a UTF-8 continuation byte, so a match cannot start inside a
        // valid character.
        if (form == kWideForms.end()) {
            out += text.front();
            text.remove_prefix(1);
        } else {
            out += form->ascii;
            text.remove_prefix(form->utf8.size());
        }
    }
    return out;
}

std::string_view asciiFromTyped(std::string_view text, std::string& room) {
    if (std::ranges::none_of(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return text;
    // The returned view points into room here, so room must outlive it and stay unchanged
    // meanwhile.
    room = asciiFromTyped(text);
    return room;
}

TypedNumber readTyped(std::string_view text, TypedUnit unit) {
    std::string room;
    const std::string_view ascii = trimBlanks(asciiFromTyped(text, room));
    TypedNumber typed;
    typed.text = std::string(unit == TypedUnit::Millimetres ? withoutUnit(ascii) : ascii);
    typed.value = textToNumber(typed.text);
    if (!typed.value && typed.text.find(',') != std::string::npos) {
        // A comma in place of the one decimal point of a number.
        std::string dotted = typed.text;
        std::replace(dotted.begin(), dotted.end(), ',', '.');
        // "10,343" is reported as DecimalComma, while "1,234.5" and "1,2,3" stay NotNumber. The
        // value remains unset in each case: the comma is reported, not corrected.
        if (std::count(typed.text.begin(), typed.text.end(), ',') == 1 &&
            typed.text.find('.') == std::string::npos && isNumberText(dotted))
            typed.problem = TypedProblem::DecimalComma;
    }
    return typed;
}

std::optional<std::string> typedNumberText(std::string_view text) {
    std::string room;
    const std::string_view ascii = asciiFromTyped(text, room);
    const std::string_view trimmed = trimBlanks(ascii);
    if (!isNumberText(trimmed))
        return std::nullopt;
    return std::string(trimmed);
}

} // namespace threadcalc
