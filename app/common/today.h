#pragma once

// Today's date as the windows write it, in a box or in a file name: YYYY-MM-DD, the form the
// register takes, in the local time zone.

#include <QDate>
#include <QString>

namespace threadcalc::gui {

inline QString todayText() {
    return QDate::currentDate().toString(Qt::ISODate);
}

} // namespace threadcalc::gui
