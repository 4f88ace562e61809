// A second yardstick: the minimal window with one Chinese caption in the design font, which
// shows what starting the font system and loading a CJK font costs by itself.

#include "quit_after_first_paint.h"

#include "app/fonts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    threadcalc::registerSongStyleFonts();
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.setFixedSize(474, 683);
    QLabel caption(QStringLiteral("米制普通内螺纹参数计算"), &window);
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10.5);
    caption.setFont(font);
    bench::QuitAfterFirstPaint quit(window);
    window.show();
    return application.exec();
}
