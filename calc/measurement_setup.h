#pragma once

// How the gauges of a run were measured beyond the readings themselves: the decision rule, the
// certificate of the wires (certified diameter, its uncertainty, the force it was certified at),
// the materials, and the inputs of the uncertainty budget. Read from texts, with each input
// range-checked and the problem told by a code with the input it concerns; the front door names
// the input as its user knows it (an option --wire-u, a batch column wire_u).

#include "calc/uncertainty.h"
#include "tables/contact_materials.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace threadcalc {

// The decision rules, each on E rounded to 0.0001 and on the expanded uncertainty U of E:
// - simple: E against the limits alone;
// - guarded (guarded acceptance with a guard band of U): a gauge beyond a rejecting limit (the
//   largest new size, the wear limit) is rejected as before; one inside whose E + U passes the
//   largest size or whose E - U passes the wear limit is not proven conformant; else E - U against
//   the smallest new size tells new from worn;
// - non-binary: beyond a rejecting limit by more than U is a reject, by no more than U a
//   conditional fail; inside but within U of a rejecting limit a conditional pass; else simple.
// The smallest new size is no rejecting limit: it only tells new from worn.
enum class Decision { Simple, Guarded, NonBinary };

// The names an input gives: simple, guarded, non-binary. They are also the codes the register
// stores for a record's rule.
std::optional<Decision> decisionFromName(std::string_view name);
std::string_view decisionName(Decision decision);

// Whether the wires' certified size holds at zero force or at their measuring force.
enum class WireConvention {
    Functional, // certified at the measuring force: no correction
    ZeroForce,  // certified at zero force: the measuring-force correction A2 applies
};

// The convention by the name the options, batch columns and stored standards use: "functional"
// or "zero-force"; nothing for another text.
std::optional<WireConvention> conventionFromName(std::string_view name);
std::string_view conventionName(WireConvention convention);

struct WireCertificate {
    std::optional<double> diameter; // certified, mm; nothing: the sheet's nominal wire
    WireConvention convention = WireConvention::Functional;
    double force = 0.0; // the measuring force, N; given with ZeroForce
    Material wire = Material::Steel;
    Material gauge = Material::Steel;
};

struct MeasurementSetup {
    std::optional<Decision> decision; // nothing: guarded where a U is known, else simple
    std::optional<double> givenU;     // the U given by the user, mm: it overrides the budget
    WireCertificate wire;
    std::optional<BudgetInputs> budget; // with the instrument's uncertainty
    // Any input of this setup was given (besides givenU): the outputs then show the evaluation.
    bool evaluated = false;
};

// The inputs, in the order in which they are checked and listed.
enum class SetupInput {
    Decision,
    WireDiameter,
    WireU,
    WireConvention,
    Force,
    WireMaterial,
    GaugeMaterial,
    InstrumentU,
    InstrumentK,
    Resolution,
    Repeatability,
    PitchU,
    HalfAngleU,
    Temperature,
    TemperatureU,
};
inline constexpr std::size_t kSetupInputCount = 15;

inline constexpr std::array<SetupInput, kSetupInputCount> kSetupInputs = {
    SetupInput::Decision,       SetupInput::WireDiameter,  SetupInput::WireU,
    SetupInput::WireConvention, SetupInput::Force,         SetupInput::WireMaterial,
    SetupInput::GaugeMaterial,  SetupInput::InstrumentU,   SetupInput::InstrumentK,
    SetupInput::Resolution,     SetupInput::Repeatability, SetupInput::PitchU,
    SetupInput::HalfAngleU,     SetupInput::Temperature,   SetupInput::TemperatureU,
};

// The inputs that only the budget uses: given without the instrument's uncertainty they are
// refused.
inline constexpr std::array<SetupInput, 8> kBudgetOnlyInputs = {
    SetupInput::WireU,  SetupInput::InstrumentK, SetupInput::Resolution,  SetupInput::Repeatability,
    SetupInput::PitchU, SetupInput::HalfAngleU,  SetupInput::Temperature, SetupInput::TemperatureU,
};

// The name of an input in snake case, as a batch column names it.
inline constexpr std::array<std::string_view, kSetupInputCount> kSetupInputNames = {
    "decision",      "wire_diameter",  "wire_u",       "wire_convention", "force",
    "wire_material", "gauge_material", "instrument_u", "instrument_k",    "resolution",
    "repeatability", "pitch_u",        "half_angle_u", "temperature",     "temperature_u",
};

constexpr std::string_view setupInputName(SetupInput input) {
    return kSetupInputNames[static_cast<std::size_t>(input)];
}
inline constexpr std::string_view kUncertaintyName = "uncertainty";

// The given texts by SetupInput; nothing (or a text of blanks) for an input not given.
using SetupTexts = std::array<std::optional<std::string_view>, kSetupInputCount>;

enum class SetupProblemKind {
    OutOfRange,              // a number input is no number text or lies outside its range
    DecimalComma,            // a number input with a comma where its decimal point belongs
    UnknownChoice,           // a choice input is none of its names
    GuardNeedsUncertainty,   // a guarded or non-binary rule with neither U nor instrument U
    ZeroForceNeedsForce,     // zero-force wires without the measuring force
    BudgetNeedsInstrument,   // a budget input without the instrument's uncertainty
    CertifiedWireFarFromWire // the certified wire differs from the nominal one by over 0.01 mm
};

struct SetupProblem {
    SetupProblemKind kind;
    SetupInput input;
    friend bool operator==(const SetupProblem&, const SetupProblem&) = default;
};

// The setup from the texts and the U given by the user (--uncertainty, already checked).
std::variant<MeasurementSetup, SetupProblem> readSetup(const SetupTexts& texts,
                                                       std::optional<double> givenU);

// The largest difference of the certified wire from the nominal one, mm.
inline constexpr double kCertifiedWireTolerance = 0.01;

// The largest measuring force a setup takes, N.
inline constexpr double kMostMeasuringForce = 50.0;

// The certified wire against the nominal wire of the run.
std::optional<SetupProblem> checkCertifiedWire(const MeasurementSetup& setup, double nominalWire);

// How a front door names its inputs: as options (--wire-u) or as batch columns (wire_u).
enum class InputNaming { Option, Column };

std::string inputName(SetupInput input, InputNaming naming);

// The problem in words, naming the inputs it concerns.
std::string setupProblemText(const SetupProblem& problem, InputNaming naming);

// How another front door names the inputs, such as a window by the captions beside its boxes:
// each input of the setup, and the U given by the user.
struct InputNames {
    std::function<std::string(SetupInput)> input;
    std::string uncertainty;
};

// The problem in words, naming the inputs as those names do.
std::string setupProblemText(const SetupProblem& problem, const InputNames& names);

} // namespace threadcalc
