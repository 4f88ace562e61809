// Opens the register window on the register that THREAD_CALC_REGISTER names, chooses the gauge
// given (and shows its wear chart when asked), and saves what the screen shows of the window, or
// of the whole screen with THREAD_CALC_SHOT_SCREEN=1.
// scripts/register-screenshot.sh runs it under Xvfb on a register of 28 gauges.

#include "app/register/register_call.h"
#include "app/register/register_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

void waitUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "chart") != 0)) {
        std::fprintf(stderr, "usage: thread-calc-register-screenshot OUT.png GAUGE [chart]\n");
        return 2;
    }
    threadcalc::gui::RegisterCall::setProgram(QStringLiteral(THREAD_SHEET_REGISTER));
    threadcalc::gui::RegisterWindow window{QString()};
    window.show();
    waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 10000);
    waitUntil([&] { return !window.isReading(); }, 15000);
    if (!window.showGauge(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "no gauge %s in the list\n", argv[2]);
        return 1;
    }
    waitUntil([&] { return !window.isReading(); }, 15000);
    if (argc == 4)
        window.findChild<QTabWidget*>(QStringLiteral("gaugeDetails"))->setCurrentIndex(1);
    QElapsedTimer settle;
    settle.start();
    waitUntil([&] { return settle.elapsed() > 400; }, 1000);
    const bool wholeScreen = qEnvironmentVariableIntValue("THREAD_CALC_SHOT_SCREEN") == 1;
    const QPixmap shot = window.screen()->grabWindow(wholeScreen ? 0 : window.winId());
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
