#pragma once

// The core's texts are UTF-8; Qt's are UTF-16.

#include <QString>

#include <string_view>

namespace threadcalc::gui {

inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace threadcalc::gui
