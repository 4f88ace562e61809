// The yardstick: the smallest Qt Widgets window program, of the calculator's size, ending after
// its first paint.

#include "quit_after_first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.setFixedSize(474, 683);
    bench::QuitAfterFirstPaint quit(window);
    window.show();
    return application.exec();
}
