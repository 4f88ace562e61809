#pragma once

// The captions and fixed phrases that only the text outputs show: the text sheet, the summary
// table of a series, the inspection block, the legend of the command line, the copied table and
// the window's title. They share the namespace of the core's catalogue, "calc/captions.h". The
// windows' embedded font does not take them (app/common/font/window_font.cmake): no window draws
// them with it, and a glyph that the windows never show would change that font, and with it how
// the windows draw.

#include "calc/captions.h"

#include <string_view>

namespace threadcalc::caption {

// The standard kinds of ISO 261, and whether a thread is one.
inline constexpr std::string_view kCoarse = "粗牙";
inline constexpr std::string_view kFine = "细牙";
inline constexpr std::string_view kCoarseAndFine = "粗牙和细牙";
inline constexpr std::string_view kStandardThread = "标准螺纹";
inline constexpr std::string_view kNotStandard = "非标准螺纹（不在 ISO 261 系列中）";
inline constexpr std::string_view kStandardSeries = "标准螺纹系列（ISO 261）";
// The window's title after a run, where the window manager draws it, not the window's font.
inline constexpr std::string_view kNotStandardShort = "非标准螺纹";

// The text sheet's captions for the gauge body, whose boxes stand on the sketch without any.
inline constexpr std::string_view kBodyLength = "总长 l";
inline constexpr std::string_view kBodyHandle = "柄径 dd1";
inline constexpr std::string_view kBodyGoEnd = "通端长 tl2";
inline constexpr std::string_view kBodyNotGoEnd = "止端长 zl2";

// The message and the warning of a run, as the summary table and the legend head them.
inline constexpr std::string_view kMessage = "提示";

// The summary table of many runs.
inline constexpr std::string_view kStandard = "标准";
inline constexpr std::string_view kActualWire = "实际三针";
inline constexpr std::string_view kUpperDeviation = "上偏差";
inline constexpr std::string_view kLowerDeviation = "下偏差";
inline constexpr std::string_view kTolerance = "公差";
inline constexpr std::string_view kThreadCountBefore = "共";
inline constexpr std::string_view kThreadCountAfter = "个螺纹";

// The inspection block of the text sheet.
inline constexpr std::string_view kInspection = "螺纹规检验";
inline constexpr std::string_view kNewRange = "新规范围";
inline constexpr std::string_view kMean = "平均";

// The block of the M limits over the wire in use.
inline constexpr std::string_view kWireLimits = "三针M值极限（含导程角修正）";

// thread-calc --help; %1 is the window's title, %2 the caption of its calculate button.
inline constexpr std::string_view kWindowUsage =
    "用法：thread-calc [选项]\n"
    "\n"
    "打开“%1”窗口：输入公称直径、螺距、公差级别、公差带位置（H 或 G）\n"
    "和三针直径，点击“%2”，窗口给出内螺纹的极限尺寸和攻丝要素，以及螺纹通规和止规的\n"
    "大径、中径、小径、公差、磨损尺寸和三针M值。计算结果可以复制（Ctrl+Shift+C）、\n"
    "另存为 PDF（Ctrl+S）和打印（Ctrl+P）；Ctrl+=、Ctrl+- 和 Ctrl+0 缩放窗口。\n"
    "\n"
    "选项：\n"
    "  -h, --help   显示本帮助并退出\n"
    "  --version    显示版本并退出\n"
    "  --certificate 证书编号 [--register 台账] --output 文件.pdf\n"
    "               把台账中该证书写成 PDF，不打开窗口，也不需要显示器\n"
    "Qt 的标准选项（如 -platform、-style）也可使用。\n"
    "\n"
    "手册：man thread-calc（中文：man -L zh_CN thread-calc）；\n"
    "同一计算的命令行程序：thread-sheet（man thread-sheet）。\n";
// A standard output that is full or closed, after the program's name and ": ".
inline constexpr std::string_view kWritingFailed = "写入输出失败";

// The copied table's unit column.
inline constexpr std::string_view kUnit = "单位";
inline constexpr std::string_view kMillimetres = "mm";

// Full-width punctuation between a caption and what follows it.
inline constexpr std::string_view kColon = "：";
inline constexpr std::string_view kComma = "，";
inline constexpr std::string_view kOpenParenthesis = "（";
inline constexpr std::string_view kCloseParenthesis = "）";

} // namespace threadcalc::caption
