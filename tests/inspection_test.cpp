/*
 * Checks the judging of thread gauges, from the three-wire formula up to verdicts, refusals and
 * their texts. A run is calculated first, and its sheet and outcome together then feed the limits
 * and the inspection, so a stopped run or a cleared sheet yields neither. Most tests walk a table
 * of cases under SCOPED_TRACE, and many share the two M10x1.5 runs that m10 keeps for the life of
 * the program. Expected sizes are mostly written as four-decimal texts, because readings are
 * rounded to that step before they are compared with the limits shown. The last tests rebuild
 * judgements made over other wires from what they show.
 */
#include "calc/inspection.h"

#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "calc/memory_sheet.h"
#include "calc/thread_inputs.h"
#include "calc/three_wire.h"
#include "number_text/number_text.h"
#include "tables/iso261_series.h"
#include "tables/measuring_wires.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace threadcalc {
namespace {

// Gives a run that owns its inputs: the views are copied into strings, so a caller may pass
// temporaries. Sheet and outcome stay together in the result, and a test must hand both on, since
// limits depend on the two.
CompletedRun calculated(std::string_view d, std::string_view P, std::string_view grade,
                        Position position, std::string_view wire) {
    return calculateFresh(
        {std::string(d), std::string(P), std::string(grade), position, std::string(wire)});
}

// M10 x 1.5, grade 6, measured over wires of 0.866 mm. The limits read
//   H: GO E 9.0435 / 9.0325 / wear 9.0205, M 10.3443 / 10.3333 / 10.3213;
//      NOT GO E 9.2170 / 9.2060 / wear 9.2000, M 10.5177 / 10.5067 / 10.5007;
//   G: GO E 9.0755 / 9.0645 / wear 9.0525, M 10.3763 / 10.3653 / 10.3533;
//      NOT GO E 9.2490 / 9.2380 / wear 9.2320, M 10.5497 / 10.5387 / 10.5327.
const CompletedRun& m10(Position position) {
    // Both runs are calculated on the first call, whichever position is asked for, and then
    // reused. The references stay valid until the program ends, which lets case tables hold them.
    // A test that wants to alter the sheet must copy the run first.
    static const CompletedRun h = calculated("10", "1.5", "6", Position::H, "0.866");
    static const CompletedRun g = calculated("10", "1.5", "6", Position::G, "0.866");
    return position == Position::H ? h : g;
}

// Returns nothing when the run has no limits at all; a reading that cannot be judged still gives
// an Inspection, with a refusal and no verdict. The values are views, so the texts behind them
// must live through the call. U = 0 means the simple rule, without a guard band.
std::optional<Inspection> inspect(const CompletedRun& run, Gauge gauge, MeasuredAs as,
                                  std::vector<std::string_view> values, double U = 0.0) {
    return inspectGauge(run.sheet, run.outcome, Measurement{gauge, as, std::move(values)},
                        DecisionRule{U});
}

// An ASCII name, so that a failing row prints readably.
std::string verdictName(std::optional<Verdict> verdict) {
    // Gives "none" for an absent verdict, so comparing names also tells a refused reading from a
    // judged one without dereferencing an empty optional.
    return verdict ? std::string(verdictCode(*verdict)) : "none";
}

std::string refusalName(std::optional<Refusal> refusal) {
    if (!refusal)
        return "none";
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // here when a Refusal is added. Such a value would fall through to "?".
    switch (*refusal) {
    case Refusal::NoGaugeTolerances:
        return "no gauge tolerances";
    case Refusal::WireCannotMeasure:
        return "wire cannot measure";
    case Refusal::TooManyReadings:
        return "too many readings";
    case Refusal::EnterMeasurement:
        return "enter a measurement";
    case Refusal::DecimalComma:
        return "decimal comma";
    case Refusal::Implausible:
        return "implausible";
    }
    return "?";
}

// Folds mean pitch diameter and verdict, or the refusal, into one line, so that a single
// comparison checks both and a failure prints the whole result, such as "E 9.0422, new".
std::string describe(const Inspection& inspection) {
    if (!inspection.verdict)
        return "no verdict: " + refusalName(inspection.refusal);
    return "E " + inspection.pitchDiameter + ", " + verdictName(inspection.verdict);
}

// Short names keep the case tables narrow. Some tests hide them with locals, such as a double E or
// a string M, and must then spell out MeasuredAs::ThreeWire or MeasuredAs::PitchDiameter.
constexpr auto M = MeasuredAs::ThreeWire;
constexpr auto E = MeasuredAs::PitchDiameter;
constexpr auto H = Position::H;
constexpr auto G = Position::G;
constexpr auto GO = Gauge::Go;
constexpr auto NOTGO = Gauge::NotGo;

// The three-wire formula written out on its own, to check the core's against.
double forwardM(double E, double P, double w) {
    // The tangent of the lead angle at the pitch diameter: one pitch of advance over one
    // circumference. For E 9.0435 and P 1.5 it is about 0.0528, and its square adds 0.0018 mm to M
    // over a 0.866 wire, giving 10.3443. E must not be 0.
    const double tanLead = P / (std::numbers::pi * E);
    return E + 3.0 * w - std::sqrt(3.0) / 2.0 * P + 0.75 * w * tanLead * tanLead;
}

// Goes both ways for each pair of thread and wire kept: E to M against the formula above, then M
// back to E. The inverse is thus checked against a value the core did not compute itself.
TEST(ThreeWire, SolvesBackEveryStandardPitchAndListedWire) {
    for (const SeriesThread& thread : seriesThreads(kSeries, Series::All)) {
        const double P = thread.P;
        // The basic pitch diameter, the major diameter less 0.649519 P. M10x1.5 gives 10 - 0.9743
        // = 9.0257.
        const double basicE = thread.d - 0.649519 * P;
        for (std::string_view wireText : kMeasuringWires) {
            // Dereferenced without a check, so an entry of the wire list that does not parse as a
            // number would be undefined behaviour here. For a pitch of 1.5 the filter below keeps
            // wires from 0.45 to 2.25 mm.
            const double w = *textToNumber(wireText);
            // The wires that can measure the pitch, and a few beyond on either side.
            if (w < 0.3 * P || w > 1.5 * P)
                continue;
            // One size above and one below the basic one, scaled with the pitch so that the spread
            // suits fine and coarse threads alike: for P 1.5 they are 0.15 mm more and 0.075 mm
            // less.
            for (double E : {basicE, basicE + 0.1 * P, basicE - 0.05 * P}) {
                SCOPED_TRACE("M" + numberToText(thread.d) + "x" + numberToText(P) + " wire " +
                             std::string(wireText) + " E " + numberToText(E));
                const double Mvalue = forwardM(E, P, w);
                EXPECT_NEAR(threeWireValue(E, P, w), Mvalue, 1e-12);
                // E also sits inside the lead-angle term, so M cannot be inverted by plain
                // subtraction. The bound on the way back is ten times wider than on the way out.
                // ASSERT is needed before the dereference that follows.
                const auto solved = pitchDiameterFromThreeWire(Mvalue, P, w);
                ASSERT_TRUE(solved.has_value());
                EXPECT_NEAR(*solved, E, 1e-11);
            }
        }
    }
}

// The lead-angle term on the two threads on which the uncorrected formula was found wrong.
TEST(ThreeWire, LeadAngleCorrection) {
    struct Case {
        const char* name;
        double E;
        double P;
        double w;
        double above; // M above E + 3 w - 0.866 P, mm
    };
    const Case cases[] = {
        {"M10x1.5 over 0.866", 9.0435, 1.5, 0.866, 0.0017},
        {"M24x3 over 1.732", 22.0735, 3.0, 1.732, 0.0023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The uncorrected formula with its rounded factor 0.866, not sqrt 3 / 2, because the
        // column "above" is stated against that. For M10x1.5 it gives 9.0435 + 2.598 - 1.299 =
        // 10.3425, and the corrected value lies about 0.0018 higher.
        const double axial = c.E + 3.0 * c.w - 0.866 * c.P;
        EXPECT_NEAR(threeWireValue(c.E, c.P, c.w) - axial, c.above, 0.0001);
    }
}

// The reading 1.2990 lies a hair above 3 w - (sqrt 3 / 2) P = 1.29896 and still has no solution:
// the lead-angle term grows as E shrinks, so E plus that term cannot fall below about 1.0 for this
// pitch and wire.
TEST(ThreeWire, NoPitchDiameterForImpossibleReadings) {
    // M below 3 w - (sqrt 3 / 2) P leaves no E above 0; nor does a value beyond the doubles.
    for (double Mvalue : {0.0, 1.0, -5.0, 1.2990, std::nan(""), HUGE_VAL})
        EXPECT_EQ(pitchDiameterFromThreeWire(Mvalue, 1.5, 0.866), std::nullopt) << Mvalue;
    // Size alone is no reason for the solver to fail. Turning away finite but absurd readings is
    // left to the inspection, which the refusal cases cover.
    EXPECT_TRUE(pitchDiameterFromThreeWire(1e300, 1.5, 0.866).has_value());
}

// M limits are not the E limits plus one fixed amount, because the lead-angle term shrinks as E
// grows. The GO maximum goes from 9.0435 to 10.3443, a step of 1.3008, while the NOT GO maximum
// goes from 9.2170 to 10.5177, a step of 1.3007.
TEST(Inspection, LimitsInEAndM) {
    struct Case {
        Position position;
        Gauge gauge;
        LimitTexts E;
        LimitTexts M;
    };
    // clang-format off
    const Case cases[] = {
        {H, GO,    {"9.0435", "9.0325", "9.0205"}, {"10.3443", "10.3333", "10.3213"}},
        {H, NOTGO, {"9.2170", "9.2060", "9.2000"}, {"10.5177", "10.5067", "10.5007"}},
        {G, GO,    {"9.0755", "9.0645", "9.0525"}, {"10.3763", "10.3653", "10.3533"}},
        {G, NOTGO, {"9.2490", "9.2380", "9.2320"}, {"10.5497", "10.5387", "10.5327"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position == H ? "H " : "G ") +
                     (c.gauge == GO ? "GO" : "NOT GO"));
        const CompletedRun& run = m10(c.position);
        const auto limits = gaugeLimits(run.sheet, run.outcome, c.gauge);
        // A fatal check, since the lines after it dereference the optional. It ends the whole
        // test, so later rows are not tried once one has no limits.
        ASSERT_TRUE(limits.has_value());
        EXPECT_EQ(limits->pitchDiameter, c.E);
        ASSERT_TRUE(limits->threeWire.has_value());
        EXPECT_EQ(*limits->threeWire, c.M);
        // The M limits alone, as a gauge that was not measured gets them.
        EXPECT_EQ(threeWireLimits(run.sheet, run.outcome, c.gauge), c.M);
    }
}

// Two separate reasons leave M limits out: a 0.118 wire that does not suit a pitch of 1.5, and a
// thread without gauge tolerances. In both cases the E limits are still given, so only the
// threeWire part is empty, and threeWireLimits must agree with it.
TEST(Inspection, NoMLimitsWhereTheWireOrTheGaugeToleranceFails) {
    const CompletedRun wrongWire = calculated("10", "1.5", "6", H, "0.118");
    const CompletedRun untolerated = calculated("300", "8", "8", H, "4.773");
    for (const CompletedRun* run : {&wrongWire, &untolerated}) {
        const auto limits = gaugeLimits(run->sheet, run->outcome, GO);
        ASSERT_TRUE(limits.has_value());
        EXPECT_FALSE(limits->threeWire.has_value());
        EXPECT_EQ(threeWireLimits(run->sheet, run->outcome, GO), std::nullopt);
    }
    // Without gauge tolerances the NOT GO maximum is exactly the text the sheet shows in m25, so
    // the limit and the sheet cannot differ by a rounding.
    EXPECT_EQ(gaugeLimits(untolerated.sheet, untolerated.outcome, NOTGO)->pitchDiameter.max,
              untolerated.sheet.text(Field::m25));

    // A stopped run, and a cleared sheet, have no limits at all.
    const CompletedRun stopped = calculated("30", "1", "8", H, "0.572");
    ASSERT_TRUE(stopped.outcome.message.has_value());
    EXPECT_EQ(gaugeLimits(stopped.sheet, stopped.outcome, GO), std::nullopt);
    // A copy, because m10 hands out a shared run and clearing that one would break the other
    // tests. The outcome is left as it was, which shows that a successful outcome over an emptied
    // sheet is not enough for limits.
    CompletedRun cleared = m10(H);
    clearSheet(cleared.sheet);
    EXPECT_EQ(gaugeLimits(cleared.sheet, cleared.outcome, GO), std::nullopt);
    EXPECT_EQ(threeWireLimits(stopped.sheet, stopped.outcome, GO), std::nullopt);
    EXPECT_EQ(threeWireLimits(cleared.sheet, cleared.outcome, GO), std::nullopt);
    // Nothing is returned here, rather than an Inspection with a refusal, although 9.04 would be a
    // good reading for the M10 GO gauge. Callers have to tell these two results apart.
    EXPECT_EQ(inspect(cleared, GO, E, {"9.04"}), std::nullopt);
    EXPECT_EQ(inspect(stopped, GO, E, {"9.04"}), std::nullopt);
}

// The limits are kept between runs, so each input they are made from must tell them apart: every
// case, asked for in turn and then again in the reverse order, gives its own limits.
TEST(Inspection, LimitsFollowEveryInputTheyAreMadeFrom) {
    // Each of these runs differs from the M10x1.5-6H run in one or two inputs: pitch with its
    // wire, grade alone, or wire alone. Limits kept under too coarse a key would return the
    // neighbour's values.
    const CompletedRun m10Fine = calculated("10", "1.25", "6", H, "0.724");
    const CompletedRun m10Grade4 = calculated("10", "1.5", "4", H, "0.866");
    const CompletedRun wrongWire = calculated("10", "1.5", "6", H, "0.118");
    constexpr auto STEEL = Material::Steel;
    constexpr auto CARBIDE = Material::Carbide;
    // Builds a certificate without a diameter of its own, so the sheet's wire size stays in force
    // and just the measuring force and the materials vary between these rows.
    const auto zeroForce = [](double force, Material wire = Material::Steel,
                              Material gauge = Material::Steel) {
        return WireCertificate{std::nullopt, WireConvention::ZeroForce, force, wire, gauge};
    };
    // The expected M follows from the certificate. A wire 0.0001 mm thicker raises M by three
    // times that, from 10.3443 to 10.3446. Under the zero-force convention M falls with the force,
    // to 10.3428 at 2.5 N and 10.3419 at 5 N, and falls less with carbide. Under the functional
    // convention the force changes nothing. The certificate does not move eMax.
    struct Case {
        const char* name;
        const CompletedRun& run;
        Gauge gauge;
        WireCertificate wire;
        std::optional<std::string> mMax; // nothing where the wire cannot measure
        std::string eMax;
    };
    // clang-format off
    const Case cases[] = {
        {"M10 H GO",           m10(H),    GO,    {},                    "10.3443",    "9.0435"},
        {"M10 H NOT GO",       m10(H),    NOTGO, {},                    "10.5177",    "9.2170"},
        {"M10 G GO",           m10(G),    GO,    {},                    "10.3763",    "9.0755"},
        {"grade 4",            m10Grade4, GO,    {},                    "10.3373",    "9.0365"},
        {"fine pitch",         m10Fine,   GO,    {},                    "10.2960",    "9.2055"},
        {"a wire that cannot", wrongWire, GO,    {},                    std::nullopt, "9.0435"},
        {"certified wire",     m10(H),    GO,    {0.8661},              "10.3446",    "9.0435"},
        {"zero force 2.5 N",   m10(H),    GO,    zeroForce(2.5),        "10.3428",    "9.0435"},
        {"zero force 5 N",     m10(H),    GO,    zeroForce(5.0),        "10.3419",    "9.0435"},
        {"carbide wires",      m10(H),    GO,    zeroForce(2.5, CARBIDE), "10.3431",  "9.0435"},
        {"carbide gauge",      m10(H),    GO,    zeroForce(2.5, STEEL, CARBIDE), "10.3431", "9.0435"},
        {"functional, 2.5 N",  m10(H),    GO,    {std::nullopt, WireConvention::Functional, 2.5},
                                                                        "10.3443",    "9.0435"},
    };
    // clang-format on
    const auto check = [](const Case& c) {
        // ASSERT_TRUE leaves just this lambda when it fails, so the remaining cases still run,
        // unlike an ASSERT in the test body.
        SCOPED_TRACE(c.name);
        const auto limits = gaugeLimits(c.run.sheet, c.run.outcome, c.gauge, c.wire);
        ASSERT_TRUE(limits.has_value());
        EXPECT_EQ(limits->pitchDiameter.max, c.eMax);
        // Both sides are optionals, so a wire that cannot measure has to give nothing, not an
        // empty text.
        EXPECT_EQ(limits->threeWire ? std::optional(limits->threeWire->max) : std::nullopt, c.mMax);
        const auto alone = threeWireLimits(c.run.sheet, c.run.outcome, c.gauge, c.wire);
        EXPECT_EQ(alone ? std::optional(alone->max) : std::nullopt, c.mMax);
    };
    for (const Case& c : cases)
        check(c);
    // In reverse, each case meets a different predecessor than in the first pass, so a limit left
    // over from the case before shows up whichever way the mix-up goes.
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c)
        check(*c);
}

// One reading and what it must give. The reading is kept as text because ties are part of the
// table: 9.04355 has to round up to 9.0436, and a double could already lie slightly to one side.
// The views point at literals, which lets the table be constexpr.
struct VerdictCase {
    const char* name;
    Position position;
    Gauge gauge;
    MeasuredAs as;
    std::string_view measured;
    double U;
    std::string_view pitchDiameter;
    Verdict verdict;
};

// clang-format off
constexpr VerdictCase kBoundaries[] = {
    // From M: each reading against the M limits, so a reading on a shown limit lies inside.
    {"H GO M just above max",          H, GO,    M, "10.3444",  0, "9.0436", Verdict::Oversize},
    {"H GO M at max",                  H, GO,    M, "10.3443",  0, "9.0435", Verdict::New},
    {"H GO M at min",                  H, GO,    M, "10.3333",  0, "9.0325", Verdict::New},
    {"H GO M just below min",          H, GO,    M, "10.3332",  0, "9.0324", Verdict::WornUsable},
    {"H GO M at wear limit",           H, GO,    M, "10.3213",  0, "9.0205", Verdict::WornUsable},
    {"H GO M just below wear limit",   H, GO,    M, "10.3212",  0, "9.0204", Verdict::WornOut},
    {"H NOT GO M just above max",      H, NOTGO, M, "10.5178",  0, "9.2171", Verdict::Oversize},
    {"H NOT GO M at max",              H, NOTGO, M, "10.5177",  0, "9.2170", Verdict::New},
    {"H NOT GO M at min",              H, NOTGO, M, "10.5067",  0, "9.2060", Verdict::New},
    {"H NOT GO M just below min",      H, NOTGO, M, "10.5066",  0, "9.2059", Verdict::WornUsable},
    {"H NOT GO M at wear limit",       H, NOTGO, M, "10.5007",  0, "9.2000", Verdict::WornUsable},
    {"H NOT GO M below wear limit",    H, NOTGO, M, "10.5006",  0, "9.1999", Verdict::WornOut},
    {"G GO M just above max",          G, GO,    M, "10.3764",  0, "9.0756", Verdict::Oversize},
    {"G GO M at max",                  G, GO,    M, "10.3763",  0, "9.0755", Verdict::New},
    {"G GO M just below min",          G, GO,    M, "10.3652",  0, "9.0644", Verdict::WornUsable},
    {"G NOT GO M at wear limit",       G, NOTGO, M, "10.5327",  0, "9.2320", Verdict::WornUsable},
    {"G NOT GO M below wear limit",    G, NOTGO, M, "10.5326",  0, "9.2319", Verdict::WornOut},
    // From E against the E limits.
    {"H GO E just above max",          H, GO,    E, "9.0436",   0, "9.0436", Verdict::Oversize},
    {"H GO E at max",                  H, GO,    E, "9.0435",   0, "9.0435", Verdict::New},
    {"H GO E at min",                  H, GO,    E, "9.0325",   0, "9.0325", Verdict::New},
    {"H GO E just below min",          H, GO,    E, "9.0324",   0, "9.0324", Verdict::WornUsable},
    {"H GO E at wear limit",           H, GO,    E, "9.0205",   0, "9.0205", Verdict::WornUsable},
    {"H GO E just below wear limit",   H, GO,    E, "9.0204",   0, "9.0204", Verdict::WornOut},
    {"H NOT GO E just above max",      H, NOTGO, E, "9.2171",   0, "9.2171", Verdict::Oversize},
    {"H NOT GO E at max",              H, NOTGO, E, "9.217",    0, "9.2170", Verdict::New},
    {"H NOT GO E just below min",      H, NOTGO, E, "9.2059",   0, "9.2059", Verdict::WornUsable},
    {"H NOT GO E below wear limit",    H, NOTGO, E, "9.1999",   0, "9.1999", Verdict::WornOut},
    {"G GO E just above max",          G, GO,    E, "9.0756",   0, "9.0756", Verdict::Oversize},
    {"G GO E at min",                  G, GO,    E, "9.0645",   0, "9.0645", Verdict::New},
    {"G NOT GO E at wear limit",       G, NOTGO, E, "9.2320",   0, "9.2320", Verdict::WornUsable},
    {"G NOT GO E below wear limit",    G, NOTGO, E, "9.2319",   0, "9.2319", Verdict::WornOut},
    // E is rounded to four decimals, a tie away from zero, before it is compared.
    {"E half a step above max",        H, GO,    E, "9.04355",  0, "9.0436", Verdict::Oversize},
    {"E under half a step above max",  H, GO,    E, "9.043549", 0, "9.0435", Verdict::New},
    {"E half a step below min",        H, GO,    E, "9.03245",  0, "9.0325", Verdict::New},
    {"E over half a step below min",   H, GO,    E, "9.032449", 0, "9.0324", Verdict::WornUsable},
    {"M half a step above max",        H, GO,    M, "10.34435", 0, "9.0436", Verdict::Oversize},
    {"M under half a step above max",  H, GO,    M, "10.344349",0, "9.0435", Verdict::New},
    {"M blanks and an exponent",       H, GO,    M, " 1.03400e1\t", 0, "9.0392", Verdict::New},
    // Guarded acceptance with U = 0.001: inside the rejecting limits, E + U against max and E - U
    // against wear decide whether conformity is proven, E - U against min tells new from worn.
    {"U: E at max - U",                H, GO,    E, "9.0425",   0.001, "9.0425", Verdict::New},
    {"U: E above max - U",             H, GO,    E, "9.0426",   0.001, "9.0426", Verdict::NotProvenUpper},
    {"U: E at min + U",                H, GO,    E, "9.0335",   0.001, "9.0335", Verdict::New},
    {"U: E below min + U",             H, GO,    E, "9.0334",   0.001, "9.0334", Verdict::WornUsable},
    {"U: E at wear + U",               H, GO,    E, "9.0215",   0.001, "9.0215", Verdict::WornUsable},
    {"U: E below wear + U",            H, GO,    E, "9.0214",   0.001, "9.0214", Verdict::NotProvenWear},
    {"U: NOT GO E at max - U",         H, NOTGO, E, "9.2160",   0.001, "9.2160", Verdict::New},
    {"U: NOT GO E above max - U",      H, NOTGO, E, "9.2161",   0.001, "9.2161", Verdict::NotProvenUpper},
    {"U: NOT GO E below wear + U",     H, NOTGO, E, "9.2009",   0.001, "9.2009", Verdict::NotProvenWear},
    {"U: G GO E below min + U",        G, GO,    E, "9.0654",   0.001, "9.0654", Verdict::WornUsable},
    {"U: M at max - U",                H, GO,    M, "10.3433",  0.001, "9.0425", Verdict::New},
    {"U: M above max - U",             H, GO,    M, "10.3434",  0.001, "9.0426", Verdict::NotProvenUpper},
    {"U: M at min + U",                H, GO,    M, "10.3343",  0.001, "9.0335", Verdict::New},
    {"U: M below min + U",             H, GO,    M, "10.3342",  0.001, "9.0334", Verdict::WornUsable},
    {"U: M at wear + U",               H, GO,    M, "10.3223",  0.001, "9.0215", Verdict::WornUsable},
    {"U: M below wear + U",            H, GO,    M, "10.3222",  0.001, "9.0214", Verdict::NotProvenWear},
    // A reading well inside keeps its verdict under U; a U that reaches past both rejecting
    // limits leaves conformity unproven, near the limit nearer to E.
    {"U: well inside",                 H, GO,    E, "9.0380",   0.001, "9.0380", Verdict::New},
    {"U 0.1 covers the whole zone",    H, GO,    E, "9.0380",   0.1,   "9.0380", Verdict::NotProvenUpper},
    // Beyond a rejecting limit the guard changes nothing.
    {"U: E above max",                 H, GO,    E, "9.0436",   0.001, "9.0436", Verdict::Oversize},
    {"U: E below wear",                H, GO,    E, "9.0204",   0.001, "9.0204", Verdict::WornOut},
    {"U: M above max",                 H, GO,    M, "10.3444",  0.001, "9.0436", Verdict::Oversize},
};
// clang-format on

TEST(Inspection, VerdictOnEachSideOfEveryLimit) {
    // With U = 0.001 and a maximum of 9.0435, E 9.0425 plus U just reaches the limit and is New,
    // while 9.0426 plus U passes it and is NotProvenUpper. With U = 0.1, E 9.0380 reaches past
    // both rejecting limits; the maximum is 0.0055 away and the wear limit 0.0175, so the upper
    // one is named.
    for (const VerdictCase& c : kBoundaries) {
        SCOPED_TRACE(c.name);
        const auto inspection = inspect(m10(c.position), c.gauge, c.as, {c.measured}, c.U);
        ASSERT_TRUE(inspection.has_value());
        EXPECT_EQ(describe(*inspection),
                  "E " + std::string(c.pitchDiameter) + ", " + verdictName(c.verdict));
        // The text as typed is kept whole, blanks included, while the single reading drops them: "
        // 1.03400e1\t" stays so in measured and is "1.03400e1" in readings[0].
        EXPECT_EQ(inspection->measured, c.measured);
        EXPECT_EQ(inspection->message(), "");
        ASSERT_EQ(inspection->readings.size(), 1u);
        EXPECT_EQ(inspection->readings[0].text, trimBlanks(c.measured));
        EXPECT_EQ(inspection->readings[0].verdict, c.verdict);
        // With one reading the smallest, largest and mean E coincide; the tests with several
        // readings tell them apart.
        EXPECT_EQ(inspection->pitchDiameterMin, c.pitchDiameter);
        EXPECT_EQ(inspection->pitchDiameterMax, c.pitchDiameter);
        EXPECT_EQ(inspection->rule, DecisionRule{c.U});
    }
}

// Over every standard thread and every listed wire that can measure it, a reading equal to a
// shown M limit lies on that limit, and one step of 0.0001 beyond it lies outside.
TEST(Inspection, ReadingsOnTheShownMLimits) {
    // Counts the gauges that were really checked. The loops skip many combinations, and without
    // the bound at the end a filter that let nothing through would pass unnoticed.
    int judged = 0;
    for (const SeriesThread& thread : seriesThreads(kSeries, Series::All)) {
        const std::string d = numberToText(thread.d);
        const std::string P = numberToText(thread.P);
        for (std::string_view wire : kMeasuringWires) {
            if (wireOutOfRange(*textToNumber(wire), thread.P))
                continue;
            for (Position position : {H, G}) {
                const CompletedRun run = calculated(d, P, "6", position, wire);
                // Stopped runs and runs with warnings are left out. The lines below dereference
                // gauge limits and M limits unchecked, so they rely on this filter.
                if (run.outcome.message || !run.outcome.warnings.empty())
                    continue;
                for (Gauge gauge : {GO, NOTGO}) {
                    SCOPED_TRACE("M" + d + "x" + P + (position == H ? "-6H" : "-6G") + " wire " +
                                 std::string(wire) + (gauge == GO ? " GO" : " NOT GO"));
                    const LimitTexts limits =
                        *gaugeLimits(run.sheet, run.outcome, gauge)->threeWire;
                    // Steps in numbers but hands over a text of four decimals again. Adding 0.0001
                    // to 10.3443 need not give the exact double for 10.3444, and the rounding
                    // removes that error before the reading is judged.
                    const auto verdictOf = [&](const std::string& text, double step) {
                        const std::string reading =
                            applyPattern(*textToNumber(text) + step, Pattern::TenThousands);
                        return verdictName(inspect(run, gauge, M, {reading})->verdict);
                    };
                    // Limits are inclusive on the better side: a reading on max or min is still
                    // new, and one on the wear limit is still usable. One step outwards changes
                    // the verdict.
                    EXPECT_EQ(verdictOf(limits.max, 0), "new");
                    EXPECT_EQ(verdictOf(limits.max, 0.0001), "oversize");
                    EXPECT_EQ(verdictOf(limits.min, 0), "new");
                    EXPECT_EQ(verdictOf(limits.min, -0.0001), "worn_usable");
                    EXPECT_EQ(verdictOf(limits.wear, 0), "worn_usable");
                    EXPECT_EQ(verdictOf(limits.wear, -0.0001), "worn_out");
                    ++judged;
                }
            }
        }
    }
    EXPECT_GT(judged, 500);
}

// The worked example of the README: GO of M10 x 1.5-6H over 0.866 mm. The uncorrected formula
// gave E 9.0440 for 10.3430, above the largest size.
TEST(Inspection, ReadmeWorkedExample) {
    // M 10.3430 less 1.299 would be 9.0440, above the maximum of 9.0435. The lead-angle term takes
    // off another 0.0018, which gives 9.0422 and the verdict new.
    const auto inspection = inspect(m10(H), GO, M, {"10.3430"});
    ASSERT_TRUE(inspection.has_value());
    EXPECT_EQ(describe(*inspection), "E 9.0422, new");
    EXPECT_EQ(inspection->limits.pitchDiameter, (LimitTexts{"9.0435", "9.0325", "9.0205"}));
    EXPECT_EQ(inspection->limits.threeWire, (LimitTexts{"10.3443", "10.3333", "10.3213"}));
    EXPECT_EQ(decisionRuleText(inspection->rule), "简单判定");
}

// The verdict is that of the worst reading, not of the mean. Readings 9.0400 and 9.0300 average
// 9.0350, which alone would be new, yet the result is WornUsable. Oversize outranks WornOut, and
// WornOut outranks WornUsable.
TEST(Inspection, SeveralReadings) {
    struct Case {
        const char* name;
        MeasuredAs as;
        // An element may itself hold several readings parted by semicolons, so this count can be
        // smaller than that of the readings expected.
        std::vector<std::string_view> values;
        std::vector<std::string> readings;
        std::vector<std::string> pitchDiameters;
        // Taken from the unrounded E and rounded once: 9.04004 and 9.04005 average 9.040045, shown
        // as 9.0400. Averaging the shown 9.0400 and 9.0401 would give 9.0401 instead.
        std::string mean;
        std::string min;
        std::string max;
        Verdict verdict;
    };
    // H GO: max 9.0435, min 9.0325, wear 9.0205.
    // clang-format off
    const Case cases[] = {
        {"all new",                       E, {"9.0400;9.0410"},  {"9.0400", "9.0410"}, {"9.0400", "9.0410"}, "9.0405", "9.0400", "9.0410", Verdict::New},
        {"one worn usable",               E, {"9.0400", "9.0300"}, {"9.0400", "9.0300"}, {"9.0400", "9.0300"}, "9.0350", "9.0300", "9.0400", Verdict::WornUsable},
        {"worn out beats worn usable",    E, {" 9.0300 ; 9.0200 ", "9.04"}, {"9.0300", "9.0200", "9.04"}, {"9.0300", "9.0200", "9.0400"}, "9.0300", "9.0200", "9.0400", Verdict::WornOut},
        {"oversize beats worn out",       E, {"9.0200;9.0440;9.0300"}, {"9.0200", "9.0440", "9.0300"}, {"9.0200", "9.0440", "9.0300"}, "9.0313", "9.0200", "9.0440", Verdict::Oversize},
        {"the mean of unrounded E",       E, {"9.04004;9.04005"}, {"9.04004", "9.04005"}, {"9.0400", "9.0401"}, "9.0400", "9.0400", "9.0401", Verdict::New},
        {"from M, along and across",      M, {"10.3430;10.3400", "10.3444"}, {"10.3430", "10.3400", "10.3444"}, {"9.0422", "9.0392", "9.0436"}, "9.0417", "9.0392", "9.0436", Verdict::Oversize},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto inspection = inspect(m10(H), GO, c.as, c.values);
        ASSERT_TRUE(inspection.has_value());
        EXPECT_EQ(verdictName(inspection->verdict), verdictName(c.verdict));
        ASSERT_EQ(inspection->readings.size(), c.readings.size());
        for (std::size_t i = 0; i < c.readings.size(); ++i) {
            EXPECT_EQ(inspection->readings[i].text, c.readings[i]);
            EXPECT_EQ(inspection->readings[i].pitchDiameter, c.pitchDiameters[i]);
        }
        EXPECT_EQ(inspection->pitchDiameter, c.mean);
        EXPECT_EQ(inspection->pitchDiameterMin, c.min);
        EXPECT_EQ(inspection->pitchDiameterMax, c.max);
    }
    // Values given separately are joined by a bare semicolon, and blanks inside them are left
    // alone, so measured does not show which readings came in one text and which in several.
    const auto joined = inspect(m10(H), GO, E, {" 9.04 ;9.03", "9.035"});
    EXPECT_EQ(joined->measured, " 9.04 ;9.03;9.035");
}

// The one form of several readings in one text, which the register stores: splitting gives back
// every text that was joined, empty ones and blanks included.
TEST(Inspection, ReadingsJoinAndSplitBack) {
    // The number of parts is one more than the number of semicolons: ";9.04;" splits into three,
    // the outer two empty, and an empty text into one empty part. Dropping empty parts would shift
    // the numbers by which refusals name a reading.
    struct Case {
        const char* name;
        std::vector<std::string_view> parts;
        std::string_view joined;
    };
    const Case cases[] = {
        {"one reading", {"9.0400"}, "9.0400"},
        {"three readings", {"9.0400", "9.0410", "9.0395"}, "9.0400;9.0410;9.0395"},
        {"blanks kept", {" 9.04", "9.05 "}, " 9.04;9.05 "},
        {"empty readings", {"", "9.04", ""}, ";9.04;"},
        {"one empty reading", {""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joinReadings(c.parts), c.joined);
        EXPECT_EQ(splitReadings(c.joined), c.parts);
    }
}

// The range is checked on the value before rounding, so 0.10001 is refused although it would round
// to 0.1000. A value accepted is then rounded to four decimals, a tie going up: 0.00125 becomes
// 0.0013, and 0.00004 becomes 0, which is the simple rule.
TEST(Inspection, DecisionRuleFromText) {
    struct Case {
        const char* text;
        std::optional<double> U;
        const char* rule;
    };
    // clang-format off
    const Case cases[] = {
        {"0",        0.0,    "简单判定"},
        {"0.0000",   0.0,    "简单判定"},
        {"0.00004",  0.0,    "简单判定"},
        {"0.001",    0.001,  "保护带判定 U=0.0010"},
        {" 1e-3 ",   0.001,  "保护带判定 U=0.0010"},
        {"0.00125",  0.0013, "保护带判定 U=0.0013"},
        {"0.1",      0.1,    "保护带判定 U=0.1000"},
        {"0.10001",  std::nullopt, ""},
        {"-0.001",   std::nullopt, ""},
        {"0.5",      std::nullopt, ""},
        {"",         std::nullopt, ""},
        {"abc",      std::nullopt, ""},
        {"0,001",    std::nullopt, ""},
        {"０．００１", 0.001, "保护带判定 U=0.0010"},
        {"\u30000.0012mm", 0.0012, "保护带判定 U=0.0012"},
        {"0.0012 毫米", 0.0012, "保护带判定 U=0.0012"},
        {"mm",       std::nullopt, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const auto rule = decisionRuleFromText(c.text);
        // Fatal, because the lines below dereference both optionals. A row where both are empty
        // has been fully checked at this point and is skipped next.
        ASSERT_EQ(rule.has_value(), c.U.has_value());
        if (!rule)
            continue;
        EXPECT_DOUBLE_EQ(rule->U, *c.U);
        EXPECT_EQ(decisionRuleText(*rule), c.rule);
    }
    EXPECT_EQ(kUncertaintyOutOfRange, "不确定度应在 0 到 0.1 毫米之间");
    // A value in range with a comma is told about its comma, not about its range.
    EXPECT_EQ(uncertaintyRefusal("0,0012"), "小数点请用“.”");
    // The full-width comma gets the same advice as the plain one. With two commas, as in "1,2,3",
    // replacing a comma by a point would not make a number, so the general range message is given.
    EXPECT_EQ(uncertaintyRefusal("０，００１２"), "小数点请用“.”");
    EXPECT_EQ(uncertaintyRefusal("0.5"), kUncertaintyOutOfRange);
    EXPECT_EQ(uncertaintyRefusal("1,2,3"), kUncertaintyOutOfRange);
}

// Readings as a Chinese input method types them, and which of several readings a refusal names.
TEST(Inspection, TypedReadings) {
    // Texts are normalised before judging: full-width digits and signs become plain ones, and a
    // unit after a number is dropped, so "10.343mm" is judged as "10.343". A unit alone stays "mm"
    // and is refused. A decimal comma is kept in the text, with a message of its own.
    struct Case {
        const char* name;
        MeasuredAs as;
        std::vector<std::string_view> values;
        std::vector<std::string> texts;          // each reading's text as judged
        std::vector<std::string> pitchDiameters; // each reading's E
        std::string message;                     // empty with a verdict
    };
    // H GO: max 9.0435, min 9.0325, wear 9.0205; M 10.3443 / 10.3333 / 10.3213.
    // clang-format off
    const Case cases[] = {
        {"full-width digits and point", M, {"１０．３４３０"}, {"10.3430"}, {"9.0422"}, ""},
        {"full-width separator",        M, {"10.3430；10.3425"}, {"10.3430", "10.3425"}, {"9.0422", "9.0417"}, ""},
        {"ideographic blanks",          E, {"\u30009.0400\u3000"}, {"9.0400"}, {"9.0400"}, ""},
        {"a unit after the value",      M, {"10.343mm", "10.3430 毫米"}, {"10.343", "10.3430"}, {"9.0422", "9.0422"}, ""},
        {"full-width signs",            E, {"＋9.04"}, {"+9.04"}, {"9.0400"}, ""},
        {"one comma",                   M, {"10,3430"}, {"10,3430"}, {""}, "小数点请用“.”"},
        {"the second of three bad",     E, {"9.04;9.03x;9.035"}, {"9.04", "9.03x", "9.035"}, {"9.0400", "", "9.0350"}, "第 2 个读数：请输入实测值"},
        {"a comma among several",       E, {"9.04", "9,03"}, {"9.04", "9,03"}, {"9.0400", ""}, "第 2 个读数：小数点请用“.”"},
        {"the first bad is named",      E, {"x;9.04;y"}, {"x", "9.04", "y"}, {"", "9.0400", ""}, "第 1 个读数：请输入实测值"},
        {"a unit alone",                E, {"mm"}, {"mm"}, {""}, "请输入实测值"},
        {"two points",                  E, {"9.0.4"}, {"9.0.4"}, {""}, "请输入实测值"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto inspection = inspect(m10(H), GO, c.as, c.values);
        ASSERT_TRUE(inspection.has_value());
        // The message names the position of the first bad reading, counted from 1, but only when
        // there are several; a lone reading gets the bare text.
        EXPECT_EQ(inspection->message(), c.message);
        EXPECT_EQ(inspection->verdict.has_value(), c.message.empty());
        ASSERT_EQ(inspection->readings.size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(inspection->readings[i].text, c.texts[i]);
            // Good readings beside a bad one still show their E, as in "9.04;9.03x;9.035", yet
            // none of them carries a verdict, because one refused reading withholds judgement from
            // the whole measurement.
            EXPECT_EQ(inspection->readings[i].pitchDiameter, c.pitchDiameters[i]);
            EXPECT_EQ(inspection->readings[i].verdict.has_value(), c.message.empty());
        }
    }
}

// A reading far beyond the limits of the run's thread is no reading of that thread: the readings
// of an M10 gauge kept when the run changes to M24 or M3 are refused, not judged worn or oversize.
TEST(Inspection, ImplausibleReadings) {
    // The two threads fall on either side of the margin rule, which takes the larger of 3 TD2 and
    // 0.5 mm. M24x3 gets 3 x 0.335 = 1.005 mm, and M3x0.5, where 3 x 0.125 is just 0.375, gets 0.5
    // mm.
    const CompletedRun m24 = calculated("24", "3", "6", H, "1.732");
    const CompletedRun m3 = calculated("3", "0.5", "6", H, "0.291");
    // M24x3-6H has TD2 0.335, so its margin is 3 TD2; M3x0.5-6H has TD2 0.125, and 0.5 mm.
    const double td2 = m24.sheet.number(Field::Text54).value_or(0.0);
    // Guards the choice of thread: if the table value changed so that 0.5 mm ruled here, the rows
    // about 3 TD2 would test the wrong branch. The fallback of 0.0 above makes an unreadable field
    // fail this check, as the 1.0 does for M3 below.
    ASSERT_GT(3 * td2, 0.5);
    const auto limits = gaugeLimits(m24.sheet, m24.outcome, GO);
    ASSERT_TRUE(limits.has_value());
    const double max = *textToNumber(limits->pitchDiameter.max);
    // The margin runs outwards from the outermost limits, upwards from max and downwards from
    // wear, not from the middle of the zone.
    const double wear = *textToNumber(limits->pitchDiameter.wear);
    const auto fourDecimals = [](double v) { return applyPattern(v, Pattern::TenThousands); };
    ASSERT_LT(3 * m3.sheet.number(Field::Text54).value_or(1.0), 0.5);
    const double m3Max = *textToNumber(gaugeLimits(m3.sheet, m3.outcome, GO)->pitchDiameter.max);
    struct Case {
        const char* name;
        const CompletedRun& run;
        MeasuredAs as;
        // An owning string, since these readings are put together at run time from the calculated
        // limits. The views passed to inspect point into it while the case exists.
        std::string value;
        std::string message; // empty with a verdict
    };
    const std::string againstM24 = "读数与 M24×3-6H 不符，请检查螺纹或读数";
    const Case cases[] = {
        {"M10's GO reading on M24", m24, M, "10.3430", againstM24},
        {"M10's GO reading on M3", m3, M, "10.3430", "读数与 M3×0.5-6H 不符，请检查螺纹或读数"},
        {"just within 3 TD2 above", m24, E, fourDecimals(max + 3 * td2), ""},
        {"just beyond 3 TD2 above", m24, E, fourDecimals(max + 3 * td2 + 0.0001), againstM24},
        {"just within 3 TD2 below", m24, E, fourDecimals(wear - 3 * td2), ""},
        {"just beyond 3 TD2 below", m24, E, fourDecimals(wear - 3 * td2 - 0.0001), againstM24},
        {"0.5 mm on a narrow thread", m3, E, fourDecimals(m3Max + 0.5), ""},
        {"beyond 0.5 mm", m3, E, fourDecimals(m3Max + 0.5001),
         "读数与 M3×0.5-6H 不符，请检查螺纹或读数"},
        {"one of several", m24, E, fourDecimals(max) + ";9.04", "第 2 个读数：" + againstM24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto inspection = inspect(c.run, GO, c.as, {c.value});
        ASSERT_TRUE(inspection.has_value());
        EXPECT_EQ(inspection->message(), c.message);
        EXPECT_EQ(inspection->verdict.has_value(), c.message.empty());
        // The refusal is compared only where one is expected, and it is the same kind whether the
        // message names the thread alone or the reading's position as well.
        if (!c.message.empty()) {
            EXPECT_EQ(inspection->refusal, Refusal::Implausible);
        }
    }
}

// These are the four verdicts reached without a guard band. Only the two beyond a rejecting limit
// count as rejects; a gauge below its minimum but not below the wear limit may stay in use.
TEST(Inspection, VerdictTextsAndRejects) {
    struct Case {
        Verdict verdict;
        std::string_view text;
        bool reject;
    };
    // clang-format off
    const Case cases[] = {
        {Verdict::Oversize,   "超上限",   true},
        {Verdict::New,        "新规合格", false},
        {Verdict::WornUsable, "磨损可用", false},
        {Verdict::WornOut,    "磨损报废", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(verdictName(c.verdict));
        EXPECT_EQ(verdictText(c.verdict), c.text);
        EXPECT_EQ(isReject(c.verdict), c.reject);
    }
}

// The views point into the strings of the argument, so that vector must outlive the result.
// Passing a temporary would leave them dangling, which is why the long lists are named variables
// in the test below.
std::vector<std::string_view> readingsOf(const std::vector<std::string>& texts) {
    return {texts.begin(), texts.end()};
}

TEST(Inspection, Refusals) {
    const CompletedRun wrongWire = calculated("10", "1.5", "6", H, "0.118");
    const CompletedRun untolerated = calculated("300", "8", "8", H, "4.773");
    // Has both faults at once, to pin the order of the checks: gauge tolerances come first, even
    // before a reading that is no number. Then comes the wire, then the number of readings.
    const CompletedRun untoleratedWrongWire = calculated("300", "8", "8", H, "0.118");
    // One list exactly at the permitted count and one just past it, so the limit is tested from
    // both sides.
    const std::vector<std::string> hundred(100, "9.04");
    const std::vector<std::string> hundredAndOne(101, "9.04");
    struct Case {
        const char* name;
        const CompletedRun& run;
        MeasuredAs as;
        std::vector<std::string_view> values;
        // Empty where a verdict is expected. Size alone leads to two different answers:
        // 99999999999.9999 can still be shown, so it is Implausible for an M10, while 1e11 cannot
        // be shown and asks for a measurement, as text that is no number does.
        std::optional<Refusal> refusal;
    };
    // clang-format off
    const Case cases[] = {
        {"no number text",              m10(H), E, {"abc"},                 Refusal::EnterMeasurement},
        {"one bad among good",          m10(H), E, {"9.04;9x03;9.035"},     Refusal::EnterMeasurement},
        {"an empty reading",            m10(H), M, {"10.34;"},              Refusal::EnterMeasurement},
        {"an empty value",              m10(H), M, {""},                    Refusal::EnterMeasurement},
        {"no value at all",             m10(H), E, {},                      Refusal::EnterMeasurement},
        {"beyond the double range",     m10(H), E, {"1e999"},               Refusal::EnterMeasurement},
        {"E the sheet cannot show",     m10(H), E, {"1.7976931348623157e308"}, Refusal::EnterMeasurement},
        {"M the sheet cannot show",     m10(H), M, {"1.7976931348623157e308"}, Refusal::EnterMeasurement},
        {"M that leaves no E",          m10(H), M, {"1.2"},                 Refusal::EnterMeasurement},
        {"E just inside what it shows", m10(H), E, {"99999999999.9999"},    Refusal::Implausible},
        {"E just inside, negative",     m10(H), E, {"-99999999999.9999"},   Refusal::Implausible},
        {"E at 1e11",                   m10(H), E, {"1e11"},                Refusal::EnterMeasurement},
        {"E far beyond",                m10(H), E, {"9.04;1e305"},          Refusal::EnterMeasurement},
        {"E far beyond, negative",      m10(H), E, {"-1e308"},              Refusal::EnterMeasurement},
        {"M whose E lies far beyond",   m10(H), M, {"1e305"},               Refusal::EnterMeasurement},
        {"E of 1e20",                   m10(H), E, {"1e20"},                Refusal::EnterMeasurement},
        {"100 readings",                m10(H), E, readingsOf(hundred),     std::nullopt},
        {"101 readings",                m10(H), E, readingsOf(hundredAndOne), Refusal::TooManyReadings},
        {"M over a wire out of range",  wrongWire, M, {"8.1"},              Refusal::WireCannotMeasure},
        {"E beside a wire out of range",wrongWire, E, {"9.04"},             std::nullopt},
        {"M without gauge tolerances",  untolerated, M, {"297.5"},          Refusal::NoGaugeTolerances},
        {"E without gauge tolerances",  untolerated, E, {"294.8039"},       Refusal::NoGaugeTolerances},
        {"that comes first",            untoleratedWrongWire, M, {"x"},     Refusal::NoGaugeTolerances},
        {"the wire before the count",   wrongWire, M, readingsOf(hundredAndOne), Refusal::WireCannotMeasure},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto inspection = inspectGauge(c.run.sheet, c.run.outcome,
                                             Measurement{GO, c.as, c.values}, DecisionRule{});
        ASSERT_TRUE(inspection.has_value());
        EXPECT_EQ(refusalName(inspection->refusal), refusalName(c.refusal));
        EXPECT_EQ(inspection->verdict.has_value(), !c.refusal.has_value());
        if (!c.refusal)
            continue;
        // Implausible is left out because its message names the thread and so varies with the run.
        // The others are compared by their ending, since a refusal among several readings has the
        // reading's position in front.
        if (*c.refusal != Refusal::Implausible) {
            EXPECT_TRUE(inspection->message().ends_with(refusalText(*c.refusal)))
                << inspection->message();
        }
        EXPECT_EQ(inspection->pitchDiameter, "");
        for (const Reading& reading : inspection->readings)
            EXPECT_FALSE(reading.verdict.has_value());
        // Limits are filled in even when the reading is refused, so they can still be shown beside
        // the message.
        EXPECT_FALSE(inspection->limits.pitchDiameter.max.empty());
    }
}

// The figure in the second text has to match the count at which TooManyReadings sets in, which the
// cases above fix at 100 accepted and 101 refused.
TEST(Inspection, RefusalTexts) {
    EXPECT_EQ(refusalText(Refusal::EnterMeasurement), "请输入实测值");
    EXPECT_EQ(refusalText(Refusal::TooManyReadings), "每个量规最多 100 个读数");
    EXPECT_EQ(refusalText(Refusal::WireCannotMeasure), "三针直径不适合该螺距，不能由M值判定");
    EXPECT_EQ(refusalText(Refusal::NoGaugeTolerances), "该螺纹没有量规公差，不能检验");
}

// A judgement made over other wires than the sheet's (certified ones, or wires certified at zero
// force) is found again from what it shows, over the sheet's own wire: its M limits lie within the
// range that its E give, its verdict is the one its M limits give under its rule, and its E moved
// no further than setupShiftOfE allows. Readings in 0.0001 mm steps across the largest size and
// the wear limit, of a GO and a NOT GO gauge, under every rule, so that every rounding near a
// limit is met.
TEST(Inspection, JudgementsOverOtherWiresAreFoundOverTheSheetsWire) {
    // Stays the same sheet, over its 0.866 wire, for the whole test. Only the certificate varies,
    // which stands for what a later reader of the judgement would not have at hand.
    const CompletedRun& run = m10(Position::H);
    struct Wires {
        const char* name;
        WireCertificate certificate;
    };
    const Wires wires[] = {
        {"nominal", {}},
        {"thinnest functional", {0.856}},
        {"certified 0.8661", {0.8661}},
        {"thickest functional", {0.876}},
        {"zero force 1.5 N", {0.8658, WireConvention::ZeroForce, 1.5}},
        {"thinnest at 50 N", {0.856, WireConvention::ZeroForce, 50.0}},
        {"thickest at 50 N on carbide",
         {0.876, WireConvention::ZeroForce, 50.0, Material::Steel, Material::Carbide}},
    };
    // The simple rule, then two sizes of U under both Guarded and NonBinary. The larger U of
    // 0.0039 is well inside the 0.0080 mm that the readings reach on either side of a limit, so
    // the changes of verdict at the limit plus or minus U are met too.
    const DecisionRule rules[] = {{},
                                  {0.0007, Decision::Guarded},
                                  {0.0039, Decision::Guarded},
                                  {0.0007, Decision::NonBinary},
                                  {0.0039, Decision::NonBinary}};
    // Turns a shown size into whole steps of 0.0001, so "10.3443" becomes 103443 and comparisons
    // are exact. A text that is no number counts as 0.
    const auto units = [](const std::string& text) {
        return std::llround(textToNumber(text).value_or(0.0) * 1e4);
    };
    int failures = 0;
    // Prints the first ten failures only but counts them all. The loops make 2 x 7 x 5 x 2 x 161 =
    // 22540 readings, and one wrong rounding could fail thousands of them.
    const auto fail = [&failures](const std::string& what) {
        if (++failures <= 10)
            ADD_FAILURE() << what;
    };
    for (const Gauge gauge : {Gauge::Go, Gauge::NotGo}) {
        for (const Wires& w : wires) {
            // The M limits over these wires, across which the readings go.
            const LimitTexts usedM =
                *gaugeLimits(run.sheet, run.outcome, gauge, w.certificate)->threeWire;
            for (const DecisionRule& rule : rules) {
                MeasurementSetup setup;
                setup.decision = rule.decision;
                // A given U is set only when the rule reports itself guarded; otherwise the setup
                // keeps its own default.
                if (rule.guarded())
                    setup.givenU = rule.U;
                setup.wire = w.certificate;
                for (const std::string* limit : {&usedM.max, &usedM.wear}) {
                    for (int step = -80; step <= 80; ++step) {
                        const std::string M =
                            applyPattern(textToNumber(*limit).value_or(0.0) + step * 1e-4,
                                         Pattern::TenThousands);
                        // Holds a view of the string M declared just above, so it must not be kept
                        // beyond this pass of the loop.
                        const Measurement measurement{gauge, MeasuredAs::ThreeWire, {M}};
                        const std::string name =
                            std::string(w.name) + ", " + decisionRuleText(rule) + ", M " + M + ": ";
                        const auto judged =
                            inspectGauge(run.sheet, run.outcome, measurement, setup);
                        // The same reading judged over the sheet's own wire, needed only as the
                        // starting point from which the shift of E is measured.
                        const auto nominal =
                            inspectGauge(run.sheet, run.outcome, measurement, rule);
                        if (!judged || !judged->verdict || !nominal || !nominal->verdict) {
                            fail(name + "not judged");
                            continue;
                        }
                        const LimitTexts& shownM = *judged->limits.threeWire;
                        const std::string& E = judged->readings[0].pitchDiameter;
                        // The wire is not handed over: its effect is inferred from how E differs
                        // from M. Both were rounded to 0.0001, so the result is a low and a high
                        // end for each limit rather than a single value, and the limits really
                        // used must lie between them, ends included.
                        const auto range =
                            threeWireLimitsFor(run.sheet, gauge, {textToNumber(M).value_or(0.0)},
                                               {textToNumber(E).value_or(0.0)});
                        if (!range || units(shownM.max) < units(range->low.max) ||
                            units(shownM.max) > units(range->high.max) ||
                            units(shownM.wear) < units(range->low.wear) ||
                            units(shownM.wear) > units(range->high.wear))
                            fail(name + "M limits " + shownM.max + " " + shownM.wear +
                                 " outside the range of E " + E);
                        // Judges the reading again from the shown M limits and the rule alone,
                        // without the certificate, and must come to the same verdict.
                        const auto verdict =
                            verdictAgainst(run.sheet, run.outcome, measurement, rule, shownM);
                        if (verdictName(verdict) != verdictName(judged->verdict))
                            fail(name + verdictName(verdict) + " against " +
                                 verdictName(judged->verdict));
                        const auto shift = setupShiftOfE(run.sheet, textToNumber(M).value_or(0));
                        const double moved =
                            static_cast<double>(units(E) -
                                                units(nominal->readings[0].pitchDiameter)) *
                            1e-4;
                        // The allowance of one step on either side covers rounding: each of the
                        // two E may be off by up to half a step, so their difference may be off by
                        // a whole one.
                        if (!shift || moved < shift->low - 1e-4 || moved > shift->high + 1e-4)
                            fail(name + "E moved beyond what a setup can move it");
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// E moved unevenly fits no wire, and M limits that the judgement could not have used lie outside
// the range; the verdict against other limits follows them.
TEST(Inspection, WhatNoWireGives) {
    const CompletedRun& run = m10(Position::H);
    // Over the sheet's wire: M 10.3430 and 10.3425 give E 9.0422 and 9.0417, M limits 10.3443,
    // 10.3333 and 10.3213.
    const auto fits =
        threeWireLimitsFor(run.sheet, Gauge::Go, {10.3430, 10.3425}, {9.0422, 9.0417});
    const auto units = [](const std::string& text) {
        return std::llround(textToNumber(text).value_or(0.0) * 1e4);
    };
    ASSERT_TRUE(fits);
    EXPECT_LE(units(fits->low.max), 103443);
    EXPECT_GE(units(fits->high.max), 103443);
    EXPECT_LE(units(fits->low.wear), 103213);
    EXPECT_GE(units(fits->high.wear), 103213);
    // Two readings that agree with one wire pin the maximum to within one step, so the range
    // cannot pass simply by being wide.
    EXPECT_LE(units(fits->high.max) - units(fits->low.max), 1);
    // Both moved by 0.0030: the M limits by as much the other way.
    const auto moved =
        threeWireLimitsFor(run.sheet, Gauge::Go, {10.3430, 10.3425}, {9.0452, 9.0447});
    // For a given M a larger E means a smaller allowance for the wire, so the limits drop by the
    // same 0.0030: 10.3443 becomes 10.3413, or 103413 steps. The strict bound of 103410 below
    // keeps the range close to that value.
    ASSERT_TRUE(moved);
    EXPECT_LE(units(moved->low.max), 103413);
    EXPECT_GE(units(moved->high.max), 103413);
    EXPECT_GT(units(moved->low.max), 103410);
    // Here the first E is unmoved and the second is 0.0003 higher. One wire shifts all readings
    // almost alike, and rounding cannot explain a gap of three steps, so no range is given. Lists
    // of unequal length give none either.
    EXPECT_FALSE(threeWireLimitsFor(run.sheet, Gauge::Go, {10.3430, 10.3425}, {9.0422, 9.0420}));
    EXPECT_FALSE(threeWireLimitsFor(run.sheet, Gauge::Go, {10.3430}, {}));

    const Measurement onMax{Gauge::Go, MeasuredAs::ThreeWire, {"10.3443"}};
    const LimitTexts nominalM{"10.3443", "10.3333", "10.3213"};
    // Each limit is 0.0003 below the nominal one, so a reading of 10.3443 that was just on the
    // maximum is now above it and turns from new to oversize.
    const LimitTexts lower{"10.3440", "10.3330", "10.3210"};
    EXPECT_EQ(verdictName(verdictAgainst(run.sheet, run.outcome, onMax, {}, nominalM)), "new");
    EXPECT_EQ(verdictName(verdictAgainst(run.sheet, run.outcome, onMax, {}, lower)), "oversize");
    // The excess of 0.0003 is smaller than U = 0.0005, so under the NonBinary rule the reading is
    // a conditional fail instead of a plain oversize.
    EXPECT_EQ(verdictName(verdictAgainst(run.sheet, run.outcome, onMax,
                                         {0.0005, Decision::NonBinary}, lower)),
              "conditional_fail_upper");
    // A limit text that is no number, here the wear limit "x", gives no verdict at all, even
    // though the reading itself is good.
    EXPECT_FALSE(verdictAgainst(run.sheet, run.outcome, onMax, {}, {"10.344", "10.3330", "x"}));
}

} // namespace
} // namespace threadcalc
