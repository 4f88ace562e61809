// The register window's list: one refresh (the register's program reads the first page of the
// list, its counts and threads, and answers in JSON; the window shows the page with its due
// colours) and the repaint after it, on the register that THREAD_CALC_REGISTER names, sorted by
// number and by next due date; beside the reading of the same page alone. Each reports the
// window's resident memory after it (rss_mib) and the process's peak (peak_rss_mib).
// bench/register.sh runs it on its registers.

#include "app/register/register_call.h"
#include "app/register/register_window.h"
#include "register/store.h"

#include <QAbstractItemView>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <QHeaderView>
#include <QTableView>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

threadcalc::gui::RegisterWindow* theWindow = nullptr;

double residentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

void memoryCounters(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["rss_mib"] = residentMiB();
    state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void refreshWith(benchmark::State& state, int column, Qt::SortOrder order) {
    auto* table = theWindow->findChild<QTableView*>(QStringLiteral("gaugeTable"));
    table->horizontalHeader()->setSortIndicator(column, order);
    while (theWindow->isReading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (auto _ : state) {
        theWindow->refresh();
        while (theWindow->isReading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        table->viewport()->repaint();
    }
    state.counters["gauges"] = table->model()->rowCount();
    memoryCounters(state);
}

void refreshList(benchmark::State& state) {
    refreshWith(state, 0, Qt::AscendingOrder);
}
BENCHMARK(refreshList)->Unit(benchmark::kMillisecond);

void refreshByNextDue(benchmark::State& state) {
    refreshWith(state, 6, Qt::DescendingOrder);
}
BENCHMARK(refreshByNextDue)->Unit(benchmark::kMillisecond);

// What the refresh reads, without the window and its child: the part of it that is the
// database's, a page with its counts and threads.
void readGauges(benchmark::State& state) {
    auto store = threadregister::Register::open(threadregister::configuredLocation(std::nullopt));
    threadregister::GaugeQuery query;
    query.today = threadregister::today();
    query.limit = 200;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->gauges(query));
        benchmark::DoNotOptimize(store->countGauges(query));
        benchmark::DoNotOptimize(store->threads());
    }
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
