/*
 * Checks the measurement side of the calculation from the bottom up: contact deformation and
 * Student's t first, then the corrected E and M limits, the uncertainty budget, the verdicts, and
 * the refusal of bad setup texts. Expected values come from closed forms, from equations evaluated
 * again with the result put back, from a second formula, or from fixed texts. Where a whole
 * inspection is needed, setupOf turns texts into a MeasurementSetup and inspected runs readings
 * against the GO gauge of one cached M10 x 1.5-6H run. The tests share only that constant run and
 * one constant list of inputs, so their order does not matter.
 */
#include "calc/calculate.h"
#include "calc/contact_deformation.h"
#include "calc/inspection.h"
#include "calc/measurement_setup.h"
#include "calc/thread_inputs.h"
#include "calc/uncertainty.h"
#include "number_text/number_text.h"
#include "tables/student_t.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace threadcalc {
namespace {

// Rounds through printf, so a comparison of texts checks a figure exactly as it would be quoted,
// with no separate tolerance. The 64-byte buffer cuts longer output short instead of overflowing.
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The run is computed on the first call and kept for the whole process, so the reference stays
// valid and may serve as a default argument below. It is const because the tests share it.
const CompletedRun& m10() {
    static const CompletedRun run = calculateFresh({"10", "1.5", "6", Position::H, "0.866"});
    return run;
}

// The readings are views, so their characters must outlive the call; the string literals used here
// do. A missing inspection or verdict is recorded as a failure and an empty Inspection comes back,
// because a gtest ASSERT cannot be used in a function that returns a value.
Inspection inspected(const MeasurementSetup& setup, MeasuredAs as,
                     std::vector<std::string_view> values, const CompletedRun& run = m10()) {
    const auto inspection =
        inspectGauge(run.sheet, run.outcome, Measurement{Gauge::Go, as, std::move(values)}, setup);
    EXPECT_TRUE(inspection && inspection->verdict) << (inspection ? inspection->message() : "");
    return inspection.value_or(Inspection{});
}

// Takes the same path as typed input, so the values pass the range checks of readSetup. U is the
// user's own uncertainty, which is not one of the texts. If an input is listed twice, the later
// text wins.
MeasurementSetup setupOf(const std::vector<std::pair<SetupInput, std::string_view>>& given,
                         std::optional<double> U = std::nullopt) {
    SetupTexts texts{};
    for (const auto& [input, text] : given)
        texts[static_cast<std::size_t>(input)] = text;
    auto setup = readSetup(texts, U);
    // gtest evaluates the streamed message only when the check fails. That matters here, since
    // std::get<SetupProblem> would throw on a setup that was read successfully.
    EXPECT_TRUE(std::holds_alternative<MeasurementSetup>(setup))
        << setupProblemText(std::get<SetupProblem>(setup), InputNaming::Option);
    return std::holds_alternative<MeasurementSetup>(setup) ? std::get<MeasurementSetup>(setup)
                                                           : MeasurementSetup{};
}

// A sphere against a plane, or two equal curvatures: the classic circle a³ = 3 N R / (4 E*) with
// R = 1 / (2 A), and the approach a² / R. Just off the circle the solution stays on it.
TEST(HertzContact, SphereLimit) {
    struct Case {
        const char* name;
        double R;
        double N;
        double modulus;
    };
    const Case cases[] = {
        {"steel ball 1 mm, 1 N", 1.0, 1.0, 115384.6},
        {"wire 0.433 mm, 2.5 N", 0.433, 2.5, 115384.6},
        {"large radius, heavy load", 25.0, 50.0, 250000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the 1 mm ball at 1 N, A is 0.5 and a³ is 3 / (4 · 115384.6) = 6.5e-6, so the contact
        // radius is about 0.0187 mm and the approach a² / R about 0.35 µm.
        const double A = 1.0 / (2.0 * c.R);
        const double a3 = 3.0 * c.N * c.R / (4.0 * c.modulus);
        const HertzContact circle = hertzContact(A, A, c.N, c.modulus);
        // Dividing by the expected value makes the tolerance relative, so one bound serves all the
        // loads and radii of the table.
        EXPECT_NEAR(circle.a * circle.a * circle.a / a3, 1.0, 1e-12);
        EXPECT_NEAR(circle.b, circle.a, 1e-15);
        EXPECT_NEAR(circle.delta / (std::cbrt(a3) * std::cbrt(a3) / c.R), 1.0, 1e-12);
        // Near the circle the elliptic parameter m tends to 0, where K - E and m vanish together
        // and a quotient of the two loses digits. The tolerance is the relative change in B
        // itself, so a solver that becomes noisy or jumps when it leaves the circular case fails
        // here.
        for (double off : {1e-9, 1e-6, 1e-4}) {
            const HertzContact near = hertzContact(A, A * (1.0 + off), c.N, c.modulus);
            EXPECT_NEAR(near.delta / circle.delta, 1.0, off) << off;
        }
    }
}

// The elliptical contact satisfies the Hertz equations it was solved from, whichever axis takes
// the larger curvature.
TEST(HertzContact, EllipseSatisfiesItsEquations) {
    // The first two pairs are the same contact with the axes exchanged. A and B must differ in
    // every pair: equal curvatures give m = 0, and the factor below divides by m.
    for (const auto& [A, B] : {std::pair{0.0554, 1.1547}, std::pair{1.1547, 0.0554},
                               std::pair{0.3, 0.9}, std::pair{0.01, 20.0}}) {
        SCOPED_TRACE(std::to_string(A) + " " + std::to_string(B));
        const double N = 2.0;
        const double modulus = 115384.6;
        const HertzContact c = hertzContact(A, B, N, modulus);
        const double big = std::max(c.a, c.b);
        const double small = std::min(c.a, c.b);
        // m is the squared eccentricity, 1 - (small / big)², which is the form of argument
        // completeEllipticIntegrals takes.
        const double m = 1.0 - (small / big) * (small / big);
        const auto [K, E] = completeEllipticIntegrals(m);
        // The peak pressure of an elliptical contact is one and a half times the mean pressure N /
        // (pi a b). Both curvature equations and the approach are proportional to it.
        const double p0 = 3.0 * N / (2.0 * std::numbers::pi * c.a * c.b);
        const double factor = p0 / modulus * small / (big * big) / m;
        // The computed semi-axes are put back into the two curvature equations. K - E must give
        // the smaller curvature and (big / small)² E - K the larger, so an error in either the
        // size or the shape of the ellipse shows up.
        EXPECT_NEAR(factor * (K - E) / std::min(A, B), 1.0, 1e-9);
        EXPECT_NEAR(factor * ((big / small) * (big / small) * E - K) / std::max(A, B), 1.0, 1e-9);
        EXPECT_NEAR(c.delta, p0 * small / modulus * K, 1e-15);
        // The larger semi-axis lies along the smaller curvature.
        EXPECT_EQ(c.a >= c.b, A <= B);
    }
}

TEST(HertzContact, EllipticIntegralsKnownValues) {
    // K(0) = E(0) = pi / 2; K(1/2) = 1.854074677301372, E(1/2) = 1.350643881047675.
    const auto zero = completeEllipticIntegrals(0.0);
    // With m = 0 the integrands are 1 over a quarter turn, so both integrals equal pi / 2.
    EXPECT_DOUBLE_EQ(zero.K, std::numbers::pi / 2.0);
    EXPECT_DOUBLE_EQ(zero.E, std::numbers::pi / 2.0);
    // The argument is the parameter m = k², not the modulus k. Read as a modulus, 0.5 would give K
    // = 1.686 instead of 1.854, so this case fixes the convention.
    const auto half = completeEllipticIntegrals(0.5);
    EXPECT_NEAR(half.K, 1.854074677301372, 1e-14);
    EXPECT_NEAR(half.E, 1.350643881047675, 1e-14);
}

// The measuring-force correction A2 in micrometres, to three decimals.
TEST(MeasuringForce, CorrectionFigures) {
    // The inputs are positional: diameter, pitch, wire and force, then the material of the wires
    // and that of the gauge. Materials left out are steel.
    struct Case {
        const char* name;
        ForceCorrectionInputs inputs;
        const char* A2;
    };
    // The M10 steel rows follow the two-thirds power of the force that Hertz contact gives: from
    // 1.485 at 2.5 N, 1 N gives 1.485 · 0.4^(2/3) = 0.806 and 5 N gives 1.485 · 2^(2/3) = 2.357. A
    // change that breaks this ratio has altered the law and not just a constant.
    const Case cases[] = {
        {"M10x1.5 steel 2.5 N", {10, 1.5, 0.866, 2.5}, "1.485"},
        {"carbide wires", {10, 1.5, 0.866, 2.5, Material::Carbide}, "1.145"},
        {"1 N", {10, 1.5, 0.866, 1.0}, "0.806"},
        {"5 N", {10, 1.5, 0.866, 5.0}, "2.357"},
        {"11.1 N", {10, 1.5, 0.866, 11.1}, "4.011"},
        {"M24x3 over 1.732", {24, 3, 1.732, 2.5}, "1.124"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixed(measuringForceCorrection(c.inputs) * 1000.0, 3), c.A2) << c.name;
    // Carbide on either side is the same pair of bodies.
    EXPECT_DOUBLE_EQ(
        measuringForceCorrection({10, 1.5, 0.866, 2.5, Material::Carbide}),
        measuringForceCorrection({10, 1.5, 0.866, 2.5, Material::Steel, Material::Carbide}));
}

// Wires certified at zero force: E gains A2, and the M limits lose it, so that a reading on a
// shown M limit still lies on it.
TEST(MeasuringForce, CorrectsEAndTheMLimits) {
    const MeasurementSetup zeroForce =
        setupOf({{SetupInput::WireConvention, "zero-force"}, {SetupInput::Force, "2.5"}});
    // Without the correction the reading gives E = 9.04223; adding 0.001485 gives 9.04371, shown
    // as 9.0437. The upper M limit moves the other way by the same amount, from 10.3443 to
    // 10.3428.
    const Inspection corrected = inspected(zeroForce, MeasuredAs::ThreeWire, {"10.3430"});
    EXPECT_EQ(corrected.pitchDiameter, "9.0437");
    EXPECT_EQ(fixed(corrected.deformationCorrection * 1000.0, 3), "1.485");
    EXPECT_EQ(corrected.limits.threeWire->max, "10.3428");
    // At 10.3428 the corrected E is 9.04351, which rounds to the maximum 9.0435 and is still New.
    // One step higher it rounds to 9.0436 and is Oversize, so the shown M limit and the verdict
    // change at the same reading.
    EXPECT_EQ(inspected(zeroForce, MeasuredAs::ThreeWire, {"10.3428"}).verdict, Verdict::New);
    EXPECT_EQ(inspected(zeroForce, MeasuredAs::ThreeWire, {"10.3429"}).verdict, Verdict::Oversize);
    // Functional wires, the default, need none.
    const Inspection functional =
        inspected(setupOf({{SetupInput::WireConvention, "functional"}, {SetupInput::Force, "2.5"}}),
                  MeasuredAs::ThreeWire, {"10.3430"});
    EXPECT_EQ(functional.pitchDiameter, "9.0422");
    // The force is given here too, but functional wires must not use it. The comparison is exact
    // because no correction is a plain zero, not a small result.
    EXPECT_EQ(functional.deformationCorrection, 0.0);
    // The certified wire takes the nominal one's place in E and in the M limits.
    const Inspection certified = inspected(setupOf({{SetupInput::WireDiameter, "0.8661"}}),
                                           MeasuredAs::ThreeWire, {"10.3430"});
    // At a half angle of 30° the wire enters E as 3w, so a wire 0.0001 mm larger lowers E by
    // 0.0003 mm and raises the M limit by the same 0.0003 mm.
    EXPECT_EQ(certified.wireDiameter, "0.8661");
    EXPECT_EQ(certified.pitchDiameter, "9.0419");
    EXPECT_EQ(certified.limits.threeWire->max, "10.3446");
}

// The coverage factor against the GUM's table of t_p(nu) for p = 95.45 %, and the expansion used
// for many degrees of freedom against the exact distribution where they meet.
TEST(StudentT, CoverageFactors) {
    const std::pair<int, const char*> table[] = {
        {1, "13.97"}, {2, "4.53"},  {3, "3.31"},   {4, "2.87"},       {5, "2.65"},
        {6, "2.52"},  {7, "2.43"},  {8, "2.37"},   {9, "2.32"},       {10, "2.28"},
        {20, "2.13"}, {50, "2.05"}, {100, "2.03"}, {1000000, "2.00"},
    };
    for (const auto& [nu, k] : table)
        EXPECT_EQ(fixed(coverageFactor(nu), 2), k) << nu;
    // Comparing a band of consecutive nu, and not one value, also catches a step where the
    // expansion takes over from the exact quantile.
    for (int nu = 100; nu <= 130; ++nu)
        EXPECT_NEAR(coverageFactor(nu), studentTQuantile(kTwoSigmaCoverage, nu), 1e-9) << nu;
    // Puts the quantile back into the distribution, which must return the coverage it was computed
    // from.
    EXPECT_NEAR(studentTCoverage(coverageFactor(7), 7), kTwoSigmaCoverage, 1e-13);
    // t for nu = 1 is tan(pi p / 2); for nu = 2 it is sqrt(2 p² / (1 - p²)).
    const double p = kTwoSigmaCoverage;
    // The tolerance is wider than for nu = 2 because the argument lies close to the pole of the
    // tangent, where a small error in p is magnified about two hundred times.
    EXPECT_NEAR(coverageFactor(1), std::tan(std::numbers::pi * p / 2.0), 1e-9);
    EXPECT_NEAR(coverageFactor(2), std::sqrt(2.0 * p * p / (1.0 - p * p)), 1e-12);
}

TEST(Budget, RoundsUpToTenThousandths) {
    EXPECT_EQ(roundUpToTenThousandth(0.0038343), 0.0039);
    // A value already on a step must stay there. Scaling 0.0039 by 10^4 may land just above 39 in
    // binary, and a bare ceil would then give 0.0040. The margin that prevents this has to stay
    // small: 0.00060001 is 6.0001 steps and must still go up to 7.
    EXPECT_EQ(roundUpToTenThousandth(0.0039), 0.0039);
    EXPECT_EQ(roundUpToTenThousandth(2.0 * (0.0006 / 2.0)), 0.0006);
    EXPECT_EQ(roundUpToTenThousandth(0.00060001), 0.0007);
    EXPECT_EQ(roundUpToTenThousandth(0.0), 0.0);
}

// Lengths are in mm, the half angle in minutes of arc and the temperatures in °C and K. The Monte
// Carlo tool in tests/tools uses the same inputs and readings, so a change here should be made
// there as well. Tests that need more inputs extend a copy.
const std::vector<std::pair<SetupInput, std::string_view>> kWorkedExample1 = {
    {SetupInput::WireDiameter, "0.8661"}, {SetupInput::WireU, "0.0005"},
    {SetupInput::InstrumentU, "0.0006"},  {SetupInput::Resolution, "0.0001"},
    {SetupInput::PitchU, "0.002"},        {SetupInput::HalfAngleU, "5"},
    {SetupInput::Temperature, "20.5"},    {SetupInput::TemperatureU, "0.3"},
};

TEST(Budget, WorkedExamples) {
    const Inspection first = inspected(setupOf(kWorkedExample1), MeasuredAs::ThreeWire,
                                       {"10.3430", "10.3425", "10.3428"});
    ASSERT_TRUE(first.budget);
    // In micrometres and in the order of kBudgetQuantities. The instrument gives 0.6 / 2 = 0.300,
    // the wire 3 · 0.5 / 2 = 0.750 and the pitch 0.866 · 2 = 1.732. The half angle almost vanishes
    // because this wire touches the flanks near the pitch line, where w cos a is about P / 2.
    const char* expected[] = {"0.300",  "0.029", "0.145",  "0.750", "1.732",
                              "0.0004", "0.031", "0.0045", "0"};
    for (std::size_t i = 0; i < kBudgetQuantities.size(); ++i) {
        const std::string text = expected[i];
        // Each figure has one digit before the point, so its decimals are the length less two:
        // "0.0004" is compared to four decimals and "0.300" to three.
        const int decimals = text == "0" ? 0 : static_cast<int>(text.size()) - 2;
        EXPECT_EQ(fixed(first.budget->lines[i].contribution * 1000.0, decimals), text)
            << budgetKey(kBudgetQuantities[i]);
    }
    // The root of the sum of squares, in which pitch and wire dominate. Times k = 2.00 it gives
    // 3.834 µm, rounded up to U = 0.0039 mm.
    EXPECT_EQ(fixed(first.budget->uc * 1000.0, 3), "1.917");
    EXPECT_EQ(fixed(first.budget->k, 2), "2.00");
    EXPECT_EQ(first.budget->U, 0.0039);
    EXPECT_EQ(fixed(first.budget->meanE, 5), "9.04169");
    // No decision was given, so this also fixes the default: once a budget supplies U, the rule is
    // guarded.
    EXPECT_EQ(first.rule, DecisionRule(0.0039, Decision::Guarded));
    EXPECT_FALSE(first.userU);

    const Inspection second = inspected(
        setupOf({{SetupInput::InstrumentU, "0.0002"}, {SetupInput::Resolution, "0.0001"}}),
        MeasuredAs::ThreeWire, {"10.3430", "10.3440", "10.3420"});
    ASSERT_TRUE(second.budget);
    const BudgetLine& repeatability = second.budget->line(BudgetQuantity::Repeatability);
    // The readings scatter by s = 1 µm, and 1 / √3 would show as 0.577. The spread is taken in E,
    // though, where the lead-angle term shrinks as E grows and stretches it slightly, to 0.578.
    EXPECT_EQ(fixed(repeatability.contribution * 1000.0, 3), "0.578");
    EXPECT_EQ(repeatability.dof, 2);
    EXPECT_EQ(fixed(second.budget->uc * 1000.0, 3), "0.587");
    // (0.587 / 0.578)^4 · 2 is about 2.1 and is cut down to 2, which raises k and so errs towards
    // a larger U: 4.53 · 0.587 = 2.66 µm, rounded up to 0.0027 mm.
    EXPECT_EQ(second.budget->nuEff, 2);
    EXPECT_EQ(fixed(second.budget->k, 2), "4.53");
    EXPECT_EQ(second.budget->U, 0.0027);

    // A repeatability from an earlier study has infinitely many degrees of freedom.
    auto study = kWorkedExample1;
    study.push_back({SetupInput::Repeatability, "0.0004"});
    const Inspection fromStudy = inspected(setupOf(study), MeasuredAs::ThreeWire,
                                           {"10.3430", "10.3440", "10.3420", "10.3430"});
    // The study's standard deviation is divided by the root of the number of readings, 0.0004 /
    // √4. The scatter of the four readings themselves is not used.
    EXPECT_NEAR(fromStudy.budget->line(BudgetQuantity::Repeatability).contribution, 0.0002, 1e-15);
    EXPECT_FALSE(fromStudy.budget->nuEff);
    EXPECT_EQ(fromStudy.budget->k, 2.0);

    // The user's U overrides the budget's; the budget is still there to read.
    const Inspection given =
        inspected(setupOf(kWorkedExample1, 0.0012), MeasuredAs::ThreeWire, {"10.3430"});
    EXPECT_EQ(given.rule, DecisionRule(0.0012, Decision::Guarded));
    EXPECT_TRUE(given.userU);
    // One reading without a study contributes no repeatability, which lowers u_c only to about
    // 1.911 µm, so U still rounds up to 0.0039.
    EXPECT_EQ(given.budget->U, 0.0039);
}

// The budget against the three-wire formula for any flank angle,
//   E = M - w (1 + 1 / sin a) + (P / 2) cot a,
// differentiated numerically, with every line written out again here.
TEST(Budget, AgreesWithAFormulaWrittenSeparately) {
    // The inputs are positional: instrument U and its k, resolution, repeatability, wire U, pitch
    // U, half angle in minutes of arc, temperature and its uncertainty. E holds values already
    // converted from M, and A2 is the deformation correction in mm.
    struct Case {
        const char* name;
        BudgetInputs inputs;
        std::vector<double> E;
        double w;
        double P;
        double A2;
    };
    const Case cases[] = {
        {"worked example 1",
         {0.0006, 2, 0.0001, {}, 0.0005, 0.002, 5, 20.5, 0.3},
         {9.0419268, 9.0414267, 9.0417268},
         0.8661,
         1.5,
         0},
        {"coarse wire, k 3, warm, zero-force",
         {0.001, 3, 0.0005, {}, 0.001, 0.003, 10, 23, 1},
         {22.0712, 22.0701, 22.0722, 22.0709, 22.0716},
         1.8,
         3.0,
         0.0011},
        {"a study's repeatability, cold",
         {0.0003, 2, 0.00005, 0.0005, 0.0002, 0.001, 2, 17, 0.5},
         {4.4801, 4.4803},
         0.461,
         0.8,
         0.0009},
        {"one reading", {0.0004, 2, 0, {}, 0, 0, 0, 20, 0}, {9.0422}, 0.866, 1.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UncertaintyBudget budget = evaluateBudget(c.inputs, {c.E, c.w, c.P, c.A2});
        const double alpha = std::numbers::pi / 6.0;
        // The lead-angle term is left out. M enters with a slope of 1 and drops out of the other
        // derivatives, so the 10 passed for it below is arbitrary.
        const auto E = [](double M, double w, double P, double a) {
            return M - w * (1.0 + 1.0 / std::sin(a)) + P / 2.0 / std::tan(a);
        };
        // With central differences the truncation error falls with h², while rounding leaves about
        // 1e-9 in the slope. Multiplied by uncertainties of a few micrometres, both lie far below
        // the tolerance of 1e-9 mm.
        const double h = 1e-6;
        const double dw = (E(10, c.w + h, c.P, alpha) - E(10, c.w - h, c.P, alpha)) / (2 * h);
        const double dP = (E(10, c.w, c.P + h, alpha) - E(10, c.w, c.P - h, alpha)) / (2 * h);
        // Only a wire away from the best size tests this slope properly. For w = 1.8 on P = 3 it
        // is about 0.235 mm per radian, so 10 minutes contribute 0.69 µm, against 0.0004 µm in the
        // first case.
        const double da = (E(10, c.w, c.P, alpha + h) - E(10, c.w, c.P, alpha - h)) / (2 * h);
        double sum = 0.0;
        for (double e : c.E)
            sum += e;
        const double n = static_cast<double>(c.E.size());
        const double mean = sum / n;
        double s2 = 0.0;
        for (double e : c.E)
            s2 += (e - mean) * (e - mean);
        // A repeatability from a study goes before the scatter of the readings. A single reading
        // has no scatter, and taking zero for it avoids dividing by n - 1 = 0.
        const double repeatability = c.inputs.repeatability ? *c.inputs.repeatability / std::sqrt(n)
                                     : n > 1                ? std::sqrt(s2 / (n - 1) / n)
                                                            : 0.0;
        // The order must be that of budget.lines, since they are compared by index. The divisors
        // turn each figure into a standard uncertainty: √12 for a full step of the resolution, 2
        // for the wire, and √3 for a uniform band of 20 % either side of A2. The pitch and
        // half-angle figures are used undivided.
        const double lines[] = {
            c.inputs.instrumentU / c.inputs.instrumentK,
            c.inputs.resolution / std::sqrt(12.0),
            repeatability,
            std::fabs(dw) * c.inputs.wireU / 2.0,
            std::fabs(dP) * c.inputs.pitchU,
            std::fabs(da) * c.inputs.halfAngleU / 60.0 * std::numbers::pi / 180.0,
            mean * 11.5e-6 * c.inputs.temperatureU,
            mean * std::fabs(c.inputs.temperature - 20.0) * 1e-6,
            c.A2 * 0.2 / std::sqrt(3.0),
        };
        double squares = 0.0;
        for (std::size_t i = 0; i < std::size(lines); ++i) {
            EXPECT_NEAR(budget.lines[i].contribution, lines[i], 1e-9)
                << budgetKey(budget.lines[i].quantity);
            squares += lines[i] * lines[i];
        }
        const double uc = std::sqrt(squares);
        EXPECT_NEAR(budget.uc, uc, 1e-9);
        // The scatter of the readings is the one line with finite degrees of freedom, so the
        // Welch-Satterthwaite sum has a single term. A scatter of zero must be excluded, since the
        // formula divides by it.
        const bool finite = !c.inputs.repeatability && n > 1 && repeatability > 0;
        if (finite) {
            const double nu = std::pow(uc / repeatability, 4) * (n - 1);
            EXPECT_EQ(budget.nuEff, static_cast<std::int64_t>(nu));
            EXPECT_NEAR(budget.k, studentTQuantile(kTwoSigmaCoverage, static_cast<int>(nu)), 1e-9);
        } else {
            EXPECT_FALSE(budget.nuEff);
            EXPECT_EQ(budget.k, 2.0);
        }
        // U is counted in steps of 0.0001 mm, and the 1e-6 of a step keeps a product that is whole
        // except for rounding noise from going up one more. In mm that is the 1e-10 by which the
        // next check lets U fall short.
        EXPECT_EQ(budget.U, std::ceil(budget.k * uc * 1e4 - 1e-6) / 1e4);
        EXPECT_GE(budget.U, budget.k * uc - 1e-10);
        EXPECT_LT(budget.U, budget.k * uc + 0.0001);
    }
}

// The rules on the E limits of the M10 x 1.5-6H GO gauge, 9.0435 / 9.0325 / wear 9.0205, with
// U = 0.0010: each on both sides of each limit and of each limit moved by U.
TEST(DecisionRules, EachSideOfEachLimit) {
    using enum Verdict;
    // E is entered directly, without wires, so that each row lands exactly on the limit or one
    // 0.0001 step beside it.
    struct Case {
        const char* name;
        Decision decision;
        const char* E;
        Verdict verdict;
    };
    // The guard works differently by rule and by limit. Guarded asks for proof at the maximum, the
    // minimum and the wear limit, so New ends at 9.0335 below. Non-binary puts conditional zones
    // of width U on both sides of the maximum and the wear limit, but leaves the minimum as it is:
    // 9.0334 is still New.
    const Decision S = Decision::Simple;
    const Decision G = Decision::Guarded;
    const Decision N = Decision::NonBinary;
    // clang-format off
    const Case cases[] = {
        {"simple: on max",             S, "9.0435", New},
        {"simple: above max",          S, "9.0436", Oversize},
        {"simple: on min",             S, "9.0325", New},
        {"simple: below min",          S, "9.0324", WornUsable},
        {"simple: on wear",            S, "9.0205", WornUsable},
        {"simple: below wear",         S, "9.0204", WornOut},
        {"guarded: above max",         G, "9.0436", Oversize},
        {"guarded: on max",            G, "9.0435", NotProvenUpper},
        {"guarded: above max - U",     G, "9.0426", NotProvenUpper},
        {"guarded: on max - U",        G, "9.0425", New},
        {"guarded: on min + U",        G, "9.0335", New},
        {"guarded: below min + U",     G, "9.0334", WornUsable},
        {"guarded: on wear + U",       G, "9.0215", WornUsable},
        {"guarded: below wear + U",    G, "9.0214", NotProvenWear},
        {"guarded: on wear",           G, "9.0205", NotProvenWear},
        {"guarded: below wear",        G, "9.0204", WornOut},
        {"non-binary: above max + U",  N, "9.0446", Oversize},
        {"non-binary: on max + U",     N, "9.0445", ConditionalFailUpper},
        {"non-binary: above max",      N, "9.0436", ConditionalFailUpper},
        {"non-binary: on max",         N, "9.0435", ConditionalPassUpper},
        {"non-binary: above max - U",  N, "9.0426", ConditionalPassUpper},
        {"non-binary: on max - U",     N, "9.0425", New},
        {"non-binary: below min + U",  N, "9.0334", New},
        {"non-binary: below min",      N, "9.0324", WornUsable},
        {"non-binary: on wear + U",    N, "9.0215", WornUsable},
        {"non-binary: below wear + U", N, "9.0214", ConditionalPassWear},
        {"non-binary: on wear",        N, "9.0205", ConditionalPassWear},
        {"non-binary: below wear",     N, "9.0204", ConditionalFailWear},
        {"non-binary: on wear - U",    N, "9.0195", ConditionalFailWear},
        {"non-binary: below wear - U", N, "9.0194", WornOut},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Rule and U are set directly instead of through readSetup, so the row tests the verdict
        // alone.
        MeasurementSetup setup;
        setup.decision = c.decision;
        setup.givenU = 0.001;
        const Inspection inspection = inspected(setup, MeasuredAs::PitchDiameter, {c.E});
        EXPECT_EQ(inspection.verdict, c.verdict)
            << c.name << ": " << verdictCode(inspection.verdict.value_or(New));
    }
}

// A guarded verdict is shown with what it compared, and the same readings over the wires in M
// give the same verdict as in E.
TEST(DecisionRules, GuardedVerdictAgreesWithItsNumbers) {
    MeasurementSetup setup;
    setup.decision = Decision::Guarded;
    setup.givenU = 0.0012;
    // The extremes decide, not the mean: the largest reading plus U is 9.0437, above the maximum
    // of 9.0435, and the smallest minus U is 9.0408. The mean 9.04225 plus U would be 9.04345 and
    // would have passed.
    const Inspection inE = inspected(setup, MeasuredAs::PitchDiameter, {"9.0420", "9.0425"});
    EXPECT_EQ(inE.verdict, Verdict::NotProvenUpper);
    EXPECT_EQ(verdictText(*inE.verdict), "未能证实合格（接近上限）");
    EXPECT_TRUE(isReject(*inE.verdict));
    EXPECT_EQ(inE.pitchDiameterPlusU, "9.0437");
    EXPECT_EQ(inE.pitchDiameterMinusU, "9.0408");
    EXPECT_EQ(decisionRuleText(inE.rule), "保护带判定 U=0.0012");

    // Over the wires 10.3433 gives the same 9.0425 as the larger reading above, so the verdict
    // must be the same.
    const Inspection inM = inspected(setup, MeasuredAs::ThreeWire, {"10.3433"});
    EXPECT_EQ(inM.pitchDiameter, "9.0425");
    EXPECT_EQ(inM.verdict, Verdict::NotProvenUpper);

    // Same reading and same U under the other rule: 9.0425 lies between 9.0423 and 9.0435, which
    // is now a conditional pass and no longer a reject.
    setup.decision = Decision::NonBinary;
    const Inspection nonBinary = inspected(setup, MeasuredAs::ThreeWire, {"10.3433"});
    EXPECT_EQ(nonBinary.verdict, Verdict::ConditionalPassUpper);
    EXPECT_FALSE(isReject(*nonBinary.verdict));
    EXPECT_TRUE(isConditionalPass(*nonBinary.verdict));
    EXPECT_EQ(decisionRuleText(nonBinary.rule), "非二元判定 U=0.0012");
}

// Every input refused names itself; the rules that tie inputs together name what is missing.
TEST(Setup, RefusalsNameTheirInput) {
    // The naming decides how an input is called in the message: as a command-line option such as
    // --wire-u, or as a batch column such as wire_u.
    struct Case {
        const char* name;
        std::vector<std::pair<SetupInput, std::string_view>> given;
        std::optional<double> U;
        InputNaming naming;
        const char* message;
    };
    // Rows that test the range of a budget input also give an instrument U. Without it the input
    // could be refused for standing alone, as in the last row, where the user's own U does not
    // replace the instrument's. Text that is no number gets the range message, while a decimal
    // comma gets its own.
    const Case cases[] = {
        {"guarded without U",
         {{SetupInput::Decision, "guarded"}},
         {},
         InputNaming::Option,
         "保护带判定需要不确定度：请给出 --instrument-u 或 --uncertainty"},
        {"non-binary without U, batch",
         {{SetupInput::Decision, "non-binary"}},
         {},
         InputNaming::Column,
         "保护带判定需要不确定度：请给出 instrument_u 或 uncertainty"},
        {"zero-force without force",
         {{SetupInput::WireConvention, "zero-force"}},
         {},
         InputNaming::Option,
         "零测力三针需要测量力 --force"},
        {"unknown rule",
         {{SetupInput::Decision, "strict"}},
         {},
         InputNaming::Option,
         "--decision 应为 simple、guarded 或 non-binary"},
        {"unknown material",
         {{SetupInput::WireMaterial, "glass"}},
         {},
         InputNaming::Column,
         "wire_material 应为 steel 或 carbide"},
        {"negative wire U",
         {{SetupInput::WireU, "-0.001"}, {SetupInput::InstrumentU, "0.001"}},
         {},
         InputNaming::Option,
         "--wire-u 应在 0 到 0.01 毫米之间"},
        {"instrument U of 0",
         {{SetupInput::InstrumentU, "0"}},
         {},
         InputNaming::Option,
         "--instrument-u 应大于 0 且不超过 0.1 毫米"},
        {"no number",
         {{SetupInput::Force, "2.5.0"}},
         {},
         InputNaming::Option,
         "--force 应大于 0 且不超过 50 N"},
        {"decimal comma",
         {{SetupInput::Force, "2,5"}},
         {},
         InputNaming::Option,
         "--force：小数点请用“.”"},
        {"full-width decimal comma, batch",
         {{SetupInput::WireU, "０，０００５"}, {SetupInput::InstrumentU, "0.001"}},
         {},
         InputNaming::Column,
         "wire_u：小数点请用“.”"},
        {"a force in millimetres",
         {{SetupInput::Force, "2.5 mm"}},
         {},
         InputNaming::Option,
         "--force 应大于 0 且不超过 50 N"},
        {"a temperature in millimetres",
         {{SetupInput::Temperature, "20毫米"}, {SetupInput::InstrumentU, "0.001"}},
         {},
         InputNaming::Option,
         "--temperature 应在 -10 到 50 °C 之间"},
        {"a temperature below the register's -10 °C",
         {{SetupInput::Temperature, "-10.5"}, {SetupInput::InstrumentU, "0.001"}},
         {},
         InputNaming::Option,
         "--temperature 应在 -10 到 50 °C 之间"},
        {"k below 1",
         {{SetupInput::InstrumentK, "0.5"}, {SetupInput::InstrumentU, "0.001"}},
         {},
         InputNaming::Option,
         "--instrument-k 应在 1 到 10 之间"},
        {"half angle too wide",
         {{SetupInput::HalfAngleU, "61"}, {SetupInput::InstrumentU, "0.001"}},
         {},
         InputNaming::Option,
         "--half-angle-u 应在 0 到 60 角分之间"},
        {"a budget input alone",
         {{SetupInput::PitchU, "0.002"}},
         0.001,
         InputNaming::Option,
         "--pitch-u 属于不确定度评定，需同时给出 --instrument-u"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetupTexts texts{};
        for (const auto& [input, text] : c.given)
            texts[static_cast<std::size_t>(input)] = text;
        const auto setup = readSetup(texts, c.U);
        // An ASSERT, because std::get below would throw if the setup had been accepted.
        ASSERT_TRUE(std::holds_alternative<SetupProblem>(setup));
        EXPECT_EQ(setupProblemText(std::get<SetupProblem>(setup), c.naming), c.message);
    }
    // Typed as a Chinese keyboard types them, the inputs read as their ASCII forms; only a length
    // may carry its unit.
    struct Typed {
        SetupInput input;
        std::string_view text;
        double value;
    };
    const Typed typed[] = {
        {SetupInput::InstrumentU, "０．０００６", 0.0006},
        {SetupInput::InstrumentU, "0.0006 mm", 0.0006},
        {SetupInput::InstrumentU, "\u30000.0006毫米\u3000", 0.0006},
        {SetupInput::WireDiameter, "＋０．８６６１mm", 0.8661},
        {SetupInput::Force, "２．５", 2.5},
        {SetupInput::Temperature, "２０．５", 20.5},
        {SetupInput::HalfAngleU, "\u3000５", 5.0},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(std::string(setupInputName(t.input)) + " " + std::string(t.text));
        SetupTexts texts{};
        texts[static_cast<std::size_t>(t.input)] = t.text;
        // The temperature and half-angle rows are budget inputs and need an instrument U to be
        // accepted. It is skipped when the instrument U is itself the typed text, which it would
        // overwrite.
        if (t.input != SetupInput::InstrumentU)
            texts[static_cast<std::size_t>(SetupInput::InstrumentU)] = "0.001";
        const auto read = readSetup(texts, std::nullopt);
        ASSERT_TRUE(std::holds_alternative<MeasurementSetup>(read))
            << setupProblemText(std::get<SetupProblem>(read), InputNaming::Option);
        const MeasurementSetup& setup = std::get<MeasurementSetup>(read);
        // The default branch stands for the half angle only. A row for another input needs its own
        // case, or its value would be compared with halfAngleU.
        switch (t.input) {
        case SetupInput::InstrumentU:
            EXPECT_EQ(setup.budget->instrumentU, t.value);
            break;
        case SetupInput::WireDiameter:
            EXPECT_EQ(setup.wire.diameter, t.value);
            break;
        case SetupInput::Force:
            EXPECT_EQ(setup.wire.force, t.value);
            break;
        case SetupInput::Temperature:
            EXPECT_EQ(setup.budget->temperature, t.value);
            break;
        default:
            EXPECT_EQ(setup.budget->halfAngleU, t.value);
        }
    }

    // Blank texts are inputs not given; a guard with the user's U alone is complete.
    SetupTexts blanks{};
    blanks[static_cast<std::size_t>(SetupInput::Force)] = "  ";
    blanks[static_cast<std::size_t>(SetupInput::Decision)] = "guarded";
    // Reading a blank force as a number would refuse the setup; it has to leave the force at 0.
    // The U passed here is what the guarded rule needs, so no instrument U is required.
    const auto guarded = readSetup(blanks, 0.001);
    ASSERT_TRUE(std::holds_alternative<MeasurementSetup>(guarded));
    EXPECT_EQ(std::get<MeasurementSetup>(guarded).wire.force, 0.0);
    // The certified wire lies within 0.01 mm of the nominal one.
    const MeasurementSetup certified = setupOf({{SetupInput::WireDiameter, "0.877"}});
    // 0.877 is 0.011 mm from the nominal 0.866 and is refused. This is a separate check after
    // readSetup because the nominal wire is not among the setup texts.
    EXPECT_EQ(setupProblemText(*checkCertifiedWire(certified, 0.866), InputNaming::Option),
              "--wire-diameter 与三针直径相差应不超过 0.01 毫米");
    // A difference of exactly 0.01 mm is still allowed, and the empty result means no problem.
    EXPECT_FALSE(checkCertifiedWire(setupOf({{SetupInput::WireDiameter, "0.876"}}), 0.866));
}

} // namespace
} // namespace threadcalc
