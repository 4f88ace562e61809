// thread-calc: the calculator's window.

#include "app/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    threadcalc::MainWindow window;
    window.show();
    return application.exec();
}
