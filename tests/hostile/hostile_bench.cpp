// How long one calculation takes when the inputs are hostile: 100,000-character texts and values
// at the edge of the double range, on a sheet in memory and on the real window (offscreen). The
// worked example M10x1.5 is the yardstick. The window's message box is not part of the time: it
// waits for a person.

#include "app/sheet/main_window.h"
#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "calc/memory_sheet.h"
#include "calc/thread_inputs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace threadcalc;
using namespace threadcalc::gui;

struct Hostile {
    const char* name;
    std::string diameter;
    std::string pitch;
    std::string wire;
};

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

const Hostile kCases[] = {
    {"worked example", "10", "1.5", "0.866"},
    {"diameter 10 and 100,000 zeros", "10." + repeat('0', 100'000), "1.5", "0.866"},
    {"all three 100,000 characters", "10." + repeat('0', 100'000), "1.5" + repeat('0', 100'000),
     "0.866" + repeat('0', 100'000)},
    {"diameter of 100,000 digits", repeat('1', 100'000), "1.5", "0.866"},
    {"diameter of 100,000 letters", repeat('x', 100'000), "1.5", "0.866"},
    {"pitch 1e308", "10", "1e308", "0.866"},
    {"all three 1e300", "1e300", "1e300", "1e300"},
};

void fill(ResultSheet& sheet, const Hostile& c) {
    sheet.setText(Field::txta, c.diameter);
    sheet.setText(Field::txtb, c.pitch);
    sheet.setText(Field::Combo4, "6");
    sheet.setText(Field::txtd02, c.wire);
}

void memorySheet(benchmark::State& state, const Hostile& c) {
    MemorySheet sheet;
    enterInputs(sheet, {c.diameter, c.pitch, "6", Position::H, c.wire});
    for (auto _ : state)
        benchmark::DoNotOptimize(calculate(sheet).message);
}

MainWindow& window() {
    static MainWindow* w = [] {
        auto* created = new MainWindow;
        created->show();
        QApplication::processEvents();
        return created;
    }();
    return *w;
}

// The window's own sheet: the core reading and writing the text boxes, as a click runs it.
void windowSheet(benchmark::State& state, const Hostile& c) {
    fill(window().sheet(), c);
    for (auto _ : state)
        benchmark::DoNotOptimize(calculate(window().sheet()).message);
    clearSheet(window().sheet());
}

// A click on 后计算 for inputs that give no message, including the repaint that follows.
void windowClick(benchmark::State& state, const Hostile& c) {
    fill(window().sheet(), c);
    auto* button = window().findChild<QAbstractButton*>("Command1");
    for (auto _ : state) {
        button->click();
        QApplication::processEvents();
    }
    clearSheet(window().sheet());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const Hostile& c : kCases) {
        benchmark::RegisterBenchmark((std::string("memory sheet/") + c.name).c_str(), memorySheet,
                                     c);
        benchmark::RegisterBenchmark((std::string("window sheet/") + c.name).c_str(), windowSheet,
                                     c);
    }
    for (const Hostile& c : {kCases[0], kCases[1], kCases[2]})
        benchmark::RegisterBenchmark((std::string("window click/") + c.name).c_str(), windowClick,
                                     c);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
