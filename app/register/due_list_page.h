#pragma once

// 打印到期清单: the gauges that are due, on A4 pages: the title, the register and the day, then
// one line a gauge (its number, thread, kind, status, last inspection, next due date and due
// state), and under each page its number.

#include "app/register/register_answers.h"

#include <QDate>
#include <QString>

#include <vector>

class QPagedPaintDevice;

namespace threadcalc::gui {

struct DueList {
    QString registerName;
    QDate date;
    std::vector<GaugeRow> gauges; // as `due` lists them: the rejected first, then by due date
};

// Paints the list on a device whose painting has not begun, a new page whenever one is full.
// False when the device cannot start.
bool paintDueList(QPagedPaintDevice& device, const DueList& list);

} // namespace threadcalc::gui
