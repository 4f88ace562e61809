#pragma once

// 台账: the gauge register in a window of its own. It lists the gauges with their due state (超期
// red, 到期 amber), sorted on any column, filtered by status, due state and thread and searched by
// number, thread and note, and shows the history of the chosen gauge as a table of every stored
// field and as a time chart of E against the gauge's limits with its wear trend. 刷新 reads the
// register again, so that records saved by another station appear. From the list it inspects,
// retires and adds gauges, exports the register as CSV and prints the due list. A database that
// fails shows its cause in the window; the next refresh tries again. The register is read by the
// register's program in a child process (register_call.h), a page of the list at a time
// (gauge_page_model.h): the window answers while it reads, shows 正在读取台账…, and 取消 stops the
// reading.

#include "app/print/pdf_export.h"
#include "app/print/printing.h"
#include "app/register/register_answers.h"
#include "app/register/register_dialogs.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTimer;

namespace threadcalc::gui {

struct DueList;
class GaugePageModel;
class PrintServerCheck;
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
    // list is being read, or when the gauge is on a page the window does not hold, the gauge is
    // chosen when its page comes, if it is listed then.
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

    // 检验…: asks for the inspection of the chosen gauge (inspectRequested).
    void inspectChosen();
    // 停用…: asks for the date and reason, and retires the chosen gauge through the register's
    // program, which checks them as the command line does.
    void retireChosen();
    // 新增量规…: asks for the gauge's fields and adds it, as the command line's add does.
    void addGauge();
    // 导出 CSV…: the whole register as the command line's export --bom writes it, into the file
    // the user chooses, whole or not at all.
    void exportCsv();
    // 打印到期清单: the gauges that are due, on A4 pages, on the default printer.
    void printDueList();
    // The dialogs and the printer; the window's own unless replaced.
    void setRetireAsker(RetireAsker asker) { m_askRetirement = std::move(asker); }
    void setNewGaugeAsker(NewGaugeAsker asker) { m_askNewGauge = std::move(asker); }
    void setExportFileChooser(SaveFileChooser chooser) { m_chooseExportFile = std::move(chooser); }
    using DueListPrinter = std::function<PrintOutcome(const DueList&)>;
    void setDueListPrinter(DueListPrinter printer) { m_printDueList = std::move(printer); }

    // The actions of the list's buttons and context menu.
    QList<QAction*> gaugeActions() const;
    // "共 28 个量规，显示 5 个", as the window shows it.
    QString countText() const;

signals:
    // The user asked to inspect the gauge: by a double-click on it, or 检验….
    void inspectRequested(const QString& gaugeId);

public:
    // The colours of the due states in the list.
    static QColor overdueColour() { return QColor(255, 170, 170); }
    static QColor dueSoonColour() { return QColor(255, 215, 130); }

private:
    // The arguments of list for the page at `offset`, with the filters, search and sort shown.
    QStringList listArguments(long long offset) const;
    void showList(const RegisterReply& reply);
    void fetchPage(int page);
    void showPage(const QStringList& asked, const RegisterReply& reply);
    void fillThreads(const QStringList& threads);
    void fillHistory();
    void showHistory(const QString& id, const RegisterReply& reply);
    void showFailure(const QString& text);
    void showWords(const RegisterReply& reply);
    void showDone(const RegisterReply& reply, const QString& done, bool reread);
    void followChoice();
    QAction* addGaugeAction(std::string_view text, const char* name,
                            void (RegisterWindow::*slot)());

    QString m_registerText;
    QString m_registerName;               // as the program names it, for the printed list
    std::optional<QString> m_wantedGauge; // to choose when the list being read comes
    bool m_locateWanted = false;          // the program is to find the wanted gauge's page
    std::optional<QString> m_keptGauge;   // chosen when the list was asked for
    long long m_total = 0;
    long long m_matching = 0;
    QStringList m_shownArguments; // of the list shown, its page aside
    RegisterCall* m_listCall = nullptr;
    RegisterCall* m_pageCall = nullptr;
    RegisterCall* m_historyCall = nullptr;
    RegisterCall* m_toolCall = nullptr; // check, backup, retire, add, export, the due list
    std::optional<int> m_nextPage;      // asked for while another page was read
    SaveFileChooser m_chooseBackupFile;
    SaveFileChooser m_chooseExportFile;
    RetireAsker m_askRetirement;
    NewGaugeAsker m_askNewGauge;
    NewGaugeAnswer m_lastNewGauge;
    DueListPrinter m_printDueList;
    PrintServerCheck* m_printCheck = nullptr;
    RegisterWaitBar* m_wait = nullptr;
    QComboBox* m_statusFilter = nullptr;
    QComboBox* m_threadFilter = nullptr;
    QLineEdit* m_search = nullptr;
    QTimer* m_searchDelay = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_backUp = nullptr;
    QList<QAction*> m_gaugeActions;
    QAction* m_inspect = nullptr;
    QAction* m_retire = nullptr;
    QLabel* m_count = nullptr;
    GaugePageModel* m_gaugeList = nullptr;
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
