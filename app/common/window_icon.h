#pragma once

// The windows' icon: a double-ended thread plug gauge, drawn when the main window opens; the
// inspection window takes it from the main window.

#include <QIcon>

namespace threadcalc::gui {

QIcon plugGaugeIcon();

} // namespace threadcalc::gui
