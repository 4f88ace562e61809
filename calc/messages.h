#pragma once

// The messages with which the calculate command refuses or stops a run, and the warnings it
// gives with a completed run.

#include <string_view>

namespace threadcalc {

enum class Message {
    EnterDiameter, // the nominal diameter is no number, not above 0, or out of range
    EnterPitch,    // the pitch is no number, not above 0, or out of range
    NoThread,      // the pitch is so coarse for the diameter that the basic minor diameter is not
                   // above 0
    EnterWire,     // the wire diameter is no number, not above 0, or out of range
    ChooseGrade,   // the grade text is none of "4" to "8"
    NoParameters,  // the standard gives no tolerance for this grade, diameter and pitch
};

constexpr std::string_view messageText(Message message) {
    switch (message) {
    case Message::EnterDiameter:
        return "请输入公称直径";
    case Message::EnterPitch:
        return "请输入螺距";
    case Message::NoThread:
        return "螺距相对公称直径过大，螺纹不成立";
    case Message::EnterWire:
        return "请输入三针直径";
    case Message::ChooseGrade:
        return "请选择公差级别";
    case Message::NoParameters:
        return "螺纹无参数";
    }
    return {};
}

// In the order in which a run gives them.
enum class Warning {
    WireOutOfRange,    // the wires cannot rest on the flanks, so M (m20, m27) measures nothing
    NoGaugeTolerances, // TD2 lies beyond the gauge tolerance tables: ZPL, TPL, WGO, WNG count as 0
};

constexpr std::string_view warningText(Warning warning) {
    switch (warning) {
    case Warning::WireOutOfRange:
        return "三针直径应在螺距的 0.5052 到 1.0104 倍之间，三针M值不可用";
    case Warning::NoGaugeTolerances:
        return "中径公差超出量规公差表，量规公差按 0 计";
    }
    return {};
}

} // namespace threadcalc
