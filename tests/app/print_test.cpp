// The print command against a real print queue. CTest runs each case as its own process with
// CUPS_SERVER set: the fixture's cups-pdf queue as the server's default, a server that does not
// exist, or the queue with no room to spool the job.

#include "window_driver.h"

#include "app/main_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
double meanGreyDifference(const QImage& a, const QImage& b) {
    const QSize size(96, 138);
    const QImage small1 = a.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_Grayscale8);
    const QImage small2 = b.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_Grayscale8);
    double total = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            total += std::abs(qGray(small1.pixel(x, y)) - qGray(small2.pixel(x, y)));
    }
    return total / (size.width() * size.height());
}

int greenPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qGreen(p) > 120 && qGreen(p) > 2 * qRed(p) && qGreen(p) > 2 * qBlue(p);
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
    void reportsMissingPrinter();
    void reportsFailedPrint();

private:
    QList<SeenBox> clickPrint();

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
    const QRect bounds = nonWhiteBounds(page);
    QVERIFY2(!bounds.isEmpty(), "the printed page is blank");
    const double windowRatio = static_cast<double>(window.width()) / window.height();
    const double printedRatio = static_cast<double>(bounds.width()) / bounds.height();
    QVERIFY2(std::abs(printedRatio / windowRatio - 1) < 0.03,
             qPrintable(QString("printed %1 x %2").arg(bounds.width()).arg(bounds.height())));
    QVERIFY(bounds.width() > page.width() * 0.8 || bounds.height() > page.height() * 0.8);
    // And it is the window: the same picture, down to the green caption.
    const double difference = meanGreyDifference(page.copy(bounds), window);
    QVERIFY2(difference < 12, qPrintable(QString("differs by %1 grey levels").arg(difference)));
    QVERIFY(greenPixels(page.copy(bounds)) > 20);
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

QTEST_MAIN(PrintTest)
#include "print_test.moc"
