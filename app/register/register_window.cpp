#include "app/register/register_window.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "app/register/wear_chart_view.h"
#include "register/error.h"
#include "register/wear_chart.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>
#include <utility>
#include <vector>

namespace threadcalc::gui {

namespace {

using threadregister::GaugeSummary;

QString threadText(const threadregister::Thread& thread) {
    return qtText(threadregister::designationOf(thread));
}

// The status filter's entries and what each lets through.
enum class StatusFilter { All, InService, Retired, Overdue, DueSoon };
constexpr std::pair<StatusFilter, std::string_view> kStatusFilters[] = {
    {StatusFilter::All, caption::kAll},         {StatusFilter::InService, caption::kInService},
    {StatusFilter::Retired, caption::kRetired}, {StatusFilter::Overdue, caption::kOverdue},
    {StatusFilter::DueSoon, caption::kDueSoon},
};

bool passes(StatusFilter filter, const GaugeSummary& summary) {
    switch (filter) {
    case StatusFilter::All:
        return true;
    case StatusFilter::InService:
        return !summary.gauge.retirement;
    case StatusFilter::Retired:
        return summary.gauge.retirement.has_value();
    case StatusFilter::Overdue:
        return summary.due == threadregister::kOverdue;
    case StatusFilter::DueSoon:
        return summary.due == threadregister::kDueSoon;
    }
    return true;
}

void setUpTable(QTableView* table, const char* name, const QString& accessibleName) {
    table->setObjectName(QLatin1String(name));
    table->setAccessibleName(accessibleName);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
}

// Sizes the table's columns to their texts and headers, so that the columns show whole at the
// window's size; a very long text (many readings, a long name) is cut short at this width.
constexpr int kWidestColumn = 320;

void fitColumns(QTableView* table) {
    table->resizeColumnsToContents();
    QHeaderView* header = table->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        if (header->sectionSize(column) > kWidestColumn)
            header->resizeSection(column, kWidestColumn);
    }
    // A last section sized by hand stretches again only when the table is resized; it is told to
    // at once, so that it fills the table's width.
    if (header->stretchLastSection()) {
        header->setStretchLastSection(false);
        header->setStretchLastSection(true);
    }
}

QTableWidget* makeTable(QWidget* parent, const char* name, const QString& accessibleName,
                        const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    setUpTable(table, name, accessibleName);
    table->setHorizontalHeaderLabels(headers);
    return table;
}

} // namespace

// The list of gauges: the window's summaries that pass the filters, each cell made when the view
// asks for it, so that a register of ten thousand gauges is listed without ninety thousand items.
class GaugeListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<const GaugeSummary*> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const GaugeSummary& summary(int row) const { return *m_rows[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(std::size(caption::kGaugeListHeadings));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < columnCount())
            return qtText(caption::kGaugeListHeadings[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const GaugeSummary& row = summary(index.row());
        if (role == Qt::BackgroundRole) {
            if (row.due == threadregister::kOverdue)
                return RegisterWindow::overdueColour();
            if (row.due == threadregister::kDueSoon)
                return RegisterWindow::dueSoonColour();
            return {};
        }
        if (role != Qt::DisplayRole)
            return {};
        const threadregister::GaugeRecord& gauge = row.gauge;
        const auto dateOrDash = [](const std::optional<threadregister::Date>& date) {
            return date ? qtText(threadregister::dateText(*date)) : QStringLiteral("-");
        };
        switch (index.column()) {
        case 0:
            return qtText(gauge.id);
        case 1:
            return threadText(gauge.thread);
        case 2:
            return qtText(threadcalc::gaugeCaption(gauge.kind));
        case 3:
            return qtText(threadregister::statusText(gauge));
        case 4:
            return row.lastInspection ? qtText(*row.lastInspection) : QStringLiteral("-");
        case 5:
            return row.lastVerdict ? qtText(*row.lastVerdict) : QStringLiteral("-");
        case 6:
            return dateOrDash(row.nextDue);
        case 7:
            return row.due ? qtText(*row.due) : QString();
        case 8:
            return dateOrDash(row.predictedWearDate);
        }
        return {};
    }

private:
    std::vector<const GaugeSummary*> m_rows;
};

RegisterWindow::RegisterWindow(threadregister::Location location, QWidget* parent)
    : QWidget(parent, Qt::Window), m_location(std::move(location)) {
    setObjectName(QStringLiteral("registerWindow"));
    setWindowTitle(qtText(caption::kRegisterWindow));
    resize(900, 640);

    m_statusFilter = new QComboBox(this);
    m_statusFilter->setObjectName(QStringLiteral("statusFilter"));
    m_statusFilter->setAccessibleName(qtText(caption::kByStatus));
    for (const auto& [filter, text] : kStatusFilters)
        m_statusFilter->addItem(qtText(text), static_cast<int>(filter));
    m_threadFilter = new QComboBox(this);
    m_threadFilter->setObjectName(QStringLiteral("threadFilter"));
    m_threadFilter->setAccessibleName(qtText(caption::kByThread));
    m_refresh = new QPushButton(qtText(caption::kRefresh), this);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setAccessibleName(qtText(caption::kRefresh));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("registerMessage"));
    m_message->setAccessibleName(qtText(caption::kRegisterMessage));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_gaugeList = new GaugeListModel(this);
    m_gauges = new QTableView(this);
    setUpTable(m_gauges, "gaugeTable", qtText(caption::kGaugeList));
    // Column widths are measured on the first rows only: a register of ten thousand gauges is
    // not measured through at every refresh.
    m_gauges->horizontalHeader()->setResizeContentsPrecision(200);
    m_gauges->setModel(m_gaugeList);
    QStringList historyHeaders;
    for (const std::string_view header :
         {caption::kRecordFields, caption::kDate, caption::kReadings,
          caption::kHistoryPitchDiameters, caption::kVerdict, caption::kDecisionRule,
          caption::kInspector, caption::kCorrection})
        historyHeaders << qtText(header);
    m_history = makeTable(this, "historyTable", qtText(caption::kRecordFrame), historyHeaders);
    m_chart = new WearChartView(this);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(qtText(caption::kStatus), this));
    filters->addWidget(m_statusFilter);
    filters->addWidget(new QLabel(qtText(caption::kThread), this));
    filters->addWidget(m_threadFilter, 1);
    filters->addWidget(m_refresh);
    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(m_history);
    lower->addWidget(m_chart);
    // The history's columns take more room than the chart needs: three fifths of the width, or
    // what the chart's least width leaves.
    lower->setSizes({600, 400});
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_gauges);
    split->addWidget(lower);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(split, 1);
    layout->addWidget(m_message);

    connect(m_refresh, &QPushButton::clicked, this, &RegisterWindow::refresh);
    connect(m_statusFilter, &QComboBox::currentIndexChanged, this,
            [this] { fillGauges(chosenGauge()); });
    connect(m_threadFilter, &QComboBox::currentIndexChanged, this,
            [this] { fillGauges(chosenGauge()); });
    connect(m_gauges->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_filling)
            fillHistory();
    });
    refresh();
}

RegisterWindow::~RegisterWindow() = default;

threadregister::Register* RegisterWindow::openRegister() {
    if (m_register)
        return m_register.get();
    try {
        m_register = threadregister::Register::open(m_location);
    } catch (const threadregister::RegisterError& error) {
        showFailure(qtText(error.what()));
    }
    return m_register.get();
}

void RegisterWindow::showFailure(const QString& message) {
    m_message->setText(message);
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    m_message->setPalette(palette);
}

void RegisterWindow::refresh() {
    auto* store = openRegister();
    if (!store)
        return;
    std::vector<GaugeSummary> summaries;
    try {
        threadregister::GaugeQuery query;
        query.today = threadregister::today();
        summaries = store->gauges(query);
    } catch (const threadregister::RegisterError& error) {
        // A connection that failed is opened anew on the next refresh.
        m_register.reset();
        showFailure(qtText(error.what()));
        return;
    }
    m_message->setText(qtText(caption::kGaugeCount).arg(summaries.size()));
    m_message->setPalette(QPalette());
    // The list points into the summaries: it lets go of the old ones before they go.
    const std::optional<QString> chosen = chosenGauge();
    m_filling = true;
    m_gaugeList->setRows({});
    m_summaries = std::move(summaries);
    fillThreads();
    m_filling = false;
    fillGauges(chosen);
}

void RegisterWindow::fillThreads() {
    const QString chosen = m_threadFilter->currentData().toString();
    std::set<QString> threads;
    for (const GaugeSummary& summary : m_summaries)
        threads.insert(threadText(summary.gauge.thread));
    const bool filling = std::exchange(m_filling, true);
    m_threadFilter->clear();
    m_threadFilter->addItem(qtText(caption::kAll), QString());
    for (const QString& thread : threads)
        m_threadFilter->addItem(thread, thread);
    const int index = m_threadFilter->findData(chosen);
    m_threadFilter->setCurrentIndex(index < 0 ? 0 : index);
    m_filling = filling;
}

void RegisterWindow::fillGauges(const std::optional<QString>& chosen) {
    if (m_filling)
        return;
    const auto status = static_cast<StatusFilter>(m_statusFilter->currentData().toInt());
    const QString thread = m_threadFilter->currentData().toString();
    std::vector<const GaugeSummary*> shown;
    int chosenRow = -1;
    for (const GaugeSummary& summary : m_summaries) {
        if (!passes(status, summary) ||
            (!thread.isEmpty() && threadText(summary.gauge.thread) != thread))
            continue;
        if (chosen && *chosen == qtText(summary.gauge.id))
            chosenRow = static_cast<int>(shown.size());
        shown.push_back(&summary);
    }
    m_filling = true;
    m_gaugeList->setRows(std::move(shown));
    fitColumns(m_gauges);
    if (chosenRow >= 0)
        m_gauges->selectRow(chosenRow);
    m_filling = false;
    fillHistory();
}

std::optional<QString> RegisterWindow::chosenGauge() const {
    const auto rows = m_gauges->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return qtText(m_gaugeList->summary(rows.front().row()).gauge.id);
}

bool RegisterWindow::showGauge(const QString& id) {
    for (int row = 0; row < m_gaugeList->rowCount(); ++row) {
        if (qtText(m_gaugeList->summary(row).gauge.id) == id) {
            m_gauges->selectRow(row);
            return true;
        }
    }
    return false;
}

void RegisterWindow::fillHistory() {
    m_history->setRowCount(0);
    const auto id = chosenGauge();
    if (!id) {
        m_chart->setChart({});
        return;
    }
    auto* store = openRegister();
    if (!store)
        return;
    std::vector<threadregister::InspectionRecord> history;
    try {
        history = store->history(id->toStdString());
    } catch (const threadregister::RegisterError& error) {
        if (error.kind() == threadregister::ErrorKind::Database)
            m_register.reset();
        showFailure(qtText(error.what()));
        m_chart->setChart({});
        return;
    }
    for (const auto& record : history) {
        const int row = m_history->rowCount();
        m_history->insertRow(row);
        QString readings;
        for (const auto& reading : record.readings)
            readings += (readings.isEmpty() ? QString() : QStringLiteral("; ")) + qtText(reading);
        QString pitchDiameters;
        for (const auto& e : record.pitchDiameters)
            pitchDiameters +=
                (pitchDiameters.isEmpty() ? QString() : QStringLiteral("; ")) + qtText(e);
        QString correction;
        if (record.supersedes)
            correction = qtText(caption::kCorrects).arg(*record.supersedes);
        if (record.supersededBy)
            correction = qtText(caption::kCorrectedBy).arg(*record.supersededBy);
        const QString cells[] = {QString::number(record.number),
                                 qtText(record.date),
                                 readings,
                                 pitchDiameters,
                                 qtText(record.verdict),
                                 qtText(record.decisionRule),
                                 qtText(record.inspector),
                                 correction};
        for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (record.supersededBy)
                item->setForeground(Qt::gray);
            m_history->setItem(row, column, item);
        }
    }
    fitColumns(m_history);
    m_chart->setChart(threadregister::wearChartOf(history));
}

RegisterWindow* openRegisterWindow(QWidget& owner) {
    auto* window = owner.findChild<RegisterWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        try {
            window = new RegisterWindow(threadregister::configuredLocation(std::nullopt), &owner);
        } catch (const threadregister::RegisterError& error) {
            QMessageBox::warning(&owner, qtText(caption::kRegisterWindow), qtText(error.what()));
            return nullptr;
        }
    } else {
        window->refresh();
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace threadcalc::gui

#include "register_window.moc"
