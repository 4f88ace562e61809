// The register window on a real register (a SQLite file, or a database on the private PostgreSQL
// server when THREAD_CALC_TEST_BACKEND=postgresql): the list with its due colours, the filters,
// one gauge's history with its chart, what shows at the window's opening size, a refresh that shows
// another station's records, a database that fails, and Ctrl+R and the context menu of the main
// window. The window reads through the register's program; each case waits for its answers.

#include "window_driver.h"

#include "app/common/settings.h"
#include "app/inspection/inspection_window.h"
#include "app/inspection/record_certificate.h"
#include "app/inspection/reference_standards.h"
#include "app/print/pdf_export.h"
#include "app/register/certificate_actions.h"
#include "app/register/due_list_page.h"
#include "app/register/register_call.h"
#include "app/register/register_window.h"
#include "app/register/wear_chart_view.h"
#include "app/sheet/main_window.h"
#include "register/error.h"
#include "register/store.h"
#include "report/certificate.h"
#include "tests/support/child_process.h"

#include <libpq-fe.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <fstream>
#include <memory>

using namespace threadcalc;
using namespace threadcalc::gui;
namespace reg = threadregister;

// Lets a WearChart travel in a QVariant, which the "chart" data column and its QFETCH need. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(threadregister::WearChart)

namespace {

// Reads the first line of the file "host" in the folder that THREAD_CALC_TEST_PG_DIR names. When
// the file is missing, getline reads nothing and the result is an empty text, with no failure
// reported here.
std::string postgresHost() {
    std::ifstream in(std::string(qgetenv("THREAD_CALC_TEST_PG_DIR").constData()) + "/host");
    std::string host;
    std::getline(in, host);
    return host;
}

bool onPostgresql() {
    return qgetenv("THREAD_CALC_TEST_BACKEND") == "postgresql";
}

// Runs one statement on a connection of its own. The status is read before PQclear frees the
// result, and the check comes last, because a failing QVERIFY2 returns at once and would otherwise
// leave the connection open. That return leaves this helper only, so the caller goes on.
void postgresExecute(const std::string& uri, const std::string& sql) {
    PGconn* connection = PQconnectdb(uri.c_str());
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok =
        PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    PQfinish(connection);
    QVERIFY2(ok, sql.c_str());
}

// Gives each call a place that no earlier call has used: a path in the test's own temporary
// folder, or a newly created database. The database name joins the process id and a counter that
// lives as long as the process, so process 4711 gets window_4711_0, then window_4711_1, and
// programs running side by side do not collide.
reg::Location freshLocation(const QTemporaryDir& folder) {
    if (!onPostgresql())
        return {reg::Backend::Sqlite, folder.filePath(QStringLiteral("r.sqlite")).toStdString()};
    static int counter = 0;
    const std::string name = "window_" + std::to_string(QCoreApplication::applicationPid()) + "_" +
                             std::to_string(counter++);
    // A database is created from a session in another one, hence the connection to "postgres".
    postgresExecute("postgresql:///postgres?host=" + postgresHost(), "CREATE DATABASE " + name);
    // showsDatabaseFailures cuts the database name out of this text again, counting on the 14
    // characters before it and the '?' after it.
    return {reg::Backend::Postgresql, "postgresql:///" + name + "?host=" + postgresHost()};
}

// Stores a GO gauge; without a thread argument it is an M10×1.5-6H one, the text that the thread
// filter and the messages show.
void addGauge(reg::Register& store, const std::string& id,
              reg::Thread thread = {"10", "1.5", "6", "H"}) {
    store.addGauge({id, thread, "GO", "0.866", "", ""});
}

// Stores one inspection whose readings are taken as pitch diameters. `supersedes` is the number of
// the record that this one corrects; left out, the record stands by itself.
void inspect(reg::Register& store, const std::string& id, const std::string& date,
             const std::string& e, std::optional<long long> supersedes = std::nullopt) {
    reg::NewInspection inspection;
    inspection.gaugeId = id;
    inspection.date = date;
    inspection.as = reg::MeasuredAs::PitchDiameter;
    inspection.readings = e;
    inspection.supersedes = supersedes;
    store.addInspection(inspection);
}

// The main window shown with M10×1.5-6H calculated on the wire 0.866, and its inspection window
// open; null if the window could not be shown.
InspectionWindow* inspectTheWorkedExample(MainWindow& main) {
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return nullptr;
    test::typeInto(main, "txta", "10");
    test::typeInto(main, "txtb", "1.5");
    test::typeInto(main, "txtd02", "0.866");
    test::clickControl(main, "Command1");
    main.actions().inspect->trigger();
    return main.inspectionWindow();
}

// The window once it has read the list, and the chosen gauge's history if one is chosen.
[[nodiscard]] bool read(const RegisterWindow& window) {
    return QTest::qWaitFor([&window] { return !window.isReading(); }, 15000);
}

// Searches all descendants of the window, not just direct children, and gives the first match or
// nullptr. It serves the inputs that the tests know by accessible name instead of object name.
template <typename Box> Box* byAccessibleName(QWidget& window, const QString& name) {
    for (Box* box : window.findChildren<Box*>()) {
        if (box->accessibleName() == name)
            return box;
    }
    return nullptr;
}

// Reads the texts from the model, top to bottom in model order, so it works for the gauge list and
// the history table alike and does not depend on what is scrolled into view.
QStringList column(QAbstractItemView* table, int column) {
    QStringList texts;
    const QAbstractItemModel* model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

QAbstractItemView* gaugeTable(QWidget& window) {
    return window.findChild<QAbstractItemView*>(QStringLiteral("gaugeTable"));
}

// Every column of the table lies inside its visible area and is as wide as its header and texts.
void checkColumnsShowWhole(QTableView* table) {
    QHeaderView* header = table->horizontalHeader();
    // The viewport leaves out the row header and any scroll bar, so this is the width that the
    // columns really have.
    const int visible = table->viewport()->width();
    QAbstractItemView* view = table; // sizeHintForColumn is public here
    for (int column = 0; column < header->count(); ++column) {
        const QString name = header->model()->headerData(column, Qt::Horizontal).toString();
        // The position is relative to the viewport and follows horizontal scrolling, so a column
        // scrolled off to the left is negative. A column at 700 that is 120 wide ends at 820 and
        // fails in a viewport of 800.
        const int left = header->sectionViewportPosition(column);
        const int width = header->sectionSize(column);
        QVERIFY2(
            left >= 0 && left + width <= visible,
            qPrintable(
                QStringLiteral("%1 at %2 + %3 of %4").arg(name).arg(left).arg(width).arg(visible)));
        // The view's hint covers only the cells and the header's hint only the title, so the
        // column must reach the larger of the two.
        QVERIFY2(width >=
                     std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column)),
                 qPrintable(QStringLiteral("%1 is %2 wide").arg(name).arg(width)));
    }
}

// Every text of the chart lies inside the chart, in a rectangle that holds it whole.
void checkChartLabels(const WearChartView& chart) {
    const QFontMetricsF metrics(chart.font());
    const auto labels = chart.labels();
    QVERIFY(!labels.empty());
    for (const auto& label : labels) {
        const QString where = QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                  .arg(label.text)
                                  .arg(label.rect.left())
                                  .arg(label.rect.top())
                                  .arg(label.rect.width())
                                  .arg(label.rect.height())
                                  .arg(chart.width())
                                  .arg(chart.height());
        QVERIFY2(QRectF(chart.rect()).contains(label.rect), qPrintable(where));
        QVERIFY2(label.rect.width() >= metrics.horizontalAdvance(label.text) &&
                     label.rect.height() >= metrics.height(),
                 qPrintable(where));
    }
    // No text lies over another.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            QVERIFY2(!labels[i].rect.intersects(labels[j].rect),
                     qPrintable(labels[i].text + QStringLiteral(" over ") + labels[j].text));
    }
}

} // namespace

class RegisterWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterCall::setProgram(QStringLiteral(THREAD_SHEET_REGISTER)); }

    // Fills the register so that each state occurs once: overdue, due, in order on two threads,
    // and retired. The three inspections get the record numbers 1 to 3 in the order of these
    // calls; showsHistoryAndChart relies on the next one being 4, so an inspection added here
    // shifts its numbers.
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        m_location = freshLocation(*m_folder);
        m_store = reg::Register::open(m_location);
        // The run's own date keeps FINE and COARSE from falling due, whenever the tests are run.
        const std::string today = reg::dateText(reg::today());
        addGauge(*m_store, "OVERDUE");
        inspect(*m_store, "OVERDUE", "2001-01-01", "9.0400");
        addGauge(*m_store, "NEVER"); // never inspected: due now
        addGauge(*m_store, "FINE");
        inspect(*m_store, "FINE", today, "9.0400");
        addGauge(*m_store, "COARSE", {"12", "1.75", "6", "H"});
        inspect(*m_store, "COARSE", today, "10.8500");
        addGauge(*m_store, "GONE");
        m_store->retire("GONE", "2020-01-01", "丢失");
    }
    // The register is closed before its folder is deleted, so that the SQLite file is no longer in
    // use when it goes.
    void cleanup() {
        m_store.reset();
        m_folder.reset();
    }

    void listsGaugesWithDueColours() {
        RegisterWindow window(QString::fromStdString(m_location.target));
        QVERIFY(read(window));
        auto* table = gaugeTable(window);
        QVERIFY(table);
        QCOMPARE(column(table, 0), (QStringList{"COARSE", "FINE", "GONE", "NEVER", "OVERDUE"}));
        const auto cell = [&](int row, int column, int role = Qt::DisplayRole) {
            return table->model()->index(row, column).data(role);
        };
        // Every cell of a row has the row's colour.
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            QCOMPARE(cell(4, column, Qt::BackgroundRole).value<QColor>(),
                     RegisterWindow::overdueColour());
            QCOMPARE(cell(3, column, Qt::BackgroundRole).value<QColor>(),
                     RegisterWindow::dueSoonColour());
            QVERIFY(!cell(1, column, Qt::BackgroundRole).isValid());
        }
        QCOMPARE(cell(4, 7).toString(), QStringLiteral("超期"));
        QCOMPARE(cell(3, 7).toString(), QStringLiteral("到期"));
        QCOMPARE(cell(1, 7).toString(), QString());
        QCOMPARE(cell(2, 3).toString(), QStringLiteral("停用"));
        QCOMPARE(table->model()->headerData(8, Qt::Horizontal).toString(),
                 QStringLiteral("预计到达磨损极限"));
        table->grab(); // paints
    }

    void filtersByStatusAndThread_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("thread");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all") << "全部"
                             << "全部" << QStringList{"COARSE", "FINE", "GONE", "NEVER", "OVERDUE"};
        // As the status column says: a rejected gauge is 不合格, not 在用.
        QTest::newRow("in service") << "在用"
                                    << "全部" << QStringList{"FINE", "NEVER", "OVERDUE"};
        QTest::newRow("rejected") << "不合格"
                                  << "全部" << QStringList{"COARSE"};
        QTest::newRow("retired") << "停用"
                                 << "全部" << QStringList{"GONE"};
        QTest::newRow("overdue") << "超期"
                                 << "全部" << QStringList{"OVERDUE"};
        QTest::newRow("due soon") << "到期"
                                  << "全部" << QStringList{"NEVER"};
        QTest::newRow("thread") << "全部"
                                << "M12×1.75-6H" << QStringList{"COARSE"};
        QTest::newRow("thread and status") << "超期"
                                           << "M10×1.5-6H" << QStringList{"OVERDUE"};
        QTest::newRow("nothing") << "停用"
                                 << "M12×1.75-6H" << QStringList{};
    }
    void filtersByStatusAndThread() {
        QFETCH(QString, status);
        QFETCH(QString, thread);
        QFETCH(QStringList, ids);
        RegisterWindow window(QString::fromStdString(m_location.target));
        QVERIFY(read(window));
        auto* statusFilter = window.findChild<QComboBox*>(QStringLiteral("statusFilter"));
        auto* threadFilter = window.findChild<QComboBox*>(QStringLiteral("threadFilter"));
        QVERIFY(statusFilter && threadFilter);
        QVERIFY(threadFilter->findText(thread) >= 0);
        // The register's program filters: each change reads the list again.
        statusFilter->setCurrentIndex(statusFilter->findText(status));
        QVERIFY(read(window));
        threadFilter->setCurrentIndex(threadFilter->findText(thread));
        QVERIFY(read(window));
        QCOMPARE(column(gaugeTable(window), 0), ids);
    }

    void showsHistoryAndChart() {
        inspect(*m_store, "OVERDUE", "2002-01-01", "9.0100");
        inspect(*m_store, "OVERDUE", "2002-01-01", "9.0390", 4); // corrects record 4
        RegisterWindow window(QString::fromStdString(m_location.target));
        QVERIFY(read(window));
        QVERIFY(window.showGauge(QStringLiteral("OVERDUE")));
        QVERIFY(read(window));
        auto* history = window.findChild<QTableWidget*>(QStringLiteral("historyTable"));
        QCOMPARE(column(history, 0), (QStringList{"1", "4", "5"}));
        QCOMPARE(column(history, 3), (QStringList{"9.0400", "9.0100", "9.0390"}));
        QCOMPARE(history->item(1, 11)->text(), QStringLiteral("已由记录 5 更正"));
        QCOMPARE(history->item(2, 11)->text(), QStringLiteral("更正记录 4"));
        const auto& chart = window.findChild<WearChartView*>(QStringLiteral("wearChart"))->chart();
        QCOMPARE(chart.points.size(), std::size_t(3));
        QVERIFY(!chart.points[0].superseded);
        QVERIFY(chart.points[1].superseded);
        QCOMPARE(chart.points[2].e, 9.039);
        QCOMPARE(chart.points[2].day, reg::dayNumber(*reg::parseDate("2002-01-01")));
        QCOMPARE(*chart.max, 9.0435);
        QCOMPARE(*chart.min, 9.0325);
        QCOMPARE(*chart.wear, 9.0205);
        QVERIFY(chart.lowE < 9.0205 && chart.highE > 9.0435);
        window.findChild<WearChartView*>(QStringLiteral("wearChart"))->grab(); // paints
    }

    // At its opening size the window shows every column of the list and of the chosen gauge's
    // history whole, and every text of its chart.
    void showsEverythingAtItsOpeningSize() {
        inspect(*m_store, "OVERDUE", "2002-01-01", "9.0100");
        inspect(*m_store, "OVERDUE", "2002-01-01", "9.0390", 4); // "已由记录 5 更正"
        RegisterWindow window(QString::fromStdString(m_location.target));
        QVERIFY(read(window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // 900 by 640, or the screen's available area less the frame where that is smaller.
        const QSize room = window.screen()->availableGeometry().size().shrunkBy(
            window.windowHandle()->frameMargins());
        QCOMPARE(window.size(), QSize(900, 640).boundedTo(room));
        QVERIFY(window.showGauge(QStringLiteral("OVERDUE")));
        QVERIFY(read(window));
        QApplication::processEvents();
        checkColumnsShowWhole(window.findChild<QTableView*>(QStringLiteral("gaugeTable")));
        checkColumnsShowWhole(window.findChild<QTableWidget*>(QStringLiteral("historyTable")));
        checkChartLabels(*window.findChild<WearChartView*>(QStringLiteral("wearChart")));
    }

    // The chart's texts at its least size and a wider one: a span of dates, a single day, values
    // of a large thread, and no inspection at all.
    void chartTextsLieInsideTheChart_data() {
        QTest::addColumn<reg::WearChart>("chart");
        const long long first = reg::dayNumber(*reg::parseDate("2000-12-02"));
        reg::WearChart span;
        // The points lie 365 days apart, and each is 30 days from its end of the date axis: 30
        // after the first day, and 395 against a last day of 425.
        span.points = {{first + 30, 9.04, 1, false}, {first + 395, 9.039, 2, false}};
        span.max = 9.0435;
        span.min = 9.0325;
        span.wear = 9.0205;
        span.firstDay = first;
        span.lastDay = first + 425;
        span.lowE = 9.01;
        span.highE = 9.05;
        QTest::newRow("span of dates") << span;
        reg::WearChart day = span;
        day.points.resize(1);
        // First and last day are now equal, so the date axis has no length and cannot be scaled by
        // dividing through its span.
        day.lastDay = day.firstDay;
        QTest::newRow("single day") << day;
        // Four digits before the point make the longest value texts, and the range ends exactly at
        // the wear limit and the upper limit, so their labels sit at the very bottom and top,
        // where they are most easily cut off.
        reg::WearChart large = span;
        large.max = 9999.4435;
        large.min = 9999.3325;
        large.wear = 9999.1205;
        large.points = {{first + 30, 9999.3, 1, false}};
        large.lowE = *large.wear;
        large.highE = *large.max;
        QTest::newRow("large values at the top and bottom") << large;
        // An empty chart has neither points nor limits, yet checkChartLabels demands at least one
        // text, so the view must say something here too.
        QTest::newRow("no inspection") << reg::WearChart{};
    }
    void chartTextsLieInsideTheChart() {
        QFETCH(reg::WearChart, chart);
        WearChartView view;
        view.setChart(chart);
        for (const QSize size : {view.minimumSize(), QSize(520, 260)}) {
            view.resize(size);
            // Shows that the view took the size asked for; otherwise the labels would be checked
            // at some other size.
            QCOMPARE(view.size(), size);
            checkChartLabels(view);
            // A failed check inside checkChartLabels returns only from that helper, so the loop
            // asks for the result itself and stops at the first size that fails.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A click on a heading sorts the list by that column, again the other way; the search and
    // the filters narrow it, and the count says how many of how many are shown. Threads are
    // offered by d, then P.
    void sortsSearchesAndCounts() {
        addGauge(*m_store, "SMALL", {"3", "0.5", "6", "H"});
        m_store->addGauge({"NOTED", {"10", "1.25", "6", "H"}, "GO", "0.724", "", "Spare 50%_off"});
        RegisterWindow window(QString::fromStdString(m_location.target));
        QVERIFY(read(window));
        auto* table = window.findChild<QTableView*>(QStringLiteral("gaugeTable"));
        QCOMPARE(window.countText(), QStringLiteral("共 7 个量规"));
        auto* threadFilter = window.findChild<QComboBox*>(QStringLiteral("threadFilter"));
        QStringList threads;
        for (int i = 0; i < threadFilter->count(); ++i)
            threads << threadFilter->itemText(i);
        QCOMPARE(threads,
                 (QStringList{"全部", "M3×0.5-6H", "M10×1.25-6H", "M10×1.5-6H", "M12×1.75-6H"}));
        const auto sortBy = [&](int section) {
            QTest::mouseClick(
                table->horizontalHeader()->viewport(), Qt::LeftButton, {},
                QPoint(table->horizontalHeader()->sectionViewportPosition(section) + 5, 5));
            return read(window);
        };
        QVERIFY(sortBy(1));
        QCOMPARE(column(table, 0),
                 (QStringList{"SMALL", "NOTED", "FINE", "GONE", "NEVER", "OVERDUE", "COARSE"}));
        QVERIFY(sortBy(1));
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(column(table, 0),
                 (QStringList{"COARSE", "FINE", "GONE", "NEVER", "OVERDUE", "NOTED", "SMALL"}));
        QVERIFY(sortBy(6)); // next due: the retired and the rejected have none, and come last
        QCOMPARE(column(table, 0).mid(5), (QStringList{"COARSE", "GONE"}));

        struct Search {
            QString text;
            QStringList ids;
        };
        const Search searches[] = {
            {QStringLiteral("coarse"), {"COARSE"}}, // the number, in any case
            {QStringLiteral("m3×"), {"SMALL"}},     // the designation
            {QStringLiteral("50%_"), {"NOTED"}},    // the note, its % and _ as typed
            {QStringLiteral("%"), {"NOTED"}},       {QStringLiteral("nothing like it"), {}},
        };
        auto* search = window.findChild<QLineEdit*>(QStringLiteral("gaugeSearch"));
        QVERIFY(search);
        for (const Search& wanted : searches) {
            search->setText(wanted.text);
            QVERIFY(QTest::qWaitFor([&] { return window.isReading(); }, 2000));
            QVERIFY(read(window));
            QStringList ids = column(table, 0);
            ids.sort();
            QCOMPARE(ids, wanted.ids);
            QCOMPARE(window.countText(),
                     QStringLiteral("共 7 个量规，显示 %1 个").arg(wanted.ids.size()));
        }
    }

    // A register larger than a page: the rows beyond the first page come as the view reaches
    // them.
    void fetchesPagesAsTheViewScrolls() {
        for (int i = 0; i < 450; ++i)
            addGauge(*m_store,
                     QStringLiteral("P-%1").arg(i, 3, 10, QLatin1Char('0')).toStdString());
        RegisterWindow window(QString::fromStdString(m_location.target));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(read(window));
        auto* table = window.findChild<QTableView*>(QStringLiteral("gaugeTable"));
        QCOMPARE(table->model()->rowCount(), 455);
        QCOMPARE(table->model()->index(2, 0).data().toString(), QStringLiteral("GONE"));
        table->scrollTo(table->model()->index(440, 0));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return table->model()->index(440, 0).data().toString() == QStringLiteral("P-435");
            },
            15000));
        QVERIFY(read(window));
        QCOMPARE(table->model()->index(454, 0).data().toString(), QStringLiteral("P-449"));

        // A gauge on a page the window does not hold is chosen once its page comes.
        RegisterWindow other(QString::fromStdString(m_location.target));
        QVERIFY(read(other));
        QVERIFY(other.showGauge(QStringLiteral("P-430")));
        QVERIFY(read(other));
        QCOMPARE(other.chosenGauge(), QStringLiteral("P-430"));
        QVERIFY(!other.showGauge(QStringLiteral("NO-SUCH")) || read(other));
        QCOMPARE(other.chosenGauge(), QStringLiteral("P-430"));
    }

    // The history shows every stored field: how each record measured, the temperature, the
    // instrument, the note and the whole inspector's name.
    void historyShowsEveryStoredField() {
        reg::NewInspection m;
        m.gaugeId = "FINE";
        m.date = reg::dateText(reg::today());
        m.as = reg::MeasuredAs::ThreeWire;
        m.readings = "10.3430";
        m.inspector = "欧阳长名检验员";
        m.temperature = "20.5";
        m.instrument = "测长仪 Y-0123";
        m.note = "复检，更正前次读数";
        m_store->addInspection(m);
        // Text that reorders or drives what shows around it is shown as the terminal shows it.
        m.inspector = "\u202e三张";
        m.instrument = "仪\x1b]0;title\x07器";
        m.note = "行一\n行二";
        m_store->addInspection(m);
        RegisterWindow window(QString::fromStdString(m_location.target));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(read(window));
        QVERIFY(window.showGauge(QStringLiteral("FINE")));
        QVERIFY(read(window));
        auto* history = window.findChild<QTableWidget*>(QStringLiteral("historyTable"));
        QCOMPARE(history->rowCount(), 3);
        QCOMPARE(history->item(2, 7)->text(), QStringLiteral("\ufffd三张"));
        QCOMPARE(history->item(2, 9)->text(), QStringLiteral("仪\ufffd]0;title\ufffd器"));
        QCOMPARE(history->item(2, 10)->text(), QStringLiteral("行一\ufffd行二"));
        QStringList headers;
        for (int c = 0; c < history->columnCount(); ++c)
            headers << history->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"记录", "日期", "测量方式", "读数", "中径 E", "结论",
                                       "判定规则", "检验员", "温度", "仪器", "附注", "更正"}));
        QCOMPARE(history->item(0, 2)->text(), QStringLiteral("实测中径"));
        QCOMPARE(history->item(1, 2)->text(), QStringLiteral("三针M值"));
        QCOMPARE(history->item(1, 3)->text(), QStringLiteral("10.3430"));
        QCOMPARE(history->item(1, 7)->text(), QStringLiteral("欧阳长名检验员"));
        QCOMPARE(history->item(1, 8)->text(), QStringLiteral("20.5 °C"));
        QCOMPARE(history->item(1, 9)->text(), QStringLiteral("测长仪 Y-0123"));
        QCOMPARE(history->item(1, 10)->text(), QStringLiteral("复检，更正前次读数"));
        // The inspector's name shows whole.
        QAbstractItemView* view = history;
        QVERIFY(history->horizontalHeader()->sectionSize(7) >= view->sizeHintForColumn(7));
        if (onPostgresql()) {
            // A gauge that another program wrote, with a number no command of ours takes.
            postgresExecute(m_location.target,
                            "INSERT INTO gauges (id, diameter, pitch, grade, position, kind, wire,"
                            " interval_months, note, recorded_at) VALUES (E'R\\u202e1', '10',"
                            " '1.5', '6', 'H', 'GO', '', 12, '', '2026-12-01T00:00:00Z')");
            window.refresh();
            QVERIFY(read(window));
            QVERIFY2(column(gaugeTable(window), 0).contains(QStringLiteral("R\ufffd1")),
                     qPrintable(column(gaugeTable(window), 0).join(QLatin1Char(' '))));
        }
    }

    // The chart of a gauge that wears: the trend runs to the day the register predicts, the time
    // axis has dated ticks, and the value axis ticks in µm from the basic pitch diameter.
    void chartShowsTrendTicksAndMicrometres() {
        addGauge(*m_store, "WEARING");
        for (const auto& [date, e] : {std::pair{"2020-01-01", "9.0400"},
                                      {"2021-01-01", "9.0360"},
                                      {"2022-01-01", "9.0320"}})
            inspect(*m_store, "WEARING", date, e);
        RegisterWindow window(QString::fromStdString(m_location.target));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(read(window));
        QVERIFY(window.showGauge(QStringLiteral("WEARING")));
        QVERIFY(read(window));
        auto* view = window.findChild<WearChartView*>(QStringLiteral("wearChart"));
        const auto& chart = view->chart();
        QVERIFY(chart.trend);
        reg::GaugeQuery query;
        query.today = reg::today();
        query.id = "WEARING";
        const auto predicted = m_store->gauges(query).at(0).predictedWearDate;
        QVERIFY(predicted && chart.trend->reachesWear);
        QCOMPARE(chart.trend->toDay, reg::dayNumber(*predicted));
        QVERIFY(std::abs(chart.trend->toE - *chart.wear) < 0.0001);
        QVERIFY(chart.lastDay > chart.trend->toDay);
        QVERIFY(chart.dayTicks.size() >= 3 && chart.dayTicks.size() <= reg::kMostTicks);
        for (const auto& tick : chart.dayTicks)
            QVERIFY(tick.day >= chart.firstDay && tick.day <= chart.lastDay);
        QVERIFY(chart.basic && std::abs(*chart.basic - 9.02572) < 1e-9);
        QVERIFY(!chart.valueTicks.empty());
        for (const auto& tick : chart.valueTicks)
            QVERIFY(tick.e >= chart.lowE && tick.e <= chart.highE);
        // The unit and the ticks are among the chart's texts, none over another.
        view->resize(view->minimumSize());
        checkChartLabels(*view);
        QStringList texts;
        for (const auto& label : view->labels())
            texts << label.text;
        QVERIFY2(texts.contains(QStringLiteral("µm")), qPrintable(texts.join(' ')));
        QVERIFY2(texts.contains(QString::fromStdString(chart.dayTicks.front().text)),
                 qPrintable(texts.join(' ')));
    }

    // Double-click and 检验… ask for the inspection of the gauge; 停用… and 新增量规… change the
    // register through its program, which refuses in its own words; 导出 CSV… writes the export
    // with its byte-order mark; 打印到期清单 prints the gauges that are due.
    void actsOnTheChosenGauge() {
        RegisterWindow window(QString::fromStdString(m_location.target));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(read(window));
        QStringList actions;
        for (QAction* action : window.gaugeActions())
            actions << action->text();
        QCOMPARE(actions,
                 (QStringList{"检验…", "停用…", "新增量规…", "导出 CSV…", "打印到期清单"}));
        auto* table = window.findChild<QTableView*>(QStringLiteral("gaugeTable"));
        QCOMPARE(table->actions(), window.gaugeActions()); // the context menu
        QCOMPARE(table->contextMenuPolicy(), Qt::ActionsContextMenu);
        QAction* inspectAction = window.gaugeActions()[0];
        QVERIFY(!inspectAction->isEnabled()); // nothing chosen
        QSignalSpy asked(&window, &RegisterWindow::inspectRequested);
        const QModelIndex fine = table->model()->index(1, 0);
        QCOMPARE(fine.data().toString(), QStringLiteral("FINE"));
        emit table->doubleClicked(fine);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.takeFirst().at(0).toString(), QStringLiteral("FINE"));
        table->selectRow(1);
        QVERIFY(read(window));
        QVERIFY(inspectAction->isEnabled());
        window.findChild<QPushButton*>(QStringLiteral("inspectGaugeButton"))->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.takeFirst().at(0).toString(), QStringLiteral("FINE"));

        auto* message = window.findChild<QLabel*>(QStringLiteral("registerMessage"));
        // 停用…: a reason is needed, as on the command line; then the gauge is retired, on a
        // day not before its records (today's).
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        std::optional<RetireAnswer> retirement = RetireAnswer{today, {}};
        window.setRetireAsker([&](QWidget*, const QString& id) {
            return id == QStringLiteral("FINE") ? retirement : std::nullopt;
        });
        window.gaugeActions()[1]->trigger();
        QVERIFY(read(window));
        const auto noReason = testsupport::runChild(
            THREAD_SHEET, {"register", "--register", m_location.target, "retire", "--id=FINE",
                           "--reason=", "--date=" + today.toStdString()});
        QCOMPARE(noReason.exitStatus, 2);
        QVERIFY2(noReason.err.find("停用原因") != std::string::npos, noReason.err.c_str());
        // The refusal's line: the way to the help after it is for a command line.
        QCOMPARE(message->text(), QString::fromStdString(noReason.err)
                                      .section(QLatin1Char('\n'), 0, 0)
                                      .remove(QStringLiteral("thread-sheet register: ")));
        QVERIFY(!m_store->gauge("FINE")->retirement);
        retirement->reason = QStringLiteral("螺纹损伤");
        window.gaugeActions()[1]->trigger();
        QVERIFY(read(window));
        QCOMPARE(message->text(), QStringLiteral("已停用量规 FINE"));
        QCOMPARE(m_store->gauge("FINE")->retirement,
                 (reg::Retirement{today.toStdString(), "螺纹损伤"}));
        QCOMPARE(window.chosenGauge(), QStringLiteral("FINE"));
        QCOMPARE(table->model()->index(1, 3).data().toString(), QStringLiteral("停用"));

        // 新增量规…: the command line's checks; a refused gauge is asked again as it was typed.
        NewGaugeAnswer typed;
        typed.id = QStringLiteral("G-NEW");
        typed.diameter = QStringLiteral("abc");
        typed.pitch = QStringLiteral("1.5");
        typed.wire = QStringLiteral("0.866");
        std::vector<NewGaugeAnswer> starts;
        window.setNewGaugeAsker([&](QWidget*, const NewGaugeAnswer& start) {
            starts.push_back(start);
            return std::optional(typed);
        });
        window.gaugeActions()[2]->trigger();
        QVERIFY(read(window));
        const auto refused =
            testsupport::runChild(THREAD_SHEET, {"register", "--register", m_location.target, "add",
                                                 "--id", "G-NEW", "--diameter", "abc", "--pitch",
                                                 "1.5", "--gauge", "GO", "--wire", "0.866"});
        QVERIFY(refused.exitStatus != 0);
        // Its first line: the way to the help after it is for a command line.
        QString said = QString::fromStdString(refused.err).section(QLatin1Char('\n'), 0, 0);
        said.replace(QStringLiteral("thread-sheet register: "), QString());
        QCOMPARE(message->text(), said);
        QVERIFY(!m_store->gauge("G-NEW"));
        typed.diameter = QStringLiteral("10");
        window.gaugeActions()[2]->trigger();
        QVERIFY(read(window));
        QCOMPARE(starts.size(), std::size_t(2));
        QCOMPARE(starts[1].diameter, QStringLiteral("abc"));
        QCOMPARE(message->text(), QStringLiteral("已加入量规 G-NEW"));
        QVERIFY(m_store->gauge("G-NEW"));
        QCOMPARE(window.chosenGauge(), QStringLiteral("G-NEW"));

        // 导出 CSV…: what export --bom writes, in the chosen file.
        const QString exported = m_folder->filePath(QStringLiteral("台账.csv"));
        window.setExportFileChooser([&](QWidget*, const QString&) { return exported; });
        window.gaugeActions()[3]->trigger();
        // While it runs, nothing else that would end it unfinished can start.
        QVERIFY(!window.gaugeActions()[4]->isEnabled());
        QVERIFY(!window.findChild<QPushButton*>(QStringLiteral("checkRegister"))->isEnabled());
        QVERIFY(window.gaugeActions()[0]->isEnabled());
        QVERIFY(read(window));
        QVERIFY(window.gaugeActions()[4]->isEnabled());
        QCOMPARE(message->text(), QStringLiteral("已导出到 %1").arg(exported));
        const auto expected = testsupport::runChild(
            THREAD_SHEET, {"register", "--register", m_location.target, "export", "--bom"});
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY(written.startsWith("\xEF\xBB\xBF"
                                   "id,"));
        QCOMPARE(written, QByteArray::fromStdString(expected.out));

        // 打印到期清单: the gauges that are due, with the register's name and today; a reference
        // standard that is due as well is not one of them.
        const auto standard = testsupport::runChild(
            THREAD_SHEET,
            {"register",     "--register", m_location.target, "standard", "add",
             "--id",         "W-OLD",      "--kind",          "wire",     "--nominal",
             "0.866",        "--diameter", "0.8661",          "--u",      "0.0005",
             "--convention", "functional", "--certificate",   "C-1",      "--calibrated",
             "2024-01-01",   "--due",      "2025-01-01"});
        QVERIFY2(standard.exitStatus == 0, standard.err.c_str());
        std::optional<DueList> printed;
        window.setDueListPrinter([&](const DueList& list) {
            printed = list;
            return PrintOutcome::Printed;
        });
        window.gaugeActions()[4]->trigger();
        QVERIFY(read(window));
        QVERIFY(printed);
        QStringList due;
        for (const GaugeRow& row : printed->gauges)
            due << row.id;
        QCOMPARE(due, (QStringList{"COARSE", "OVERDUE", "G-NEW", "NEVER"}));
        QCOMPARE(printed->date, QDate::currentDate());
        QVERIFY2(printed->registerName.contains(onPostgresql() ? QStringLiteral("window_")
                                                               : QStringLiteral("r.sqlite")),
                 qPrintable(printed->registerName));
    }

    // The printed due list on A4: its title, register, day and gauges, a page at a time.
    void printsTheDueListOnA4() {
        DueList list{QStringLiteral("/srv/台账.sqlite"), QDate(2026, 12, 24), {}};
        for (int i = 0; i < 120; ++i) {
            GaugeRow row;
            row.id = QStringLiteral("D-%1").arg(i, 3, 10, QLatin1Char('0'));
            row.threadText = QStringLiteral("M10×1.5-6H");
            row.status = QStringLiteral("在用");
            row.nextDue = QStringLiteral("2026-12-01");
            row.due = QStringLiteral("超期");
            list.gauges.push_back(row);
        }
        const QString path = m_folder->filePath(QStringLiteral("due.pdf"));
        PdfSetup setup;
        setup.marginPt = 36;
        QVERIFY(!writePdfFile(path, setup,
                              [&](QPdfWriter& writer) { return paintDueList(writer, list); }));
        const auto info = testsupport::runChild("/usr/bin/pdfinfo", {path.toStdString()});
        QVERIFY2(info.out.find("A4") != std::string::npos, info.out.c_str());
        // A page a part of the list, each numbered of all.
        const std::size_t pagesAt = info.out.find("Pages:");
        QVERIFY2(pagesAt != std::string::npos, info.out.c_str());
        const int pages = std::stoi(info.out.substr(pagesAt + 6));
        QVERIFY2(pages >= 2, info.out.c_str());
        const auto text =
            testsupport::runChild("/usr/bin/pdftotext", {"-layout", path.toStdString(), "-"});
        for (const char* wanted :
             {"量规到期清单", "台账：/srv/台账.sqlite", "2026-12-24", "D-000", "D-119"})
            QVERIFY2(text.out.find(wanted) != std::string::npos, (wanted + text.out).c_str());
        // The last gauge on the last page.
        const auto lastPage = testsupport::runChild(
            "/usr/bin/pdftotext",
            {"-f", std::to_string(pages), "-l", std::to_string(pages), path.toStdString(), "-"});
        QVERIFY2(lastPage.out.find("D-119") != std::string::npos, lastPage.out.c_str());
        QVERIFY2(lastPage.out.find(std::to_string(pages)) != std::string::npos,
                 lastPage.out.c_str());
    }

    // A record saved with the lab's identity set has its certificate: 保存证书 PDF… reads it
    // through the register's program and writes the certificate of that number.
    void historySavesTheCertificateOfARecord() {
        const auto sheet = [&](std::vector<std::string> arguments) {
            arguments.insert(arguments.begin(), {"register", "--register", m_location.target});
            const auto result = testsupport::runChild(THREAD_SHEET, arguments);
            if (result.exitStatus != 0)
                qWarning() << result.err.c_str();
            return result.exitStatus == 0;
        };
        QVERIFY(sheet({"lab", "set", "--name", "精密计量实验室", "--address", "计量路 8 号",
                       "--prefix", "TC"}));
        QVERIFY(sheet({"inspect", "--id", "FINE", "--m", "10.3430", "--customer", "东方机械厂"}));
        RegisterWindow window(QString::fromStdString(m_location.target));
        QVERIFY(read(window));
        QVERIFY(window.showGauge(QStringLiteral("FINE")));
        QVERIFY(read(window));
        auto* history = window.findChild<QTableWidget*>(QStringLiteral("historyTable"));
        QCOMPARE(history->rowCount(), 2);
        const QString number = history->item(1, 0)->data(kCertificateNumberRole).toString();
        QVERIFY2(number.startsWith("TC-"), qPrintable(number));
        QTemporaryDir folder;
        QString suggested;
        const QString path = folder.filePath("certificate.pdf");
        auto* actions = history->findChild<CertificateActions*>();
        QVERIFY(actions);
        actions->setSaveFileChooser([&](QWidget*, const QString& proposal) {
            suggested = proposal;
            return path;
        });
        history->setCurrentCell(1, 0);
        threadcalc::test::MessageBoxWatcher watcher;
        history->findChild<QAction*>(QStringLiteral("saveCertificatePdfAction"))->trigger();
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 15000));
        QCOMPARE(watcher.boxes().size(), 0);
        QCOMPARE(QFileInfo(suggested).fileName(), number + ".pdf");
        // The page's text without the blanks that its layout puts between caption and value.
        const QString text =
            QString::fromStdString(
                testsupport::runChild("/usr/bin/pdftotext", {"-raw", path.toStdString(), "-"}).out)
                .remove(QRegularExpression("\\s"));
        const QStringList parts = {"螺纹塞规校准证书", "证书编号：" + number,
                                   "委托单位：东方机械厂", "10.3430", "批准人：未批准"};
        for (const QString& part : parts)
            QVERIFY2(text.contains(part), qPrintable(part + " in\n" + text));
    }

    // The history's context menu offers the chosen record's certificate; a record the register
    // gave no certificate number says so, and nothing is read or written.
    void historyOffersTheCertificateOfARecord() {
        RegisterWindow window(QString::fromStdString(m_location.target));
        QVERIFY(read(window));
        QVERIFY(window.showGauge(QStringLiteral("OVERDUE")));
        QVERIFY(read(window));
        auto* history = window.findChild<QTableWidget*>(QStringLiteral("historyTable"));
        QCOMPARE(history->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList captions;
        for (const QAction* action : history->actions())
            captions << action->text();
        QCOMPARE(captions, (QStringList{"打印证书…", "保存证书 PDF…", "批准…"}));
        history->setCurrentCell(0, 0);
        QCOMPARE(history->item(0, 0)->data(kCertificateNumberRole).toString(), QString());
        for (QAction* action : history->actions()) {
            threadcalc::test::MessageBoxWatcher watcher;
            action->trigger();
            QCOMPARE(watcher.boxes().size(), 1);
            QCOMPARE(watcher.boxes()[0].text, QStringLiteral("该检验记录没有证书编号"));
        }
    }

    void refreshShowsAnotherStationsRecords() {
        RegisterWindow window(QString::fromStdString(m_location.target));
        QVERIFY(read(window));
        QVERIFY(window.showGauge(QStringLiteral("FINE")));
        QVERIFY(read(window));
        auto* history = window.findChild<QTableWidget*>(QStringLiteral("historyTable"));
        QCOMPARE(history->rowCount(), 1);
        // Another station, with its own connection.
        auto other = reg::Register::open(m_location);
        inspect(*other, "FINE", reg::dateText(reg::today()), "9.0330");
        addGauge(*other, "ADDED");
        QCOMPARE(history->rowCount(), 1);
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("refreshButton")),
                          Qt::LeftButton);
        QVERIFY(read(window));
        QCOMPARE(window.chosenGauge(), QStringLiteral("FINE"));
        QCOMPARE(history->rowCount(), 2);
        QCOMPARE(history->item(1, 3)->text(), QStringLiteral("9.0330"));
        QVERIFY(column(gaugeTable(window), 0).contains(QStringLiteral("ADDED")));
    }

    void showsDatabaseFailures() {
        // A folder is no register: the window says why and stays usable.
        RegisterWindow broken(m_folder->path());
        QVERIFY(read(broken));
        auto* message = broken.findChild<QLabel*>(QStringLiteral("registerMessage"));
        QVERIFY2(message->text().contains(QStringLiteral("不是台账文件")),
                 qPrintable(message->text()));
        QCOMPARE(gaugeTable(broken)->model()->rowCount(), 0);
        broken.refresh();
        QVERIFY(read(broken));
        QVERIFY2(message->text().contains(QStringLiteral("不是台账文件")),
                 qPrintable(message->text()));
        if (!onPostgresql())
            return;
        // The server ends every session on the register: the window holds none, and its next
        // refresh reads the register as before.
        RegisterWindow window(QString::fromStdString(m_location.target));
        QVERIFY(read(window));
        const std::string database = m_location.target.substr(14, m_location.target.find('?') - 14);
        postgresExecute("postgresql:///postgres?host=" + postgresHost(),
                        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                            database + "' AND pid <> pg_backend_pid()");
        window.refresh();
        QVERIFY(read(window));
        QCOMPARE(gaugeTable(window)->model()->rowCount(), 5);
    }

    // Every text the window shows has its glyphs in the windows' embedded font: the list, the
    // history with its corrections, the chart, and the register's own words for a file that is
    // no register.
    void everyShownTextHasItsGlyphs_data() {
        QTest::addColumn<bool>("openable");
        QTest::newRow("a gauge's history") << true;
        QTest::newRow("a file that is no register") << false;
    }
    void everyShownTextHasItsGlyphs() {
        QFETCH(bool, openable);
        inspect(*m_store, "OVERDUE", "2002-01-01", "9.0100");
        inspect(*m_store, "OVERDUE", "2002-01-01", "9.0390", 4); // "已由记录 5 更正"
        const std::string notARegister =
            m_folder->filePath(QStringLiteral("notes.txt")).toStdString();
        std::ofstream(notARegister) << std::string(4096, 'x');
        RegisterWindow window(QString::fromStdString(openable ? m_location.target : notARegister));
        QVERIFY(read(window));
        QCOMPARE(window.showGauge(QStringLiteral("OVERDUE")), openable);
        QVERIFY(read(window));
        const QString message =
            window.findChild<QLabel*>(QStringLiteral("registerMessage"))->text();
        QVERIFY2(openable || message.contains(QStringLiteral("不是 SQLite 数据库文件")),
                 qPrintable(message));
        const QStringList missing = test::textsMissingFromWindowFont(window);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }

    // 检查台账 and 备份台账… show what thread-sheet register check and backup say: a sound
    // register, a copy (on PostgreSQL, the pointer to pg_dump), a copy that would write over a
    // file, and a register whose guarding triggers are gone or disabled.
    void checksAndBacksUp() {
        RegisterWindow window(QString::fromStdString(m_location.target));
        QVERIFY(read(window));
        auto* message = window.findChild<QLabel*>(QStringLiteral("registerMessage"));
        // What the command line says, on standard output or after its head on standard error.
        const auto commandSays = [this](std::vector<std::string> arguments) {
            arguments.insert(arguments.begin(), {"register", "--register", m_location.target});
            const auto result = testsupport::runChild(THREAD_SHEET, arguments);
            QString said = QString::fromStdString(result.out + result.err).trimmed();
            said.replace(QStringLiteral("thread-sheet register: "), QString());
            return said;
        };
        const auto click = [&window](const char* name) {
            QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
            return read(window);
        };

        QVERIFY(click("checkRegister"));
        QCOMPARE(message->text(), commandSays({"check"}));

        const QString copy = m_folder->filePath(QStringLiteral("copy.sqlite"));
        QString suggested;
        window.setBackupFileChooser([&](QWidget*, const QString& path) {
            suggested = path;
            return copy;
        });
        QVERIFY(click("backUpRegister"));
        QVERIFY2(suggested.endsWith(QStringLiteral(".sqlite")), qPrintable(suggested));
        const QString first = message->text();
        if (onPostgresql()) {
            QCOMPARE(first, commandSays({"backup", copy.toStdString()}));
        } else {
            QVERIFY2(first.contains(copy), qPrintable(first));
            const auto copied = testsupport::runChild(
                THREAD_SHEET, {"register", "--register", copy.toStdString(), "list"});
            QVERIFY2(copied.exitStatus == 0 && copied.out.find("OVERDUE") != std::string::npos,
                     copied.err.c_str());
            // A second copy into the same file writes nothing over it.
            QVERIFY(click("backUpRegister"));
            QCOMPARE(message->text(), commandSays({"backup", copy.toStdString()}));
        }

        if (onPostgresql())
            postgresExecute(m_location.target, "ALTER TABLE inspections DISABLE TRIGGER USER");
        else
            QCOMPARE(testsupport::runChild("/usr/bin/sqlite3",
                                           {m_location.target, "DROP TRIGGER inspections_kept"})
                         .exitStatus,
                     0);
        QVERIFY(click("checkRegister"));
        const QString damaged = commandSays({"check"});
        QVERIFY2(damaged.contains(QStringLiteral("台账的保护触发器缺失")), qPrintable(damaged));
        QCOMPARE(message->text(), damaged);
        QCOMPARE(message->palette().color(QPalette::WindowText), QColor(Qt::red));
    }

    void opensFromTheMainWindow() {
        qputenv("THREAD_CALC_REGISTER", QByteArray::fromStdString(m_location.target));
        MainWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QAction* action = main.actions().openRegister;
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("量规台账…"));
        QVERIFY(static_cast<QWidget&>(main).actions().contains(action)); // the context menu
        QCOMPARE(main.contextMenuPolicy(), Qt::ActionsContextMenu);
        QTest::keyClick(&main, Qt::Key_R, Qt::ControlModifier);
        auto* window = main.findChild<RegisterWindow*>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(read(*window));
        QCOMPARE(gaugeTable(*window)->model()->rowCount(), 5);
        // A second time shows the same window.
        action->trigger();
        QCOMPARE(main.findChildren<RegisterWindow*>().size(), 1);
        qunsetenv("THREAD_CALC_REGISTER");
    }

    void savesFromTheInspectionWindow() {
        qputenv("THREAD_CALC_REGISTER", QByteArray::fromStdString(m_location.target));
        MainWindow main;
        InspectionWindow* inspection = inspectTheWorkedExample(main);
        QVERIFY(inspection);
        auto* method = byAccessibleName<QComboBox>(*inspection, QStringLiteral("通规测量方式"));
        method->setCurrentIndex(method->findText(QStringLiteral("中径")));
        byAccessibleName<QPlainTextEdit>(*inspection, QStringLiteral("通规实测值"))
            ->setPlainText(QStringLiteral("9.0400"));
        auto* number = byAccessibleName<QLineEdit>(*inspection, QStringLiteral("通规编号"));
        number->setText(QStringLiteral("G-100"));
        byAccessibleName<QLineEdit>(*inspection, QStringLiteral("日期"))
            ->setText(QStringLiteral("2026-12-20"));
        byAccessibleName<QLineEdit>(*inspection, QStringLiteral("检验员"))
            ->setText(QStringLiteral("张三"));
        QStringList questions;
        inspection->setAddGaugeQuestion([&questions](QWidget*, const QString& text) {
            questions << text;
            return true;
        });
        auto* save = inspection->findChild<QPushButton*>(QStringLiteral("saveToRegister"));
        QVERIFY(save);
        QCOMPARE(save->text(), QStringLiteral("保存到台账"));
        // A click, and the save and the register window's reading after it run to their end.
        const auto clickSave = [&] {
            QTest::mouseClick(save, Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return !inspection->isSavingToRegister(); }, 15000))
                return false;
            auto* window = main.findChild<RegisterWindow*>();
            return !window || read(*window);
        };

        // A number the register does not know is added, after the question, as the measured
        // gauge of the run's thread; the register window shows the record at once.
        QVERIFY(clickSave());
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions[0].contains(QStringLiteral("G-100")) &&
                     questions[0].contains(QStringLiteral("M10×1.5-6H")) &&
                     questions[0].contains(QStringLiteral("通规")),
                 qPrintable(questions[0]));
        const auto gauge = m_store->gauge("G-100");
        QVERIFY(gauge);
        QCOMPARE(gauge->kind, reg::Gauge::Go);
        QCOMPARE(gauge->wire, std::string("0.866"));
        auto history = m_store->history("G-100");
        QCOMPARE(history.size(), std::size_t(1));
        QCOMPARE(history[0].pitchDiameters, std::vector<std::string>{"9.0400"});
        QCOMPARE(history[0].date, std::string("2026-12-20"));
        QCOMPARE(history[0].inspector, std::string("张三"));
        auto* window = main.findChild<RegisterWindow*>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->chosenGauge(), QStringLiteral("G-100"));
        auto* historyTable = window->findChild<QTableWidget*>(QStringLiteral("historyTable"));
        QCOMPARE(historyTable->rowCount(), 1);

        // A register that cannot be opened: the message says why, and the window keeps the
        // record as it was, so that it can be saved again.
        qputenv("THREAD_CALC_REGISTER", m_folder->path().toUtf8());
        {
            test::MessageBoxWatcher watcher;
            QVERIFY(clickSave());
            QCOMPARE(watcher.boxes().size(), 1);
            QVERIFY2(watcher.boxes()[0].text.contains(QStringLiteral("不是台账文件")),
                     qPrintable(watcher.boxes()[0].text));
        }
        QCOMPARE(number->text(), QStringLiteral("G-100"));
        QCOMPARE(byAccessibleName<QPlainTextEdit>(*inspection, QStringLiteral("通规实测值"))
                     ->toPlainText(),
                 QStringLiteral("9.0400"));
        QCOMPARE(m_store->history("G-100").size(), std::size_t(1));
        // Back on the register that holds it, the same record is not stored twice; a changed
        // reading is a record of its own.
        qputenv("THREAD_CALC_REGISTER", QByteArray::fromStdString(m_location.target));
        {
            test::MessageBoxWatcher watcher;
            QVERIFY(clickSave());
            QCOMPARE(watcher.boxes().size(), 1);
            QCOMPARE(watcher.boxes()[0].text,
                     QStringLiteral("该检验记录已保存（记录 %1）").arg(history[0].number));
        }
        QCOMPARE(m_store->history("G-100").size(), std::size_t(1));
        byAccessibleName<QPlainTextEdit>(*inspection, QStringLiteral("通规实测值"))
            ->setPlainText(QStringLiteral("9.0390"));
        QVERIFY(clickSave());
        QCOMPARE(questions.size(), 1); // the gauge is known now
        QCOMPARE(m_store->history("G-100").size(), std::size_t(2));
        QCOMPARE(historyTable->rowCount(), 2);

        // Readings that the window does not judge (an empty one between two ';') are not saved
        // as some other readings: the register refuses them as the window did.
        auto* readings =
            byAccessibleName<QPlainTextEdit>(*inspection, QStringLiteral("通规实测值"));
        readings->setPlainText(QStringLiteral("9.0400;;9.0410"));
        {
            test::MessageBoxWatcher watcher;
            QVERIFY(clickSave());
            QCOMPARE(watcher.boxes().size(), 1);
            QVERIFY2(watcher.boxes()[0].text.contains(QStringLiteral("请输入实测值")),
                     qPrintable(watcher.boxes()[0].text));
        }
        QCOMPARE(m_store->history("G-100").size(), std::size_t(2));
        readings->setPlainText(QStringLiteral("9.0400"));

        // A gauge of another thread takes no record of this run.
        number->setText(QStringLiteral("COARSE"));
        {
            test::MessageBoxWatcher watcher;
            QVERIFY(clickSave());
            QCOMPARE(watcher.boxes().size(), 1);
            QVERIFY2(watcher.boxes()[0].text.contains(QStringLiteral("M12×1.75-6H")),
                     qPrintable(watcher.boxes()[0].text));
        }
        QCOMPARE(m_store->history("COARSE").size(), std::size_t(1));
        qunsetenv("THREAD_CALC_REGISTER");
    }

    // The certificate's fields and the standards chosen from the register go with the save; the
    // window judges with the standards' values as the register does, and flags an overdue one in
    // the register's words. The record's certificate is then approved from 台账's history, once.
    void savesTheCertificateAndApprovesItFromTheHistory() {
        waitForSettingsWrites();
        programSettings().remove("inspection");
        m_store->setLab({"计量室", "某市某路 1 号", "TC", false});
        const auto standard = [this](const char* id, const char* kind, const char* nominal,
                                     const char* due) {
            reg::NewStandard added;
            added.id = id;
            added.kind = kind;
            added.certificate = std::string("C-") + id;
            added.calibrated = "2026-01-05";
            added.due = due;
            if (std::string_view(kind) == "wire") {
                added.nominal = nominal;
                added.diameter = std::string(nominal) + "1";
                added.u = "0.0005";
                added.convention = "functional";
            } else {
                added.u = "0.0006";
                added.resolution = "0.0001";
            }
            m_store->addStandard(added);
        };
        standard("W-0866-01", "wire", "0.866", "2026-11-30"); // overdue on the record's date
        standard("W-0577-01", "wire", "0.577", "2027-12-31"); // another wire: not offered
        standard("LMM-01", "instrument", "", "2027-11-30");
        standard("LMM-OLD", "instrument", "", "2027-11-30");
        m_store->retireStandard("LMM-OLD", "2026-06-01", "报废");

        qputenv("THREAD_CALC_REGISTER", QByteArray::fromStdString(m_location.target));
        MainWindow main;
        InspectionWindow* inspection = inspectTheWorkedExample(main);
        QVERIFY(inspection);
        auto& standards = inspection->standards();
        QVERIFY(QTest::qWaitFor([&] { return !standards.isReading(); }, 15000));
        QCOMPARE(standards.offered(reg::StandardKind::Wire), QStringList{"W-0866-01"});
        QCOMPARE(standards.offered(reg::StandardKind::Instrument), QStringList{"LMM-01"});
        standards.choose(reg::StandardKind::Wire, "W-0866-01");
        standards.choose(reg::StandardKind::Instrument, "LMM-01");

        const std::pair<const char*, const char*> typed[] = {
            {"日期", "2026-12-20"},   {"检验员", "张三"},     {"温度", "20.5"},
            {"委托单位", "甲机械厂"}, {"制造厂", "乙量具厂"}, {"出厂编号", "S-0042"},
            {"接收状态", "完好"},     {"相对湿度", "55"},     {"核验员", "王五"},
            {"通规编号", "G-200"}};
        for (const auto& [box, text] : typed)
            byAccessibleName<QLineEdit>(*inspection, QString(box))->setText(QString(text));
        byAccessibleName<QPlainTextEdit>(*inspection, QStringLiteral("通规实测值"))
            ->setPlainText(QStringLiteral("10.3430;10.3425;10.3428"));
        QCOMPARE(standards.notice(), QStringLiteral("测量标准 W-0866-01 已于 2026-11-30 到期"));
        const auto& judged = inspection->judgement().go.inspection;
        QVERIFY(judged);
        // The instrument's U makes a budget: the window's U is the standards'.
        QVERIFY(judged->rule.U > 0);
        // The draft certificate carries the fields and the standards.
        const auto drafts = recordCertificates(inspection->record());
        QCOMPARE(drafts.size(), std::size_t(1));
        QCOMPARE(drafts[0].customer, std::string("甲机械厂"));
        QCOMPARE(drafts[0].humidity, std::string("55"));
        QCOMPARE(drafts[0].standards.size(), std::size_t(2));
        QVERIFY(drafts[0].standards[0].overdue);

        inspection->setAddGaugeQuestion([](QWidget*, const QString&) { return true; });
        const auto save = [&] {
            if (!inspection->saveToRegister())
                return false;
            if (!QTest::qWaitFor([&] { return !inspection->isSavingToRegister(); }, 15000))
                return false;
            auto* window = main.findChild<RegisterWindow*>();
            return !window || read(*window);
        };
        // A humidity the register refuses stores nothing.
        byAccessibleName<QLineEdit>(*inspection, QStringLiteral("相对湿度"))->setText("101");
        {
            test::MessageBoxWatcher watcher;
            QVERIFY(!save());
            QCOMPARE(watcher.boxes().size(), 1);
            QCOMPARE(watcher.boxes()[0].text,
                     QStringLiteral(
                         "没有保存到台账：相对湿度：相对湿度应为 0 到 100 之间的数字，单位 %"));
        }
        QVERIFY(!m_store->gauge("G-200"));
        byAccessibleName<QLineEdit>(*inspection, QStringLiteral("相对湿度"))->setText("55");
        QVERIFY(save());
        const auto history = m_store->history("G-200");
        QCOMPARE(history.size(), std::size_t(1));
        const reg::InspectionRecord& saved = history[0];
        QCOMPARE(saved.certificate,
                 (reg::CertificateFields{"甲机械厂", "乙量具厂", "S-0042", "完好", "55", "王五"}));
        QCOMPARE(saved.standards, (std::vector<std::string>{"W-0866-01", "LMM-01"}));
        QVERIFY(saved.certificateNumber);
        const QString number = QString::fromStdString(*saved.certificateNumber);
        const auto stored = m_store->certificate(*saved.certificateNumber);
        QVERIFY(stored);
        const auto content = threadreport::fromJson(stored->content);
        QVERIFY(std::holds_alternative<threadreport::CertificateContent>(content));
        const auto& certificate = std::get<threadreport::CertificateContent>(content);
        // The register judged with the same budget: the same U, the same verdict.
        QCOMPARE(certificate.results.U, drafts[0].results.U);
        QCOMPARE(certificate.decision.conformity, drafts[0].decision.conformity);
        QCOMPARE(certificate.standards, drafts[0].standards);
        QCOMPARE(certificate.customer, std::string("甲机械厂"));

        // 批准… in the history: the name and date asked for go to the register, once.
        auto* window = main.findChild<RegisterWindow*>();
        QVERIFY(window && read(*window));
        auto* historyTable = window->findChild<QTableWidget*>(QStringLiteral("historyTable"));
        QCOMPARE(historyTable->rowCount(), 1);
        QCOMPARE(historyTable->item(0, 0)->data(kCertificateNumberRole).toString(), number);
        historyTable->setCurrentCell(0, 0);
        QAction* approve =
            historyTable->findChild<QAction*>(QStringLiteral("approveCertificateAction"));
        QVERIFY(approve);
        std::optional<ApprovalEntry> answer;
        QStringList asked;
        auto* actions = historyTable->findChild<CertificateActions*>();
        QVERIFY(actions);
        actions->setApprovalQuestion([&](QWidget*, const QString& of) {
            asked << of;
            return answer;
        });
        const auto approveAndSay = [&] {
            test::MessageBoxWatcher watcher;
            approve->trigger();
            // A cancelled question starts no call; an answered one ends in a message.
            if (answer && !QTest::qWaitFor([&] { return !watcher.boxes().empty(); }, 15000))
                return QStringLiteral("no message");
            return watcher.boxes().empty() ? QString() : watcher.boxes()[0].text;
        };
        const struct {
            std::optional<ApprovalEntry> answer;
            QString said; // empty: nothing is said
        } cases[] = {
            // Cancelled: nothing is said or stored.
            {std::nullopt, QString()},
            // The register's refusal of a day before the calibration, in its words.
            {ApprovalEntry{"李四", "2026-12-19"}, QString()},
            {ApprovalEntry{"李四", "2026-12-21"},
             QStringLiteral("证书 %1 已由 李四 于 2026-12-21 批准").arg(number)},
            {ApprovalEntry{"赵六", "2026-12-22"},
             QStringLiteral("证书 %1 已于 2026-12-21 由 李四 批准").arg(number)},
        };
        for (const auto& c : cases) {
            answer = c.answer;
            const QString said = approveAndSay();
            if (!c.answer) {
                QCOMPARE(said, QString());
                QVERIFY(!m_store->certificate(*saved.certificateNumber)->approval);
            } else if (c.said.isEmpty()) {
                QVERIFY2(said.contains("2026-12-20"), qPrintable(said));
                QVERIFY(!m_store->certificate(*saved.certificateNumber)->approval);
            } else {
                QCOMPARE(said, c.said);
            }
        }
        QCOMPARE(asked, QStringList(4, number));
        const auto approved = m_store->certificate(*saved.certificateNumber)->approval;
        QVERIFY(approved);
        QCOMPARE(approved->by, std::string("李四"));
        QCOMPARE(approved->date, std::string("2026-12-21"));
        qunsetenv("THREAD_CALC_REGISTER");
    }

    // A double-click on a gauge in 台账 calculates its thread in the main window with its usual
    // wire, and opens the inspection window with its number in the box of its kind.
    void doubleClickInspectsTheGauge() {
        qputenv("THREAD_CALC_REGISTER", QByteArray::fromStdString(m_location.target));
        m_store->addGauge({"NG-12", {"12", "1.75", "6", "G"}, "NOT GO", "1.008", "", ""});
        m_store->addGauge({"NG-10", {"10", "1.5", "6", "H"}, "NOT GO", "0.866", "", ""});
        MainWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        RegisterWindow* window = main.openRegister();
        QVERIFY(read(*window));
        QTableView* table = window->findChild<QTableView*>(QStringLiteral("gaugeTable"));
        QVERIFY(table);
        const auto inspect = [&](const QString& id) {
            const int row = column(table, 0).indexOf(id);
            if (row < 0)
                return false;
            const QModelIndex index = table->model()->index(row, 1);
            table->scrollTo(index);
            // As a mouse sends it: a click, then the second press that makes it a double-click.
            const QPoint at = table->visualRect(index).center();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
            return QTest::qWaitFor([&main] { return !main.isLookingUpGauge(); }, 15000);
        };
        const auto input = [&main](const char* name) {
            auto* box = main.findChild<QLineEdit*>(QLatin1String(name));
            if (!box) {
                auto* combo = main.findChild<QComboBox*>(QLatin1String(name));
                return combo ? combo->currentText() : QString();
            }
            return box->text();
        };
        struct Case {
            QString id;
            QStringList inputs; // txta, txtb, Combo4, txtd02
            QString designation;
            QString goNumber;
            QString notGoNumber;
        };
        const Case cases[] = {
            {"NG-12", {"12", "1.75", "6", "1.008"}, "M12×1.75-6G", "", "NG-12"},
            // Another thread: the other box's number was of the thread before.
            {"FINE", {"10", "1.5", "6", "0.866"}, "M10×1.5-6H", "FINE", ""},
            // The same thread: the other box keeps its number.
            {"NG-10", {"10", "1.5", "6", "0.866"}, "M10×1.5-6H", "FINE", "NG-10"},
        };
        for (const Case& c : cases) {
            QVERIFY2(inspect(c.id), qPrintable(c.id));
            QCOMPARE(QStringList({input("txta"), input("txtb"), input("Combo4"), input("txtd02")}),
                     c.inputs);
            QVERIFY(main.lastRun());
            QCOMPARE(QString::fromStdString(designationOf(main.lastRun()->inputs)), c.designation);
            InspectionWindow* inspection = main.inspectionWindow();
            QVERIFY(inspection && inspection->isVisible());
            QVERIFY(inspection->run() && !inspection->isStale());
            QCOMPARE(byAccessibleName<QLineEdit>(*inspection, QStringLiteral("通规编号"))->text(),
                     c.goNumber);
            QCOMPARE(byAccessibleName<QLineEdit>(*inspection, QStringLiteral("止规编号"))->text(),
                     c.notGoNumber);
        }
        qunsetenv("THREAD_CALC_REGISTER");
    }

private:
    // Members are destroyed in reverse order, so the register closes before its folder is removed
    // even when cleanup() has not run.
    std::unique_ptr<QTemporaryDir> m_folder;
    reg::Location m_location;
    std::unique_ptr<reg::Register> m_store;
};

QTEST_MAIN(RegisterWindowTest)
#include "register_window_test.moc"
