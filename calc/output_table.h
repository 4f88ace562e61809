#pragma once

// The 47 outputs of the calculate command, in the order in which a run writes them: per output its
// field, its name, how the display pass shows it, and its legend (the caption of the window beside
// its box, what it holds, its unit). The name lookup, the output order, the display pass and the
// legend of the command line all come from this one table. Then the legend of the inputs.

#include "calc/captions.h"
#include "calc/fields.h"
#include "number_text/number_text.h"
#include "tables/grade.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace threadcalc {

// How the display pass shows an output: as written (no pattern; tl2 and zl2 are rounded by their
// own field rule), with one pattern, or with a pattern that depends on the position.
enum class Display { AsWritten, ByPattern, ByPosition };

struct DisplayRule {
    Display kind = Display::AsWritten;
    Pattern withH = Pattern::Whole; // the pattern with position H (ByPattern: with either)
    Pattern withG = Pattern::Whole;

    // The pattern the display pass applies, or nothing for a text kept as written.
    constexpr std::optional<Pattern> pattern(Position position) const {
        if (kind == Display::AsWritten)
            return std::nullopt;
        return position == Position::G ? withG : withH;
    }
};

inline constexpr DisplayRule asWritten{};
constexpr DisplayRule shown(Pattern pattern) {
    return {Display::ByPattern, pattern, pattern};
}
constexpr DisplayRule byPosition(Pattern withH, Pattern withG) {
    return {Display::ByPosition, withH, withG};
}

struct OutputSpec {
    Field field;
    std::string_view name; // the design name, also the column of the command line
    DisplayRule display;
    std::string_view caption; // the caption beside the box on the window, or of its frame
    std::string_view meaning; // what the box holds
    std::string_view unit;    // "mm", or empty where there is none
};

// clang-format off
inline constexpr std::array<OutputSpec, kOutputCount> kOutputs = {{
    // field        name      display                                                 caption        meaning                                 unit
    {Field::EI,     "EI",     byPosition(Pattern::Whole, Pattern::SignedThousandths), caption::kPitchDiameterD2,   "中径D2下偏差（基本偏差EI）",           "mm"},
    {Field::EI1,    "EI1",    byPosition(Pattern::Whole, Pattern::SignedThousandths), caption::kMinor,             "小径D1下偏差（同EI）",                 "mm"},
    {Field::l,      "l",      asWritten,                                              caption::kGaugeFrame,        caption::kTotalLength,                  "mm"},
    {Field::dd1,    "dd1",    asWritten,                                              caption::kGaugeFrame,        "塞规手柄直径",                         "mm"},
    {Field::tl2,    "tl2",    asWritten,                                              caption::kGaugeFrame,        "通端长度（取整）",                     "mm"},
    {Field::zl2,    "zl2",    asWritten,                                              caption::kGaugeFrame,        "止端长度（取整）",                     "mm"},
    {Field::m6,     "m6",     asWritten,                                              caption::kMajorAtLeast,      "内螺纹大径D（最小值，即公称直径）",    "mm"},
    {Field::m7,     "m7",     shown(Pattern::Thousandths),                            caption::kPitchDiameterD2,   "内螺纹基本中径D2",                     "mm"},
    {Field::m9,     "m9",     shown(Pattern::Thousandths),                            caption::kMinor,             "内螺纹基本小径D1",                     "mm"},
    {Field::m10,    "m10",    shown(Pattern::SignedThousandths),                      caption::kMinor,             "小径D1上偏差（TD1+EI）",               "mm"},
    {Field::m11,    "m11",    shown(Pattern::Tenths),                                 caption::kTapDrill,          "攻丝底孔直径",                         "mm"},
    {Field::m12,    "m12",    shown(Pattern::Whole),                                  caption::kDrilledDepth,      caption::kDrilledDepth,                 "mm"},
    {Field::m13,    "m13",    shown(Pattern::Whole),                                  caption::kThreadedDepth,     caption::kThreadedDepth,                "mm"},
    {Field::m14,    "m14",    shown(Pattern::Hundredths),                             caption::kProfileHeight,     caption::kProfileHeight,                "mm"},
    {Field::m15,    "m15",    shown(Pattern::Hundredths),                             caption::kTipWidth,          caption::kTipWidth,                     "mm"},
    {Field::m16,    "m16",    shown(Pattern::Thousandths),                            caption::kMajor,             "通规大径（新规最大值）",               "mm"},
    {Field::m17,    "m17",    shown(Pattern::Thousandths),                            caption::kMajor,             "通规大径公差（-2*TPL）",               "mm"},
    {Field::m18,    "m18",    shown(Pattern::TenThousands),                           caption::kPitchDiameter,     "通规中径（新规最大值）",               "mm"},
    {Field::m19,    "m19",    shown(Pattern::Thousandths),                            caption::kPitchDiameter,     "通规中径公差（-TPL）",                 "mm"},
    {Field::m20,    "m20",    shown(Pattern::Thousandths),                            caption::kThreeWire,         "通规三针测量值M",                      "mm"},
    {Field::m21,    "m21",    shown(Pattern::Thousandths),                            caption::kWear,              "通规中径磨损极限偏差（-(WGO+TPL/2)）", "mm"},
    {Field::m22,    "m22",    shown(Pattern::Thousandths),                            caption::kMinorAtMost,       "通规小径最大值",                       "mm"},
    {Field::m23,    "m23",    shown(Pattern::Thousandths),                            caption::kMajor,             "止规大径（新规最大值）",               "mm"},
    {Field::m24,    "m24",    shown(Pattern::Thousandths),                            caption::kMajor,             "止规大径公差（-2*TPL）",               "mm"},
    {Field::m25,    "m25",    shown(Pattern::TenThousands),                           caption::kPitchDiameter,     "止规中径（新规最大值）",               "mm"},
    {Field::m26,    "m26",    shown(Pattern::Thousandths),                            caption::kPitchDiameter,     "止规中径公差（-TPL）",                 "mm"},
    {Field::m27,    "m27",    shown(Pattern::Thousandths),                            caption::kThreeWire,         "止规三针测量值M",                      "mm"},
    {Field::m28,    "m28",    shown(Pattern::Thousandths),                            caption::kWear,              "止规中径磨损极限偏差（-(WNG+TPL/2)）", "mm"},
    {Field::m29,    "m29",    shown(Pattern::Thousandths),                            caption::kMinorAtMost,       "止规小径最大值",                       "mm"},
    {Field::m30,    "m30",    shown(Pattern::SignedThousandths),                      caption::kPitchDiameterD2,   "中径D2上偏差（EI+TD2）",               "mm"},
    {Field::Text63, "Text63", shown(Pattern::Thousandths),                            caption::kNotGoMajorRow,     "止规大径公式中的D2",                   "mm"},
    {Field::Text62, "Text62", byPosition(Pattern::Whole, Pattern::Thousandths),       caption::kPlusEI,            "止规大径公式中的EI",                   "mm"},
    {Field::Text61, "Text61", shown(Pattern::Thousandths),                            caption::kPlusTD2,           "止规大径公式中的TD2",                  "mm"},
    {Field::Text60, "Text60", shown(Pattern::Thousandths),                            caption::kPlusOneAndHalfTPL, "止规大径公式中的TPL",                  "mm"},
    {Field::Text59, "Text59", shown(Pattern::Thousandths),                            caption::kPlusTwoF1,         "止规大径公式中的F1（0.1*P）",          "mm"},
    {Field::Text52, "Text52", shown(Pattern::Thousandths),                            caption::kNotGoPitchRow,     "止规中径公式中的D2",                   "mm"},
    {Field::Text53, "Text53", byPosition(Pattern::Whole, Pattern::Thousandths),       caption::kPlusEI,            "止规中径公式中的EI",                   "mm"},
    {Field::Text54, "Text54", shown(Pattern::Thousandths),                            caption::kPlusTD2,           "止规中径公式中的TD2",                  "mm"},
    {Field::Text55, "Text55", shown(Pattern::Thousandths),                            caption::kPlusTPL,           "止规中径公式中的TPL",                  "mm"},
    {Field::Text65, "Text65", shown(Pattern::Thousandths),                            caption::kGoMajorRow,        "通规大径公式中的D",                    "mm"},
    {Field::Text66, "Text66", byPosition(Pattern::Whole, Pattern::Thousandths),       caption::kPlusEI,            "通规大径公式中的EI",                   "mm"},
    {Field::Text67, "Text67", shown(Pattern::Thousandths),                            caption::kPlusZPL,           "通规大径公式中的ZPL",                  "mm"},
    {Field::Text68, "Text68", shown(Pattern::Thousandths),                            caption::kPlusTPL,           "通规大径公式中的TPL",                  "mm"},
    {Field::Text64, "Text64", shown(Pattern::Thousandths),                            caption::kGoPitchRow,        "通规中径公式中的D2",                   "mm"},
    {Field::Text58, "Text58", byPosition(Pattern::Whole, Pattern::Thousandths),       caption::kPlusEI,            "通规中径公式中的EI",                   "mm"},
    {Field::Text57, "Text57", shown(Pattern::Thousandths),                            caption::kPlusZPL,           "通规中径公式中的ZPL",                  "mm"},
    {Field::Text56, "Text56", shown(Pattern::Thousandths),                            caption::kPlusHalfTPL,       "通规中径公式中的TPL",                  "mm"},
}};
// clang-format on

// The outputs come first in the enum, in output order.
constexpr bool outputsFollowTheEnum() {
    for (std::size_t i = 0; i < kOutputs.size(); ++i) {
        if (index(kOutputs[i].field) != i)
            return false;
    }
    return true;
}
static_assert(outputsFollowTheEnum(), "kOutputs lists the Field enum's outputs in their order");
static_assert(index(kOutputs.back().field) + 1 == index(Field::txta),
              "the inputs follow the last output in the Field enum");

// An input of the calculation in the legend: the command line's column name and the window's
// field, where it has one (the position is a pair of option buttons, not a text field).
struct InputSpec {
    std::string_view name;
    std::optional<Field> field;
    std::string_view caption;
    std::string_view meaning;
    std::string_view unit;
};

// clang-format off
inline constexpr std::array<InputSpec, 5> kInputLegend = {{
    // name       field          caption         meaning               unit
    {"diameter", Field::txta,   caption::kDiameter,     "公称直径d",          "mm"},
    {"pitch",    Field::txtb,   caption::kPitch,        "螺距P",              "mm"},
    {"grade",    Field::Combo4, caption::kGradeFrame,   "公差级别（4到8）",   ""},
    {"position", std::nullopt,  caption::kPositionPair, "公差带位置（H或G）", ""},
    {"wire",     Field::txtd02, caption::kWire,         "实际使用的三针直径", "mm"},
}};
// clang-format on

// The row of an output field.
constexpr const OutputSpec& outputSpec(Field output) {
    return kOutputs[index(output)];
}

} // namespace threadcalc
