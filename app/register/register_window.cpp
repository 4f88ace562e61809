/*
 * Shows the gauges of a register as a filtered, sorted, paged list with the history and wear chart
 * of the chosen one, and offers checking, backup, export, adding, retiring and printing. Its data
 * comes from calls of the register's program that answer later through a callback. refresh() turns
 * the filter controls into arguments, showList() fills the model and restores the choice, and
 * fillHistory() then reads that gauge's records; further pages come through fetchPage() and
 * showPage(). m_wantedGauge, m_keptGauge and m_locateWanted carry the choice across a reading, and
 * m_filling keeps changes made by the code from starting new readings.
 */
#include "app/register/register_window.h"
#include "app/register/certificate_actions.h"

#include "app/common/qt_text.h"
#include "app/common/today.h"
#include "app/common/window_captions.h"
#include "app/print/print_server.h"
#include "app/register/due_list_page.h"
#include "app/register/gauge_page_model.h"
#include "app/register/register_call.h"
#include "app/register/wear_chart_view.h"
#include "app/widgets/zoom_area.h"
#include "register/gauge_sort.h"
#include "register/wear_chart.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace threadcalc::gui {

namespace {

// The status filter's entries, and the option of list that each gives.
struct StatusFilter {
    // For an entry with an option this is not just a label: listArguments() appends it to the
    // option as the value, so a changed caption also changes what the program is asked.
    std::string_view caption;
    const char* option; // with the caption as its value; none for all
};
// The order counts: the constructor adds the entries to the combo box in this order, and
// listArguments() uses the box's index to look up the option here. The entry without an option has
// to stay first, because index 0 is the one that is never looked up.
constexpr StatusFilter kStatusFilters[] = {
    {caption::kAll, nullptr},         {caption::kInService, "--status="},
    {caption::kRetired, "--status="}, {caption::kRejectedStatus, "--status="},
    {caption::kOverdue, "--due="},    {caption::kDueSoon, "--due="},
};

// Common to the gauge list, a plain view on a model, and the history, a table widget. Selecting
// whole single rows is a precondition of chosenGauge(), which asks for fully selected rows and
// takes the first.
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

// Works in two passes: each column is first fitted to its contents, then cut back if it came out
// too wide. A column measured at 500 ends at 320; one at 120 keeps its 120.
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

// Starts with no rows and as many columns as there are headers, so whoever fills the table must
// supply its cells in the order of the headers.
QTableWidget* makeTable(QWidget* parent, const char* name, const QString& accessibleName,
                        const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    setUpTable(table, name, accessibleName);
    table->setHorizontalHeaderLabels(headers);
    return table;
}

} // namespace

// Builds the controls, then the layout, then the connections, and last starts the first reading.
// The initial filter entries and the sort indicator are set before their signals are connected, so
// that they do not each start a reading of their own.
RegisterWindow::RegisterWindow(QString registerText, QWidget* parent)
    : QWidget(parent, Qt::Window), m_registerText(std::move(registerText)) {
    setObjectName(QStringLiteral("registerWindow"));
    setWindowTitle(qtText(caption::kRegisterWindow));
    // 900 by 640 at 100 %, zoomed, fitted to the screen and scrolling as the other windows do.
    ZoomArea* zoomArea =
        ZoomArea::fill(*this, QStringLiteral("register"), QSize(900, 640), [this](double zoom) {
            // This function uses the chart and both tables, which are created further down, so it
            // must not run before the constructor has made them. At a zoom of 1.5 the chart's
            // minimum becomes 540 by 300.
            m_chart->setMinimumSize(QSize(360, 200) * zoom);
            fitColumns(m_gauges);
            fitColumns(m_history);
        });

    m_statusFilter = new QComboBox(this);
    m_statusFilter->setObjectName(QStringLiteral("statusFilter"));
    m_statusFilter->setAccessibleName(qtText(caption::kByStatus));
    for (const StatusFilter& filter : kStatusFilters)
        m_statusFilter->addItem(qtText(filter.caption));
    m_threadFilter = new QComboBox(this);
    m_threadFilter->setObjectName(QStringLiteral("threadFilter"));
    m_threadFilter->setAccessibleName(qtText(caption::kByThread));
    // The entry for all threads carries an empty string as its data, which listArguments() takes
    // as no thread filter. The other entries carry the thread itself.
    m_threadFilter->addItem(qtText(caption::kAll), QString());
    m_threadFilter->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("gaugeSearch"));
    m_search->setAccessibleName(qtText(caption::kSearch));
    m_search->setPlaceholderText(qtText(caption::kSearchHint));
    m_search->setClearButtonEnabled(true);
    m_searchDelay = new QTimer(this);
    m_searchDelay->setSingleShot(true);
    // Each change of the text starts the 250 ms anew, so the program is asked once typing has
    // paused and not at every letter.
    m_searchDelay->setInterval(250);
    m_refresh = new QPushButton(qtText(caption::kRefresh), this);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setAccessibleName(qtText(caption::kRefresh));
    m_check = new QPushButton(qtText(caption::kCheckRegister), this);
    m_check->setObjectName(QStringLiteral("checkRegister"));
    m_check->setAccessibleName(qtText(caption::kCheckRegister));
    m_backUp = new QPushButton(qtText(caption::kBackUpRegister), this);
    m_backUp->setObjectName(QStringLiteral("backUpRegister"));
    m_backUp->setAccessibleName(qtText(caption::kBackUpTitle));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("gaugeCount"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("registerMessage"));
    m_message->setAccessibleName(qtText(caption::kRegisterMessage));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_gaugeList = new GaugePageModel(this);
    m_gauges = new QTableView(this);
    setUpTable(m_gauges, "gaugeTable", qtText(caption::kGaugeList));
    // Column widths are measured on the first rows only: a register of ten thousand gauges is
    // not measured through at every refresh.
    m_gauges->horizontalHeader()->setResizeContentsPrecision(200);
    // Has to come before the connection to selectionModel() below: setting a model gives the view
    // a new selection model, and a connection made earlier would listen to the old one.
    m_gauges->setModel(m_gaugeList);
    // Sorted by the register's program: a click on a heading asks for the list in that order.
    m_gauges->horizontalHeader()->setSectionsClickable(true);
    // The indicator is more than decoration: listArguments() reads the column and the direction
    // from it. The list starts with column 0, ascending.
    m_gauges->horizontalHeader()->setSortIndicatorShown(true);
    m_gauges->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // The context menu is made of the actions added to the table itself, which addGaugeAction()
    // does; the table must therefore exist before the first of those calls.
    m_gauges->setContextMenuPolicy(Qt::ActionsContextMenu);
    // This action and the retiring one are kept in members because followChoice() enables them by
    // the selection, unlike the rest.
    m_inspect =
        addGaugeAction(caption::kInspectButton, "inspectGauge", &RegisterWindow::inspectChosen);
    m_retire = addGaugeAction(caption::kRetireGauge, "retireGauge", &RegisterWindow::retireChosen);
    addGaugeAction(caption::kAddGaugeButton, "addGauge", &RegisterWindow::addGauge);
    addGaugeAction(caption::kExportCsv, "exportCsv", &RegisterWindow::exportCsv);
    addGaugeAction(caption::kPrintDueList, "printDueList", &RegisterWindow::printDueList);

    // Twelve headers, in the same order as the twelve cells that showHistory() writes for each
    // record. A column added or moved here has to be added or moved there too.
    QStringList historyHeaders;
    for (const std::string_view header :
         {caption::kRecordFields, caption::kDate, caption::kMeasuredBy, caption::kReadings,
          caption::kHistoryPitchDiameters, caption::kVerdict, caption::kDecisionRule,
          caption::kInspector, caption::kTemperature, caption::kHistoryInstrument,
          caption::kHistoryNote, caption::kCorrection})
        historyHeaders << qtText(header);
    m_history = makeTable(this, "historyTable", qtText(caption::kRecordFrame), historyHeaders);
    m_chart = new WearChartView(this);
    // Four separate calls, so that the list, a further page, the history and a tool such as the
    // export can run side by side, and refresh() can cancel the page and the history without
    // touching a running tool.
    m_listCall = new RegisterCall(this);
    m_pageCall = new RegisterCall(this);
    m_historyCall = new RegisterCall(this);
    m_toolCall = new RegisterCall(this);
    m_wait = new RegisterWaitBar(this);
    m_wait->watch(m_listCall);
    m_wait->watch(m_pageCall);
    m_wait->watch(m_historyCall);
    m_wait->watch(m_toolCall);

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(qtText(caption::kStatus), this));
    filters->addWidget(m_statusFilter);
    filters->addWidget(new QLabel(qtText(caption::kThread), this));
    filters->addWidget(m_threadFilter);
    filters->addWidget(new QLabel(qtText(caption::kSearch), this));
    filters->addWidget(m_search, 1);
    filters->addWidget(m_refresh);
    filters->addWidget(m_check);
    filters->addWidget(m_backUp);
    auto* actions = new QHBoxLayout;
    // One button for each action, in the order the actions were added. The button follows the
    // action's enabled state through its changed signal, so followChoice() sets the actions alone;
    // these connections stand before its first call so that the buttons start in the right state.
    for (QAction* action : m_gaugeActions) {
        auto* button = new QPushButton(action->text(), this);
        button->setObjectName(action->objectName() + QStringLiteral("Button"));
        button->setAccessibleName(action->text());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
        actions->addWidget(button);
    }
    actions->addStretch(1);
    actions->addWidget(m_count);
    auto* lower = new QTabWidget(this);
    lower->setObjectName(QStringLiteral("gaugeDetails"));
    lower->addTab(m_history, qtText(caption::kHistoryTab));
    addCertificateActions(*m_history, [this] { return m_registerText; });
    lower->addTab(m_chart, qtText(caption::kWearChart));
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_gauges);
    split->addWidget(lower);
    // The list takes the larger part; the chosen gauge's details the rest.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(zoomArea->page());
    layout->addLayout(filters);
    layout->addLayout(actions);
    layout->addWidget(split, 1);
    layout->addWidget(m_wait);
    layout->addWidget(m_message);

    connect(m_refresh, &QPushButton::clicked, this, &RegisterWindow::refresh);
    connect(m_check, &QPushButton::clicked, this, &RegisterWindow::checkRegister);
    connect(m_backUp, &QPushButton::clicked, this, &RegisterWindow::backUpRegister);
    // The user is told of a cancelled reading here, since the reply handlers return without a word
    // on a cancelled reply. The default palette takes away the red that an earlier failure may
    // have left.
    connect(m_wait, &RegisterWaitBar::cancelled, this, [this] {
        m_message->setText(qtText(caption::kRegisterReadCancelled));
        m_message->setPalette(QPalette());
    });
    // Shared by both combo boxes, the search delay and the headings. Without the check of
    // m_filling, refilling the thread box in showList() would start a new reading, whose answer
    // would refill the box again.
    const auto filtersChanged = [this] {
        if (!m_filling)
            refresh();
    };
    connect(m_statusFilter, &QComboBox::currentIndexChanged, this, filtersChanged);
    connect(m_threadFilter, &QComboBox::currentIndexChanged, this, filtersChanged);
    connect(m_search, &QLineEdit::textChanged, m_searchDelay, qOverload<>(&QTimer::start));
    connect(m_searchDelay, &QTimer::timeout, this, filtersChanged);
    connect(m_gauges->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, filtersChanged);
    connect(m_gaugeList, &GaugePageModel::pageWanted, this, &RegisterWindow::fetchPage);
    // A tool call that starts or ends changes what may be clicked, so the actions and buttons are
    // brought up to date at both moments.
    connect(m_toolCall, &RegisterCall::runningChanged, this, &RegisterWindow::followChoice);
    // A row whose page is not loaded yet has no data to give; a double click on it does nothing.
    connect(m_gauges, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (const GaugeRow* row = m_gaugeList->rowAt(index.row()))
            emit inspectRequested(row->id);
    });
    // While showList() fills the table the history is left alone, because showList() reads it
    // itself once the final row is chosen. The actions follow the choice in either case.
    connect(m_gauges->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        followChoice();
        if (!m_filling)
            fillHistory();
    });
    followChoice();
    refresh();
}

RegisterWindow::~RegisterWindow() = default;

// Puts the action into the table's context menu and into m_gaugeActions, from which the
// constructor makes the buttons, so the order of the calls is the order in both places.
QAction* RegisterWindow::addGaugeAction(std::string_view text, const char* name,
                                        void (RegisterWindow::*slot)()) {
    auto* action = new QAction(qtText(text), this);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, slot);
    m_gauges->addAction(action);
    m_gaugeActions << action;
    return action;
}

QList<QAction*> RegisterWindow::gaugeActions() const {
    return m_gaugeActions;
}

// Sets what can be used from two facts: whether a gauge is chosen and whether the tool call is
// free. Inspecting needs only the choice, as it emits a signal and makes no call; retiring needs
// both; the others, the check and the backup need only the free call.
void RegisterWindow::followChoice() {
    const bool chosen = chosenGauge().has_value();
    // One change, export, check or print at a time: a second would end the first unfinished.
    const bool free = !m_toolCall->isRunning();
    m_inspect->setEnabled(chosen);
    m_retire->setEnabled(chosen && free);
    for (QAction* action : m_gaugeActions) {
        if (action != m_inspect && action != m_retire)
            action->setEnabled(free);
    }
    m_check->setEnabled(free);
    m_backUp->setEnabled(free);
}

// Covers the four calls and also the check of the print server, which goes on after the due list
// has been read and the tool call has ended.
bool RegisterWindow::isReading() const {
    return m_listCall->isRunning() || m_pageCall->isRunning() || m_historyCall->isRunning() ||
           m_toolCall->isRunning() || m_printCheck != nullptr;
}

QString RegisterWindow::countText() const {
    return m_count->text();
}

// For calls whose answer is plain text: the program's own words are shown as they are. A cancelled
// call leaves the message alone, so that the text about the cancelling stays.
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

// For calls that change the register: shows the given text on success, and rereads the list first
// if asked to.
void RegisterWindow::showDone(const RegisterReply& reply, const QString& done, bool reread) {
    if (reply.status == RegisterReply::Status::Cancelled)
        return;
    if (reply.status != RegisterReply::Status::Answered) {
        // A refusal that names an option is shown with that option in front, so that the user sees
        // which entry it concerns.
        showFailure(reply.option.isEmpty() ? reply.message
                                           : reply.option + QStringLiteral("：") + reply.message);
        return;
    }
    if (reread)
        refresh();
    // Stays visible although the new list arrives later: showList() clears a message only if it is
    // red, and this one gets the default colour.
    m_message->setText(done);
    m_message->setPalette(QPalette());
}

// The answer is taken as words and not as data to be parsed, and showWords() puts it under the
// list.
void RegisterWindow::checkRegister() {
    m_toolCall->start(
        m_registerText, {QStringLiteral("check")},
        [this](const RegisterReply& reply) { showWords(reply); }, RegisterCall::Answer::Words);
}

// An empty path means that the dialog was cancelled, and nothing is started. m_chooseBackupFile,
// where set, stands in for the dialog.
void RegisterWindow::backUpRegister() {
    const QString suggested =
        QDir(defaultSaveFolder()).filePath(qtText(caption::kBackupFileName).arg(todayText()));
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

// Does no inspecting itself: the gauge's number goes out with the signal, to whoever is connected
// to it.
void RegisterWindow::inspectChosen() {
    if (const auto id = chosenGauge())
        emit inspectRequested(*id);
}

// The number is taken before the question is asked and travels with the callback by value, so the
// answer concerns that gauge even if another row is chosen while the call runs.
void RegisterWindow::retireChosen() {
    const auto id = chosenGauge();
    if (!id)
        return;
    const auto answer = m_askRetirement ? m_askRetirement(this, *id) : askRetirement(this, *id);
    if (!answer)
        return;
    m_toolCall->start(m_registerText, retireArguments(*id, *answer),
                      [this, id = *id](const RegisterReply& reply) {
                          // Both are set before showDone(), because the refresh() in it reads them
                          // to find the page that holds the gauge and to choose it again.
                          m_wantedGauge = id;
                          m_locateWanted = true;
                          showDone(reply, qtText(caption::kGaugeRetired).arg(id), true);
                      });
}

// The question opens with what was entered last if that has not been added yet. Declining it
// leaves those values as they were.
void RegisterWindow::addGauge() {
    const auto answer =
        m_askNewGauge ? m_askNewGauge(this, m_lastNewGauge) : askNewGauge(this, m_lastNewGauge);
    if (!answer)
        return;
    // Kept until the gauge is added, so that a refused one is corrected rather than typed again.
    m_lastNewGauge = *answer;
    m_toolCall->start(m_registerText, addArguments(*answer),
                      [this, id = answer->id.trimmed()](const RegisterReply& reply) {
                          if (reply.status == RegisterReply::Status::Answered) {
                              // Only an added gauge empties the saved entry and becomes the one to
                              // choose. After a refusal or a cancelled call the entry is still
                              // there for the next try, and the present choice is not disturbed.
                              m_lastNewGauge = {};
                              m_wantedGauge = id;
                              m_locateWanted = true;
                          }
                          showDone(reply, qtText(caption::kGaugeAdded).arg(id), true);
                      });
}

// Streams the program's output straight into the file instead of collecting it first. The file is
// held by a shared pointer that the callback copies, since this function returns long before the
// export ends.
void RegisterWindow::exportCsv() {
    const QString suggested =
        QDir(defaultSaveFolder()).filePath(qtText(caption::kExportFileName).arg(todayText()));
    const QString path = m_chooseExportFile
                             ? m_chooseExportFile(this, suggested)
                             : QFileDialog::getSaveFileName(this, qtText(caption::kExportTitle),
                                                            suggested, qtText(caption::kCsvFiles));
    if (path.isEmpty())
        return;
    // The export goes into a temporary file beside the chosen one as the program writes it, and
    // takes the file's name only when it is whole.
    auto file = std::make_shared<QSaveFile>(path);
    // If the temporary file cannot be created, for instance in a folder without write permission,
    // the user hears of it here and the program is not started.
    if (!file->open(QIODevice::WriteOnly)) {
        showFailure(qtText(caption::kExportFailed).arg(file->errorString()));
        return;
    }
    // The call gets a bare pointer and does not keep the file alive; the copy of the shared
    // pointer in the callback below does that until the reply has come.
    m_toolCall->setSink(file.get());
    m_toolCall->start(
        m_registerText,
        {QStringLiteral("export"), QStringLiteral("--format=csv"), QStringLiteral("--bom")},
        [this, file, path](const RegisterReply& reply) {
            // Taken away first on every outcome: once the callback is gone the file may be gone
            // too, and the call would be left with a pointer to nothing.
            m_toolCall->setSink(nullptr);
            if (reply.status != RegisterReply::Status::Answered) {
                // Marks the temporary file to be thrown away, so a file that already had the
                // chosen name keeps its old contents after a failed or cancelled export.
                file->cancelWriting();
                if (reply.status != RegisterReply::Status::Cancelled)
                    showFailure(qtText(caption::kExportFailed).arg(reply.message));
                return;
            }
            // Here the temporary file takes the chosen name. An error that came up while writing,
            // such as a full disk, also shows itself here, so the export is reported as done only
            // after this has succeeded.
            if (!file->commit()) {
                showFailure(qtText(caption::kExportFailed).arg(file->errorString()));
                return;
            }
            m_message->setText(qtText(caption::kExported).arg(QDir::toNativeSeparators(path)));
            m_message->setPalette(QPalette());
        },
        RegisterCall::Answer::Stream);
}

// Asks the program for the gauges due rather than printing the rows on the screen, so the filters
// of the window have no effect on the sheet. Printing begins in the callback, after the list has
// arrived.
void RegisterWindow::printDueList() {
    m_toolCall->start(m_registerText, {QStringLiteral("due")}, [this](const RegisterReply& reply) {
        if (reply.status == RegisterReply::Status::Cancelled)
            return;
        if (reply.status != RegisterReply::Status::Answered) {
            showFailure(reply.message);
            return;
        }
        // The register's name comes from the last list that was answered, the rows from this
        // reply. The print function below takes its own copy of the whole, as it may run after
        // this callback has ended.
        DueList list{m_registerName, QDate::currentDate(), gaugeRowsOf(reply.answer)};
        const auto print = [this, list] {
            if (m_printDueList)
                return m_printDueList(list);
            return printOnDefaultPrinter(qtText(caption::kDueListTitle),
                                         [&list](QPrinter& printer) {
                                             // Paper size and direction are set before the
                                             // painting begins, so that the list is laid out for
                                             // an A4 sheet in portrait.
                                             printer.setPageSize(QPageSize(QPageSize::A4));
                                             printer.setPageOrientation(QPageLayout::Portrait);
                                             return paintDueList(printer, list);
                                         });
        };
        if (m_printDueList) {
            // Replaced, as in the tests: no print server is asked.
            const PrintOutcome outcome = print();
            if (outcome != PrintOutcome::Printed)
                showFailure(outcome == PrintOutcome::NoPrinter ? kNoPrinterMessage
                                                               : kPrintFailedMessage);
            return;
        }
        printAfterServerCheck(*this, m_printCheck, print,
                              [this](const QString& message) { showFailure(message); });
    });
}

// The red is also a mark: showList() recognises a failure by this colour and clears it once a list
// has been read. A message that should outlive the next reading must therefore not be red.
void RegisterWindow::showFailure(const QString& message) {
    m_message->setText(message);
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    m_message->setPalette(palette);
}

// Turns the state of the controls into the arguments for one page. The limit and the offset must
// stay the last two, in this order: refresh() inserts the gauge to locate before them, and
// showPage() drops the last argument to compare lists regardless of the page.
QStringList RegisterWindow::listArguments(long long offset) const {
    QStringList arguments{QStringLiteral("list")};
    // Index 0 stands for all, and a box without a choice gives -1; neither adds an argument.
    const int status = m_statusFilter->currentIndex();
    if (status > 0 && status < static_cast<int>(std::size(kStatusFilters)))
        arguments << QLatin1String(kStatusFilters[status].option) +
                         qtText(kStatusFilters[status].caption);
    if (const QString thread = m_threadFilter->currentData().toString(); !thread.isEmpty())
        arguments << QStringLiteral("--thread=") + thread;
    if (const QString search = m_search->text().trimmed(); !search.isEmpty())
        arguments << QStringLiteral("--search=") + search;
    const QHeaderView* header = m_gauges->horizontalHeader();
    // The column's position is used directly as the sort order, so the columns and the values of
    // GaugeSort must keep the same sequence. The clamp turns -1 into 0 and a column past the last
    // order into PredictedWear, so the cast gets no value outside that range.
    const auto sort = static_cast<threadregister::GaugeSort>(
        std::clamp(header->sortIndicatorSection(), 0,
                   static_cast<int>(threadregister::GaugeSort::PredictedWear)));
    arguments << QStringLiteral("--sort=") + qtText(threadregister::gaugeSortName(sort));
    if (header->sortIndicatorOrder() == Qt::DescendingOrder)
        arguments << QStringLiteral("--descending");
    arguments << QStringLiteral("--limit=%1").arg(GaugePageModel::kPageRows)
              << QStringLiteral("--offset=%1").arg(offset);
    return arguments;
}

// Starts a reading of the list with the controls as they stand and settles beforehand which gauge
// is to be chosen and which page to ask for. showList() does the rest when the answer comes.
void RegisterWindow::refresh() {
    // The present choice is carried over unless a gauge was already asked for. While a list is
    // still being read the earlier wish is left as it is.
    if (!m_listCall->isRunning() && !m_wantedGauge)
        m_wantedGauge = chosenGauge();
    // The history is read again once the list is there, and pages asked for before are not.
    m_historyCall->cancel();
    m_pageCall->cancel();
    // A page that was waiting belongs to the old list, where the same page number may have meant
    // other gauges.
    m_nextPage.reset();
    // The page that holds the gauge to choose: found by the program where the gauge was asked
    // for or the list is by number, which is quick; else the page where it stood.
    // The gauge chosen now stays chosen where the one asked for is not listed.
    m_keptGauge = chosenGauge();
    // With pages of 100 rows, a gauge in row 250 stands on page 2, so the offset is 200. If
    // neither the wanted nor the kept gauge has a known row, the offset stays 0 and the first page
    // is read.
    long long offset = 0;
    bool locate = m_locateWanted;
    if (m_wantedGauge) {
        const int wanted = m_gaugeList->rowOf(*m_wantedGauge);
        const int row = wanted >= 0 || !m_keptGauge ? wanted : m_gaugeList->rowOf(*m_keptGauge);
        if (row >= 0)
            offset =
                static_cast<long long>(GaugePageModel::pageOf(row)) * GaugePageModel::kPageRows;
        locate = locate || m_gauges->horizontalHeader()->sortIndicatorSection() == 0;
    }
    // Counts for one reading only; left set, it would make later readings search for the gauge
    // even where the list is not by number.
    m_locateWanted = false;
    QStringList arguments = listArguments(offset);
    // The position two from the end lies just before the limit and the offset: with four arguments
    // in the list, the new one goes to index 2 and the offset is still last.
    if (m_wantedGauge && locate)
        arguments.insert(arguments.size() - 2, QStringLiteral("--locate=") + *m_wantedGauge);
    m_listCall->start(m_registerText, arguments,
                      [this](const RegisterReply& reply) { showList(reply); });
}

// Replaces the whole content of the window with the answer, then chooses a row and starts the
// reading of its history.
void RegisterWindow::showList(const RegisterReply& reply) {
    // Taken out before the status is looked at, so that a failed or cancelled reading does not
    // leave an old wish behind for the next one.
    const std::optional<QString> chosen = std::exchange(m_wantedGauge, std::nullopt);
    if (reply.status == RegisterReply::Status::Cancelled)
        return;
    if (reply.status != RegisterReply::Status::Answered) {
        showFailure(reply.message);
        return;
    }
    GaugePage page = gaugePageOf(reply.answer);
    // The name serves the due list's heading, and the two counts are what showPage() later
    // compares with to notice that the register has changed.
    m_registerName = page.registerName;
    m_total = page.total;
    m_matching = page.matching;
    // Kept as the mark of the list on the screen; a page that arrives later is accepted only if it
    // was asked for with the same filters and order.
    m_shownArguments = listArguments(0);
    // If all 120 gauges of a register match, the text gives just 120; if 8 of them match, it gives
    // both numbers.
    m_count->setText(m_matching == m_total
                         ? qtText(caption::kGaugeCount).arg(m_total)
                         : qtText(caption::kGaugeCountShown).arg(m_total).arg(m_matching));
    // A failure of an earlier reading is over; what a change said stays.
    if (m_message->palette().color(QPalette::WindowText) == QColor(Qt::red)) {
        m_message->setText(QString());
        m_message->setPalette(QPalette());
    }
    // From here to the reset of this flag the thread box and the selection change through code.
    // Their signals would otherwise start a new list or read a history for a row that is not the
    // final choice.
    m_filling = true;
    fillThreads(page.threads);
    m_gaugeList->reset(page.matching, page.offset, std::move(page.rows));
    fitColumns(m_gauges);
    // The gauge asked for comes first, then the one that was chosen before. If neither is in the
    // new list no row is chosen, and the history stays empty.
    int chosenRow = chosen ? m_gaugeList->rowOf(*chosen) : -1;
    if (chosenRow < 0 && m_keptGauge)
        chosenRow = m_gaugeList->rowOf(*m_keptGauge);
    if (chosenRow >= 0) {
        m_gauges->selectRow(chosenRow);
        m_gauges->scrollTo(m_gaugeList->index(chosenRow, 0));
    } else if (page.offset > 0) {
        // No gauge to choose, but the answer is not the first page: the view goes to where the
        // loaded rows begin.
        m_gauges->scrollTo(m_gaugeList->index(static_cast<int>(page.offset), 0),
                           QAbstractItemView::PositionAtTop);
    }
    m_filling = false;
    followChoice();
    // Read once here, for the final choice, because the handler of the selection held back during
    // the filling.
    fillHistory();
}

// Reads one page at a time. Of the pages wanted meanwhile only the latest is remembered: if page 3
// is being read and 5 and then 7 are wanted, 7 is the one that follows.
void RegisterWindow::fetchPage(int page) {
    if (m_listCall->isRunning())
        return; // the new list comes with its own first page
    if (m_pageCall->isRunning()) {
        m_nextPage = page;
        return;
    }
    const QStringList arguments =
        listArguments(static_cast<long long>(page) * GaugePageModel::kPageRows);
    // The arguments go along with the callback, so that showPage() can tell which list the answer
    // belongs to.
    m_pageCall->start(m_registerText, arguments, [this, arguments](const RegisterReply& reply) {
        showPage(arguments, reply);
    });
}

void RegisterWindow::showPage(const QStringList& asked, const RegisterReply& reply) {
    if (reply.status == RegisterReply::Status::Cancelled)
        return;
    if (reply.status != RegisterReply::Status::Answered) {
        showFailure(reply.message);
        return;
    }
    GaugePage page = gaugePageOf(reply.answer);
    // The last argument, the offset, is left out on both sides, because it differs from page to
    // page of the same list. A difference in any other argument means other filters or another
    // order.
    if (asked.mid(0, asked.size() - 1) != m_shownArguments.mid(0, m_shownArguments.size() - 1))
        return; // of a list no longer shown
    // With another count the rows may have shifted, and this page would no longer fit the ones
    // already held: a gauge could appear twice or be skipped.
    if (page.matching != m_matching || page.total != m_total) {
        // Another station changed the register meanwhile: the whole list is read again.
        refresh();
        return;
    }
    m_gaugeList->addPage(page.offset, std::move(page.rows));
    // The waiting page is taken out before it is fetched, so that it is not asked for a second
    // time when its own answer comes.
    if (const auto next = std::exchange(m_nextPage, std::nullopt))
        fetchPage(*next);
}

// Rebuilds the thread box and keeps the chosen thread by its data, not its position, since threads
// may have been added or removed before it.
void RegisterWindow::fillThreads(const QStringList& threads) {
    const QString chosen = m_threadFilter->currentData().toString();
    // The earlier value is put back at the end instead of false, because showList() calls this in
    // the middle of its own filling and still needs the flag afterwards.
    const bool filling = std::exchange(m_filling, true);
    m_threadFilter->clear();
    m_threadFilter->addItem(qtText(caption::kAll), QString());
    // In the register's order: by d, then P, as numbers.
    for (const QString& thread : threads)
        m_threadFilter->addItem(thread, thread);
    const int index = m_threadFilter->findData(chosen);
    // A thread that is no longer in the register is not found, and the box falls back to the entry
    // for all.
    m_threadFilter->setCurrentIndex(index < 0 ? 0 : index);
    m_filling = filling;
}

// Empty both when no row is selected and when the selected row's data is not loaded, so the
// callers treat the two alike.
std::optional<QString> RegisterWindow::chosenGauge() const {
    const auto rows = m_gauges->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    if (const GaugeRow* row = m_gaugeList->rowAt(rows.front().row()))
        return row->id;
    return std::nullopt;
}

// Chooses the gauge at once if its row is loaded and otherwise starts a search for it. True
// therefore means shown or being looked for; false means that the list as filtered does not hold
// it.
bool RegisterWindow::showGauge(const QString& id) {
    if (m_listCall->isRunning()) {
        // The running reading is not started again: showList() picks up this wish when its answer
        // arrives.
        m_wantedGauge = id;
        m_locateWanted = true;
        return true;
    }
    if (const int row = m_gaugeList->rowOf(id); row >= 0) {
        m_gauges->selectRow(row);
        m_gauges->scrollTo(m_gaugeList->index(row, 0));
        return true;
    }
    // Not among the pages the window holds: the program finds its page, if the list holds it.
    if (m_matching <= m_gaugeList->loadedRows())
        return false;
    m_wantedGauge = id;
    m_locateWanted = true;
    refresh();
    return true;
}

// Empties the table and the chart before asking, so that the records of the previous gauge do not
// stand beside the new choice while the call runs.
void RegisterWindow::fillHistory() {
    m_history->setRowCount(0);
    m_chart->setChart({});
    const auto id = chosenGauge();
    if (!id) {
        // Without this, the answer for a gauge chosen a moment ago would still be on its way
        // although nothing is chosen any more.
        m_historyCall->cancel();
        return;
    }
    m_historyCall->start(m_registerText, {QStringLiteral("history"), QStringLiteral("--id=") + *id},
                         [this, id = *id](const RegisterReply& reply) { showHistory(id, reply); });
}

// Expects the table to have been emptied by fillHistory() and appends one row for each record, in
// the order of the reply.
void RegisterWindow::showHistory(const QString& id, const RegisterReply& reply) {
    // The choice may have moved on while the call ran; an answer for another gauge, or one that
    // comes when none is chosen, is dropped.
    if (reply.status == RegisterReply::Status::Cancelled || chosenGauge() != id)
        return;
    if (reply.status != RegisterReply::Status::Answered) {
        showFailure(reply.message);
        return;
    }
    const std::vector<threadregister::InspectionRecord> history = historyOf(reply.answer);
    // Puts "; " between the texts but not before the first: two readings a and b become "a; b",
    // and an empty list gives an empty cell.
    const auto joined = [](const std::vector<std::string>& texts) {
        QString all;
        for (const auto& text : texts)
            all += (all.isEmpty() ? QString() : QStringLiteral("; ")) + shownQtText(text);
        return all;
    };
    const QStringList certificates = certificateNumbersOf(reply.answer);
    for (const auto& record : history) {
        const int row = m_history->rowCount();
        m_history->insertRow(row);
        QString correction;
        if (record.supersedes)
            correction = qtText(caption::kCorrects).arg(*record.supersedes);
        // Overrides the text above where both apply. If record 12 corrects 10 and was itself
        // corrected by 15, its row names 15, the one that matters to a reader.
        if (record.supersededBy)
            correction = qtText(caption::kCorrectedBy).arg(*record.supersededBy);
        const bool fromM = record.as == threadregister::MeasuredAs::ThreeWire;
        const QString cells[] = {
            QString::number(record.number),
            shownQtText(record.date),
            qtText(fromM ? caption::kThreeWire : caption::kMeasuredE),
            joined(record.readings),
            joined(record.pitchDiameters),
            qtText(verdictText(record.verdict)),
            qtText(decisionRuleText(record.rule)),
            shownQtText(record.inspector),
            record.temperature.empty()
                ? QString()
                : qtText(caption::kValueInDegreesCelsius).arg(shownQtText(record.temperature)),
            shownQtText(record.instrument),
            shownQtText(record.note),
            correction};
        for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // A record that has been corrected stays in the list, but in grey, so that it is not
            // taken for the current one.
            if (record.supersededBy)
                item->setForeground(Qt::gray);
            m_history->setItem(row, column, item);
        }
        // Stored in the first cell of the row under a role of its own, where it is not displayed.
        // The list of numbers runs parallel to the records; where it is shorter, value() gives an
        // empty string instead of failing.
        m_history->item(row, 0)->setData(kCertificateNumberRole, certificates.value(row));
    }
    fitColumns(m_history);
    // The thread for the chart comes from the gauge list, not from the history. If the gauge's row
    // is not loaded there, the chart is made without a thread.
    const GaugeRow* gauge = nullptr;
    if (const int row = m_gaugeList->rowOf(id); row >= 0)
        gauge = m_gaugeList->rowAt(row);
    m_chart->setChart(
        threadregister::wearChartOf(history, gauge ? std::optional(gauge->thread) : std::nullopt));
}

// Keeps one register window for each owner: an existing one is looked up among the owner's direct
// children and reread, while a new one reads the list in its constructor. The owner is its parent
// and deletes it.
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
