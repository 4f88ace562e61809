#pragma once

// The numbers the register knows for the inspection window's two number boxes: the gauges of the
// run's thread that are not retired, the GO plugs for 通规编号 and the NOT GO plugs for 止规编号.
// They are read by a call of the register's program (register_call.h), so the window never waits
// for them; a register that is not there, or that fails, gives no numbers and no message, and the
// boxes take any number typed.

#include "calc/inspection.h"
#include "calc/thread_inputs.h"

#include <QObject>
#include <QString>

class QCompleter;
class QStringListModel;

namespace threadcalc::gui {

class RegisterCall;

class GaugeNumbers final : public QObject {
    Q_OBJECT

public:
    explicit GaugeNumbers(QObject* parent = nullptr);

    // The completer of a number box of the gauge's kind: a list that the typed text narrows, in
    // any case, wherever it stands in the number.
    QCompleter* completer(Gauge kind) const;
    // Reads the numbers of the thread's gauges again; none for no thread. A read still running is
    // dropped.
    void refresh(const std::optional<ThreadInputs>& thread);
    bool isReading() const;
    // The numbers offered for the kind, in the register's order.
    QStringList numbers(Gauge kind) const;

signals:
    void read();

private:
    RegisterCall* m_call = nullptr;
    QStringListModel* m_go = nullptr;
    QStringListModel* m_notGo = nullptr;
    QCompleter* m_goCompleter = nullptr;
    QCompleter* m_notGoCompleter = nullptr;
};

} // namespace threadcalc::gui
