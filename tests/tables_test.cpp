/*
 * Pins the table lookups and formulas for internal threads and their gauges to listed values. Most
 * tests walk an array of cases and stream the inputs or the case name into the failure message, so
 * a failing row can be found. The cases crowd around the edges: a band's upper limit and the value
 * just above it, a pitch that equals a table row and one that barely misses it, and inputs for
 * which there is no answer. Table values are compared exactly, while tolerances from a formula get
 * a small margin.
 */
#include "tables/fundamental_deviation.h"
#include "tables/gauge_body.h"
#include "tables/gauge_diameters.h"
#include "tables/gauge_tolerances.h"
#include "tables/grade.h"
#include "tables/internal_thread.h"
#include "tables/mean_diameter.h"
#include "tables/measuring_wires.h"
#include "tables/minor_diameter_tolerance.h"
#include "tables/pitch_diameter_tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace threadcalc {
namespace {

// Formula values are compared to the digits the standard's worked values give.
constexpr double kFormulaTolerance = 5e-7;

// An upper limit still counts to its band: 1.4 gives 1.177 and 1.41 already 1.98. Diameters
// outside the bands are not refused but take the nearest end, so -3 gives 1.177 and 400 gives
// 252.784.
TEST(MeanDiameter, BandUpperLimitsBelongToTheLowerBand) {
    const struct {
        double d;
        double dm;
    } cases[] = {
        {1.4, 1.177},     {1.41, 1.98}, {45, 31.749},   {90, 63.64},    {180, 127.279},
        {180.5, 252.784}, {0.5, 1.177}, {-3, 1.177},    {400, 252.784}, {2.8, 1.98},
        {2.81, 3.96},     {11.2, 7.92}, {22.4, 15.839}, {355, 252.784},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meanDiameter(c.d), c.dm) << "d = " << c.d;
}

TEST(FundamentalDeviation, FormulaReplacedAtStandardPitches) {
    const struct {
        const char* name;
        Position position;
        double P;
        double EI;
    } cases[] = {
        {"H is always zero", Position::H, 1.5, 0.0},
        {"table equals formula", Position::G, 1, 0.026},
        {"table replaces formula 0.037", Position::G, 2, 0.038},
        {"table replaces formula 0.0315", Position::G, 1.5, 0.032},
        {"no row keeps formula", Position::G, 0.9, 0.0249},
        {"near a row keeps formula", Position::G, 1.5000001, 0.0315000011},
        {"finest", Position::G, 0.2, 0.017},
        {"coarsest", Position::G, 8, 0.1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fundamentalDeviation(c.position, c.P), c.EI) << c.name;
}

struct ToleranceCase {
    const char* name;
    Grade grade;
    double d;
    double P;
    std::optional<double> expected; // nothing: the no-parameters answer
    bool exact;                     // a table value, compared exactly
};

// ASSERT_TRUE leaves just this function when it fails: the empty lookup is never dereferenced, and
// the caller's loop still goes on to its next case.
void expectTolerance(const ToleranceCase& c, ToleranceLookup actual) {
    if (!c.expected) {
        EXPECT_FALSE(actual.has_value()) << c.name;
        return;
    }
    ASSERT_TRUE(actual.has_value()) << c.name;
    if (c.exact)
        EXPECT_EQ(*actual, *c.expected) << c.name;
    else
        EXPECT_NEAR(*actual, *c.expected, kFormulaTolerance) << c.name;
}

// Three outcomes are told apart: a table value, a formula value and no value at all. For grade 6
// the row 1.5 gives 0.3, and 1.5000001 gives 0.305486 from the formula. The small-pitch formula
// does not reach down without end, as grade 4 at 0.1 uses the large-pitch one again.
TEST(MinorDiameterTolerance, FormulaThenExactPitchTable) {
    const ToleranceCase cases[] = {
        {"6 at 1.5 from the table", Grade::G6, 10, 1.5, 0.3, true},
        {"1.50 is the row 1.5", Grade::G6, 10, 1.50, 0.3, true},
        {"6 at 0.9, large-pitch formula", Grade::G6, 10, 0.9, 0.213647, false},
        {"6 at 0.8 from the table", Grade::G6, 10, 0.8, 0.2, true},
        {"8 at 0.8 from the table", Grade::G8, 10, 0.8, 0.315, true},
        {"4 at 0.2 from the table", Grade::G4, 10, 0.2, 0.038, true},
        {"4 at 0.1, large-pitch formula", Grade::G4, 10, 0.1, 0.028911, false},
        {"6 at 0.28, small-pitch formula", Grade::G6, 10, 0.28, 0.081034, false},
        {"5 at 7, large-pitch formula", Grade::G5, 10, 7, 0.718433, false},
        {"near a row keeps the formula", Grade::G6, 10, 1.5000001, 0.305486, false},
        {"5 at 0.2 has no value", Grade::G5, 10, 0.2, std::nullopt, false},
        {"6 at 0.25 has no value", Grade::G6, 10, 0.25, std::nullopt, false},
        {"7 at 0.45 has no value", Grade::G7, 10, 0.45, std::nullopt, false},
        {"8 at 0.75 has no value", Grade::G8, 10, 0.75, std::nullopt, false},
        {"8 at 8", Grade::G8, 10, 8, 1.6, true},
    };
    for (const auto& c : cases)
        expectTolerance(c, minorDiameterTolerance(c.grade, c.P));
}

// A missing row and an empty cell behave differently. Pitch 2 has no row in the band of diameter
// 10, so the formula answers with 0.124150; grade 8 at 30 x 1 has a cell without parameters and
// yields nothing, although grade 7 has 0.212 there. Diameters below 1 or above 355 use the formula
// as well.
TEST(PitchDiameterTolerance, BandsAndExactPitches) {
    const ToleranceCase cases[] = {
        {"upper band limit belongs to the band", Grade::G4, 1.4, 0.2, 0.04, true},
        {"next band above 1.4", Grade::G5, 1.41, 0.25, 0.06, true},
        {"1.4 in the first band", Grade::G5, 1.4, 0.25, 0.056, true},
        {"0.99 lies below every row", Grade::G4, 0.99, 0.2, 0.0408461, false},
        {"1 lies in the first band", Grade::G4, 1, 0.2, 0.04, true},
        {"355 in the last band", Grade::G8, 355, 8, 0.75, true},
        {"356 beyond the last band", Grade::G8, 356, 8, 0.762236, false},
        {"no-parameters cell of grade 8", Grade::G8, 30, 1, std::nullopt, false},
        {"same cell for grade 7", Grade::G7, 30, 1, 0.212, true},
        {"1.4 is no pitch of the table", Grade::G6, 12, 1.4, 0.179160, false},
        {"pitch 2 has no row in this band", Grade::G4, 10, 2, 0.124150, false},
        {"pitch 0.3 only in the first band", Grade::G5, 1.5, 0.3, 0.0631049, false},
        {"1.499 is no pitch", Grade::G6, 10, 1.499, 0.171795, false},
        {"beyond 355", Grade::G6, 400, 3, 0.320583, false},
        {"worked example", Grade::G6, 10, 1.5, 0.18, true},
        {"grade 7 at 0.35 in band up to 5.6", Grade::G7, 4, 0.35, std::nullopt, false},
        {"grade 8 at 0.75 in band up to 11.2", Grade::G8, 8, 0.75, std::nullopt, false},
    };
    // The mean diameter comes from the function under test above, not from a listed number, so a
    // wrong band there can also show up here in the formula cases.
    for (const auto& c : cases)
        expectTolerance(c, pitchDiameterTolerance(c.grade, c.d, meanDiameter(c.d), c.P));
}

// The two literals are different doubles. Replacing the product by a plain 118.8 would shift
// results in their last digits, and the second check catches that.
TEST(PitchDiameterTolerance, GradeSixCoefficientIsTheComputedProduct) {
    EXPECT_EQ(kTD2Coefficient[Grade::G6], 118.80000000000001);
    EXPECT_NE(kTD2Coefficient[Grade::G6], 118.8);
}

// The two lookups start at different points: from 0 to 0.024 there is a gauge tolerance but no
// wear allowance, and at 0.05 both exist. Negative values and 0.75 get neither.
TEST(GaugeTolerances, RangesOfTD2) {
    const struct {
        double TD2;
        std::optional<double> ZPL, TPL, WGO, WNG;
    } cases[] = {
        {0.0, 0, 0.006, std::nullopt, std::nullopt},
        {0.02, 0, 0.006, std::nullopt, std::nullopt},
        {0.024, 0, 0.006, std::nullopt, std::nullopt},
        {0.05, 0, 0.006, 0.008, 0.006},
        {0.08, 0.002, 0.007, 0.0095, 0.0075},
        {0.125, 0.006, 0.009, 0.0125, 0.0095},
        {0.18, 0.012, 0.011, 0.0175, 0.0115},
        {0.2, 0.012, 0.011, 0.0175, 0.0115},
        {0.315, 0.016, 0.014, 0.021, 0.015},
        {0.5, 0.024, 0.018, 0.027, 0.019},
        {0.67, 0.032, 0.022, 0.033, 0.023},
        {0.75, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {-0.01, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto tolerance = gaugeTolerance(c.TD2);
        const auto wear = wearAllowance(c.TD2);
        // Wrapping the member in an optional keeps an absent row apart from a real zero, such as
        // ZPL at a TD2 of 0.02.
        EXPECT_EQ(tolerance ? std::optional(tolerance->ZPL) : std::nullopt, c.ZPL) << c.TD2;
        EXPECT_EQ(tolerance ? std::optional(tolerance->TPL) : std::nullopt, c.TPL) << c.TD2;
        EXPECT_EQ(wear ? std::optional(wear->WGO) : std::nullopt, c.WGO) << c.TD2;
        EXPECT_EQ(wear ? std::optional(wear->WNG) : std::nullopt, c.WNG) << c.TD2;
    }
}

// Here a combination without an allowance gives 0, not an empty result. The position can matter:
// grade 4 at 3 x 0.35 has 0.002 for H and 0 for G, while grade 5 at 2 x 0.35 has 0.009 for both.
TEST(GaugeTolerances, NotGoMinorAllowance) {
    // clang-format off
    const struct {
        Grade grade;
        Position position;
        double d;
        double P;
        double allowance;
    } cases[] = {
        {Grade::G4, Position::H, 3,    0.35, 0.002},
        {Grade::G4, Position::G, 3,    0.35, 0},
        {Grade::G5, Position::H, 2,    0.35, 0.009},
        {Grade::G5, Position::G, 2,    0.35, 0.009},
        {Grade::G6, Position::H, 2,    0.35, 0.029},
        {Grade::G7, Position::G, 12,   0.5,  0.031},
        {Grade::G8, Position::H, 12,   0.5,  0},
        {Grade::G5, Position::H, 1.4,  0.25, 0.041},
        {Grade::G5, Position::H, 0.99, 0.25, 0},
        {Grade::G5, Position::H, 2,    0.3,  0},
        {Grade::G4, Position::H, 1.4,  0.2,  0.046},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(notGoMinorAllowance(c.grade, c.position, c.d, c.P), c.allowance)
            << "grade " << gradeText(c.grade) << " d " << c.d << " P " << c.P;
}

// The length l depends on diameter and pitch together: at pitch 3 it steps from 162 to 167 between
// 39.5 and 40, and at diameter 16 it grows from 116 to 124 between pitches 2 and 2.5. A pitch
// outside the bands of its diameter, such as 40 x 2.5, gives no body.
TEST(GaugeBody, DiameterAndPitchBands) {
    const struct {
        double d;
        double P;
        std::optional<double> l, dd1;
    } cases[] = {
        {10, 1.5, 90, 9},
        {3, 0.5, 62.5, 5},
        {8, 1, 84, 9},
        {8, 1.25, 90, 9},
        {12, 1.75, 103, 11},
        {40, 3, 167, 25},
        {39.5, 3, 162, 25},
        {1, 0.25, 62.5, 5},
        {0.99, 0.25, std::nullopt, std::nullopt},
        {2, 0.6, std::nullopt, std::nullopt},
        {40, 2.5, std::nullopt, std::nullopt},
        {110, 2, std::nullopt, std::nullopt},
        {50, 5, 191, 25},
        {62, 5.5, 217, 28},
        {103, 6, 225, 32},
        {16, 2, 116, 13.5},
        {16, 2.5, 124, 13.5},
        {6, 0.75, 70.5, 7},
        {6, 1, 74, 7},
        {30, 3.5, 150, 17.5},
    };
    for (const auto& c : cases) {
        const auto body = gaugeBody(c.d, c.P);
        EXPECT_EQ(body ? std::optional(body->l) : std::nullopt, c.l) << c.d << " x " << c.P;
        EXPECT_EQ(body ? std::optional(body->dd1) : std::nullopt, c.dd1) << c.d << " x " << c.P;
    }
}

TEST(InternalThread, MinorDiameterTakesTheExactFactorAtEveryPitch) {
    // Compared exactly, so a shortened decimal constant would fail. The factor is about 1.0825318,
    // and 6 x 1 gives 6 - 1.0825318 = 4.9174682.
    EXPECT_EQ(kBasicMinorFactor, 5 * std::sqrt(3.0) / 8);
    // clang-format off
    const struct {
        double d;
        double P;
        double D1;
        double D1r; // rounded to three decimals, as the gauges take it
    } cases[] = {
        {6,   1,         4.917468245269452,  4.917},
        {24,  3,         20.752404735808355, 20.752},
        {10,  1.5,       8.376202367904177,  8.376},
        {3.5, 0.6,       2.850480947161671,  2.85},
        {48,  5,         42.58734122634726,  42.587},
        {1,   0.2,       0.7834936490538904, 0.783},
        {10,  1.0000001, 8.917468137016277,  8.917},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The unrounded diameter may differ by a few units in the last place; the rounded one must
        // be the very double nearest to its three decimals.
        EXPECT_DOUBLE_EQ(minorDiameter(c.d, c.P), c.D1) << c.d << " x " << c.P;
        EXPECT_EQ(roundedMinorDiameter(c.d, c.P), c.D1r) << c.d << " x " << c.P;
    }
}

// Up to pitch 1 the drill is d - P, so 6 - 1 = 5. Just above, the pitch counts 1.06 times: 10 -
// 1.060000106 = 8.939999894.
TEST(InternalThread, TapDrillTakesThePitchUpToOne) {
    EXPECT_EQ(tapDrillDiameter(6, 1), 5);
    EXPECT_DOUBLE_EQ(tapDrillDiameter(10, 1.0000001), 8.939999894);
}

// Blanks and tabs around the digit are ignored, but a line feed is not, and "6.0" is refused
// although its value is 6.
TEST(Grade, TextsAndRefusedPitches) {
    // clang-format off
    const struct {
        const char* text;
        std::optional<Grade> grade;
    } texts[] = {
        {"4",      Grade::G4},
        {"8",      Grade::G8},
        {"6 ",     Grade::G6},
        {"\t 7 \t", Grade::G7},
        {"9",      std::nullopt},
        {"3",      std::nullopt},
        {"6.0",    std::nullopt},
        {"",       std::nullopt},
        {" ",      std::nullopt},
        {"6 6",    std::nullopt},
        {"\n6",    std::nullopt},
    };
    // Pairs bracket the pitch at which grades 5 to 8 begin to be accepted, for grade 6 between
    // 0.275 and 0.3. Grade 4 is accepted even at 0.01.
    const struct {
        Grade grade;
        double P;
        bool refused;
    } pitches[] = {
        {Grade::G4, 0.01,  false},
        {Grade::G5, 0.2,   true},
        {Grade::G5, 0.225, false},
        {Grade::G6, 0.275, true},
        {Grade::G6, 0.3,   false},
        {Grade::G7, 0.475, true},
        {Grade::G7, 0.5,   false},
        {Grade::G8, 0.775, true},
        {Grade::G8, 0.8,   false},
    };
    // clang-format on
    for (const auto& c : texts)
        EXPECT_EQ(gradeFromText(c.text), c.grade) << '"' << c.text << '"';
    for (const auto& c : pitches)
        EXPECT_EQ(gradeRefused(c.grade, c.P), c.refused) << gradeText(c.grade) << " at " << c.P;
}

} // namespace
} // namespace threadcalc
