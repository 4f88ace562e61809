#include "calc/zone_diagram.h"

#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "calc/memory_sheet.h"
#include "calc/thread_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace threadcalc {
namespace {

MemorySheet completedSheet(const char* d, const char* P, const char* grade, Position position,
                           const char* wire = "0.866") {
    CompletedRun calculated = calculateFresh({d, P, grade, position, wire});
    EXPECT_FALSE(calculated.outcome.message) << d << "x" << P;
    return calculated.sheet;
}

const Zone* zoneById(const ZoneDiagram& diagram, const std::string& id) {
    for (const Zone& zone : diagram.zones) {
        if (zone.id == id)
            return &zone;
    }
    return nullptr;
}

struct ZoneCase {
    const char* name;
    Position position;
    struct Expected {
        const char* id;
        double lower;
        double upper;
    };
    std::vector<Expected> zones;
};

// M10x1.5-6H: D2 shows 9.026; the GO plug's new sizes 9.0325 to 9.0435, its wear limit 9.0205;
// the NOT GO plug's 9.2060 to 9.2170 and 9.2000. Position G moves everything up by EI = 32 µm.
TEST(ZoneDiagram, ZonesInMicrometresFromTheShownBasicPitchDiameter) {
    const ZoneCase cases[] = {
        {"M10x1.5-6H",
         Position::H,
         {{"D2", 0, 180},
          {"GO-new", 6.5, 17.5},
          {"GO-wear", -5.5, -5.5},
          {"NOTGO-new", 180, 191},
          {"NOTGO-wear", 174, 174}}},
        {"M10x1.5-6G",
         Position::G,
         {{"D2", 32, 212},
          {"GO-new", 38.5, 49.5},
          {"GO-wear", 26.5, 26.5},
          {"NOTGO-new", 212, 223},
          {"NOTGO-wear", 206, 206}}},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MemorySheet sheet = completedSheet("10", "1.5", "6", c.position);
        const auto diagram = zoneDiagram(sheet, {});
        ASSERT_TRUE(diagram);
        ASSERT_EQ(diagram->zones.size(), c.zones.size());
        for (const auto& expected : c.zones) {
            const Zone* zone = zoneById(*diagram, expected.id);
            ASSERT_NE(zone, nullptr) << expected.id;
            EXPECT_DOUBLE_EQ(zone->lowerUm, expected.lower) << expected.id;
            EXPECT_DOUBLE_EQ(zone->upperUm, expected.upper) << expected.id;
            EXPECT_EQ(zone->kind == ZoneKind::WearLimit, expected.lower == expected.upper)
                << expected.id;
        }
    }
}

TEST(ZoneDiagram, ReadingsBecomeMarksAndTextsThatAreNoNumbersAreLeftOut) {
    const MemorySheet sheet = completedSheet("10", "1.5", "6", Position::H);
    const std::vector<std::string> go{"9.0410", "9.0410", "x"};
    const std::vector<std::string> notGo{"9.2000"};
    const auto diagram = zoneDiagram(sheet, {go, notGo});
    ASSERT_TRUE(diagram);
    ASSERT_EQ(diagram->marks.size(), 3u);
    EXPECT_EQ(diagram->marks[0].gauge, Gauge::Go);
    EXPECT_DOUBLE_EQ(diagram->marks[0].um, 15);
    EXPECT_DOUBLE_EQ(diagram->marks[1].um, 15);
    // Equal readings stand side by side.
    EXPECT_NE(diagram->marks[0].x, diagram->marks[1].x);
    EXPECT_EQ(diagram->marks[2].gauge, Gauge::NotGo);
    EXPECT_DOUBLE_EQ(diagram->marks[2].um, 174);
}

// Readings at the ends of what a number text can hold: those beyond what the sheet can show are
// left out like texts that are no numbers, and the axis always ends, with a handful of ticks
// that are evenly spaced, finite and on the axis.
TEST(ZoneDiagram, AxisEndsWithAFewTicksWhateverTheReadings) {
    struct Case {
        const char* name;
        const char* d;
        std::vector<std::string> go;
        std::size_t marks;
    };
    const Case cases[] = {
        {"1e305", "10", {"1e305"}, 0},
        {"-1e305", "10", {"-1e305"}, 0},
        {"1e308 and -1e308", "10", {"1e308", "-1e308"}, 0},
        {"the largest double", "10", {"1.7976931348623157e308"}, 0},
        {"1e11, the first beyond", "10", {"1e11"}, 0},
        {"the largest shown", "10", {"99999999999.9999"}, 1},
        {"the largest shown either way", "10", {"99999999999.9999", "-99999999999.9999"}, 2},
        {"the smallest double", "10", {"4.9406564584124654e-324"}, 1},
        {"beside a huge thread", "1e300", {"9.04", "-99999999999.9999"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemorySheet sheet = completedSheet(c.d, "1.5", "6", Position::H);
        const auto diagram = zoneDiagram(sheet, {c.go, {}});
        ASSERT_TRUE(diagram);
        const ZoneDiagram& z = *diagram;
        EXPECT_EQ(z.marks.size(), c.marks);
        EXPECT_TRUE(std::isfinite(z.axisTopUm) && std::isfinite(z.axisBottomUm));
        EXPECT_LT(z.axisBottomUm, z.axisTopUm);
        ASSERT_GE(z.ticksUm.size(), 2u);
        EXPECT_LE(z.ticksUm.size(), 15u);
        const double step = z.ticksUm[1] - z.ticksUm[0];
        EXPECT_GT(step, 0);
        for (std::size_t i = 0; i < z.ticksUm.size(); ++i) {
            const double tick = z.ticksUm[i];
            EXPECT_TRUE(std::isfinite(tick) && tick >= z.axisBottomUm && tick <= z.axisTopUm)
                << tick;
            if (i > 0) {
                EXPECT_NEAR(tick - z.ticksUm[i - 1], step, step * 1e-9) << tick;
            }
        }
        for (const ReadingMark& mark : z.marks)
            EXPECT_TRUE(z.y(mark.um) >= z.plotTop && z.y(mark.um) <= z.plotBottom) << mark.um;
    }
}

TEST(ZoneDiagram, NoPictureWithoutACompletedSheet) {
    MemorySheet sheet;
    openSheet(sheet);
    EXPECT_FALSE(zoneDiagram(sheet, {}));
}

bool overlap(const Label& a, const Label& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Threads whose limits lie close together or far apart, and readings near, on and far beyond the
// limits: every zone and mark is inside the plot, the scale is linear, every limit has a label
// with its value, and no two labels overlap.
TEST(ZoneDiagram, EverythingVisibleAndNoLabelsOverlap) {
    struct Case {
        const char* name;
        const char* d;
        const char* P;
        const char* grade;
        Position position;
        std::vector<std::string> go;
        std::vector<std::string> notGo;
    };
    const Case cases[] = {
        {"M10x1.5-6H, no readings", "10", "1.5", "6", Position::H, {}, {}},
        {"M10x1.5-6H, readings on the limits",
         "10",
         "1.5",
         "6",
         Position::H,
         {"9.0435", "9.0325", "9.0205"},
         {"9.2170", "9.2060", "9.2000"}},
        {"M10x1.5-6H, a reading far off", "10", "1.5", "6", Position::H, {"8.5"}, {"10"}},
        {"M1x0.2-4H, small tolerances", "1", "0.2", "4", Position::H, {"0.8701"}, {}},
        {"M200x8-8G, no gauge tolerances", "200", "8", "8", Position::G, {}, {}},
        {"M64x6-7G", "64", "6", "7", Position::G, {"60.2"}, {"60.5", "60.6"}},
        {"M3x0.5-5H, many equal readings",
         "3",
         "0.5",
         "5",
         Position::H,
         {"2.68", "2.68", "2.68", "2.68", "2.68", "2.68"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemorySheet sheet = completedSheet(c.d, c.P, c.grade, c.position);
        const auto diagram = zoneDiagram(sheet, {c.go, c.notGo});
        ASSERT_TRUE(diagram);
        const ZoneDiagram& z = *diagram;
        const auto inside = [&](double um) {
            return z.y(um) >= z.plotTop && z.y(um) <= z.plotBottom;
        };
        for (const Zone& zone : z.zones) {
            EXPECT_TRUE(inside(zone.lowerUm) && inside(zone.upperUm)) << zone.id;
            EXPECT_LE(zone.lowerUm, zone.upperUm) << zone.id;
        }
        for (const ReadingMark& mark : z.marks) {
            EXPECT_TRUE(inside(mark.um)) << mark.um;
            EXPECT_LE(mark.x + z.markSize, z.width);
        }
        // Linear: equal steps in micrometres are equal steps in the picture.
        EXPECT_NEAR(z.y(10) - z.y(0), z.y(110) - z.y(100), 1e-9);
        EXPECT_GT(z.y(0), z.y(10)); // larger sizes higher up

        for (const Zone& zone : z.zones) {
            for (double um : {zone.lowerUm, zone.upperUm}) {
                bool labelled = false;
                for (const Label& label : z.labels) {
                    if (label.role == LabelRole::Limit && label.anchorX == zone.right &&
                        std::abs(label.anchorY - z.y(um)) < 1e-9 &&
                        label.text.find(micrometreText(um)) != std::string::npos)
                        labelled = true;
                }
                EXPECT_TRUE(labelled) << zone.id << " " << um;
            }
        }
        for (std::size_t i = 0; i < z.labels.size(); ++i) {
            const Label& a = z.labels[i];
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.left + a.width <= z.width &&
                        a.top + a.height <= z.height)
                << a.text;
            for (std::size_t j = i + 1; j < z.labels.size(); ++j)
                EXPECT_FALSE(overlap(a, z.labels[j])) << a.text << " / " << z.labels[j].text;
        }
    }
}

TEST(ZoneDiagram, MicrometreTexts) {
    const std::pair<double, const char*> cases[] = {{17.5, "17.5"}, {-5.5, "-5.5"}, {180, "180"},
                                                    {0, "0"},       {-0.04, "0"},   {0.06, "0.1"}};
    for (const auto& [um, text] : cases)
        EXPECT_EQ(micrometreText(um), text) << um;
}

} // namespace
} // namespace threadcalc
