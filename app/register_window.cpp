/*
 * Shows the gauges of a register in a window: a filtered list, and below it the inspection records
 * and wear chart of the gauge selected there. refresh reads the summaries into m_summaries, then
 * fillThreads rebuilds the thread filter and fillGauges lists the summaries that pass both
 * filters; changing a filter runs only fillGauges, with no new read of the list. A selected row
 * leads to fillHistory, which reads that gauge's records from the register. m_filling mutes the
 * widgets' signals while code rebuilds them. The register is opened when first needed and dropped
 * after a failed read of the list.
 */
#include "app/register_window.h"

#include "app/wear_chart_view.h"
#include "register/error.h"
#include "register/wear_chart.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>
#include <vector>

namespace threadcalc {

namespace {

using threadregister::GaugeSummary;

// The size goes along with the pointer, so the view needs no terminating null.
QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// Diameter 10, pitch 1.5, grade 6 and position H give "M10×1.5-6H". The list's cells, the filter's
// entries and the filter's comparison all use this text, so they must keep sharing one format.
QString threadText(const threadregister::Thread& thread) {
    return text("M" + thread.diameter + "×" + thread.pitch + "-" + thread.grade + thread.position);
}

// The status filter's entries and what each lets through.
enum class StatusFilter { All, InService, Retired, Overdue, DueSoon };
// The combo box starts on the first entry, so a new window lists gauges of every status.
constexpr std::pair<StatusFilter, const char*> kStatusFilters[] = {
    {StatusFilter::All, "全部"},     {StatusFilter::InService, "在用"},
    {StatusFilter::Retired, "停用"}, {StatusFilter::Overdue, "超期"},
    {StatusFilter::DueSoon, "到期"},
};

// A summary with no due state passes neither Overdue nor DueSoon, because an empty optional equals
// no value.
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
    // Reached only by a value outside the enum, which then filters nothing out.
    return true;
}

// The column count comes from the headers, so the code that fills a table must supply its cells in
// the same number and order. Selecting whole rows, one at a time, is what lets chosenGauge take
// the first selected row as the choice.
QTableWidget* makeTable(QWidget* parent, const char* name, const QString& accessibleName,
                        const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(QLatin1String(name));
    table->setAccessibleName(accessibleName);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

} // namespace

// Qt::Window makes this a window of its own even with a parent, while it stays the parent's child;
// openRegisterWindow finds it again that way. A register that cannot be opened does not stop
// construction: the message label tells of it and the tables stay empty.
RegisterWindow::RegisterWindow(threadregister::Location location, QWidget* parent)
    : QWidget(parent, Qt::Window), m_location(std::move(location)) {
    setObjectName(QStringLiteral("registerWindow"));
    setWindowTitle(QStringLiteral("量规台账"));
    resize(900, 640);

    m_statusFilter = new QComboBox(this);
    m_statusFilter->setObjectName(QStringLiteral("statusFilter"));
    m_statusFilter->setAccessibleName(QStringLiteral("按状态筛选"));
    // Each entry carries its enum value as an int, which fillGauges casts back, so captions can
    // change freely.
    for (const auto& [filter, caption] : kStatusFilters)
        m_statusFilter->addItem(QString::fromUtf8(caption), static_cast<int>(filter));
    m_threadFilter = new QComboBox(this);
    m_threadFilter->setObjectName(QStringLiteral("threadFilter"));
    m_threadFilter->setAccessibleName(QStringLiteral("按螺纹筛选"));
    m_refresh = new QPushButton(QStringLiteral("刷新"), this);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setAccessibleName(QStringLiteral("刷新"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("registerMessage"));
    m_message->setAccessibleName(QStringLiteral("台账消息"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The order matches the cells in fillGauges. Column 0 must stay the gauge's id, since
    // chosenGauge and showGauge read it there.
    m_gauges = makeTable(this, "gaugeTable", QStringLiteral("量规列表"),
                         {QStringLiteral("编号"), QStringLiteral("螺纹"), QStringLiteral("量规"),
                          QStringLiteral("状态"), QStringLiteral("上次检验"),
                          QStringLiteral("结论"), QStringLiteral("下次检定"),
                          QStringLiteral("到期"), QStringLiteral("预计到达磨损极限")});
    m_history =
        makeTable(this, "historyTable", QStringLiteral("检验记录"),
                  {QStringLiteral("记录"), QStringLiteral("日期"), QStringLiteral("读数"),
                   QStringLiteral("中径 E"), QStringLiteral("结论"), QStringLiteral("判定规则"),
                   QStringLiteral("检验员"), QStringLiteral("更正")});
    m_chart = new WearChartView(this);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("状态"), this));
    filters->addWidget(m_statusFilter);
    filters->addWidget(new QLabel(QStringLiteral("螺纹"), this));
    filters->addWidget(m_threadFilter, 1);
    filters->addWidget(m_refresh);
    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(m_history);
    lower->addWidget(m_chart);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_gauges);
    split->addWidget(lower);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(split, 1);
    layout->addWidget(m_message);

    connect(m_refresh, &QPushButton::clicked, this, &RegisterWindow::refresh);
    connect(m_statusFilter, &QComboBox::currentIndexChanged, this, [this] { fillGauges(); });
    connect(m_threadFilter, &QComboBox::currentIndexChanged, this, [this] { fillGauges(); });
    // Emptying and refilling the list changes the selection too; without the check, each such
    // change would read a history from the register.
    connect(m_gauges, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            fillHistory();
    });
    // Comes last because it fills the widgets and the message label created above.
    refresh();
}

RegisterWindow::~RegisterWindow() = default;

// Returns null after showing the failure itself, so callers just return. A failed open leaves
// m_register empty and the next call tries again. The pointer is borrowed and dies when m_register
// is reset.
threadregister::Register* RegisterWindow::openRegister() {
    if (m_register)
        return m_register.get();
    try {
        m_register = threadregister::Register::open(m_location);
    } catch (const threadregister::RegisterError& error) {
        showFailure(text(error.what()));
    }
    return m_register.get();
}

// Starts from the label's own palette so that only the text colour changes; the next successful
// refresh removes the red.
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
    try {
        threadregister::GaugeQuery query;
        // Taken anew at each refresh, so a window left open overnight does not keep yesterday's
        // date.
        query.today = threadregister::today();
        m_summaries = store->gauges(query);
        m_message->setText(QStringLiteral("共 %1 个量规").arg(m_summaries.size()));
        m_message->setPalette(QPalette());
    } catch (const threadregister::RegisterError& error) {
        // A connection that failed is opened anew on the next refresh.
        m_register.reset();
        // m_summaries is assigned only after a successful read, so the rows of the last good
        // refresh stay on screen beside the message.
        showFailure(text(error.what()));
        return;
    }
    // The thread filter comes first, because fillGauges filters by the entry that it restores.
    fillThreads();
    fillGauges();
}

void RegisterWindow::fillThreads() {
    // Read before clear() discards the entries, so that the user's choice survives a refresh.
    const QString chosen = m_threadFilter->currentData().toString();
    // The set drops duplicates and sorts as text, not by size: "M10×1.5-6H" comes before
    // "M6×1-6H".
    std::set<QString> threads;
    for (const GaugeSummary& summary : m_summaries)
        threads.insert(threadText(summary.gauge.thread));
    m_filling = true;
    m_threadFilter->clear();
    // Its empty data string is what fillGauges takes as "any thread".
    m_threadFilter->addItem(QStringLiteral("全部"), QString());
    for (const QString& thread : threads)
        m_threadFilter->addItem(thread, thread);
    const int index = m_threadFilter->findData(chosen);
    // A thread that no gauge has any more falls back to the first entry, which shows all.
    m_threadFilter->setCurrentIndex(index < 0 ? 0 : index);
    m_filling = false;
}

void RegisterWindow::fillGauges() {
    if (m_filling)
        return;
    // Must be read before the rows are removed, as the selection goes with them.
    const std::optional<QString> chosen = chosenGauge();
    const auto status = static_cast<StatusFilter>(m_statusFilter->currentData().toInt());
    const QString thread = m_threadFilter->currentData().toString();
    // These point into m_summaries, so it must not change before the rows are made.
    std::vector<const GaugeSummary*> shown;
    for (const GaugeSummary& summary : m_summaries)
        if (passes(status, summary) &&
            (thread.isEmpty() || threadText(summary.gauge.thread) == thread))
            shown.push_back(&summary);
    m_filling = true;
    // The rows are made in one go and painted once: row by row, the table would lay itself out
    // again for every one of ten thousand gauges.
    m_gauges->setUpdatesEnabled(false);
    m_gauges->setRowCount(0);
    m_gauges->setRowCount(static_cast<int>(shown.size()));
    // Stays -1 when the filters hide the gauge chosen before; nothing is then selected, and
    // fillHistory empties the lower half.
    int chosenRow = -1;
    for (int row = 0; row < static_cast<int>(shown.size()); ++row) {
        const GaugeSummary& summary = *shown[static_cast<std::size_t>(row)];
        const threadregister::GaugeRecord& gauge = summary.gauge;
        const QString cells[] = {
            text(gauge.id),
            threadText(gauge.thread),
            gauge.kind == threadregister::Gauge::Go ? QStringLiteral("通规")
                                                    : QStringLiteral("止规"),
            text(gauge.retirement ? threadregister::kRetired : threadregister::kInService),
            summary.lastInspection ? text(*summary.lastInspection) : QStringLiteral("-"),
            summary.lastVerdict ? text(*summary.lastVerdict) : QStringLiteral("-"),
            summary.nextDue ? text(threadregister::dateText(*summary.nextDue))
                            : QStringLiteral("-"),
            summary.due ? text(*summary.due) : QString(),
            summary.predictedWearDate ? text(threadregister::dateText(*summary.predictedWearDate))
                                      : QStringLiteral("-"),
        };
        for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (summary.due == threadregister::kOverdue)
                item->setBackground(overdueColour());
            else if (summary.due == threadregister::kDueSoon)
                item->setBackground(dueSoonColour());
            // The table takes ownership of the item.
            m_gauges->setItem(row, column, item);
        }
        if (chosen && *chosen == cells[0])
            chosenRow = row;
    }
    m_gauges->setUpdatesEnabled(true);
    if (chosenRow >= 0)
        m_gauges->selectRow(chosenRow);
    m_filling = false;
    // Called once here, since the selection changes above were muted by m_filling.
    fillHistory();
}

std::optional<QString> RegisterWindow::chosenGauge() const {
    const auto rows = m_gauges->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return m_gauges->item(rows.front().row(), 0)->text();
}

// Searches only the rows listed now, so a gauge hidden by a filter gives false. Selecting the row
// loads its history through the selection signal.
bool RegisterWindow::showGauge(const QString& id) {
    for (int row = 0; row < m_gauges->rowCount(); ++row) {
        if (m_gauges->item(row, 0)->text() == id) {
            m_gauges->selectRow(row);
            return true;
        }
    }
    return false;
}

void RegisterWindow::fillHistory() {
    // Cleared first, so that another gauge's records do not remain if the read below fails.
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
        // Only a database error drops the connection; after other errors it stays in use.
        if (error.kind() == threadregister::ErrorKind::Database)
            m_register.reset();
        showFailure(text(error.what()));
        m_chart->setChart({});
        return;
    }
    for (const auto& record : history) {
        const int row = m_history->rowCount();
        m_history->insertRow(row);
        QString readings;
        for (const auto& reading : record.readings)
            readings += (readings.isEmpty() ? QString() : QStringLiteral("; ")) + text(reading);
        QString pitchDiameters;
        for (const auto& e : record.pitchDiameters)
            pitchDiameters +=
                (pitchDiameters.isEmpty() ? QString() : QStringLiteral("; ")) + text(e);
        QString correction;
        if (record.supersedes)
            correction = QStringLiteral("更正记录 %1").arg(*record.supersedes);
        // Overrides the text above: record 2 that corrects 1 and is itself corrected by 3 shows
        // "已由记录 3 更正".
        if (record.supersededBy)
            correction = QStringLiteral("已由记录 %1 更正").arg(*record.supersededBy);
        const QString cells[] = {QString::number(record.number),
                                 text(record.date),
                                 readings,
                                 pitchDiameters,
                                 text(record.verdict),
                                 text(record.decisionRule),
                                 text(record.inspector),
                                 correction};
        for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (record.supersededBy)
                item->setForeground(Qt::gray);
            m_history->setItem(row, column, item);
        }
    }
    // Gets the whole history, superseded records included.
    m_chart->setChart(threadregister::wearChartOf(history));
}

// Keeps one register window per owner, which owns it. Returns null, after a warning box, when the
// register's location cannot be determined.
RegisterWindow* openRegisterWindow(QWidget& owner) {
    auto* window = owner.findChild<RegisterWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        try {
            window = new RegisterWindow(threadregister::configuredLocation(std::nullopt), &owner);
        } catch (const threadregister::RegisterError& error) {
            QMessageBox::warning(&owner, QStringLiteral("量规台账"), text(error.what()));
            return nullptr;
        }
    } else {
        // Only for a window found again; a new one has already refreshed in its constructor.
        window->refresh();
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace threadcalc
