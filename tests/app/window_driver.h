#pragma once

// Drives the calculator's window the way a user does, for the GUI tests: typing into fields,
// picking from a combo box's list, clicking, and answering the modal message boxes.

#include "calc/fields.h"

#include <QList>
#include <QMessageBox>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>

class QComboBox;
class QLineEdit;
class QWidget;

namespace threadcalc::test {

// The text box, or the editor of the combo box, with the design name `name`.
QLineEdit* editor(QWidget& window, const QString& name);
QString fieldText(QWidget& window, Field field);

// Gives the field the focus, selects its text and types `text` over it key by key; an empty
// text deletes what the field held.
void typeInto(QWidget& window, const QString& name, const QString& text);

// Opens the list of the combo box and clicks the item with the text `item`.
void chooseFromList(QComboBox& combo, const QString& item);

void clickControl(QWidget& window, const QString& name);

// Makes `window` the active window and waits until it stays so, for a keystroke that a window's
// shortcut must take. On an X server without a window manager the focus changes arrive late: an
// earlier request for another window can take the focus back after this one became active, and
// the keystroke would then reach the other window's shortcuts.
bool makeActive(QWidget& window);

// When THREAD_CALC_TEST_LOCALE names a locale, puts it in force for the C and C++ library of the
// process, as a user's locale is, and checks that its decimal point is a comma. Gives what went
// wrong, or empty text; without the variable it does nothing.
QString adoptTestLocale();

// The texts of all 47 outputs.
std::map<Field, QString> outputTexts(QWidget& window);

struct SeenBox {
    QString title;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool modal = false;
};

// The width the box's text has inside its frame and margins, in pixels: a text as wide or less
// shows whole.
int textRoom(const QLineEdit& box);

// The standard output of a program, given by its path or found on the PATH (pdfinfo, pdftotext),
// run by the tests' one child-process runner; empty when the program is missing or does not end
// with status 0.
QString programOutput(const QString& program, const QStringList& arguments);

struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

// The words of a PDF with their pages and boxes, in points, as pdftotext finds them.
QList<PdfWord> pdfWords(const QString& path);

// The words on a PDF's pages whose boxes overlap, as "a | b": text drawn over other text.
QStringList overlappingWords(const QString& path);

// The texts that `window` and its children draw with characters that the windows' embedded font
// lacks, one line each naming the widget, the character and the text: the captions of labels,
// buttons and frames, the texts and hints of boxes, the items of lists, the headings and cells of
// tables, tooltips, the texts of actions, and the labels of the painted pictures. Empty when the
// font holds every character.
QStringList textsMissingFromWindowFont(const QWidget& window);
// The same for one text, shown at `where`.
QStringList textMissingFromWindowFont(const QString& where, const QString& text);

// While it lives, answers every modal message box that opens by clicking its first button, and
// records what the box showed.
class MessageBoxWatcher {
public:
    MessageBoxWatcher();
    const QList<SeenBox>& boxes() const { return m_boxes; }

private:
    void answer();

    QTimer m_timer;
    QList<SeenBox> m_boxes;
};

} // namespace threadcalc::test
