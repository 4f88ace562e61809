// The print command against a real print queue. CTest runs each case as its own process with
// CUPS_SERVER set: the fixture's cups-pdf queue as the server's default, a server that does not
// exist, or the queue with no room to spool the job. Saving as PDF, the same page, needs no
// printer.

#include "tests/app/image_checks.h"
#include "window_driver.h"

#include "app/inspection_window.h"
#include "app/main_window.h"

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
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace threadcalc;
using namespace threadcalc::test;

namespace {

// The fixture's print server has cups-pdf write finished jobs into a folder of its own, which
// CTest names in PRINT_OUTPUT_DIR.
QString pdfOutputDirectory() {
    return qEnvironmentVariable("PRINT_OUTPUT_DIR", "PRINT_OUTPUT_DIR-is-not-set");
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A finished PDF, newer than `since`, in the output directory; waits up to 30 s for cups-pdf.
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
    return run("pdftotext", {"-layout", pdf, "-"}).normalized(QString::NormalizationForm_KC);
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
    void printsInspectionRecord();
    void reportsMissingPrinter();
    void recordReportsMissingPrinter();
    void reportsFailedPrint();
    void savesPageAsPdf_data();
    void savesPageAsPdf();
    void unwritablePathReportsFailure();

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

    QVERIFY2(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")),
             qPrintable(run("pdfinfo", {pdf})));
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
    // cups-pdf turns the text into outlines, so the line is measured: its ink is as wide, at the
    // window's scale, as the expected footer is in the window's font.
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

// The record goes to the same default printer as the window, as one page with the zone picture.
void PrintTest::printsInspectionRecord() {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        QFAIL("run by CTest, with CUPS_SERVER naming the fixture's print server");
    InspectionWindow* inspection = openInspection();
    QVERIFY(inspection);
    const QDateTime since = QDateTime::currentDateTime().addSecs(-1);
    {
        MessageBoxWatcher watcher;
        QTest::keyClick(inspection, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(watcher.boxes().isEmpty());
    }
    const QString pdf = waitForFinishedPdf(since);
    QVERIFY2(!pdf.isEmpty(), qPrintable("no finished PDF in " + pdfOutputDirectory()));
    const auto removePdf = qScopeGuard([&] { QFile::remove(pdf); });
    QVERIFY2(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\n")),
             qPrintable(run("pdfinfo", {pdf})));
    QTemporaryDir pictures;
    const QString png = pictures.filePath("page");
    QVERIFY(QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", pdf, png}) == 0);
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
    QCOMPARE(watcher.boxes().size(), 1);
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

void PrintTest::savesPageAsPdf_data() {
    QTest::addColumn<bool>("editAfterRun");
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("current results") << false << false << "M10×1\\.5-6H +三针 0\\.866 +\\d{4}-"
                                     << "M10x1.5-6H.pdf"
                                     << "M10×1.5-6H";
    QTest::newRow("results of other inputs")
        << true << false
        << "M10×1\\.5-6H +三针 0\\.866 +\\S+ \\S+ +[（(]结果不是按当前输入计算的[）)]"
        << "M10x1.5-6H.pdf"
        << "M10×1.5-6H";
    QTest::newRow("no completed run") << false << true << "\\n *尚未计算 +\\d{4}-"
                                      << "米制普通内螺纹参数计算.pdf"
                                      << "米制普通内螺纹参数计算";
}

void PrintTest::savesPageAsPdf() {
    QFETCH(bool, editAfterRun);
    QFETCH(bool, clearFirst);
    QFETCH(QString, footer);
    QFETCH(QString, fileName);
    QFETCH(QString, title);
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

    const QString info = run("pdfinfo", {path});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Title:\\s+" + title + "\\n")), qPrintable(info));
    // Vector: text and lines. The only pictures are the style's small button faces, none of them
    // a picture of the window or of a part of it with text.
    const QStringList images = run("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts);
    QVERIFY(images.size() >= 2); // the two header lines of the list
    for (const QString& line : images.mid(2)) {
        const QStringList columns = line.simplified().split(' ');
        QVERIFY2(columns.size() > 4 && columns[3].toInt() < 100 && columns[4].toInt() < 40,
                 qPrintable(line));
    }
    const QString text = pdfText(path);
    QVERIFY2(text.contains(QRegularExpression(footer)), qPrintable(text.right(120)));
    QCOMPARE(text.contains("9.026"), !clearFirst);

    QTemporaryDir pictures;
    const QString png = pictures.filePath("page");
    QVERIFY(QProcess::execute("pdftoppm", {"-png", "-r", "100", "-singlefile", path, png}) == 0);
    const QImage page(png + ".png");
    QVERIFY(!page.isNull());
    QCOMPARE(highlightPixels(page, highlight), 0);
}

void PrintTest::unwritablePathReportsFailure() {
    const auto before = outputTexts(*m_window);
    const QString path = "/proc/no-such-folder/saved.pdf";
    m_window->setSaveFileChooser([&](QWidget*, const QString&) { return path; });
    MessageBoxWatcher watcher;
    m_window->findChild<QAction*>("savePdf")->trigger();
    QCOMPARE(watcher.boxes().size(), 1);
    QCOMPARE(watcher.boxes()[0].text, QString("保存失败"));
    QCOMPARE(watcher.boxes()[0].title, QString("米制普通内螺纹参数计算"));
    QCOMPARE(watcher.boxes()[0].buttons, QStringList{"确定"});
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(outputTexts(*m_window), before);
    QVERIFY(m_window->lastRun());

    // Cancelling the dialog writes nothing and says nothing.
    m_window->setSaveFileChooser([](QWidget*, const QString&) { return QString(); });
    MessageBoxWatcher quiet;
    m_window->findChild<QAction*>("savePdf")->trigger();
    QVERIFY(quiet.boxes().isEmpty());
}

QTEST_MAIN(PrintTest)
#include "print_test.moc"
