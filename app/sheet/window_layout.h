#pragma once

// The window's design as data: every control with its container, position and size in twips
// (1/1440 inch), caption, tooltip and font, in the order the design lists them, and the lines of
// the gauge sketch. Containers come before the controls inside them.

#include "app/common/window_captions.h"
#include "calc/colour.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

namespace threadcalc::gui {

enum class ControlKind { Frame, Label, TextBox, ComboBox, OptionButton, CommandButton };

struct ControlSpec {
    std::string_view name; // the design name, used as objectName
    ControlKind kind;
    std::string_view parent; // the container; the window itself for ""
    int left;                // twips, from the container's top-left corner
    int top;
    int width;
    int height;
    // The text a frame, label, option or command button shows. Text and combo boxes show no
    // caption: theirs is the caption of the label beside them, which screen readers announce.
    std::string_view caption;
    std::string_view tooltip = {};
    double fontPoints = 0; // a font of its own, "宋体" at this size; 0 takes the container's
    std::optional<Rgb> textColour = std::nullopt;
    // What screen readers announce where the caption alone says too little; else the caption.
    std::string_view accessibleName = {};
};

struct SketchLine {
    std::string_view name;
    int x1; // twips, inside the frame that holds the sketch
    int y1;
    int x2;
    int y2;
    int width; // pixels
    Rgb colour;
};

struct WindowSpec {
    std::string_view name;
    std::string_view caption;
    int clientWidth; // twips
    int clientHeight;
};

inline constexpr WindowSpec kWindow{"Form1", caption::kTitle, 7110, 10245};

// The frames' font size in points, which is also the window's own font.
inline constexpr double kFramePoints = 10.5;

// The family name of the design's font; substitutes make it show in a Song style (fonts.h).
inline constexpr std::string_view kDesignFontFamily = "宋体";

// 1440 twips per inch at 96 logical pixels per inch.
inline constexpr int kTwipsPerPixel = 15;

// Twips to logical pixels, to the nearest pixel; Qt's high-DPI scaling does the rest.
constexpr int twipsToPixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// Twips to logical pixels at a zoom (1 for the design's size), to the nearest pixel; at 1 the
// same as twipsToPixels.
inline int scaledPixels(int twips, double zoom) {
    const double pixels = twips * zoom / kTwipsPerPixel;
    return static_cast<int>(pixels < 0 ? -std::floor(-pixels + 0.5) : std::floor(pixels + 0.5));
}

std::span<const ControlSpec> windowControls();
const ControlSpec* findControl(std::string_view name);

// The frame that holds the gauge sketch, and its lines.
inline constexpr std::string_view kSketchFrame = "Frame3(5)";
std::span<const SketchLine> sketchLines();

// The two combo box lists are the grade texts (kGradeTexts) and the table of measuring wires.

// Beyond the design: the way into the inspection window, a small button in the free space at the
// foot of the 命令 frame, under 再打印. It moves no control of the design.
inline constexpr ControlSpec kInspectButton{.name = "cmdInspect",
                                            .kind = ControlKind::CommandButton,
                                            .parent = "Frame3(1)",
                                            .left = 285,
                                            .top = 1830,
                                            .width = 600,
                                            .height = 225,
                                            .caption = caption::kInspectButton,
                                            .fontPoints = 8,
                                            .accessibleName = caption::kInspectionWindow};

// The order in which Tab moves through the inputs, from the focus the window opens with.
inline constexpr std::array<std::string_view, 10> kTabOrder = {
    "txta", "txtb", "txtd02", "Combo4", "OpH", "OpG", "Command5", "Command1", "Command2", "m1"};

// The room a captioned control has to its right, in twips, for a caption drawn from its top down
// to `textHeight`: up to the nearest control of the same container that stands to its right at
// that height, or up to the inside of the container's border.
int roomToTheRight(const ControlSpec& control, int textHeight);

} // namespace threadcalc::gui
