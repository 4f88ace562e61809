// The calculator's window driven as a user drives it: its opening state, the design's controls,
// the keyboard order, the worked example key by key, the messages of refused runs, the clear
// command, the wire-size helper and the end-length fields as they are typed into.

#include "window_driver.h"

#include "app/common/fonts.h"
#include "app/common/qt_text.h"
#include "app/sheet/main_window.h"
#include "app/sheet/window_layout.h"
#include "calc/calculate.h"
#include "calc/memory_sheet.h"
#include "tables/measuring_wires.h"
#include "tests/support/golden_sheet.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <map>
#include <memory>
#include <string>

using namespace threadcalc;
using namespace threadcalc::gui;
using namespace threadcalc::test;

namespace {

// The worked example as its golden sheet for the position writes it down (tests/golden, the one
// place of its texts): the inputs the test types, and the 47 outputs by field. Lines the reader
// could not take and outputs the sheet does not list come back as problems.
struct WorkedExample {
    // Keyed by the sheet's own input names, such as diameter or wire, not by the names of the
    // window's controls; typeWorkedExample compares the whole map.
    std::map<std::string, std::string> inputs;
    // Holds an entry just for the fields that the sheet lists, so its size proves nothing about
    // completeness; an absent field shows up in problems instead.
    std::map<Field, QString> outputs;
    // Empty means that the sheet was read without errors and gave a text for each field of
    // kOutputFields. Callers must check this before they rely on outputs.
    QStringList problems;
};

// Reads the sheet again on each call and never fails by itself: it gathers the troubles in the
// result, so that the calling test can report them all at once. A position other than "G" selects
// the 6H sheet.
WorkedExample workedExample(const QString& position) {
    const std::string file = position == "G" ? "m10x1.5-6G.sheet" : "m10x1.5-6H.sheet";
    const golden::GoldenSheet sheet = golden::readGoldenSheet(file);
    WorkedExample example;
    example.inputs = sheet.inputs;
    for (const std::string& error : sheet.errors)
        example.problems << QString::fromStdString(error);
    // Walks the program's list of outputs rather than the sheet's, so that an output missing from
    // the sheet is noticed. An extra field in the sheet is ignored.
    for (Field field : kOutputFields) {
        const auto text = sheet.fields.find(std::string(fieldName(field)));
        if (text == sheet.fields.end())
            example.problems << QString::fromStdString(file + ": no field ") +
                                    qtText(fieldName(field));
        else
            example.outputs[field] = QString::fromStdString(text->second);
    }
    return example;
}

} // namespace

// Qt Test runs the private slots as tests. It calls initTestCase once at the start, and init and
// cleanup around each test and each row of its data, so that no row sees what another one typed. A
// slot whose name ends in _data supplies the rows for the slot of the same name without that
// ending.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensWithGradeSixWireFirstAndEmptyBoxes();
    void showsEveryDesignControlAtItsPlace();
    void designControlsFitTheirFramesAndNeverOverlap();
    void usesSongStyleDesignFonts();
    void tabMovesThroughInputsInReadingOrder();
    void calculatesWorkedExampleTypedKeyByKey_data();
    void calculatesWorkedExampleTypedKeyByKey();
    void refusedRunShowsMessageAndKeepsFields_data();
    void refusedRunShowsMessageAndKeepsFields();
    void clearEmptiesOutputsOnly();
    void wireHelperFollowsEveryKey_data();
    void wireHelperFollowsEveryKey();
    void endLengthRoundsWhileTyping_data();
    void endLengthRoundsWhileTyping();
    void secondCalculationOverwritesFirst();

private:
    // Fills in the example but does not press Command1, so a test can still look at the inputs or
    // set up a message watcher before the calculation.
    void typeWorkedExample(const QString& position);
    // Gives null when the window has no such combo box. The tests use the result without a check,
    // so the name must be one that the window really has.
    QComboBox* combo(const char* name) { return m_window->findChild<QComboBox*>(name); }
    QRadioButton* option(const char* name) { return m_window->findChild<QRadioButton*>(name); }

    // Made by init and destroyed by cleanup; the tests borrow it and must not keep pointers to its
    // controls beyond their own run.
    std::unique_ptr<MainWindow> m_window;
};

// Runs before the first window is made. The helper returns a description of what went wrong, or an
// empty text, so a failure here stops the run with a reason instead of letting the later tests
// fail on their texts.
void WindowTest::initTestCase() {
    const QString problem = adoptTestLocale();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void WindowTest::init() {
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // Waits for the window to be active, not just visible: without an active window
    // QApplication::focusWidget() gives null, and the opening focus and Tab tests use that widget
    // directly.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void WindowTest::cleanup() {
    // Destroys the window before init makes the next one. Left to the assignment in init, the new
    // window would be built while the old one still existed, and the two could compete for the
    // keyboard focus.
    m_window.reset();
}

// Needs a window whose grade is still the opening 6, because the grade is compared with the golden
// sheet but not typed. Calling it after a test has changed Combo4 would calculate another thread.
void WindowTest::typeWorkedExample(const QString& position) {
    // The golden sheet of the example gives these inputs, the grade being the opening one.
    const WorkedExample example = workedExample(position);
    QVERIFY2(example.problems.isEmpty(), qPrintable(example.problems.join('\n')));
    const std::map<std::string, std::string> typed = {{"diameter", "10"},
                                                      {"pitch", "1.5"},
                                                      {"grade", "6"},
                                                      {"position", position.toStdString()},
                                                      {"wire", "0.866"}};
    // Compares the whole maps, so a changed value, a missing input and an additional input all
    // fail. This ties the literals typed below to the sheet whose outputs are expected.
    QVERIFY2(example.inputs == typed, "the golden sheet holds other inputs than the test types");
    typeInto(*m_window, "txta", "10");
    typeInto(*m_window, "txtb", "1.5");
    chooseFromList(*combo("txtd02"), "0.866");
    // Clicks the button for H as well, although the window opens with it checked, so the position
    // does not depend on the opening state.
    clickControl(*m_window, position == "G" ? "OpG" : "OpH");
}

void WindowTest::opensWithGradeSixWireFirstAndEmptyBoxes() {
    QCOMPARE(m_window->windowTitle(), QString("米制普通内螺纹参数计算"));
    QCOMPARE(m_window->objectName(), QString("Form1"));
    QVERIFY(!m_window->windowIcon().isNull());
    QCOMPARE(m_window->size(), QSize(474, 683));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());

    QCOMPARE(combo("Combo4")->currentText(), QString("6"));
    QCOMPARE(combo("txtd02")->currentText(), QString("0.118"));
    QVERIFY(option("OpH")->isChecked());
    QVERIFY(!option("OpG")->isChecked());
    for (QLineEdit* box : m_window->findChildren<QLineEdit*>()) {
        // An editable combo box has a line edit of its own, which shows the chosen item and so is
        // not empty at the start. Line edits whose parent is a combo box are therefore skipped.
        if (qobject_cast<QComboBox*>(box->parentWidget()) == nullptr)
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    }
    // The cursor starts in the diameter box. The Tab test builds on this, as its first expected
    // stop is the control after txta.
    QCOMPARE(QApplication::focusWidget(), editor(*m_window, "txta"));

    QComboBox* grades = combo("Combo4");
    QCOMPARE(grades->count(), 5);
    // Each item carries its grade twice, as text and as a number: item 0 is 4, and item 4 is 4 + 4
    // = 8.
    for (int i = 0; i < grades->count(); ++i) {
        QCOMPARE(grades->itemText(i), QString::number(4 + i));
        QCOMPARE(grades->itemData(i).toInt(), 4 + i);
    }
    QComboBox* wires = combo("txtd02");
    // The list must hold the table's wires in the table's order and with its exact texts, since
    // chooseFromList is given such a text, for example "0.866".
    QCOMPARE(wires->count(), static_cast<int>(kMeasuringWires.size()));
    for (int i = 0; i < wires->count(); ++i)
        QCOMPARE(wires->itemText(i), qtText(kMeasuringWires[static_cast<std::size_t>(i)]));
}

void WindowTest::showsEveryDesignControlAtItsPlace() {
    // A few controls where the design puts them, in pixels worked out by hand at 15 twips a
    // pixel: the window's corners and one control of each frame.
    const struct {
        const char* name;
        // Left, top, width and height, measured from the control's parent and not from the window,
        // as geometry() gives them. Text59 at 360, 306 is thus placed within its own container.
        QRect pixels;
    } placed[] = {
        {"Frame6", {8, 8, 457, 669}},   {"Frame4", {26, 20, 409, 50}},
        {"m1", {98, 21, 46, 19}},       {"txta", {46, 35, 43, 18}},
        {"OpG", {94, 24, 25, 19}},      {"m30", {135, 22, 52, 18}},
        {"Command2", {14, 98, 50, 21}}, {"m15", {292, 24, 32, 18}},
        {"Text59", {360, 306, 43, 18}}, {"Text55", {284, 338, 43, 18}},
    };
    // These hand-worked numbers do not come from the layout table, so a wrong value in the table
    // fails here even though the loop after this one, which takes its expectations from the table,
    // would accept it.
    for (const auto& c : placed) {
        auto* control = m_window->findChild<QWidget*>(c.name);
        QVERIFY2(control, c.name);
        QCOMPARE(control->geometry(), c.pixels);
    }

    for (const ControlSpec& spec : windowControls()) {
        const QString name = qtText(spec.name);
        auto* control = m_window->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable("missing " + name));
        // The design's window is the page the window shows (and scrolls when it must).
        const QString parent = spec.parent.empty() ? QString("clientArea") : qtText(spec.parent);
        // Geometry is relative to the parent, so the parent is checked first: the right numbers in
        // the wrong frame would put the control elsewhere in the window.
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QVERIFY2(control->isVisible(), qPrintable(name));

        // Every design value is a whole number of pixels, so that plain division gives it.
        for (int twips : {spec.left, spec.top, spec.width, spec.height})
            QVERIFY2(twips % 15 == 0, qPrintable(name));
        // The remainder check above makes these divisions exact. The left edge of 8 pixels
        // expected of Frame6, for instance, is 120 twips, and 120 / 15 = 8; a value of 125 would
        // also give 8 here, but is refused above.
        const QRect design(spec.left / 15, spec.top / 15, spec.width / 15, spec.height / 15);
        QCOMPARE(control->geometry(), design);

        const QString accessible = control->accessibleName();
        QVERIFY2(!accessible.isEmpty(), qPrintable(name));
        // One Han character is enough. An object name such as txta passed on as the accessible
        // name has none, and fails.
        QVERIFY2(std::any_of(accessible.begin(), accessible.end(),
                             [](QChar c) { return c.script() == QChar::Script_Han; }),
                 qPrintable(name + ": " + accessible));
    }
    auto* label = m_window->findChild<QWidget*>("Label1(6)");
    // The colour is compared exactly. This is the label that carries the hint about the actual
    // wire having to be at least as thick as the theoretical one, and Label1(4) must carry the
    // same hint.
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 192, 0));
    QCOMPARE(label->toolTip(), QString("选择的实际三针直径要≥理论三针直径"));
    QCOMPARE(m_window->findChild<QWidget*>("Label1(4)")->toolTip(), label->toolTip());
    for (QLineEdit* box : m_window->findChildren<QLineEdit*>()) {
        if (qobject_cast<QComboBox*>(box->parentWidget()) == nullptr)
            QCOMPARE(box->alignment(), Qt::AlignCenter);
    }
}

// Checked on the widgets alone, not against the layout table: a control of the design appears
// exactly once, lies wholly inside its container, and no two controls that take input cover each
// other, so that every one of them can be seen and clicked.
void WindowTest::designControlsFitTheirFramesAndNeverOverlap() {
    const QStringList designNames = {
        "Frame6",    "Frame4", "Frame3(0)", "Frame3(19)", "Frame3(12)", "Frame3(1)", "Frame3(8)",
        "Frame3(5)", "m1",     "m2",        "txta",       "txtb",       "txtd02",    "Combo4",
        "OpH",       "OpG",    "m6",        "m7",         "m30",        "EI",        "m9",
        "m10",       "EI1",    "Command5",  "Command1",   "Command2",   "m11",       "m12",
        "m13",       "m14",    "m15",       "l",          "m16",        "m17",       "dd1",
        "m23",       "m24",    "tl2",       "zl2",        "m18",        "m19",       "m25",
        "m26",       "m20",    "m27",       "m21",        "m22",        "m28",       "m29",
        "Text65",    "Text66", "Text67",    "Text68",     "Text64",     "Text58",    "Text57",
        "Text56",    "Text63", "Text62",    "Text61",     "Text60",     "Text59",    "Text52",
        "Text53",    "Text54", "Text55"};
    // Collects the controls other than frames, for the pairwise overlap check at the end.
    QList<QWidget*> inputs;
    for (const QString& name : designNames) {
        const QList<QWidget*> found = m_window->findChildren<QWidget*>(name);
        // This check comes before constFirst(), which must not be called on an empty list. It also
        // catches a name used twice, where findChild would quietly return one of the two.
        QVERIFY2(found.size() == 1,
                 qPrintable(QString("%1 appears %2 times").arg(name).arg(found.size())));
        QWidget* control = found.constFirst();
        QVERIFY2(control->isVisible(), qPrintable(name));
        // rect() starts at 0, 0 and geometry() is measured from the same parent, so the two can be
        // compared directly, without mapping.
        const QRect inParent = control->parentWidget()->rect();
        QVERIFY2(inParent.contains(control->geometry()),
                 qPrintable(QString("%1 at %2,%3 %4x%5 leaves its container")
                                .arg(name)
                                .arg(control->x())
                                .arg(control->y())
                                .arg(control->width())
                                .arg(control->height())));
        // Frames are left out because they contain other controls, and would be reported as
        // overlapping their own contents.
        if (!name.startsWith("Frame"))
            inputs << control;
    }
    // The labels too, which the layout table also lists.
    for (const ControlSpec& spec : windowControls()) {
        const QList<QWidget*> found = m_window->findChildren<QWidget*>(qtText(spec.name));
        QVERIFY2(found.size() == 1, qPrintable(qtText(spec.name)));
        QVERIFY2(
            found.constFirst()->parentWidget()->rect().contains(found.constFirst()->geometry()),
            qPrintable(qtText(spec.name) + " leaves its container"));
    }
    // Takes each pair once, as j starts after i. The positions are mapped to the window first,
    // because controls in different frames have coordinates that cannot be compared with each
    // other.
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        const QRect a(inputs[i]->mapTo(m_window.get(), QPoint()), inputs[i]->size());
        for (qsizetype j = i + 1; j < inputs.size(); ++j) {
            const QRect b(inputs[j]->mapTo(m_window.get(), QPoint()), inputs[j]->size());
            // Controls that merely touch are accepted. A box 43 pixels wide at 46 covers the
            // columns 46 to 88, so a neighbour that starts at 89 does not intersect it.
            QVERIFY2(!a.intersects(b),
                     qPrintable(inputs[i]->objectName() + " overlaps " + inputs[j]->objectName()));
        }
    }
}

void WindowTest::usesSongStyleDesignFonts() {
    for (const ControlSpec& spec : windowControls()) {
        auto* control = m_window->findChild<QWidget*>(qtText(spec.name));
        // The grade list is the one control with a larger font; the sizes are in points, not
        // pixels.
        const double expected = spec.name == "Combo4" ? 12 : 10.5;
        QCOMPARE(control->font().pointSizeF(), expected);
        // The embedded font, whatever fonts the machine has.
        const QString family = QFontInfo(control->font()).family();
        // QFontInfo tells the family actually used to draw, while the font itself would just
        // repeat the family asked for, even where another one stands in for it.
        QVERIFY2(family == kWindowFontFamily, qPrintable(qtText(spec.name) + " shows " + family));
    }
}

void WindowTest::tabMovesThroughInputsInReadingOrder() {
    // Starts at txtb because the focus opens in txta. Of the two position buttons just OpH, the
    // checked one, is a stop.
    const QStringList expected = {"txtb",     "txtd02",   "Combo4",   "OpH",
                                  "Command5", "Command1", "Command2", "m1"};
    QStringList seen;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The key goes to whichever widget has the focus now, so each step continues from the
        // result of the last one. A stop that swallowed Tab would appear twice in the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // The editor of a combo box stands for the combo box.
        if (qobject_cast<QComboBox*>(focus->parentWidget()))
            focus = focus->parentWidget();
        seen << focus->objectName();
    }
    QCOMPARE(seen, expected);
}

void WindowTest::calculatesWorkedExampleTypedKeyByKey_data() {
    QTest::addColumn<QString>("position");
    QTest::newRow("position H") << "H";
    QTest::newRow("position G") << "G";
}

void WindowTest::calculatesWorkedExampleTypedKeyByKey() {
    // Runs once per row, each time in a new window, so the G row cannot pass on results left by
    // the H row.
    QFETCH(QString, position);
    typeWorkedExample(position);
    QCOMPARE(combo("txtd02")->currentText(), QString("0.866"));
    // Set up before the click, since a message box would open and be answered while the click is
    // still being handled.
    MessageBoxWatcher watcher;
    clickControl(*m_window, "Command1");
    QVERIFY(watcher.boxes().isEmpty());

    // The texts must match exactly, trailing zeros included: "9.03" would not do for "9.030".
    // typeWorkedExample has required a sheet without problems, so the loop covers all of
    // kOutputFields.
    for (const auto& [field, want] : workedExample(position).outputs) {
        const QString got = fieldText(*m_window, field);
        QVERIFY2(got == want, qPrintable(QString("%1: expected \"%2\", shows \"%3\"")
                                             .arg(qtText(fieldName(field)), want, got)));
    }
    // The inputs stay as typed.
    QCOMPARE(editor(*m_window, "txta")->text(), QString("10"));
    QCOMPARE(editor(*m_window, "txtb")->text(), QString("1.5"));
    QCOMPARE(combo("Combo4")->currentText(), QString("6"));
}

void WindowTest::refusedRunShowsMessageAndKeepsFields_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("pitch");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("deviationText"); // what EI and EI1 then show; empty: unchanged

    QTest::newRow("empty diameter") << ""
                                    << "1.5"
                                    << "6"
                                    << "0.866"
                                    << "H"
                                    << "请输入公称直径"
                                    << "";
    // With both boxes empty, a single message about the diameter is expected, and none about the
    // pitch.
    QTest::newRow("both empty") << ""
                                << ""
                                << "6"
                                << "0.866"
                                << "H"
                                << "请输入公称直径"
                                << "";
    // A comma is not taken as a decimal point, so "1,5" counts as no number and the message asks
    // for the pitch.
    QTest::newRow("pitch not a number") << "10"
                                        << "1,5"
                                        << "6"
                                        << "0.866"
                                        << "H"
                                        << "请输入螺距"
                                        << "";
    QTest::newRow("grade 5 refuses pitch 0.2") << "10"
                                               << "0.2"
                                               << "5"
                                               << "0.866"
                                               << "H"
                                               << "螺纹无参数"
                                               << "";
    // All inputs are valid numbers here; it is their combination, a pitch of 3 on a diameter of 1,
    // that makes no thread.
    QTest::newRow("pitch too coarse for the diameter") << "1"
                                                       << "3"
                                                       << "6"
                                                       << "0.866"
                                                       << "H"
                                                       << "螺距相对公称直径过大，螺纹不成立"
                                                       << "";
    QTest::newRow("wire not a number") << "10"
                                       << "1.5"
                                       << "6"
                                       << "abc"
                                       << "H"
                                       << "请输入三针直径"
                                       << "";
    // The refusal comes after the run has written the two deviations, so these change and the
    // other outputs keep the previous result. Position H gives "0"; the next row has the same
    // inputs in position G and gives "0.026".
    QTest::newRow("grade 8 d 30 P 1, H: only EI and EI1 written") << "30"
                                                                  << "1"
                                                                  << "8"
                                                                  << "0.866"
                                                                  << "H"
                                                                  << "螺纹无参数"
                                                                  << "0";
    QTest::newRow("grade 8 d 30 P 1, G: only EI and EI1 written") << "30"
                                                                  << "1"
                                                                  << "8"
                                                                  << "0.866"
                                                                  << "G"
                                                                  << "螺纹无参数"
                                                                  << "0.026";
}

void WindowTest::refusedRunShowsMessageAndKeepsFields() {
    QFETCH(QString, diameter);
    QFETCH(QString, pitch);
    QFETCH(QString, grade);
    QFETCH(QString, wire);
    QFETCH(QString, position);
    QFETCH(QString, message);
    QFETCH(QString, deviationText);

    // A previous result on the sheet, which a refused run must leave alone.
    typeWorkedExample("G");
    clickControl(*m_window, "Command1");
    const auto before = outputTexts(*m_window);
    // Proves that there is a result to preserve. If the first calculation had written nothing,
    // comparing empty texts with empty texts later would pass without testing anything.
    QCOMPARE(before.at(Field::m20), QString("10.375"));

    typeInto(*m_window, "txta", diameter);
    typeInto(*m_window, "txtb", pitch);
    // Typed rather than picked from the list, as is the wire below, because a row may hold a text
    // that no list item has, such as "abc".
    typeInto(*m_window, "Combo4", grade);
    typeInto(*m_window, "txtd02", wire);
    clickControl(*m_window, position == "G" ? "OpG" : "OpH");
    // Changing the inputs computes nothing by itself.
    QCOMPARE(outputTexts(*m_window), before);

    MessageBoxWatcher watcher;
    clickControl(*m_window, "Command1");
    // Exactly one box: a refusal that went unreported and one that was reported twice both fail.
    QCOMPARE(watcher.boxes().size(), 1);
    const SeenBox& box = watcher.boxes().constFirst();
    QCOMPARE(box.text, message);
    QCOMPARE(box.title, QString("米制普通内螺纹参数计算"));
    QCOMPARE(box.buttons, QStringList{"确定"});
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QVERIFY(box.modal);

    // Starts from the old result and replaces just what the row says. For the grade 8 row in
    // position G, EI and EI1 become "0.026"; for a row with an empty deviationText nothing is
    // replaced.
    auto expected = before;
    if (!deviationText.isEmpty()) {
        expected[Field::EI] = deviationText;
        expected[Field::EI1] = deviationText;
    }
    const auto after = outputTexts(*m_window);
    for (Field field : kOutputFields) {
        QVERIFY2(
            after.at(field) == expected.at(field),
            qPrintable(QString("%1: expected \"%2\", shows \"%3\"")
                           .arg(qtText(fieldName(field)), expected.at(field), after.at(field))));
    }
    // The refused texts stay in their boxes, even one like "abc", so that the user can correct
    // them.
    QCOMPARE(editor(*m_window, "txta")->text(), diameter);
    QCOMPARE(combo("txtd02")->currentText(), wire);
}

void WindowTest::clearEmptiesOutputsOnly() {
    typeWorkedExample("G");
    typeInto(*m_window, "m1", "1.5");
    clickControl(*m_window, "Command1");
    // Makes sure that the outputs are filled before the clear; otherwise the check for empty
    // fields would pass on a sheet that was never calculated.
    QCOMPARE(fieldText(*m_window, Field::m7), QString("9.026"));

    clickControl(*m_window, "Command5");
    for (Field field : kOutputFields)
        QVERIFY2(fieldText(*m_window, field).isEmpty(), qPrintable(qtText(fieldName(field))));
    QCOMPARE(editor(*m_window, "txta")->text(), QString("10"));
    QCOMPARE(editor(*m_window, "txtb")->text(), QString("1.5"));
    QCOMPARE(combo("Combo4")->currentText(), QString("6"));
    QCOMPARE(combo("txtd02")->currentText(), QString("0.866"));
    QVERIFY(option("OpG")->isChecked());
    // The helper's pair survives too: m1 keeps the typed pitch, and m2 the wire worked out from
    // it.
    QCOMPARE(editor(*m_window, "m1")->text(), QString("1.5"));
    QCOMPARE(editor(*m_window, "m2")->text(), QString("0.866"));

    // The next calculation writes every output again.
    clickControl(*m_window, "Command1");
    for (const auto& [field, want] : workedExample("G").outputs)
        QCOMPARE(fieldText(*m_window, field), want);
}

void WindowTest::wireHelperFollowsEveryKey_data() {
    QTest::addColumn<QString>("keys"); // '<' stands for Backspace
    QTest::addColumn<QStringList>("wireAfterEachKey");
    // One entry for each key. After "1" and "1." the pitch is 1, and 1 × 0.57735 gives 0.577;
    // after "1.5" it is 1.5 × 0.57735 = 0.866.
    QTest::newRow("1.5") << "1.5" << QStringList{"0.577", "0.577", "0.866"};
    QTest::newRow("1.75") << "1.75" << QStringList{"0.577", "0.577", "0.981", "1.010"};
    // "0" and "0." both read as a pitch of 0, which leaves the wire empty; "0.5" then gives 0.289.
    QTest::newRow("0.5: no wire while the pitch is 0") << "0.5" << QStringList{"", "", "0.289"};
    QTest::newRow("a negative pitch has no wire") << "-1.5" << QStringList{"", "", "", ""};
    QTest::newRow("3") << "3" << QStringList{"1.732"};
    // Backspace empties the pitch, and the wire must go with it rather than stay at 1.155.
    QTest::newRow("deleted again") << "2<" << QStringList{"1.155", ""};
}

void WindowTest::wireHelperFollowsEveryKey() {
    QFETCH(QString, keys);
    QFETCH(QStringList, wireAfterEachKey);
    QLineEdit* pitch = editor(*m_window, "m1");
    pitch->setFocus();
    QStringList seen;
    // Real key events are sent one at a time, and m2 is read after each, so a helper that reacted
    // just to the finished text would fail.
    for (QChar key : keys) {
        if (key == '<')
            QTest::keyClick(pitch, Qt::Key_Backspace);
        else
            QTest::keyClick(pitch, key.toLatin1());
        seen << editor(*m_window, "m2")->text();
    }
    QCOMPARE(seen, wireAfterEachKey);
    // The helper touches nothing of the calculation.
    for (Field field : kOutputFields)
        QVERIFY(fieldText(*m_window, field).isEmpty());
}

void WindowTest::endLengthRoundsWhileTyping_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursorAt");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<int>("cursorAfter");
    // The text becomes "12." for a moment and is rounded back to "12", with the cursor at its end
    // and not at its start.
    QTest::newRow("tl2: point after 12 vanishes") << "tl2"
                                                  << "12" << 2 << "."
                                                  << "12" << 2;
    QTest::newRow("zl2: point after 8 vanishes") << "zl2"
                                                 << "8" << 1 << "."
                                                 << "8" << 1;
    // The point turns "125" into "12.5", which rounds up to "13". The cursor stood at 3 after the
    // point and must move back to 2, the end of the shorter text.
    QTest::newRow("tl2: point inside 125 rounds 12.5") << "tl2"
                                                       << "125" << 2 << "."
                                                       << "13" << 2;
    // A whole number needs no rounding, so the cursor stays after the inserted digit, at 2, and
    // does not jump to the end of "123".
    QTest::newRow("tl2: digit inside keeps cursor") << "tl2"
                                                    << "13" << 1 << "2"
                                                    << "123" << 2;
    // "8." is rounded to "8" before the 5 arrives, so the result is "85" and not 8.5 or 9. The
    // rounding follows each key, not the finished entry.
    QTest::newRow("zl2: typing 8.5 key by key") << "zl2"
                                                << "" << 0 << "8.5"
                                                << "85" << 2;
}

void WindowTest::endLengthRoundsWhileTyping() {
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(int, cursorAt);
    QFETCH(QString, typed);
    QFETCH(QString, shows);
    QFETCH(int, cursorAfter);
    QLineEdit* box = editor(*m_window, field);
    typeInto(*m_window, field, start);
    // Checks that the starting text itself came through unchanged, so that what is seen later is
    // due to the typed keys alone.
    QCOMPARE(box->text(), start);
    // Set explicitly, because the row's cursor position may lie inside the text while typing the
    // start leaves it wherever the typing ended.
    box->setCursorPosition(cursorAt);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), shows);
    QCOMPARE(box->cursorPosition(), cursorAfter);
}

void WindowTest::secondCalculationOverwritesFirst() {
    typeWorkedExample("H");
    clickControl(*m_window, "Command1");
    // Kept to show at the end that the second run really replaced these texts.
    const auto first = outputTexts(*m_window);

    typeInto(*m_window, "txta", "12");
    typeInto(*m_window, "txtb", "1.75");
    typeInto(*m_window, "Combo4", "7");
    chooseFromList(*combo("txtd02"), "1.008");
    clickControl(*m_window, "OpG");
    MessageBoxWatcher watcher;
    clickControl(*m_window, "Command1");
    QVERIFY(watcher.boxes().isEmpty());

    // The same two runs on the core's own sheet.
    MemorySheet reference;
    // The first entry names its type, a pair of a field and a text, and the bare braces after it
    // take the same type; without it the list would have no type to deduce.
    for (const auto& [field, text] : {std::pair{Field::txta, "10"},
                                      {Field::txtb, "1.5"},
                                      {Field::Combo4, "6"},
                                      {Field::txtd02, "0.866"}})
        reference.setText(field, text);
    // A message means a refused run, so its absence is required before the sheet may serve as a
    // reference. No position has been set yet, so this run uses the sheet's starting one.
    QVERIFY(!calculate(reference).message);
    for (const auto& [field, text] : {std::pair{Field::txta, "12"},
                                      {Field::txtb, "1.75"},
                                      {Field::Combo4, "7"},
                                      {Field::txtd02, "1.008"}})
        reference.setText(field, text);
    // Set between the two runs, as the click on OpG comes between them in the window.
    reference.setPosition(Position::G);
    QVERIFY(!calculate(reference).message);

    int changed = 0;
    for (Field field : kOutputFields) {
        const QString want = QString::fromStdString(reference.text(field));
        const QString got = fieldText(*m_window, field);
        QVERIFY2(got == want, qPrintable(QString("%1: expected \"%2\", shows \"%3\"")
                                             .arg(qtText(fieldName(field)), want, got)));
        changed += got != first.at(field) ? 1 : 0;
    }
    // Guards against two inputs so alike that leftovers of the first run would pass as results of
    // the second. The bound is below the full number of outputs, which leaves room for a few that
    // come out the same in both runs.
    QVERIFY(changed > 40);
}

// Supplies main, which creates the application object before the test object, as widgets need one.
// The moc file is included after it because a class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
