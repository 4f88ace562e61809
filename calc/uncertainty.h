#pragma once

// The uncertainty budget of a pitch diameter E measured over three wires: nine contributions,
// each a standard uncertainty times its sensitivity coefficient, their combined standard
// uncertainty u_c, the effective degrees of freedom by Welch-Satterthwaite, the coverage factor k
// from Student's t for 95.45 %, and the expanded uncertainty U = k u_c rounded up to 0.0001 mm.
// Lengths are millimetres unless a name says otherwise.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace threadcalc {

// The lines of the budget, in the order in which every budget lists them.
enum class BudgetQuantity {
    Instrument,    // U_instr / k_instr, from the instrument's certificate
    Resolution,    // d / sqrt 12
    Repeatability, // s / sqrt n of the readings' E (nu = n - 1), or S / sqrt n from an earlier
                   // study
    Wire,          // 3 U_wire / 2, from the wire certificate (k = 2)
    Pitch,         // (sqrt 3 / 2) u(P)
    HalfAngle,     // |2 sqrt 3 w - 2 P| per radian times u(alpha / 2)
    Temperature,   // E alpha_steel u(delta t)
    Expansion,     // E |t - 20 °C| u(alpha)
    Deformation,   // 0.2 A2 / sqrt 3: a rectangle of half-width 20 % of A2
};

inline constexpr std::array<BudgetQuantity, 9> kBudgetQuantities = {
    BudgetQuantity::Instrument,  BudgetQuantity::Resolution, BudgetQuantity::Repeatability,
    BudgetQuantity::Wire,        BudgetQuantity::Pitch,      BudgetQuantity::HalfAngle,
    BudgetQuantity::Temperature, BudgetQuantity::Expansion,  BudgetQuantity::Deformation,
};

// The key of a line in JSON and CSV.
constexpr std::string_view budgetKey(BudgetQuantity quantity) {
    switch (quantity) {
    case BudgetQuantity::Instrument:
        return "instrument";
    case BudgetQuantity::Resolution:
        return "resolution";
    case BudgetQuantity::Repeatability:
        return "repeatability";
    case BudgetQuantity::Wire:
        return "wire";
    case BudgetQuantity::Pitch:
        return "pitch";
    case BudgetQuantity::HalfAngle:
        return "half_angle";
    case BudgetQuantity::Temperature:
        return "temperature";
    case BudgetQuantity::Expansion:
        return "expansion";
    case BudgetQuantity::Deformation:
        return "deformation";
    }
    return {};
}

// The linear expansion coefficient of gauge steel, 1/K, and the standard uncertainty of the
// difference of the coefficients of gauge and instrument, 1/K.
inline constexpr double kSteelExpansion = 11.5e-6;
inline constexpr double kExpansionUncertainty = 1e-6;
inline constexpr double kReferenceTemperature = 20.0; // °C
inline constexpr double kDefaultInstrumentK = 2.0;
inline constexpr double kWireCertificateK = 2.0;

// What the budget is made of. An input not given counts as 0 (the temperature as 20 °C), and its
// line is listed at 0.
struct BudgetInputs {
    double instrumentU = 0.0; // expanded uncertainty of the instrument
    double instrumentK = kDefaultInstrumentK;
    double resolution = 0.0;             // the instrument's digit d
    std::optional<double> repeatability; // S from an earlier study; nothing: from the readings
    double wireU = 0.0;                  // expanded uncertainty of the wire diameter (k = 2)
    double pitchU = 0.0;                 // standard uncertainty of the pitch
    double halfAngleU = 0.0;             // standard uncertainty of the half angle, arcminutes
    double temperature = kReferenceTemperature; // of the gauge, °C
    double temperatureU = 0.0; // standard uncertainty of the difference of temperatures, K
};

// Where the budget is evaluated: the E of each reading, with the wire w, the pitch P and the
// measuring-force correction A2 that went into them.
struct BudgetPoint {
    std::span<const double> E;
    double w = 0.0;
    double P = 0.0;
    double A2 = 0.0;
};

struct BudgetLine {
    BudgetQuantity quantity;
    double contribution;             // mm, not negative
    std::optional<std::int64_t> dof; // nothing: infinitely many
};

struct UncertaintyBudget {
    std::array<BudgetLine, kBudgetQuantities.size()> lines;
    double meanE = 0.0;
    double uc = 0.0;                   // combined standard uncertainty
    std::optional<std::int64_t> nuEff; // truncated; nothing: infinitely many
    double k = 2.0;
    double U = 0.0; // k u_c rounded up to 0.0001

    const BudgetLine& line(BudgetQuantity quantity) const {
        return lines[static_cast<std::size_t>(quantity)];
    }
};

// The budget at that point; E holds at least one reading.
UncertaintyBudget evaluateBudget(const BudgetInputs& inputs, const BudgetPoint& point);

// A length rounded up to the next multiple of 0.0001 mm. A value within 1e-10 mm above a multiple
// counts as that multiple, so that a product that is a multiple but for the last bits of a double
// is not raised by a whole step.
double roundUpToTenThousandth(double value);

} // namespace threadcalc
