// thread-calc-screenshot OUT.png [ZOOM [INSPECTION.png [RECORD.pdf]]]: opens the calculator's
// window on the current display at ZOOM per cent (default 100), fills in the worked example
// (diameter 10, pitch 1.5, grade 6, position H, wire 0.866 picked from the list), clicks "后计算"
// and saves what the screen shows of the window's client area. With a third argument it then opens
// the inspection window by its action (Ctrl+I), types two readings over the wires for each gauge
// and the record's fields, and saves that window too. With a fourth it saves that window's record
// as PDF. With THREAD_CALC_SHOT_SCREEN=1 the inspection window's picture is of the whole screen,
// the window manager's frame and panel with it.

#include "app/inspection/inspection_window.h"
#include "app/inspection/reference_standards.h"
#include "app/register/register_call.h"
#include "app/sheet/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

// Sends the key presses of `text` to the widget, as typing does.
void type(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, character.unicode(), Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, character.unicode(), Qt::NoModifier,
                          QString(character));
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
}

void waitFor(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The window, or the whole screen it is on.
bool saveShot(QWidget& window, const char* path) {
    const bool screen = qEnvironmentVariableIntValue("THREAD_CALC_SHOT_SCREEN") == 1;
    const QPixmap shot = window.screen()->grabWindow(screen ? 0 : window.winId());
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(path))) {
        std::fprintf(stderr, "could not save %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The register's program of the build tree, two folders up from this helper.
    const QString registerProgram =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../../cli/thread-sheet-register");
    if (QFileInfo(registerProgram).isExecutable())
        threadcalc::gui::RegisterCall::setProgram(registerProgram);
    const int zoom = argc >= 3 ? std::atoi(argv[2]) : 100;
    if (argc < 2 || argc > 5 || zoom < 75 || zoom > 200) {
        std::fprintf(
            stderr, "usage: thread-calc-screenshot OUT.png [ZOOM [INSPECTION.png [RECORD.pdf]]]\n");
        return 2;
    }
    threadcalc::gui::MainWindow window;
    window.show();
    if (zoom != 100)
        window.setZoom(zoom / 100.0);

    QElapsedTimer timer;
    timer.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
           timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    type(window.findChild<QLineEdit*>(QStringLiteral("txta")), QStringLiteral("10"));
    type(window.findChild<QLineEdit*>(QStringLiteral("txtb")), QStringLiteral("1.5"));
    auto* wires = window.findChild<QComboBox*>(QStringLiteral("txtd02"));
    wires->setCurrentIndex(wires->findText(QStringLiteral("0.866")));
    window.findChild<QLineEdit*>(QStringLiteral("m1"))->setFocus();
    type(window.findChild<QLineEdit*>(QStringLiteral("m1")), QStringLiteral("1.5"));
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    window.findChild<QLineEdit*>(QStringLiteral("txta"))->setFocus();
    waitFor(500);

    const QPixmap shot = window.screen()->grabWindow(window.winId());
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not save %s\n", argv[1]);
        return 1;
    }
    if (argc < 4)
        return 0;

    // The action of Ctrl+I; a key event sent straight to the window bypasses the shortcuts.
    window.actions().inspect->trigger();
    threadcalc::gui::InspectionWindow* inspection = window.inspectionWindow();
    if (inspection == nullptr) {
        std::fprintf(stderr, "Ctrl+I opened no inspection window\n");
        return 1;
    }
    timer.restart();
    while (!(inspection->windowHandle() && inspection->windowHandle()->isExposed()) &&
           timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    inspection->findChild<QPlainTextEdit*>(QStringLiteral("通规实测值"))
        ->setPlainText(QStringLiteral("10.3400\n10.3430"));
    inspection->findChild<QPlainTextEdit*>(QStringLiteral("止规实测值"))
        ->setPlainText(QStringLiteral("10.5100; 10.5120"));
    inspection->setGaugeNumber(threadcalc::Gauge::Go, QStringLiteral("G001"));
    inspection->setGaugeNumber(threadcalc::Gauge::NotGo, QStringLiteral("G002"));
    inspection->findChild<QLineEdit*>(QStringLiteral("检验员"))->setText(QStringLiteral("李明"));
    inspection->findChild<QLineEdit*>(QStringLiteral("温度"))->setText(QStringLiteral("20.0"));
    inspection->findChild<QLineEdit*>(QStringLiteral("测量仪器"))
        ->setText(QStringLiteral("数显测长仪 JD-25-C 编号 Y-0123"));
    // The certificate's fields, and the first standard of each kind that the register offers
    // (the script's register has a wire set past its due date, which the window flags).
    const std::pair<const char*, const char*> certificateFields[] = {
        {"委托单位", "甲机械厂"}, {"制造厂", "乙量具厂"}, {"出厂编号", "S-0042"},
        {"接收状态", "完好"},     {"相对湿度", "55"},     {"核验员", "王五"}};
    for (const auto& [name, text] : certificateFields)
        inspection->findChild<QLineEdit*>(QString::fromUtf8(name))
            ->setText(QString::fromUtf8(text));
    using threadregister::StandardKind;
    threadcalc::gui::ReferenceStandards& standards = inspection->standards();
    timer.restart();
    while (standards.isReading() && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (const StandardKind kind : {StandardKind::Wire, StandardKind::Instrument}) {
        const QStringList offered = standards.offered(kind);
        standards.choose(kind, offered.isEmpty() ? QString() : offered.front());
    }
    waitFor(800);
    if (!saveShot(*inspection, argv[3]))
        return 1;
    if (argc < 5)
        return 0;
    // The record as before: no standard feeds its budget.
    for (const StandardKind kind : {StandardKind::Wire, StandardKind::Instrument})
        standards.choose(kind, QString());
    if (const auto failure =
            threadcalc::gui::saveRecordPdf(inspection->record(), QString::fromLocal8Bit(argv[4]))) {
        std::fprintf(stderr, "%s\n", qPrintable(*failure));
        return 1;
    }
    return 0;
}
