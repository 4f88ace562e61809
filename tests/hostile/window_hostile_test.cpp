// Hostile input pasted into the real window (offscreen): 100,000-character texts, control
// characters, emoji, right-to-left marks, full-width digits and a decimal comma in txta, txtb,
// txtd02, m1 and tl2. Each paste gets the message the rules give, or no reaction, the sheet on the
// screen is never lost, and the window stays usable afterwards. Input boxes hold at most 1,000
// characters, so 200 pastes of a megabyte leave the window's memory where it was.

#include "tests/app/window_driver.h"

#include "app/sheet/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <QFile>

#include <map>
#include <memory>

using namespace threadcalc;
using namespace threadcalc::gui;
using namespace threadcalc::test;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WINDOW_HOSTILE_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WINDOW_HOSTILE_UNDER_ASAN 1
#endif

namespace {

const QString kEnterDiameter = QStringLiteral("请输入公称直径");
const QString kEnterPitch = QStringLiteral("请输入螺距");
const QString kEnterWire = QStringLiteral("请输入三针直径");

QString repeated(const QString& piece, int times) {
    return piece.repeated(times);
}

constexpr int kHuge = 100'000;

// The resident memory of this process in kB, from /proc/self/status; -1 when unreadable.
long residentKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLong();
    }
    return -1;
}

} // namespace

class WindowHostileTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pastedInputGetsTheRulesAnswer_data();
    void pastedInputGetsTheRulesAnswer();
    void pastedHelperTextGetsTheRulesAnswer_data();
    void pastedHelperTextGetsTheRulesAnswer();
    void megabytePastesKeepMemoryBounded();

private:
    void paste(const QString& field, const QString& text);
    QString calculateAndAnswer();
    void enterWorkedExample();

    std::unique_ptr<MainWindow> m_window;
};

void WindowHostileTest::init() {
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void WindowHostileTest::cleanup() {
    m_window.reset();
}

// Selects all of the field and pastes the text over it with the keyboard. A text box holds at most
// maxLength characters of what is pasted.
void WindowHostileTest::paste(const QString& field, const QString& text) {
    QLineEdit* edit = editor(*m_window, field);
    QVERIFY(edit);
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    if (field != "tl2" && field != "zl2") // these two round what they are given
        QCOMPARE(edit->text(), text.left(edit->maxLength()));
}

// Clicks 后计算 and gives the text of the message box it showed, if any.
QString WindowHostileTest::calculateAndAnswer() {
    MessageBoxWatcher watcher;
    clickControl(*m_window, "Command1");
    if (watcher.boxes().size() > 1)
        return QStringLiteral("<%1 message boxes>").arg(watcher.boxes().size());
    return watcher.boxes().isEmpty() ? QString() : watcher.boxes().constFirst().text;
}

void WindowHostileTest::enterWorkedExample() {
    paste("txta", "10");
    paste("txtb", "1.5");
    paste("Combo4", "6");
    paste("txtd02", "0.866");
    clickControl(*m_window, "OpH");
}

void WindowHostileTest::pastedInputGetsTheRulesAnswer_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("message"); // empty: the run completes with the worked example

    const QString zeros = repeated("0", kHuge);
    QTest::newRow("txta 100,000 digits") << "txta" << repeated("1", kHuge) << kEnterDiameter;
    QTest::newRow("txta 10 and 100,000 zeros") << "txta"
                                               << "10." + zeros << QString();
    QTest::newRow("txta 100,000 letters") << "txta" << repeated("x", kHuge) << kEnterDiameter;
    QTest::newRow("txta 100,000 emoji")
        << "txta" << repeated("\U0001F529", kHuge) << kEnterDiameter;
    QTest::newRow("txtb 100,000 digits") << "txtb" << repeated("7", kHuge) << kEnterPitch;
    QTest::newRow("txtb 1.5 and 100,000 zeros") << "txtb"
                                                << "1.5" + zeros << QString();
    QTest::newRow("txtd02 100,000 digits") << "txtd02" << repeated("9", kHuge) << kEnterWire;
    QTest::newRow("txtd02 0.866 and 100,000 zeros") << "txtd02"
                                                    << "0.866" + zeros << QString();
    QTest::newRow("txta control character") << "txta"
                                            << QString("\x01"
                                                       "10")
                                            << kEnterDiameter;
    QTest::newRow("txta escape sequence") << "txta"
                                          << "\x1b[31m10" << kEnterDiameter;
    QTest::newRow("txta right-to-left mark") << "txta" << QString("10\u200f") << kEnterDiameter;
    QTest::newRow("txta right-to-left override") << "txta" << QString("\u202e10") << kEnterDiameter;
    QTest::newRow("txta emoji") << "txta" << QString("10\U0001F600") << kEnterDiameter;
    QTest::newRow("txta full-width digits") << "txta" << QString("\uff11\uff10") << kEnterDiameter;
    QTest::newRow("txta blanks around") << "txta"
                                        << " \t10\t " << QString();
    QTest::newRow("txtb comma as decimal point") << "txtb"
                                                 << "1,5" << kEnterPitch;
    QTest::newRow("txtb full-width digits") << "txtb" << QString("\uff11.\uff15") << kEnterPitch;
    QTest::newRow("txtb zero-width space") << "txtb" << QString("1\u200b.5") << kEnterPitch;
    QTest::newRow("txtd02 comma as decimal point") << "txtd02"
                                                   << "0,866" << kEnterWire;
    QTest::newRow("txtd02 emoji") << "txtd02" << QString("\U0001F9F5") << kEnterWire;
    QTest::newRow("txtd02 right-to-left mark") << "txtd02" << QString("\u200f0.866") << kEnterWire;
}

void WindowHostileTest::pastedInputGetsTheRulesAnswer() {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, message);

    // The worked example on the sheet, which a refused run must leave as it is.
    enterWorkedExample();
    QCOMPARE(calculateAndAnswer(), QString());
    const auto workedExample = outputTexts(*m_window);
    QCOMPARE(workedExample.at(Field::m20), QString("10.343"));

    paste(field, pasted);
    QCOMPARE(calculateAndAnswer(), message);
    QCOMPARE(outputTexts(*m_window), workedExample);

    // Still usable: clear, then the worked example again.
    clickControl(*m_window, "Command5");
    QCOMPARE(fieldText(*m_window, Field::m20), QString());
    enterWorkedExample();
    QCOMPARE(calculateAndAnswer(), QString());
    QCOMPARE(outputTexts(*m_window), workedExample);
}

void WindowHostileTest::pastedHelperTextGetsTheRulesAnswer_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shownField");
    QTest::addColumn<QString>("shown");

    const QString zeros = repeated("0", kHuge);
    QTest::newRow("m1 1.5 and 100,000 zeros") << "m1"
                                              << "1.5" + zeros << "m2"
                                              << "0.866";
    QTest::newRow("m1 100,000 digits") << "m1" << repeated("1", kHuge) << "m2"
                                       << "";
    QTest::newRow("m1 100,000 letters") << "m1" << repeated("x", kHuge) << "m2"
                                        << "";
    QTest::newRow("m1 comma as decimal point") << "m1"
                                               << "1,5"
                                               << "m2"
                                               << "";
    QTest::newRow("m1 full-width digits") << "m1" << QString("\uff11.\uff15") << "m2"
                                          << "";
    QTest::newRow("m1 right-to-left mark") << "m1" << QString("\u200f1.5") << "m2"
                                           << "";
    QTest::newRow("m1 control character") << "m1"
                                          << "1.5\x07"
                                          << "m2"
                                          << "";
    QTest::newRow("tl2 12.75 and 100,000 zeros") << "tl2"
                                                 << "12.75" + zeros << "tl2"
                                                 << "13";
    QTest::newRow("tl2 100,000 letters stay")
        << "tl2" << repeated("x", kHuge) << "tl2" << repeated("x", kHuge);
    QTest::newRow("zl2 emoji stays")
        << "zl2" << QString("\U0001F600") << "zl2" << QString("\U0001F600");
}

void WindowHostileTest::pastedHelperTextGetsTheRulesAnswer() {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, shownField);
    QFETCH(QString, shown);

    paste(field, pasted);
    // A text box may hold fewer characters than were pasted; the rule answers what it holds.
    QLineEdit* target = editor(*m_window, shownField);
    QVERIFY(target);
    if (shown.size() > target->maxLength())
        shown.truncate(target->maxLength());
    QCOMPARE(target->text(), shown);

    // Still usable: the helper follows the next paste, and a calculation completes.
    paste("m1", "1.5");
    QCOMPARE(fieldText(*m_window, Field::m2), QString("0.866"));
    enterWorkedExample();
    QCOMPARE(calculateAndAnswer(), QString());
    QCOMPARE(fieldText(*m_window, Field::m20), QString("10.343"));
    QCOMPARE(fieldText(*m_window, Field::tl2), QString("13"));
}

void WindowHostileTest::megabytePastesKeepMemoryBounded() {
    const QStringList fields = {"txta", "txtb", "txtd02", "Combo4", "m1", "tl2", "zl2"};
    // Letters, which no change rule rewrites, and a new text each time, so that every paste is
    // an edit the box remembers for undo.
    const QString megabyte = repeated("x", 1 << 20);
    // The start is measured after a first paste, which brings the clipboard's and the allocator's
    // buffers for a megabyte into use.
    paste("txta", "x" + megabyte);
    const long start = residentKilobytes();
    QVERIFY(start > 0);
    for (int i = 0; i < 200; ++i) {
        const QString& field = fields[i % fields.size()];
        paste(field, QString::number(i) + megabyte);
        QCOMPARE(editor(*m_window, field)->text().size(), 1000);
    }
    QApplication::clipboard()->clear();
    const long grown = residentKilobytes() - start;
#ifdef WINDOW_HOSTILE_UNDER_ASAN
    // AddressSanitizer holds freed memory back in quarantine: the growth says nothing there.
    qInfo("grew by %ld kB (bound not checked under AddressSanitizer)", grown);
#else
    QVERIFY2(grown < 10 * 1024, qPrintable(QString("grew by %1 kB").arg(grown)));
#endif
    // Still usable.
    enterWorkedExample();
    QCOMPARE(calculateAndAnswer(), QString());
    QCOMPARE(fieldText(*m_window, Field::m20), QString("10.343"));
}

QTEST_MAIN(WindowHostileTest)
#include "window_hostile_test.moc"
