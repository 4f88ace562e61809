#pragma once

// 台账: the gauge register in a window of its own. It lists the gauges with their due state (超期
// red, 到期 amber), filters them by status and by thread, and shows the history of the chosen
// gauge as a table and as a time chart of E against the gauge's limits. 刷新 reads the register
// again, so that records saved by another station appear. A database that fails shows its cause
// in the window; the next refresh tries again. The register is read by the register's program in
// a child process (register_call.h): the window answers while it reads, shows 正在读取台账…, and
// 取消 stops the reading.

#include "app/print/pdf_export.h"
#include "app/register/register_answers.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace threadcalc::gui {

class GaugeListModel;
class RegisterCall;
class RegisterWaitBar;
class WearChartView;
struct RegisterReply;

class RegisterWindow final : public QWidget {
    Q_OBJECT

public:
    // `registerText` is the register as --register names it: a file path or a postgresql:// URI;
    // empty for the one that THREAD_CALC_REGISTER or the default names.
    explicit RegisterWindow(QString registerText, QWidget* parent = nullptr);
    ~RegisterWindow() override;

    // Reads the register again and shows it, keeping the chosen gauge. The list comes later,
    // from the event loop.
    void refresh();
    // Chooses the gauge in the list and shows its history; false when it is not listed. While the
    // list is being read, the gauge is chosen when it comes, if it is listed then.
    bool showGauge(const QString& id);
    std::optional<QString> chosenGauge() const;
    // Whether the list or a history is being read.
    bool isReading() const;

    const QString& registerText() const { return m_registerText; }

    // 检查台账: the register's program checks the register (SQLite's integrity check, the schema
    // and its triggers); the window shows what it says.
    void checkRegister();
    // 备份台账…: a consistent copy into the file the user chooses, made by the register's program.
    void backUpRegister();
    // The file dialog for the copy; the system's unless replaced.
    void setBackupFileChooser(SaveFileChooser chooser) { m_chooseBackupFile = std::move(chooser); }

    // The colours of the due states in the list.
    static QColor overdueColour() { return QColor(255, 170, 170); }
    static QColor dueSoonColour() { return QColor(255, 215, 130); }

signals:
    // A double-click on a gauge of the list: the user wants to inspect that gauge.
    void inspectRequested(const QString& gaugeId);

private:
    void showList(const RegisterReply& reply);
    void fillThreads();
    // Lists the gauges that pass the filters, keeping `chosen` chosen when it is listed.
    void fillGauges(const std::optional<QString>& chosen);
    void fillHistory();
    void showHistory(const QString& id, const RegisterReply& reply);
    void showFailure(const QString& text);
    void showWords(const RegisterReply& reply);

    QString m_registerText;
    std::vector<GaugeRow> m_gaugeRows;
    std::optional<QString> m_wantedGauge; // to choose when the list being read comes
    RegisterCall* m_listCall = nullptr;
    RegisterCall* m_historyCall = nullptr;
    RegisterCall* m_toolCall = nullptr; // check and backup
    SaveFileChooser m_chooseBackupFile;
    RegisterWaitBar* m_wait = nullptr;
    QComboBox* m_statusFilter = nullptr;
    QComboBox* m_threadFilter = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_backUp = nullptr;
    GaugeListModel* m_gaugeList = nullptr;
    QTableView* m_gauges = nullptr;
    QTableWidget* m_history = nullptr;
    WearChartView* m_chart = nullptr;
    QLabel* m_message = nullptr;
    bool m_filling = false;
};

// Shows the one register window of `owner` (on the register that THREAD_CALC_REGISTER or the
// default names), making it on first use, and reads the register again.
RegisterWindow* openRegisterWindow(QWidget& owner);

} // namespace threadcalc::gui
