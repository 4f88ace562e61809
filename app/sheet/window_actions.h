#pragma once

// The window's actions beyond its buttons: copy the sheet, save the page as PDF, print, open the
// inspection window and the gauge register. Each has its shortcut anywhere in the window and
// stands, with that shortcut shown, in the context menu of the window's background.

class QAction;
class QWidget;

namespace threadcalc::gui {

struct WindowActions {
    QAction* copySheet = nullptr;    // "复制计算结果", Ctrl+Shift+C
    QAction* savePdf = nullptr;      // "另存为 PDF…", Ctrl+S
    QAction* print = nullptr;        // "打印", Ctrl+P
    QAction* inspect = nullptr;      // "螺纹塞规检验…", Ctrl+I
    QAction* openRegister = nullptr; // "量规台账…", Ctrl+R
};

// Adds the actions to `window`, which owns them, in the order of its context menu.
WindowActions addWindowActions(QWidget& window);

} // namespace threadcalc::gui
