// thread-calc: the calculator's window.

#include "app/fonts.h"
#include "app/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Before the first widget, so that no widget ever resolves a font without it.
    threadcalc::registerSongStyleFonts();
    threadcalc::MainWindow window;
    window.show();
    return application.exec();
}
