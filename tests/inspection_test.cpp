#include "calc/inspection.h"

#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "calc/memory_sheet.h"
#include "calc/thread_inputs.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace threadcalc {
namespace {

// True when the outcome of calculate says the run filled the sheet.
bool completed(const CalcOutcome& outcome) {
    return !outcome.message.has_value();
}

// M10 x 1.5, grade 6, measured over wires of 0.866 mm, so that E = M - 1.299. The limits read
//   H: GO 9.0435 / 9.0325 / wear 9.0205, NOT GO 9.2170 / 9.2060 / wear 9.2000;
//   G: GO 9.0755 / 9.0645 / wear 9.0525, NOT GO 9.2490 / 9.2380 / wear 9.2320.
const MemorySheet& m10Sheet(Position position) {
    static const auto make = [](Position p) {
        CalculatedSheet calculated = calculateFresh({"10", "1.5", "6", p, "0.866"});
        EXPECT_TRUE(completed(calculated.outcome));
        return calculated.sheet;
    };
    static const MemorySheet h = make(Position::H);
    static const MemorySheet g = make(Position::G);
    return position == Position::H ? h : g;
}

// An ASCII name, so that a failing row prints readably.
std::string verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Oversize:
        return "oversize";
    case Verdict::New:
        return "new";
    case Verdict::WornUsable:
        return "worn usable";
    case Verdict::WornOut:
        return "worn out";
    }
    return "?";
}

std::string describe(const Inspection& inspection) {
    if (!inspection.verdict)
        return inspection.message == kEnterMeasurement ? "no verdict, enter a measurement"
                                                       : "no verdict, no message";
    return "E " + inspection.pitchDiameter + ", " + verdictName(*inspection.verdict);
}

constexpr auto M = MeasuredAs::ThreeWire;
constexpr auto E = MeasuredAs::PitchDiameter;
constexpr auto H = Position::H;
constexpr auto G = Position::G;
constexpr auto GO = Gauge::Go;
constexpr auto NOTGO = Gauge::NotGo;

struct VerdictCase {
    const char* name;
    Position position;
    Gauge gauge;
    MeasuredAs as;
    std::string_view measured;
    std::string_view pitchDiameter;
    Verdict verdict;
};

// clang-format off
constexpr VerdictCase kBoundaries[] = {
    {"H GO from M just above max",         H, GO,    M, "10.3426",   "9.0436", Verdict::Oversize},
    {"H GO from M at max",                 H, GO,    M, "10.3425",   "9.0435", Verdict::New},
    {"H GO from M at min",                 H, GO,    M, "10.3315",   "9.0325", Verdict::New},
    {"H GO from M just below min",         H, GO,    M, "10.3314",   "9.0324", Verdict::WornUsable},
    {"H GO from M at wear limit",          H, GO,    M, "10.3195",   "9.0205", Verdict::WornUsable},
    {"H GO from M just below wear limit",  H, GO,    M, "10.3194",   "9.0204", Verdict::WornOut},
    {"H GO from E just above max",         H, GO,    E, "9.0436",    "9.0436", Verdict::Oversize},
    {"H GO from E just below wear limit",  H, GO,    E, "9.0204",    "9.0204", Verdict::WornOut},
    {"H NOT GO from E just above max",     H, NOTGO, E, "9.2171",    "9.2171", Verdict::Oversize},
    {"H NOT GO from E at max",             H, NOTGO, E, "9.217",     "9.2170", Verdict::New},
    {"H NOT GO from E at min",             H, NOTGO, E, "9.2060",    "9.2060", Verdict::New},
    {"H NOT GO from E just below min",     H, NOTGO, E, "9.2059",    "9.2059", Verdict::WornUsable},
    {"H NOT GO from E at wear limit",      H, NOTGO, E, "9.2",       "9.2000", Verdict::WornUsable},
    {"H NOT GO from E below wear limit",   H, NOTGO, E, "9.1999",    "9.1999", Verdict::WornOut},
    {"H NOT GO from M at max",             H, NOTGO, M, "10.516",    "9.2170", Verdict::New},
    {"H NOT GO from M just above max",     H, NOTGO, M, "10.5161",   "9.2171", Verdict::Oversize},
    {"G GO from E just above max",         G, GO,    E, "9.0756",    "9.0756", Verdict::Oversize},
    {"G GO from E at max",                 G, GO,    E, "9.0755",    "9.0755", Verdict::New},
    {"G GO from E at min",                 G, GO,    E, "9.0645",    "9.0645", Verdict::New},
    {"G GO from E just below min",         G, GO,    E, "9.0644",    "9.0644", Verdict::WornUsable},
    {"G GO from E at wear limit",          G, GO,    E, "9.0525",    "9.0525", Verdict::WornUsable},
    {"G GO from E just below wear limit",  G, GO,    E, "9.0524",    "9.0524", Verdict::WornOut},
    {"G GO from M at min",                 G, GO,    M, "10.3635",   "9.0645", Verdict::New},
    {"G GO from M just below min",         G, GO,    M, "10.3634",   "9.0644", Verdict::WornUsable},
    {"G NOT GO from M just above max",     G, NOTGO, M, "10.5481",   "9.2491", Verdict::Oversize},
    {"G NOT GO from M at max",             G, NOTGO, M, "10.548",    "9.2490", Verdict::New},
    {"G NOT GO from M at min",             G, NOTGO, M, "10.5370",   "9.2380", Verdict::New},
    {"G NOT GO from M just below min",     G, NOTGO, M, "10.5369",   "9.2379", Verdict::WornUsable},
    {"G NOT GO from M at wear limit",      G, NOTGO, M, "10.5310",   "9.2320", Verdict::WornUsable},
    {"G NOT GO from M below wear limit",   G, NOTGO, M, "10.5309",   "9.2319", Verdict::WornOut},
    {"G NOT GO from E at wear limit",      G, NOTGO, E, "9.2320",    "9.2320", Verdict::WornUsable},
    {"G NOT GO from E below wear limit",   G, NOTGO, E, "9.2319",    "9.2319", Verdict::WornOut},
    // E is rounded to four decimals, a tie away from zero, before it is compared.
    {"E half a step above max rounds up",  H, GO,    E, "9.04355",   "9.0436", Verdict::Oversize},
    {"E under half a step above max",      H, GO,    E, "9.043549",  "9.0435", Verdict::New},
    {"E half a step below min rounds up",  H, GO,    E, "9.03245",   "9.0325", Verdict::New},
    {"E over half a step below min",       H, GO,    E, "9.032449",  "9.0324", Verdict::WornUsable},
    {"M half a step above max rounds up",  H, GO,    M, "10.34255",  "9.0436", Verdict::Oversize},
    {"M under half a step above max",      H, GO,    M, "10.342549", "9.0435", Verdict::New},
    {"M blanks around and an exponent",    H, GO,    M, " 1.03400e1\t", "9.0410", Verdict::New},
};
// clang-format on

TEST(Inspection, VerdictOnEachSideOfEveryLimit) {
    for (const VerdictCase& c : kBoundaries) {
        SCOPED_TRACE(c.name);
        const auto inspection =
            inspectGauge(m10Sheet(c.position), Measurement{c.gauge, c.as, c.measured}, false);
        ASSERT_TRUE(inspection.has_value());
        EXPECT_EQ(describe(*inspection),
                  "E " + std::string(c.pitchDiameter) + ", " + verdictName(c.verdict));
        EXPECT_EQ(inspection->measured, c.measured);
        EXPECT_TRUE(inspection->message.empty());
    }
}

TEST(Inspection, LimitsOfBothGaugesAndPositions) {
    struct Case {
        Position position;
        Gauge gauge;
        const char* max;
        const char* min;
        const char* wear;
    };
    // clang-format off
    const Case cases[] = {
        {H, GO,    "9.0435", "9.0325", "9.0205"},
        {H, NOTGO, "9.2170", "9.2060", "9.2000"},
        {G, GO,    "9.0755", "9.0645", "9.0525"},
        {G, NOTGO, "9.2490", "9.2380", "9.2320"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position == H ? "H " : "G ") +
                     (c.gauge == GO ? "GO" : "NOT GO"));
        const auto limits = gaugeLimits(m10Sheet(c.position), c.gauge);
        ASSERT_TRUE(limits.has_value());
        EXPECT_EQ(limits->max, c.max);
        EXPECT_EQ(limits->min, c.min);
        EXPECT_EQ(limits->wear, c.wear);
    }
}

// The worked example of the inspection section of the README: GO of M10 x 1.5-6H over 0.866 mm.
TEST(Inspection, ReadmeWorkedExample) {
    struct Case {
        const char* measured;
        const char* pitchDiameter;
        Verdict verdict;
    };
    // clang-format off
    const Case cases[] = {
        {"10.3430", "9.0440", Verdict::Oversize},
        {"10.3400", "9.0410", Verdict::New},
        {"10.3315", "9.0325", Verdict::New},
        {"10.3300", "9.0310", Verdict::WornUsable},
        {"10.3195", "9.0205", Verdict::WornUsable},
        {"10.3190", "9.0200", Verdict::WornOut},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.measured);
        const auto inspection = inspectGauge(m10Sheet(H), Measurement{GO, M, c.measured}, false);
        ASSERT_TRUE(inspection.has_value());
        EXPECT_EQ(inspection->measured, c.measured);
        EXPECT_EQ(inspection->pitchDiameter, c.pitchDiameter);
        EXPECT_EQ(inspection->limits.max, "9.0435");
        EXPECT_EQ(inspection->limits.min, "9.0325");
        EXPECT_EQ(inspection->limits.wear, "9.0205");
        EXPECT_EQ(describe(*inspection),
                  "E " + std::string(c.pitchDiameter) + ", " + verdictName(c.verdict));
    }
}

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
    EXPECT_EQ(kEnterMeasurement, "请输入实测值");
}

TEST(Inspection, MeasurementThatIsNoNumberGetsTheMessage) {
    for (const char* text : {"", " ", "abc", "10,34", "10.34mm", "1 0.34", "1e999", "-"}) {
        for (MeasuredAs as : {M, E}) {
            SCOPED_TRACE(std::string("\"") + text + (as == M ? "\" as M" : "\" as E"));
            const auto inspection = inspectGauge(m10Sheet(H), Measurement{GO, as, text}, true);
            ASSERT_TRUE(inspection.has_value());
            EXPECT_EQ(describe(*inspection), "no verdict, enter a measurement");
            EXPECT_EQ(inspection->pitchDiameter, "");
            EXPECT_EQ(inspection->measured, text);
            EXPECT_EQ(inspection->limits.max, "9.0435");
            EXPECT_FALSE(inspection->wireWarning);
        }
    }
}

TEST(Inspection, WireWarningCarriesOverToVerdictsFromMOnly) {
    struct Case {
        const char* name;
        MeasuredAs as;
        const char* measured;
        bool runWarned;
        bool expected;
    };
    // clang-format off
    const Case cases[] = {
        {"from M, run warned",        M, "10.3400", true,  true},
        {"from M, run did not warn",  M, "10.3400", false, false},
        {"from E, run warned",        E, "9.0410",  true,  false},
        {"from E, run did not warn",  E, "9.0410",  false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto inspection =
            inspectGauge(m10Sheet(H), Measurement{NOTGO, c.as, c.measured}, c.runWarned);
        ASSERT_TRUE(inspection.has_value());
        EXPECT_EQ(inspection->wireWarning, c.expected);
    }
}

TEST(Inspection, SheetWithoutResultsGivesNothing) {
    MemorySheet sheet;
    openSheet(sheet);
    sheet.setText(Field::txtb, "1.5");
    sheet.setText(Field::txtd02, "0.866");
    for (Gauge gauge : {GO, NOTGO}) {
        EXPECT_EQ(gaugeLimits(sheet, gauge), std::nullopt);
        for (MeasuredAs as : {M, E})
            EXPECT_FALSE(inspectGauge(sheet, Measurement{gauge, as, "9.04"}, false).has_value());
    }

    // A sheet with its limits but no number for the wire cannot turn M into E; E still works.
    MemorySheet noWire = m10Sheet(H);
    noWire.setText(Field::txtd02, "");
    EXPECT_FALSE(inspectGauge(noWire, Measurement{GO, M, "10.34"}, false).has_value());
    EXPECT_TRUE(inspectGauge(noWire, Measurement{GO, E, "9.04"}, false).has_value());
}

// Hand-filled GO limits with a pitch and wire of the caller's choice.
MemorySheet goLimitsSheet(std::string_view tolerance, std::string_view wearOffset,
                          std::string_view P, std::string_view wire) {
    MemorySheet sheet;
    sheet.setText(Field::m18, "9.0435");
    sheet.setText(Field::m19, tolerance);
    sheet.setText(Field::m21, wearOffset);
    sheet.setText(Field::txtb, P);
    sheet.setText(Field::txtd02, wire);
    return sheet;
}

// Without gauge tolerances (a pitch diameter tolerance beyond the tables) the three limits
// coincide: only exactly the largest size is still a new gauge, anything below is worn out.
TEST(Inspection, CoincidingLimits) {
    const MemorySheet sheet = goLimitsSheet("0", "0", "1.5", "0.866");
    struct Case {
        const char* measured;
        Verdict verdict;
    };
    // clang-format off
    const Case cases[] = {
        {"9.0436", Verdict::Oversize},
        {"9.0435", Verdict::New},
        {"9.0434", Verdict::WornOut},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.measured);
        const auto inspection = inspectGauge(sheet, Measurement{GO, E, c.measured}, false);
        ASSERT_TRUE(inspection.has_value());
        EXPECT_EQ(describe(*inspection),
                  "E " + std::string(c.measured) + ", " + verdictName(c.verdict));
    }
}

// A measurement at the end of the double range can take E beyond it; that is no measurement.
TEST(Inspection, PitchDiameterBeyondTheDoubleRange) {
    const MemorySheet sheet = goLimitsSheet("-0.011", "-0.023", "1e308", "0.866");
    const auto inspection = inspectGauge(sheet, Measurement{GO, M, "1.7e308"}, true);
    ASSERT_TRUE(inspection.has_value());
    EXPECT_EQ(describe(*inspection), "no verdict, enter a measurement");
    EXPECT_FALSE(inspection->wireWarning);
}

} // namespace
} // namespace threadcalc
