#include "app/widgets/zoom_area.h"

#include "app/common/qt_text.h"
#include "app/common/settings.h"
#include "app/common/window_captions.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace threadcalc::gui {

namespace {

// A page that keeps its layout's height for a width to itself (see the constructor).
class FlowingPage final : public QWidget {
    Q_OBJECT

public:
    bool hasHeightForWidth() const override { return false; }
};

double clampedZoom(double zoom) {
    return std::clamp(zoom, ZoomArea::kMinZoom, ZoomArea::kMaxZoom);
}

// The main window's keys have no group: they are the ones its first versions wrote.
QString keyOf(const QString& name, const char* what) {
    return name.isEmpty() ? QLatin1String(what) : name + u'/' + QLatin1String(what);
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

// A whole per cent at or below `zoom`.
double wholePercentBelow(double zoom) {
    return std::floor(zoom * 100 + 1e-9) / 100;
}

} // namespace

ZoomArea::ZoomArea(QSize designSize, QWidget& window, Page kind, QString name)
    : QScrollArea(&window), m_designSize(designSize), m_window(window), m_kind(kind),
      m_name(std::move(name)) {
    setObjectName(QStringLiteral("zoomArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(m_kind == Page::Flowing);
    setWidget(new QWidget);
    if (m_kind == Page::Flowing) {
        // The controls' page inside the scrolled widget. It lays a text that wraps (a long
        // message) out at the width it gets, but does not make the scrolled widget as tall as
        // its layout would like at that width: the scroll area would then scroll a page that has
        // room at its least size.
        m_page = new FlowingPage;
        auto* holder = new QVBoxLayout(widget());
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(m_page);
    }
    m_zoom = rememberedZoom(m_name);
    m_pageSize = designSize;
    if (m_kind == Page::Fixed)
        widget()->setFixedSize(designSize);
    // The place is written a moment after the last move or resize, not at every step of a drag.
    m_remember = new QTimer(this);
    m_remember->setSingleShot(true);
    m_remember->setInterval(300);
    connect(m_remember, &QTimer::timeout, this, &ZoomArea::rememberPlace);
    m_frameCheck = new QTimer(this);
    m_frameCheck->setInterval(250);
    connect(m_frameCheck, &QTimer::timeout, this, [this] {
        if (m_window.isVisible())
            fitToFrame();
        else
            m_frameCheck->stop();
    });
    // Ctrl with the wheel zooms wherever the mouse is, before a box or list takes the wheel; the
    // window's own events tell when it opens and when its frame is known.
    qApp->installEventFilter(this);
}

ZoomArea* ZoomArea::fill(QWidget& window, QString name, QSize designSize,
                         std::function<void(double zoom)> zoomed) {
    auto* area = new ZoomArea(designSize, window, Page::Flowing, std::move(name));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    const QFont font = window.font();
    // Laid out when the window first opens, once its controls are there.
    area->m_layout = [&window, area, font, designSize, zoomed = std::move(zoomed)](double zoom) {
        QFont zoomedFont = font;
        if (font.pointSizeF() > 0)
            zoomedFont.setPointSizeF(font.pointSizeF() * zoom);
        else
            zoomedFont.setPixelSize(
                std::max(1, static_cast<int>(std::lround(font.pixelSize() * zoom))));
        window.setFont(zoomedFont);
        if (zoomed)
            zoomed(zoom);
        return (designSize * zoom).expandedTo(area->page()->sizeHint());
    };
    area->addZoomActions();
    return area;
}

ZoomArea::~ZoomArea() {
    if (m_remember->isActive())
        rememberPlace();
}

QString ZoomArea::key(const char* what) const {
    return keyOf(m_name, what);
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

double ZoomArea::rememberedZoom(const QString& name) {
    bool ok = false;
    const double zoom = programSettings().value(keyOf(name, "zoom")).toDouble(&ok);
    return ok && std::isfinite(zoom) ? clampedZoom(zoom) : 1.0;
}

void ZoomArea::setZoom(double zoom) {
    zoom = clampedZoom(zoom);
    writeSetting(key("zoom"), zoom);
    m_zoomChosen = true;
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
    if (m_kind == Page::Fixed) {
        widget()->setFixedSize(m_pageSize);
        return;
    }
    if (m_page != nullptr && m_page->layout() != nullptr) {
        // The page's layout keeps the margins it had as the window's own layout.
        if (!m_pageMargins) {
            const QStyle* style = m_window.style();
            m_pageMargins =
                QMargins(style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &m_window),
                         style->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, &m_window),
                         style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &m_window),
                         style->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, &m_window));
            m_page->layout()->setContentsMargins(*m_pageMargins);
        }
        // The least size of the page follows its fonts at once, not at the next turn of the loop.
        m_page->layout()->activate();
    }
    if (QLayout* layout = widget()->layout())
        layout->activate();
    m_pageSize = m_pageSize.expandedTo(widget()->minimumSizeHint());
}

QMargins ZoomArea::frameMargins() const {
    if (const QWindow* handle = m_window.windowHandle()) {
        if (const QMargins margins = handle->frameMargins(); !margins.isNull())
            return margins;
    }
    // A window manager frames the program's windows alike: before it has framed this one, the
    // frame of one it has framed is the best guess.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &m_window || !other->isVisible() || other->windowHandle() == nullptr)
            continue;
        if (const QMargins margins = other->windowHandle()->frameMargins(); !margins.isNull())
            return margins;
    }
    return {};
}

QScreen* ZoomArea::openingScreen() const {
    if (m_place && !m_fitted) {
        // A point a little inside the frame: a window manager may put the frame's corner just
        // off the screen.
        if (QScreen* screen = QGuiApplication::screenAt(*m_place + QPoint(40, 20)))
            return screen;
    }
    if (QScreen* screen = QGuiApplication::screenAt(m_window.frameGeometry().center()))
        return screen;
    return m_window.screen();
}

QSize ZoomArea::roomOn(const QScreen& screen) const {
    return screen.availableGeometry().size().shrunkBy(frameMargins());
}

bool ZoomArea::fitsIn(QSize room) const {
    const QSize least = widget()->minimumSizeHint();
    return least.width() <= room.width() && least.height() <= room.height();
}

void ZoomArea::sizeWindow() {
    const QScreen* screen = openingScreen();
    const QRect available =
        screen != nullptr ? screen->availableGeometry() : QRect(QPoint(), m_pageSize);
    const QMargins frame = frameMargins();
    const QSize room = available.size().shrunkBy(frame);

    // The size the user gave a flowing window, or the one its page asks for as it opens.
    QSize wanted = m_window.size();
    if (m_kind == Page::Flowing && !m_fitted) {
        wanted = m_pageSize;
        const QSize remembered = programSettings().value(key("size")).toSize();
        if (remembered.isValid() && !remembered.isEmpty())
            wanted = remembered;
    }
    // The page, and the scroll bars it needs where the room is smaller.
    const QSize least = m_kind == Page::Fixed ? m_pageSize : widget()->minimumSizeHint();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool vertical = false;
    bool horizontal = false;
    for (int pass = 0; pass < 2; ++pass) {
        vertical = least.height() + (horizontal ? bar : 0) > room.height();
        horizontal = least.width() + (vertical ? bar : 0) > room.width();
    }
    const QSize needed(least.width() + (vertical ? bar : 0),
                       least.height() + (horizontal ? bar : 0));
    QSize size;
    if (m_kind == Page::Fixed) {
        size = needed.boundedTo(room);
        m_window.setFixedSize(size);
    } else {
        // Never so small that the page scrolls where the screen has room for it.
        size = wanted.expandedTo(needed).boundedTo(room);
        m_window.resize(size);
    }

    const std::optional<QPoint> place = m_fitted ? std::nullopt : m_place;
    placeFrame(size.grownBy(frame), available, place);
    m_margins = frame;
    m_least = least;
}

void ZoomArea::placeFrame(QSize frameSize, const QRect& available, std::optional<QPoint> at) {
    // The whole frame on the screen's available area.
    QRect placed(at.value_or(m_window.pos()), frameSize);
    if (!available.contains(placed)) {
        placed.moveRight(std::min(placed.right(), available.right()));
        placed.moveBottom(std::min(placed.bottom(), available.bottom()));
        placed.moveLeft(std::max(placed.left(), available.left()));
        placed.moveTop(std::max(placed.top(), available.top()));
    } else if (!at) {
        return;
    }
    m_window.move(placed.topLeft());
}

void ZoomArea::growWithPage() {
    // A page that grew past the window (a box that took more lines) grows the window by as much,
    // where the screen has room; a page that shrank leaves the window as the user sized it.
    const QSize view = viewport()->size();
    const QSize least = widget()->minimumSizeHint();
    const QSize grown(
        std::max(0, std::min(least.width() - m_least.width(), least.width() - view.width())),
        std::max(0, std::min(least.height() - m_least.height(), least.height() - view.height())));
    m_least = least;
    if (grown.isNull() || m_window.windowState() != Qt::WindowNoState)
        return;
    const QScreen* screen = openingScreen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameMargins();
    const QSize size = (m_window.size() + grown)
                           .boundedTo(available.size().shrunkBy(frame).expandedTo(m_window.size()));
    if (size == m_window.size())
        return;
    m_window.resize(size);
    placeFrame(size.grownBy(frame), available, std::nullopt);
}

void ZoomArea::fitToScreen() {
    if (!m_fitted) {
        if (const QPoint place = programSettings().value(key("position")).toPoint();
            programSettings().contains(key("position")))
            m_place = place;
    }
    const QScreen* screen = openingScreen();
    double zoom = m_zoomChosen ? m_zoom : rememberedZoom(m_name);
    if (screen != nullptr) {
        const QSize room = roomOn(*screen);
        if (m_kind == Page::Fixed) {
            const double fits =
                std::min(static_cast<double>(room.width()) / m_designSize.width(),
                         static_cast<double>(room.height()) / m_designSize.height());
            zoom = std::max(std::min(zoom, wholePercentBelow(fits)), std::min(zoom, kMinZoom));
        } else {
            // A page laid out by Qt grows with its fonts nearly, not exactly, in proportion: down
            // by the proportion until the page fits. Measured afresh, since its controls came
            // after its first layout.
            apply(zoom);
            while (!fitsIn(room) && m_zoom > kMinZoom + 1e-9) {
                const QSize least = widget()->minimumSizeHint();
                const double fits =
                    m_zoom * std::min(static_cast<double>(room.width()) / least.width(),
                                      static_cast<double>(room.height()) / least.height());
                // Each layout costs a few milliseconds: the proportion again from the last
                // measure, which takes one or two, and a per cent less where it gains nothing.
                const double next = std::min(wholePercentBelow(fits), m_zoom - 0.01);
                apply(std::max(kMinZoom, next));
            }
            zoom = m_zoom;
        }
    }
    if (zoom != m_zoom)
        apply(zoom);
    sizeWindow();
    m_fitted = true;
}

void ZoomArea::fitToFrame() {
    const QWindow* handle = m_window.windowHandle();
    if (handle == nullptr)
        return;
    const QMargins margins = handle->frameMargins();
    // A window is still opening until its frame has been seen whole on the screen, however long
    // a busy window manager takes to place it, and for a few seconds after it was shown.
    const bool opening =
        !m_settled || m_frameChecks > 0 || (m_shown.isValid() && m_shown.elapsed() < kSettlingMs);
    // Asked until the frame is known and, once known, seen whole, a few times at the most.
    if ((!margins.isNull() && m_settled) || --m_frameChecks <= 0) {
        m_frameCheck->stop();
        m_frameChecks = 0;
    }
    if (margins == m_margins) {
        // A window manager may put a new window where its frame runs under the panel or off
        // the screen, when the frame's size was already counted: it is moved in.
        if (opening && !margins.isNull()) {
            if (const QScreen* screen = openingScreen(); screen != nullptr) {
                if (screen->availableGeometry().contains(m_window.frameGeometry()))
                    m_settled = true;
                else
                    placeFrame(m_window.frameGeometry().size(), screen->availableGeometry(),
                               std::nullopt);
            }
        }
        return;
    }
    // The window manager has framed the window, or framed it anew: the frame counts.
    if (m_zoomChosen)
        sizeWindow();
    else
        fitToScreen();
}

void ZoomArea::rememberPlace() {
    m_remember->stop();
    if (!m_fitted || m_window.windowState() != Qt::WindowNoState)
        return;
    writeSetting(key("position"), m_window.pos());
    if (m_kind == Page::Flowing)
        writeSetting(key("size"), m_window.size());
}

bool ZoomArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        if (m_kind == Page::Flowing && m_fitted && m_window.isVisible())
            growWithPage();
        return false;
    }
    if (watched == &m_window) {
        switch (event->type()) {
        case QEvent::Show:
            if (!m_fitted)
                fitToScreen();
            // A window manager tells the frame some time after the window is shown, and not
            // always with an event the window sees: it is asked a few times.
            m_frameChecks = kFrameChecks;
            m_frameCheck->start();
            m_shown.start();
            m_settled = false;
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_fitted && m_window.isVisible()) {
                fitToFrame();
                m_remember->start();
            }
            break;
        case QEvent::WindowActivate:
            if (m_fitted && m_window.isVisible())
                fitToFrame();
            break;
        case QEvent::Hide:
            if (m_remember->isActive())
                rememberPlace();
            break;
        default:
            break;
        }
        return false;
    }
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

#include "zoom_area.moc"
