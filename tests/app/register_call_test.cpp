// The windows' register work runs in the register's program, never in the window's process:
// - a SQLite register stays whole when, between two saves from the inspection window, the
//   window's process reads every file of the register's folder (as a file dialog does) and
//   another program writes to the register;
// - a server that takes the connection and never answers leaves the windows answering, with
//   their wait and its 取消;
// - the program's refusals and failures reach the user in the words the command line uses.

#include "window_driver.h"

#include "app/inspection/inspection_window.h"
#include "app/register/gauge_numbers.h"
#include "app/register/register_call.h"
#include "app/register/register_window.h"
#include "app/sheet/main_window.h"
#include "tests/support/child_process.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>

using namespace threadcalc;
using namespace threadcalc::gui;
using test::MessageBoxWatcher;

namespace {

template <typename Box> Box* byAccessibleName(QWidget& window, const QString& name) {
    for (Box* box : window.findChildren<Box*>()) {
        if (box->accessibleName() == name)
            return box;
    }
    return nullptr;
}

// thread-sheet register … on the register of THREAD_CALC_REGISTER, from outside the window.
testsupport::ChildResult registerCommand(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{"register"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return testsupport::runChild(THREAD_SHEET, all);
}

// The descriptors of this process that are open on `path` or a file beside it of the same name
// (the write-ahead log and its index).
QStringList descriptorsOn(const QString& path) {
    QStringList open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && QString::fromStdString(target.string()).startsWith(path))
            open << QString::fromStdString(target.string());
    }
    return open;
}

// The longest wait between two answers of the event loop to a timer of 50 ms, while it runs.
class EventLoopProbe {
public:
    EventLoopProbe() {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 wait = m_since.restart();
            if (wait > 200)
                m_story << QStringLiteral("%1 ms to %2 ms").arg(wait).arg(m_start.elapsed());
            m_longest = std::max(m_longest, wait);
        });
        m_start.start();
        m_since.start();
        m_timer.start();
    }
    qint64 longestWait() const { return std::max(m_longest, m_since.elapsed()); }
    // Marks a step of the test, so that a long wait can be placed among them.
    void mark(const QString& step) {
        m_story << QStringLiteral("%1 at %2 ms").arg(step).arg(m_start.elapsed());
    }
    // The long waits and the marks in order, for the message of a failure.
    QString story() const { return m_story.join(QStringLiteral("; ")); }

private:
    QTimer m_timer;
    QElapsedTimer m_start;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
    QStringList m_story;
};

} // namespace

class RegisterCallTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterCall::setProgram(QStringLiteral(THREAD_SHEET_REGISTER)); }
    void init();
    void cleanup();

    void fileDialogAndAnotherProgramLeaveTheRegisterWhole();
    void silentServerLeavesTheWindowAnswering_data();
    void silentServerLeavesTheWindowAnswering();
    void refusalsAreTheCommandLinesWords();
    void newGaugeAndItsRecordAreSavedTogetherAndOnce();
    void twoGaugesAreSavedTogetherUnderTheirOwnNumbers();
    void numberBoxesCompleteFromTheRegister();

private:
    // Types the reading and the gauge number into the inspection window and clicks 保存到台账;
    // a gauge the register does not know is added. Waits for the save and the register window's
    // reading after it, and gives the message boxes it showed.
    QList<test::SeenBox> save(const QString& number, const QString& reading);
    // Clicks 保存到台账 as the window stands, and waits as save() does.
    QList<test::SeenBox> clickSave();

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_register;
    std::unique_ptr<MainWindow> m_main;
    InspectionWindow* m_inspection = nullptr;
};

void RegisterCallTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_register = m_folder->filePath(QStringLiteral("reg.sqlite"));
    qputenv("THREAD_CALC_REGISTER", m_register.toUtf8());
    m_main = std::make_unique<MainWindow>();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    test::typeInto(*m_main, "txta", "10");
    test::typeInto(*m_main, "txtb", "1.5");
    test::typeInto(*m_main, "txtd02", "0.866");
    test::clickControl(*m_main, "Command1");
    m_main->actions().inspect->trigger();
    m_inspection = m_main->inspectionWindow();
    QVERIFY(m_inspection);
    auto* method = byAccessibleName<QComboBox>(*m_inspection, QStringLiteral("通规测量方式"));
    method->setCurrentIndex(method->findText(QStringLiteral("中径")));
    m_inspection->setAddGaugeQuestion([](QWidget*, const QString&) { return true; });
}

void RegisterCallTest::cleanup() {
    m_main.reset();
    qunsetenv("THREAD_CALC_REGISTER");
    RegisterCall::setProgram(QStringLiteral(THREAD_SHEET_REGISTER));
    m_folder.reset();
}

QList<test::SeenBox> RegisterCallTest::save(const QString& number, const QString& reading) {
    byAccessibleName<QPlainTextEdit>(*m_inspection, QStringLiteral("通规实测值"))
        ->setPlainText(reading);
    byAccessibleName<QLineEdit>(*m_inspection, QStringLiteral("通规编号"))->setText(number);
    return clickSave();
}

QList<test::SeenBox> RegisterCallTest::clickSave() {
    MessageBoxWatcher watcher;
    QTest::mouseClick(m_inspection->findChild<QPushButton*>(QStringLiteral("saveToRegister")),
                      Qt::LeftButton);
    const auto done = [this] {
        const auto* window = m_main->findChild<RegisterWindow*>();
        return !m_inspection->isSavingToRegister() && (!window || !window->isReading());
    };
    if (!QTest::qWaitFor(done, 15000))
        qWarning("the save did not end");
    return watcher.boxes();
}

void RegisterCallTest::fileDialogAndAnotherProgramLeaveTheRegisterWhole() {
    QCOMPARE(save(QStringLiteral("G-1"), QStringLiteral("9.0400")).size(), 0);
    // The register window shows the record, as it did before the window's process held a
    // connection that the next steps would break.
    auto* window = m_main->findChild<RegisterWindow*>();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->chosenGauge(), QStringLiteral("G-1"));

    // What a file dialog does in the register's folder: each file read for its type, and closed.
    const QFileInfoList files = QDir(m_folder->path()).entryInfoList(QDir::Files);
    QVERIFY(!files.isEmpty());
    for (const QFileInfo& file : files) {
        QMimeDatabase().mimeTypeForFile(file.filePath(), QMimeDatabase::MatchContent);
        QFile again(file.filePath());
        if (again.open(QIODevice::ReadOnly))
            again.close();
    }
    // Another program writes, and as the last connection it knows of, removes the write-ahead
    // log and its index.
    const auto added = registerCommand(
        {"add", "--id", "G-2", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO"});
    QVERIFY2(added.exitStatus == 0, added.err.c_str());

    QCOMPARE(save(QStringLiteral("G-1"), QStringLiteral("9.0390")).size(), 0);
    // The register window shows both gauges and the gauge's two records. A connection of the
    // window's own, whose locks the reads dropped, would read here through the deleted log and
    // fail with "disk I/O error".
    QCOMPARE(window->countText(), QStringLiteral("共 2 个量规"));
    QCOMPARE(window->chosenGauge(), QStringLiteral("G-1"));
    QCOMPARE(window->findChild<QTableWidget*>(QStringLiteral("historyTable"))->rowCount(), 2);

    const auto integrity = testsupport::runChild(
        "/usr/bin/sqlite3", {m_register.toStdString(), "PRAGMA integrity_check"});
    QVERIFY2(integrity.exitStatus == 0 && integrity.out == "ok\n",
             (integrity.out + integrity.err).c_str());
    const auto history = registerCommand({"history", "--id", "G-1", "--format", "json"});
    QVERIFY2(history.exitStatus == 0, history.err.c_str());
    QStringList readings;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(history.out));
    for (const QJsonValue record : document.object().value(QStringLiteral("inspections")).toArray())
        readings
            << record.toObject().value(QStringLiteral("pitch_diameters")).toArray()[0].toString();
    QCOMPARE(readings, (QStringList{"9.0400", "9.0390"}));
    const auto list = registerCommand({"list", "--format", "json"});
    QVERIFY2(list.exitStatus == 0, list.err.c_str());
    QStringList ids;
    for (const QJsonValue gauge :
         QJsonDocument::fromJson(QByteArray::fromStdString(list.out)).array())
        ids << gauge.toObject().value(QStringLiteral("id")).toString();
    QCOMPARE(ids, (QStringList{"G-1", "G-2"}));
    // The window's process opened none of the register's files but those reads.
    QCOMPARE(descriptorsOn(m_register), QStringList());
}

void RegisterCallTest::silentServerLeavesTheWindowAnswering_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("waitText");
    QTest::newRow("Ctrl+R opens the register window") << "register"
                                                      << "正在读取台账…";
    QTest::newRow("保存到台账") << "save"
                                << "正在保存到台账…";
}

void RegisterCallTest::silentServerLeavesTheWindowAnswering() {
    QFETCH(QString, action);
    QFETCH(QString, waitText);
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    qputenv(
        "THREAD_CALC_REGISTER",
        QStringLiteral("postgresql://127.0.0.1:%1/db?user=u").arg(listener.serverPort()).toUtf8());

    MessageBoxWatcher watcher;
    // The probe starts at the click that starts the register call, so that the click's own work
    // counts: the typing before it is the test's, not a window that does not answer.
    std::optional<EventLoopProbe> probe;
    QWidget* waiting = nullptr;
    if (action == QLatin1String("register")) {
        QVERIFY(test::makeActive(*m_main));
        probe.emplace();
        QTest::keyClick(m_main.get(), Qt::Key_R, Qt::ControlModifier);
        probe->mark(QStringLiteral("key handled"));
        waiting = m_main->findChild<RegisterWindow*>();
    } else {
        byAccessibleName<QPlainTextEdit>(*m_inspection, QStringLiteral("通规实测值"))
            ->setPlainText(QStringLiteral("9.0400"));
        byAccessibleName<QLineEdit>(*m_inspection, QStringLiteral("通规编号"))
            ->setText(QStringLiteral("G-1"));
        auto* button = m_inspection->findChild<QPushButton*>(QStringLiteral("saveToRegister"));
        probe.emplace();
        QTest::mouseClick(button, Qt::LeftButton);
        probe->mark(QStringLiteral("click handled"));
        QVERIFY(m_inspection->isSavingToRegister());
        // A second click while it waits saves nothing more.
        QVERIFY(!button->isEnabled());
        QVERIFY(!m_inspection->saveToRegister());
        waiting = m_inspection;
    }
    QVERIFY(waiting);
    auto* wait = waiting->findChild<QWidget*>(QStringLiteral("registerWait"));
    QVERIFY(wait);
    QTRY_VERIFY_WITH_TIMEOUT(wait->isVisible(), 2000);
    probe->mark(QStringLiteral("wait shown"));
    QCOMPARE(wait->findChild<QLabel*>(QStringLiteral("registerWaitText"))->text(), waitText);
    // The program has connected, and waits for the server's answer; the window answers.
    QTRY_VERIFY_WITH_TIMEOUT(listener.hasPendingConnections(), 5000);
    QTcpSocket* connection = listener.nextPendingConnection();
    probe->mark(QStringLiteral("connected"));
    QTest::qWait(1500);
    QVERIFY2(probe->longestWait() < 500,
             qPrintable(QStringLiteral("the window did not answer for %1 ms (%2)")
                            .arg(probe->longestWait())
                            .arg(probe->story())));

    // 取消 ends the program, and with it its connection.
    auto* cancel = wait->findChild<QPushButton*>(QStringLiteral("cancelRegisterCall"));
    QCOMPARE(cancel->text(), QStringLiteral("取消"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(!wait->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(connection->state(), QAbstractSocket::UnconnectedState, 5000);
    QCOMPARE(watcher.boxes().size(), 0);
    if (action == QLatin1String("register")) {
        auto* window = static_cast<RegisterWindow*>(waiting);
        QVERIFY(!window->isReading());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("registerMessage"))->text(),
                 QStringLiteral("已取消读取台账"));
    } else {
        QVERIFY(!m_inspection->isSavingToRegister());
        QVERIFY(
            m_inspection->findChild<QPushButton*>(QStringLiteral("saveToRegister"))->isEnabled());
        QVERIFY(!m_main->findChild<RegisterWindow*>());
    }
}

void RegisterCallTest::refusalsAreTheCommandLinesWords() {
    QCOMPARE(save(QStringLiteral("G-1"), QStringLiteral("9.0400")).size(), 0);
    // A refused field: the window puts its own caption where the command line names its option.
    byAccessibleName<QLineEdit>(*m_inspection, QStringLiteral("温度"))
        ->setText(QStringLiteral("warm"));
    const auto refused = save(QStringLiteral("G-1"), QStringLiteral("9.0400"));
    const auto command = registerCommand(
        {"inspect", "--id", "G-1", "--pitch-diameter", "9.0400", "--temperature", "warm"});
    const QString head = QStringLiteral("thread-sheet register: --temperature：");
    // Its first line: the way to the help after it is no part of the refusal.
    const QString said = QString::fromStdString(command.err).section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(command.exitStatus == 2 && said.startsWith(head), command.err.c_str());
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused[0].text, QStringLiteral("没有保存到台账：温度：") + said.mid(head.size()));
    QCOMPARE(registerCommand({"history", "--id", "G-1", "--format", "json"}).out.find("warm"),
             std::string::npos);

    // No register program: the window says what thread-sheet says without it.
    QTemporaryDir alone;
    const QString sheet = alone.filePath(QStringLiteral("thread-sheet"));
    QVERIFY(QFile::copy(QStringLiteral(THREAD_SHEET), sheet));
    const auto lonely = testsupport::runChild(sheet.toStdString(), {"register", "list"});
    const QString sheetHead = QStringLiteral("thread-sheet: ");
    const QString sheetSaid = QString::fromStdString(lonely.err).trimmed();
    QVERIFY2(lonely.exitStatus == 4 && sheetSaid.startsWith(sheetHead), lonely.err.c_str());
    RegisterCall::setProgram(alone.filePath(QStringLiteral("thread-sheet-register")));
    byAccessibleName<QLineEdit>(*m_inspection, QStringLiteral("温度"))->setText(QString());
    const auto missing = save(QStringLiteral("G-1"), QStringLiteral("9.0410"));
    QCOMPARE(missing.size(), 1);
    QCOMPARE(missing[0].text, QStringLiteral("没有保存到台账：") + sheetSaid.mid(sheetHead.size()));
}

void RegisterCallTest::newGaugeAndItsRecordAreSavedTogetherAndOnce() {
    auto* temperature = byAccessibleName<QLineEdit>(*m_inspection, QStringLiteral("温度"));
    auto* saved = m_inspection->findChild<QLabel*>(QStringLiteral("registerSaved"));
    QVERIFY(saved);
    const auto records = [] {
        const auto history = registerCommand({"history", "--id", "N-1", "--format", "json"});
        if (history.exitStatus != 0)
            return -1; // no such gauge
        return static_cast<int>(QJsonDocument::fromJson(QByteArray::fromStdString(history.out))
                                    .object()
                                    .value(QStringLiteral("inspections"))
                                    .toArray()
                                    .size());
    };

    // A field of a new gauge's record that the register refuses leaves no gauge behind.
    auto* uncertainty = byAccessibleName<QLineEdit>(*m_inspection, QStringLiteral("扩展不确定度"));
    uncertainty->setText(QStringLiteral("5"));
    const auto refused = save(QStringLiteral("N-1"), QStringLiteral("9.0400"));
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused[0].text.startsWith(QStringLiteral("没有保存到台账：扩展不确定度：")),
             qPrintable(refused[0].text));
    QCOMPARE(records(), -1);
    QCOMPARE(saved->text(), QString());

    uncertainty->clear();
    temperature->setText(QStringLiteral("20"));
    QCOMPARE(save(QStringLiteral("N-1"), QStringLiteral("9.0400")).size(), 0);
    QCOMPARE(records(), 1);
    QCOMPARE(saved->text(), QStringLiteral("已保存：检验记录 1（N-1）"));

    // The same judged record again is refused with its number, and stores nothing.
    const auto twice = save(QStringLiteral("N-1"), QStringLiteral("9.0400"));
    QCOMPARE(twice.size(), 1);
    QCOMPARE(twice[0].text, QStringLiteral("该检验记录已保存（记录 1）"));
    QCOMPARE(records(), 1);

    // A changed field or reading makes it a record of its own.
    temperature->setText(QStringLiteral("20.5"));
    QCOMPARE(save(QStringLiteral("N-1"), QStringLiteral("9.0400")).size(), 0);
    QCOMPARE(saved->text(), QStringLiteral("已保存：检验记录 2（N-1）"));
    QCOMPARE(save(QStringLiteral("N-1"), QStringLiteral("9.0390")).size(), 0);
    QCOMPARE(records(), 3);
    QCOMPARE(save(QStringLiteral("N-1"), QStringLiteral("9.0390")).size(), 1);
    QCOMPARE(records(), 3);
}

void RegisterCallTest::twoGaugesAreSavedTogetherUnderTheirOwnNumbers() {
    auto* goNumber = byAccessibleName<QLineEdit>(*m_inspection, QStringLiteral("通规编号"));
    auto* notGoNumber = byAccessibleName<QLineEdit>(*m_inspection, QStringLiteral("止规编号"));
    auto* notGoReadings =
        byAccessibleName<QPlainTextEdit>(*m_inspection, QStringLiteral("止规实测值"));
    auto* saved = m_inspection->findChild<QLabel*>(QStringLiteral("registerSaved"));
    QVERIFY(goNumber && notGoNumber && notGoReadings && saved);
    QStringList questions;
    m_inspection->setAddGaugeQuestion([&questions](QWidget*, const QString& text) {
        questions << text;
        return true;
    });
    const auto records = [](const char* id) {
        const auto history = registerCommand({"history", "--id", id, "--format", "json"});
        if (history.exitStatus != 0)
            return QJsonArray(); // no such gauge
        return QJsonDocument::fromJson(QByteArray::fromStdString(history.out))
            .object()
            .value(QStringLiteral("inspections"))
            .toArray();
    };
    const auto saveBoth = [&](const QString& goReading, const QString& notGoReading) {
        byAccessibleName<QPlainTextEdit>(*m_inspection, QStringLiteral("通规实测值"))
            ->setPlainText(goReading);
        notGoReadings->setPlainText(notGoReading);
        QStringList texts;
        for (const test::SeenBox& box : clickSave())
            texts << box.text;
        return texts;
    };

    // Each measured gauge needs its number, and the two plugs are two gauges.
    goNumber->setText(QStringLiteral("G-1"));
    QCOMPARE(saveBoth(QStringLiteral("9.0400"), QStringLiteral("10.5100")),
             QStringList{QStringLiteral("请输入止规编号，以便保存到台账")});
    notGoNumber->setText(QStringLiteral("ｇ-1"));
    QCOMPARE(saveBoth(QStringLiteral("9.0400"), QStringLiteral("10.5100")),
             QStringList{QStringLiteral("通规和止规不能用同一个编号 ｇ-1")});
    QVERIFY(questions.isEmpty());
    QVERIFY(!QFileInfo::exists(m_register));

    // Two new gauges: one question, then both gauges and both records in one call.
    notGoNumber->setText(QStringLiteral("N-1"));
    QCOMPARE(saveBoth(QStringLiteral("9.0400"), QStringLiteral("10.5100")), QStringList());
    QCOMPARE(questions,
             QStringList{QStringLiteral("台账中没有量规 G-1 和 N-1。把它们作为 M10×1.5-6H "
                                        "的通规和止规加入台账，并保存本次检验？")});
    QCOMPARE(saved->text(), QStringLiteral("已保存：检验记录 1（G-1）、2（N-1）"));
    QCOMPARE(records("G-1").size(), 1);
    QCOMPARE(records("N-1").size(), 1);
    QCOMPARE(records("N-1")[0].toObject().value(QStringLiteral("readings")).toArray()[0].toString(),
             QStringLiteral("10.5100"));
    const auto list = registerCommand({"list", "--format", "json"});
    const QJsonArray gauges = QJsonDocument::fromJson(QByteArray::fromStdString(list.out)).array();
    QCOMPARE(gauges.size(), 2);
    QCOMPARE(gauges[1].toObject().value(QStringLiteral("gauge")).toString(),
             QStringLiteral("NOT GO"));

    // The same judged record again is refused with both numbers; a changed reading of either
    // gauge is a save of its own.
    QCOMPARE(saveBoth(QStringLiteral("9.0400"), QStringLiteral("10.5100")),
             QStringList{QStringLiteral("该检验记录已保存（记录 1、2）")});
    QCOMPARE(records("G-1").size(), 1);
    QCOMPARE(saveBoth(QStringLiteral("9.0400"), QStringLiteral("10.5110")), QStringList());
    QCOMPARE(saved->text(), QStringLiteral("已保存：检验记录 3（G-1）、4（N-1）"));
    QCOMPARE(questions.size(), 1); // both are known now

    // A number in the wrong box names the gauge's own kind, and saves nothing.
    goNumber->setText(QStringLiteral("N-1"));
    notGoNumber->setText(QStringLiteral("G-1"));
    QCOMPARE(saveBoth(QStringLiteral("9.0400"), QStringLiteral("10.5100")),
             QStringList{QStringLiteral("量规 N-1 是止规，不是通规")});
    goNumber->setText(QStringLiteral("G-1"));
    notGoNumber->setText(QStringLiteral("N-1"));

    // The register refuses the second gauge (retired since the window looked, today, the day of
    // its record): the first gauge's record is not saved either, and the message names the gauge
    // refused.
    const auto retired =
        registerCommand({"retire", "--id", "N-1", "--reason", "worn", "--date",
                         QDate::currentDate().toString(Qt::ISODate).toStdString()});
    QVERIFY2(retired.exitStatus == 0, retired.err.c_str());
    const QStringList refused = saveBoth(QStringLiteral("9.0390"), QStringLiteral("10.5120"));
    QCOMPARE(refused.size(), 1);
    QVERIFY2(refused[0].startsWith(QStringLiteral("没有保存到台账：止规 N-1：")) &&
                 refused[0].contains(QStringLiteral("停用")),
             qPrintable(refused[0]));
    QCOMPARE(records("G-1").size(), 2);
    QCOMPARE(records("N-1").size(), 2);

    // One measured gauge is saved alone, whatever the other box holds.
    notGoReadings->clear();
    QCOMPARE(saveBoth(QStringLiteral("9.0390"), QString()), QStringList());
    QCOMPARE(saved->text(), QStringLiteral("已保存：检验记录 5（G-1）"));
    QCOMPARE(records("N-1").size(), 2);
}

void RegisterCallTest::numberBoxesCompleteFromTheRegister() {
    auto* goNumber = byAccessibleName<QLineEdit>(*m_inspection, QStringLiteral("通规编号"));
    auto* notGoNumber = byAccessibleName<QLineEdit>(*m_inspection, QStringLiteral("止规编号"));
    const GaugeNumbers& numbers = m_inspection->gaugeNumbers();
    QCOMPARE(goNumber->completer(), numbers.completer(Gauge::Go));
    QCOMPARE(notGoNumber->completer(), numbers.completer(Gauge::NotGo));
    const auto calculate = [this](const char* diameter, const char* pitch) {
        test::typeInto(*m_main, "txta", diameter);
        test::typeInto(*m_main, "txtb", pitch);
        test::clickControl(*m_main, "Command1");
        return QTest::qWaitFor([this] { return !m_inspection->gaugeNumbers().isReading(); }, 15000);
    };

    // No register yet: no numbers, no message, and no register made.
    {
        MessageBoxWatcher watcher;
        QVERIFY(calculate("12", "1.75"));
        QCOMPARE(numbers.numbers(Gauge::Go), QStringList());
        QCOMPARE(watcher.boxes().size(), 0);
        QVERIFY(!QFileInfo::exists(m_register));
    }

    const auto add = [](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "add");
        const auto added = registerCommand(arguments);
        QVERIFY2(added.exitStatus == 0, added.err.c_str());
    };
    add({"--id", "G-1", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO"});
    add({"--id", "G-3", "--diameter", "10.0", "--pitch", "1.50", "--gauge", "GO"});
    add({"--id", "N-1", "--diameter", "10", "--pitch", "1.5", "--gauge", "NOT GO"});
    add({"--id", "R-1", "--diameter", "10", "--pitch", "1.5", "--gauge", "GO"});
    add({"--id", "G-2", "--diameter", "12", "--pitch", "1.75", "--gauge", "GO"});
    add({"--id", "H-1", "--diameter", "10", "--pitch", "1.5", "--grade", "5", "--gauge", "GO"});
    const auto retired = registerCommand({"retire", "--id", "R-1", "--reason", "lost"});
    QVERIFY2(retired.exitStatus == 0, retired.err.c_str());

    // Each box offers the gauges of its kind of the run's thread, and nothing retired; a new
    // thread asks again.
    QVERIFY(calculate("12", "1.75"));
    QCOMPARE(numbers.numbers(Gauge::Go), QStringList()); // the same thread is not asked again
    QVERIFY(calculate("10", "1.5"));
    QCOMPARE(numbers.numbers(Gauge::Go), QStringList{QStringLiteral("G-1")});
    QCOMPARE(numbers.numbers(Gauge::NotGo), QStringList{QStringLiteral("N-1")});
    QVERIFY(calculate("12", "1.75"));
    QCOMPARE(numbers.numbers(Gauge::Go), QStringList{QStringLiteral("G-2")});
    QCOMPARE(numbers.numbers(Gauge::NotGo), QStringList());
    QVERIFY(calculate("10", "1.5"));

    // Typing part of a number, in any case, offers the numbers that hold it.
    m_inspection->show();
    QVERIFY(test::makeActive(*m_inspection));
    notGoNumber->setFocus();
    QTest::keyClicks(notGoNumber, QStringLiteral("n"));
    QCompleter* completer = notGoNumber->completer();
    QTRY_VERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->completionCount(), 1);
    QCOMPARE(completer->currentCompletion(), QStringLiteral("N-1"));
    QTest::keyClick(completer->popup(), Qt::Key_Escape);

    // A register that does not answer: the window goes on answering, and says nothing.
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    qputenv(
        "THREAD_CALC_REGISTER",
        QStringLiteral("postgresql://127.0.0.1:%1/db?user=u").arg(listener.serverPort()).toUtf8());
    MessageBoxWatcher watcher;
    test::typeInto(*m_main, "txta", "12");
    test::typeInto(*m_main, "txtb", "1.75");
    // From the click that starts the read on: the typing is not the window's wait.
    EventLoopProbe probe;
    test::clickControl(*m_main, "Command1");
    QVERIFY(numbers.isReading());
    QTRY_VERIFY_WITH_TIMEOUT(listener.hasPendingConnections(), 5000);
    QTest::qWait(1000);
    QVERIFY2(
        probe.longestWait() < 500,
        qPrintable(QStringLiteral("the window did not answer for %1 ms").arg(probe.longestWait())));
    QCOMPARE(watcher.boxes().size(), 0);
    QVERIFY(m_inspection->findChild<QWidget*>(QStringLiteral("registerWait"))->isHidden());
}

QTEST_MAIN(RegisterCallTest)
#include "register_call_test.moc"
