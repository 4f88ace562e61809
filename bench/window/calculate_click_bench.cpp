// One click of "后计算" on the worked example, from an emptied sheet: until every field holds its
// text; until the window has also repainted what changed; and with a repaint of the whole window.

#include "app/sheet/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

struct Window {
    Window() {
        window.show();
        QApplication::processEvents();
        window.findChild<QLineEdit*>("txta")->setText("10");
        window.findChild<QLineEdit*>("txtb")->setText("1.5");
        auto* wires = window.findChild<QComboBox*>("txtd02");
        wires->setCurrentIndex(wires->findText("0.866"));
        calculate = window.findChild<QPushButton*>("Command1");
        clear = window.findChild<QPushButton*>("Command5");
    }

    threadcalc::gui::MainWindow window;
    QPushButton* calculate = nullptr;
    QPushButton* clear = nullptr;
};

// Made in main, after the application and before the benchmarks run.
Window* theWindow = nullptr;

Window& sharedWindow() {
    return *theWindow;
}

void calculateClick(benchmark::State& state) {
    Window& w = sharedWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.clear->click();
        state.ResumeTiming();
        w.calculate->click();
    }
}

// The window repaints what changed, as its event loop does after a click.
void calculateClickAndPaint(benchmark::State& state) {
    Window& w = sharedWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.clear->click();
        QApplication::processEvents();
        state.ResumeTiming();
        w.calculate->click();
        QApplication::processEvents();
    }
}

// The whole window painted anew after the click, as when it is uncovered.
void calculateClickAndRepaintAll(benchmark::State& state) {
    Window& w = sharedWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.clear->click();
        QApplication::processEvents();
        state.ResumeTiming();
        w.calculate->click();
        w.window.repaint();
    }
}

} // namespace

BENCHMARK(calculateClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(calculateClickAndPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(calculateClickAndRepaintAll)->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Window window;
    theWindow = &window;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
