#pragma once

// "螺纹塞规检验": the inspection window, opened from the main window, where a gauge room judges the
// GO and NOT GO plugs of the main window's last completed run. The verdicts follow the typing;
// the tolerance-zone picture shows the readings between the limits; the record prints, saves as
// PDF, copies and goes into the gauge register. The window keeps its own copy of the run it
// judges and knows nothing else of the main window.

#include "app/inspection/gauge_judgement.h"
#include "app/inspection/inspection_record.h"
#include "app/print/certificate_document.h"
#include "app/print/pdf_export.h"
#include "app/register/register_save.h"
#include "app/sheet/completed_run.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace threadcalc::gui {

class GaugeNumbers;
class PrintServerCheck;
class RegisterSave;
class RegisterWindow;
class RegisterWaitBar;
class UncertaintyPanel;
class ZoneDiagramView;

class InspectionWindow final : public QWidget {
    Q_OBJECT

public:
    explicit InspectionWindow(QWidget* parent = nullptr);
    ~InspectionWindow() override;

    // The run to judge, or none (no completed run since opening or clearing), and whether the
    // main window's inputs still match it.
    void follow(const std::optional<CompletedRun>& run, bool stale);

    const std::optional<CompletedRun>& run() const { return m_run; }
    bool isStale() const { return m_stale; }
    const RunJudgement& judgement() const { return m_judgement; }
    RecordPage record() const;

    void setSaveFileChooser(SaveFileChooser chooser) { m_chooseSaveFile = std::move(chooser); }
    // The question whether to add a gauge the register does not know; a message box unless
    // replaced.
    void setAddGaugeQuestion(AddGaugeQuestion ask) { m_askToAddGauge = std::move(ask); }
    // 保存到台账: starts storing the record of the gauge that the record's gauge number names;
    // once stored, the register window shows it. Otherwise a message says why, and the window
    // keeps everything as it was, so that it can be saved again. False when nothing was started
    // (no run, or a save still running).
    bool saveToRegister();
    bool isSavingToRegister() const;
    // How a save shows its record in 台账: the register window of the main window that owns this
    // one, or by default of the window's owner.
    void setRegisterWindowOpener(std::function<RegisterWindow*()> open) {
        m_openRegisterWindow = std::move(open);
    }
    // Puts a gauge's number into its box, 通规编号 or 止规编号.
    void setGaugeNumber(Gauge kind, const QString& number);
    // The register's numbers that the two boxes complete, read anew for each thread.
    const GaugeNumbers& gaugeNumbers() const { return *m_gaugeNumbers; }

    QAction* printAction() const { return m_print; }
    QAction* savePdfAction() const { return m_savePdf; }
    // The certificate of each judged gauge, a draft until the record is saved.
    QAction* printCertificateAction() const { return m_printCertificate; }
    QAction* saveCertificatePdfAction() const { return m_saveCertificate; }
    QAction* copyAction() const { return m_copy; }

    // The verdicts' colours, for the screen; the words carry the verdict on paper.
    static QColor verdictColour(Verdict verdict);

private:
    struct GaugePanel {
        Gauge gauge = Gauge::Go;
        QComboBox* method = nullptr;
        QLineEdit* number = nullptr; // the gauge's number in the register
        QPlainTextEdit* readings = nullptr;
        QLineEdit* eMax = nullptr;
        QLineEdit* eMin = nullptr;
        QLineEdit* eWear = nullptr;
        QLineEdit* mMax = nullptr;
        QLineEdit* mMin = nullptr;
        QLineEdit* mWear = nullptr;
        QPlainTextEdit* readingEs = nullptr;
        QLineEdit* mean = nullptr;
        QLineEdit* smallest = nullptr;
        QLineEdit* largest = nullptr;
        QLineEdit* verdict = nullptr;
    };

    QWidget* buildGaugePanel(GaugePanel& panel, Gauge gauge);
    QWidget* buildRecordFields();
    void judge();
    void showGauge(const GaugePanel& panel, const GaugeJudgement& judgement);
    void applyLook();
    void printRecordClicked();
    void saveRecordClicked();
    void printCertificateClicked();
    void saveCertificateClicked();
    std::optional<Certificates> checkedCertificates();
    // Calls `then` with the certificates under the lab's identity that the register holds, or as
    // they are where the register holds none or cannot be read: a draft prints either way.
    void withLabIdentity(Certificates certificates, std::function<void(Certificates)> then);
    void copyRecord();
    void showMessage(const QString& text);
    void savedToRegister(const RegisterSaveOutcome& outcome);

    std::optional<CompletedRun> m_run;
    bool m_stale = false;
    RunJudgement m_judgement;

    QLineEdit* m_runText = nullptr;
    QLabel* m_staleNote = nullptr;
    GaugePanel m_go;
    GaugePanel m_notGo;
    QLineEdit* m_rule = nullptr;
    QLineEdit* m_inspector = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_temperature = nullptr;
    QLineEdit* m_instrument = nullptr;
    QLineEdit* m_uncertainty = nullptr;
    QLineEdit* m_remarks = nullptr;
    UncertaintyPanel* m_uncertaintyPanel = nullptr;
    ZoneDiagramView* m_picture = nullptr;
    QAction* m_print = nullptr;
    QAction* m_printCertificate = nullptr;
    QAction* m_saveCertificate = nullptr;
    QAction* m_savePdf = nullptr;
    QAction* m_copy = nullptr;
    SaveFileChooser m_chooseSaveFile = chooseSaveFile;
    AddGaugeQuestion m_askToAddGauge = askToAddGauge;
    QString m_saveFolder; // the folder of the last chosen PDF path; empty before the first
    PrintServerCheck* m_serverCheck = nullptr; // while the print server is being asked
    RegisterSave* m_registerSave = nullptr;
    // Reads the lab's identity from the register for a certificate's draft.
    RegisterCall* m_labCall = nullptr;
    GaugeNumbers* m_gaugeNumbers = nullptr;
    std::function<RegisterWindow*()> m_openRegisterWindow;
    std::optional<ThreadInputs> m_numbersThread; // the thread whose numbers were asked for
    RegisterWaitBar* m_registerWait = nullptr;
    QPushButton* m_saveToRegister = nullptr;
    QLabel* m_registerSaved = nullptr;
};

} // namespace threadcalc::gui
