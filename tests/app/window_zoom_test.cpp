// The window at every zoom and on every screen: the keys and the wheel step the zoom, every
// control, caption font and sketch line scales with it in the design's proportions, the zoom and
// the window's place are all that is remembered (never the inputs), and the window opens within the
// available area of its screen, zoomed down to fit or, below the smallest zoom, scrolling to every
// control. CTest runs the screen cases on screens of several sizes and scales
// (tests/app/CMakeLists.txt).

#include "window_driver.h"

#include "app/common/qt_text.h"
#include "app/common/settings.h"
#include "app/sheet/gauge_sketch.h"
#include "app/sheet/main_window.h"
#include "app/sheet/window_layout.h"
#include "app/widgets/zoom_area.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <map>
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

// The design's controls that are not frames: what a user must be able to see and reach.
QList<QWidget*> designControls(QWidget& window, bool framesToo) {
    QList<QWidget*> controls;
    for (const ControlSpec& spec : windowControls()) {
        if (framesToo || spec.kind != ControlKind::Frame)
            controls << window.findChild<QWidget*>(qtText(spec.name));
    }
    return controls;
}

int env(const char* name) {
    return qEnvironmentVariableIntValue(name);
}

// How far an edge lies from the design's edge at the zoom, in pixels.
double offBy(int pixels, int twips, double zoom) {
    return std::abs(pixels - twips * zoom / kTwipsPerPixel);
}

} // namespace

class WindowZoomTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void zoomScalesEveryControlInProportion_data();
    void zoomScalesEveryControlInProportion();
    void keysAndWheelStepTheZoom();
    void zoomAndPlaceAreAllThatIsRemembered();
    void opensWithinTheAvailableAreaAndReachesEveryControl();

private:
    std::unique_ptr<MainWindow> open();

    std::unique_ptr<MainWindow> m_window;
};

std::unique_ptr<MainWindow> WindowZoomTest::open() {
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void WindowZoomTest::init() {
    settings().clear();
    m_window = open();
    QVERIFY(m_window);
}

void WindowZoomTest::cleanup() {
    m_window.reset();
    settings().clear();
}

void WindowZoomTest::zoomScalesEveryControlInProportion_data() {
    QTest::addColumn<double>("zoom");
    QTest::newRow("200 %") << 2.0;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("75 %") << 0.75;
}

void WindowZoomTest::zoomScalesEveryControlInProportion() {
    QFETCH(double, zoom);
    if (m_window->zoom() != 1)
        QSKIP("the test screen is too small for the window at 100 %");
    std::map<QWidget*, QRect> atFull;
    const QList<QWidget*> controls = designControls(*m_window, true);
    for (QWidget* control : controls)
        atFull[control] = control->geometry();
    typeInto(*m_window, "txta", "10");
    typeInto(*m_window, "txtb", "1.5");
    chooseFromList(*m_window->findChild<QComboBox*>("txtd02"), "0.866");
    clickControl(*m_window, "Command1");

    m_window->setZoom(zoom);
    QCOMPARE(m_window->zoom(), zoom);
    const auto specs = windowControls();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const ControlSpec& spec = specs[static_cast<std::size_t>(i)];
        const QRect rect = controls[i]->geometry();
        const QRect full = atFull[controls[i]];
        const QString name = qtText(spec.name);
        // The design's rectangle at the zoom, to the nearest pixel.
        QVERIFY2(offBy(rect.x(), spec.left, zoom) <= 0.5 &&
                     offBy(rect.y(), spec.top, zoom) <= 0.5 &&
                     offBy(rect.width(), spec.width, zoom) <= 0.5 &&
                     offBy(rect.height(), spec.height, zoom) <= 0.5,
                 qPrintable(QString("%1 at %2,%3 %4x%5")
                                .arg(name)
                                .arg(rect.x())
                                .arg(rect.y())
                                .arg(rect.width())
                                .arg(rect.height())));
        // And at 200 % twice its rectangle at 100 %, within a pixel.
        if (zoom == 2.0) {
            QVERIFY2(std::abs(rect.x() - 2 * full.x()) <= 1 &&
                         std::abs(rect.y() - 2 * full.y()) <= 1 &&
                         std::abs(rect.width() - 2 * full.width()) <= 1 &&
                         std::abs(rect.height() - 2 * full.height()) <= 1,
                     qPrintable(name));
        }
        const double points = spec.fontPoints > 0 ? spec.fontPoints : 10.5;
        QCOMPARE(controls[i]->font().pointSizeF(), points * zoom);
    }
    auto* sketch = m_window->findChild<GaugeSketch*>("Line5");
    QCOMPARE(sketch->zoom(), zoom);
    QCOMPARE(sketch->size(), sketch->parentWidget()->size());
    const QSize page = m_window->page().size();
    QVERIFY(offBy(page.width(), kWindow.clientWidth, zoom) <= 0.5);
    QVERIFY(offBy(page.height(), kWindow.clientHeight, zoom) <= 0.5);
    // The texts stay, and each still fits its box, the wire list's editor too, whose button
    // does not shrink with the zoom.
    QCOMPARE(fieldText(*m_window, Field::m7), QString("9.026"));
    for (QLineEdit* box : m_window->findChildren<QLineEdit*>()) {
        const int room = textRoom(*box);
        const qreal width = QFontMetricsF(box->font()).horizontalAdvance(box->text());
        QVERIFY2(width <= room,
                 qPrintable(QString("%1: \"%2\" is %3 px wide in %4 px")
                                .arg(box->objectName().isEmpty() ? box->parentWidget()->objectName()
                                                                 : box->objectName(),
                                     box->text())
                                .arg(width)
                                .arg(room)));
    }

    // Back at 100 %, every control is where it was.
    m_window->setZoom(1);
    for (QWidget* control : controls)
        QCOMPARE(control->geometry(), atFull[control]);
}

void WindowZoomTest::keysAndWheelStepTheZoom() {
    QWidget* box = editor(*m_window, "txta");
    const auto zoomAfter = [&](QKeyCombination key) {
        QTest::keyClick(box, key.key(), key.keyboardModifiers());
        return m_window->zoom();
    };
    // From the zoom the window opened with, which a small screen makes smaller.
    QCOMPARE(zoomAfter(Qt::CTRL | Qt::Key_0), 1.0);
    QCOMPARE(zoomAfter(Qt::CTRL | Qt::Key_Equal), 1.1);
    QCOMPARE(zoomAfter(Qt::CTRL | Qt::Key_Plus), 1.25);
    QCOMPARE(zoomAfter(Qt::CTRL | Qt::Key_Minus), 1.1);
    QCOMPARE(zoomAfter(Qt::CTRL | Qt::Key_0), 1.0);
    for (int i = 0; i < 10; ++i)
        zoomAfter(Qt::CTRL | Qt::Key_Equal);
    QCOMPARE(m_window->zoom(), ZoomArea::kMaxZoom);
    for (int i = 0; i < 10; ++i)
        zoomAfter(Qt::CTRL | Qt::Key_Minus);
    QCOMPARE(m_window->zoom(), ZoomArea::kMinZoom);
    zoomAfter(Qt::CTRL | Qt::Key_0);
    // No text was typed by the keys, and the window still lies on the screen.
    QCOMPARE(editor(*m_window, "txta")->text(), QString());
    QVERIFY(m_window->screen()->availableGeometry().contains(m_window->frameGeometry()));

    // Ctrl with the wheel, over the wire list, which without Ctrl would pick another wire.
    auto* wires = m_window->findChild<QComboBox*>("txtd02");
    const QString wire = wires->currentText();
    const auto turn = [&](int angle, Qt::KeyboardModifiers modifiers) {
        const QPointF at = QPointF(wires->rect().center());
        QWheelEvent wheel(at, wires->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(wires, &wheel);
    };
    turn(120, Qt::ControlModifier);
    QCOMPARE(m_window->zoom(), 1.1);
    // Half notches add up to one step.
    turn(-60, Qt::ControlModifier);
    QCOMPARE(m_window->zoom(), 1.1);
    turn(-60, Qt::ControlModifier);
    QCOMPARE(m_window->zoom(), 1.0);
    QCOMPARE(wires->currentText(), wire);
}

void WindowZoomTest::zoomAndPlaceAreAllThatIsRemembered() {
    typeInto(*m_window, "txta", "12");
    typeInto(*m_window, "txtb", "1.75");
    m_window->setZoom(1.25);
    m_window->move(m_window->pos() + QPoint(7, 5));
    QVERIFY(QTest::qWaitFor([&] { return settings().contains("position"); }, 3000));
    m_window.reset();
    QCOMPARE(settings().allKeys(), (QStringList{"position", "zoom"}));

    m_window = open();
    QVERIFY(m_window);
    const double fits = m_window->screen()->availableGeometry().height() /
                        (kWindow.clientHeight / static_cast<double>(kTwipsPerPixel));
    if (fits >= 1.25)
        QCOMPARE(m_window->zoom(), 1.25);
    else
        QVERIFY(m_window->zoom() < 1.25);
    // The inputs open empty, as always.
    QCOMPARE(editor(*m_window, "txta")->text(), QString());
    QCOMPARE(editor(*m_window, "txtb")->text(), QString());
}

void WindowZoomTest::opensWithinTheAvailableAreaAndReachesEveryControl() {
    const QRect available = m_window->screen()->availableGeometry();
    QVERIFY2(available.contains(m_window->frameGeometry()),
             qPrintable(QString("frame %1,%2 %3x%4 on %5x%6")
                            .arg(m_window->frameGeometry().x())
                            .arg(m_window->frameGeometry().y())
                            .arg(m_window->frameGeometry().width())
                            .arg(m_window->frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    const double zoom = m_window->zoom();
    QVERIFY(zoom >= ZoomArea::kMinZoom && zoom <= 1.0);
    auto* area = m_window->findChild<QScrollArea*>("zoomArea");
    QVERIFY(area);
    QWidget* viewport = area->viewport();
    const QSize page = m_window->page().size();
    // Above the smallest zoom the whole page shows; at it the page may be larger and scrolls.
    if (zoom > ZoomArea::kMinZoom)
        QCOMPARE(viewport->size(), page);
    if (const int expected = env("EXPECTED_ZOOM_PERCENT"); expected > 0)
        QCOMPARE(static_cast<int>(std::lround(zoom * 100)), expected);
    // Both bars reach the page's far edges.
    QCOMPARE(area->horizontalScrollBar()->maximum(), std::max(0, page.width() - viewport->width()));
    QCOMPARE(area->verticalScrollBar()->maximum(), std::max(0, page.height() - viewport->height()));

    for (QWidget* control : designControls(*m_window, false)) {
        area->ensureWidgetVisible(control, 0, 0);
        const QRect shown(control->mapTo(viewport, QPoint()), control->size());
        QVERIFY2(viewport->rect().contains(shown),
                 qPrintable(control->objectName() + " cannot be scrolled into view"));
    }
}

QTEST_MAIN(WindowZoomTest)
#include "window_zoom_test.moc"
