// A second yardstick: the minimal window with one Chinese caption in the window's embedded font,
// which shows what starting the font system and loading that font cost by themselves.

#include "quit_after_first_paint.h"

#include "app/common/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    threadcalc::gui::registerSongStyleFonts();
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.setFixedSize(474, 683);
    QLabel caption(QStringLiteral("米制普通内螺纹参数计算"), &window);
    QFont font(threadcalc::gui::windowFontFamily());
    font.setPointSizeF(10.5);
    caption.setFont(font);
    bench::QuitAfterFirstPaint quit(window);
    window.show();
    return application.exec();
}
