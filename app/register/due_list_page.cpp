/*
 * Lays the list out in two passes: first it measures all cells to fix the column widths and the
 * number of pages, then it draws page by page. Both passes take their texts from the same helper,
 * so the widths fit what is drawn. Distances derive from font metrics taken for the device, which
 * keeps the layout the same at different resolutions. The widths and one running index are shared
 * by the pages, so columns line up throughout and each page goes on where the last one stopped.
 */
#include "app/register/due_list_page.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"

#include <QApplication>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>

namespace threadcalc::gui {

namespace {

// Sizes in points, which the device's own resolution turns into pixels.
constexpr double kTextPoints = 10;
constexpr double kTitlePoints = 16;
// Blank between two columns, in widths of the letter "M".
constexpr double kColumnGap = 1.5;

// The order of the cells must match headings(), as a column is known only by its index. Dates that
// may be missing become "-" so that the column does not look forgotten.
std::array<QString, 7> cellsOf(const GaugeRow& gauge) {
    const auto orDash = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("-") : text;
    };
    return {shownQtText(gauge.id.toStdString()),
            gauge.threadText,
            qtText(threadcalc::gaugeCaption(gauge.kind)),
            gauge.status,
            orDash(gauge.lastInspection),
            orDash(gauge.nextDue),
            gauge.due};
}

std::array<QString, 7> headings() {
    return {qtText(caption::kGaugeId), qtText(caption::kThread),         qtText(caption::kGauge),
            qtText(caption::kStatus),  qtText(caption::kLastInspection), qtText(caption::kNextDue),
            qtText(caption::kDue)};
}

} // namespace

bool paintDueList(QPagedPaintDevice& device, const DueList& list) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The page in device units, with its origin at the top left of the area the device reports.
    const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
    QFont text = QApplication::font();
    text.setPointSizeF(kTextPoints);
    QFont title = text;
    title.setPointSizeF(kTitlePoints);
    QFont bold = text;
    bold.setBold(true);
    painter.setFont(text);
    const QFontMetricsF metrics(text, &device);
    const double line = metrics.height() * 1.35;

    // Each column as wide as its widest text; all of them shrunk alike when the page is narrower.
    const auto heads = headings();
    std::array<double, 7> widths{};
    // Headings are drawn bold and so are measured bold; the cells below use the plain font.
    for (std::size_t i = 0; i < heads.size(); ++i)
        widths[i] = QFontMetricsF(bold, &device).horizontalAdvance(heads[i]);
    for (const GaugeRow& gauge : list.gauges) {
        const auto cells = cellsOf(gauge);
        for (std::size_t i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], metrics.horizontalAdvance(cells[i]));
    }
    const double gap = metrics.horizontalAdvance(QLatin1Char('M')) * kColumnGap;
    // Seven columns have six gaps between them.
    double total = gap * static_cast<double>(widths.size() - 1);
    for (double width : widths)
        total += width;
    // Shrinks column boxes and gaps, not the letters. With a total of 1250 on a page 1000 wide the
    // scale is 0.8, and a column of 200 gets 160. A narrower table is not stretched.
    const double scale = total > page.width() ? page.width() / total : 1.0;

    const double footer = line * 1.5;
    // Five lines are kept for the title, the register line and the headings, which take about four
    // at these sizes, and one and a half for the footer. A page 60 lines high thus holds 53 rows.
    // At least one row is assumed, so the division below cannot be by zero.
    const int rowsPerPage =
        std::max(1, static_cast<int>((page.height() - footer - line * 5) / line));
    // Division rounded up: with 53 rows a page, 53 gauges give 105 / 53 = 1 page and 54 give 106 /
    // 53 = 2. An empty list still gets its one page.
    const int pages = std::max(
        1, static_cast<int>((list.gauges.size() + static_cast<std::size_t>(rowsPerPage) - 1) /
                            static_cast<std::size_t>(rowsPerPage)));
    // Runs on across the pages and is not reset in the loop.
    std::size_t next = 0;
    for (int number = 1; number <= pages; ++number) {
        // begin() has already opened the first page, so a new one is asked for from the second on.
        // A failure here also gives false, and the painter's destructor ends the painting.
        if (number > 1 && !device.newPage())
            return false;
        double y = 0;
        painter.setFont(title);
        const double titleHeight = QFontMetricsF(title, &device).height();
        painter.drawText(QRectF(0, y, page.width(), titleHeight), Qt::AlignHCenter | Qt::AlignTop,
                         qtText(caption::kDueListTitle));
        y += titleHeight * 1.3;
        painter.setFont(text);
        painter.drawText(QRectF(0, y, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                         qtText(caption::kDueListRegister).arg(list.registerName));
        painter.drawText(QRectF(0, y, page.width(), line), Qt::AlignRight | Qt::AlignVCenter,
                         qtText(caption::kDueListDate).arg(list.date.toString(Qt::ISODate)));
        y += line * 1.5;
        // Moves y down by one line itself, so the code after each call draws below the row.
        const auto drawRow = [&](const std::array<QString, 7>& cells) {
            double x = 0;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                painter.drawText(QRectF(x, y, widths[i] * scale, line),
                                 Qt::AlignLeft | Qt::AlignVCenter, cells[i]);
                x += (widths[i] + gap) * scale;
            }
            y += line;
        };
        painter.setFont(bold);
        drawRow(heads);
        painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
        painter.setFont(text);
        // Stands where the first row would be; the loop below then draws nothing.
        if (list.gauges.empty())
            painter.drawText(QRectF(0, y, page.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                             qtText(caption::kNoDueGauges));
        for (int row = 0; row < rowsPerPage && next < list.gauges.size(); ++row)
            drawRow(cellsOf(list.gauges[next++]));
        painter.drawText(QRectF(0, page.height() - line, page.width(), line),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         qtText(caption::kPageOfPages).arg(number).arg(pages));
    }
    // Ending can fail as well, so its result decides whether the list counts as painted.
    return painter.end();
}

} // namespace threadcalc::gui
