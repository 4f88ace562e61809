// The calculator's start-up as thread-calc runs it (app/main.cpp), ending after the first paint.

#include "quit_after_first_paint.h"

#include "app/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    threadcalc::MainWindow window;
    bench::QuitAfterFirstPaint quit(window);
    window.show();
    return application.exec();
}
