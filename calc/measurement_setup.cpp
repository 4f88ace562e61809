/*
 * Turns the typed texts of a measurement setup into checked values, and a refusal into a sentence
 * for the user. One rule table drives both: the reader walks it to parse and check the given
 * texts, and the message builder looks up the same row for the limits, unit or choices it prints.
 * Conditions that span several inputs are tested after that walk. Reading stops at the first
 * problem, which comes back as a code with its input and is worded later, in the names of the
 * front door. The certified wire is checked by a separate call, as that needs the nominal wire.
 */
#include "calc/measurement_setup.h"

#include "calc/inspection_messages.h"
#include "calc/uncertainty_messages.h"
#include "number_text/number_text.h"
#include "number_text/typed_number.h"

#include <cmath>
#include <vector>

namespace threadcalc {

namespace {

enum class InputKind { Number, DecisionChoice, ConventionChoice, MaterialChoice };

// One input: its name, its kind, and for a number its range as written in the messages.
struct InputRule {
    SetupInput input;
    InputKind kind;
    // Messages print the limit texts while readSetup compares the doubles, so a changed limit
    // needs both edited. Choice inputs leave the range fields at their defaults, unread.
    std::string_view minText = {};
    double min = 0.0;
    // Also picks the wording of the range message. The maximum has no such flag, as it is included
    // for every number input.
    bool minIncluded = true;
    std::string_view maxText = {};
    double max = 0.0;
    std::string_view unit = {};
};

// clang-format off
constexpr std::array<InputRule, kSetupInputCount> kInputRules = {{
    {SetupInput::Decision,       InputKind::DecisionChoice},
    {SetupInput::WireDiameter,   InputKind::Number, "0", 0.0, false, "10",   10.0, message::kMillimetres},
    {SetupInput::WireU,          InputKind::Number, "0", 0.0, true,  "0.01", 0.01, message::kMillimetres},
    {SetupInput::WireConvention, InputKind::ConventionChoice},
    {SetupInput::Force,          InputKind::Number, "0", 0.0, false, "50",   kMostMeasuringForce, message::kNewtons},
    {SetupInput::WireMaterial,   InputKind::MaterialChoice},
    {SetupInput::GaugeMaterial,  InputKind::MaterialChoice},
    {SetupInput::InstrumentU,    InputKind::Number, "0", 0.0, false, "0.1",  0.1,  message::kMillimetres},
    {SetupInput::InstrumentK,    InputKind::Number, "1", 1.0, true,  "10",   10.0, {}},
    {SetupInput::Resolution,     InputKind::Number, "0", 0.0, true,  "0.01", 0.01, message::kMillimetres},
    {SetupInput::Repeatability,  InputKind::Number, "0", 0.0, true,  "0.1",  0.1,  message::kMillimetres},
    {SetupInput::PitchU,         InputKind::Number, "0", 0.0, true,  "0.1",  0.1,  message::kMillimetres},
    {SetupInput::HalfAngleU,     InputKind::Number, "0", 0.0, true,  "60",   60.0, message::kArcminutes},
    {SetupInput::Temperature,    InputKind::Number, "-10", -10.0, true, "50",  50.0, message::kDegreesCelsius},
    {SetupInput::TemperatureU,   InputKind::Number, "0", 0.0, true,  "10",   10.0, message::kKelvins},
}};
// clang-format on

constexpr bool inTableOrder() {
    for (std::size_t i = 0; i < kInputRules.size(); ++i) {
        if (static_cast<std::size_t>(kInputRules[i].input) != i)
            return false;
    }
    return true;
}
// ruleOf indexes the table by the enum value, so a row out of place would apply another input's
// limits; the build stops instead.
static_assert(inTableOrder(), "one rule per input, in the order of SetupInput");

// A length, given in millimetres: its typed value may end in its unit.
constexpr bool isLength(const InputRule& rule) {
    return rule.unit == message::kMillimetres;
}

const InputRule& ruleOf(SetupInput input) {
    return kInputRules[static_cast<std::size_t>(input)];
}

// The position is the enum value: "guarded" at index 1 converts to Decision::Guarded and back. The
// order here must follow the enum's.
constexpr std::array<std::string_view, 3> kDecisionNames = {"simple", "guarded", "non-binary"};
// Index 0 stands for Functional and index 1 for ZeroForce in both conversions below.
constexpr std::array<std::string_view, 2> kConventionNames = {"functional", "zero-force"};

// The texts of the choices of an input, for its message.
std::vector<std::string_view> choicesOf(InputKind kind) {
    switch (kind) {
    case InputKind::DecisionChoice:
        return {kDecisionNames.begin(), kDecisionNames.end()};
    case InputKind::ConventionChoice:
        return {kConventionNames.begin(), kConventionNames.end()};
    case InputKind::MaterialChoice: {
        std::vector<std::string_view> names;
        // Taken from the material table, so a row added there appears in the message without a
        // change here.
        for (const MaterialConstants& row : kMaterials)
            names.push_back(row.name);
        return names;
    }
    case InputKind::Number:
        break;
    }
    return {};
}

} // namespace

std::optional<WireConvention> conventionFromName(std::string_view name) {
    if (name == kConventionNames[0])
        return WireConvention::Functional;
    if (name == kConventionNames[1])
        return WireConvention::ZeroForce;
    return std::nullopt;
}

std::string_view conventionName(WireConvention convention) {
    return convention == WireConvention::ZeroForce ? kConventionNames[1] : kConventionNames[0];
}

std::optional<Decision> decisionFromName(std::string_view name) {
    for (std::size_t i = 0; i < kDecisionNames.size(); ++i) {
        // The match is exact, so "Guarded" with a capital gives nothing.
        if (name == kDecisionNames[i])
            return static_cast<Decision>(i);
    }
    return std::nullopt;
}

std::string_view decisionName(Decision decision) {
    return kDecisionNames[static_cast<std::size_t>(decision)];
}

std::string inputName(SetupInput input, InputNaming naming) {
    std::string name(setupInputName(input));
    if (naming == InputNaming::Column)
        return name;
    for (char& c : name) {
        if (c == '_')
            c = '-';
    }
    return "--" + name;
}

std::variant<MeasurementSetup, SetupProblem> readSetup(const SetupTexts& texts,
                                                       std::optional<double> givenU) {
    MeasurementSetup setup;
    setup.givenU = givenU;
    std::array<std::optional<double>, kSetupInputCount> numbers{};
    std::array<bool, kSetupInputCount> given{};
    // Table order decides which problem is told when several texts are wrong: a bad wire_diameter
    // is reported before a bad force.
    for (const InputRule& rule : kInputRules) {
        const std::size_t i = static_cast<std::size_t>(rule.input);
        if (!texts[i])
            continue;
        // A text of blanks counts as not given, so an empty batch cell neither fails a range nor
        // marks the setup as evaluated.
        const std::string_view text = trimBlanks(*texts[i]);
        if (text.empty())
            continue;
        given[i] = true;
        setup.evaluated = true;
        const SetupProblem unknown{SetupProblemKind::UnknownChoice, rule.input};
        switch (rule.kind) {
        case InputKind::Number: {
            // As a Chinese keyboard types it, with its unit where it is a length.
            const TypedNumber typed =
                readTyped(text, isLength(rule) ? TypedUnit::Millimetres : TypedUnit::None);
            if (typed.problem == TypedProblem::DecimalComma)
                return SetupProblem{SetupProblemKind::DecimalComma, rule.input};
            const auto value = typed.value;
            // A text that is no number has no value and ends up as out of range. Both force and
            // wire_u have a minimum of 0, but a force of 0 is refused and a wire_u of 0 passes.
            const bool aboveMin =
                value && (rule.minIncluded ? *value >= rule.min : *value > rule.min);
            // The test of aboveMin comes first and short-circuits, so an empty value is not
            // dereferenced.
            if (!aboveMin || !(*value <= rule.max))
                return SetupProblem{SetupProblemKind::OutOfRange, rule.input};
            // Only values in range get here, so after the loop a number input marked as given also
            // holds a value.
            numbers[i] = *value;
            break;
        }
        case InputKind::DecisionChoice:
            setup.decision = decisionFromName(text);
            if (!setup.decision)
                return unknown;
            break;
        case InputKind::ConventionChoice: {
            const auto convention = conventionFromName(text);
            if (!convention)
                return unknown;
            setup.wire.convention = *convention;
            break;
        }
        case InputKind::MaterialChoice: {
            const auto material = materialFromName(text);
            if (!material)
                return unknown;
            (rule.input == SetupInput::WireMaterial ? setup.wire.wire : setup.wire.gauge) =
                *material;
            break;
        }
        }
    }
    const auto number = [&numbers](SetupInput input) {
        return numbers[static_cast<std::size_t>(input)];
    };
    const auto isGiven = [&given](SetupInput input) {
        return given[static_cast<std::size_t>(input)];
    };

    setup.wire.diameter = number(SetupInput::WireDiameter);
    // Tested after the loop because the table reads the convention before the force. A force of 0
    // cannot satisfy it, since the range excludes 0.
    if (setup.wire.convention == WireConvention::ZeroForce && !isGiven(SetupInput::Force))
        return SetupProblem{SetupProblemKind::ZeroForceNeedsForce, SetupInput::Force};
    // Without a force only functional wires get this far, and they store 0.
    setup.wire.force = number(SetupInput::Force).value_or(0.0);

    if (isGiven(SetupInput::InstrumentU)) {
        BudgetInputs budget;
        // The dereference relies on the loop: a given instrument_u without a valid number has
        // already returned a problem.
        budget.instrumentU = *number(SetupInput::InstrumentU);
        budget.instrumentK = number(SetupInput::InstrumentK).value_or(kDefaultInstrumentK);
        budget.resolution = number(SetupInput::Resolution).value_or(0.0);
        // Stays optional, unlike its neighbours, so that a repeatability not given remains
        // distinct from one of 0.
        budget.repeatability = number(SetupInput::Repeatability);
        budget.wireU = number(SetupInput::WireU).value_or(0.0);
        budget.pitchU = number(SetupInput::PitchU).value_or(0.0);
        budget.halfAngleU = number(SetupInput::HalfAngleU).value_or(0.0);
        budget.temperature = number(SetupInput::Temperature).value_or(kReferenceTemperature);
        budget.temperatureU = number(SetupInput::TemperatureU).value_or(0.0);
        setup.budget = budget;
    } else {
        // The array's order picks the input to name: with wire_u and resolution given but no
        // instrument_u, the problem names wire_u.
        for (SetupInput input : kBudgetOnlyInputs) {
            if (isGiven(input))
                return SetupProblem{SetupProblemKind::BudgetNeedsInstrument, input};
        }
    }
    // Must follow the building of the budget, which counts as a source of U. "guarded" with an
    // instrument_u of 0.002 passes, "guarded" alone is refused, and a decision not given passes
    // without any U.
    if (setup.decision && *setup.decision != Decision::Simple && !givenU && !setup.budget)
        return SetupProblem{SetupProblemKind::GuardNeedsUncertainty, SetupInput::InstrumentU};
    return setup;
}

std::optional<SetupProblem> checkCertifiedWire(const MeasurementSetup& setup, double nominalWire) {
    // The 1e-12 admits a difference of 0.01 that binary subtraction leaves slightly above it. The
    // negated comparison also refuses a NaN difference. Without a certified diameter there is
    // nothing to compare.
    if (setup.wire.diameter &&
        !(std::fabs(*setup.wire.diameter - nominalWire) <= kCertifiedWireTolerance + 1e-12))
        return SetupProblem{SetupProblemKind::CertifiedWireFarFromWire, SetupInput::WireDiameter};
    return std::nullopt;
}

std::string setupProblemText(const SetupProblem& problem, InputNaming naming) {
    // The user's own U is no SetupInput, so its name is built apart: "--uncertainty" as an option,
    // "uncertainty" as a column.
    return setupProblemText(
        problem,
        InputNames{[naming](SetupInput input) { return inputName(input, naming); },
                   (naming == InputNaming::Option ? "--" : "") + std::string(kUncertaintyName)});
}

std::string setupProblemText(const SetupProblem& problem, const InputNames& names) {
    const InputRule& rule = ruleOf(problem.input);
    const std::string name = names.input(problem.input);
    switch (problem.kind) {
    case SetupProblemKind::OutOfRange: {
        std::string text = name;
        // An included minimum is worded as a closed range, such as 1 to 10 for instrument_k; an
        // excluded one as above the minimum and not beyond the maximum, such as above 0 and up to
        // 50 for force.
        if (rule.minIncluded) {
            text += message::kRangeFrom;
            text += rule.minText;
            text += message::kRangeTo;
        } else {
            text += message::kAbove;
            text += rule.minText;
            text += message::kNotBeyond;
        }
        text += rule.maxText;
        if (!rule.unit.empty()) {
            text += ' ';
            text += rule.unit;
        }
        // The first byte of the unit tells the cases apart: in UTF-8 the common Chinese characters
        // start at 0xE0 or higher, the degree sign at 0xC2. Without the cast, a signed char would
        // make such bytes negative and they would compare as below 0xE0.
        if (rule.minIncluded) {
            // A space after a number or a symbol ("1 到 10 之间", "50 °C 之间"), none after a
            // Chinese unit ("0.01 毫米之间").
            if (rule.unit.empty() || static_cast<unsigned char>(rule.unit.front()) < 0xE0)
                text += ' ';
            text += message::kRangeEnd;
        }
        return text;
    }
    case SetupProblemKind::DecimalComma:
        return name + std::string(message::kAfterInput) + std::string(kDecimalComma);
    case SetupProblemKind::UnknownChoice: {
        const std::vector<std::string_view> choices = choicesOf(rule.kind);
        std::string text = name;
        text += message::kOneOf;
        // A separator goes before each choice but the first. Of three decision names, index 1 gets
        // the list separator and index 2 the last one; with two names only the last one appears.
        for (std::size_t i = 0; i < choices.size(); ++i) {
            if (i > 0)
                text += i + 1 == choices.size() ? message::kLastSeparator : message::kListSeparator;
            text += choices[i];
        }
        return text;
    }
    // Names both the instrument's uncertainty and the directly given U, since either one satisfies
    // the check in readSetup.
    case SetupProblemKind::GuardNeedsUncertainty: {
        std::string text(message::kGuardNeedsUncertainty);
        text += names.input(SetupInput::InstrumentU);
        text += message::kLastSeparator;
        text += names.uncertainty;
        return text;
    }
    case SetupProblemKind::ZeroForceNeedsForce:
        return std::string(message::kZeroForceNeedsForce) + names.input(SetupInput::Force);
    case SetupProblemKind::BudgetNeedsInstrument:
        return name + std::string(message::kBudgetNeedsInstrument) +
               names.input(SetupInput::InstrumentU);
    case SetupProblemKind::CertifiedWireFarFromWire:
        return name + std::string(message::kCertifiedWireFar);
    }
    return {};
}

} // namespace threadcalc
