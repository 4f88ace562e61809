#pragma once

// The program's settings: one file for the user, shared by the three windows. It holds what a user
// would otherwise set again at every start: each window's zoom, place and size, the uncertainty
// inputs and the inspection record's usual fields.

#include <QSettings>

namespace threadcalc::gui {

inline QSettings programSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("thread-calc"),
                     QStringLiteral("thread-calc"));
}

} // namespace threadcalc::gui
