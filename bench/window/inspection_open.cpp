// Opening the inspection window as a user does: thread-calc starts, paints its first picture
// (the line "painted", as the other window benchmarks write it), calculates and shows the worked
// example, and then Ctrl+I opens the inspection window, which is built on this first use. The
// program writes "opened MS", the milliseconds from Ctrl+I to the end of the inspection window's
// first paint, and quits.

#include "app/common/fonts.h"
#include "app/common/qt_translation.h"
#include "app/inspection/inspection_window.h"
#include "app/sheet/main_window.h"
#include "app/widgets/zoom_area.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Calls `then`, queued, once the watched window has painted for the first time.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget& window, std::function<void()> then)
        : QObject(&window), m_then(std::move(then)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // Queued, so that the whole first frame is painted and flushed first.
            QMetaObject::invokeMethod(QCoreApplication::instance(), m_then, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
    bool m_painted = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // As thread-calc starts (app/main.cpp).
    threadcalc::gui::registerSongStyleFonts();
    threadcalc::gui::installQtTranslation();
    threadcalc::gui::MainWindow window;
    QElapsedTimer sinceCtrlI;
    const auto openInspection = [&] {
        sinceCtrlI.start();
        window.actions().inspect->trigger();
        // Its page, in the window's zoom area, holds everything it paints.
        new AfterFirstPaint(*window.inspectionWindow()->zoomArea().page(), [&] {
            std::printf("opened %.3f\n", static_cast<double>(sinceCtrlI.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    };
    // The window's page holds everything it paints.
    AfterFirstPaint mainPainted(window.page(), [&] {
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        // As a user goes on: the system's fonts load right after the first paint, the worked
        // example is calculated and shown, and Ctrl+I comes after that has been painted.
        QTimer::singleShot(20, [&] {
            window.findChild<QLineEdit*>(QStringLiteral("txta"))->setText(QStringLiteral("10"));
            window.findChild<QLineEdit*>(QStringLiteral("txtb"))->setText(QStringLiteral("1.5"));
            window.findChild<QComboBox*>(QStringLiteral("txtd02"))
                ->setEditText(QStringLiteral("0.866"));
            window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            window.update();
            QTimer::singleShot(20, openInspection);
        });
    });
    window.show();
    return application.exec();
}
