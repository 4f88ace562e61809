#pragma once

// Ends the program right after a window has painted itself for the first time, so that a
// whole-process timing measures start-up up to the first picture. It writes a line to the
// standard output when the first picture is finished, before anything queued after it runs. Used
// only by the benchmark programs; the calculator itself has no such hook.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <utility>

namespace bench {

class QuitAfterFirstPaint final : public QObject {
public:
    // `beforeQuit` runs after the first paint, right before the quit.
    explicit QuitAfterFirstPaint(QWidget& window, std::function<void()> beforeQuit = {})
        : QObject(&window), m_beforeQuit(std::move(beforeQuit)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // Queued, so that the whole first frame is painted and flushed before the quit.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this] {
                    // The measuring script takes this line as the moment of the first picture.
                    std::fputs("painted\n", stdout);
                    std::fflush(stdout);
                    if (m_beforeQuit)
                        m_beforeQuit();
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_beforeQuit;
    bool m_painted = false;
};

} // namespace bench
