// The print command against a real print queue. CTest runs each case as its own process with
// CUPS_SERVER set: the fixture's PDF queue as the server's default, a server that does not
// exist, or the queue with no room to spool the job. Saving as PDF, the same page, needs no
// printer.

#include "tests/app/image_checks.h"
#include "window_driver.h"

#include "app/inspection/inspection_window.h"
#include "app/print/print_server.h"
#include "app/print/printing.h"
#include "app/sheet/main_window.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace threadcalc;
using namespace threadcalc::gui;
using namespace threadcalc::test;

namespace {

// The fixture's print queue writes finished jobs into a folder of its own, which CTest names in
// PRINT_OUTPUT_DIR.
QString pdfOutputDirectory() {
    return qEnvironmentVariable("PRINT_OUTPUT_DIR", "PRINT_OUTPUT_DIR-is-not-set");
}

// A finished PDF, newer than `since`, in the output directory; waits up to 30 s for the queue.
QString waitForFinishedPdf(const QDateTime& since) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000) {
        const QFileInfoList files =
            QDir(pdfOutputDirectory()).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time);
        for (const QFileInfo& file : files) {
            if (file.lastModified() < since)
                continue;
            QFile pdf(file.filePath());
            if (pdf.open(QIODevice::ReadOnly) && pdf.readAll().trimmed().endsWith("%%EOF"))
                return file.filePath();
        }
        QTest::qWait(50);
    }
    return {};
}

bool isWhite(QRgb pixel) {
    return qRed(pixel) > 245 && qGreen(pixel) > 245 && qBlue(pixel) > 245;
}

QRect nonWhiteBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!isWhite(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Mean difference of grey levels, 0 to 255, of two pictures brought to the same small size.
double meanSmallGreyDifference(const QImage& a, const QImage& b) {
    const QSize size(96, 138);
    return meanGreyDifference(a.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                              b.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The window's picture: the rows from the top of the page's ink down to the first white row.
// Below it, after a white gap, stands the footer line.
QRect windowBounds(const QImage& page, QRect* footer) {
    const QRect all = nonWhiteBounds(page);
    int bottom = all.top();
    while (bottom <= all.bottom()) {
        bool white = true;
        for (int x = all.left(); x <= all.right() && white; ++x)
            white = isWhite(page.pixel(x, bottom));
        if (white)
            break;
        ++bottom;
    }
    const QRect window(all.left(), all.top(), all.width(), bottom - all.top());
    *footer = nonWhiteBounds(page.copy(0, bottom, page.width(), page.height() - bottom))
                  .translated(0, bottom);
    return window;
}

// The page's text. The embedded font maps some ideographs and their Kangxi radicals (入, ⼊) to one
// glyph, and the PDF names the radical; compatibility normalisation gives back the ideograph.
QString pdfText(const QString& pdf) {
    return programOutput("pdftotext", {"-layout", pdf, "-"})
        .normalized(QString::NormalizationForm_KC);
}

// Pixels of the colour a focused text box draws its frame and selection in.
int highlightPixels(const QImage& image, const QColor& highlight) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            count += std::abs(p.red() - highlight.red()) < 24 &&
                     std::abs(p.green() - highlight.green()) < 24 &&
                     std::abs(p.blue() - highlight.blue()) < 24;
        }
    }
    return count;
}

} // namespace

class PrintTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printsWindowOnOnePage();
    void printsInspectionRecord_data();
    void printsInspectionRecord();
    void reportsMissingPrinter();
    void recordReportsMissingPrinter();
    void reportsFailedPrint();
    void hungPrintServerLeavesTheWindowAnswering();
    void readsThePrintServerTimeout_data();
    void readsThePrintServerTimeout();
    void readsThePrintServerAsCupsDoes_data();
    void readsThePrintServerAsCupsDoes();
    void savesPageAsPdf_data();
    void savesPageAsPdf();
    void failedSaveSaysWhyAndKeepsTheOldFile_data();
    void failedSaveSaysWhyAndKeepsTheOldFile();
    void savingOverAFileReplacesIt();

private:
    QList<SeenBox> clickPrint();
    InspectionWindow* openInspection();

    std::unique_ptr<MainWindow> m_window;
};

void PrintTest::init() {
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    typeInto(*m_window, "txta", "10");
    typeInto(*m_window, "txtb", "1.5");
    chooseFromList(*m_window->findChild<QComboBox*>("txtd02"), "0.866");
    typeInto(*m_window, "m1", "1.5");
    clickControl(*m_window, "Command1");
}

void PrintTest::cleanup() {
    m_window.reset();
}

QList<SeenBox> PrintTest::clickPrint() {
    const auto before = outputTexts(*m_window);
    const QImage look = m_window->grab().toImage();
    MessageBoxWatcher watcher;
    clickControl(*m_window, "Command2");
    // The print server is asked first, in the event loop.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!m_window->isPrinting(), 10000); }();
    // Nothing in the window changes.
    [&] {
        QCOMPARE(outputTexts(*m_window), before);
        QCOMPARE(m_window->grab().toImage(), look);
    }();
    return watcher.boxes();
}

void PrintTest::printsWindowOnOnePage() {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        QFAIL("run by CTest, with CUPS_SERVER naming the fixture's print server");
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    const QImage window = m_window->grab().toImage();

    QVERIFY(clickPrint().isEmpty());
    const QString pdf = waitForFinishedPdf(since);
    QVERIFY2(!pdf.isEmpty(), qPrintable("no finished PDF in " + pdfOutputDirectory()));
    const auto removePdf = qScopeGuard([&] { QFile::remove(pdf); });

    QVERIFY2(programOutput("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")),
             qPrintable(programOutput("pdfinfo", {pdf})));
    QTemporaryDir pictures;
    QVERIFY(pictures.isValid());
    const QString png = pictures.filePath("page");
    QVERIFY(QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf, png}) == 0);
    const QImage page(png + ".png");
    QVERIFY(!page.isNull());

    // The window's picture fills the printable width or height with the window's proportions.
    QRect footer;
    const QRect bounds = windowBounds(page, &footer);
    QVERIFY2(!bounds.isEmpty(), "the printed page is blank");
    const double windowRatio = static_cast<double>(window.width()) / window.height();
    const double printedRatio = static_cast<double>(bounds.width()) / bounds.height();
    QVERIFY2(std::abs(printedRatio / windowRatio - 1) < 0.03,
             qPrintable(QString("printed %1 x %2").arg(bounds.width()).arg(bounds.height())));
    QVERIFY(bounds.width() > page.width() * 0.8 || bounds.height() > page.height() * 0.8);
    // And it is the window: the same picture, down to the green caption.
    const double difference = meanSmallGreyDifference(page.copy(bounds), window);
    QVERIFY2(difference < 12, qPrintable(QString("differs by %1 grey levels").arg(difference)));
    QVERIFY(greenPixels(page.copy(bounds)) > 20);
    // One footer line under it names the thread, the wire and the time of printing.
    QVERIFY2(!footer.isEmpty() && footer.height() < bounds.height() / 20,
             qPrintable(QString("footer %1 px high").arg(footer.height())));
    // The line is measured, whatever a printer's filters make of its text: its ink is as wide, at
    // the window's scale, as the expected footer is in the window's font.
    const QString expected = QStringLiteral("M10×1.5-6H  三针 0.866  ") +
                             QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm");
    const double expectedShare =
        QFontMetricsF(m_window->font(), m_window.get()).boundingRect(expected).width() /
        m_window->width();
    const double printedShare = static_cast<double>(footer.width()) / bounds.width();
    QVERIFY2(std::abs(printedShare / expectedShare - 1) < 0.06,
             qPrintable(QString("footer takes %1 of the width, expected %2")
                            .arg(printedShare)
                            .arg(expectedShare)));
    QVERIFY(std::abs(footer.left() - bounds.left()) <= 2);
}

InspectionWindow* PrintTest::openInspection() {
    m_window->actions().inspect->trigger();
    InspectionWindow* inspection = m_window->inspectionWindow();
    if (inspection == nullptr || !QTest::qWaitForWindowExposed(inspection))
        return nullptr;
    auto* readings = inspection->findChild<QPlainTextEdit*>("通规实测值");
    readings->setFocus();
    QTest::keyClicks(readings, "10.3400");
    return inspection;
}

void PrintTest::printsInspectionRecord_data() {
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("pages");
    QTest::newRow("Ctrl+P") << false << QString() << 1;
    QTest::newRow("button 打印检验记录") << true << QString() << 1;
    QTest::newRow("a note that goes on to a second page") << true << QString(1500, u'测') << 2;
}

// The record goes to the same default printer as the window, with the zone picture on its last
// page.
void PrintTest::printsInspectionRecord() {
    QFETCH(bool, byButton);
    QFETCH(QString, note);
    QFETCH(int, pages);
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        QFAIL("run by CTest, with CUPS_SERVER naming the fixture's print server");
    InspectionWindow* inspection = openInspection();
    QVERIFY(inspection);
    auto* remarks = inspection->findChild<QLineEdit*>("备注");
    QVERIFY(remarks);
    remarks->setText(note);
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    {
        MessageBoxWatcher watcher;
        if (byButton) {
            inspection->findChild<QPushButton*>("printRecord")->click();
        } else {
            QVERIFY(makeActive(*inspection));
            QTest::keyClick(inspection, Qt::Key_P, Qt::ControlModifier);
        }
        // The print server is asked first; the job follows its answer.
        QTest::qWait(200);
        QVERIFY(watcher.boxes().isEmpty());
    }
    const QString pdf = waitForFinishedPdf(since);
    QVERIFY2(!pdf.isEmpty(), qPrintable("no finished PDF in " + pdfOutputDirectory()));
    const auto removePdf = qScopeGuard([&] { QFile::remove(pdf); });
    QVERIFY2(programOutput("pdfinfo", {pdf})
                 .contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pages))),
             qPrintable(programOutput("pdfinfo", {pdf})));
    const QString text = programOutput("pdftotext", {"-raw", pdf, "-"});
    for (int i = 1; i <= pages; ++i) {
        const QString footer = QString("第 %1 页 共 %2 页").arg(i).arg(pages);
        QVERIFY2(text.contains(footer), qPrintable(footer + " in\n" + text));
    }
    QTemporaryDir pictures;
    const QString png = pictures.filePath("page");
    const QString last = QString::number(pages);
    QVERIFY(QProcess::execute("pdftoppm", {"-png", "-r", "60", "-f", last, "-l", last,
                                           "-singlefile", pdf, png}) == 0);
    const QImage page(png + ".png");
    QVERIFY(!page.isNull());
    QVERIFY(!nonWhiteBounds(page).isEmpty());
    // The zone picture, in colour: its zones' edges and the reading's red mark.
    int coloured = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor p = page.pixelColor(x, y);
            coloured += std::max({p.red(), p.green(), p.blue()}) -
                            std::min({p.red(), p.green(), p.blue()}) >
                        60;
        }
    }
    QVERIFY2(coloured > 50, qPrintable(QString::number(coloured)));
}

void PrintTest::recordReportsMissingPrinter() {
    InspectionWindow* inspection = openInspection();
    QVERIFY(inspection);
    MessageBoxWatcher watcher;
    inspection->findChild<QPushButton*>("printRecord")->click();
    // The print server is asked first, on a thread of its own.
    QTRY_COMPARE(watcher.boxes().size(), 1);
    QCOMPARE(watcher.boxes()[0].text, QString("未找到可用的打印机"));
    QCOMPARE(watcher.boxes()[0].title, QString("螺纹塞规检验"));
    QCOMPARE(watcher.boxes()[0].buttons, QStringList{"确定"});
}

void PrintTest::reportsMissingPrinter() {
    const QList<SeenBox> boxes = clickPrint();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("未找到可用的打印机"));
    QCOMPARE(boxes[0].title, QString("米制普通内螺纹参数计算"));
    QCOMPARE(boxes[0].buttons, QStringList{"确定"});
    QCOMPARE(boxes[0].icon, QMessageBox::NoIcon);
    QVERIFY(boxes[0].modal);
}

void PrintTest::reportsFailedPrint() {
    const QList<SeenBox> boxes = clickPrint();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("打印失败"));
    QCOMPARE(boxes[0].title, QString("米制普通内螺纹参数计算"));
    QCOMPARE(boxes[0].buttons, QStringList{"确定"});
}

// A print server that takes the connection and never answers: the window keeps handling its
// events while it waits, and after the time it gives the server (200 ms here, 3 s by default) it
// names the server.
void PrintTest::hungPrintServerLeavesTheWindowAnswering() {
    constexpr qint64 kTimeoutMs = 200;
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    const QString server = QString("127.0.0.1:%1").arg(listener.serverPort());
    qputenv("CUPS_SERVER", server.toUtf8());
    qputenv("THREAD_CALC_PRINT_SERVER_TIMEOUT_MS", QByteArray::number(kTimeoutMs));
    const auto restore = qScopeGuard([] {
        qunsetenv("CUPS_SERVER");
        qunsetenv("THREAD_CALC_PRINT_SERVER_TIMEOUT_MS");
    });

    // A probe through the event loop every 10 ms. A window that waited for the server on its own
    // thread would answer no probe before the server's time is up.
    QElapsedTimer waited;
    int answersWhileWaiting = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout,
                     [&] { answersWhileWaiting += waited.elapsed() < kTimeoutMs * 3 / 4; });
    MessageBoxWatcher watcher;
    waited.start();
    probe.start();
    clickControl(*m_window, "Command2");
    // A second click while the server is asked starts nothing more.
    clickControl(*m_window, "Command2");
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.boxes().isEmpty(), 15000);
    const qint64 elapsed = waited.elapsed();
    probe.stop();
    QVERIFY2(answersWhileWaiting >= 5,
             qPrintable(QString("the window answered %1 times in the first %2 ms")
                            .arg(answersWhileWaiting)
                            .arg(kTimeoutMs * 3 / 4)));
    QVERIFY(listener.hasPendingConnections());
    // The server had its time (timers may fire a few milliseconds early), and not the default.
    QVERIFY2(elapsed >= kTimeoutMs - 10 && elapsed < 2500,
             qPrintable(QString("the answer came after %1 ms").arg(elapsed)));
    QTest::qWait(2 * kTimeoutMs);
    QCOMPARE(watcher.boxes().size(), 1);
    QCOMPARE(watcher.boxes()[0].text, "打印服务器 " + server + " 没有响应");
    QCOMPARE(watcher.boxes()[0].title, QString("米制普通内螺纹参数计算"));
    QVERIFY(!m_window->isPrinting());
}

// The time given to the server: 3 s unless the environment names a whole number of milliseconds
// from 1 to 60000.
void PrintTest::readsThePrintServerTimeout_data() {
    QTest::addColumn<QByteArray>("configured"); // a null array: the variable is not set
    QTest::addColumn<int>("timeoutMs");
    QTest::newRow("not set") << QByteArray() << 3000;
    QTest::newRow("200 ms") << QByteArray("200") << 200;
    QTest::newRow("the smallest") << QByteArray("1") << 1;
    QTest::newRow("the largest") << QByteArray("60000") << 60000;
    QTest::newRow("empty") << QByteArray("") << 3000;
    QTest::newRow("zero") << QByteArray("0") << 3000;
    QTest::newRow("negative") << QByteArray("-5") << 3000;
    QTest::newRow("above a minute") << QByteArray("60001") << 3000;
    QTest::newRow("with a unit") << QByteArray("200ms") << 3000;
    QTest::newRow("a blank before") << QByteArray(" 200") << 3000;
    QTest::newRow("a fraction") << QByteArray("200.5") << 3000;
    QTest::newRow("beyond int") << QByteArray("99999999999") << 3000;
}

void PrintTest::readsThePrintServerTimeout() {
    QFETCH(QByteArray, configured);
    QFETCH(int, timeoutMs);
    const auto restore = qScopeGuard([] { qunsetenv("THREAD_CALC_PRINT_SERVER_TIMEOUT_MS"); });
    if (configured.isNull())
        qunsetenv("THREAD_CALC_PRINT_SERVER_TIMEOUT_MS");
    else
        qputenv("THREAD_CALC_PRINT_SERVER_TIMEOUT_MS", configured);
    QCOMPARE(printServerTimeoutMs(), timeoutMs);
}

void PrintTest::readsThePrintServerAsCupsDoes_data() {
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("shown");
    QTest::newRow("local socket") << "/run/cups/cups.sock"
                                  << "/run/cups/cups.sock";
    QTest::newRow("address and port") << "127.0.0.1:6310"
                                      << "127.0.0.1:6310";
    QTest::newRow("host alone takes the default port") << "printhost"
                                                       << "printhost:631";
    QTest::newRow("IPv6 in brackets") << "[::1]:8631"
                                      << "[::1]:8631";
    QTest::newRow("version suffix") << "printhost:632/version=1.1"
                                    << "printhost:632";
    QTest::newRow("port that is no number") << "printhost:abc"
                                            << "printhost:631";
    QTest::newRow("blanks around") << "  10.0.0.2:7000 "
                                   << "10.0.0.2:7000";
}

void PrintTest::readsThePrintServerAsCupsDoes() {
    QFETCH(QString, configured);
    QFETCH(QString, shown);
    QCOMPARE(parsePrintServer(configured, 631).text(), shown);
}

void PrintTest::savesPageAsPdf_data() {
    QTest::addColumn<QString>("wire");
    QTest::addColumn<bool>("editAfterRun");
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("current results")
        << "0.866" << false << false << "M10×1\\.5-6H +三针 0\\.866 +\\d{4}-"
        << "M10x1.5-6H.pdf"
        << "M10×1.5-6H";
    QTest::newRow("results of other inputs")
        << "0.866" << true << false
        << "M10×1\\.5-6H +三针 0\\.866 +\\S+ \\S+ +[（(]结果不是按当前输入计算的[）)]"
        << "M10x1.5-6H.pdf"
        << "M10×1.5-6H";
    QTest::newRow("no completed run") << "0.866" << false << true << "\\n *尚未计算 +\\d{4}-"
                                      << "米制普通内螺纹参数计算.pdf"
                                      << "米制普通内螺纹参数计算";
    // A black-and-white page loses the red mark, so the footer says it in words. The page's
    // text comes normalised: its full-width colon and comma as ASCII ones.
    QTest::newRow("wire that cannot measure")
        << "0.118" << false << false
        << "M10×1\\.5-6H +三针 0\\.118 +\\S+ \\S+\\s*\\n\\s*注意:三针直径不适合该螺距,三针M值不可用"
        << "M10x1.5-6H.pdf"
        << "M10×1.5-6H";
}

void PrintTest::savesPageAsPdf() {
    QFETCH(QString, wire);
    QFETCH(bool, editAfterRun);
    QFETCH(bool, clearFirst);
    QFETCH(QString, footer);
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    if (wire != "0.866") {
        chooseFromList(*m_window->findChild<QComboBox*>("txtd02"), wire);
        clickControl(*m_window, "Command1");
    }
    if (clearFirst)
        clickControl(*m_window, "Command5");
    if (editAfterRun)
        typeInto(*m_window, "txta", "12");

    // The focused box with a selection, which the page must not show and the window must keep.
    QLineEdit* focused = editor(*m_window, "txtb");
    focused->setFocus();
    focused->setSelection(3, -2);
    const QColor highlight = focused->palette().color(QPalette::Highlight);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("saved.pdf");
    QString suggested;
    m_window->setSaveFileChooser([&](QWidget* parent, const QString& offered) {
        suggested = offered;
        return parent == m_window.get() ? path : QString();
    });
    const QList<SeenBox> boxes = [&] {
        MessageBoxWatcher watcher;
        QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
        return watcher.boxes();
    }();
    QVERIFY(boxes.isEmpty());
    QCOMPARE(QFileInfo(suggested).fileName(), fileName);
    QCOMPARE(QApplication::focusWidget(), focused);
    QCOMPARE(focused->selectionStart(), 1);
    QCOMPARE(focused->cursorPosition(), 1);
    QCOMPARE(focused->selectedText(), QString(".5"));

    const QString info = programOutput("pdfinfo", {path});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Title:\\s+" + title + "\\n")), qPrintable(info));
    // Vector: text and lines. The only pictures are the style's small button faces, none of them
    // a picture of the window or of a part of it with text.
    const QStringList images =
        programOutput("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts);
    QVERIFY(images.size() >= 2); // the two header lines of the list
    for (const QString& line : images.mid(2)) {
        const QStringList columns = line.simplified().split(' ');
        QVERIFY2(columns.size() > 4 && columns[3].toInt() < 100 && columns[4].toInt() < 40,
                 qPrintable(line));
    }
    const QString text = pdfText(path);
    QVERIFY2(text.contains(QRegularExpression(footer)), qPrintable(text.right(120)));
    QCOMPARE(text.contains("9.026"), !clearFirst);
    QCOMPARE(text.contains("三针M值不可用"), wire != "0.866");

    QTemporaryDir pictures;
    const QString png = pictures.filePath("page");
    QVERIFY(QProcess::execute("pdftoppm", {"-png", "-r", "100", "-singlefile", path, png}) == 0);
    const QImage page(png + ".png");
    QVERIFY(!page.isNull());
    QCOMPARE(highlightPixels(page, highlight), 0);
}

// A folder where saving fails in one way, with a file "saved.pdf" already in it where the folder
// can hold one. A full disk and a read-only file system are a small tmpfs of their own, which
// only root may mount; a file too large comes from a limit on the size of the files this process
// writes (RLIMIT_FSIZE).
class FailingFolder {
public:
    enum class Fault { MissingFolder, FullDisk, FileTooLarge, ReadOnly, NoPermission };

    static bool needsMount(Fault fault) {
        return fault == Fault::FullDisk || fault == Fault::ReadOnly;
    }

    explicit FailingFolder(Fault fault) : m_fault(fault) {
        if (!m_base.isValid())
            return;
        m_folder = m_base.filePath("target");
        if (fault == Fault::MissingFolder) {
            m_folder = m_base.filePath("no-such-folder");
            m_ready = true;
            return;
        }
        QDir().mkpath(m_folder);
        if (needsMount(fault)) {
            m_mounted = QProcess::execute(
                            "mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", m_folder}) == 0;
            if (!m_mounted)
                return;
        }
        m_oldContent = "an earlier PDF\n";
        QFile old(path());
        if (!old.open(QIODevice::WriteOnly) || old.write(m_oldContent) != m_oldContent.size())
            return;
        old.close();
        if (fault == Fault::FullDisk) {
            QFile filler(m_folder + "/filler");
            if (!filler.open(QIODevice::WriteOnly))
                return;
            const QByteArray block(1024, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        } else if (fault == Fault::FileTooLarge) {
            // Far below the size of a page.
            std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &m_limit);
            rlimit small = m_limit;
            small.rlim_cur = 8 * 1024;
            m_limited = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            if (!m_limited)
                return;
        } else if (fault == Fault::ReadOnly) {
            if (QProcess::execute("mount", {"-o", "remount,ro", m_folder}) != 0)
                return;
        } else if (fault == Fault::NoPermission) {
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        m_ready = true;
    }

    ~FailingFolder() {
        if (m_limited)
            ::setrlimit(RLIMIT_FSIZE, &m_limit);
        if (m_mounted)
            QProcess::execute("umount", {m_folder});
        if (m_fault == Fault::NoPermission)
            QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    FailingFolder(const FailingFolder&) = delete;
    FailingFolder& operator=(const FailingFolder&) = delete;

    bool ready() const { return m_ready; }

    // Runs the save with the fault in force. Root passes every permission bit, so for a folder
    // without write permission the save then runs with the file-system rights of an ordinary
    // user (setfsuid, for this thread only), which also drops root's power to override them.
    bool whileSaving(const std::function<void()>& save) const {
        const bool asUser = m_fault == Fault::NoPermission && ::geteuid() == 0;
        if (asUser) {
            ::setfsuid(kNobody);
            if (static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) != kNobody) {
                ::setfsuid(0);
                return false;
            }
        }
        save();
        if (asUser)
            ::setfsuid(0);
        return true;
    }
    QString path() const { return m_folder + "/saved.pdf"; }
    QString folder() const { return m_folder; }
    const QByteArray& oldContent() const { return m_oldContent; }
    // The reason the window must give.
    QString reason() const {
        switch (m_fault) {
        case Fault::MissingFolder:
            return "目录不存在";
        case Fault::FullDisk:
            return "磁盘已满";
        case Fault::FileTooLarge:
            return "文件过大";
        case Fault::ReadOnly:
            return "只读文件系统";
        case Fault::NoPermission:
            return "没有权限";
        }
        return {};
    }
    // The names in the folder, which must be those of before the save.
    QStringList names() const {
        return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    static constexpr uid_t kNobody = 65534;

    Fault m_fault;
    QTemporaryDir m_base;
    QString m_folder;
    QByteArray m_oldContent;
    bool m_ready = false;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_limit{};
};

void PrintTest::failedSaveSaysWhyAndKeepsTheOldFile_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("missing folder") << static_cast<int>(FailingFolder::Fault::MissingFolder);
    QTest::newRow("full disk") << static_cast<int>(FailingFolder::Fault::FullDisk);
    QTest::newRow("file too large") << static_cast<int>(FailingFolder::Fault::FileTooLarge);
    QTest::newRow("read-only file system") << static_cast<int>(FailingFolder::Fault::ReadOnly);
    QTest::newRow("no permission") << static_cast<int>(FailingFolder::Fault::NoPermission);
}

void PrintTest::failedSaveSaysWhyAndKeepsTheOldFile() {
    QFETCH(int, fault);
    if (FailingFolder::needsMount(static_cast<FailingFolder::Fault>(fault)) && ::geteuid() != 0)
        QSKIP("needs root: mounts a small tmpfs");
    const auto before = outputTexts(*m_window);
    FailingFolder folder(static_cast<FailingFolder::Fault>(fault));
    QVERIFY2(folder.ready(), "the folder with the fault could not be made");
    const QStringList namesBefore = folder.names();
    m_window->setSaveFileChooser([&](QWidget*, const QString&) { return folder.path(); });
    MessageBoxWatcher watcher;
    QVERIFY(folder.whileSaving([&] { m_window->findChild<QAction*>("savePdf")->trigger(); }));
    const QList<SeenBox> boxes = watcher.boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, "保存失败：" + folder.path() + "：" + folder.reason());
    QCOMPARE(boxes[0].title, QString("米制普通内螺纹参数计算"));
    QCOMPARE(boxes[0].buttons, QStringList{"确定"});
    // No partial file beside it, and the earlier file as it was.
    QCOMPARE(folder.names(), namesBefore);
    if (!folder.oldContent().isEmpty()) {
        QFile old(folder.path());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), folder.oldContent());
    } else {
        QVERIFY(!QFileInfo::exists(folder.path()));
    }
    QCOMPARE(outputTexts(*m_window), before);
    QVERIFY(m_window->lastRun());
}

void PrintTest::savingOverAFileReplacesIt() {
    QTemporaryDir folder;
    const QString path = folder.filePath("saved.pdf");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier PDF\n");
        old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }
    m_window->setSaveFileChooser([&](QWidget*, const QString&) { return path; });
    MessageBoxWatcher watcher;
    m_window->findChild<QAction*>("savePdf")->trigger();
    QVERIFY(watcher.boxes().isEmpty());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray content = saved.readAll();
    QVERIFY(content.startsWith("%PDF-"));
    QVERIFY(content.trimmed().endsWith("%%EOF"));
    // The replaced file keeps its permissions, and nothing else is left in the folder.
    QCOMPARE(saved.permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::WriteGroup | QFile::ReadOther),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"saved.pdf"});

    // Cancelling the dialog writes nothing and says nothing.
    m_window->setSaveFileChooser([](QWidget*, const QString&) { return QString(); });
    MessageBoxWatcher quiet;
    m_window->findChild<QAction*>("savePdf")->trigger();
    QVERIFY(quiet.boxes().isEmpty());
}

QTEST_MAIN(PrintTest)
#include "print_test.moc"
