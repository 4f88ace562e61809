#pragma once

// Form1, the calculator's one window: the design's controls at their places, and the seven
// events it handles — its opening, the three command buttons, and the text changes of m1, tl2 and
// zl2, which the core's field rules answer through the window's sheet.

#include "app/widget_sheet.h"

#include <QWidget>

#include <memory>

namespace threadcalc {

class MainWindow final : public QWidget {
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    WidgetSheet& sheet() { return *m_sheet; }

private:
    void buildControls();
    void connectCommands();
    void orderTabs();
    void open();

    void calculateClicked();
    void clearClicked();
    void printClicked();
    void showMessage(const QString& text);

    std::unique_ptr<WidgetSheet> m_sheet;
};

} // namespace threadcalc
