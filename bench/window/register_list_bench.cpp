// The register window's list: one refresh (the register's program reads the register and
// answers in JSON, the window fills the list of every gauge with its due colour, shows the chosen
// gauge's history and chart) and the repaint after it, on the register that THREAD_CALC_REGISTER
// names, beside the reading of the register alone. bench/register.sh runs it on its 10,000-gauge
// registers.

#include "app/register/register_call.h"
#include "app/register/register_window.h"
#include "register/store.h"

#include <QAbstractItemView>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

threadcalc::gui::RegisterWindow* theWindow = nullptr;

void refreshList(benchmark::State& state) {
    for (auto _ : state) {
        theWindow->refresh();
        while (theWindow->isReading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    }
    state.counters["gauges"] =
        theWindow->findChild<QAbstractItemView*>(QStringLiteral("gaugeTable"))->model()->rowCount();
}
BENCHMARK(refreshList)->Unit(benchmark::kMillisecond);

// What the refresh reads, without the window: the part of it that is the database's.
void readGauges(benchmark::State& state) {
    auto store = threadregister::Register::open(threadregister::configuredLocation(std::nullopt));
    threadregister::GaugeQuery query;
    query.today = threadregister::today();
    for (auto _ : state)
        benchmark::DoNotOptimize(store->gauges(query));
}
BENCHMARK(readGauges)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    threadcalc::gui::RegisterCall::setProgram(QStringLiteral(THREAD_SHEET_REGISTER));
    auto window = std::make_unique<threadcalc::gui::RegisterWindow>(QString());
    window->show();
    while (window->isReading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    theWindow = window.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
