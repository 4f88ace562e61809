/*
 * Holds the window's geometry in two constant tables, one of controls and one of sketch lines, and
 * answers queries on them. The tables are handed out whole as views, a single control is looked up
 * by its exact name, and the room beside a control is found by following its parent name to the
 * container and then scanning the siblings. Positions count from the container's corner, so they
 * compare directly only between entries with the same parent. Nothing here changes at run time, so
 * calls may come in any order and the returned views and pointers last as long as the program.
 */
#include "app/sheet/window_layout.h"

#include "tables/grade.h"

#include <algorithm>

namespace threadcalc::gui {

namespace {

using enum ControlKind;

// Used for Combo4, the one control in the table with a font size that is neither 0 nor
// kFramePoints. At 1440 twips and 72 points to the inch, 12 points are 240 twips or 16 logical
// pixels, which leaves some space inside the box's height of 360 twips.
constexpr double kGradePoints = 12;
// The only text colour set in the control table; the other entries leave textColour empty. The
// rows are initialised by position, so an entry that sets a late member has to spell out those
// before it: Label1(6) writes a font size of 0 to reach its colour, and the option buttons write 0
// and std::nullopt to reach accessibleName. Inserting or moving a member of ControlSpec therefore
// shifts the meaning of the rows.
constexpr Rgb kGreen{0, 192, 0};
constexpr Rgb kBlack{0, 0, 0};
// Sets the rules that divide the value area apart from the black lines of the drawing. Both kinds
// are in the same table, and there the colour is the only field that tells a thin rule from a thin
// dimension line, since both are 1 pixel wide.
constexpr Rgb kGrey{128, 128, 128};
// Darker than the other rules because its single line, at y 4440, parts two groups of formula rows
// rather than two rows of one group: the GO rows end above it and the NOT GO rows start below it,
// at 4560.
constexpr Rgb kDarkGrey{64, 64, 64};

// The width of a frame's border on the inside of its rectangle, which captions stay clear of.
constexpr int kFrameBorder = 30;

// clang-format off
constexpr std::array kControls = std::to_array<ControlSpec>({
    // name          kind           parent       left   top  width height caption
    {"Frame6",      Frame,         "",           120,  120, 6855, 10035, caption::kSheetFrame,        {}, kFramePoints},
    {"Frame4",      Frame,         "Frame6",     390,  300, 6135,  750, caption::kWireFrame,         {}, kFramePoints},
    {"Frame3(0)",   Frame,         "Frame6",     360, 1155, 4140,  960, caption::kThreadFrame,       {}, kFramePoints},
    {"Frame3(19)",  Frame,         "Frame6",    4605, 1185, 1920,  915, caption::kGradeFrame,        {}, kFramePoints},
    {"Frame3(12)",  Frame,         "Frame6",     360, 2175, 4935, 1125, caption::kLimitsFrame,       {}, kFramePoints},
    {"Frame3(1)",   Frame,         "Frame6",    5325, 2175, 1215, 2085, caption::kCommandsFrame,     {}, kFramePoints},
    {"Frame3(8)",   Frame,         "Frame6",     360, 3405, 4950,  840, caption::kTappingFrame,      {}, kFramePoints},
    {"Frame3(5)",   Frame,         "Frame6",     360, 4350, 6195, 5520, caption::kGaugeFrame,        {}, kFramePoints},

    // The wire-size helper.
    {"Label1(23)",  Label,         "Frame4",     540,  345,  780,  285, caption::kEnterPitch},
    {"m1",          TextBox,       "Frame4",    1470,  315,  690,  285, caption::kEnterPitch},
    {"Label1(22)",  Label,         "Frame4",    2295,  360,  555,  240, caption::kPitchUnit},
    {"Label1(25)",  Label,         "Frame4",    3420,  345, 1095,  270, caption::kTheoreticalWire},
    {"m2",          TextBox,       "Frame4",    4680,  315,  825,  285, caption::kTheoreticalWire},

    // Thread input.
    {"lblMD(0)",    Label,         "Frame3(0)",  195,  480,  525,  390, caption::kDiameter},
    {"txta",        TextBox,       "Frame3(0)",  690,  525,  645,  270, caption::kDiameter},
    {"lblMD(1)",    Label,         "Frame3(0)", 1500,  480,  240,  390, caption::kPitch},
    {"txtb",        TextBox,       "Frame3(0)", 1770,  525,  570,  270, caption::kPitch},
    {"Label1(6)",   Label,         "Frame3(0)", 2430,  240, 1665,  195, caption::kWireRule,          caption::kWireTip, 0, kGreen},
    {"Label1(4)",   Label,         "Frame3(0)", 2445,  480,  645,  375, caption::kWire,              caption::kWireTip},
    {"txtd02",      ComboBox,      "Frame3(0)", 3030,  525, 1035,  300, caption::kWire},

    // Tolerance grade and position.
    {"Combo4",      ComboBox,      "Frame3(19)", 180,  330,  645,  360, caption::kGradeFrame,        {}, kGradePoints},
    {"OpH",         OptionButton,  "Frame3(19)", 960,  360,  375,  285, positionText(Position::H),   {}, 0, std::nullopt, caption::kPositionH},
    {"OpG",         OptionButton,  "Frame3(19)",1410,  360,  375,  285, positionText(Position::G),   {}, 0, std::nullopt, caption::kPositionG},

    // Internal thread limits: each diameter with its upper deviation above and its lower
    // deviation below, to its right.
    {"lblMD(36)",   Label,         "Frame3(12)", 270,  330,  795,  255, caption::kMajorAtLeast},
    {"m6",          TextBox,       "Frame3(12)", 270,  540,  660,  270, caption::kMajorAtLeast},
    {"lblMD(37)",   Label,         "Frame3(12)",1260,  300,  585,  210, caption::kPitchDiameterD2},
    {"m7",          TextBox,       "Frame3(12)",1200,  510,  735,  270, caption::kPitchDiameterD2},
    {"m30",         TextBox,       "Frame3(12)",2025,  330,  780,  270, caption::kPitchDiameterUpper},
    {"EI",          TextBox,       "Frame3(12)",2010,  660,  810,  270, caption::kPitchDiameterLower},
    {"lblMD(2)",    Label,         "Frame3(12)",3300,  300,  495,  255, caption::kMinor},
    {"m9",          TextBox,       "Frame3(12)",3090,  540,  735,  270, caption::kMinor},
    {"m10",         TextBox,       "Frame3(12)",3930,  330,  780,  270, caption::kMinorUpper},
    {"EI1",         TextBox,       "Frame3(12)",3930,  660,  780,  270, caption::kMinorLower},

    // Commands.
    {"Command5",    CommandButton, "Frame3(1)",  210,  420,  750,  315, caption::kClear},
    {"Command1",    CommandButton, "Frame3(1)",  210,  945,  750,  315, caption::kCalculate},
    {"Command2",    CommandButton, "Frame3(1)",  210, 1470,  750,  315, caption::kPrint},

    // Tapping elements.
    {"lblMD(28)",   Label,         "Frame3(8)",   90,  315,  495,  390, caption::kTapDrill},
    {"m11",         TextBox,       "Frame3(8)",  495,  360,  525,  270, caption::kTapDrill},
    {"lblMD(50)",   Label,         "Frame3(8)", 1035,  315,  450,  390, caption::kDrilledDepth},
    {"m12",         TextBox,       "Frame3(8)", 1440,  360,  540,  270, caption::kDrilledDepth},
    {"lblMD(51)",   Label,         "Frame3(8)", 2025,  315,  435,  345, caption::kThreadedDepth},
    {"m13",         TextBox,       "Frame3(8)", 2430,  360,  525,  270, caption::kThreadedDepth},
    {"lblMD(33)",   Label,         "Frame3(8)", 3015,  315,  405,  390, caption::kProfileHeight},
    {"m14",         TextBox,       "Frame3(8)", 3375,  360,  600,  270, caption::kProfileHeight},
    {"lblMD(35)",   Label,         "Frame3(8)", 3990,  315,  420,  345, caption::kTipWidth},
    {"m15",         TextBox,       "Frame3(8)", 4380,  360,  480,  270, caption::kTipWidth},

    // Thread plug gauge: GO end on the left, NOT GO end on the right.
    {"l",           TextBox,       "Frame3(5)", 2550,  240,  735,  285, caption::kTotalLength},
    {"lblMD(57)",   Label,         "Frame3(5)",  195,  600,  405,  165, caption::kMajor},
    {"m16",         TextBox,       "Frame3(5)",  195,  825,  705,  270, caption::kGoMajor},
    {"m17",         TextBox,       "Frame3(5)",  960,  960,  675,  270, caption::kGoMajorTolerance},
    {"dd1",         TextBox,       "Frame3(5)", 2610,  780,  735,  285, caption::kHandle},
    {"lblMD(62)",   Label,         "Frame3(5)", 4695,  600,  405,  165, caption::kMajor},
    {"m23",         TextBox,       "Frame3(5)", 4425,  870,  810,  270, caption::kNotGoMajor},
    {"m24",         TextBox,       "Frame3(5)", 5325, 1005,  645,  270, caption::kNotGoMajorTolerance},
    {"tl2",         TextBox,       "Frame3(5)", 2040, 1410,  735,  285, caption::kGoEnd},
    {"zl2",         TextBox,       "Frame3(5)", 3270, 1410,  735,  285, caption::kNotGoEnd},
    {"lblMD(60)",   Label,         "Frame3(5)",  180, 1560,  630,  240, caption::kGoGauge},
    {"lblMD(61)",   Label,         "Frame3(5)", 5010, 1530,  630,  240, caption::kNotGoGauge},
    {"lblMD(38)",   Label,         "Frame3(5)",  180, 2040,  450,  210, caption::kPitchDiameter},
    {"m18",         TextBox,       "Frame3(5)",  630, 2010,  810,  270, caption::kGoPitch},
    {"m19",         TextBox,       "Frame3(5)", 1560, 2100,  720,  270, caption::kGoPitchTolerance},
    {"lblMD(47)",   Label,         "Frame3(5)", 3195, 2055,  630,  210, caption::kPitchDiameter},
    {"m25",         TextBox,       "Frame3(5)", 3600, 2010,  840,  270, caption::kNotGoPitch},
    {"m26",         TextBox,       "Frame3(5)", 4620, 2100,  780,  270, caption::kNotGoPitchTolerance},
    {"lblMD(58)",   Label,         "Frame3(5)",  180, 2550,  675,  285, caption::kThreeWire},
    {"m20",         TextBox,       "Frame3(5)",  870, 2490,  945,  285, caption::kGoThreeWire},
    {"lblMD(63)",   Label,         "Frame3(5)", 3195, 2550,  660,  240, caption::kThreeWire},
    {"m27",         TextBox,       "Frame3(5)", 3900, 2490,  825,  270, caption::kNotGoThreeWire},
    {"lblMD(59)",   Label,         "Frame3(5)",  180, 2940,  405,  375, caption::kWear},
    {"m21",         TextBox,       "Frame3(5)",  630, 3000,  660,  270, caption::kGoWear},
    {"lblMD(54)",   Label,         "Frame3(5)", 1380, 3030,  720,  210, caption::kMinorAtMost},
    {"m22",         TextBox,       "Frame3(5)", 2070, 2940,  825,  285, caption::kGoMinor},
    {"lblMD(64)",   Label,         "Frame3(5)", 3240, 2910,  360,  375, caption::kWear},
    {"m28",         TextBox,       "Frame3(5)", 3690, 2955,  705,  270, caption::kNotGoWear},
    {"lblMD(53)",   Label,         "Frame3(5)", 4545, 3000,  705,  210, caption::kMinorAtMost},
    {"m29",         TextBox,       "Frame3(5)", 5250, 2955,  885,  285, caption::kNotGoMinor},

    // Formula rows: a row label, then the term fields, each but the first after the label with
    // the sign and factor of its term.
    {"lblMD(69)",   Label,         "Frame3(5)",   90, 3510,  615,  345, caption::kGoMajorRow},
    {"Text65",      TextBox,       "Frame3(5)",  690, 3540,  645,  270, caption::kGoMajorRow},
    {"lblMD(68)",   Label,         "Frame3(5)", 1410, 3570,  240,  210, caption::kPlusEI,            {}, 0, std::nullopt, caption::kGoMajorEI},
    {"Text66",      TextBox,       "Frame3(5)", 1710, 3540,  675,  270, caption::kGoMajorEI},
    {"lblMD(67)",   Label,         "Frame3(5)", 2460, 3570,  420,  210, caption::kPlusZPL,           {}, 0, std::nullopt, caption::kGoMajorZPL},
    {"Text67",      TextBox,       "Frame3(5)", 2940, 3540,  645,  270, caption::kGoMajorZPL},
    {"lblMD(66)",   Label,         "Frame3(5)", 3720, 3570,  420,  210, caption::kPlusTPL,           {}, 0, std::nullopt, caption::kGoMajorTPL},
    {"Text68",      TextBox,       "Frame3(5)", 4260, 3540,  645,  270, caption::kGoMajorTPL},

    {"lblMD(42)",   Label,         "Frame3(5)",   90, 3990,  615,  345, caption::kGoPitchRow},
    {"Text64",      TextBox,       "Frame3(5)",  690, 4020,  645,  270, caption::kGoPitchRow},
    {"lblMD(52)",   Label,         "Frame3(5)", 1410, 4050,  240,  210, caption::kPlusEI,            {}, 0, std::nullopt, caption::kGoPitchEI},
    {"Text58",      TextBox,       "Frame3(5)", 1710, 4020,  675,  270, caption::kGoPitchEI},
    {"lblMD(55)",   Label,         "Frame3(5)", 2460, 4050,  420,  210, caption::kPlusZPL,           {}, 0, std::nullopt, caption::kGoPitchZPL},
    {"Text57",      TextBox,       "Frame3(5)", 2940, 4020,  645,  270, caption::kGoPitchZPL},
    {"lblMD(56)",   Label,         "Frame3(5)", 3720, 4050,  810,  210, caption::kPlusHalfTPL,       {}, 0, std::nullopt, caption::kGoPitchHalfTPL},
    {"Text56",      TextBox,       "Frame3(5)", 4530, 4020,  645,  270, caption::kGoPitchHalfTPL},

    {"lblMD(25)",   Label,         "Frame3(5)",   90, 4560,  615,  345, caption::kNotGoMajorRow},
    {"Text63",      TextBox,       "Frame3(5)",  690, 4590,  645,  270, caption::kNotGoMajorRow},
    {"lblMD(34)",   Label,         "Frame3(5)", 1410, 4620,  240,  210, caption::kPlusEI,            {}, 0, std::nullopt, caption::kNotGoMajorEI},
    {"Text62",      TextBox,       "Frame3(5)", 1710, 4590,  675,  270, caption::kNotGoMajorEI},
    {"lblMD(26)",   Label,         "Frame3(5)", 2430, 4620,  420,  210, caption::kPlusTD2,           {}, 0, std::nullopt, caption::kNotGoMajorTD2},
    {"Text61",      TextBox,       "Frame3(5)", 2820, 4590,  645,  270, caption::kNotGoMajorTD2},
    {"lblMD(27)",   Label,         "Frame3(5)", 3510, 4620,  750,  210, caption::kPlusOneAndHalfTPL, {}, 0, std::nullopt, caption::kNotGoMajorOneAndHalfTPL},
    {"Text60",      TextBox,       "Frame3(5)", 4260, 4590,  645,  270, caption::kNotGoMajorOneAndHalfTPL},
    {"lblMD(39)",   Label,         "Frame3(5)", 4920, 4650,  420,  210, caption::kPlusTwoF1,         {}, 0, std::nullopt, caption::kNotGoMajorTwoF1},
    {"Text59",      TextBox,       "Frame3(5)", 5400, 4590,  645,  270, caption::kNotGoMajorTwoF1},

    {"lblMD(49)",   Label,         "Frame3(5)",   90, 5040,  615,  345, caption::kNotGoPitchRow},
    {"Text52",      TextBox,       "Frame3(5)",  690, 5070,  645,  270, caption::kNotGoPitchRow},
    {"lblMD(48)",   Label,         "Frame3(5)", 1410, 5100,  240,  210, caption::kPlusEI,            {}, 0, std::nullopt, caption::kNotGoPitchEI},
    {"Text53",      TextBox,       "Frame3(5)", 1710, 5070,  675,  270, caption::kNotGoPitchEI},
    {"lblMD(44)",   Label,         "Frame3(5)", 2430, 5100,  420,  210, caption::kPlusTD2,           {}, 0, std::nullopt, caption::kNotGoPitchTD2},
    {"Text54",      TextBox,       "Frame3(5)", 2820, 5070,  645,  270, caption::kNotGoPitchTD2},
    {"lblMD(43)",   Label,         "Frame3(5)", 3720, 5100,  450,  210, caption::kPlusTPL,           {}, 0, std::nullopt, caption::kNotGoPitchTPL},
    {"Text55",      TextBox,       "Frame3(5)", 4260, 5070,  645,  270, caption::kNotGoPitchTPL},
});

// Lines of the gauge sketch in Frame3(5): the GO end on the left, the handle, the NOT GO end on
// the right, their dimension lines, and the grey rules between the value rows below.
constexpr std::array kLines = std::to_array<SketchLine>({
    // name        x1    y1    x2    y2  width colour
    {"Line5(0)",  1050,  510, 1050, 1410, 2, kBlack},    // GO end, left edge
    {"Line5(1)",  1950,  510, 1950, 1410, 2, kBlack},    // GO end, right edge
    {"Line5(2)",  1950,  510, 1050,  510, 2, kBlack},    // GO end, top
    {"Line5(37)", 1050, 1410, 1950, 1410, 2, kBlack},    // GO end, bottom
    {"Line5(14)", 1050,  600, 1950,  600, 1, kBlack},    // GO end, inner line
    {"Line5(31)", 1050, 1320, 1950, 1320, 1, kBlack},    // GO end, inner line
    {"Line5(3)",  4020,  660, 1950,  660, 2, kBlack},    // handle, top
    {"Line5(15)", 4020, 1200, 1950, 1200, 2, kBlack},    // handle, bottom
    {"Line5(16)", 4020,  510, 4020, 1365, 2, kBlack},    // NOT GO end, left edge
    {"Line5(17)", 4605,  510, 4605, 1365, 2, kBlack},    // NOT GO end, right edge
    {"Line5(18)", 4020, 1365, 4605, 1365, 2, kBlack},    // NOT GO end, bottom
    {"Line5(19)", 4605,  510, 4020,  510, 2, kBlack},    // NOT GO end, top
    {"Line5(32)", 4020,  600, 4605,  600, 1, kBlack},    // NOT GO end, inner line
    {"Line5(33)", 4020, 1275, 4605, 1275, 1, kBlack},    // NOT GO end, inner line
    {"Line5(34)",  645,  510,  645, 1410, 1, kBlack},    // GO diameter dimension line
    {"Line5(35)", 1050,  510,  540,  510, 1, kBlack},    // its upper extension line
    {"Line5(36)", 1050, 1410,  510, 1410, 1, kBlack},    // its lower extension line
    {"Line5(41)", 5190,  510, 5190, 1365, 1, kBlack},    // NOT GO diameter dimension line
    {"Line5(40)", 4470,  510, 5280,  510, 1, kBlack},    // its upper extension line
    {"Line5(39)", 4470, 1365, 5280, 1365, 1, kBlack},    // its lower extension line
    {"Line5(10)", 4590,  330, 1050,  330, 1, kBlack},    // total length dimension line
    {"Line5(4)",  1050,  270, 1050, 1800, 1, kBlack},    // left extension line
    {"Line5(8)",  4590,  240, 4590, 1800, 1, kBlack},    // right extension line
    {"Line5(5)",  1950, 1320, 1950, 1800, 1, kBlack},    // extension line of the GO end length
    {"Line5(6)",  2760, 1710, 1020, 1710, 1, kBlack},    // GO end length dimension line
    {"Line5(7)",  4020, 1290, 4020, 1800, 1, kBlack},    // extension line of the NOT GO end length
    {"Line5(9)",  4620, 1740, 3240, 1740, 1, kBlack},    // NOT GO end length dimension line
    {"Line5(11)", 2940,  660, 2940, 1200, 1, kBlack},    // handle diameter dimension line
    {"Line5(38)", 2970, 1200, 2970, 3390, 1, kGrey},     // divides the GO and NOT GO columns
    {"Line5(12)", 6210, 1860,    0, 1860, 1, kGrey},     // row separators
    {"Line5(13)", 6210, 2430,    0, 2430, 1, kGrey},
    {"Line5(20)", 6210, 2850,    0, 2850, 1, kGrey},
    {"Line5(21)", 6150, 3360,  -60, 3360, 1, kGrey},
    {"Line5(25)", 6210, 3900,    0, 3900, 1, kGrey},     // between the formula rows
    {"Line5(23)", 6210, 4440,    0, 4440, 1, kDarkGrey}, // between the GO and NOT GO rows
    {"Line5(22)", 6180, 4980,  -30, 4980, 1, kGrey},     // between the formula rows
});
// clang-format on

} // namespace

// The view covers the constant table itself, with no copy made. Its order matters to a caller that
// creates widgets in one pass: Frame6 comes first, then the frames inside it, then their contents,
// so a parent has already been met when its child comes up. A new entry has to keep to this.
// kInspectButton is not in the table, so a caller that wants it must handle it separately.
std::span<const ControlSpec> windowControls() {
    return kControls;
}

// Compares names exactly, including case and the index in brackets, so "Frame3(5)" is found and
// "Frame3" is not. The result points into the table and must not be deleted; it is null for a name
// that is not there. No entry has an empty name, so "" gives null as well, and roomToTheRight
// relies on that to recognise a control placed directly on the window.
const ControlSpec* findControl(std::string_view name) {
    // A linear search that stops at the first match, so a second entry with the same name could
    // never be reached; names have to stay unique in the table.
    const auto found = std::ranges::find(kControls, name, &ControlSpec::name);
    return found == kControls.end() ? nullptr : &*found;
}

// Endpoints are twips inside kSketchFrame, while the width is already in pixels and must not be
// converted. The ends come in either order: the top of the handle runs from x 4020 back to 1950.
// Some rules also reach past the frame, such as Line5(21) from 6150 to -60, so drawing code has to
// accept negative coordinates and swapped ends; twipsToPixels turns -60 into -4, rounding by
// magnitude.
std::span<const SketchLine> sketchLines() {
    return kLines;
}

// Starts from the container's right limit and pulls it in to the left edge of each sibling that
// stands in the way. For lblMD(0) with a text height of 390, the limit is 4140 - 30 = 4110; txta
// at 690 is the nearest sibling beside it, so the room is 690 - 195 = 495. That is less than the
// label's own width of 525, because the width plays no part here. Text height must be in twips,
// like the table.
int roomToTheRight(const ControlSpec& control, int textHeight) {
    int right = 0;
    // An empty parent name finds no entry and so selects the window, whose client width has no
    // border to take off: Frame6 gets 7110 - 120 = 6990. For a frame the border is subtracted, so
    // that a caption does not run over its right edge.
    if (const ControlSpec* parent = findControl(control.parent))
        right = parent->width - kFrameBorder;
    else
        right = kWindow.clientWidth;
    const int top = control.top;
    const int bottom = control.top + textHeight;
    // Goes through the whole table, since the order of entries says nothing about who stands
    // nearest. The sketch lines are not considered, so a caption may cross them.
    for (const ControlSpec& other : kControls) {
        // Siblings only, because a left edge in another container counts from a different corner.
        // Entries starting at the same left edge are skipped too, which matters for labels set
        // above their box: lblMD(36) and m6 both start at 270 and overlap in height, and counting
        // m6 would leave no room at all. The identity test compares addresses, so a control from
        // outside the table, such as kInspectButton, is simply measured against every sibling.
        if (other.parent != control.parent || &other == &control || other.left <= control.left)
            continue;
        // True when the two vertical spans overlap; spans that merely touch do not count. For
        // Label1(6), with its top at 240, a text height of 240 ends at 480, exactly where
        // Label1(4) begins, so the room runs to the frame's border: 4110 - 2430 = 1680. A height
        // of 250 reaches 490, Label1(4) at 2445 now counts, and the room falls to 15. The height
        // passed in should therefore be that of the text as drawn.
        const bool besideIt = other.top < bottom && other.top + other.height > top;
        if (besideIt)
            right = std::min(right, other.left);
    }
    // Measured from the control's left edge, so the space it already occupies is included. A
    // sibling can't bring this to zero, since only those starting further right were counted; it
    // would take a control that itself starts at or beyond the container's right limit.
    return right - control.left;
}

} // namespace threadcalc::gui
