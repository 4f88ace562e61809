#pragma once

// The window's icon: a double-ended thread plug gauge, drawn when the window opens.

#include <QIcon>

namespace threadcalc::gui {

QIcon plugGaugeIcon();

} // namespace threadcalc::gui
