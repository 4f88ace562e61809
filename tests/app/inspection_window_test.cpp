// The inspection window, driven as a gauge room uses it: opened from the main window, readings
// typed, verdicts read, the record copied and saved as PDF.

#include "window_driver.h"

#include "app/common/settings.h"
#include "app/inspection/inspection_window.h"
#include "app/inspection/reference_standards.h"
#include "app/inspection/zone_painter.h"
#include "app/register/register_call.h"
#include "app/sheet/main_window.h"
#include "app/widgets/zoom_area.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRawFont>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <memory>

using namespace threadcalc;
using namespace threadcalc::gui;
using namespace threadcalc::test;

namespace {

// Searches the whole widget tree under the window by accessible name and returns the first hit, so
// a test fails when two widgets share a name and the wrong one comes first. The window itself is
// not among its own children. Helpers here that need a certain widget type cast the result;
// qobject_cast passes a null through.
QWidget* byAccessibleName(QWidget& window, const QString& name) {
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->accessibleName() == name)
            return widget;
    }
    return nullptr;
}

// Reads a one-line or a many-line box alike, so the cases need not know which kind a value sits
// in. An unknown name gives the placeholder below instead of a crash, and a failed QCOMPARE then
// prints the name that was looked for.
QString valueOf(QWidget& window, const QString& name) {
    if (auto* box = qobject_cast<QLineEdit*>(byAccessibleName(window, name)))
        return box->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(byAccessibleName(window, name)))
        return box->toPlainText();
    return QStringLiteral("<no box %1>").arg(name);
}

// The name must exist in the window, since the result is used without a test for null. The Active
// colour group is asked for explicitly, so the answer is the same whether or not the window has
// the focus at that moment.
QColor textColour(QWidget& window, const QString& name) {
    return byAccessibleName(window, name)->palette().color(QPalette::Active, QPalette::Text);
}

// Types the text key by key; what no key of an ASCII keyboard types comes as an input method
// commits it (full-width digits, "；").
void typeAsAnInputMethod(QWidget* box, const QString& text) {
    // One character per event, so the window sees every intermediate text, as it would under real
    // typing. The loop walks UTF-16 units, so the text must consist of characters that fit in one
    // unit.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(box, QString(c));
        } else {
            // An input method delivers finished text as a commit string, not as key events.
            // sendEvent handles it before returning, which is why the event may live on the stack
            // and why callers can read the box at once.
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QCoreApplication::sendEvent(box, &event);
        }
    }
}

// Types the readings into the gauge's box key by key, Return for a new line.
void typeReadings(QWidget& window, const QString& gauge, const QString& text) {
    // The accessible name is built from the gauge's name, so gauge must be 通规 or 止规. Old content
    // is selected and deleted first, so the readings given replace earlier ones, as in the picture
    // test that ends by emptying the 止规 box.
    auto* box = qobject_cast<QPlainTextEdit*>(byAccessibleName(window, gauge + "实测值"));
    QTEST_ASSERT(box);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QString& line : text.split('\n')) {
        if (line.data() != text.data() || !box->toPlainText().isEmpty())
            QTest::keyClick(box, Qt::Key_Return);
        typeAsAnInputMethod(box, line);
    }
}

// The method must be the exact text of an item, such as 中径 or 三针M值. findText gives -1 for any
// other text, and index -1 would leave the box without a choice instead of reporting the
// misspelling.
void measureBy(QWidget& window, const QString& gauge, const QString& method) {
    auto* box = qobject_cast<QComboBox*>(byAccessibleName(window, gauge + "测量方式"));
    QTEST_ASSERT(box);
    box->setCurrentIndex(box->findText(method));
}

// Opens the 不确定度 panel, folded when the window opens.
void expandUncertaintyPanel(QWidget& window) {
    // The button is found by object name and works as a switch, so it is clicked only while it is
    // off; a second click would fold the panel again. The check of 仪器 U (mm) afterwards proves
    // that the inputs are really on screen before a case types into them.
    auto* toggle = window.findChild<QAbstractButton*>("不确定度");
    QTEST_ASSERT(toggle);
    if (!toggle->isChecked())
        QTest::mouseClick(toggle, Qt::LeftButton);
    QTEST_ASSERT(byAccessibleName(window, "仪器 U (mm)")->isVisible());
}

// Types into an input of the panel as an input method does, or chooses the item of that text
// from its list.
void setInPanel(QWidget& window, const QString& name, const QString& text) {
    // Inputs of the panel are either lists or line edits, and the type found under the name
    // decides the way. For a list the text must match an item, otherwise the process stops here
    // and not later at a confusing verdict.
    if (auto* list = qobject_cast<QComboBox*>(byAccessibleName(window, name))) {
        const int index = list->findText(text);
        QTEST_ASSERT(index >= 0);
        list->setCurrentIndex(index);
        return;
    }
    auto* box = qobject_cast<QLineEdit*>(byAccessibleName(window, name));
    QTEST_ASSERT(box);
    box->setFocus();
    // Selecting and deleting with keys empties the box the way a user does, so the window reacts
    // to it as to typing. With an empty text nothing follows, which is how a case clears an input
    // such as 仪器 k.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    typeAsAnInputMethod(box, text);
}

// Counterpart of setInPanel: the chosen item of a list, or else the text of the box through
// valueOf, including its placeholder for an unknown name.
QString panelValue(QWidget& window, const QString& name) {
    if (auto* list = qobject_cast<QComboBox*>(byAccessibleName(window, name)))
        return list->currentText();
    return valueOf(window, name);
}

// The GO plug's value and note in the row of the evaluation table that `caption` names.
QString budgetCell(QWidget& window, const QString& caption) {
    // Rows are found by their caption in column 0, not by position, because the table has
    // different rows under different rules. Value and note are joined by one blank, so 0.3000 with
    // note ∞ reads "0.3000 ∞", and trimming leaves the value alone when the note is blank.
    auto* table = qobject_cast<QTableWidget*>(byAccessibleName(window, "不确定度评定表"));
    QTEST_ASSERT(table);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->text() == caption)
            return (table->item(row, 1)->text() + " " + table->item(row, 2)->text()).trimmed();
    }
    // A row that is not there is a legitimate result: under 简单判定 the cases expect this very text
    // for E+U and E−U. Its wording therefore has to agree with the rows of
    // showsTheNumbersAGuardedVerdictCompared_data().
    return "<no row " + caption + ">";
}

// The program's own settings file, with every write the windows have made.
QSettings settings() {
    // The wait comes first because the windows may still have writes under way; reading, clearing
    // or changing the file before they land would see old values or be overwritten. QSettings
    // cannot be copied, so the object has to be returned directly from the call.
    waitForSettingsWrites();
    return programSettings();
}

// For fields that must exist: a wrong name or widget type stops the process here. QVERIFY could
// not be used, since it expands to a bare return and this function has to return a pointer.
QLineEdit* lineEdit(QWidget& window, const QString& name) {
    auto* box = qobject_cast<QLineEdit*>(byAccessibleName(window, name));
    QTEST_ASSERT(box);
    return box;
}

} // namespace

// Drives the real windows through Qt Test, which runs init() before and cleanup() after each test
// function and each of its data rows. A typical case calls calculate() to give the main window a
// run, open() to get the inspection window, types readings through the helpers above and compares
// boxes found by accessible name. A slot ending in _data fills the table that the slot of the same
// name reads with QFETCH. The main window in m_window and the settings file are shared by the
// steps of a case; window pointers must not be used after cleanup().
class InspectionWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void waysIn_data();
    void waysIn();
    void withoutARunItAsksForOne();
    void namesEveryBoxForScreenReaders();
    void judgesAsItIsTyped_data();
    void judgesAsItIsTyped();
    void showsTheCoresLimitsAndRule_data();
    void showsTheCoresLimitsAndRule();
    void followsTheMainWindow();
    void markesTheReadingsInThePicture();
    void paintsEachLabelInsideItsBox();
    void copiesTheRecord();
    void savesTheRecordAsPdf_data();
    void savesTheRecordAsPdf();
    void suggestsANameInTheFolderLastUsed();
    void aRecordThatCannotBeSavedSaysWhy();
    void savesADraftCertificateOfEachJudgedGauge();
    void typedTextReadsBackAsTyped_data();
    void typedTextReadsBackAsTyped();
    void refusesABadFieldBeforeItPrintsOrSaves_data();
    void refusesABadFieldBeforeItPrintsOrSaves();
    void panelRefusesWhatTheCoreRefuses_data();
    void panelRefusesWhatTheCoreRefuses();
    void showsTheBudgetOfTheWorkedExample();
    void panelReadsWhatAChineseKeyboardTypes_data();
    void panelReadsWhatAChineseKeyboardTypes();
    void showsTheNumbersAGuardedVerdictCompared_data();
    void showsTheNumbersAGuardedVerdictCompared();
    void remembersThePanelBetweenSessions();
    void readingBoxesShowWholeLines_data();
    void readingBoxesShowWholeLines();
    void recordFieldsHoldTheirUsualTexts_data();
    void recordFieldsHoldTheirUsualTexts();
    void remembersWhoInspectsAndWithWhat();
    void remembersWhoSentAndWhoChecksButNotTheItem();
    void withoutARegisterTheStandardsAreEmptyAndQuiet();

private:
    // M10×1.5-6H over `wire`, calculated in the main window.
    void calculate(const QString& wire = "0.866");
    // Brings up the inspection window of the current m_window, or returns null, so that the caller
    // can fail with QVERIFY in its own function.
    InspectionWindow* open();
    // Ends the session and starts the next: a new main window, the worked example calculated and
    // the inspection window open. Null if a step failed.
    InspectionWindow* openInTheNextSession();

    // Owns the main window of the current session. init() fills it, cleanup() empties it, and the
    // cases about remembered values replace it in the middle to play a second session.
    std::unique_ptr<MainWindow> m_window;
};

void InspectionWindowTest::init() {
    // Each case begins as a first session: no remembered panel, field, zoom or place.
    settings().clear();
    // Built after the settings are cleared; in the other order the window could already have
    // picked up what the case before it left behind.
    m_window = std::make_unique<MainWindow>();
    // The main window's own save asks for nothing here: a keystroke that reaches it by mistake
    // fails the case at once instead of waiting in a file dialog.
    m_window->setSaveFileChooser([](QWidget*, const QString&) {
        // QFAIL would expand to a bare return, which a lambda returning QString cannot contain, so
        // the failure is recorded through the function and a value is returned separately.
        QTest::qFail("the main window's save was asked for", __FILE__, __LINE__);
        return QString();
    });
    m_window->show();
    // Waits until the window is really on screen, because the cases send it keys and clicks and
    // ask for its geometry.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Ends the session by destroying the main window. Qt Test calls it after each case, and
// openInTheNextSession() calls it earlier by hand; resetting a pointer that is already empty does
// nothing, so the two do not disturb each other.
void InspectionWindowTest::cleanup() {
    m_window.reset();
}

// Fills in diameter 10, pitch 1.5 and the wire, then presses the button that calculates. The
// tolerance class is not typed: 6H is what a fresh main window supplies, as the M10×1.5-6H shown
// in 检验对象 confirms. The expected limits throughout the cases depend on these values.
void InspectionWindowTest::calculate(const QString& wire) {
    typeInto(*m_window, "txta", "10");
    typeInto(*m_window, "txtb", "1.5");
    typeInto(*m_window, "txtd02", wire);
    clickControl(*m_window, "Command1");
}

// Uses the shortcut, which needs an active main window, hence makeActive first. Each step that can
// fail gives null; the null test stands before the wait so that no wait is made on a window that
// did not come up. It works without calculate() too, which the case without a run uses.
InspectionWindow* InspectionWindowTest::open() {
    if (!makeActive(*m_window))
        return nullptr;
    QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
    InspectionWindow* window = m_window->inspectionWindow();
    if (window == nullptr || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

// Unlike init(), this leaves the settings file alone, so the new main window finds what the last
// session stored. The old window is destroyed before the new one is built, in the order in which a
// user would quit and start again. The inspection window of the old session is no longer usable
// afterwards.
InspectionWindow* InspectionWindowTest::openInTheNextSession() {
    cleanup();
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    calculate();
    return open();
}

void InspectionWindowTest::waysIn_data() {
    // The texts are matched in waysIn(): "keys" and "menu" have branches of their own, and what is
    // left presses the button.
    QTest::addColumn<QString>("way");
    QTest::newRow("Ctrl+I") << "keys";
    QTest::newRow("context menu 螺纹塞规检验…") << "menu";
    QTest::newRow("button under 再打印") << "button";
}

void InspectionWindowTest::waysIn() {
    QFETCH(QString, way);
    // Built on first use only.
    QCOMPARE(m_window->inspectionWindow(), nullptr);
    // Called twice, to open the window and to open it again after closing. A QVERIFY failing
    // inside the lambda returns from the lambda only; the checks after the call then end the case.
    const auto openOnce = [&] {
        if (way == "keys") {
            QVERIFY(makeActive(*m_window));
            QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
        } else if (way == "menu") {
            // Queued before the context menu event is sent, because the menu runs an event loop of
            // its own and sendEvent does not return until the menu closes. Acting on the menu
            // after the call would be too late, and the case would wait for ever.
            QTimer::singleShot(0, [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QTEST_ASSERT(menu);
                for (QAction* item : menu->actions()) {
                    if (item->text() == "螺纹塞规检验…") {
                        // The menu is closed before its item is triggered, so the inspection
                        // window does not come up under an open popup. The function returns at
                        // once, without walking on through the actions of a menu that is going
                        // away.
                        menu->close();
                        item->trigger();
                        return;
                    }
                }
                // Without a matching item the menu still has to be closed: that lets sendEvent
                // return, and the case fails on the null window instead of hanging.
                menu->close();
            });
            auto* frame = m_window->findChild<QWidget*>("Frame3(1)");
            // The event carries the same point twice, in the frame's own coordinates and on the
            // screen, where the menu is placed.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 60),
                                    frame->mapToGlobal(QPoint(5, 60)));
            QApplication::sendEvent(frame, &event);
        } else {
            clickControl(*m_window, "cmdInspect");
        }
    };
    openOnce();
    InspectionWindow* window = m_window->inspectionWindow();
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QString("螺纹塞规检验"));
    QVERIFY(window->isWindow());
    // One instance: opening again shows the same window.
    window->close();
    openOnce();
    QCOMPARE(m_window->inspectionWindow(), window);
    QVERIFY(window->isVisible());

    // The button stands in the 命令 frame below the design's buttons and covers none of them.
    auto* button = m_window->findChild<QPushButton*>("cmdInspect");
    QCOMPARE(button->parentWidget()->objectName(), QString("Frame3(1)"));
    // geometry() is given in the parent's coordinates and so is the parent's rect(), so the two
    // can be compared directly; a button that is partly cut off by the frame fails here.
    QVERIFY(button->parentWidget()->rect().contains(button->geometry()));
    for (const char* name : {"Command5", "Command1", "Command2"})
        QVERIFY(!m_window->findChild<QWidget*>(name)->geometry().intersects(button->geometry()));
    QCOMPARE(button->accessibleName(), QString("螺纹塞规检验"));
}

void InspectionWindowTest::withoutARunItAsksForOne() {
    // calculate() is left out on purpose of the case: the window must open without a run and say
    // so in 检验对象.
    InspectionWindow* window = open();
    QVERIFY(window);
    QCOMPARE(valueOf(*window, "检验对象"), QString("请先计算"));
    auto* readings = qobject_cast<QPlainTextEdit*>(byAccessibleName(*window, "通规实测值"));
    QVERIFY(readings->isReadOnly());
    // The keys are sent although the box is read-only, which shows that typing has no effect. The
    // verdict stays blank here, whereas with a run and no readings it says 请输入实测值.
    QTest::keyClicks(readings, "9.04");
    QCOMPARE(readings->toPlainText(), QString());
    QCOMPARE(valueOf(*window, "通规判定"), QString());
    QCOMPARE(valueOf(*window, "通规M值上限"), QString());
    // Copying without a run leaves the clipboard as it was, by the keys and by the button.
    QVERIFY(window->record().designation.isEmpty());
    // A known text is put on the clipboard first, since otherwise an unchanged clipboard could not
    // be told from one that was overwritten. Both ways of copying run before the one comparison,
    // so either of them breaking the rule fails it.
    QApplication::clipboard()->setText(QStringLiteral("copied before"));
    QVERIFY(makeActive(*window));
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    window->findChild<QPushButton*>("copyRecord")->click();
    QCOMPARE(QApplication::clipboard()->text(), QString("copied before"));
}

void InspectionWindowTest::namesEveryBoxForScreenReaders() {
    calculate();
    InspectionWindow* window = open();
    const QStringList names = {"通规测量方式", "止规测量方式",    "通规实测值",
                               "止规实测值",   "通规判定",        "止规判定",
                               "通规中径",     "止规中径",        "通规M值上限",
                               "通规M值下限",  "通规M值磨损极限", "止规M值上限",
                               "止规M值下限",  "止规M值磨损极限", "通规编号",
                               "止规编号",     "检验员",          "日期",
                               "温度",         "测量仪器",        "扩展不确定度",
                               "备注"};
    for (const QString& name : names)
        QVERIFY2(byAccessibleName(*window, name) != nullptr, qPrintable(name));
    for (const char* gauge : {"通规", "止规"}) {
        // Many cases build on this default: they type M values such as 10.3430 without calling
        // measureBy(), while those that type E values near 9.04 choose 中径 first.
        auto* method =
            qobject_cast<QComboBox*>(byAccessibleName(*window, QString(gauge) + "测量方式"));
        QCOMPARE(method->currentText(), QString("三针M值"));
    }
    // Every value shown sits in a read-only box.
    for (const char* name : {"通规判定", "通规中径", "通规M值上限", "止规中径上限", "检验对象"}) {
        auto* box = qobject_cast<QLineEdit*>(byAccessibleName(*window, name));
        QVERIFY2(box && box->isReadOnly(), name);
    }
    QCOMPARE(valueOf(*window, "日期"), QDate::currentDate().toString("yyyy-MM-dd"));
    QCOMPARE(valueOf(*window, "检验对象"), QString("M10×1.5-6H  三针 0.866"));
    // The E limits of M10x1.5-6H.
    QCOMPARE(valueOf(*window, "通规中径上限"), QString("9.0435"));
    // The zones these numbers span: GO is 0.0110 wide, from 9.0325 to 9.0435, with the wear limit
    // 0.0120 below it; NOT GO is 0.0110 wide, from 9.2060 to 9.2170, with the wear limit 0.0060
    // below it. The verdict rows of the other cases place their readings by these limits.
    QCOMPARE(valueOf(*window, "通规中径下限"), QString("9.0325"));
    QCOMPARE(valueOf(*window, "通规中径磨损极限"), QString("9.0205"));
    QCOMPARE(valueOf(*window, "止规中径上限"), QString("9.2170"));
    QCOMPARE(valueOf(*window, "止规中径下限"), QString("9.2060"));
    QCOMPARE(valueOf(*window, "止规中径磨损极限"), QString("9.2000"));
}

void InspectionWindowTest::judgesAsItIsTyped_data() {
    QTest::addColumn<QString>("gauge");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("smallest");
    QTest::addColumn<QString>("largest");
    QTest::addColumn<QColor>("colour"); // invalid: the box's normal text colour
    // As the rows use them: green for a gauge that passes as new, amber for one inside the wear
    // allowance, red for one over the upper limit or past the wear limit. The comparison is exact,
    // so a changed shade in the window has to be changed here as well.
    const QColor green(0, 128, 0);
    const QColor amber(200, 120, 0);
    const QColor red(192, 0, 0);
    // M10x1.5-6H: GO 9.0325 to 9.0435, wear 9.0205; NOT GO 9.2060 to 9.2170, wear 9.2000.
    QTest::newRow("GO by E, new") << "通规"
                                  << "中径"
                                  << "9.0410"
                                  << "新规合格"
                                  << "9.0410"
                                  << "9.0410"
                                  << "9.0410" << green;
    // One step of 0.0001 above the upper limit 9.0435 is enough to fail.
    QTest::newRow("GO by E, oversize") << "通规"
                                       << "中径"
                                       << "9.0436"
                                       << "超上限"
                                       << "9.0436"
                                       << "9.0436"
                                       << "9.0436" << red;
    // 9.0310 is below the new-gauge limit 9.0325 but above the wear limit 9.0205, so the gauge may
    // stay in use.
    QTest::newRow("GO by E, worn usable") << "通规"
                                          << "中径"
                                          << "9.0310"
                                          << "磨损可用"
                                          << "9.0310"
                                          << "9.0310"
                                          << "9.0310" << amber;
    QTest::newRow("GO by E, worn out") << "通规"
                                       << "中径"
                                       << "9.0200"
                                       << "磨损报废"
                                       << "9.0200"
                                       << "9.0200"
                                       << "9.0200" << red;
    // A reading exactly on the wear limit 9.2000 still counts as usable: the limit belongs to the
    // zone.
    QTest::newRow("NOT GO by E, on the wear limit") << "止规"
                                                    << "中径"
                                                    << "9.2000"
                                                    << "磨损可用"
                                                    << "9.2000"
                                                    << "9.2000"
                                                    << "9.2000" << amber;
    // Line breaks and semicolons may be mixed, with blanks around them. The smallest reading
    // stands in the middle and the largest at the end, so taking the first or last reading for an
    // extreme would not pass; the mean of the three is 9.0410.
    QTest::newRow("several, by line and by ;") << "通规"
                                               << "中径"
                                               << "9.0410\n9.0400; 9.0420"
                                               << "新规合格"
                                               << "9.0410"
                                               << "9.0400"
                                               << "9.0420" << green;
    // The mean is 9.21355, shown as 9.2136 and inside the limit 9.2170, yet 9.2171 is over it. The
    // verdict must come from the extreme reading and not from the mean.
    QTest::newRow("several, the worst decides") << "止规"
                                                << "中径"
                                                << "9.2100\n9.2171"
                                                << "超上限"
                                                << "9.2136"
                                                << "9.2100"
                                                << "9.2171" << red;
    QTest::newRow("bad text") << "通规"
                              << "中径"
                              << "9.04x"
                              << "请输入实测值"
                              << ""
                              << ""
                              << "" << QColor();
    // The message counts readings from 1. One unreadable entry blanks the mean and both extremes
    // and withholds the verdict, although the readable one keeps its E in the column beside the
    // readings.
    QTest::newRow("one bad among good") << "通规"
                                        << "中径"
                                        << "9.0410;abc"
                                        << "第 2 个读数：请输入实测值"
                                        << ""
                                        << ""
                                        << "" << QColor();
    // Full-width digits and point, the full-width semicolon as a separator, and a unit after the
    // number are all read: 9.2110 and 9.2120, with mean 9.2115.
    QTest::newRow("as a Chinese keyboard types") << "止规"
                                                 << "中径"
                                                 << "９．２１１０；9.2120mm"
                                                 << "新规合格"
                                                 << "9.2115"
                                                 << "9.2110"
                                                 << "9.2120" << green;
    // A comma is neither a separator nor a decimal point. Split there, the text would give two
    // wrong readings, so it gets a message of its own.
    QTest::newRow("a decimal comma") << "通规"
                                     << "三针M值"
                                     << "10,3430"
                                     << "小数点请用“.”"
                                     << ""
                                     << ""
                                     << "" << QColor();
    // A perfectly good number, but far from the GO limits over this wire, which lie between
    // 10.3213 and 10.3443. It is taken for a mix-up of threads and not for an oversize gauge, so
    // no verdict and no mean appear.
    QTest::newRow("a reading of another thread") << "通规"
                                                 << "三针M值"
                                                 << "22.0500"
                                                 << "读数与 M10×1.5-6H 不符，请检查螺纹或读数"
                                                 << ""
                                                 << ""
                                                 << "" << QColor();
    QTest::newRow("nothing typed") << "通规"
                                   << "三针M值"
                                   << ""
                                   << "请输入实测值"
                                   << ""
                                   << ""
                                   << "" << QColor();
}

// Method first, then readings, since the method decides whether a number is an M value or already
// an E. The boxes are read right after the last key with no event loop in between, so the window
// has to judge while it handles the text change.
void InspectionWindowTest::judgesAsItIsTyped() {
    QFETCH(QString, gauge);
    QFETCH(QString, method);
    QFETCH(QString, readings);
    QFETCH(QString, verdict);
    QFETCH(QString, mean);
    QFETCH(QString, smallest);
    QFETCH(QString, largest);
    QFETCH(QColor, colour);
    calculate();
    InspectionWindow* window = open();
    measureBy(*window, gauge, method);
    typeReadings(*window, gauge, readings);
    // No button: the verdict is there as soon as the text is.
    QCOMPARE(valueOf(*window, gauge + "判定"), verdict);
    // A bad reading among good ones leaves the good ones their E.
    if (verdict.startsWith("第 2 个"))
        QCOMPARE(valueOf(*window, gauge + "各读数中径"), QString("9.0410 → 9.0410"));
    QCOMPARE(valueOf(*window, gauge + "中径"), mean);
    QCOMPARE(valueOf(*window, gauge + "最小中径"), smallest);
    QCOMPARE(valueOf(*window, gauge + "最大中径"), largest);
    // The row with an invalid colour stands for the ordinary text colour, which depends on the
    // platform's palette and so is asked from the window rather than written into the table.
    const QColor normal = window->palette().color(QPalette::Active, QPalette::Text);
    QCOMPARE(textColour(*window, gauge + "判定"), colour.isValid() ? colour : normal);
    // The other gauge is untouched.
    const QString other = gauge == "通规" ? "止规" : "通规";
    QCOMPARE(valueOf(*window, other + "判定"), QString("请输入实测值"));
}

// The limits over the wire, the lead-angle corrected E of M readings, the decision rule of the
// uncertainty typed and the core's refusals, as the core gives them for M10x1.5-6H.
void InspectionWindowTest::showsTheCoresLimitsAndRule_data() {
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("uncertainty");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("readings");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("mLimits"); // GO max, min, wear; NOT GO max, min, wear
    // The order must match the list of box names in the test. Here M lies about 1.3008 above E for
    // GO, 10.3443 against 9.0435, and about 1.3007 for NOT GO, 10.5177 against 9.2170.
    const QStringList limits = {"10.3443", "10.3333", "10.3213", "10.5177", "10.5067", "10.5007"};
    QTest::newRow("M at the sheet's old upper limit is inside") << "0.866"
                                                                << ""
                                                                << "三针M值"
                                                                << "10.3430"
                                                                << "新规合格"
                                                                << "9.0422"
                                                                << "简单判定" << limits;
    // Typing exactly the limit that the window shows must pass: E comes out as 9.0435, on the
    // upper limit. The next row adds 0.0001, which gives 9.0436 and fails, so what is shown and
    // what is judged agree to the last digit.
    QTest::newRow("M on the shown upper limit") << "0.866"
                                                << ""
                                                << "三针M值"
                                                << "10.3443"
                                                << "新规合格"
                                                << "9.0435"
                                                << "简单判定" << limits;
    QTest::newRow("M just above it") << "0.866"
                                     << ""
                                     << "三针M值"
                                     << "10.3444"
                                     << "超上限"
                                     << "9.0436"
                                     << "简单判定" << limits;
    // E itself is inside, but 9.0430 + 0.0010 = 9.0440 passes the upper limit 9.0435, so
    // conformity is not proven. A typed U alone switches the rule from 简单判定 to 保护带判定.
    QTest::newRow("guarded: E + U above the upper limit") << "0.866"
                                                          << "0.0010"
                                                          << "中径"
                                                          << "9.0430"
                                                          << "未能证实合格（接近上限）"
                                                          << "9.0430"
                                                          << "保护带判定 U=0.0010" << limits;
    // The extremes are tested with U added and taken away: 9.0410 + 0.0010 = 9.0420 is below
    // 9.0435, and 9.0400 − 0.0010 = 9.0390 is above the wear limit 9.0205. Blanks around the typed
    // U are ignored, and it is shown with four decimals.
    QTest::newRow("guarded: inside by more than U") << "0.866"
                                                    << " 0.001 "
                                                    << "中径"
                                                    << "9.0410;9.0400"
                                                    << "新规合格"
                                                    << "9.0405"
                                                    << "保护带判定 U=0.0010" << limits;
    // The refusal takes the place of both verdict and rule, while the M limits stay, as they do
    // not depend on the uncertainty.
    QTest::newRow("an uncertainty out of range judges nothing")
        << "0.866"
        << "0.2"
        << "中径"
        << "9.0410"
        << "不确定度应在 0 到 0.1 毫米之间"
        << ""
        << "不确定度应在 0 到 0.1 毫米之间" << limits;
    // The usable wires run from 0.5052 to 1.0104 times the pitch, about 0.758 to 1.516 mm for 1.5;
    // 0.118 is far below. All six M limits are blank, and an M reading gets a reason instead of a
    // verdict.
    QTest::newRow("a wire that cannot measure: no verdict from M")
        << "0.118"
        << ""
        << "三针M值"
        << "10.3400"
        << "三针直径不适合该螺距，不能由M值判定"
        << ""
        << "简单判定" << QStringList{"", "", "", "", "", ""};
    // A pitch diameter entered directly needs no wire, so the same unusable wire does not stop the
    // verdict.
    QTest::newRow("a wire that cannot measure: E is judged")
        << "0.118"
        << ""
        << "中径"
        << "9.0410"
        << "新规合格"
        << "9.0410"
        << "简单判定" << QStringList{"", "", "", "", "", ""};
}

void InspectionWindowTest::showsTheCoresLimitsAndRule() {
    QFETCH(QString, wire);
    QFETCH(QString, uncertainty);
    QFETCH(QString, method);
    QFETCH(QString, readings);
    QFETCH(QString, verdict);
    QFETCH(QString, mean);
    QFETCH(QString, rule);
    QFETCH(QStringList, mLimits);
    calculate(wire);
    InspectionWindow* window = open();
    QVERIFY(window);
    // The uncertainty is in place before the readings, so the verdict compared below already
    // belongs to the rule of the row.
    typeInto(*window, "扩展不确定度", uncertainty);
    measureBy(*window, "通规", method);
    typeReadings(*window, "通规", readings);
    QCOMPARE(valueOf(*window, "通规判定"), verdict);
    QCOMPARE(valueOf(*window, "通规中径"), mean);
    QCOMPARE(valueOf(*window, "判定规则"), rule);
    const QStringList names = {"通规M值上限", "通规M值下限", "通规M值磨损极限",
                               "止规M值上限", "止规M值下限", "止规M值磨损极限"};
    // Names and expected limits are paired by index, six of each; a row's list with fewer entries
    // would be read past its end.
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(valueOf(*window, names[i]), mLimits[i]);
}

void InspectionWindowTest::followsTheMainWindow() {
    calculate();
    InspectionWindow* window = open();
    measureBy(*window, "通规", "中径");
    measureBy(*window, "止规", "中径");
    typeReadings(*window, "通规", "9.0410");
    auto* note = window->findChild<QLabel*>("staleNote");
    QCOMPARE(note->text(), QString());
    // Taken while the result is current, as the reference for the comparisons below, where the
    // same boxes must have changed to the disabled colour.
    const QColor normal = textColour(*window, "通规中径");

    // Changes an input of the main window without calculating. The inspection window still holds
    // the M10 run, so it has to mark it as out of date and not blank it or judge against a size
    // that was not calculated.
    typeInto(*m_window, "txta", "12");
    QCOMPARE(note->text(), QString("（结果不是按当前输入计算的）"));
    // Still the run it names, in grey.
    QCOMPARE(valueOf(*window, "检验对象"), QString("M10×1.5-6H  三针 0.866"));
    QCOMPARE(valueOf(*window, "通规判定"), QString("新规合格"));
    for (const char* name : {"通规中径", "通规判定", "止规中径上限"}) {
        QVERIFY2(textColour(*window, name) != normal, name);
        QCOMPARE(textColour(*window, name),
                 window->palette().color(QPalette::Disabled, QPalette::Text));
    }

    // A new run: the readings stay and are judged against its limits.
    clickControl(*m_window, "Command1");
    QCOMPARE(note->text(), QString());
    QCOMPARE(valueOf(*window, "检验对象"), QString("M12×1.5-6H  三针 0.866"));
    // The reading 9.0410 was kept, but as a pitch diameter it cannot belong to M12×1.5, so the
    // plausibility check answers in place of a verdict and no mean is given.
    QCOMPARE(valueOf(*window, "通规判定"), QString("读数与 M12×1.5-6H 不符，请检查螺纹或读数"));
    QCOMPARE(valueOf(*window, "通规中径"), QString());
    // Clearing the main window takes the run away. The verdict goes blank, as in a window opened
    // without a run, and does not ask for readings.
    clickControl(*m_window, "Command5");
    QCOMPARE(valueOf(*window, "检验对象"), QString("请先计算"));
    QCOMPARE(valueOf(*window, "通规判定"), QString());
}

void InspectionWindowTest::markesTheReadingsInThePicture() {
    calculate();
    InspectionWindow* window = open();
    auto* picture = window->findChild<ZoneDiagramView*>("zoneDiagram");
    QVERIFY(picture->diagram().has_value());
    // QCOMPARE wants both sides of the same type, hence std::size_t{0} and not a plain 0. A run
    // without readings gives one panel, the overview, and no marks.
    QCOMPARE(picture->diagram()->marks.size(), std::size_t{0});
    QCOMPARE(picture->diagram()->panels.size(), std::size_t{1});
    measureBy(*window, "通规", "中径");
    measureBy(*window, "止规", "中径");
    typeReadings(*window, "止规", "9.2110; 9.2120");
    // Each reading in the overview and in the NOT GO plug's own view, with its E.
    const ZoneDiagram& diagram = *picture->diagram();
    QCOMPARE(diagram.panels.size(), std::size_t{2});
    QCOMPARE(diagram.panels[1].id, std::string("NOTGO"));
    // Two readings drawn in two panels make four marks: the overview's pair first, then the pair
    // of the NOT GO view. Indexes 1 and 3 are thus both the second reading.
    QCOMPARE(diagram.marks.size(), std::size_t{4});
    // Marks are placed in micrometres from the basic pitch diameter, 9.0260 for M10×1.5: 9.2120 −
    // 9.0260 = 0.1860 mm, which is 186.
    QCOMPARE(diagram.marks[1].um, 186.0);
    QCOMPARE(diagram.marks[3].pitchDiameter, std::string("9.2120"));
    QVERIFY(!diagram.marks[3].bar);
    // With U each reading of the view gets its bar.
    typeInto(*window, "扩展不确定度", "0.0010");
    // The diagram is fetched again, because typing U makes the window work out a new one. Before
    // that the same mark had no bar.
    QVERIFY(picture->diagram()->marks[3].bar);
    // The gauges' views came up by themselves with the first reading, and the picture is
    // painted, not left blank, in both tabs.
    QCOMPARE(picture->showing(), 1);
    // The loop ends on part 0, so both tabs have been shown. grab() paints the widget into a
    // pixmap at once, without waiting for the screen to update.
    for (int part : {1, 0}) {
        picture->showPart(part);
        const QImage image = picture->grab().toImage();
        QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2) != QColor(Qt::black));
    }
    // Without readings only the overview is left.
    picture->showPart(1);
    // Part 1 was chosen just before, so that finding part 0 afterwards shows the window switched
    // back by itself when the gauge views went away.
    typeReadings(*window, "止规", "");
    QCOMPARE(picture->diagram()->panels.size(), std::size_t{1});
    QCOMPARE(picture->showing(), 0);
}

// Each label of the painted picture, painted alone at twice the picture's size: its ink lies
// inside the box the core gave it, so that, the boxes being apart, no two painted texts touch.
void InspectionWindowTest::paintsEachLabelInsideItsBox() {
    calculate();
    InspectionWindow* window = open();
    measureBy(*window, "通规", "中径");
    measureBy(*window, "止规", "中径");
    // Readings chosen to crowd the labels: the same value twice, one above the upper limit 9.0435
    // and one exactly on the wear limit 9.0205. The NOT GO readings below lie 0.0001 outside
    // either end, 9.2171 and 9.1999.
    typeReadings(*window, "通规", "9.0410\n9.0443\n9.0410\n9.0205");
    typeReadings(*window, "止规", "9.2110; 9.2171; 9.1999");
    typeInto(*window, "扩展不确定度", "0.0012");
    const auto* picture = window->findChild<ZoneDiagramView*>("zoneDiagram");
    QVERIFY(picture->diagram().has_value());
    const ZoneDiagram& diagram = *picture->diagram();
    // The overview and one view for each gauge with readings. Fewer panels would leave the crowded
    // labels out and make the rest of the case prove little.
    QCOMPARE(diagram.panels.size(), std::size_t{3});
    constexpr int kScale = 2;
    std::vector<QRectF> inks;
    for (const Label& label : diagram.labels) {
        // A copy keeps the diagram's width and height, so the label lands where it does in the
        // full picture. Zones, marks and the other labels are removed, which leaves the text as
        // the one source of dark pixels.
        ZoneDiagram alone = diagram;
        alone.panels.clear();
        alone.zones.clear();
        alone.marks.clear();
        alone.labels = {label};
        alone.labels.front().role = LabelRole::Caption; // no leader line
        QImage image(static_cast<int>(diagram.width * kScale),
                     static_cast<int>(diagram.height * kScale), QImage::Format_RGB32);
        // A new QImage holds undefined pixels. Without the fill, leftovers could be counted as
        // ink.
        image.fill(Qt::white);
        QPainter painter(&image);
        paintZoneDiagram(painter, alone, QRectF(0, 0, image.width(), image.height()));
        painter.end();
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            // Valid for Format_RGB32, in which each pixel takes 32 bits laid out as QRgb. The
            // const scan line also avoids a deep copy of the image.
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Grey below 200 counts as ink, so the faintest edge of the smoothing does not
                // widen the rectangle. Uniting with the initially null rectangle simply yields the
                // pixel, so no special first step is needed.
                if (qGray(line[x]) < 200)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        const QString text = QString::fromStdString(label.text);
        // Checked before the position, since a label that was not painted would have no ink to lie
        // outside its box.
        QVERIFY2(!ink.isEmpty(), qPrintable(text));
        // Back from image pixels to the diagram's units, in which the label boxes are given: ink
        // at pixel 84 lies at 42 in the picture.
        const QRectF inPicture(ink.left() / double(kScale), ink.top() / double(kScale),
                               ink.width() / double(kScale), ink.height() / double(kScale));
        const QRectF box(label.left, label.top, label.width, label.height);
        QVERIFY2(box.contains(inPicture),
                 qPrintable(QStringLiteral("%1: ink %2,%3 %4x%5 outside box %6,%7 %8x%9")
                                .arg(text)
                                .arg(inPicture.left())
                                .arg(inPicture.top())
                                .arg(inPicture.width())
                                .arg(inPicture.height())
                                .arg(box.left())
                                .arg(box.top())
                                .arg(box.width())
                                .arg(box.height())));
        // Compares with the labels painted so far, and this one joins the list afterwards, so each
        // pair is tested once and no label is compared with itself.
        for (const QRectF& other : inks)
            QVERIFY2(!other.intersects(inPicture), qPrintable(text));
        inks.push_back(inPicture);
    }
}

void InspectionWindowTest::copiesTheRecord() {
    calculate();
    InspectionWindow* window = open();
    measureBy(*window, "通规", "中径");
    // The two gauges use different methods here: GO is entered as pitch diameter and NOT GO stays
    // on the default M values. The options --go-pitch and --notgo-m below must say the same.
    typeReadings(*window, "通规", "9.0410\n9.0420");
    typeReadings(*window, "止规", "10.5100; 10.5190");
    typeInto(*window, "通规编号", "G001");
    typeInto(*window, "止规编号", "G002");
    typeInto(*window, "扩展不确定度", "0.0005");
    // Emptied first, so that text left from before cannot satisfy the checks if the shortcut does
    // nothing.
    QApplication::clipboard()->clear();
    QVERIFY(makeActive(*window));
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QString text = data->text();
    for (const char* part : {"螺纹塞规检验记录", "M10×1.5-6H", "通规编号：G001", "止规编号：G002",
                             "扩展不确定度 U：0.0005 mm"})
        QVERIFY2(text.contains(QString(part)), qPrintable(QString(part) + " in\n" + text));
    // The judgement is the block thread-sheet prints after the same run's text sheet.
    const QString sheet =
        programOutput(THREAD_SHEET, {"--diameter", "10", "--pitch", "1.5", "--wire", "0.866",
                                     "--go-pitch", "9.0410;9.0420", "--notgo-m", "10.5100;10.5190",
                                     "--uncertainty", "0.0005", "--format", "text"});
    // The newlines around the heading make sure that a line of its own is found and not the same
    // words inside another line.
    const qsizetype block = sheet.indexOf("\n螺纹规检验\n");
    QVERIFY2(block >= 0, qPrintable(sheet));
    QString judgement = sheet.mid(block);
    // The text sheet ends with the warnings of the run, which the record gives among its rows.
    judgement = judgement.left(judgement.indexOf("\n注意："));
    // Cutting at the newline before 注意： drops that newline, so it is added again. When the sheet
    // has no warning, indexOf gives -1 and left(-1) returns the whole block, which needs no cut.
    QVERIFY2(text.endsWith(judgement.endsWith('\n') ? judgement : judgement + '\n'),
             qPrintable("expected the end\n" + judgement + "\nin\n" + text));
    // The clipboard carries the record in two forms, plain text and HTML with a table, so that a
    // program pasting it can take the richer one.
    QVERIFY(data->html().contains("<table>"));
    QVERIFY(data->html().contains("<td>G001</td>"));
}

void InspectionWindowTest::savesTheRecordAsPdf_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QStringList>("alsoOnThePage");
    QTest::newRow("Ctrl+S") << "keys"
                            << "0.866" << QStringList{"0.866 mm"};
    // A wire that cannot measure: its warning stands on the page as text.
    QTest::newRow("button 另存为 PDF…, a wire that cannot measure")
        << "button"
        << "0.118"
        << QStringList{"0.118 mm", "三针直径应在螺距的 0.5052 到 1.0104 倍之间，三针M值不可用"};
}

void InspectionWindowTest::savesTheRecordAsPdf() {
    QFETCH(QString, way);
    QFETCH(QString, wire);
    QFETCH(QStringList, alsoOnThePage);
    calculate(wire);
    InspectionWindow* window = open();
    QVERIFY(window);
    measureBy(*window, "通规", "中径");
    measureBy(*window, "止规", "中径");
    typeReadings(*window, "通规", "9.0410\n9.0420");
    // 9.2190 is over 9.2170 even after taking off U, 9.2185, while the larger GO reading with U
    // added, 9.0425, stays below 9.0435. The page therefore has to show both 新规合格 and 超上限.
    typeReadings(*window, "止规", "9.2190");
    typeInto(*window, "通规编号", "G001");
    typeInto(*window, "止规编号", "G002");
    typeInto(*window, "检验员", "Wang");
    typeInto(*window, "温度", "20.5");
    typeInto(*window, "测量仪器", "ULM-600");
    typeInto(*window, "扩展不确定度", "0.0005");
    typeInto(*window, "备注", "second check");

    QTemporaryDir folder;
    QString suggested;
    const QString path = folder.filePath("record.pdf");
    // Stands in for the file dialog: it notes the name proposed and answers with a path in a
    // temporary folder that disappears with the case.
    window->setSaveFileChooser([&](QWidget*, const QString& proposal) {
        suggested = proposal;
        return path;
    });
    if (way == "keys") {
        QVERIFY(makeActive(*window));
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    } else {
        window->findChild<QPushButton*>("saveRecordPdf")->click();
    }
    // The proposed name is made of the thread, the judged gauges and their numbers, with a plain x
    // in place of ×.
    QCOMPARE(QFileInfo(suggested).fileName(), QString("M10x1.5-6H-通规-止规-G001-G002.pdf"));
    QVERIFY(QFileInfo::exists(path));

    // One A4 page.
    const QString info = programOutput("pdfinfo", {path});
    QVERIFY2(info.contains(QRegularExpression("Pages: +1\\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Page size: +[\\d.]+ x [\\d.]+ pts \\(A4\\)")),
             qPrintable(info));
    // Vector text in the window's own font, embedded, and no picture of the page.
    const QString fonts = programOutput("pdffonts", {path});
    // The columns matched are embedded, subset and Unicode map. The last must be yes as well,
    // since without the map the page would look right but its text could not be searched or
    // copied.
    QVERIFY2(fonts.contains(QRegularExpression("ThreadCalc\\S* .* yes +(yes|no) +yes ")),
             qPrintable(fonts));
    // The listing begins with two heading lines, so more than two line ends mean that at least one
    // image is on the page.
    QVERIFY2(programOutput("pdfimages", {"-list", path}).count('\n') <= 2,
             "the page holds an image");

    const QString text = programOutput("pdftotext", {"-layout", path, "-"});
    QStringList parts = {"螺纹塞规检验记录", "M10×1.5-6H", "9.0410", "9.0420", "9.2190", "新规合格",
                         "超上限", "保护带判定 U=0.0005", "G001", "G002", "Wang", "20.5 °C",
                         "ULM-600", "0.0005 mm", QDate::currentDate().toString("yyyy-MM-dd"),
                         "second check", "检验员签字", "审核", "公差带图",
                         // The E limits of both gauges.
                         "9.0435", "9.0325", "9.0205", "9.2170", "9.2060", "9.2000"};
    parts += alsoOnThePage;
    for (const QString& part : parts) {
        QVERIFY2(text.contains(part), qPrintable(part + " in\n" + text));
    }
    // Text extraction finds words even when they are printed on top of one another, so their
    // positions are checked separately.
    const QStringList overlaps = overlappingWords(path);
    QVERIFY2(overlaps.isEmpty(), qPrintable("text over text: " + overlaps.join(", ")));
}

// The dialog opens in the documents folder, then in the folder last chosen; a gauge number of
// any length gives a name the file system takes.
void InspectionWindowTest::suggestsANameInTheFolderLastUsed() {
    calculate();
    InspectionWindow* window = open();
    QVERIFY(window);
    // One reading is enough to make 通规 the judged gauge, which is why the proposed name below
    // contains it and not 止规.
    typeReadings(*window, "通规", "10.3400");
    // Typed keys are ASCII only in QTest; the text is set as an input method would.
    qobject_cast<QLineEdit*>(byAccessibleName(*window, "通规编号"))->setText(QString(300, u'编'));
    QStringList suggested;
    QTemporaryDir folder;
    window->setSaveFileChooser([&](QWidget*, const QString& proposal) {
        suggested << proposal;
        return folder.filePath("first.pdf");
    });
    // Saved twice on purpose of the comparison: the first proposal shows the starting folder, and
    // the path answered to it decides the folder of the second.
    window->savePdfAction()->trigger();
    window->savePdfAction()->trigger();
    QCOMPARE(suggested.size(), 2);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder is the fallback on a system that has no documents folder.
    QCOMPARE(QFileInfo(suggested[0]).absolutePath(),
             QDir(documents.isEmpty() ? QDir::homePath() : documents).absolutePath());
    QCOMPARE(QFileInfo(suggested[1]).absolutePath(), QDir(folder.path()).absolutePath());
    const QString name = QFileInfo(suggested[0]).fileName();
    QVERIFY2(name.startsWith("M10x1.5-6H-通规-编") && name.endsWith("编.pdf"), qPrintable(name));
    // File systems commonly limit a name to 255 bytes, and 300 characters of 3 bytes each take
    // 900. The lower bound shows that the name is shortened no more than needed: 18 bytes before
    // the number, 59 characters of 3 bytes and 4 for .pdf make 199, with no character cut in half.
    QVERIFY2(name.toUtf8().size() <= 200 && name.toUtf8().size() > 190,
             qPrintable(QString::number(name.toUtf8().size())));
}

void InspectionWindowTest::aRecordThatCannotBeSavedSaysWhy() {
    calculate();
    InspectionWindow* window = open();
    // Folders cannot be created under /proc even by root, so the save fails whoever runs the test.
    const QString path = "/proc/no-such-folder/record.pdf";
    window->setSaveFileChooser([&](QWidget*, const QString&) { return path; });
    // Set up before the save is triggered, so that the message raised during that call is caught.
    MessageBoxWatcher watcher;
    window->savePdfAction()->trigger();
    QCOMPARE(watcher.boxes().size(), 1);
    QCOMPARE(watcher.boxes()[0].text, "保存失败：" + path + "：目录不存在");
    QCOMPARE(watcher.boxes()[0].title, QString("螺纹塞规检验"));
}

// Before the record is saved, the certificate of each judged gauge is a draft: no number, and the
// draft mark on each of its pages; without the lab's identity it is titled as a record.
void InspectionWindowTest::savesADraftCertificateOfEachJudgedGauge() {
    calculate();
    InspectionWindow* window = open();
    QVERIFY(window);
    typeReadings(*window, "通规", "10.3430\n10.3425");
    typeReadings(*window, "止规", "9.2100");
    lineEdit(*window, "通规编号")->setText("G001");
    lineEdit(*window, "止规编号")->setText("G002");
    lineEdit(*window, "检验员")->setText("张三");
    lineEdit(*window, "温度")->setText("20.5");
    QTemporaryDir folder;
    // A register without a lab's identity: none at all.
    qputenv("THREAD_CALC_REGISTER", folder.filePath("none.sqlite").toUtf8());
    // The lab's identity is asked from the register through a separate program, so both its path
    // and the register's location have to be set for this case.
    RegisterCall::setProgram(THREAD_SHEET_REGISTER);
    // Environment and program path belong to the whole process. The guard puts them back even when
    // a QVERIFY leaves the function early; otherwise later cases would go on with a register in a
    // deleted folder.
    const auto restore = qScopeGuard([] {
        qunsetenv("THREAD_CALC_REGISTER");
        RegisterCall::setProgram({});
    });
    QString suggested;
    const QString path = folder.filePath("certificate.pdf");
    window->setSaveFileChooser([&](QWidget*, const QString& proposal) {
        suggested = proposal;
        return path;
    });
    MessageBoxWatcher watcher;
    window->saveCertificatePdfAction()->trigger();
    // After the register was asked for the lab's identity, which it cannot give.
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 15000));
    QCOMPARE(watcher.boxes().size(), 0);
    QCOMPARE(QFileInfo(suggested).fileName(), QString("草稿-M10x1.5-6H-通规-G001.pdf"));
    // pdftotext ends each page with a form feed, so splitting there gives the pages, and the empty
    // piece after the last one is skipped.
    const QStringList pages =
        programOutput("pdftotext", {"-raw", path, "-"}).split('\f', Qt::SkipEmptyParts);
    QStringList certificates;
    for (QString page : pages) {
        // Extraction may put blanks between characters wherever the layout has gaps. All white
        // space is removed, so the expected texts must be written without blanks too, as in
        // 温度：20.5°C.
        page.remove(QRegularExpression("\\s"));
        if (page.isEmpty())
            continue;
        QVERIFY2(page.startsWith("草稿—未保存到台账"), qPrintable(page));
        QVERIFY2(!page.contains("证书编号："), qPrintable(page));
        // The draft mark is demanded of each page that has text, but only pages with the title are
        // collected as certificates.
        if (page.contains("螺纹塞规检验记录"))
            certificates << page;
    }
    // One certificate for each gauge, GO first. Each counts its own pages, hence 第1页共1页 on both
    // although they share one file.
    QCOMPARE(certificates.size(), 2);
    QVERIFY2(certificates[0].contains("量规种类：通规") && certificates[0].contains("10.3425") &&
                 certificates[0].contains("量规编号：G001"),
             qPrintable(certificates[0]));
    QVERIFY2(certificates[1].contains("量规种类：止规") && certificates[1].contains("9.2100") &&
                 certificates[1].contains("量规编号：G002"),
             qPrintable(certificates[1]));
    for (const QString& c : certificates) {
        for (const char* part : {"校准员：张三", "温度：20.5°C", "批准人：未批准", "第1页共1页"})
            QVERIFY2(c.contains(part), qPrintable(QString(part) + " in\n" + c));
    }

    // A field the register would refuse stops the certificate as it stops the record.
    lineEdit(*window, "温度")->setText("abc");
    // The file from the first save must go, otherwise its existence would say nothing about the
    // refused one. The check follows without waiting, as the field is refused before the register
    // is asked.
    QFile::remove(path);
    window->saveCertificatePdfAction()->trigger();
    QCOMPARE(watcher.boxes().size(), 1);
    QVERIFY2(watcher.boxes()[0].text.startsWith("温度："), qPrintable(watcher.boxes()[0].text));
    QVERIFY(!QFileInfo::exists(path));

    // With the lab's identity in the register, the draft is a certificate's, still without a
    // number.
    QTemporaryDir registerFolder;
    const QString registerPath = registerFolder.filePath("gauges.sqlite");
    QProcess sheet;
    sheet.start(THREAD_SHEET, {"register", "--register", registerPath, "lab", "set", "--name",
                               "精密计量实验室", "--address", "计量路 8 号", "--prefix", "TC"});
    // The register must be complete on disk before the window asks it, so the program is waited
    // for and its exit code checked.
    QVERIFY(sheet.waitForFinished(30000) && sheet.exitCode() == 0);
    qputenv("THREAD_CALC_REGISTER", registerPath.toUtf8());
    lineEdit(*window, "温度")->setText("20.5");
    window->saveCertificatePdfAction()->trigger();
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 15000));
    // The watcher keeps counting through the whole case: still 1 means that the box about the
    // temperature was the last.
    QCOMPARE(watcher.boxes().size(), 1);
    QString text = programOutput("pdftotext", {"-raw", path, "-"});
    text.remove(QRegularExpression("\\s"));
    QVERIFY2(text.startsWith("草稿—未保存到台账"), qPrintable(text));
    // The title is what the lab's identity changes: 校准证书 now, where it was 检验记录 before. Draft mark
    // and absent number stay the same.
    QVERIFY2(text.contains("螺纹塞规校准证书") && text.contains("名称：精密计量实验室") &&
                 !text.contains("证书编号："),
             qPrintable(text));
}

// What was typed comes back from the PDF character by character, in the Song face on screen and on
// paper: characters whose glyph the face shares with a Kangxi radical or a radical of the
// supplement, the radicals themselves, a compatibility ideograph, and a note long enough to wrap
// over two pages.
void InspectionWindowTest::typedTextReadsBackAsTyped_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("pages");
    QTest::newRow("ideographs that share a glyph with a radical")
        << "检验员" << QString("测力至长门见立龙飞马鸟黄") << 1;
    // These look like the characters of the row above but are different code points, from the
    // radical blocks. A PDF that maps a glyph back to one fixed character would return the wrong
    // one in one of the two rows.
    QTest::newRow("the radicals themselves")
        << "测量仪器" << QString("⼒⾄⻓⻔⻅⽴⻰⻜⻢⻦⻩") << 1;
    // An ordinary ideograph, a compatibility ideograph and a Kangxi radical side by side, which a
    // font may draw with one and the same glyph. Each has to come back as itself.
    QTest::newRow("one glyph, three characters") << "备注" << QString("力\uF98A⼒") << 1;
    QString note;
    const QString pattern("测力长门见ULM600黄马⻩鸟龙飞立至，");
    // Repeats the pattern past 2,000 and then cuts, so the length is exact. The mix of ideographs,
    // a radical, Latin letters and digits carries the lookalikes across line and page breaks.
    while (note.size() < 2000)
        note += pattern;
    note.truncate(2000);
    QTest::newRow("a note of 2,000 characters") << "备注" << note << 2;
    // Digits offer no natural place to break. The number must be wrapped inside its column,
    // neither cut off nor printed over the next one.
    QTest::newRow("a reading longer than its column")
        << "通规实测值" << QString("10.34000000000000000000000000000001") << 1;
}

void InspectionWindowTest::typedTextReadsBackAsTyped() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(int, pages);
    calculate();
    InspectionWindow* window = open();
    QVERIFY(window);
    typeReadings(*window, "通规", "10.3400");
    // Typed keys are ASCII only in QTest; the text is set as an input method would.
    QWidget* box = byAccessibleName(*window, field);
    // The type of the box found decides how the text is set, so one test serves the readings and
    // the one-line fields. In the row for 通规实测值 the text replaces the reading typed above.
    if (auto* lines = qobject_cast<QPlainTextEdit*>(box))
        lines->setPlainText(typed);
    else
        lineEdit(*window, field)->setText(typed);
    // Shows that the box itself neither shortened nor normalised the text, so a difference found
    // later comes from drawing or from the PDF.
    QCOMPARE(valueOf(*window, field), typed);

    // On screen: every character drawn, in Song faces only.
    QTextLayout layout(typed, box->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // Laying the text out with the box's font splits it into runs by the face that really supplies
    // the glyphs, which shows where a substitute font stepped in.
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        QVERIFY2(family.startsWith("ThreadCalc Song") || family.contains("Serif CJK"),
                 qPrintable(family));
        // Glyph 0 is what a font uses for a character it does not have, usually drawn as an empty
        // box.
        for (quint32 glyph : run.glyphIndexes())
            QVERIFY2(glyph != 0, qPrintable(family + " draws a character as a box"));
    }

    QTemporaryDir folder;
    const QString path = folder.filePath("record.pdf");
    window->setSaveFileChooser([&](QWidget*, const QString&) { return path; });
    window->savePdfAction()->trigger();
    const QString info = programOutput("pdfinfo", {path});
    QVERIFY2(info.contains(QRegularExpression(QString("Pages: +%1\\n").arg(pages))),
             qPrintable(info));
    // Every page says which it is; without those lines and the blanks where lines wrap, the
    // text holds what was typed, whole.
    const QStringList pageTexts =
        programOutput("pdftotext", {"-raw", path, "-"}).split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), pages);
    QString joined;
    for (int i = 0; i < pages; ++i) {
        QString page = pageTexts[i];
        const QString footer = QString("第 %1 页 共 %2 页").arg(i + 1).arg(pages);
        QVERIFY2(page.contains(footer), qPrintable(footer + " in\n" + page));
        // The footer is taken out before the pages are joined; left in, it would stand in the
        // middle of the long note and break the search for it as one piece.
        joined += page.remove(footer);
    }
    joined.remove(QRegularExpression("\\s"));
    QVERIFY2(joined.contains(typed), qPrintable(typed + " in\n" + joined));

    // Embedded Song faces only, no sans face standing in for typed characters.
    const QString fonts = programOutput("pdffonts", {path});
    QVERIFY2(!fonts.contains("Sans"), qPrintable(fonts));
    const QStringList overlaps = overlappingWords(path);
    QVERIFY2(overlaps.isEmpty(), qPrintable("text over text: " + overlaps.join(", ")));
    // Wrapped lines stay inside the page's margins of 28 points on A4 (595 points wide).
    for (const PdfWord& word : pdfWords(path))
        QVERIFY2(word.box.left() >= 27 && word.box.right() <= 595 - 27,
                 qPrintable(QString("%1 at %2 to %3")
                                .arg(word.text)
                                .arg(word.box.left())
                                .arg(word.box.right())));
}

// A field the register would refuse stops print, save as PDF and 保存到台账 before anything is
// made, with the register's words; the bounds themselves are taken.
void InspectionWindowTest::refusesABadFieldBeforeItPrintsOrSaves_data() {
    // An empty message marks a value that must be accepted; the test then expects the file and no
    // box. The others must stop with exactly the text given.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("temperature not a number") << "温度"
                                              << "abc"
                                              << "温度：温度应为数字，单位 °C";
    QTest::newRow("temperature above 50") << "温度"
                                          << "50.1"
                                          << "温度：温度应在 -10 到 50 °C 之间";
    QTest::newRow("temperature below -10") << "温度"
                                           << "-10.5"
                                           << "温度：温度应在 -10 到 50 °C 之间";
    QTest::newRow("date with slashes") << "日期"
                                       << "2027/1/2"
                                       << "日期：日期应为 YYYY-MM-DD，例如 2026-12-24";
    // Correct in form but not a day of the calendar, so it gets another message than the date with
    // slashes.
    QTest::newRow("no such day") << "日期"
                                 << "2026-02-30"
                                 << "日期：2026-02-30 不是有效日期";
    // Worked out from today, since a fixed date would stop being in the future.
    QTest::newRow("date tomorrow")
        << "日期" << QDate::currentDate().addDays(1).toString("yyyy-MM-dd")
        << "日期：日期不能晚于今天";
    QTest::newRow("no date") << "日期"
                             << ""
                             << "日期：日期应为 YYYY-MM-DD，例如 2026-12-24";
    QTest::newRow("temperature -10") << "温度"
                                     << "-10"
                                     << "";
    // The upper bound belongs to the allowed range, and blanks around the number do not matter.
    QTest::newRow("temperature 50") << "温度"
                                    << " 50 "
                                    << "";
    QTest::newRow("no temperature") << "温度"
                                    << ""
                                    << "";
    QTest::newRow("humidity not a number") << "相对湿度"
                                           << "潮"
                                           << "相对湿度：相对湿度应为 0 到 100 之间的数字，单位 %";
    QTest::newRow("humidity above 100") << "相对湿度"
                                        << "100.5"
                                        << "相对湿度：相对湿度应为 0 到 100 之间的数字，单位 %";
    QTest::newRow("humidity below 0") << "相对湿度"
                                      << "-1"
                                      << "相对湿度：相对湿度应为 0 到 100 之间的数字，单位 %";
    QTest::newRow("humidity 0") << "相对湿度"
                                << "0"
                                << "";
    // Full-width digits are read as the number 100 and accepted, and 100 itself is still allowed.
    QTest::newRow("humidity 100 in full-width digits") << "相对湿度"
                                                       << "１００"
                                                       << "";
}

void InspectionWindowTest::refusesABadFieldBeforeItPrintsOrSaves() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    calculate();
    InspectionWindow* window = open();
    QVERIFY(window);
    typeReadings(*window, "通规", "10.3400");
    lineEdit(*window, "通规编号")->setText("G001");
    lineEdit(*window, field)->setText(typed);

    QTemporaryDir folder;
    const QString path = folder.filePath("record.pdf");
    // Counts the calls of the file chooser. Zero at the end shows that the field is refused before
    // the user is asked for a file name.
    int asked = 0;
    window->setSaveFileChooser([&](QWidget*, const QString&) {
        ++asked;
        return path;
    });
    MessageBoxWatcher watcher;
    window->savePdfAction()->trigger();
    // For accepted values one successful save is the proof, and the case ends here without
    // printing or writing to a register.
    if (message.isEmpty()) {
        QCOMPARE(watcher.boxes().size(), 0);
        QVERIFY(QFileInfo::exists(path));
        return;
    }
    // Save, print and register in this order; the boxes below are compared by position. The
    // register's refusal carries an introduction of its own before the same words.
    window->printAction()->trigger();
    QVERIFY(!window->saveToRegister());
    QCOMPARE(asked, 0);
    QVERIFY(!QFileInfo::exists(path));
    // No save may be left under way after a refusal.
    QVERIFY(!window->isSavingToRegister());
    QCOMPARE(watcher.boxes().size(), 3);
    QCOMPARE(watcher.boxes()[0].text, message);
    QCOMPARE(watcher.boxes()[1].text, message);
    QCOMPARE(watcher.boxes()[2].text, "没有保存到台账：" + message);
    // Nothing typed was changed.
    QCOMPARE(lineEdit(*window, field)->text(), typed);
}

void InspectionWindowTest::panelRefusesWhatTheCoreRefuses_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("instrument U of 0") << "仪器 U (mm)"
                                       << "0"
                                       << "仪器 U (mm) 应大于 0 且不超过 0.1 毫米";
    QTest::newRow("coverage factor no number") << "仪器 k"
                                               << "abc"
                                               << "仪器 k 应在 1 到 10 之间";
    QTest::newRow("force beyond 50 N") << "测量力 (N)"
                                       << "60"
                                       << "测量力 (N) 应大于 0 且不超过 50 N";
    // 螺距 u alone would be an evaluation without its main contribution, so it is refused until the
    // instrument's U is given as well.
    QTest::newRow("budget input without instrument U")
        << "螺距 u (mm)"
        << "0.001"
        << "螺距 u (mm) 属于不确定度评定，需同时给出 仪器 U (mm)";
    // A guard band is as wide as U, so without one the rule cannot be applied. The message names
    // both places where U can come from.
    QTest::newRow("guard without any U")
        << "判定方式"
        << "保护带判定"
        << "保护带判定需要不确定度：请给出 仪器 U (mm) 或 扩展不确定度 U";
    QTest::newRow("zero-force wires without force") << "三针检定方式"
                                                    << "零测力检定"
                                                    << "零测力三针需要测量力 测量力 (N)";
    // The wire calculated with is 0.866; 0.8771 − 0.866 = 0.0111 is just over the 0.01 allowed.
    QTest::newRow("certified wire 0.0111 off the wire")
        << "三针检定直径 (mm)"
        << "0.8771"
        << "三针检定直径 (mm) 与三针直径相差应不超过 0.01 毫米";
    // As a Chinese keyboard types them: the comma is named, and only a length takes a unit.
    QTest::newRow("decimal comma") << "仪器 U (mm)"
                                   << "0,0006"
                                   << "仪器 U (mm)：小数点请用“.”";
    QTest::newRow("full-width decimal comma") << "塞规温度 (°C)"
                                              << "２０，５"
                                              << "塞规温度 (°C)：小数点请用“.”";
    // The unit mm is taken off for lengths. After a force it makes the text unreadable, and the
    // answer is the one for a value out of range.
    QTest::newRow("a force in millimetres") << "测量力 (N)"
                                            << "2.5mm"
                                            << "测量力 (N) 应大于 0 且不超过 50 N";
    // Shows that full-width text is turned into a number before the range is checked: 0.2 is read
    // and then found to be above 0.1.
    QTest::newRow("full-width, still out of range") << "仪器 U (mm)"
                                                    << "０．２"
                                                    << "仪器 U (mm) 应大于 0 且不超过 0.1 毫米";
}

// A refused input takes every verdict away and says why, naming the input by its caption, and
// keeps the readings; undone, the verdicts come back.
void InspectionWindowTest::panelRefusesWhatTheCoreRefuses() {
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, message);
    calculate();
    InspectionWindow* window = open();
    typeReadings(*window, "通规", "10.3430");
    typeReadings(*window, "止规", "10.5100");
    expandUncertaintyPanel(*window);
    setInPanel(*window, input, text);
    // The panel serves both gauges, so a refused input must silence both and not only the one
    // being measured.
    for (const char* gauge : {"通规", "止规"}) {
        QCOMPARE(valueOf(*window, QString(gauge) + "判定"), message);
        QCOMPARE(valueOf(*window, QString(gauge) + "各读数中径"), QString());
    }
    QCOMPARE(valueOf(*window, "判定规则"), message);
    QCOMPARE(valueOf(*window, "通规实测值").trimmed(), QString("10.3430"));

    // Undoing depends on the kind of input: item 0 is the default of a list, a box is emptied.
    // With no U left anywhere the rule returns to 简单判定.
    auto* list = qobject_cast<QComboBox*>(byAccessibleName(*window, input));
    if (list)
        list->setCurrentIndex(0);
    else
        typeInto(*window, input, "");
    QCOMPARE(valueOf(*window, "通规判定"), QString("新规合格"));
    QCOMPARE(valueOf(*window, "判定规则"), QString("简单判定"));
}

// Worked example 1: three readings over a certified wire with every line of the budget given.
void InspectionWindowTest::showsTheBudgetOfTheWorkedExample() {
    calculate();
    InspectionWindow* window = open();
    typeReadings(*window, "通规", "10.3430\n10.3425\n10.3428");
    typeReadings(*window, "止规", "10.5100");
    expandUncertaintyPanel(*window);
    // The three readings and these inputs give each row of the budget below a figure that can be
    // worked out by hand; 测量力 is left out, which is why 接触变形 and A2 are zero.
    const std::pair<const char*, const char*> inputs[] = {
        {"三针检定直径 (mm)", "0.8661"}, {"三针 U (mm, k=2)", "0.0005"}, {"仪器 U (mm)", "0.0006"},
        {"分辨力 (mm)", "0.0001"},       {"螺距 u (mm)", "0.002"},       {"牙型半角 u (′)", "5"},
        {"塞规温度 (°C)", "20.5"},       {"温度差 u (K)", "0.3"}};
    for (const auto& [input, text] : inputs)
        setInPanel(*window, input, text);

    // Standard uncertainties in µm with their degrees of freedom. Instrument: 0.6 / 2 = 0.3.
    // Wires: 0.5 / 2 = 0.25, times 3 wires = 0.75. Pitch: 2 × 0.8660 = 1.7321. Resolution: 0.1 /
    // (2√3) = 0.0289. Repeatability has 3 − 1 = 2 degrees of freedom; the others are taken as
    // exactly known, shown by ∞.
    const std::pair<const char*, const char*> shown[] = {
        {"测量仪器", "0.3000 ∞"},
        {"分辨力", "0.0289 ∞"},
        {"重复性", "0.1454 2"},
        {"三针直径", "0.7500 ∞"},
        {"螺距", "1.7321 ∞"},
        {"牙型半角", "0.0004 ∞"},
        {"温度差", "0.0312 ∞"},
        {"线膨胀系数", "0.0045 ∞"},
        {"接触变形", "0.0000 ∞"},
        {"合成标准不确定度 u_c/µm", "1.9171"},
        {"包含因子 k", "2.00"},
        {"扩展不确定度 U/mm", "0.0039"},
        {"三针检定直径/mm", "0.8661"},
        {"M值上限/下限/磨损极限", "10.3446 / 10.3336 / 10.3216"},
        {"导程角修正/µm", "1.8114"},
        {"测力修正 A2/µm", "0.0000"},
        {"E+U（对上限）", "9.0458 上限 9.0435"},
        {"E−U（对磨损极限）", "9.0375 磨损极限 9.0205"}};
    // The root of the summed squares is 1.9171 µm; times k = 2 it is 3.834 µm, shown rounded up as
    // 0.0039 mm. The comparison uses the extreme readings and not the mean: the largest E 9.0419 +
    // 0.0039 = 9.0458, the smallest 9.0414 − 0.0039 = 9.0375.
    for (const auto& [row, text] : shown)
        QCOMPARE(budgetCell(*window, row), QString(text));
    QCOMPARE(valueOf(*window, "通规中径"), QString("9.0417"));
    // 9.0458 is above the upper limit 9.0435, so the gauge is not proven good although its mean
    // 9.0417 is inside.
    QCOMPARE(valueOf(*window, "通规判定"), QString("未能证实合格（接近上限）"));
    QCOMPARE(valueOf(*window, "判定规则"), QString("保护带判定 U=0.0039"));
    // The M limits are those over the certified wire.
    QCOMPARE(valueOf(*window, "通规M值上限"), QString("10.3446"));

    // The copied record ends with the judgement and the evaluation as thread-sheet prints them.
    QApplication::clipboard()->clear();
    QVERIFY(makeActive(*window));
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    const QString sheet = programOutput(
        THREAD_SHEET, {"--diameter",      "10",      "--pitch",         "1.5",
                       "--wire",          "0.866",   "--go-m",          "10.3430;10.3425;10.3428",
                       "--notgo-m",       "10.5100", "--wire-diameter", "0.8661",
                       "--wire-u",        "0.0005",  "--instrument-u",  "0.0006",
                       "--resolution",    "0.0001",  "--pitch-u",       "0.002",
                       "--half-angle-u",  "5",       "--temperature",   "20.5",
                       "--temperature-u", "0.3",     "--format",        "text"});
    // Here the block runs to the end of the sheet and is compared whole, evaluation included. The
    // second heading is checked too, so that a sheet without a budget cannot pass for the expected
    // text.
    const qsizetype block = sheet.indexOf("\n螺纹规检验\n");
    QVERIFY2(block >= 0 && sheet.contains("\n不确定度评定\n"), qPrintable(sheet));
    QVERIFY2(data->text().endsWith(sheet.mid(block)),
             qPrintable("expected the end\n" + sheet.mid(block) + "\nin\n" + data->text()));
    // The record's page and its HTML list the budget under the gauge.
    const QString html = data->html();
    // The record sets two blanks between value and degrees of freedom; the single blank elsewhere
    // in this case comes from budgetCell(), which joins two cells of the table.
    for (const char* part : {"通规（不确定度评定）", "<td>0.7500  ∞</td>", "<td>0.0039</td>"})
        QVERIFY2(html.contains(QString(part)), qPrintable(QString(part) + " in\n" + html));
}

// The panel's number boxes read what a Chinese input method types, as the readings do: full-width
// digits, point and sign, the ideographic blank, and a length's unit. The same budget comes out
// as from plain ASCII.
void InspectionWindowTest::panelReadsWhatAChineseKeyboardTypes_data() {
    QTest::addColumn<QStringList>("typed");
    // The eight values stand in the order of the list of inputs in the test below. The three rows
    // mean the same numbers, so one set of expected results serves them all.
    QTest::newRow("plain ASCII") << QStringList{"0.8661", "0.0005", "0.0006", "0.0001",
                                                "0.002",  "5",      "20.5",   "0.3"};
    QTest::newRow("full-width") << QStringList{"０．８６６１", "０．０００５", "０．０００６",
                                               "０．０００１", "＋０．００２", "５",
                                               "２０．５",     "０．３"};
    // Blanks of both widths, before or after the number, and the unit written as mm or 毫米. The
    // inputs without a length get blanks only.
    QTest::newRow("blanks and units")
        << QStringList{"0.8661mm",   "0.0005 mm", "0.0006毫米", "\u30000.0001\u3000",
                       "0.002 毫米", " 5 ",       "\u300020.5", "0.3\u3000"};
}

void InspectionWindowTest::panelReadsWhatAChineseKeyboardTypes() {
    QFETCH(QStringList, typed);
    calculate();
    InspectionWindow* window = open();
    typeReadings(*window, "通规", "10.3430\n10.3425\n10.3428");
    typeReadings(*window, "止规", "10.5100");
    expandUncertaintyPanel(*window);
    const QStringList inputs{"三针检定直径 (mm)", "三针 U (mm, k=2)", "仪器 U (mm)",
                             "分辨力 (mm)",       "螺距 u (mm)",      "牙型半角 u (′)",
                             "塞规温度 (°C)",     "温度差 u (K)"};
    // A row of another length would leave inputs empty or be read past its end, so this is settled
    // before the loop.
    QCOMPARE(typed.size(), inputs.size());
    for (qsizetype i = 0; i < inputs.size(); ++i)
        setInPanel(*window, inputs[i], typed[i]);
    QCOMPARE(budgetCell(*window, "合成标准不确定度 u_c/µm"), QString("1.9171"));
    QCOMPARE(budgetCell(*window, "扩展不确定度 U/mm"), QString("0.0039"));
    QCOMPARE(budgetCell(*window, "三针检定直径/mm"), QString("0.8661"));
    QCOMPARE(valueOf(*window, "通规中径"), QString("9.0417"));
    QCOMPARE(valueOf(*window, "判定规则"), QString("保护带判定 U=0.0039"));
}

void InspectionWindowTest::showsTheNumbersAGuardedVerdictCompared_data() {
    QTest::addColumn<QString>("decision");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("plusU");
    QTest::addColumn<QString>("minusU");
    // GO of M10×1.5-6H: 上限 9.0435, 磨损极限 9.0205, U = 0.0012 given by the user.
    QTest::newRow("guarded, within U below 上限") << "保护带判定"
                                                  << "9.0425"
                                                  << "未能证实合格（接近上限）"
                                                  << "9.0437 上限 9.0435"
                                                  << "9.0413 磨损极限 9.0205";
    // 9.0423 + 0.0012 = 9.0435 falls exactly on the limit and passes; equality counts as inside
    // under a guard as well.
    QTest::newRow("guarded, E + U on 上限") << "保护带判定"
                                            << "9.0423"
                                            << "新规合格"
                                            << "9.0435 上限 9.0435"
                                            << "9.0411 磨损极限 9.0205";
    // 9.0210 is above the wear limit, but 9.0210 − 0.0012 = 9.0198 is below it. The text names the
    // limit that is too close.
    QTest::newRow("guarded, within U above 磨损极限") << "保护带判定"
                                                      << "9.0210"
                                                      << "未能证实合格（接近磨损极限）"
                                                      << "9.0222 上限 9.0435"
                                                      << "9.0198 磨损极限 9.0205";
    // 9.0440 is 0.0005 over the limit, less than U, so E − U = 9.0428 is back below 9.0435. The
    // non-binary rule calls this a conditional rejection and not a plain one.
    QTest::newRow("non-binary, over 上限 by no more than U") << "非二元判定"
                                                             << "9.0440"
                                                             << "有条件不合格（超上限）"
                                                             << "9.0452 上限 9.0435"
                                                             << "9.0428 磨损极限 9.0205";
    // Without a guard the two rows are absent from the table, so budgetCell() answers with its
    // text for a row it did not find.
    QTest::newRow("simple: no guard, no numbers") << "简单判定"
                                                  << "9.0425"
                                                  << "新规合格"
                                                  << "<no row E+U（对上限）>"
                                                  << "<no row E−U（对磨损极限）>";
}

// Under a guard the verdict stands beside E + U and E − U, so no verdict contradicts what the
// reader sees; the U typed in the record's field overrides the budget, and the evaluation says so.
void InspectionWindowTest::showsTheNumbersAGuardedVerdictCompared() {
    QFETCH(QString, decision);
    QFETCH(QString, reading);
    QFETCH(QString, verdict);
    QFETCH(QString, plusU);
    QFETCH(QString, minusU);
    calculate();
    InspectionWindow* window = open();
    measureBy(*window, "通规", "中径");
    typeReadings(*window, "通规", reading);
    typeInto(*window, "扩展不确定度", "0.0012");
    expandUncertaintyPanel(*window);
    // Gives the evaluation something to work out, so that the table holds both the computed budget
    // and the U typed in the record, and it can be seen which of them decides.
    setInPanel(*window, "仪器 U (mm)", "0.0006");
    setInPanel(*window, "判定方式", decision);
    QCOMPARE(valueOf(*window, "通规判定"), verdict);
    QCOMPARE(budgetCell(*window, "E+U（对上限）"), plusU);
    QCOMPARE(budgetCell(*window, "E−U（对磨损极限）"), minusU);
    QCOMPARE(budgetCell(*window, "扩展不确定度 U/mm"), QString("0.0012 U 由用户给出"));
    // The budget is still worked out beside the given U.
    QCOMPARE(budgetCell(*window, "测量仪器"), QString("0.3000 ∞"));
}

// The panel's inputs come back in the next session, refused ones as typed; a choice the lists do
// not know (a settings file edited by hand) falls back to the default.
void InspectionWindowTest::remembersThePanelBetweenSessions() {
    {
        calculate();
        InspectionWindow* window = open();
        expandUncertaintyPanel(*window);
        setInPanel(*window, "仪器 U (mm)", "0.0006");
        setInPanel(*window, "仪器 k", "abc");
        setInPanel(*window, "判定方式", "非二元判定");
        setInPanel(*window, "三针材料", "硬质合金");
    }
    // settings() first waits for the window's own writes, so that none of them can land after this
    // value and replace it. The text "gold" matches no material, and 钢 is expected in its place.
    settings().setValue("inspection/uncertainty/gauge_material", "gold");
    InspectionWindow* window = openInTheNextSession();
    QVERIFY(window);
    // Besides the four inputs changed, some that were left alone are listed, to show that they
    // return at their defaults.
    const std::pair<const char*, const char*> remembered[] = {
        {"仪器 U (mm)", "0.0006"},         {"仪器 k", "abc"},  {"判定方式", "非二元判定"},
        {"三针材料", "硬质合金"},          {"塞规材料", "钢"}, {"分辨力 (mm)", ""},
        {"三针检定方式", "在测量力下检定"}};
    for (const auto& [input, text] : remembered)
        QCOMPARE(panelValue(*window, input), QString(text));
    typeReadings(*window, "通规", "10.3430");
    // The refused 仪器 k came back as typed, and it also still refuses: restoring goes through the
    // same checks as typing.
    QCOMPARE(valueOf(*window, "通规判定"), QString("仪器 k 应在 1 到 10 之间"));
    expandUncertaintyPanel(*window);
    setInPanel(*window, "仪器 k", "");
    // With 仪器 k empty the default factor is used and the restored 仪器 U, the sole uncertainty
    // given, comes out again as U.
    QCOMPARE(valueOf(*window, "判定规则"), QString("非二元判定 U=0.0006"));
}

void InspectionWindowTest::readingBoxesShowWholeLines_data() {
    // The box shows as many lines as there are readings, but at least 3 and at most 8; beyond that
    // it scrolls.
    QTest::addColumn<int>("readings");
    QTest::addColumn<int>("shown");
    QTest::newRow("one reading, three lines") << 1 << 3;
    QTest::newRow("three") << 3 << 3;
    QTest::newRow("five") << 5 << 5;
    QTest::newRow("eight") << 8 << 8;
    QTest::newRow("twelve, eight lines and a scroll bar") << 12 << 8;
}

void InspectionWindowTest::readingBoxesShowWholeLines() {
    QFETCH(int, readings);
    QFETCH(int, shown);
    calculate();
    InspectionWindow* window = open();
    QVERIFY(window);
    QStringList lines;
    for (int i = 0; i < readings; ++i)
        lines << QString("10.34%1").arg(10 + i);
    qobject_cast<QPlainTextEdit*>(byAccessibleName(*window, "通规实测值"))
        ->setPlainText(lines.join('\n'));
    // The box changes its height in answer to the new text. The pending layout events have to run
    // before its viewport is measured.
    QApplication::processEvents();
    for (const QString name : {"通规实测值", "通规各读数中径"}) {
        auto* box = qobject_cast<QPlainTextEdit*>(byAccessibleName(*window, name));
        QVERIFY(box);
        // The column of pitch diameters has one line for each reading, so both boxes are expected
        // to hold equally many lines and to have the same height.
        QCOMPARE(box->blockCount(), readings);
        // The lines as the box lays them out, one under the other, and the room they have:
        // room for `shown` whole lines and no part of another.
        const QAbstractTextDocumentLayout* layout = box->document()->documentLayout();
        // Adds up the heights of the first `shown` lines. When there are fewer readings than
        // lines, as with 1 reading and 3 lines, the first line's height is counted for those not
        // filled.
        QTextBlock block = box->document()->firstBlock();
        qreal lines = 0;
        for (int i = 0; i < shown; ++i, block = block.next())
            lines +=
                layout->blockBoundingRect(block.isValid() ? block : box->document()->firstBlock())
                    .height();
        // The document keeps a margin above and below its text, which is not room for lines.
        const qreal room = box->viewport()->height() - 2 * box->document()->documentMargin();
        const qreal firstLine = layout->blockBoundingRect(box->document()->firstBlock()).height();
        // Half a pixel is allowed for rounding at the lower end; at the upper end less than half a
        // line may be left over, so no part of another line shows.
        QVERIFY2(room >= lines - 0.5 && room < lines + firstLine / 2,
                 qPrintable(QString("%1: %2 px for %3 lines of %4 px")
                                .arg(name)
                                .arg(room)
                                .arg(shown)
                                .arg(lines)));
        QCOMPARE(box->verticalScrollBar()->maximum() > 0, readings > shown);
    }
}

// Each row pairs a field with a text of the length that is usual for it. The verdict boxes are
// filled directly too, which works although they are read-only for the user.
void InspectionWindowTest::recordFieldsHoldTheirUsualTexts_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("instrument with its model and number") << "测量仪器"
                                                          << "数显测长仪 JD-25-C 编号 Y-0123";
    QTest::newRow("GO gauge number") << "通规编号"
                                     << "TG-2024-0017";
    QTest::newRow("NOT GO gauge number") << "止规编号"
                                         << "ZG-2024-0018";
    QTest::newRow("inspector of four characters") << "检验员"
                                                  << "欧阳明华";
    QTest::newRow("date") << "日期"
                          << "2027-01-02";
    QTest::newRow("temperature") << "温度"
                                 << "20.5";
    // The verdict boxes hold the longest verdict of the guarded and non-binary rules.
    QTest::newRow("GO verdict") << "通规判定"
                                << "未能证实合格（接近磨损极限）";
    QTest::newRow("NOT GO verdict") << "止规判定"
                                    << "有条件不合格（磨损报废）";
}

void InspectionWindowTest::recordFieldsHoldTheirUsualTexts() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    calculate();
    InspectionWindow* window = open();
    QVERIFY(window);
    // At the zoom the window opened with, and at the largest.
    for (const double zoom : {window->zoomArea().zoom(), ZoomArea::kMaxZoom}) {
        window->zoomArea().setZoom(zoom);
        QLineEdit* box = lineEdit(*window, field);
        box->setText(text);
        // Room and font are read after the zoom is set, because both change with it; values from
        // before would compare two different sizes.
        const int room = textRoom(*box);
        const qreal width = QFontMetricsF(box->font()).horizontalAdvance(text);
        QVERIFY2(width <= room, qPrintable(QString("at %1 %: \"%2\" is %3 px wide in %4 px")
                                               .arg(zoom * 100)
                                               .arg(text)
                                               .arg(width)
                                               .arg(room)));
    }
}

void InspectionWindowTest::remembersWhoInspectsAndWithWhat() {
    calculate();
    {
        InspectionWindow* window = open();
        QVERIFY(window);
        lineEdit(*window, "检验员")->setText("李明");
        lineEdit(*window, "测量仪器")->setText("数显测长仪 JD-25-C 编号 Y-0123");
        lineEdit(*window, "温度")->setText("20.5");
        lineEdit(*window, "通规编号")->setText("G-001");
        lineEdit(*window, "备注")->setText("复检");
    }
    // Ends the session and starts another without clearing the settings, the same steps as in
    // openInTheNextSession().
    cleanup();
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    calculate();
    InspectionWindow* window = open();
    QVERIFY(window);
    QCOMPARE(lineEdit(*window, "检验员")->text(), QString("李明"));
    QCOMPARE(lineEdit(*window, "测量仪器")->text(), QString("数显测长仪 JD-25-C 编号 Y-0123"));
    // What belongs to one gauge or one day starts empty.
    for (const QString name : {"温度", "通规编号", "备注"})
        QCOMPARE(lineEdit(*window, name)->text(), QString());
    // A field emptied is forgotten, once the typing pauses.
    lineEdit(*window, "检验员")->clear();
    // The write comes with a delay after the last change, so the condition is tried again until it
    // holds or the time runs out. settings() opens the file anew at each try.
    QTRY_VERIFY(!settings().contains("inspection/inspector"));
}

// 委托单位 and 核验员 stay from one session to the next; the item's own fields start empty.
void InspectionWindowTest::remembersWhoSentAndWhoChecksButNotTheItem() {
    const std::pair<const char*, const char*> typed[] = {
        {"委托单位", "甲机械厂"}, {"核验员", "王五"},   {"制造厂", "乙量具厂"},
        {"出厂编号", "S-0042"},   {"接收状态", "完好"}, {"相对湿度", "55"}};
    {
        calculate();
        InspectionWindow* window = open();
        QVERIFY(window);
        for (const auto& [box, text] : typed) {
            QLineEdit* edit = lineEdit(*window, box);
            // Setting text from code does not report that editing has finished, so the signal is
            // emitted by hand, as it would be when the user leaves the field.
            edit->setFocus();
            edit->setText(text);
            emit edit->editingFinished();
        }
    }
    // The pointer of the first session went out of scope with its block, so it cannot be used by
    // mistake after that window is destroyed.
    InspectionWindow* window = openInTheNextSession();
    QVERIFY(window);
    const std::pair<const char*, const char*> shown[] = {
        {"委托单位", "甲机械厂"}, {"核验员", "王五"}, {"制造厂", ""},
        {"出厂编号", ""},         {"接收状态", ""},   {"相对湿度", ""}};
    for (const auto& [box, text] : shown)
        QCOMPARE(lineEdit(*window, box)->text(), QString(text));
}

// A register that cannot be read offers no standard and says nothing; the record judges as
// without standards.
void InspectionWindowTest::withoutARegisterTheStandardsAreEmptyAndQuiet() {
    QTemporaryDir folder;
    qputenv("THREAD_CALC_REGISTER", folder.path().toUtf8()); // a folder, not a register
    calculate();
    // Created before the window opens, because the register is read during opening and a message
    // about it would come up then.
    MessageBoxWatcher watcher;
    InspectionWindow* window = open();
    QVERIFY(window);
    // The register is read in the background. The variable is unset only after that has ended,
    // since the reading depends on it, and the lists are meaningful only from then on.
    QVERIFY(QTest::qWaitFor([&] { return !window->standards().isReading(); }, 15000));
    qunsetenv("THREAD_CALC_REGISTER");
    QCOMPARE(window->standards().offered(threadregister::StandardKind::Wire), QStringList());
    QCOMPARE(window->standards().offered(threadregister::StandardKind::Instrument), QStringList());
    QVERIFY(window->standards().chosen().empty());
    // Silence is tested in both forms, the notice in the window and a message box.
    QCOMPARE(window->standards().notice(), QString());
    QCOMPARE(watcher.boxes().size(), 0);
    typeReadings(*window, "通规", "10.3400");
    QVERIFY(window->record().standards.empty());
}

// Supplies main(), which creates the QApplication the windows need and runs the slots. The include
// after it is required because the Q_OBJECT class is declared in this .cpp, so its generated code
// has to be compiled together with it.
QTEST_MAIN(InspectionWindowTest)
#include "inspection_window_test.moc"
