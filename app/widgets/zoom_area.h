#pragma once

// A window's contents at a zoom of its own: the page, laid out from the window's design data at
// the zoom chosen, inside a scroll area that fills the window. The window opens at the zoom the
// user chose last (remembered between runs), made smaller until it fits the available area of its
// screen, but not below kMinZoom; below that the window takes the available area and scrolls,
// and both scroll bars reach every control. Ctrl+= (Ctrl++), Ctrl+- and Ctrl+0 and Ctrl with the
// mouse wheel change the zoom in steps. Any window laid out from twips can use it.

#include <QScrollArea>

#include <array>
#include <functional>

class QAction;

namespace threadcalc::gui {

class ZoomArea final : public QScrollArea {
    Q_OBJECT

public:
    // Lays the page out at a zoom (1 for the design's size) and gives the page's size then.
    using Layout = std::function<QSize(double zoom)>;

    // An area with an empty page, `designSize` large at 100 %, for `window`, which takes its size
    // from the area. The controls go on page() before layOut; made there, they take the window's
    // font and palette once.
    ZoomArea(QSize designSize, QWidget& window);

    QWidget* page() const { return widget(); }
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

    // Fits the window to the available area of its screen at the remembered zoom, as it opens.
    void fitToScreen();

    // The zoom the settings remember, 1 when they hold none or an unusable one.
    static double rememberedZoom();

    QAction* zoomInAction() const { return m_zoomIn; }
    QAction* zoomOutAction() const { return m_zoomOut; }
    QAction* resetZoomAction() const { return m_reset; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(double zoom);
    void sizeWindow();
    void stepBy(int steps);

    QSize m_designSize;
    Layout m_layout;
    QWidget& m_window;
    double m_zoom = 1;
    QSize m_pageSize;
    int m_wheelAngle = 0; // eighths of a degree not yet turned into a step
    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_reset = nullptr;
};

} // namespace threadcalc::gui
