// The window as a daily tool: Enter in an input calculates, results that belong to other inputs
// are drawn grey, the wire warning marks the three-wire values, the sheet goes to the clipboard,
// the actions sit in the background's context menu, and no input box takes more than 1,000
// characters.

#include "window_driver.h"

#include "app/common/qt_text.h"
#include "app/common/qt_translation.h"
#include "app/sheet/completed_run.h"
#include "app/sheet/main_window.h"
#include "app/sheet/window_layout.h"
#include "calc/calculate.h"
#include "calc/thread_inputs.h"
#include "tests/support/child_process.h"
#include "tests/support/golden_sheet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

using namespace threadcalc;
using namespace threadcalc::gui;
using namespace threadcalc::test;

namespace {

// The outputs that the core's own sheet gives for d 12, P 1.75, grade 7, position G, wire 1.008.
std::map<Field, QString> coreOutputs() {
    // The braces give diameter, pitch, grade, position and wire in that order. All but the
    // position are text, as the input boxes hold them.
    const CompletedRun reference = calculateFresh({"12", "1.75", "7", Position::G, "1.008"});
    // A message in the outcome means that the run stopped. The map then stays empty, which the
    // size check in enterInAnInputCalculates reports before any at() can throw.
    if (reference.outcome.message)
        return {};
    std::map<Field, QString> texts;
    for (Field field : kOutputFields)
        texts[field] = QString::fromStdString(reference.sheet.text(field));
    return texts;
}

// What thread-sheet prints for the arguments.
QString threadSheetText(const std::vector<std::string>& arguments) {
    // Runs the program as a child process and hands back only what it printed to its output. A
    // child that prints nothing yields an empty string, so a caller that compares two texts has to
    // rule that out first.
    return QString::fromStdString(testsupport::runChild(THREAD_SHEET, arguments).out);
}

// Reads the Text role of the box's palette, the place where grey and red marks show up. The tests
// can thus check the marking without looking at pixels.
QColor textColour(QWidget& window, Field field) {
    return editor(window, qtText(fieldName(field)))->palette().color(QPalette::Text);
}

} // namespace

// Qt Test calls the private slots in turn and runs init and cleanup around every test function and
// every data row. A slot ending in _data supplies the rows for the slot of the same name. The
// tests reach controls by object name, so renaming a control in the window breaks them here.
class WindowToolsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enterInAnInputCalculates_data();
    void enterInAnInputCalculates();
    void enterShowsTheSameMessagesAsTheButton();
    void returnOnAFocusedButtonActsOnIt_data();
    void returnOnAFocusedButtonActsOnIt();
    void enterInTheWireHelperCalculatesNothing();
    void actionsSitInTheContextMenuWithTheirShortcuts();
    void shortcutsRunTheirCommands();
    void editedInputGreysTheResultsUntilItMatches_data();
    void editedInputGreysTheResultsUntilItMatches();
    void clearAndStoppedRunsLeaveTheRightMarks();
    void wireWarningMarksTheThreeWireValues();
    void untoleratedThreadMarksTheGaugeTolerances();
    void copyPutsTheSheetOnTheClipboard();
    void copiedSheetEndsWithTheWireWarning();
    void copiedSheetHoldsOnlyWhatTheRunWrote();
    void stoppedRunKeepsTheWarningOfTheShownResults();
    void copyWithoutACompletedRunCopiesNothing();
    void suggestedPdfNameTakesTheShortNumbers_data();
    void suggestedPdfNameTakesTheShortNumbers();
    void pdfFileNameStaysWithinTwoHundredBytes_data();
    void pdfFileNameStaysWithinTwoHundredBytes();
    void saveDialogOpensInDocumentsThenInTheLastFolder();
    void qtOwnTextsAreChinese();
    void titleNamesTheThreadAndWhetherItIsStandard_data();
    void titleNamesTheThreadAndWhetherItIsStandard();
    void inputBoxesHoldAThousandCharacters_data();
    void inputBoxesHoldAThousandCharacters();

private:
    // Fills the four inputs and picks the position, but does not calculate. A test must still
    // press Command1 or a key to get results.
    void typeRun(const QString& diameter, const QString& pitch, const QString& grade,
                 const QString& wire, const char* position);
    // Looks the action up by its object name. An unknown name gives null, and the tests use the
    // result directly, so the names here must match those the window sets.
    QAction* action(const char* name) { return m_window->findChild<QAction*>(name); }

    // Owned by the test and rebuilt for each row, so marks and the last completed run do not carry
    // over.
    std::unique_ptr<MainWindow> m_window;
};

// Runs once, before the first test. A failed check here makes Qt Test skip the test functions,
// because the expected texts and numbers depend on the locale being set.
void WindowToolsTest::initTestCase() {
    // The returned text describes what went wrong, and an empty text means success.
    const QString problem = adoptTestLocale();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void WindowToolsTest::init() {
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // Key presses and shortcuts need an active window. Without this wait the first key of a test
    // could arrive before the window can take it.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void WindowToolsTest::cleanup() {
    m_window.reset();
}

// The texts go in first and the position option is clicked last, so the focus does not stay
// reliably in one input. Tests that press a key name the box they send it to.
void WindowToolsTest::typeRun(const QString& diameter, const QString& pitch, const QString& grade,
                              const QString& wire, const char* position) {
    typeInto(*m_window, "txta", diameter);
    typeInto(*m_window, "txtb", pitch);
    typeInto(*m_window, "Combo4", grade);
    typeInto(*m_window, "txtd02", wire);
    clickControl(*m_window, position);
}

void WindowToolsTest::enterInAnInputCalculates_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    // Qt has two codes for this key: Key_Return for the main keyboard and Key_Enter for the
    // keypad. The rows spread both over the four inputs.
    QTest::newRow("Return in txta") << "txta" << int(Qt::Key_Return);
    QTest::newRow("Enter in txtb") << "txtb" << int(Qt::Key_Enter);
    QTest::newRow("Return in txtd02") << "txtd02" << int(Qt::Key_Return);
    QTest::newRow("Enter in Combo4") << "Combo4" << int(Qt::Key_Enter);
}

void WindowToolsTest::enterInAnInputCalculates() {
    QFETCH(QString, field);
    QFETCH(int, key);
    typeRun("12", "1.75", "7", "1.008", "OpG");
    // Set up before the key press, so that a message box opened during the calculation is
    // recorded.
    MessageBoxWatcher watcher;
    QTest::keyClick(editor(*m_window, field), static_cast<Qt::Key>(key));
    QVERIFY(watcher.boxes().isEmpty());
    const auto expected = coreOutputs();
    // A stopped reference run would give 0 entries. Checking the count first keeps the at() calls
    // in the loop from throwing on a missing field.
    QCOMPARE(expected.size(), kOutputCount);
    const auto shown = outputTexts(*m_window);
    for (Field output : kOutputFields) {
        QVERIFY2(
            shown.at(output) == expected.at(output),
            qPrintable(QString("%1: expected \"%2\", shows \"%3\"")
                           .arg(qtText(fieldName(output)), expected.at(output), shown.at(output))));
    }
    // The key leaves the input as it was, its list choice included.
    QCOMPARE(editor(*m_window, "Combo4")->text(), QString("7"));
    QCOMPARE(editor(*m_window, "txtd02")->text(), QString("1.008"));
}

void WindowToolsTest::enterShowsTheSameMessagesAsTheButton() {
    // With the diameter empty, a run must stop at its first question instead of calculating.
    typeRun("", "1.5", "6", "0.866", "OpH");
    MessageBoxWatcher watcher;
    QTest::keyClick(editor(*m_window, "txtb"), Qt::Key_Return);
    clickControl(*m_window, "Command1");
    // One box comes from Return in the pitch input and the other from the button. The loop then
    // holds both to the same text, title and button.
    QCOMPARE(watcher.boxes().size(), 2);
    for (const SeenBox& box : watcher.boxes()) {
        QCOMPARE(box.text, QString("请输入公称直径"));
        QCOMPARE(box.title, QString("米制普通内螺纹参数计算"));
        QCOMPARE(box.buttons, QStringList{"确定"});
    }
}

void WindowToolsTest::returnOnAFocusedButtonActsOnIt_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("calculates"); // else it clears
    QTest::newRow("Return on 后计算") << "Command1" << int(Qt::Key_Return) << true;
    QTest::newRow("Enter on 后计算") << "Command1" << int(Qt::Key_Enter) << true;
    QTest::newRow("Return on 先清除") << "Command5" << int(Qt::Key_Return) << false;
    // typeRun has chosen G, and this row puts the focus on H. The results must still be those of
    // G, since focus alone does not check a radio button.
    QTest::newRow("Return on H") << "OpH" << int(Qt::Key_Return) << true;
    QTest::newRow("Enter on G") << "OpG" << int(Qt::Key_Enter) << true;
}

void WindowToolsTest::returnOnAFocusedButtonActsOnIt() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, calculates);
    typeRun("12", "1.75", "7", "1.008", "OpG");
    // The clearing row needs results on the sheet first. On a fresh window the outputs are empty
    // anyway, and the check at the end would prove nothing.
    if (!calculates)
        clickControl(*m_window, "Command1");
    auto* focused = m_window->findChild<QAbstractButton*>(button);
    focused->setFocus();
    MessageBoxWatcher watcher;
    QTest::keyClick(focused, static_cast<Qt::Key>(key));
    QVERIFY(watcher.boxes().isEmpty());
    // Return on an option calculates with the position it shows; it does not change it.
    QVERIFY(m_window->findChild<QRadioButton*>("OpG")->isChecked());
    // The reference was calculated for position G, so a key press that switched the option to H
    // would also show up as differing results.
    const auto expected = coreOutputs();
    for (Field field : kOutputFields)
        QCOMPARE(fieldText(*m_window, field), calculates ? expected.at(field) : QString());
}

void WindowToolsTest::enterInTheWireHelperCalculatesNothing() {
    // All inputs are complete here, so a calculation would succeed and fill the outputs. Their
    // staying empty therefore shows that none was started.
    typeRun("10", "1.5", "6", "0.866", "OpH");
    typeInto(*m_window, "m1", "1.5");
    MessageBoxWatcher watcher;
    QTest::keyClick(editor(*m_window, "m1"), Qt::Key_Return);
    QVERIFY(watcher.boxes().isEmpty());
    // 0.866 is 1.5 / (2 × cos 30°), the best wire size for a 60° thread of pitch 1.5.
    QCOMPARE(fieldText(*m_window, Field::m2), QString("0.866"));
    for (Field field : kOutputFields)
        QVERIFY2(fieldText(*m_window, field).isEmpty(), qPrintable(qtText(fieldName(field))));
}

void WindowToolsTest::actionsSitInTheContextMenuWithTheirShortcuts() {
    QStringList seen;
    // The menu runs its own event loop inside sendEvent below. The timer is therefore queued
    // beforehand and fires while the menu is open, where it reads the entries and closes the menu
    // so that sendEvent can return.
    QTimer::singleShot(0, [&seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Without an open menu the list stays empty, and the comparison after the event fails.
        if (menu == nullptr)
            return;
        // Each entry becomes text, a bar and the shortcut, with "|disabled" added when it cannot
        // be used. A separator has neither text nor shortcut and so reads as a single "|".
        // PortableText keeps the key names the same in every locale.
        for (QAction* item : menu->actions())
            seen << item->text() + "|" + item->shortcut().toString(QKeySequence::PortableText) +
                        (item->isEnabled() ? "" : "|disabled");
        menu->close();
    });
    // A right click on a frame's background, which the frame leaves to the window.
    auto* frame = m_window->findChild<QWidget*>("Frame3(1)");
    // The event carries the same spot twice, in the frame's own coordinates and in screen
    // coordinates. Qt passes a context menu event that a widget ignores on to its parent, which is
    // how it reaches the window.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 60),
                            frame->mapToGlobal(QPoint(5, 60)));
    QApplication::sendEvent(frame, &event);
    // The copy command is disabled because this window has not completed a run yet.
    QCOMPARE(seen, (QStringList{"复制计算结果|Ctrl+Shift+C|disabled", "另存为 PDF…|Ctrl+S",
                                "打印|Ctrl+P", "螺纹塞规检验…|Ctrl+I", "量规台账…|Ctrl+R", "|",
                                "放大|Ctrl+=", "缩小|Ctrl+-", "实际大小|Ctrl+0"}));
    QVERIFY(!action("copySheet")->statusTip().isEmpty());
    const QList<QAction*> all = m_window->QWidget::actions();
    // Some platforms hide shortcuts in context menus by default, so each action has to ask for
    // them to be shown.
    for (QAction* item : all)
        QVERIFY(item->isShortcutVisibleInContextMenu());
}

void WindowToolsTest::shortcutsRunTheirCommands() {
    QString asked;
    // Replaces the save dialog with a function that notes the suggested path, so the test needs no
    // real dialog.
    m_window->setSaveFileChooser([&asked](QWidget*, const QString& suggested) {
        asked = suggested;
        return QString(); // cancelled: nothing is written
    });
    typeRun("10", "1.5", "6", "0.866", "OpH");
    // Complete inputs alone do not enable copying. Only the run started by the next key press
    // does.
    QVERIFY(!action("copySheet")->isEnabled());
    QTest::keyClick(editor(*m_window, "txta"), Qt::Key_Return);
    QVERIFY(action("copySheet")->isEnabled());

    // Emptied first, so that HTML found afterwards can only come from the shortcut.
    QApplication::clipboard()->clear();
    // Sent to an input box on purpose: the window's shortcuts have to work while a line edit,
    // which handles many editing keys itself, has the focus.
    QTest::keyClick(editor(*m_window, "txtb"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QApplication::clipboard()->mimeData()->hasHtml());

    MessageBoxWatcher watcher;
    QTest::keyClick(editor(*m_window, "txtb"), Qt::Key_S, Qt::ControlModifier);
    // The suggestion is a full path, so the check covers only its end. The file name uses a plain
    // x where the sheet and title use ×.
    QVERIFY2(asked.endsWith("/M10x1.5-6H.pdf"), qPrintable(asked));
    QVERIFY(watcher.boxes().isEmpty());
}

void WindowToolsTest::editedInputGreysTheResultsUntilItMatches_data() {
    QTest::addColumn<QString>("field"); // the input edited, or OpG for the position
    QTest::addColumn<QString>("other");
    // Every row changes one input of the run 10, 1.5, 6, 0.866, H, so each input is shown to
    // matter by itself.
    QTest::newRow("txta") << "txta"
                          << "12";
    QTest::newRow("txtb") << "txtb"
                          << "1.25";
    QTest::newRow("Combo4") << "Combo4"
                            << "7";
    QTest::newRow("txtd02") << "txtd02"
                            << "0.895";
    // "10 " is the same number as "10", yet it must grey the results: the inputs are not compared
    // by their numeric value.
    QTest::newRow("blank after txta") << "txta"
                                      << "10 ";
    // The position is an option and not a text, so this row leaves the second column empty.
    QTest::newRow("position") << "OpG" << QString();
}

void WindowToolsTest::editedInputGreysTheResultsUntilItMatches() {
    QFETCH(QString, field);
    QFETCH(QString, other);
    typeRun("10", "1.5", "6", "0.866", "OpH");
    clickControl(*m_window, "Command1");
    const auto results = outputTexts(*m_window);
    const QColor normal = textColour(*m_window, Field::m7);
    // The accessible names are kept to show that greying changes only the colour and not what a
    // screen reader is told.
    std::map<Field, QString> accessible;
    for (Field output : kOutputFields)
        accessible[output] = editor(*m_window, qtText(fieldName(output)))->accessibleName();

    // Returns the name of the first output drawn in another colour, or an empty string when all
    // match. Comparing with QString() then puts the offending field's name into the failure
    // message.
    const auto allDrawn = [this](const QColor& colour) {
        for (Field output : kOutputFields) {
            if (textColour(*m_window, output) != colour)
                return qtText(fieldName(output));
        }
        return QString();
    };
    QCOMPARE(allDrawn(normal), QString());

    QString before;
    if (field == "OpG") {
        clickControl(*m_window, "OpG");
    } else {
        // The old text is remembered so that the same input can be put back exactly.
        before = editor(*m_window, field)->text();
        typeInto(*m_window, field, other);
    }
    const QColor grey = textColour(*m_window, Field::m7);
    // Black also has three equal components, so the equality check below would accept the normal
    // colour. This line rules that out.
    QVERIFY(grey != normal);
    QVERIFY2(grey.red() == grey.green() && grey.green() == grey.blue(), qPrintable(grey.name()));
    // One output served as the sample for the grey, and all the others must have the very same
    // colour.
    QCOMPARE(allDrawn(grey), QString());
    // The outdated results stay readable: only their colour changes, not their text.
    QCOMPARE(outputTexts(*m_window), results);
    for (Field output : kOutputFields)
        QCOMPARE(editor(*m_window, qtText(fieldName(output)))->accessibleName(),
                 accessible.at(output));

    // Back to the inputs of the run: drawn as before.
    if (field == "OpG")
        clickControl(*m_window, "OpH");
    else
        typeInto(*m_window, field, before);
    QCOMPARE(allDrawn(normal), QString());

    // And a run of the new inputs is current again.
    if (field == "OpG")
        clickControl(*m_window, "OpG");
    else
        typeInto(*m_window, field, other);
    // Confirms that the results are outdated just before the run. Otherwise the normal colour
    // afterwards could simply be left over.
    QVERIFY(m_window->marking().isStale());
    clickControl(*m_window, "Command1");
    QCOMPARE(allDrawn(normal), QString());
}

void WindowToolsTest::clearAndStoppedRunsLeaveTheRightMarks() {
    typeRun("10", "1.5", "6", "0.866", "OpH");
    clickControl(*m_window, "Command1");
    // Kept so that the refused run below can be shown to leave the sheet alone.
    const auto results = outputTexts(*m_window);

    // A run stopped for a grade the standard has no tolerance for: the results of the last
    // completed run stay, marked as belonging to other inputs.
    typeRun("30", "1", "8", "0.866", "OpH");
    MessageBoxWatcher watcher;
    clickControl(*m_window, "Command1");
    QCOMPARE(watcher.boxes().size(), 1);
    QCOMPARE(watcher.boxes().constFirst().text, QString("螺纹无参数"));
    QVERIFY(m_window->marking().isStale());
    QCOMPARE(fieldText(*m_window, Field::m20), results.at(Field::m20));
    // The last run is the last completed one. The refused inputs with diameter 30 must not replace
    // it, or the results would count as current for inputs that never produced them.
    QCOMPARE(QString::fromStdString(m_window->lastRun()->inputs.diameter), QString("10"));
    // Back at the completed run's inputs, they are current again.
    typeRun("10", "1.5", "6", "0.866", "OpH");
    // No run happens here. Typing the old inputs back is enough, because the mark follows from
    // comparing the inputs with those of the last run.
    QVERIFY(!m_window->marking().isStale());

    // After clearing nothing is marked, whatever is typed, and nothing can be copied.
    typeInto(*m_window, "txta", "12");
    // The mark is set on purpose before clearing, so that the next check shows the clear command
    // taking it away.
    QVERIFY(m_window->marking().isStale());
    clickControl(*m_window, "Command5");
    QVERIFY(!m_window->marking().isStale());
    // With no last run there is nothing to compare with, so later typing cannot mark anything as
    // outdated.
    QVERIFY(!m_window->lastRun());
    typeInto(*m_window, "txta", "16");
    QVERIFY(!m_window->marking().isStale());
    QVERIFY(!action("copySheet")->isEnabled());
    // An input box serves as the reference for the normal colour.
    for (Field output : kOutputFields)
        QCOMPARE(textColour(*m_window, output), textColour(*m_window, Field::txta));
}

void WindowToolsTest::wireWarningMarksTheThreeWireValues() {
    typeRun("10", "1.5", "6", "0.866", "OpH");
    clickControl(*m_window, "Command1");
    const QColor normal = textColour(*m_window, Field::m20);
    const QString warning = "三针直径超出适用范围";

    // Set directly, since a 0.866 wire fits pitch 1.5 and the run itself gives no warning. This
    // tests the drawing apart from the rule that raises the warning.
    m_window->showWireWarning(warning);
    for (Field field : kOutputFields) {
        // Only these two outputs may turn red. Every other one must keep its normal colour and
        // have no tooltip.
        const bool marked = field == Field::m20 || field == Field::m27;
        QLineEdit* box = editor(*m_window, qtText(fieldName(field)));
        const QColor colour = box->palette().color(QPalette::Text);
        // The limits accept any clear red, for example 192, 0, 0, so a slightly different shade
        // does not break the test.
        QVERIFY2(marked ? colour.red() > 150 && colour.green() < 50 && colour.blue() < 50
                        : colour == normal,
                 qPrintable(qtText(fieldName(field)) + " " + colour.name()));
        QCOMPARE(box->toolTip(), marked ? warning : QString());
    }
    // No value means no warning, and both the colour and the tooltip must go back.
    m_window->showWireWarning(std::nullopt);
    QCOMPARE(textColour(*m_window, Field::m20), normal);
    QCOMPARE(editor(*m_window, "m27")->toolTip(), QString());

    // The next run and the clear command remove it.
    m_window->showWireWarning(warning);
    // The inputs are unchanged and their wire fits, so the completed run has no warning of its own
    // to put in place of the one set by hand.
    clickControl(*m_window, "Command1");
    QVERIFY(!m_window->marking().wireWarning());
    QCOMPARE(textColour(*m_window, Field::m27), normal);
    m_window->showWireWarning(warning);
    clickControl(*m_window, "Command5");
    QVERIFY(!m_window->marking().wireWarning());
    QCOMPARE(editor(*m_window, "m20")->toolTip(), QString());
}

// M300 x 8-8H has a TD2 beyond the gauge tolerance tables: its gauge tolerances and wear offsets
// count as 0, and the run marks them as the wire warning marks M. Over 4.773 mm wires M is fine.
void WindowToolsTest::untoleratedThreadMarksTheGaugeTolerances() {
    typeRun("300", "8", "8", "4.773", "OpH");
    clickControl(*m_window, "Command1");
    const QColor normal = textColour(*m_window, Field::m7);
    // Taken from the core's warning text, so the tooltip has to repeat that wording exactly.
    const QString warning = qtText(warningText(Warning::NoGaugeTolerances));
    for (Field field : kOutputFields) {
        // These six outputs carry the mark. The three-wire outputs m20 and m27 are not among them
        // and must stay in the normal colour, since the wire fits.
        const bool marked = field == Field::m17 || field == Field::m19 || field == Field::m21 ||
                            field == Field::m24 || field == Field::m26 || field == Field::m28;
        QLineEdit* box = editor(*m_window, qtText(fieldName(field)));
        const QColor colour = box->palette().color(QPalette::Text);
        QVERIFY2(marked ? colour.red() > 150 && colour.green() < 50 && colour.blue() < 50
                        : colour == normal,
                 qPrintable(qtText(fieldName(field)) + " " + colour.name()));
        // Only the marked boxes have their tooltip checked here.
        if (marked)
            QCOMPARE(box->toolTip(), warning);
    }
    QCOMPARE(m_window->marking().gaugeToleranceWarning(), std::optional<QString>(warning));

    // A thread with gauge tolerances clears the mark.
    typeRun("10", "1.5", "6", "0.866", "OpH");
    clickControl(*m_window, "Command1");
    QVERIFY(!m_window->marking().gaugeToleranceWarning());
    QCOMPARE(textColour(*m_window, Field::m19), normal);
    QCOMPARE(editor(*m_window, "m19")->toolTip(), QString());
}

void WindowToolsTest::copyPutsTheSheetOnTheClipboard() {
    typeRun("10", "1.5", "6", "0.866", "OpG");
    clickControl(*m_window, "Command1");
    // Saved before the diameter is edited, so the copy can be compared with what the run showed.
    const auto runResults = outputTexts(*m_window);
    // Edited after the run: the copy still holds the run's sheet.
    typeInto(*m_window, "txta", "12");
    action("copySheet")->trigger();

    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data->hasHtml());
    const QString html = data->html();
    // The first row: the designation, and the heading of the unit column.
    QVERIFY2(html.contains("<table>\n<tr><th colspan=\"2\">M10×1.5-6G</th><th>单位</th></tr>"),
             qPrintable(html.left(200)));
    // Group headings span all three columns. The first row spans only two, so this pattern skips
    // it.
    const QRegularExpression groupRow("<tr><th colspan=\"3\">(.*?)</th></tr>");
    QStringList groups;
    for (const QRegularExpressionMatch& match : groupRow.globalMatch(html))
        groups << match.captured(1);
    QCOMPARE(groups, (QStringList{"输入螺纹尺寸(牙形角60°代号：M)", "选择公差级别", "内螺纹参数",
                                  "攻丝要素", "螺纹规参数"}));
    // Matches rows of three plain cells: caption, value and unit. Heading rows use th cells and
    // are not counted.
    const QRegularExpression row("<tr><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td></tr>");
    QStringList captions;
    QStringList values;
    QStringList units;
    for (const QRegularExpressionMatch& match : row.globalMatch(html)) {
        captions << match.captured(1);
        values << match.captured(2);
        units << match.captured(3);
    }
    // Five inputs and the row that says whether the thread is standard come before the outputs.
    constexpr qsizetype kInputRows = 6;
    QCOMPARE(captions.size(), kInputRows + qsizetype(kOutputCount));
    QCOMPARE(captions.mid(0, kInputRows), (QStringList{"公称直径", "螺距", "选择实际三针",
                                                       "公差级别", "公差带位置", "标准螺纹"}));
    QCOMPARE(values.mid(0, kInputRows), (QStringList{"10", "1.5", "0.866", "6", "G", "粗牙"}));
    QCOMPARE(units.mid(0, kInputRows), (QStringList{"mm", "mm", "mm", "", "", ""}));
    // Every output once, in mm, with the caption its box announces.
    QStringList outputCaptions;
    // The captions cut out of the HTML are still escaped, so the accessible names are escaped too
    // before the two are compared.
    for (Field field : kOutputFields)
        outputCaptions
            << editor(*m_window, qtText(fieldName(field)))->accessibleName().toHtmlEscaped();
    QStringList shown = captions.mid(kInputRows);
    // Sorting a copy checks that the same captions are present, whatever their order. The unsorted
    // list is kept for the order checks below.
    QStringList sorted = shown;
    sorted.sort();
    outputCaptions.sort();
    QCOMPARE(sorted, outputCaptions);
    QCOMPARE(units.mid(kInputRows), QStringList(qsizetype(kOutputCount), "mm"));
    // The text sheet's order: each diameter before its deviations, the thread before the gauge
    // lengths, the GO formula rows before the NOT GO ones.
    const auto before = [&shown](const char* first, const char* second) {
        // A missing caption gives -1. The first condition catches that for the first caption, and
        // a missing second one makes the comparison false.
        return shown.indexOf(first) >= 0 && shown.indexOf(first) < shown.indexOf(second);
    };
    QCOMPARE(shown.mid(0, 4), (QStringList{"大径D:≥", "中径D2", "中径D2上偏差", "中径D2下偏差"}));
    QVERIFY(before("小径下偏差", "塞规总长"));
    QVERIFY(before("通规大径", "通规大径公差"));
    QVERIFY(before("通规大径公差", "止规大径"));
    QVERIFY(before("止规小径:≤", "通规大径=D"));
    QVERIFY(before("通规中径+0.5*TPL", "止规大径=D2"));
    // And the values come in the order the text sheet shows them.
    const QString text = data->text();
    // The search starts at this heading, so that the typed 10 and 1.5 higher up are not taken for
    // results.
    qsizetype at = text.indexOf("内螺纹参数");
    for (qsizetype i = kInputRows; i < values.size(); ++i) {
        // Finds the value only as a whole number. For "10" the text "110" fails on the digit
        // before it, "-10" on the sign, and "10.5" on the point after it. The escape keeps the
        // decimal point of a value from matching any character.
        const qsizetype found =
            text.indexOf(QRegularExpression("(?<![\\d.+-])" +
                                            QRegularExpression::escape(values[i]) + "(?![\\d.])"),
                         at + 1);
        QVERIFY2(found > at, qPrintable(captions[i] + " " + values[i] + " out of order"));
        // The next search begins one character after the start of this match. Two outputs with
        // equal values thus need two separate places in the text, and a value out of order is not
        // found.
        at = found;
    }
    for (Field field : kOutputFields) {
        const QString caption =
            editor(*m_window, qtText(fieldName(field)))->accessibleName().toHtmlEscaped();
        // Looks each value up by its caption, so two values that changed places fail here even if
        // the order check let them pass.
        QCOMPARE(values[captions.indexOf(caption)], runResults.at(field));
    }
    // The values as the worked example's golden sheet writes them down.
    const golden::GoldenSheet example = golden::readGoldenSheet("m10x1.5-6G.sheet");
    // front() needs a list that is not empty, so the message falls back to an empty text when
    // there are no errors.
    QVERIFY2(example.errors.empty(), example.errors.empty() ? "" : example.errors.front().c_str());
    for (Field field : kOutputFields) {
        const std::string name(fieldName(field));
        // A field absent from the golden sheet is reported by name here, before at() could throw.
        QVERIFY2(example.fields.count(name) == 1, name.c_str());
        QCOMPARE(runResults.at(field), QString::fromStdString(example.fields.at(name)));
    }

    // The text sheet is the one thread-sheet prints for the same inputs.
    const QString printed =
        threadSheetText({"--format", "text", "--diameter", "10", "--pitch", "1.5", "--grade", "6",
                         "--position", "G", "--wire", "0.866"});
    // If the child printed nothing, an empty copy would match it. This check excludes that.
    QVERIFY(!printed.isEmpty());
    QCOMPARE(data->text(), printed);
}

void WindowToolsTest::copiedSheetEndsWithTheWireWarning() {
    // The opening wire 0.118 cannot measure pitch 1.5: the run warns, and so does its copy.
    typeRun("10", "1.5", "6", "0.118", "OpH");
    clickControl(*m_window, "Command1");
    action("copySheet")->trigger();
    const QString copied = QApplication::clipboard()->text();
    // The warning is the last thing in the text, set off by a blank line and closed by a line
    // break.
    QVERIFY2(copied.endsWith("\n\n注意：" + qtText(warningText(Warning::WireOutOfRange)) + "\n"),
             qPrintable(copied));

    // Neither a format nor a position is passed, so the comparison also relies on the program
    // taking the text format and position H by default.
    QCOMPARE(copied, threadSheetText({"--diameter", "10", "--pitch", "1.5", "--grade", "6",
                                      "--wire", "0.118"}));

    // A run without the warning copies a sheet without it.
    typeInto(*m_window, "txtd02", "0.866");
    clickControl(*m_window, "Command1");
    action("copySheet")->trigger();
    QVERIFY(!QApplication::clipboard()->text().contains("注意："));
}

void WindowToolsTest::copiedSheetHoldsOnlyWhatTheRunWrote() {
    // M110 x 2 writes no total length l and no handle diameter dd1: the window keeps those of the
    // run before, but they are not results of M110 x 2, and the copy leaves them out.
    typeRun("10", "1.5", "6", "0.866", "OpH");
    clickControl(*m_window, "Command1");
    typeRun("110", "2", "6", "1.157", "OpH");
    clickControl(*m_window, "Command1");
    // The 90 from the first run is still in its box. Without this the checks that the copy omits
    // it would prove nothing.
    QCOMPARE(fieldText(*m_window, Field::l), QString("90"));
    action("copySheet")->trigger();

    QCOMPARE(
        QApplication::clipboard()->text(),
        threadSheetText({"--diameter", "110", "--pitch", "2", "--grade", "6", "--wire", "1.157"}));
    // The HTML form is checked separately, since the comparison above covers only the text form.
    QVERIFY(!QApplication::clipboard()->mimeData()->html().contains("<td>90</td>"));
}

void WindowToolsTest::stoppedRunKeepsTheWarningOfTheShownResults() {
    typeRun("10", "1.5", "6", "0.118", "OpH");
    clickControl(*m_window, "Command1");
    QVERIFY(m_window->marking().wireWarning());
    // A refused run changes no result: the warned M values stay on the sheet, and so does the mark.
    typeInto(*m_window, "Combo4", "9");
    {
        // The inner block limits the watcher to the refused run, so its count of one box belongs
        // to that run alone.
        MessageBoxWatcher watcher;
        clickControl(*m_window, "Command1");
        QCOMPARE(watcher.boxes().size(), 1);
    }
    // 8.099 comes from the completed run with the 0.118 wire, which is why the warning still
    // applies to what is shown.
    QCOMPARE(fieldText(*m_window, Field::m20), QString("8.099"));
    QVERIFY(m_window->marking().wireWarning());
    QCOMPARE(editor(*m_window, "m20")->toolTip(), qtText(warningText(Warning::WireOutOfRange)));
    // A completed run with a wire that measures takes it away.
    typeInto(*m_window, "Combo4", "6");
    typeInto(*m_window, "txtd02", "0.866");
    clickControl(*m_window, "Command1");
    QVERIFY(!m_window->marking().wireWarning());
}

void WindowToolsTest::copyWithoutACompletedRunCopiesNothing() {
    // A known text stands on the clipboard, so any copy made by mistake would replace it and be
    // noticed.
    QApplication::clipboard()->setText("kept");
    typeRun("10", "1.5", "6", "0.866", "OpH");
    QVERIFY(!action("copySheet")->isEnabled());
    QTest::keyClick(editor(*m_window, "txta"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Qt does not carry out a disabled action, even when it is triggered from code.
    action("copySheet")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
    // The clipboard was filled with plain text only, so HTML here would have to come from a copy.
    QVERIFY(!QApplication::clipboard()->mimeData()->hasHtml());

    // A refused run completes nothing either.
    typeInto(*m_window, "txta", "");
    MessageBoxWatcher watcher;
    clickControl(*m_window, "Command1");
    QCOMPARE(watcher.boxes().size(), 1);
    QVERIFY(!action("copySheet")->isEnabled());
}

void WindowToolsTest::suggestedPdfNameTakesTheShortNumbers_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("pitch");
    QTest::addColumn<QString>("fileName");
    // The rows write the numbers in different ways, and the name has to come from the value
    // instead of the typed text.
    QTest::newRow("as typed") << "10"
                              << "1.5"
                              << "M10x1.5-6H.pdf";
    QTest::newRow("trailing zeros and blanks") << " 10.000"
                                               << "1.50 "
                                               << "M10x1.5-6H.pdf";
    // "10." and 995 zeros make 998 characters, which still fits into an input box of 1,000.
    QTest::newRow("995 zeros after the point") << "10." + QString(995, '0') << "1.5"
                                               << "M10x1.5-6H.pdf";
    // 1.2e1 is 12 and 15e-1 is 1.5, so the name must read M12x1.5.
    QTest::newRow("exponent") << "1.2e1"
                              << "15e-1"
                              << "M12x1.5-6H.pdf";
}

void WindowToolsTest::suggestedPdfNameTakesTheShortNumbers() {
    QFETCH(QString, diameter);
    QFETCH(QString, pitch);
    QFETCH(QString, fileName);
    typeRun(diameter, pitch, "6", "0.866", "OpH");
    MessageBoxWatcher watcher;
    clickControl(*m_window, "Command1");
    // No message box means that each of these spellings is accepted as a number and the run
    // completes.
    QVERIFY(watcher.boxes().isEmpty());
    QString suggested;
    m_window->setSaveFileChooser([&](QWidget*, const QString& offered) {
        suggested = offered;
        return QString();
    });
    action("savePdf")->trigger();
    // Only the file name is compared, because the folder depends on the machine.
    QCOMPARE(QFileInfo(suggested).fileName(), fileName);
}

void WindowToolsTest::pdfFileNameStaysWithinTwoHundredBytes_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("fileName"); // empty: only the limits are checked
    // A 1 with 300 zeros is shortened to 1e+300, so the pitch and grade still fit into the name.
    QTest::newRow("huge number") << "1" + QString(300, '0') << "6"
                                 << "M1e+300x1.5-6H.pdf";
    // The name is cut to fill the limit: M, 195 letters and .pdf make 1 + 195 + 4 = 200 bytes.
    // With three-byte ideographs 65 fit, as 1 + 65 × 3 + 4 is also 200.
    QTest::newRow("long text of one-byte characters") << QString(400, 'd') << "6"
                                                      << "M" + QString(195, 'd') + ".pdf";
    // Three and four bytes a character: the name must not end in half a character.
    QTest::newRow("long text of ideographs") << QString(100, QChar(0x87BA)) << "6"
                                             << "M" + QString(65, QChar(0x87BA)) + ".pdf";
    // At four bytes a character at most 48 whole ones fit: 1 + 48 × 4 + 4 = 197, and one more
    // would make 201. Each takes two QChars, so a cut between them would leave half a character.
    QTest::newRow("long text outside the BMP")
        << QString::fromUtf8("\xF0\x9D\x9F\x99").repeated(100) << "6"
        << "";
    // The slash would split the name into folders and becomes an underscore, while the tab after
    // the grade is dropped.
    QTest::newRow("slash and control characters") << "1/2"
                                                  << "6\t"
                                                  << "M1_2x1.5-6H.pdf";
}

void WindowToolsTest::pdfFileNameStaysWithinTwoHundredBytes() {
    QFETCH(QString, diameter);
    QFETCH(QString, grade);
    QFETCH(QString, fileName);
    // Calls the function directly and not through the window, because most of these texts are not
    // numbers that a run would accept.
    const QString name =
        pdfFileName({diameter.toStdString(), "1.5", grade.toStdString(), Position::H, "0.866"});
    const QByteArray bytes = name.toUtf8();
    QVERIFY2(bytes.size() <= 200, qPrintable(QString::number(bytes.size())));
    QVERIFY(name.endsWith(".pdf"));
    // Half of a surrogate pair cannot be written as UTF-8 and read back unchanged, so a badly cut
    // name fails here.
    QCOMPARE(QString::fromUtf8(bytes), name);
    // A replacement character already in the name would survive the round trip above, so it is
    // looked for separately.
    QVERIFY(!name.contains(QChar(0xFFFD)));
    if (!fileName.isEmpty())
        QCOMPARE(name, fileName);
}

void WindowToolsTest::saveDialogOpensInDocumentsThenInTheLastFolder() {
    // The folder and the PDF in it are removed when the test ends.
    QTemporaryDir chosen;
    QVERIFY(chosen.isValid());
    QStringList offered;
    m_window->setSaveFileChooser([&](QWidget*, const QString& path) {
        offered << QFileInfo(path).absolutePath();
        // The path has just been added, so the size is 1 on the first call. That call returns a
        // real path and a PDF is written, and the second call cancels.
        return offered.size() == 1 ? chosen.filePath("first.pdf") : QString();
    });
    action("savePdf")->trigger();
    action("savePdf")->trigger();
    // This can be empty on a system without such a folder. The home folder is expected then.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(offered, (QStringList{documents.isEmpty() ? QDir::homePath() : documents,
                                   QFileInfo(chosen.path()).absoluteFilePath()}));
    QVERIFY(QFileInfo::exists(chosen.filePath("first.pdf")));
}

void WindowToolsTest::titleNamesTheThreadAndWhetherItIsStandard_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("pitch");
    QTest::addColumn<QString>("mark");
    QTest::newRow("coarse") << "10"
                            << "1.5"
                            << " — M10×1.5 粗牙";
    // The title shows the short numbers, so 10.0 and 1.250 become 10 and 1.25.
    QTest::newRow("fine, typed with zeros") << "10.0"
                                            << "1.250"
                                            << " — M10×1.25 细牙";
    // A pitch outside the standard series still calculates without a message. Only the title tells
    // the difference.
    QTest::newRow("not in ISO 261") << "10"
                                    << "1.3"
                                    << " — M10×1.3 非标准螺纹";
}

void WindowToolsTest::titleNamesTheThreadAndWhetherItIsStandard() {
    QFETCH(QString, diameter);
    QFETCH(QString, pitch);
    QFETCH(QString, mark);
    const QString caption = "米制普通内螺纹参数计算";
    // Kept to show that the longer title neither moves nor resizes the window.
    const QRect frame = m_window->frameGeometry();
    typeRun(diameter, pitch, "6", "0.866", "OpH");
    // Typing alone changes nothing.
    QCOMPARE(m_window->windowTitle(), caption);
    MessageBoxWatcher watcher;
    clickControl(*m_window, "Command1");
    QCOMPARE(watcher.boxes().size(), 0);
    QCOMPARE(m_window->windowTitle(), caption + mark);
    QCOMPARE(m_window->frameGeometry(), frame);
    // A refused run leaves the mark of the results still shown; clearing removes it.
    typeInto(*m_window, "txta", "");
    clickControl(*m_window, "Command1");
    // The watcher has been in place since before the first run, which opened nothing, so this one
    // box is the refusal.
    QCOMPARE(watcher.boxes().size(), 1);
    QCOMPARE(m_window->windowTitle(), caption + mark);
    clickControl(*m_window, "Command5");
    QCOMPARE(m_window->windowTitle(), caption);
}

// Qt's own menus and dialogs in Chinese, whatever the locale (the de_DE run too): a box's context
// menu and the buttons and labels of the save dialog.
void WindowToolsTest::qtOwnTextsAreChinese() {
    // Installed before the menu and the dialog are made, since their texts are looked up when they
    // are created.
    QVERIFY(installQtTranslation());
    const auto chinese = [](const QString& text) {
        // One Han character is enough, so shortcuts and access keys in Latin letters within the
        // text do no harm.
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.script() == QChar::Script_Han; });
    };
    // Qt hands the new menu over to the caller, so the pointer here has to delete it.
    const std::unique_ptr<QMenu> menu(editor(*m_window, "txta")->createStandardContextMenu());
    QStringList items;
    for (QAction* item : menu->actions()) {
        if (!item->isSeparator())
            items << item->text();
    }
    QCOMPARE(items.size(), 7); // undo, redo, cut, copy, paste, delete, select all
    for (const QString& item : items)
        QVERIFY2(chinese(item), qPrintable(items.join(", ")));

    QFileDialog dialog(m_window.get(), "另存为 PDF");
    // A native dialog would take its texts from the platform and have no Qt widgets to search.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Shown without exec(), which would block the test until somebody closed the dialog.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QStringList seen;
    for (QAbstractButton* button : buttons->buttons())
        seen << button->text();
    QCOMPARE(seen.size(), 2); // save, cancel
    for (const QString& text : seen)
        QVERIFY2(chinese(text), qPrintable(seen.join(", ")));
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // Hidden or empty labels have no text a user could read, so they are passed over.
        if (label->isVisible() && !label->text().isEmpty())
            QVERIFY2(chinese(label->text()), qPrintable(label->text()));
    }
}

void WindowToolsTest::inputBoxesHoldAThousandCharacters_data() {
    QTest::addColumn<QString>("field");
    // The four inputs of a run come first, and the limit has to hold for the three further boxes
    // as well.
    for (const char* name : {"txta", "txtb", "txtd02", "Combo4", "m1", "tl2", "zl2"})
        QTest::newRow(name) << name;
}

void WindowToolsTest::inputBoxesHoldAThousandCharacters() {
    QFETCH(QString, field);
    QLineEdit* box = editor(*m_window, field);
    // The property is checked first and then the behaviour: of 1,001 letters typed, the first
    // 1,000 remain.
    QCOMPARE(box->maxLength(), 1000);
    // Letters, which no rule rewrites, typed past the limit.
    typeInto(*m_window, field, QString(1001, 'x'));
    QCOMPARE(box->text(), QString(1000, 'x'));
}

// Creates the application object and runs the test slots. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(WindowToolsTest)
#include "window_tools_test.moc"
