#include "register/certificate_records.h"

#include "register/register_messages.h"

#include <charconv>

namespace threadregister {

std::string certificateNumberText(std::string_view prefix, int year, long long sequence) {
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

std::string_view standardKindText(StandardKind kind) {
    return kind == StandardKind::Wire ? "wire" : "instrument";
}

std::optional<StandardKind> standardKindFromText(std::string_view text) {
    for (const StandardKind kind : {StandardKind::Wire, StandardKind::Instrument}) {
        if (text == standardKindText(kind))
            return kind;
    }
    return std::nullopt;
}

std::optional<std::string> overdueNotice(const StandardRecord& standard, const Date& on) {
    const auto due = parseDate(standard.due);
    if (!due || !(*due < on))
        return std::nullopt;
    return messages::standardOverdue(standard.id, standard.due);
}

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

} // namespace threadregister
