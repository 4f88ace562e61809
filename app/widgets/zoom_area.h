#pragma once

// A window's contents at a zoom of its own, inside a scroll area that fills the window. The
// window opens at the zoom the user chose last for it (remembered between runs), made smaller
// until its frame fits the available area of its screen, but not below kMinZoom; below that the
// window takes the available area and scrolls, and both scroll bars reach every control. Ctrl+=
// (Ctrl++), Ctrl+- and Ctrl+0 and Ctrl with the mouse wheel change the zoom in steps. The window's
// place, and the size of a window that can be resized, are remembered too, and restored on a
// screen that still exists.
//
// The frame that a window manager draws around the window is counted as soon as the window
// manager has told its size, which it does only once the window is on the screen: the window is
// fitted again then.
//
// Two kinds of page:
// - Fixed: the page is laid out from the window's design data and is exactly the size the layout
//   gives; the window takes that size, or the available area where that is smaller (the main
//   window, laid out from twips).
// - Flowing: the page holds Qt layouts and fills the window, never smaller than its layout's least
//   size; the window can be resized, and opens at the size the layout asks for (the inspection
//   and register windows).

#include <QElapsedTimer>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QScreen;
class QTimer;

namespace threadcalc::gui {

class ZoomArea final : public QScrollArea {
    Q_OBJECT

public:
    // Lays the page out at a zoom (1 for the design's size) and gives the page's size then; for a
    // flowing page, the size the window would like to have.
    using Layout = std::function<QSize(double zoom)>;

    enum class Page { Fixed, Flowing };

    // An area with an empty page, `designSize` large at 100 %, for `window`, which takes its size
    // from the area. The controls go on page() before layOut; made there, they take the window's
    // font and palette once. `name` keeps the window's settings apart from the others' (empty
    // for the main window).
    ZoomArea(QSize designSize, QWidget& window, Page kind = Page::Fixed, QString name = {});
    ~ZoomArea() override;

    // Makes `window` a window of flowing page: a zoom area fills it, remembered under `name`, and
    // its controls go into a layout set on page(). At each zoom the window's font is its font of
    // now at that zoom, then `zoomed` sets what the fonts do not size; the window would like to be
    // `designSize` large at the zoom, or as large as its page's layout asks where that is more.
    // The zoom actions are added to the window.
    static ZoomArea* fill(QWidget& window, QString name, QSize designSize,
                          std::function<void(double zoom)> zoomed = {});

    QWidget* page() const { return m_page != nullptr ? m_page : widget(); }
    // Lays the page out by `layout` at the remembered zoom, and at every zoom after that.
    void layOut(Layout layout);

    // Adds the zoom actions to the window, after a separator in its context menu.
    void addZoomActions();

    static constexpr double kMinZoom = 0.75;
    static constexpr double kMaxZoom = 2.0;
    // The steps of the keys and the wheel, in per cent.
    static constexpr std::array<int, 8> kSteps = {75, 90, 100, 110, 125, 150, 175, 200};

    double zoom() const { return m_zoom; }
    // The user's zoom: kept within the range, laid out, remembered for the next run.
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void resetZoom();

    // Fits the window to the available area of its screen at the remembered zoom, and puts it
    // where it was last, as it opens. The window calls it from its first show.
    void fitToScreen();

    // The zoom the settings remember for the window `name`, 1 when they hold none or an unusable
    // one.
    static double rememberedZoom(const QString& name = {});

    QAction* zoomInAction() const { return m_zoomIn; }
    QAction* zoomOutAction() const { return m_zoomOut; }
    QAction* resetZoomAction() const { return m_reset; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(double zoom);
    void sizeWindow();
    void stepBy(int steps);
    // Moves the window where its frame, `frameSize` large, lies on `available`: at `at`, or where
    // it is, moved in as little as it must.
    void placeFrame(QSize frameSize, const QRect& available, std::optional<QPoint> at);
    void growWithPage();
    // Fits the window again when its frame's margins are not the ones it was fitted with.
    void fitToFrame();
    // The frame's margins: the window manager's when it has told them, else those of another of
    // the program's windows that it has framed, else none.
    QMargins frameMargins() const;
    // The screen the window opens on, the one under its remembered place, else the one it is on.
    QScreen* openingScreen() const;
    QSize roomOn(const QScreen& screen) const;
    // Whether the page shows whole in `room` at the current zoom.
    bool fitsIn(QSize room) const;
    QString key(const char* what) const;
    void rememberPlace();

    QSize m_designSize;
    Layout m_layout;
    QWidget& m_window;
    Page m_kind;
    QWidget* m_page = nullptr;             // a flowing page, inside the scrolled widget
    std::optional<QMargins> m_pageMargins; // set on the flowing page's layout once
    QString m_name;
    double m_zoom = 1;
    QSize m_pageSize; // fixed: the page; flowing: the size the window would like
    bool m_fitted = false;
    bool m_zoomChosen = false;     // the user changed the zoom since the window opened
    QMargins m_margins;            // the frame's margins the window was last fitted with
    QSize m_least;                 // a flowing page's least size when the window was last sized
    std::optional<QPoint> m_place; // where to put the frame's corner as the window opens
    QTimer* m_remember = nullptr;
    QTimer* m_frameCheck = nullptr;
    static constexpr int kFrameChecks = 8; // a quarter of a second apart
    int m_frameChecks = 0;
    // Since the window was shown: while a window manager still places a new window, a frame it
    // puts under the panel or off the screen is moved back in.
    QElapsedTimer m_shown;
    static constexpr qint64 kSettlingMs = 5000;
    bool m_settled = false; // its frame has been seen whole on the screen since it was shown
    int m_wheelAngle = 0;   // eighths of a degree not yet turned into a step
    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_reset = nullptr;
};

} // namespace threadcalc::gui
