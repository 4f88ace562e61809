/*
 * Turns object names into live controls and sends them simulated keys and clicks, then reads
 * results back from the widgets, fonts and PDFs. The typing and reading helpers share one lookup,
 * editor(), so a field works alike whether it is a plain box or an editable combo box. Missing
 * controls stop the run when they are to be acted on, but become readable text when they are only
 * read. The font checks collect lines of complaint, with an empty list as success. The PDF checks
 * build on one another: programOutput() runs the tool, pdfWords() parses its output,
 * overlappingWords() compares the boxes.
 */
#include "window_driver.h"

#include "tests/support/child_process.h"

#include "app/inspection/zone_painter.h"
#include "app/register/wear_chart_view.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextDocumentFragment>

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

namespace threadcalc::test {

namespace {

QString nameOf(Field field) {
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    const std::string_view name = fieldName(field);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

QLineEdit* editor(QWidget& window, const QString& name) {
    // The combo box is tried first because the name belongs to it and not to its inner editor. The
    // result is null when nothing has the name, and also for a combo box that is not editable.
    if (auto* combo = window.findChild<QComboBox*>(name))
        return combo->lineEdit();
    return window.findChild<QLineEdit*>(name);
}

QString fieldText(QWidget& window, Field field) {
    QLineEdit* edit = editor(window, nameOf(field));
    // The placeholder makes a comparison fail with the field's name in the message, where a null
    // pointer would crash the test.
    return edit ? edit->text() : QStringLiteral("<no field %1>").arg(nameOf(field));
}

void typeInto(QWidget& window, const QString& name, const QString& text) {
    QLineEdit* edit = editor(window, name);
    QTEST_ASSERT(edit);
    edit->setFocus();
    // With the old text selected, the first typed character replaces it. Typing an empty string
    // sends no key at all, hence the separate Delete below.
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
    // The list opens in a window of its own, and its rows have dependable positions only once that
    // window is on the screen.
    QTEST_ASSERT(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex index = view->model()->index(row, combo.modelColumn());
    // Scrolling comes before visualRect(): a row further down the list would otherwise give a
    // point outside the viewport, and the click would miss it.
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    QTest::mouseMove(view->viewport(), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    // The list closes through the event loop, so this polls; going on earlier could send the next
    // input to the open list.
    QTRY_VERIFY(!view->isVisible());
}

void clickControl(QWidget& window, const QString& name) {
    auto* button = window.findChild<QAbstractButton*>(name);
    QTEST_ASSERT(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QString adoptTestLocale() {
    const QByteArray name = qgetenv("THREAD_CALC_TEST_LOCALE");
    if (name.isEmpty())
        return {};
    // A null result means the C library refused the name and kept its old locale.
    if (std::setlocale(LC_ALL, name.constData()) == nullptr)
        return "the C library has no locale " + QString::fromLatin1(name);
    try {
        // Code that formats through C++ streams takes the global std::locale, which setlocale()
        // alone leaves as it was. The constructor throws for an unknown name.
        std::locale::global(std::locale(name.constData()));
    } catch (const std::runtime_error&) {
        return "the C++ library has no locale " + QString::fromLatin1(name);
    }
    // Read back from the library, since a locale can exist and still use a point: with the name
    // "C" the message says that the decimal point is ".", not a comma.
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
    // A modal box runs its own event loop while the test's code waits for it to return, and a
    // timer still fires there. The lambda may hold `this` because the timer is a member and ends
    // with the watcher.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start();
}

void MessageBoxWatcher::answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
        return;
    // Everything is copied before the click below, as closing the box may destroy it.
    SeenBox seen{box->windowTitle(), box->text(), {}, box->icon(), box->isModal()};
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text();
    m_boxes << seen;
    // The list is not empty here: QMessageBox supplies an OK button when it is shown without any.
    // One box is answered per tick, so a box opened by this click waits for a later one.
    box->buttons().constFirst()->click();
}

QStringList textMissingFromWindowFont(const QString& where, const QString& text) {
    // The font as the program carries it, not a family that fontconfig might match elsewhere.
    static const QRawFont font(QStringLiteral(":/fonts/threadcalc-song.ttf"), 12);
    if (!font.isValid())
        return {QStringLiteral("the program holds no window font")};
    // Whole code points are needed, because a character beyond U+FFFF takes two QChars and neither
    // half has a glyph. Only the first missing character of a text is reported, for example
    // `QLabel note: U+2192 → in "a → b"`.
    for (const char32_t c : text.toUcs4()) {
        // `continue` goes to the next character of the loop. A line break is a control character,
        // so texts of several lines pass.
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            continue; // drawn with no glyph
        default:
            break;
        }
        if (!font.supportsCharacter(c))
            return {QStringLiteral("%1: U+%2 %3 in \"%4\"")
                        .arg(where)
                        .arg(static_cast<uint>(c), 4, 16, QChar(u'0'))
                        .arg(QString::fromUcs4(&c, 1), text)};
    }
    return {};
}

QStringList textsMissingFromWindowFont(const QWidget& window) {
    QStringList missing;
    // findChildren() searches all levels below the window but leaves out the window itself, so it
    // is put in first.
    QList<const QWidget*> widgets{&window};
    for (const QWidget* child : window.findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        const QString where = QStringLiteral("%1 %2").arg(
            QString::fromUtf8(widget->metaObject()->className()),
            widget->objectName().isEmpty() ? widget->accessibleName() : widget->objectName());
        const auto check = [&](const QString& text) {
            missing << textMissingFromWindowFont(where, text);
        };
        check(widget->toolTip());
        // Rich text is checked as it is drawn: the source `&rarr;` is plain ASCII, yet the label
        // shows an arrow that the font must hold.
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            check(Qt::mightBeRichText(label->text())
                      ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                      : label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            check(button->text());
        if (const auto* frame = qobject_cast<const QGroupBox*>(widget))
            check(frame->title());
        if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
            check(box->text());
            check(box->placeholderText());
        }
        if (const auto* box = qobject_cast<const QPlainTextEdit*>(widget)) {
            check(box->toPlainText());
            check(box->placeholderText());
        }
        if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < list->count(); ++i)
                check(list->itemText(i));
        }
        // Covers lists as well as tables. A view may have no model yet, and only top-level rows
        // are visited. A missing heading turns into empty text, which adds no complaint.
        if (const auto* table = qobject_cast<const QAbstractItemView*>(widget);
            table != nullptr && table->model() != nullptr) {
            const QAbstractItemModel& model = *table->model();
            for (int column = 0; column < model.columnCount(); ++column)
                check(model.headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < model.rowCount(); ++row) {
                check(model.headerData(row, Qt::Vertical).toString());
                for (int column = 0; column < model.columnCount(); ++column)
                    check(model.index(row, column).data().toString());
            }
        }
        // The pointer to the diagram is tested first because a view without one has no labels to
        // read.
        if (const auto* picture = qobject_cast<const gui::ZoneDiagramView*>(widget);
            picture != nullptr && picture->diagram()) {
            for (const auto& label : picture->diagram()->labels)
                check(QString::fromStdString(label.text));
        }
        if (const auto* chart = qobject_cast<const gui::WearChartView*>(widget)) {
            for (const auto& label : chart->labels())
                check(label.text);
        }
        for (const QAction* action : widget->actions())
            check(action->text());
    }
    // Catches actions owned inside the window but attached to no widget. One that is also attached
    // was checked above and can be listed twice, which does not matter to a test for an empty
    // list.
    for (const QAction* action : window.findChildren<QAction*>())
        missing << textMissingFromWindowFont(QStringLiteral("QAction"), action->text());
    return missing;
}

bool makeActive(QWidget& window) {
    // The number of attempts is bounded, so a window that never becomes active gives false after
    // roughly 40 seconds (20 waits of 2000 ms) and does not hang the run.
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

int textRoom(const QLineEdit& box) {
    QStyleOptionFrame option;
    // Takes the box's present rectangle, so the width holds for the size at the time of the call;
    // lay the window out first.
    option.initFrom(&box);
    return box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box).width();
}

QString programOutput(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return {};
    std::vector<std::string> words;
    for (const QString& argument : arguments)
        words.push_back(argument.toStdString());
    const testsupport::ChildResult result = testsupport::runChild(path.toStdString(), words);
    // Failure and a program that prints nothing both give empty text, so a caller that must tell
    // them apart has to check for content it expects.
    if (result.exitStatus != 0)
        return {};
    return QString::fromStdString(result.out);
}

// The words of a PDF with their pages and boxes, in points, as pdftotext finds them.
QList<PdfWord> pdfWords(const QString& path) {
    // The pattern matches either the start of a page or a whole word, and the matches come in
    // document order, so counting page starts gives each word its page. After the second `<page `,
    // a word with xMin 56.8, yMin 72, xMax 90.1 and yMax 84 becomes page 2 with corners (56.8, 72)
    // and (90.1, 84).
    static const QRegularExpression item(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<PdfWord> words;
    int page = 0;
    for (auto it = item.globalMatch(programOutput("pdftotext", {"-bbox", path, "-"}));
         it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == "<page ") {
            ++page;
            continue;
        }
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        words.append({page, box, m.captured(5)});
    }
    return words;
}

// The words on a PDF's pages whose boxes overlap, as "a | b": text drawn over other text.
QStringList overlappingWords(const QString& path) {
    // Without output from pdftotext there are no words and hence no overlaps, so a test should
    // also make sure that pdfWords() finds text.
    const QList<PdfWord> words = pdfWords(path);
    QStringList overlaps;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Starting at i + 1 compares each pair once. Shrinking both boxes means they must share
        // more than 3 points of height and 1 of width: heights 72–84 and 83–95 become 73.5–82.5
        // and 84.5–93.5, which do not meet, while 72–84 and 78–90 still do.
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            // A line's box reaches a hair into the next line's: only a real overlap counts.
            if (words[i].page == words[j].page &&
                words[i]
                    .box.adjusted(0.5, 1.5, -0.5, -1.5)
                    .intersects(words[j].box.adjusted(0.5, 1.5, -0.5, -1.5)))
                overlaps << words[i].text + " | " + words[j].text;
        }
    }
    return overlaps;
}

} // namespace threadcalc::test
