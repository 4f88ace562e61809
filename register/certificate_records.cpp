/*
 * Derives certificate numbers, overdue notices and calculation inputs from stored standards.
 * setupTextsOf maps one standard to input texts, and setupOfStandards merges those of several
 * standards, then lays the given inputs over them and last fills in the room temperature. The
 * texts sit in arrays indexed by the SetupInput value, where an unset entry means that nobody
 * supplied the input.
 */
#include "register/certificate_records.h"

#include "register/register_messages.h"

#include "number_text/number_text.h"

#include <algorithm>
#include <charconv>

namespace threadregister {

// The sequence is padded to at least four digits and never cut: prefix "AB", year 2031 and
// sequence 7 give "AB-2031-0007", while 12345 keeps its five digits.
std::string certificateNumberText(std::string_view prefix, int year, long long sequence) {
    // A long long needs at most 20 characters with its sign, so the conversion cannot run out of
    // room and its error code is not looked at.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, sequence).ptr;
    std::string number(prefix);
    number += '-';
    number += std::to_string(year);
    number += '-';
    for (std::ptrdiff_t width = end - digits; width < 4; ++width)
        number += '0';
    number.append(digits, end);
    return number;
}

std::optional<std::string> overdueNotice(const StandardRecord& standard, const Date& on) {
    // Only a due date of the calendar counts (every stored one is one); such dates order as texts.
    if (!parseDate(standard.due) || !threadreport::isStandardOverdue(standard.due, dateText(on)))
        return std::nullopt;
    return threadreport::standardOverdueNote(standard.id, standard.due);
}

// An empty field stays unset instead of becoming an empty text, so in a merge it cannot wipe out
// what an earlier standard supplied.
std::array<std::optional<std::string>, threadcalc::kSetupInputCount>
setupTextsOf(const StandardRecord& standard) {
    using threadcalc::SetupInput;
    std::array<std::optional<std::string>, threadcalc::kSetupInputCount> texts{};
    const auto set = [&texts](SetupInput input, const std::string& text) {
        if (!text.empty())
            texts[static_cast<std::size_t>(input)] = text;
    };
    if (standard.kind == StandardKind::Wire) {
        set(SetupInput::WireDiameter, standard.diameter);
        set(SetupInput::WireU, standard.u);
        set(SetupInput::WireConvention, standard.convention);
        set(SetupInput::Force, standard.force);
    } else {
        set(SetupInput::InstrumentU, standard.u);
        set(SetupInput::InstrumentK, standard.k);
        set(SetupInput::Resolution, standard.resolution);
    }
    return texts;
}

threadreport::CertificateStandard certificateStandardOf(const StandardRecord& standard) {
    threadreport::CertificateStandard used;
    used.kind = standard.kind;
    used.id = standard.id;
    used.certificate = standard.certificate;
    used.due = standard.due;
    used.diameter = standard.diameter;
    used.u = standard.u;
    // A convention name that is not recognised, an empty one included, falls back to Functional.
    used.convention = threadcalc::conventionFromName(standard.convention)
                          .value_or(threadcalc::WireConvention::Functional);
    used.force = standard.force;
    used.k = standard.kind == StandardKind::Instrument && standard.k.empty() ? std::string("2")
                                                                             : standard.k;
    used.resolution = standard.resolution;
    return used;
}

SetupOfStandards
setupOfStandards(const std::array<std::optional<std::string>, threadcalc::kSetupInputCount>& given,
                 const std::vector<StandardRecord>& standards, const std::string& roomTemperature) {
    using threadcalc::SetupInput;
    SetupOfStandards setup;
    // When two standards supply the same input, the later one in the list wins.
    for (const StandardRecord& standard : standards) {
        const auto texts = setupTextsOf(standard);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i])
                setup.texts[i] = texts[i];
        }
    }
    const auto at = [&setup](SetupInput input) -> std::optional<std::string>& {
        return setup.texts[static_cast<std::size_t>(input)];
    };
    // A given text of blanks alone counts as not given, so it cannot clear a standard's value.
    const auto isGiven = [&given](SetupInput which) {
        const auto& text = given[static_cast<std::size_t>(which)];
        return text && !threadcalc::trimBlanks(*text).empty();
    };
    // The wires' U is dropped unless an instrument U is given or comes from a standard. This runs
    // before the given inputs are applied, so a WireU given by the user survives, and it is not
    // listed as overriding the dropped one.
    if (!isGiven(SetupInput::InstrumentU) && !at(SetupInput::InstrumentU))
        at(SetupInput::WireU).reset();
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (!isGiven(static_cast<SetupInput>(i)))
            continue;
        // An input is listed as overridden whenever a standard had supplied it, even if both texts
        // are equal.
        if (setup.texts[i])
            setup.overridden.push_back(
                threadcalc::inputName(static_cast<SetupInput>(i), threadcalc::InputNaming::Option));
        setup.texts[i] = given[i];
    }
    // The room temperature is only a last resort: it must not replace a temperature already set,
    // and it is used only when there is an instrument U.
    if (at(SetupInput::InstrumentU) && !at(SetupInput::Temperature) &&
        !threadcalc::trimBlanks(roomTemperature).empty())
        at(SetupInput::Temperature) = roomTemperature;
    setup.any = std::ranges::any_of(setup.texts, [](const auto& text) { return text.has_value(); });
    return setup;
}

} // namespace threadregister
