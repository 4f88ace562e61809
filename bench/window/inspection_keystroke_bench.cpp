// One keystroke in the inspection window's readings, after the worked example: the readings
// judged again, every value box and the zone picture brought up to date; and with the repaint
// of what changed, as the event loop does after the key.

#include "app/inspection/inspection_window.h"
#include "app/sheet/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

struct Windows {
    Windows() {
        window.show();
        QApplication::processEvents();
        window.findChild<QLineEdit*>("txta")->setText("10");
        window.findChild<QLineEdit*>("txtb")->setText("1.5");
        window.findChild<QComboBox*>("txtd02")->setEditText("0.866");
        window.findChild<QPushButton*>("Command1")->click();
        window.actions().inspect->trigger();
        readings = window.inspectionWindow()->findChild<QPlainTextEdit*>("通规实测值");
        readings->setPlainText("10.3400\n10.3430\n10.342");
        readings->setFocus();
        readings->moveCursor(QTextCursor::End);
        QApplication::processEvents();
    }

    // Types the last digit of the third reading, or takes it away again.
    void keystroke() {
        if (typed)
            QTest::keyClick(readings, Qt::Key_Backspace);
        else
            QTest::keyClick(readings, Qt::Key_5);
        typed = !typed;
    }

    threadcalc::gui::MainWindow window;
    QPlainTextEdit* readings = nullptr;
    bool typed = false;
};

Windows* theWindows = nullptr;

void inspectionKeystroke(benchmark::State& state) {
    for (auto _ : state)
        theWindows->keystroke();
}

void inspectionKeystrokeAndPaint(benchmark::State& state) {
    for (auto _ : state) {
        theWindows->keystroke();
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(inspectionKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(inspectionKeystrokeAndPaint)->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Windows windows;
    theWindows = &windows;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
