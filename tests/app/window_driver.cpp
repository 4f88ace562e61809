/*
 * Finds the widgets of a window by object name and sends them key and mouse events through QTest,
 * so the tests pass through the same event handling as real input. Typing and reading both go
 * through editor(), which hides whether a field is a plain text box or a combo box. A missing
 * widget stops the program in the input helpers, while reading one gives a marker text.
 * MessageBoxWatcher works from a timer, because a modal box blocks the code that opened it.
 */
#include "window_driver.h"

#include "tests/support/child_process.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

namespace threadcalc::test {

namespace {

// The length is passed along because a string_view need not end with a null character.
QString nameOf(Field field) {
    const std::string_view name = fieldName(field);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

QLineEdit* editor(QWidget& window, const QString& name) {
    // The combo box is tried first, since its inner editor does not carry the design name. A combo
    // box that is not editable gives nullptr.
    if (auto* combo = window.findChild<QComboBox*>(name))
        return combo->lineEdit();
    return window.findChild<QLineEdit*>(name);
}

QString fieldText(QWidget& window, Field field) {
    QLineEdit* edit = editor(window, nameOf(field));
    // The marker makes a comparison fail with the field's name in its message instead of crashing
    // on a null pointer.
    return edit ? edit->text() : QStringLiteral("<no field %1>").arg(nameOf(field));
}

void typeInto(QWidget& window, const QString& name, const QString& text) {
    QLineEdit* edit = editor(window, name);
    QTEST_ASSERT(edit);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void chooseFromList(QComboBox& combo, const QString& item) {
    const int row = combo.findText(item);
    QTEST_ASSERT(row >= 0);
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    // The list is a window of its own; before it is exposed, its rows have no dependable position
    // to click.
    QTEST_ASSERT(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex index = view->model()->index(row, combo.modelColumn());
    // A row outside the visible part has to be scrolled in first, or its centre would lie outside
    // the viewport.
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    QTest::mouseMove(view->viewport(), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(!view->isVisible());
}

void clickControl(QWidget& window, const QString& name) {
    auto* button = window.findChild<QAbstractButton*>(name);
    QTEST_ASSERT(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The C and C++ libraries keep separate settings, so each is set and then asked for its decimal
// point. A locale that exists but uses a point is reported too, since tests run under it would
// prove nothing about commas.
QString adoptTestLocale() {
    const QByteArray name = qgetenv("THREAD_CALC_TEST_LOCALE");
    if (name.isEmpty())
        return {};
    if (std::setlocale(LC_ALL, name.constData()) == nullptr)
        return "the C library has no locale " + QString::fromLatin1(name);
    try {
        std::locale::global(std::locale(name.constData()));
    } catch (const std::runtime_error&) {
        return "the C++ library has no locale " + QString::fromLatin1(name);
    }
    const char* point = std::localeconv()->decimal_point;
    if (QByteArray(point) != ",")
        return QStringLiteral("the decimal point of %1 is \"%2\", not a comma")
            .arg(QString::fromLatin1(name), QString::fromLatin1(point));
    if (std::use_facet<std::numpunct<char>>(std::locale()).decimal_point() != ',')
        return QStringLiteral("the C++ global locale has no decimal comma");
    return {};
}

std::map<Field, QString> outputTexts(QWidget& window) {
    std::map<Field, QString> texts;
    for (Field field : kOutputFields)
        texts[field] = fieldText(window, field);
    return texts;
}

MessageBoxWatcher::MessageBoxWatcher() {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start();
}

// Called every 10 ms, mostly with no box open. The texts are copied before the click, which closes
// the box.
void MessageBoxWatcher::answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
        return;
    SeenBox seen{box->windowTitle(), box->text(), {}, box->icon(), box->isModal()};
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text();
    m_boxes << seen;
    box->buttons().constFirst()->click();
}

// Makes up to 20 attempts of at most about two seconds each, so a window that never becomes active
// gives false after some 41 seconds.
bool makeActive(QWidget& window) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        window.raise();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window, 2000))
            continue;
        // A late focus change for another window shows within a few event-loop rounds.
        QTest::qWait(50);
        if (QApplication::activeWindow() == &window)
            return true;
    }
    return false;
}

QString programOutput(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return {};
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    const testsupport::ChildResult result = testsupport::runChild(path.toStdString(), words);
    if (result.exitStatus != 0)
        return {};
    return QString::fromStdString(result.out);
}

} // namespace threadcalc::test
