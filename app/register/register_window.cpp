#include "app/register/register_window.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "app/register/register_call.h"
#include "app/register/wear_chart_view.h"
#include "app/widgets/zoom_area.h"
#include "register/wear_chart.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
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

// The status filter's entries and what each lets through.
enum class StatusFilter { All, InService, Retired, Overdue, DueSoon };
constexpr std::pair<StatusFilter, std::string_view> kStatusFilters[] = {
    {StatusFilter::All, caption::kAll},         {StatusFilter::InService, caption::kInService},
    {StatusFilter::Retired, caption::kRetired}, {StatusFilter::Overdue, caption::kOverdue},
    {StatusFilter::DueSoon, caption::kDueSoon},
};

bool passes(StatusFilter filter, const GaugeRow& row) {
    switch (filter) {
    case StatusFilter::All:
        return true;
    case StatusFilter::InService:
        return !row.retired;
    case StatusFilter::Retired:
        return row.retired;
    case StatusFilter::Overdue:
        return row.due == qtText(threadregister::kOverdue);
    case StatusFilter::DueSoon:
        return row.due == qtText(threadregister::kDueSoon);
    }
    return true;
}

QString orDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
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

// The list of gauges: the window's rows that pass the filters, each cell made when the view asks
// for it, so that a register of ten thousand gauges is listed without ninety thousand items.
class GaugeListModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<const GaugeRow*> rows) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const GaugeRow& row(int row) const { return *m_rows[static_cast<std::size_t>(row)]; }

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
        const GaugeRow& gauge = row(index.row());
        if (role == Qt::BackgroundRole) {
            if (gauge.due == qtText(threadregister::kOverdue) ||
                gauge.status == qtText(threadregister::kRejected))
                return RegisterWindow::overdueColour();
            if (gauge.due == qtText(threadregister::kDueSoon))
                return RegisterWindow::dueSoonColour();
            return {};
        }
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0:
            return gauge.id;
        case 1:
            return gauge.threadText;
        case 2:
            return qtText(threadcalc::gaugeCaption(gauge.kind));
        case 3:
            return gauge.status;
        case 4:
            return orDash(gauge.lastInspection);
        case 5:
            return orDash(gauge.lastVerdict);
        case 6:
            return orDash(gauge.nextDue);
        case 7:
            return gauge.due;
        case 8:
            return orDash(gauge.predictedWear);
        }
        return {};
    }

private:
    std::vector<const GaugeRow*> m_rows;
};

RegisterWindow::RegisterWindow(QString registerText, QWidget* parent)
    : QWidget(parent, Qt::Window), m_registerText(std::move(registerText)) {
    setObjectName(QStringLiteral("registerWindow"));
    setWindowTitle(qtText(caption::kRegisterWindow));
    // 900 by 640 at 100 %, zoomed, fitted to the screen and scrolling as the other windows do.
    ZoomArea* zoomArea =
        ZoomArea::fill(*this, QStringLiteral("register"), QSize(900, 640), [this](double zoom) {
            m_chart->setMinimumSize(QSize(360, 200) * zoom);
            fitColumns(m_gauges);
            fitColumns(m_history);
        });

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
    m_check = new QPushButton(qtText(caption::kCheckRegister), this);
    m_check->setObjectName(QStringLiteral("checkRegister"));
    m_check->setAccessibleName(qtText(caption::kCheckRegister));
    m_backUp = new QPushButton(qtText(caption::kBackUpRegister), this);
    m_backUp->setObjectName(QStringLiteral("backUpRegister"));
    m_backUp->setAccessibleName(qtText(caption::kBackUpTitle));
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
    m_listCall = new RegisterCall(this);
    m_historyCall = new RegisterCall(this);
    m_toolCall = new RegisterCall(this);
    m_wait = new RegisterWaitBar(this);
    m_wait->watch(m_listCall);
    m_wait->watch(m_historyCall);
    m_wait->watch(m_toolCall);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(qtText(caption::kStatus), this));
    filters->addWidget(m_statusFilter);
    filters->addWidget(new QLabel(qtText(caption::kThread), this));
    filters->addWidget(m_threadFilter, 1);
    filters->addWidget(m_refresh);
    filters->addWidget(m_check);
    filters->addWidget(m_backUp);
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
    auto* layout = new QVBoxLayout(zoomArea->page());
    layout->addLayout(filters);
    layout->addWidget(split, 1);
    layout->addWidget(m_wait);
    layout->addWidget(m_message);

    connect(m_refresh, &QPushButton::clicked, this, &RegisterWindow::refresh);
    connect(m_check, &QPushButton::clicked, this, &RegisterWindow::checkRegister);
    connect(m_backUp, &QPushButton::clicked, this, &RegisterWindow::backUpRegister);
    connect(m_wait, &RegisterWaitBar::cancelled, this, [this] {
        m_message->setText(qtText(caption::kRegisterReadCancelled));
        m_message->setPalette(QPalette());
    });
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

bool RegisterWindow::isReading() const {
    return m_listCall->isRunning() || m_historyCall->isRunning() || m_toolCall->isRunning();
}

void RegisterWindow::showWords(const RegisterReply& reply) {
    if (reply.status == RegisterReply::Status::Cancelled)
        return;
    if (reply.status != RegisterReply::Status::Answered) {
        showFailure(reply.message);
        return;
    }
    m_message->setText(reply.text);
    m_message->setPalette(QPalette());
}

void RegisterWindow::checkRegister() {
    m_toolCall->start(
        m_registerText, {QStringLiteral("check")},
        [this](const RegisterReply& reply) { showWords(reply); }, RegisterCall::Answer::Words);
}

void RegisterWindow::backUpRegister() {
    const QString suggested =
        QDir(defaultSaveFolder())
            .filePath(
                qtText(caption::kBackupFileName).arg(QDate::currentDate().toString(Qt::ISODate)));
    const QString path =
        m_chooseBackupFile ? m_chooseBackupFile(this, suggested)
                           : QFileDialog::getSaveFileName(this, qtText(caption::kBackUpTitle),
                                                          suggested, qtText(caption::kBackupFiles));
    if (path.isEmpty())
        return;
    // The program never writes over a file, and says so in its own words.
    m_toolCall->start(
        m_registerText, {QStringLiteral("backup"), QDir(path).absolutePath()},
        [this](const RegisterReply& reply) { showWords(reply); }, RegisterCall::Answer::Words);
}

void RegisterWindow::showFailure(const QString& message) {
    m_message->setText(message);
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    m_message->setPalette(palette);
}

void RegisterWindow::refresh() {
    if (!m_listCall->isRunning())
        m_wantedGauge = chosenGauge();
    // The history is read again once the list is there.
    m_historyCall->cancel();
    m_listCall->start(m_registerText, {QStringLiteral("list")},
                      [this](const RegisterReply& reply) { showList(reply); });
}

void RegisterWindow::showList(const RegisterReply& reply) {
    const std::optional<QString> chosen = std::exchange(m_wantedGauge, std::nullopt);
    if (reply.status == RegisterReply::Status::Cancelled)
        return;
    if (reply.status != RegisterReply::Status::Answered) {
        showFailure(reply.message);
        return;
    }
    std::vector<GaugeRow> rows = gaugeRowsOf(reply.answer);
    m_message->setText(qtText(caption::kGaugeCount).arg(rows.size()));
    m_message->setPalette(QPalette());
    // The list points into the rows: it lets go of the old ones before they go.
    m_filling = true;
    m_gaugeList->setRows({});
    m_gaugeRows = std::move(rows);
    fillThreads();
    m_filling = false;
    fillGauges(chosen);
}

void RegisterWindow::fillThreads() {
    const QString chosen = m_threadFilter->currentData().toString();
    std::set<QString> threads;
    for (const GaugeRow& row : m_gaugeRows)
        threads.insert(row.threadText);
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
    std::vector<const GaugeRow*> shown;
    int chosenRow = -1;
    for (const GaugeRow& row : m_gaugeRows) {
        if (!passes(status, row) || (!thread.isEmpty() && row.threadText != thread))
            continue;
        if (chosen && *chosen == row.id)
            chosenRow = static_cast<int>(shown.size());
        shown.push_back(&row);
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
    return m_gaugeList->row(rows.front().row()).id;
}

bool RegisterWindow::showGauge(const QString& id) {
    if (m_listCall->isRunning()) {
        m_wantedGauge = id;
        return true;
    }
    for (int row = 0; row < m_gaugeList->rowCount(); ++row) {
        if (m_gaugeList->row(row).id == id) {
            m_gauges->selectRow(row);
            return true;
        }
    }
    return false;
}

void RegisterWindow::fillHistory() {
    m_history->setRowCount(0);
    m_chart->setChart({});
    const auto id = chosenGauge();
    if (!id) {
        m_historyCall->cancel();
        return;
    }
    m_historyCall->start(m_registerText, {QStringLiteral("history"), QStringLiteral("--id=") + *id},
                         [this, id = *id](const RegisterReply& reply) { showHistory(id, reply); });
}

void RegisterWindow::showHistory(const QString& id, const RegisterReply& reply) {
    if (reply.status == RegisterReply::Status::Cancelled || chosenGauge() != id)
        return;
    if (reply.status != RegisterReply::Status::Answered) {
        showFailure(reply.message);
        return;
    }
    const std::vector<threadregister::InspectionRecord> history = historyOf(reply.answer);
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
    if (!window)
        window = new RegisterWindow(QString(), &owner);
    else
        window->refresh();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace threadcalc::gui

#include "register_window.moc"
