#pragma once

// Form1, the calculator's main window: the design's controls at their places, and the seven
// events it handles — its opening, the three command buttons, and the text changes of m1, tl2 and
// zl2, which the core's field rules answer through the window's sheet. Beyond those: Enter in an
// input calculates, the results are marked while they belong to other inputs, the sheet can be
// copied and the page saved as PDF (window_actions.h), and the other two windows open from here:
// the inspection window with the last completed run (app/inspection/) and the gauge register
// (app/register/).

#include "app/print/pdf_export.h"
#include "app/sheet/completed_run.h"
#include "app/sheet/result_marking.h"
#include "app/sheet/widget_sheet.h"
#include "app/sheet/window_actions.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QPushButton;

namespace threadcalc::gui {

class GaugeSketch;
class InspectionWindow;
class OptionButtonStyle;
class RegisterCall;
class RegisterWindow;
class PrintServerCheck;
class ZoomArea;

class MainWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    WidgetSheet& sheet() { return *m_sheet; }

    // The zoom of the window's contents, 1 for the design's size (ZoomArea).
    double zoom() const;
    void setZoom(double zoom);
    // What the window shows, and prints: every control of the design, at the zoom.
    QWidget& page() const { return *m_page; }

    // The most texts an input box holds; no number text needs more.
    static constexpr int kInputMaxLength = 1000;

    // The window's caption, and after a completed run the thread it shows and whether it is a
    // standard one: "米制普通内螺纹参数计算 — M10×1.5 粗牙", "… — M10×1.3 非标准螺纹".
    static QString titleOf(const ThreadInputs* run);

    // Marks m20 and m27 with the wire warning of the shown sheet, or clears the mark.
    void showWireWarning(const std::optional<QString>& warning);
    // Marks the fields of each warning of a completed run: M for the wire warning, the gauge
    // tolerances for the warning that the thread has none; clears the marks of the others.
    void showWarnings(const std::vector<Warning>& warnings);

    const std::optional<CompletedRun>& lastRun() const { return m_lastRun; }
    const ResultMarking& marking() const { return *m_marking; }
    const WindowActions& actions() const { return m_actions; }
    // True from a print request until its message or its job: the print server is being asked.
    bool isPrinting() const { return m_serverCheck != nullptr; }

    // The inspection window, built when it is first opened; none before.
    InspectionWindow* inspectionWindow() const { return m_inspection; }
    void openInspection();
    // The register window, 台账, made on first use; a double-click on a gauge there inspects it.
    RegisterWindow* openRegister();
    // Inspects a gauge of the register: its thread is calculated here with its usual wire, and
    // the inspection window opens with its number in the box of its kind (and the other box
    // emptied when the thread changed). The gauge is read by a
    // call of the register's program; false while that call runs, true once it has ended.
    void inspectGauge(const QString& gaugeId);
    bool isLookingUpGauge() const;
    // The dialog that asks where to save the PDF; the system's file dialog unless replaced.
    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSaveFile = std::move(chooser); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QSize layoutControls(double zoom);
    static QFont windowFontAt(double zoom);
    void connectCommands();
    void orderTabs();
    void open();

    void calculateClicked();
    void clearClicked();
    void printClicked();
    void copySheet();
    void saveAsPdf();
    void showMessage(const QString& text);

    void connectInputs();
    void updateMarking();
    void updateActions();
    PageFooter pageFooter() const;
    void updateInspection();

    QWidget* m_page = nullptr;
    std::vector<QWidget*> m_controls; // in the order of the design's table
    GaugeSketch* m_sketch = nullptr;
    QPushButton* m_inspectButton = nullptr; // beside the design: opens the inspection window
    OptionButtonStyle* m_optionStyle = nullptr;
    ZoomArea* m_zoomArea = nullptr;
    std::unique_ptr<WidgetSheet> m_sheet;
    std::unique_ptr<ResultMarking> m_marking;
    WindowActions m_actions;
    std::optional<CompletedRun> m_lastRun;
    SaveFileChooser m_chooseSaveFile = chooseSaveFile;
    PrintServerCheck* m_serverCheck = nullptr; // while the print server is being asked
    QString m_saveFolder; // the folder of the last chosen PDF path; empty before the first
    InspectionWindow* m_inspection = nullptr; // a top-level window the main window owns
    RegisterCall* m_gaugeLookup = nullptr;    // reads the gauge that 台账 asks to inspect
};

} // namespace threadcalc::gui
