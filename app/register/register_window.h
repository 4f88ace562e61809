#pragma once

// 台账: the gauge register in a window of its own. It lists the gauges with their due state (超期
// red, 到期 amber), filters them by status and by thread, and shows the history of the chosen
// gauge as a table and as a time chart of E against the gauge's limits. 刷新 reads the register
// again, so that records saved by another station appear. A database that fails shows its cause
// in the window; the next refresh opens the register anew.

#include "register/store.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace threadcalc::gui {

class GaugeListModel;
class WearChartView;

class RegisterWindow final : public QWidget {
    Q_OBJECT

public:
    explicit RegisterWindow(threadregister::Location location, QWidget* parent = nullptr);
    ~RegisterWindow() override;

    // Reads the register again and shows it, keeping the chosen gauge.
    void refresh();
    // Chooses the gauge in the list and shows its history; false when it is not listed.
    bool showGauge(const QString& id);
    std::optional<QString> chosenGauge() const;

    // The open register, opened first when it is not; nothing after a failure, which the window
    // then shows.
    threadregister::Register* openRegister();
    const threadregister::Location& location() const { return m_location; }

    // The colours of the due states in the list.
    static QColor overdueColour() { return QColor(255, 170, 170); }
    static QColor dueSoonColour() { return QColor(255, 215, 130); }

private:
    void fillThreads();
    // Lists the summaries that pass the filters, keeping `chosen` chosen when it is listed.
    void fillGauges(const std::optional<QString>& chosen);
    void fillHistory();
    void showFailure(const QString& text);

    threadregister::Location m_location;
    std::unique_ptr<threadregister::Register> m_register;
    std::vector<threadregister::GaugeSummary> m_summaries;
    QComboBox* m_statusFilter = nullptr;
    QComboBox* m_threadFilter = nullptr;
    QPushButton* m_refresh = nullptr;
    GaugeListModel* m_gaugeList = nullptr;
    QTableView* m_gauges = nullptr;
    QTableWidget* m_history = nullptr;
    WearChartView* m_chart = nullptr;
    QLabel* m_message = nullptr;
    bool m_filling = false;
};

// Shows the one register window of `owner` (on the register that THREAD_CALC_REGISTER or the
// default names), making it on first use; a register that cannot be named is said in a message
// box. Returns the window, or nothing.
RegisterWindow* openRegisterWindow(QWidget& owner);

} // namespace threadcalc::gui
