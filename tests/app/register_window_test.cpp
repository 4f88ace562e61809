// The register window on a real register (a SQLite file, or a database on the private PostgreSQL
// server when THREAD_CALC_TEST_BACKEND=postgresql): the list with its due colours, the filters,
// one gauge's history with its chart, what shows at the window's opening size, a refresh that shows
// another station's records, a database that fails, and Ctrl+R and the context menu of the main
// window. The window reads through the register's program; each case waits for its answers.

#include "window_driver.h"

#include "app/inspection/inspection_window.h"
#include "app/register/register_call.h"
#include "app/register/register_window.h"
#include "app/register/wear_chart_view.h"
#include "app/sheet/main_window.h"
#include "register/error.h"
#include "register/store.h"
#include "tests/support/child_process.h"

#include <libpq-fe.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>

using namespace threadcalc;
using namespace threadcalc::gui;
namespace reg = threadregister;

Q_DECLARE_METATYPE(threadregister::WearChart)

namespace {

std::string postgresHost() {
    std::ifstream in(std::string(qgetenv("THREAD_CALC_TEST_PG_DIR").constData()) + "/host");
    std::string host;
    std::getline(in, host);
    return host;
}

bool onPostgresql() {
    return qgetenv("THREAD_CALC_TEST_BACKEND") == "postgresql";
}

void postgresExecute(const std::string& uri, const std::string& sql) {
    PGconn* connection = PQconnectdb(uri.c_str());
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok =
        PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    PQfinish(connection);
    QVERIFY2(ok, sql.c_str());
}

reg::Location freshLocation(const QTemporaryDir& folder) {
    if (!onPostgresql())
        return {reg::Backend::Sqlite, folder.filePath(QStringLiteral("r.sqlite")).toStdString()};
    static int counter = 0;
    const std::string name = "window_" + std::to_string(QCoreApplication::applicationPid()) + "_" +
                             std::to_string(counter++);
    postgresExecute("postgresql:///postgres?host=" + postgresHost(), "CREATE DATABASE " + name);
    return {reg::Backend::Postgresql, "postgresql:///" + name + "?host=" + postgresHost()};
}

void addGauge(reg::Register& store, const std::string& id,
              reg::Thread thread = {"10", "1.5", "6", "H"}) {
    store.addGauge({id, thread, "GO", "0.866", "", ""});
}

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

// The window once it has read the list, and the chosen gauge's history if one is chosen.
[[nodiscard]] bool read(const RegisterWindow& window) {
    return QTest::qWaitFor([&window] { return !window.isReading(); }, 15000);
}

template <typename Box> Box* byAccessibleName(QWidget& window, const QString& name) {
    for (Box* box : window.findChildren<Box*>()) {
        if (box->accessibleName() == name)
            return box;
    }
    return nullptr;
}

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
    const int visible = table->viewport()->width();
    QAbstractItemView* view = table; // sizeHintForColumn is public here
    for (int column = 0; column < header->count(); ++column) {
        const QString name = header->model()->headerData(column, Qt::Horizontal).toString();
        const int left = header->sectionViewportPosition(column);
        const int width = header->sectionSize(column);
        QVERIFY2(
            left >= 0 && left + width <= visible,
            qPrintable(
                QStringLiteral("%1 at %2 + %3 of %4").arg(name).arg(left).arg(width).arg(visible)));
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
}

} // namespace

class RegisterWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterCall::setProgram(QStringLiteral(THREAD_SHEET_REGISTER)); }

    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        m_location = freshLocation(*m_folder);
        m_store = reg::Register::open(m_location);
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
        QTest::newRow("in service") << "在用"
                                    << "全部" << QStringList{"COARSE", "FINE", "NEVER", "OVERDUE"};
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
        statusFilter->setCurrentIndex(statusFilter->findText(status));
        threadFilter->setCurrentIndex(threadFilter->findText(thread));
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
        QCOMPARE(history->item(1, 7)->text(), QStringLiteral("已由记录 5 更正"));
        QCOMPARE(history->item(2, 7)->text(), QStringLiteral("更正记录 4"));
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
        QCOMPARE(window.size(), QSize(900, 640));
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
        day.lastDay = day.firstDay;
        QTest::newRow("single day") << day;
        reg::WearChart large = span;
        large.max = 9999.4435;
        large.min = 9999.3325;
        large.wear = 9999.1205;
        large.points = {{first + 30, 9999.3, 1, false}};
        large.lowE = *large.wear;
        large.highE = *large.max;
        QTest::newRow("large values at the top and bottom") << large;
        QTest::newRow("no inspection") << reg::WearChart{};
    }
    void chartTextsLieInsideTheChart() {
        QFETCH(reg::WearChart, chart);
        WearChartView view;
        view.setChart(chart);
        for (const QSize size : {view.minimumSize(), QSize(520, 260)}) {
            view.resize(size);
            QCOMPARE(view.size(), size);
            checkChartLabels(view);
            if (QTest::currentTestFailed())
                return;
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
        QVERIFY2(message->text().contains(QStringLiteral("无法打开台账文件")),
                 qPrintable(message->text()));
        QCOMPARE(gaugeTable(broken)->model()->rowCount(), 0);
        broken.refresh();
        QVERIFY(read(broken));
        QVERIFY2(message->text().contains(QStringLiteral("无法打开台账文件")),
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
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        test::typeInto(main, "txta", "10");
        test::typeInto(main, "txtb", "1.5");
        test::typeInto(main, "txtd02", "0.866");
        test::clickControl(main, "Command1");
        main.actions().inspect->trigger();
        InspectionWindow* inspection = main.inspectionWindow();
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
            QVERIFY2(watcher.boxes()[0].text.contains(QStringLiteral("无法打开台账文件")),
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

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    reg::Location m_location;
    std::unique_ptr<reg::Register> m_store;
};

QTEST_MAIN(RegisterWindowTest)
#include "register_window_test.moc"
