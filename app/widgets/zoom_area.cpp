#include "app/widgets/zoom_area.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace threadcalc::gui {

namespace {

// Where the zoom is remembered: the program's one setting.
QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("thread-calc"),
                     QStringLiteral("thread-calc"));
}

const QString kZoomKey = QStringLiteral("zoom");

double clampedZoom(double zoom) {
    return std::clamp(zoom, ZoomArea::kMinZoom, ZoomArea::kMaxZoom);
}

QAction* addZoomAction(QWidget& window, const char* name, const QString& text,
                       const QList<QKeySequence>& shortcuts) {
    auto* action = new QAction(text, &window);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(shortcuts);
    action->setShortcutVisibleInContextMenu(true);
    window.addAction(action);
    return action;
}

} // namespace

ZoomArea::ZoomArea(QSize designSize, QWidget& window)
    : QScrollArea(&window), m_designSize(designSize), m_window(window) {
    setObjectName(QStringLiteral("zoomArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setWidget(new QWidget);
    m_zoom = rememberedZoom();
    m_pageSize = designSize;
    widget()->setFixedSize(designSize);
    // Ctrl with the wheel zooms wherever the mouse is, before a box or list takes the wheel.
    qApp->installEventFilter(this);
}

void ZoomArea::layOut(Layout layout) {
    m_layout = std::move(layout);
    apply(m_zoom);
}

void ZoomArea::addZoomActions() {
    QWidget& window = m_window;
    auto* separator = new QAction(&window);
    separator->setSeparator(true);
    window.addAction(separator);
    m_zoomIn = addZoomAction(
        window, "zoomIn", qtText(caption::kZoomIn),
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    m_zoomOut = addZoomAction(window, "zoomOut", qtText(caption::kZoomOut),
                              {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    m_reset = addZoomAction(window, "resetZoom", qtText(caption::kActualSize),
                            {QKeySequence(Qt::CTRL | Qt::Key_0)});
    connect(m_zoomIn, &QAction::triggered, this, &ZoomArea::zoomIn);
    connect(m_zoomOut, &QAction::triggered, this, &ZoomArea::zoomOut);
    connect(m_reset, &QAction::triggered, this, &ZoomArea::resetZoom);
}

double ZoomArea::rememberedZoom() {
    bool ok = false;
    const double zoom = settings().value(kZoomKey).toDouble(&ok);
    return ok && std::isfinite(zoom) ? clampedZoom(zoom) : 1.0;
}

void ZoomArea::setZoom(double zoom) {
    zoom = clampedZoom(zoom);
    settings().setValue(kZoomKey, zoom);
    if (zoom == m_zoom)
        return;
    apply(zoom);
    sizeWindow();
}

void ZoomArea::stepBy(int steps) {
    // From a zoom between two steps (one that fits a small screen), the next step in the
    // direction asked.
    const int percent = static_cast<int>(std::lround(m_zoom * 100));
    auto next = std::ranges::upper_bound(kSteps, percent);
    int target = percent;
    if (steps > 0)
        target = next == kSteps.end() ? kSteps.back() : *next;
    else {
        auto below = std::ranges::lower_bound(kSteps, percent);
        target = below == kSteps.begin() ? kSteps.front() : *(below - 1);
    }
    setZoom(target / 100.0);
}

void ZoomArea::zoomIn() {
    stepBy(1);
}

void ZoomArea::zoomOut() {
    stepBy(-1);
}

void ZoomArea::resetZoom() {
    setZoom(1);
}

void ZoomArea::apply(double zoom) {
    m_zoom = zoom;
    m_pageSize = m_layout(zoom);
    widget()->setFixedSize(m_pageSize);
}

void ZoomArea::sizeWindow() {
    const QScreen* screen = m_window.screen();
    QRect available = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(), m_pageSize);
    QMargins frame;
    if (const QWindow* handle = m_window.windowHandle())
        frame = handle->frameMargins();
    const QSize room = available.size().shrunkBy(frame);

    // The page, and the scroll bars it needs where the room is smaller.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QSize size = m_pageSize;
    bool vertical = false;
    bool horizontal = false;
    for (int pass = 0; pass < 2; ++pass) {
        vertical = m_pageSize.height() + (horizontal ? bar : 0) > room.height();
        horizontal = m_pageSize.width() + (vertical ? bar : 0) > room.width();
    }
    size = QSize(std::min(m_pageSize.width() + (vertical ? bar : 0), room.width()),
                 std::min(m_pageSize.height() + (horizontal ? bar : 0), room.height()));
    m_window.setFixedSize(size);

    // The whole frame on the screen's available area.
    QRect placed(m_window.pos(), size.grownBy(frame));
    if (!available.contains(placed)) {
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
        m_window.move(placed.topLeft());
    }
}

void ZoomArea::fitToScreen() {
    const QScreen* screen = m_window.screen();
    double zoom = rememberedZoom();
    if (screen != nullptr) {
        QMargins frame;
        if (const QWindow* handle = m_window.windowHandle())
            frame = handle->frameMargins();
        const QSize room = screen->availableGeometry().size().shrunkBy(frame);
        const double fits = std::min(static_cast<double>(room.width()) / m_designSize.width(),
                                     static_cast<double>(room.height()) / m_designSize.height());
        // Whole per cent, at or below what fits.
        const double fitting = std::floor(fits * 100 + 1e-9) / 100;
        zoom = std::max(std::min(zoom, fitting), std::min(zoom, kMinZoom));
    }
    if (zoom != m_zoom)
        apply(zoom);
    sizeWindow();
}

bool ZoomArea::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (widget == nullptr || !(wheel->modifiers() & Qt::ControlModifier) ||
        widget->window() != &m_window)
        return false;
    // A wheel that turns in small steps adds them up to one notch (120) per step.
    m_wheelAngle += wheel->angleDelta().y();
    const int steps = m_wheelAngle / 120;
    m_wheelAngle -= steps * 120;
    if (steps != 0)
        stepBy(steps > 0 ? 1 : -1);
    return true;
}

} // namespace threadcalc::gui
