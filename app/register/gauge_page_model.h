#pragma once

// The list of gauges of the register window, a page at a time: the register's program gives the
// rows of one page and how many pass the filters, and the model holds only the pages near what
// the view shows. A row whose page is not there yet shows "…" and asks for its page; the window
// fetches it and hands it back. So a register of a hundred thousand gauges is listed in bounded
// memory and time.

#include "app/register/register_answers.h"

#include <QAbstractTableModel>

#include <map>
#include <optional>
#include <vector>

namespace threadcalc::gui {

class GaugePageModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // Rows a page holds, and pages kept at most.
    static constexpr int kPageRows = 200;
    static constexpr std::size_t kKeptPages = 8;

    using QAbstractTableModel::QAbstractTableModel;

    // A new list: `rows` rows in all, and the page that starts at `offset`.
    void reset(long long rows, long long offset, std::vector<GaugeRow> page);
    // A page that was asked for; rows beyond the list are dropped.
    void addPage(long long offset, std::vector<GaugeRow> page);
    // The row if its page is there.
    const GaugeRow* rowAt(int row) const;
    // The row of the gauge among the pages there, or -1.
    int rowOf(const QString& id) const;
    static int pageOf(int row) { return row / kPageRows; }
    // How many rows the pages held hold.
    long long loadedRows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    // A row of this page was shown before its page was there.
    void pageWanted(int page) const;

private:
    void keepNear(int page);

    int m_rows = 0;
    std::map<int, std::vector<GaugeRow>> m_pages;
    mutable std::optional<int> m_asked; // the page last asked for, until it comes
};

} // namespace threadcalc::gui
