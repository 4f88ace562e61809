// The register window's list: one refresh (read the register, fill the list of every gauge with
// its due colour, show the chosen gauge's history and chart) and the repaint after it, on the
// register that THREAD_CALC_REGISTER names. bench/register.sh runs it on its 10,000-gauge
// registers.

#include "app/register_window.h"
#include "register/store.h"

#include <QApplication>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

threadcalc::RegisterWindow* theWindow = nullptr;

void refreshList(benchmark::State& state) {
    for (auto _ : state) {
        theWindow->refresh();
        QApplication::processEvents();
    }
    state.counters["gauges"] =
        theWindow->findChild<QTableWidget*>(QStringLiteral("gaugeTable"))->rowCount();
}
BENCHMARK(refreshList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const auto location = threadregister::configuredLocation(std::nullopt);
    auto window = std::make_unique<threadcalc::RegisterWindow>(location);
    window->show();
    QApplication::processEvents();
    theWindow = window.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
