/*
 * Presents the full number of rows to the view while holding just a few pages of them, kept in a
 * map by page number. When data() meets a row whose page is missing, it returns a placeholder and
 * emits pageWanted() from the event loop; the answer comes back through addPage(), which stores
 * the page, drops distant ones and has the view repaint those rows. A new filter or register
 * starts over with reset(), which also forgets the request under way.
 */
#include "app/register/gauge_page_model.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "app/register/register_window.h"
#include "register/records.h"

#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace threadcalc::gui {

namespace {

QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

// The offset should be the start of a page, since rows are found by their place in it: 400 gives
// page 2, whose first row is row 400.
void GaugePageModel::reset(long long rows, long long offset, std::vector<GaugeRow> page) {
    beginResetModel();
    // Qt counts rows in int, so the number is limited before the cast.
    m_rows = static_cast<int>(std::clamp<long long>(rows, 0, 1LL << 30));
    m_pages.clear();
    m_asked.reset();
    if (!page.empty())
        m_pages[static_cast<int>(offset / kPageRows)] = std::move(page);
    endResetModel();
}

void GaugePageModel::addPage(long long offset, std::vector<GaugeRow> page) {
    const int number = static_cast<int>(offset / kPageRows);
    // Comes before the early return, so that a page which turns out to lie beyond the list does
    // not stay marked as asked for.
    if (m_asked == number)
        m_asked.reset();
    const int first = number * kPageRows;
    if (first >= m_rows)
        return;
    // With 450 rows in all, page 2 starts at 400 and keeps at most 50 rows.
    if (static_cast<long long>(first) + static_cast<long long>(page.size()) > m_rows)
        page.resize(static_cast<std::size_t>(m_rows - first));
    const int count = static_cast<int>(page.size());
    m_pages[number] = std::move(page);
    // Called after the page is stored; its distance to itself is 0, so it is not the one removed.
    keepNear(number);
    // An empty page has no last row to name, and the range would end before it starts.
    if (count > 0)
        emit dataChanged(index(first, 0), index(first + count - 1, columnCount() - 1));
}

void GaugePageModel::keepNear(int page) {
    while (m_pages.size() > kKeptPages) {
        // The page farthest from the one that came goes first.
        auto farthest = m_pages.begin();
        // With pages 0 to 8 held and page 8 just come, page 0 goes. On a tie the lower page goes,
        // as the comparison is strict: around page 4, page 0 goes and not page 8.
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
            if (std::abs(it->first - page) > std::abs(farthest->first - page))
                farthest = it;
        }
        m_pages.erase(farthest);
    }
}

// The pointer is into a held page and is good only until that page is replaced or dropped, so it
// should not be kept across reset() or addPage().
const GaugeRow* GaugePageModel::rowAt(int row) const {
    if (row < 0 || row >= m_rows)
        return nullptr;
    const auto page = m_pages.find(pageOf(row));
    if (page == m_pages.end())
        return nullptr;
    const auto within = static_cast<std::size_t>(row % kPageRows);
    return within < page->second.size() ? &page->second[within] : nullptr;
}

// Searches the held pages alone, so -1 does not mean that the register lacks the gauge. The fourth
// row of page 2 gives 2 * 200 + 3 = 403.
int GaugePageModel::rowOf(const QString& id) const {
    for (const auto& [number, rows] : m_pages) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].id == id)
                return number * kPageRows + static_cast<int>(i);
        }
    }
    return -1;
}

long long GaugePageModel::loadedRows() const {
    long long rows = 0;
    for (const auto& [number, page] : m_pages)
        rows += static_cast<long long>(page.size());
    return rows;
}

// A table has no rows below a cell, hence 0 for a valid parent.
int GaugePageModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int GaugePageModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::size(caption::kGaugeListHeadings));
}

QVariant GaugePageModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < columnCount())
        return qtText(caption::kGaugeListHeadings[static_cast<std::size_t>(section)]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant GaugePageModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const GaugeRow* gauge = rowAt(index.row());
    if (!gauge) {
        const int page = pageOf(index.row());
        // A view asks for many cells and roles of the same page; marking the page before the timer
        // fires turns them into one request. The model is the timer's context, so nothing is
        // emitted once it is deleted.
        if (m_asked != page) {
            m_asked = page;
            // Asked from the event loop: a view asks for data while it paints.
            QTimer::singleShot(0, this, [this, page] { emit pageWanted(page); });
        }
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("…")) : QVariant();
    }
    if (role == Qt::BackgroundRole) {
        // Tested before "due soon", so a rejected gauge gets the overdue colour even when its date
        // is merely near.
        if (gauge->due == qtText(threadregister::kOverdue) ||
            gauge->status == qtText(threadregister::kRejected))
            return RegisterWindow::overdueColour();
        if (gauge->due == qtText(threadregister::kDueSoon))
            return RegisterWindow::dueSoonColour();
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    // The cases follow the order of kGaugeListHeadings, which also sets the number of columns; a
    // new heading needs its case here.
    switch (index.column()) {
    case 0:
        // A number written by another tool may hold what no number of ours can.
        return shownQtText(gauge->id.toStdString());
    case 1:
        return gauge->threadText;
    case 2:
        return qtText(threadcalc::gaugeCaption(gauge->kind));
    case 3:
        return gauge->status;
    case 4:
        return orDash(gauge->lastInspection);
    case 5:
        return orDash(gauge->lastVerdict);
    case 6:
        return orDash(gauge->nextDue);
    case 7:
        return gauge->due;
    case 8:
        return orDash(gauge->predictedWear);
    }
    return {};
}

} // namespace threadcalc::gui
