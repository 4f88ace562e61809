#pragma once

// The window's icon: a double-ended thread plug gauge, drawn when the window opens.

#include <QIcon>

namespace threadcalc {

QIcon plugGaugeIcon();

} // namespace threadcalc
