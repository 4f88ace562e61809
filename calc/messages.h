#pragma once

// The messages with which the calculate command refuses or stops a run.

#include <string_view>

namespace threadcalc {

enum class Message {
    EnterDiameter, // the nominal diameter is no number, not above 0, or out of range
    EnterPitch,    // the pitch is no number, not above 0, or out of range
    EnterWire,     // the wire diameter is no number, not above 0, or out of range
    NoParameters,  // the standard gives no tolerance for this grade, diameter and pitch
};

constexpr std::string_view messageText(Message message) {
    switch (message) {
    case Message::EnterDiameter:
        return "请输入公称直径";
    case Message::EnterPitch:
        return "请输入螺距";
    case Message::EnterWire:
        return "请输入三针直径";
    case Message::NoParameters:
        return "螺纹无参数";
    }
    return {};
}

} // namespace threadcalc
