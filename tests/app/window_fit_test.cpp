// Every window on a small or scaled screen: the main window, the inspection window and the 台账
// window each open with their whole frame on the screen's available area, zoomed down to fit or,
// below the smallest zoom, scrolling, so that every button and box can be reached. Each has the
// zoom keys and remembers its own zoom, place and size, and is put back on a screen that still
// exists. CTest runs the cases on an X server of 1024×600 under a window manager with a panel, at
// a scale of 2 on 2560×1440, and on the offscreen platform with two screens
// (tests/app/CMakeLists.txt).

#include "window_driver.h"

#include "app/common/settings.h"
#include "app/inspection/inspection_window.h"
#include "app/register/register_call.h"
#include "app/register/register_window.h"
#include "app/sheet/main_window.h"
#include "app/widgets/zoom_area.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace threadcalc;
using namespace threadcalc::gui;
using namespace threadcalc::test;

namespace {

// The program's own settings file, with every write the windows have made.
QSettings settings() {
    waitForSettingsWrites();
    return programSettings();
}

QString rectText(const QRect& rect) {
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

ZoomArea& zoomAreaOf(QWidget& window) {
    auto* area = window.findChild<ZoomArea*>("zoomArea");
    QTEST_ASSERT(area);
    return *area;
}

// The window's frame, once a window manager (where the test expects one) has framed it and the
// window has been fitted to that frame.
bool waitUntilFramed(QWidget& window) {
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    if (qEnvironmentVariableIntValue("EXPECT_WINDOW_MANAGER") == 1 &&
        !QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); }, 5000))
        return false;
    // The fit to the frame follows the frame's news, and the window manager's answer to it.
    const QRect available = window.screen()->availableGeometry();
    static_cast<void>(
        QTest::qWaitFor([&] { return available.contains(window.frameGeometry()); }, 8000));
    QTest::qWait(300);
    return true;
}

// Scrolls the area until the whole control shows. (QScrollArea::ensureWidgetVisible shows only the
// text cursor of a box that has one.)
void scrollIntoView(QScrollArea& area, QWidget& control) {
    const QRect rect(control.mapTo(area.widget(), QPoint()), control.size());
    const QSize view = area.viewport()->size();
    const auto scroll = [](QScrollBar* bar, int low, int high, int room) {
        if (high > bar->value() + room)
            bar->setValue(high - room);
        if (low < bar->value())
            bar->setValue(low);
    };
    scroll(area.horizontalScrollBar(), rect.left(), rect.right() + 1, view.width());
    scroll(area.verticalScrollBar(), rect.top(), rect.bottom() + 1, view.height());
}

} // namespace

class WindowFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyWindowFitsItsScreen_data();
    void everyWindowFitsItsScreen();
    void keysStepEachWindowsOwnZoom_data();
    void keysStepEachWindowsOwnZoom();
    void placeIsRestoredOnAScreenThatExists_data();
    void placeIsRestoredOnAScreenThatExists();

private:
    QWidget* openWindow(const QString& which);

    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void WindowFitTest::initTestCase() {
    RegisterCall::setProgram(QStringLiteral(THREAD_SHEET_REGISTER));
    // A register of its own, which the 台账 window opens empty.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    qputenv("THREAD_CALC_REGISTER", m_folder->filePath("gauges.db").toUtf8());
}

void WindowFitTest::init() {
    settings().clear();
}

void WindowFitTest::cleanup() {
    m_main.reset();
    settings().clear();
}

QWidget* WindowFitTest::openWindow(const QString& which) {
    if (!m_main) {
        m_main = std::make_unique<MainWindow>();
        m_main->show();
        if (!waitUntilFramed(*m_main))
            return nullptr;
    }
    if (which == "main")
        return m_main.get();
    if (which == "inspection") {
        typeInto(*m_main, "txta", "10");
        typeInto(*m_main, "txtb", "1.5");
        chooseFromList(*m_main->findChild<QComboBox*>("txtd02"), "0.866");
        clickControl(*m_main, "Command1");
        m_main->openInspection();
        QWidget* window = m_main->inspectionWindow();
        return window != nullptr && waitUntilFramed(*window) ? window : nullptr;
    }
    RegisterWindow* window = openRegisterWindow(*m_main);
    if (!QTest::qWaitFor([&] { return !window->isReading(); }, 10000) || !waitUntilFramed(*window))
        return nullptr;
    return window;
}

void WindowFitTest::everyWindowFitsItsScreen_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("main window") << "main";
    QTest::newRow("inspection window") << "inspection";
    QTest::newRow("register window") << "register";
}

void WindowFitTest::everyWindowFitsItsScreen() {
    QFETCH(QString, which);
    QWidget* window = openWindow(which);
    QVERIFY2(window, "the window did not open, or no window manager framed it");
    const QRect available = window->screen()->availableGeometry();
    if (qEnvironmentVariableIntValue("EXPECT_WINDOW_MANAGER") == 1) {
        // The panel takes its strip, and the frame its margins: both count.
        QVERIFY(available.height() < window->screen()->geometry().height());
        QVERIFY(!window->windowHandle()->frameMargins().isNull());
    }
    QVERIFY2(available.contains(window->frameGeometry()),
             qPrintable(QString("frame %1 on the available area %2")
                            .arg(rectText(window->frameGeometry()), rectText(available))));
    ZoomArea& area = zoomAreaOf(*window);
    QVERIFY(area.zoom() >= ZoomArea::kMinZoom && area.zoom() <= 1.0);
    qInfo("%s at %d %% in %s", qPrintable(which), static_cast<int>(std::lround(area.zoom() * 100)),
          qPrintable(rectText(window->frameGeometry())));
    // Above the smallest zoom the page shows whole; at it the page may scroll.
    QWidget* viewport = area.viewport();
    if (area.zoom() > ZoomArea::kMinZoom) {
        QVERIFY2(area.verticalScrollBar()->maximum() == 0 &&
                     area.horizontalScrollBar()->maximum() == 0,
                 qPrintable(QString("the page %1 scrolls in %2")
                                .arg(rectText(area.page()->rect()), rectText(viewport->rect()))));
    }

    // Every button and box can be scrolled into view, and is then on the screen.
    QList<QWidget*> controls;
    for (QWidget* control : area.page()->findChildren<QWidget*>()) {
        if (control->isVisibleTo(area.page()) &&
            (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
             qobject_cast<QComboBox*>(control) || qobject_cast<QPlainTextEdit*>(control)))
            controls << control;
    }
    QVERIFY(!controls.isEmpty());
    for (QWidget* control : controls) {
        scrollIntoView(area, *control);
        const QRect shown(control->mapTo(viewport, QPoint()), control->size());
        const QRect onScreen(control->mapToGlobal(QPoint()), control->size());
        const QString name = control->objectName().isEmpty()
                                 ? QString(control->metaObject()->className())
                                 : control->objectName();
        QVERIFY2(viewport->rect().contains(shown) && available.contains(onScreen),
                 qPrintable(QString("%1 shows at %2 of the view %3, %4 on the screen")
                                .arg(name, rectText(shown), rectText(viewport->rect()),
                                     rectText(onScreen))));
    }
}

void WindowFitTest::keysStepEachWindowsOwnZoom_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("key");
    QTest::newRow("inspection window") << "inspection"
                                       << "inspection/zoom";
    QTest::newRow("register window") << "register"
                                     << "register/zoom";
}

void WindowFitTest::keysStepEachWindowsOwnZoom() {
    QFETCH(QString, which);
    QFETCH(QString, key);
    QWidget* window = openWindow(which);
    QVERIFY(window);
    const double mainZoom = m_main->zoom();
    ZoomArea& area = zoomAreaOf(*window);
    QVERIFY(makeActive(*window));
    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    const auto zoomAfter = [&](QKeyCombination keys) {
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
        return area.zoom();
    };
    QCOMPARE(zoomAfter(Qt::CTRL | Qt::Key_0), 1.0);
    const qreal fullSize = window->font().pointSizeF();
    QCOMPARE(zoomAfter(Qt::CTRL | Qt::Key_Equal), 1.1);
    QCOMPARE(zoomAfter(Qt::CTRL | Qt::Key_Minus), 1.0);
    QCOMPARE(zoomAfter(Qt::CTRL | Qt::Key_Minus), 0.9);
    // The font follows the zoom; the other windows keep theirs.
    QCOMPARE(window->font().pointSizeF(), fullSize * 0.9);
    QCOMPARE(m_main->zoom(), mainZoom);
    QTRY_COMPARE(settings().value(key).toDouble(), 0.9);
    QVERIFY(!settings().contains("zoom"));
    // At any zoom the frame stays on the screen.
    zoomAfter(Qt::CTRL | Qt::Key_Equal);
    zoomAfter(Qt::CTRL | Qt::Key_Equal);
    zoomAfter(Qt::CTRL | Qt::Key_Equal);
    QCOMPARE(area.zoom(), 1.25);
    const QRect available = window->screen()->availableGeometry();
    QVERIFY(QTest::qWaitFor([&] { return available.contains(window->frameGeometry()); }, 3000));
}

void WindowFitTest::placeIsRestoredOnAScreenThatExists_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("key");
    QTest::newRow("main window") << "main"
                                 << "position";
    QTest::newRow("inspection window") << "inspection"
                                       << "inspection/position";
    QTest::newRow("register window") << "register"
                                     << "register/position";
}

void WindowFitTest::placeIsRestoredOnAScreenThatExists() {
    QFETCH(QString, which);
    QFETCH(QString, key);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Put on the screen it does not open on, the window is there again the next time it opens.
    QScreen* last =
        screens.front() == QGuiApplication::primaryScreen() ? screens.back() : screens.front();
    const QRect lastArea = last->availableGeometry();
    {
        QWidget* window = openWindow(which);
        QVERIFY(window);
        window->move(lastArea.topLeft() + QPoint(30, 20));
        QVERIFY(QTest::qWaitFor([&] { return settings().value(key).toPoint() == window->pos(); },
                                3000));
        if (which != "main") {
            window->resize(window->size() + QSize(40, 30));
            QVERIFY(QTest::qWaitFor(
                [&] { return settings().value(which + "/size").toSize() == window->size(); },
                3000));
        }
    }
    const QPoint remembered = settings().value(key).toPoint();
    const QSize rememberedSize = settings().value(which + "/size").toSize();
    m_main.reset();
    QWidget* window = openWindow(which);
    QVERIFY(window);
    QVERIFY2(lastArea.contains(window->frameGeometry()),
             qPrintable(rectText(window->frameGeometry())));
    if (lastArea.contains(QRect(remembered, window->frameGeometry().size())))
        QCOMPARE(window->pos(), remembered);
    // The size it was given, where the screen has room for it.
    if (which != "main")
        QCOMPARE(window->size(), rememberedSize.boundedTo(lastArea.size().shrunkBy(
                                     window->windowHandle()->frameMargins())));

    // A place on a screen that is gone (a second monitor unplugged) opens on one that is there.
    m_main.reset();
    settings().setValue(key, QPoint(-9000, 7000));
    window = openWindow(which);
    QVERIFY(window);
    QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center());
    QVERIFY(screen);
    QVERIFY2(screen->availableGeometry().contains(window->frameGeometry()),
             qPrintable(rectText(window->frameGeometry())));
}

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
