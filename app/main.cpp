// thread-calc: the calculator's window.

#include "app/main_window.h"
#include "calc/exit_status.h"

#include <QApplication>

#include <cstdio>
#include <string_view>

int main(int argc, char* argv[]) {
    // Answered before any Qt object exists, so that it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--version") {
            // A full or closed output is a failure, said on the error stream (as thread-sheet
            // does, with the same status).
            if (std::fputs("thread-calc " THREAD_CALC_VERSION "\n", stdout) < 0 ||
                std::fflush(stdout) != 0) {
                std::fputs("thread-calc: 写入输出失败\n", stderr);
                return threadcalc::exitStatus({.ioFailed = true});
            }
            return threadcalc::exitStatus({});
        }
    }
    QApplication application(argc, argv);
    threadcalc::MainWindow window;
    window.show();
    return application.exec();
}
