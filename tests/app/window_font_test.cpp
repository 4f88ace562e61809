// The window's embedded font: the window looks the same on a machine without any CJK font, its
// message boxes show the same font, and text that the embedded font lacks still shows in an
// installed font. Its first picture needs no font of the system's, and looks the same as the
// pictures after the system's fonts are loaded.
//
// The machine without CJK fonts is a fontconfig configuration that holds only DejaVu, named by
// NO_CJK_FONTCONFIG. The test runs itself twice as a child (`--grab OUT.png`), once with the
// machine's fonts and once with that configuration, and compares the two pictures.

#include "tests/app/image_checks.h"
#include "window_driver.h"

#include "app/common/fonts.h"
#include "app/inspection/inspection_window.h"
#include "app/sheet/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace threadcalc;
using namespace threadcalc::gui;
using namespace threadcalc::test;

namespace {

// The window with the worked example calculated, so that numbers, captions and the green
// caption all show.
std::unique_ptr<MainWindow> openWorkedExample() {
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    typeInto(*window, "txta", "10");
    typeInto(*window, "txtb", "1.5");
    chooseFromList(*window->findChild<QComboBox*>("txtd02"), "0.866");
    typeInto(*window, "m1", "1.5");
    clickControl(*window, "Command1");
    return window;
}

// The child: saves the window's picture and reports, one line each, the family the frames show
// and the installed families that can write Simplified Chinese.
int grabWindow(const QString& out) {
    const auto window = openWorkedExample();
    if (window == nullptr || !window->grab().toImage().save(out))
        return 1;
    QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    chinese.removeAll(kWindowFontFamily);
    const QString family = QFontInfo(window->findChild<QWidget*>("Frame6")->font()).family();
    std::printf("%s\n%s\n", qPrintable(family), qPrintable(chinese.join(',')));
    return 0;
}

// The child of the first-paint check: paints a new window once, saves that picture as `before`
// and the picture after the system's fonts are loaded as `after`, and reports, one line each,
// the families known at the first paint and those known after.
int firstPaint(const QString& before, const QString& after) {
    MainWindow window;
    const QImage first = window.grab().toImage();
    const QStringList atFirstPaint = QFontDatabase::families();
    // The first paint starts a timer that loads them once the waiting events are handled.
    QTest::qWait(50);
    const QStringList later = QFontDatabase::families();
    if (!first.save(before) || !window.grab().toImage().save(after))
        return 1;
    std::printf("%s\n%s\n", qPrintable(atFirstPaint.join(',')), qPrintable(later.join(',')));
    return 0;
}

struct Grab {
    QImage image;
    QString family;
    QStringList chineseFamilies;
};

// Runs this program as a child, with FONTCONFIG_FILE set to `fontconfigFile` or, when empty,
// not set at all.
Grab grabInChild(const QString& fontconfigFile, const QString& out) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("FONTCONFIG_FILE");
    if (!fontconfigFile.isEmpty())
        environment.insert("FONTCONFIG_FILE", fontconfigFile);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--grab", out});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return {};
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
    if (lines.size() < 2)
        return {};
    return {QImage(out), lines[0], lines[1].split(',', Qt::SkipEmptyParts)};
}

// Mean difference of grey levels, 0 to 255, of two pictures of the same size.
} // namespace

class WindowFontTest : public QObject {
    Q_OBJECT

private slots:
    void rendersAlikeWithoutCjkFonts();
    void typedTextTheFontLacksFallsBackToInstalledFonts();
    void messageBoxesShowTheEmbeddedFont();
    void firstPictureNeedsNoSystemFont();
    void everyShownTextHasItsGlyphs_data();
    void everyShownTextHasItsGlyphs();
};

void WindowFontTest::rendersAlikeWithoutCjkFonts() {
    const QString noCjk = qEnvironmentVariable("NO_CJK_FONTCONFIG");
    if (noCjk.isEmpty())
        QFAIL("run by CTest, with NO_CJK_FONTCONFIG naming a configuration without CJK fonts");
    QTemporaryDir pictures;
    QVERIFY(pictures.isValid());
    const Grab normal = grabInChild({}, pictures.filePath("normal.png"));
    const Grab bare = grabInChild(noCjk, pictures.filePath("no-cjk.png"));
    QVERIFY2(!normal.image.isNull(), "the window with the machine's fonts did not open");
    QVERIFY2(!bare.image.isNull(), "the window without CJK fonts did not open");

    // The comparison means something only if one machine has CJK fonts and the other has none.
    QVERIFY2(!normal.chineseFamilies.isEmpty(), "this machine has no CJK font to hide");
    QVERIFY2(bare.chineseFamilies.isEmpty(),
             qPrintable("the bare configuration still has " + bare.chineseFamilies.join(", ")));

    QCOMPARE(normal.family, kWindowFontFamily);
    QCOMPARE(bare.family, kWindowFontFamily);
    QCOMPARE(bare.image.size(), normal.image.size());
    // Only the rendering settings of the two configurations may differ, not a glyph's place.
    const double difference = meanGreyDifference(bare.image, normal.image);
    QVERIFY2(difference < 0.5, qPrintable(QString("mean grey difference %1").arg(difference)));
    const int green = greenPixels(normal.image);
    QVERIFY2(green > 100, qPrintable(QString("%1 green pixels").arg(green)));
    QVERIFY2(
        std::abs(greenPixels(bare.image) - green) < green / 20,
        qPrintable(QString("green pixels %1 against %2").arg(greenPixels(bare.image)).arg(green)));
}

void WindowFontTest::typedTextTheFontLacksFallsBackToInstalledFonts() {
    const auto window = openWorkedExample();
    QVERIFY(window != nullptr);
    // A character of Noto Serif CJK SC that no text of the window uses.
    const QString rare = QStringLiteral("龘");
    QLineEdit* box = editor(*window, "txta");
    QVERIFY(!QRawFont::fromFont(box->font()).supportsCharacter(rare.at(0)));

    QGuiApplication::clipboard()->setText("M10" + rare);
    box->setFocus();
    box->selectAll();
    box->paste();
    QCOMPARE(box->text(), "M10" + rare);
    QTextLayout layout(box->text(), box->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        families << family;
        for (quint32 glyph : run.glyphIndexes())
            QVERIFY2(glyph != 0, qPrintable(family + " draws a character as a box"));
    }
    // "M10" in the embedded font, the rare character in another.
    const auto others = std::count_if(families.begin(), families.end(), [](const QString& f) {
        return f.compare(kWindowFontFamily, Qt::CaseInsensitive) != 0;
    });
    QVERIFY2(families.size() == 2 && others == 1, qPrintable(families.join(", ")));
}

// A message box is a window of its own, which does not take the calculator window's font.
void WindowFontTest::messageBoxesShowTheEmbeddedFont() {
    const auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QString text;
    QString family;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        text = box->text();
        const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        family = label != nullptr ? QFontInfo(label->font()).family() : "no label";
        box->buttons().constFirst()->click();
    });
    answer.start(20);
    typeInto(*window, "txta", "");
    clickControl(*window, "Command1");
    QCOMPARE(text, "请输入公称直径");
    QCOMPARE(family, kWindowFontFamily);
}

// In a child process of its own, since this process has loaded the system's fonts long ago.
void WindowFontTest::firstPictureNeedsNoSystemFont() {
    QTemporaryDir pictures;
    QVERIFY(pictures.isValid());
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--first-paint", pictures.filePath("before.png"), pictures.filePath("after.png")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
    QVERIFY(lines.size() >= 2);
    // The embedded font, and the generic names that Qt always lists.
    QStringList atFirstPaint = lines[0].split(',');
    for (const char* generic : {"Monospace", "Sans Serif", "Serif"})
        atFirstPaint.removeAll(generic);
    QCOMPARE(atFirstPaint, QStringList{kWindowFontFamily});
    const QStringList later = lines[1].split(',');
    QVERIFY2(later.contains(kWindowFontFamily), qPrintable(lines[1]));
    QVERIFY2(later.size() > lines[0].split(',').size(),
             "the system's fonts were not loaded after the first paint");

    const QImage before(pictures.filePath("before.png"));
    const QImage after(pictures.filePath("after.png"));
    QVERIFY(!before.isNull());
    QCOMPARE(after.size(), before.size());
    const double difference = meanGreyDifference(before, after);
    QVERIFY2(difference < 0.5, qPrintable(QString("mean grey difference %1").arg(difference)));
}

// Every text that the main window and the inspection window show, in a few states that bring
// their messages, verdicts and warnings, has its glyphs in the embedded font: a text that comes
// from a catalogue that the font does not take shows in a fallback font, or as boxes.
void WindowFontTest::everyShownTextHasItsGlyphs_data() {
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("goReadings");
    QTest::addColumn<QString>("notGoReadings");
    QTest::addColumn<QString>("uncertainty");
    QTest::newRow("verdicts") << "0.866"
                              << "10.3400\n10.3430"
                              << "10.5100; 10.5120"
                              << "";
    QTest::newRow("guard band") << "0.866"
                                << "10.3400\n10.3500"
                                << "10.4000"
                                << "0.002";
    QTest::newRow("refused reading") << "0.866"
                                     << "10.34x"
                                     << ""
                                     << "";
    QTest::newRow("refused uncertainty") << "0.866"
                                         << "10.3400"
                                         << ""
                                         << "1";
    QTest::newRow("wire unfit for the pitch") << "0.572"
                                              << "10.3400"
                                              << ""
                                              << "";
}

void WindowFontTest::everyShownTextHasItsGlyphs() {
    QFETCH(QString, wire);
    QFETCH(QString, goReadings);
    QFETCH(QString, notGoReadings);
    QFETCH(QString, uncertainty);
    const MessageBoxWatcher boxes;
    const auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    typeInto(*window, "txta", "10");
    typeInto(*window, "txtb", "1.5");
    chooseFromList(*window->findChild<QComboBox*>("txtd02"), wire);
    typeInto(*window, "m1", "1.5");
    clickControl(*window, "Command1");
    window->openInspection();
    QWidget* inspection = window->inspectionWindow();
    QVERIFY(inspection != nullptr);
    const auto fill = [&](const QString& name, const QString& text) {
        auto* box = inspection->findChild<QPlainTextEdit*>(name);
        QVERIFY2(box != nullptr, qPrintable(name));
        box->setPlainText(text);
    };
    fill("通规实测值", goReadings);
    fill("止规实测值", notGoReadings);
    auto* uncertaintyBox = inspection->findChild<QLineEdit*>("扩展不确定度");
    QVERIFY(uncertaintyBox != nullptr);
    uncertaintyBox->setText(uncertainty);
    QApplication::processEvents();

    QStringList missing =
        textsMissingFromWindowFont(*window) + textsMissingFromWindowFont(*inspection);
    for (const SeenBox& box : boxes.boxes()) {
        missing << textMissingFromWindowFont("message box", box.text);
        for (const QString& button : box.buttons)
            missing << textMissingFromWindowFont("message box's button", button);
    }
    missing.removeDuplicates(); // the inspection window is among the main window's children
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--grab")
        return grabWindow(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && QByteArray(argv[1]) == "--first-paint")
        return firstPaint(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    WindowFontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_font_test.moc"
