#include "calc/zone_diagram.h"

#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "calc/memory_sheet.h"
#include "calc/thread_inputs.h"
#include "number_text/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The pointer refers into the diagram's own vector, so the diagram must outlive it. An unknown id
// gives nullptr.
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
    // Offsets in micrometres from the shown D2. Equal lower and upper stand for a wear limit,
    // which is a line without height.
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
    // Each offset is the size minus 9.026, times 1000: 9.0325 gives 6.5 and 9.0205 gives -5.5. For
    // position G, 32 is added, so 6.5 becomes 38.5.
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
        // Zones are looked up by id, so their order is free. The equal count, with every distinct
        // id found, rules out extra zones.
        ASSERT_EQ(diagram->zones.size(), c.zones.size());
        for (const auto& expected : c.zones) {
            const Zone* zone = zoneById(*diagram, expected.id);
            ASSERT_NE(zone, nullptr) << expected.id;
            // EXPECT_DOUBLE_EQ tolerates only 4 units in the last place. Subtracting two doubles
            // near 9 and scaling the result can be off by far more than that.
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
    // The overview, then a view for each measured gauge, each reading marked in both.
    ASSERT_EQ(diagram->panels.size(), 3u);
    EXPECT_EQ(diagram->panels[1].id, "GO");
    EXPECT_EQ(diagram->panels[2].id, "NOTGO");
    std::vector<const ReadingMark*> overview;
    for (const ReadingMark& mark : diagram->marks) {
        if (mark.panel == 0)
            overview.push_back(&mark);
    }
    ASSERT_EQ(overview.size(), 3u);
    ASSERT_EQ(diagram->marks.size(), 6u);
    EXPECT_EQ(overview[0]->gauge, Gauge::Go);
    EXPECT_DOUBLE_EQ(overview[0]->um, 15);
    EXPECT_EQ(overview[0]->pitchDiameter, "9.0410");
    EXPECT_DOUBLE_EQ(overview[1]->um, 15);
    // Equal readings stand side by side.
    EXPECT_NE(overview[0]->x, overview[1]->x);
    EXPECT_EQ(overview[2]->gauge, Gauge::NotGo);
    EXPECT_DOUBLE_EQ(overview[2]->um, 174);
    // Without readings, or with none that is a number, the overview stands alone.
    const std::vector<std::string> none{"x"};
    const auto alone = zoneDiagram(sheet, {none, {}});
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->panels.size(), 1u);
    EXPECT_LT(alone->width, diagram->width);
}

const Label* labelWithText(const ZoneDiagram& diagram, LabelRole role, const std::string& text) {
    for (const Label& label : diagram.labels) {
        if (label.role == role && label.text == text)
            return &label;
    }
    return nullptr;
}

// A gauge's view: its zone fills much of the plot, unlike in the overview, each reading carries
// its E, equal readings share a label, the bars of ±U reach U above and below, and a reading
// far off sits at the end of the plot with its label, so that the zone keeps its size.
TEST(ZoneDiagram, EachMeasuredGaugeHasAViewOfItsOwn) {
    const MemorySheet sheet = completedSheet("10", "1.5", "6", Position::H);
    const std::vector<std::string> go{"9.0410", "9.0443", "9.0410"};
    const std::vector<std::string> notGo{"9.2110", "8.5000"};
    const auto diagram = zoneDiagram(sheet, {go, notGo, 0.0012, 0});
    ASSERT_TRUE(diagram);
    ASSERT_EQ(diagram->panels.size(), 3u);
    const ZonePanel& overview = diagram->overview();
    const ZonePanel& goView = diagram->panels[1];
    const auto height = [](const ZonePanel& panel, double lower, double upper) {
        return panel.y(lower) - panel.y(upper);
    };
    // GO's new zone, 6.5 to 17.5 µm: about 12 units in the overview, most of the view's plot.
    EXPECT_LT(height(overview, 6.5, 17.5), 20);
    EXPECT_GT(height(goView, 6.5, 17.5), 0.25 * (goView.plotBottom - goView.plotTop));
    for (const char* id : {"view-GO-new", "view-GO-wear"}) {
        bool inView = false;
        for (const Zone& zone : diagram->zones)
            inView = inView || (zone.id == id && zone.panel == 1);
        EXPECT_TRUE(inView) << id;
    }
    for (const char* text : {"+17.5", "+6.5", "磨损 -5.5"})
        EXPECT_TRUE(labelWithText(*diagram, LabelRole::Limit, text)) << text;

    // 9.0443, above the largest new size 9.0435, and the two equal readings under one label.
    EXPECT_TRUE(labelWithText(*diagram, LabelRole::Reading, "9.0443"));
    EXPECT_TRUE(labelWithText(*diagram, LabelRole::Reading, "9.0410 ×2"));
    EXPECT_FALSE(labelWithText(*diagram, LabelRole::Reading, "9.0410"));
    for (const ReadingMark& mark : diagram->marks) {
        if (mark.panel != 1)
            continue;
        EXPECT_TRUE(mark.bar) << mark.pitchDiameter;
        EXPECT_NEAR(goView.y(mark.um + 1.2), mark.barTop, 1e-9) << mark.pitchDiameter;
        EXPECT_NEAR(goView.y(mark.um - 1.2), mark.barBottom, 1e-9) << mark.pitchDiameter;
        EXPECT_NEAR(goView.y(mark.um), mark.y, 1e-9) << mark.pitchDiameter;
        EXPECT_FALSE(mark.offScale);
    }

    // NOT GO: 8.5 lies 526 µm below the basic size (a few units in the overview); its view keeps
    // the zone 174 to 191 µm large.
    const ZonePanel& notGoView = diagram->panels[2];
    EXPECT_GT(height(notGoView, 180, 191), 0.15 * (notGoView.plotBottom - notGoView.plotTop));
    bool farOff = false;
    for (const ReadingMark& mark : diagram->marks) {
        if (mark.panel == 2 && mark.pitchDiameter == "8.5000") {
            farOff = true;
            EXPECT_TRUE(mark.offScale);
            EXPECT_DOUBLE_EQ(mark.y, notGoView.plotBottom);
            EXPECT_FALSE(mark.bar);
        }
    }
    EXPECT_TRUE(farOff);
    EXPECT_TRUE(labelWithText(*diagram, LabelRole::Reading, "8.5000"));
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
        std::vector<std::string> notGo = {};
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
        {"near the range's ends, a gauge each", "10", {"99999999999"}, 2, {"-99999999999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemorySheet sheet = completedSheet(c.d, "1.5", "6", Position::H);
        const auto diagram = zoneDiagram(sheet, {c.go, c.notGo});
        ASSERT_TRUE(diagram);
        const ZoneDiagram& z = *diagram;
        // Each drawable reading in the overview and again in its gauge's view.
        EXPECT_EQ(z.marks.size(), 2 * c.marks);
        for (const ZonePanel& panel : z.panels) {
            SCOPED_TRACE(panel.id);
            EXPECT_TRUE(std::isfinite(panel.topUm) && std::isfinite(panel.bottomUm));
            EXPECT_LT(panel.bottomUm, panel.topUm);
            ASSERT_GE(panel.ticksUm.size(), 2u);
            EXPECT_LE(panel.ticksUm.size(), 15u);
            const double step = panel.ticksUm[1] - panel.ticksUm[0];
            EXPECT_GT(step, 0);
            for (std::size_t i = 0; i < panel.ticksUm.size(); ++i) {
                const double tick = panel.ticksUm[i];
                EXPECT_TRUE(std::isfinite(tick) && tick >= panel.bottomUm && tick <= panel.topUm)
                    << tick;
                if (i > 0) {
                    EXPECT_NEAR(tick - panel.ticksUm[i - 1], step, step * 1e-9) << tick;
                }
            }
        }
        for (const ReadingMark& mark : z.marks) {
            const ZonePanel& panel = z.panels[mark.panel];
            EXPECT_TRUE(mark.y >= panel.plotTop && mark.y <= panel.plotBottom) << mark.um;
        }
        // A tick's label reads as its value, however compactly it is written, and fits the
        // picture.
        for (const Label& label : z.labels) {
            if (label.role != LabelRole::Tick)
                continue;
            const auto value = textToNumber(label.text);
            ASSERT_TRUE(value) << label.text;
            bool found = false;
            for (const ZonePanel& panel : z.panels) {
                for (double tick : panel.ticksUm)
                    found = found || std::abs(tick - *value) <= 1e-9 * std::abs(tick) + 1e-9;
            }
            EXPECT_TRUE(found) << label.text;
            EXPECT_TRUE(label.left >= 0 && label.left + label.width <= z.width) << label.text;
        }
    }
}

TEST(ZoneDiagram, NoPictureWithoutACompletedSheet) {
    MemorySheet sheet;
    openSheet(sheet);
    EXPECT_FALSE(zoneDiagram(sheet, {}));
}

// Strict comparisons let boxes touch: one spanning 0 to 10 and one starting at 10 don't overlap.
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
        double U = 0;
        // More different readings than a column of labels holds: the extremes are labelled.
        bool manyReadings = false;
    };
    std::vector<std::string> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back("9.03" + std::to_string(10 + i) + "0");
    // Thirty readings of a bench near the GO limits, one of them typed without its point.
    std::vector<std::string> bench;
    for (int i = 0; i < 30; ++i)
        bench.push_back("9.04" + std::to_string(10 + i));
    bench[13] = "970423";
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
        {"M10x1.5-6H, readings around the GO limits with U",
         "10",
         "1.5",
         "6",
         Position::H,
         {"9.0436", "9.0434", "9.0326", "9.0324", "9.0206", "9.0204"},
         {"9.2171", "9.2001", "9.1999"},
         0.0012},
        {"M10x1.5-6H, twenty readings", "10", "1.5", "6", Position::H, twenty, {}, 0, true},
        {"M10x1.5-6H, thirty readings, one mistyped",
         "10",
         "1.5",
         "6",
         Position::H,
         {bench.begin(), bench.begin() + 9},
         {bench.begin() + 9, bench.end()},
         0,
         true},
        {"M10x1.5-6H, readings near the range's ends",
         "10",
         "1.5",
         "6",
         Position::H,
         {"99999999999"},
         {"-99999999999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemorySheet sheet = completedSheet(c.d, c.P, c.grade, c.position);
        const auto diagram = zoneDiagram(sheet, {c.go, c.notGo, c.U, c.U});
        ASSERT_TRUE(diagram);
        const ZoneDiagram& z = *diagram;
        for (const Zone& zone : z.zones) {
            const ZonePanel& panel = z.panels[zone.panel];
            EXPECT_TRUE(zone.top >= panel.plotTop && zone.bottom <= panel.plotBottom) << zone.id;
            EXPECT_LE(zone.lowerUm, zone.upperUm) << zone.id;
            EXPECT_NEAR(zone.top, panel.y(zone.upperUm), 1e-9) << zone.id;
            EXPECT_NEAR(zone.bottom, panel.y(zone.lowerUm), 1e-9) << zone.id;
            EXPECT_TRUE(zone.left >= panel.left && zone.right <= panel.right) << zone.id;
        }
        for (const ReadingMark& mark : z.marks) {
            const ZonePanel& panel = z.panels[mark.panel];
            EXPECT_TRUE(mark.y >= panel.plotTop && mark.y <= panel.plotBottom) << mark.um;
            EXPECT_LE(mark.x + z.markSize, panel.right);
        }
        for (const ZonePanel& panel : z.panels) {
            // Linear: equal steps in micrometres are equal steps in the picture.
            EXPECT_NEAR(panel.y(10) - panel.y(0), panel.y(110) - panel.y(100), 1e-9);
            EXPECT_GT(panel.y(0), panel.y(10)); // larger sizes higher up
        }

        for (const Zone& zone : z.zones) {
            for (double um : {zone.lowerUm, zone.upperUm}) {
                bool labelled = false;
                for (const Label& label : z.labels) {
                    if (label.role == LabelRole::Limit &&
                        (label.anchorX == zone.right || label.anchorX == zone.left) &&
                        std::abs(label.anchorY - z.panels[zone.panel].y(um)) < 1e-9 &&
                        label.text.find(micrometreText(um)) != std::string::npos)
                        labelled = true;
                }
                EXPECT_TRUE(labelled) << zone.id << " " << um;
            }
        }
        // Every reading of a gauge's view has a label that names its E.
        for (const ReadingMark& mark : z.marks) {
            if (mark.panel == 0)
                continue;
            bool labelled = false;
            for (const Label& label : z.labels)
                labelled = labelled || (label.role == LabelRole::Reading &&
                                        label.text.starts_with(mark.pitchDiameter));
            EXPECT_TRUE(labelled || c.manyReadings) << mark.pitchDiameter;
        }
        // A label of a value on the zero line, such as the thread's lower limit "0", stands off
        // the line. (A label pushed there by its neighbours covers the line with its white
        // ground.)
        for (const ZonePanel& panel : z.panels) {
            if (std::find(panel.ticksUm.begin(), panel.ticksUm.end(), 0.0) == panel.ticksUm.end())
                continue;
            const double zeroY = panel.y(0);
            for (const Label& label : z.labels) {
                if (label.role == LabelRole::Tick || label.left + label.width < panel.gridLeft ||
                    label.left > panel.gridRight || std::abs(label.anchorY - zeroY) > 7)
                    continue;
                EXPECT_FALSE(label.top < zeroY && zeroY < label.top + label.height)
                    << panel.id << ": " << label.text;
            }
        }
        for (std::size_t i = 0; i < z.labels.size(); ++i) {
            const Label& a = z.labels[i];
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.left + a.width <= z.width &&
                        a.top + a.height <= z.height)
                << a.text;
            for (std::size_t j = i + 1; j < z.labels.size(); ++j) {
                const Label& b = z.labels[j];
                EXPECT_FALSE(overlap(a, b)) << a.text << " / " << b.text;
                // Labels one above the other in a column keep a gap, so that their texts do
                // not crowd each other.
                if (a.role != LabelRole::Tick && a.role == b.role && a.left == b.left) {
                    EXPECT_GE(std::max(a.top - b.top - b.height, b.top - a.top - a.height), 2)
                        << a.text << " / " << b.text;
                }
            }
        }
    }
}

TEST(ZoneDiagram, MicrometreTexts) {
    // One decimal at most, with a trailing zero dropped. -0.04 rounds to zero and must not keep
    // its minus sign.
    const std::pair<double, const char*> cases[] = {{17.5, "17.5"}, {-5.5, "-5.5"}, {180, "180"},
                                                    {0, "0"},       {-0.04, "0"},   {0.06, "0.1"}};
    for (const auto& [um, text] : cases)
        EXPECT_EQ(micrometreText(um), text) << um;
}

} // namespace
} // namespace threadcalc
