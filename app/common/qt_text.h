#pragma once

// The core's texts are UTF-8; Qt's are UTF-16.

#include "report/utf8.h"

#include <QString>

#include <string_view>

namespace threadcalc::gui {

inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text read from the register, as the window shows it: with its controls, bidirectional
// overrides and the like replaced (U+FFFD), as a terminal gets it, so that no text written by
// another program reorders or hides what is shown.
inline QString shownQtText(std::string_view text) {
    return qtText(threadreport::shownText(text));
}

} // namespace threadcalc::gui
