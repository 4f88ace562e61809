/*
 * Judges the readings typed for the GO and NOT GO gauges against a completed run and carries the
 * result to paper, PDF, clipboard and register. follow() takes in a run and ends in judge(), as do
 * edits to the readings, the uncertainty and the standards. judge() renews m_judgement, fills the
 * read-only boxes, the uncertainty panel and the picture, and colours the boxes last. The outputs
 * start from record(), a snapshot by value of that judgement and the typed fields; all but the
 * copy first pass recordFieldFault(). Certificates and register saves finish in callbacks, after
 * the click that began them has returned.
 */
#include "app/inspection/inspection_window.h"
#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "app/register/register_window.h"

#include "app/common/fonts.h"
#include "app/common/settings.h"
#include "app/common/today.h"
#include "app/inspection/record_certificate.h"
#include "app/inspection/reference_standards.h"
#include "app/inspection/uncertainty_panel.h"
#include "app/inspection/zone_painter.h"
#include "app/print/printing.h"
#include "app/register/gauge_numbers.h"
#include "app/register/register_call.h"
#include "app/sheet/window_layout.h"
#include "app/widgets/design_frame.h"
#include "app/widgets/lines_box.h"
#include "app/widgets/zoom_area.h"
#include "calc/inspection_messages.h"
#include "number_text/number_text.h"
#include "number_text/typed_number.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace threadcalc::gui {

namespace {

// A box that shows a value: read-only, so that it can be selected, copied and read aloud.
QLineEdit* valueBox(const QString& accessibleName) {
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    // The caption doubles as object name and accessible name, so a box is found and announced
    // under the same words.
    box->setObjectName(accessibleName);
    box->setAccessibleName(accessibleName);
    // Tab passes over the box on its way between the inputs, while a click still gives it the
    // focus needed to select and copy.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// A box to type in. Nothing is checked here: judge() hands the texts that bear on the verdict to
// the core, and recordFieldFault() looks at date, temperature and humidity before output.
QLineEdit* inputBox(const QString& accessibleName) {
    auto* box = new QLineEdit;
    box->setObjectName(accessibleName);
    box->setAccessibleName(accessibleName);
    // A general cap on one-line texts; buildRecordFields() raises it afterwards for the remarks.
    box->setMaxLength(1000);
    // Typed text may hold any character, shown in the Song face of the captions.
    box->setFont(typedTextFont(QFont()));
    return box;
}

// The three colours of verdictColour(): passes outright, usable with a reservation, and not
// accepted.
const QColor kGreen(0, 128, 0);
const QColor kAmber(200, 120, 0);
const QColor kRed(192, 0, 0);

} // namespace

// Maps a verdict to the colour of its text. The conditional passes share the amber of a worn but
// usable gauge, and the "not proven" verdicts share the red of a failure, since neither shows the
// gauge to conform. The switch has no default, so a compiler that warns of unhandled enumerators
// points here when a Verdict is added.
QColor InspectionWindow::verdictColour(Verdict verdict) {
    switch (verdict) {
    case Verdict::New:
        return kGreen;
    case Verdict::WornUsable:
    case Verdict::ConditionalPassUpper:
    case Verdict::ConditionalPassWear:
        return kAmber;
    case Verdict::Oversize:
    case Verdict::WornOut:
    case Verdict::ConditionalFailUpper:
    case Verdict::ConditionalFailWear:
    case Verdict::NotProvenUpper:
    case Verdict::NotProvenWear:
        return kRed;
    }
    // Reached only by a value outside the cases above; it falls to red, so that an unknown verdict
    // never looks like a pass.
    return kRed;
}

// Builds the widgets from top to bottom, then the actions and their connections, and ends with
// follow(). The order matters: judge() writes to both gauge panels, the rule, the uncertainty
// panel and the picture without testing whether they exist.
InspectionWindow::InspectionWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("InspectionWindow"));
    setWindowTitle(qtText(caption::kInspectionWindow));
    // Closing the main window ends the program, whether or not this window is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont windowFont(windowFontFamily());
    windowFont.setPointSizeF(kFramePoints);
    windowFont.setStyleStrategy(QFont::PreferNoShaping);
    windowFont.setHintingPreference(QFont::PreferNoHinting);
    setFont(windowFont);
    if (parent != nullptr)
        setWindowIcon(parent->windowIcon());

    // The window zooms, fits its screen and scrolls as the main window does; the sizes the fonts
    // do not give follow the zoom.
    m_zoomArea = ZoomArea::fill(*this, QStringLiteral("inspection"), QSize(),
                                [this](double zoom) { fitToZoom(zoom); });
    // The zoom callback given above, fitToZoom(), uses widgets that are created from here on, so
    // it must not run before they exist.
    auto* layout = new QVBoxLayout(m_zoomArea->page());
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(new QLabel(qtText(caption::kRunInspected)));
    m_runText = valueBox(qtText(caption::kRunInspected));
    runRow->addWidget(m_runText);
    m_staleNote = new QLabel;
    m_staleNote->setObjectName(QStringLiteral("staleNote"));
    // The stretch gives the note the width left over in the row.
    runRow->addWidget(m_staleNote, 1);
    layout->addLayout(runRow);

    auto* gauges = new QHBoxLayout;
    gauges->addWidget(buildGaugePanel(m_go, Gauge::Go));
    gauges->addWidget(buildGaugePanel(m_notGo, Gauge::NotGo));
    // The completers come after both panels, because buildGaugePanel() is what sets panel->gauge
    // and creates panel->number.
    m_gaugeNumbers = new GaugeNumbers(this);
    for (const GaugePanel* panel : {&m_go, &m_notGo})
        panel->number->setCompleter(m_gaugeNumbers->completer(panel->gauge));
    layout->addLayout(gauges);

    // The decision rule and the budget, folded until asked for.
    m_uncertaintyPanel = new UncertaintyPanel;
    layout->addWidget(m_uncertaintyPanel);
    // judge() calls showJudgement() on this same panel, so that call must not emit changed in
    // turn, or the two would call each other without end.
    connect(m_uncertaintyPanel, &UncertaintyPanel::changed, this, &InspectionWindow::judge);

    auto* lower = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* ruleRow = new QHBoxLayout;
    ruleRow->addWidget(new QLabel(qtText(caption::kDecisionRule)));
    m_rule = valueBox(qtText(caption::kDecisionRule));
    ruleRow->addWidget(m_rule, 1);
    left->addLayout(ruleRow);
    left->addWidget(buildRecordFields());

    auto* buttons = new QHBoxLayout;
    auto* printButton = new QPushButton(qtText(caption::kPrintRecord));
    printButton->setObjectName(QStringLiteral("printRecord"));
    auto* pdfButton = new QPushButton(qtText(caption::kSavePdf));
    pdfButton->setObjectName(QStringLiteral("saveRecordPdf"));
    auto* copyButton = new QPushButton(qtText(caption::kCopyRecord));
    copyButton->setObjectName(QStringLiteral("copyRecord"));
    auto* registerButton = new QPushButton(qtText(caption::kSaveToRegister));
    registerButton->setObjectName(QStringLiteral("saveToRegister"));
    registerButton->setAccessibleName(qtText(caption::kSaveToRegister));
    // Kept as a member because saveToRegister() turns the button off while a save runs and the
    // save's callback turns it on again.
    m_saveToRegister = registerButton;
    buttons->addWidget(printButton);
    buttons->addWidget(pdfButton);
    buttons->addWidget(copyButton);
    buttons->addWidget(registerButton);
    // What the last save stored, so that the user sees it went in, and under which number.
    m_registerSaved = new QLabel;
    m_registerSaved->setObjectName(QStringLiteral("registerSaved"));
    m_registerSaved->setAccessibleName(qtText(caption::kLastSavedRecord));
    // Under the buttons, where the two records of a pair do not widen the window.
    m_registerSaved->setWordWrap(true);
    buttons->addStretch(1);
    left->addLayout(buttons);
    left->addWidget(m_registerSaved);
    m_registerSave = new RegisterSave(this);
    m_labCall = new RegisterCall(this);
    m_registerWait = new RegisterWaitBar;
    m_registerWait->setText(qtText(caption::kSavingToRegister));
    // The bar watches the call owned by m_registerSave, which therefore has to be created first.
    // m_labCall, which fetches the laboratory's name for certificates, is a separate call and is
    // not shown here.
    m_registerWait->watch(m_registerSave->call());
    left->addWidget(m_registerWait);
    left->addStretch(1);
    lower->addLayout(left, 1);

    auto* pictureBox = new DesignFrame(qtText(caption::kZonePicture), nullptr);
    auto* pictureLayout = new QVBoxLayout(pictureBox);
    m_picture = new ZoneDiagramView;
    m_picture->setObjectName(QStringLiteral("zoneDiagram"));
    pictureLayout->addWidget(m_picture);
    lower->addWidget(pictureBox);
    layout->addLayout(lower);

    // Adding the action to the window does two things: it makes the shortcut work while the window
    // is active, and it puts the entry in the context menu, which lists the window's actions in
    // the order they are added.
    const auto newAction = [this](const char* name, const QString& text, QKeySequence keys) {
        auto* action = new QAction(text, this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        action->setShortcutVisibleInContextMenu(true);
        QWidget::addAction(action);
        return action;
    };
    m_copy = newAction("copyRecordAction", qtText(caption::kCopyRecord),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    m_savePdf = newAction("saveRecordPdfAction", qtText(caption::kSavePdf),
                          QKeySequence(Qt::CTRL | Qt::Key_S));
    m_print = newAction("printRecordAction", qtText(caption::kPrintRecord),
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    // The empty key sequence leaves the certificate actions without a shortcut. They have no
    // button either, so the context menu is the way to them.
    m_printCertificate = newAction("printCertificateAction",
                                   qtText(caption::kPrintCertificateDraft), QKeySequence());
    m_saveCertificate = newAction("saveCertificatePdfAction",
                                  qtText(caption::kSaveCertificateDraftPdf), QKeySequence());
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_printCertificate, &QAction::triggered, this,
            &InspectionWindow::printCertificateClicked);
    connect(m_saveCertificate, &QAction::triggered, this,
            &InspectionWindow::saveCertificateClicked);
    connect(m_print, &QAction::triggered, this, &InspectionWindow::printRecordClicked);
    connect(m_savePdf, &QAction::triggered, this, &InspectionWindow::saveRecordClicked);
    connect(m_copy, &QAction::triggered, this, &InspectionWindow::copyRecord);
    // The buttons trigger the actions instead of calling the slots, so button, shortcut and menu
    // entry take one path, and disabling an action would stop the button's effect too.
    connect(printButton, &QPushButton::clicked, m_print, &QAction::trigger);
    connect(pdfButton, &QPushButton::clicked, m_savePdf, &QAction::trigger);
    connect(copyButton, &QPushButton::clicked, m_copy, &QAction::trigger);
    // The lambda drops the button's checked flag and the returned bool; saveToRegister() tells the
    // user of a refusal itself.
    connect(registerButton, &QPushButton::clicked, this, [this] { saveToRegister(); });

    // Starts without a run: the run box asks for a calculation, the readings are read-only and the
    // results are empty. It stays last, since it ends in judge().
    follow(std::nullopt, false);
}

InspectionWindow::~InspectionWindow() = default;

// Creates one gauge's widgets, lays them out and stores their pointers in `panel`. The panel is
// filled in place, so it must outlive the widgets' use; the constructor passes the members m_go
// and m_notGo.
QWidget* InspectionWindow::buildGaugePanel(GaugePanel& panel, Gauge gauge) {
    panel.gauge = gauge;
    const QString name = gaugeText(gauge);
    auto* box = new DesignFrame(name, nullptr);
    auto* grid = new QGridLayout(box);

    panel.method = new QComboBox;
    panel.method->setObjectName(name + qtText(caption::kMeasuredBy));
    panel.method->setAccessibleName(name + qtText(caption::kMeasuredBy));
    // The enum value travels as item data, which judge() and record() cast back to MeasuredAs.
    // They do not depend on the item's position or its text.
    panel.method->addItem(measuredAsText(MeasuredAs::ThreeWire),
                          static_cast<int>(MeasuredAs::ThreeWire));
    panel.method->addItem(measuredAsText(MeasuredAs::PitchDiameter),
                          static_cast<int>(MeasuredAs::PitchDiameter));
    panel.method->setCurrentIndex(0);
    panel.number =
        inputBox(qtText(gauge == Gauge::Go ? caption::kGoNumber : caption::kNotGoNumber));

    // The readings and the E values below them get the same smallest and largest number of lines,
    // so the two boxes may grow alike.
    panel.readings = new LinesBox(kFewestLines, kMostLines);
    panel.readings->setObjectName(name + qtText(caption::kMeasured));
    panel.readings->setAccessibleName(name + qtText(caption::kMeasured));
    panel.readings->setPlaceholderText(qtText(caption::kReadingsHint));
    // Tab moves on to the next input instead of going into the text; readings are separated by
    // line breaks or ';'.
    panel.readings->setTabChangesFocus(true);
    panel.readings->setFont(typedTextFont(QFont()));

    panel.eMax = valueBox(name + qtText(caption::kPitchUpperLimit));
    panel.eMin = valueBox(name + qtText(caption::kPitchLowerLimit));
    panel.eWear = valueBox(name + qtText(caption::kPitchWearLimit));
    panel.mMax = valueBox(name + qtText(caption::kThreeWireUpperLimit));
    panel.mMin = valueBox(name + qtText(caption::kThreeWireLowerLimit));
    panel.mWear = valueBox(name + qtText(caption::kThreeWireWearLimit));
    panel.readingEs = new LinesBox(kFewestLines, kMostLines);
    panel.readingEs->setReadOnly(true);
    panel.readingEs->setObjectName(name + qtText(caption::kReadingPitchDiameters));
    panel.readingEs->setAccessibleName(name + qtText(caption::kReadingPitchDiameters));
    panel.readingEs->setFocusPolicy(Qt::ClickFocus);
    panel.mean = valueBox(name + qtText(caption::kPitchDiameter));
    panel.smallest = valueBox(name + qtText(caption::kSmallestPitchDiameter));
    panel.largest = valueBox(name + qtText(caption::kLargestPitchDiameter));
    panel.verdict = valueBox(name + qtText(caption::kJudgement));

    int row = 0;
    // Places a caption and its widget in neighbouring cells of the current row, which `++row`
    // moves on by reference. Pairs start at column 0 or 2, so two of them share a row; a span of 3
    // from column 0 lets the widget cover columns 1 to 3, as for the readings.
    const auto addRow = [&](const QString& caption, QWidget* widget, int column = 0, int span = 1) {
        grid->addWidget(new QLabel(caption), row, column);
        grid->addWidget(widget, row, column + 1, 1, span);
    };
    addRow(qtText(caption::kMeasuredBy), panel.method);
    addRow(panel.number->accessibleName(), panel.number, 2);
    ++row;
    addRow(qtText(caption::kMeasured), panel.readings, 0, 3);
    ++row;
    addRow(qtText(caption::kUpperLimit), panel.eMax);
    addRow(qtText(caption::kThreeWireUpperLimit), panel.mMax, 2);
    ++row;
    addRow(qtText(caption::kLowerLimit), panel.eMin);
    addRow(qtText(caption::kThreeWireLowerLimit), panel.mMin, 2);
    ++row;
    addRow(qtText(caption::kWearLimit), panel.eWear);
    addRow(qtText(caption::kThreeWireWearLimit), panel.mWear, 2);
    ++row;
    addRow(qtText(caption::kReadingPitchDiameters), panel.readingEs, 0, 3);
    ++row;
    addRow(qtText(caption::kMeanPitchDiameter), panel.mean);
    addRow(qtText(caption::kJudgement), panel.verdict, 2);
    ++row;
    addRow(qtText(caption::kSmallestPitchDiameter), panel.smallest);
    addRow(qtText(caption::kLargestPitchDiameter), panel.largest, 2);

    // Connected last on purpose: filling the combo box above already changes its index, and
    // judge() would then run on a window whose other widgets do not exist yet.
    connect(panel.method, &QComboBox::currentIndexChanged, this, &InspectionWindow::judge);
    connect(panel.readings, &QPlainTextEdit::textChanged, this, &InspectionWindow::judge);
    return box;
}

// Builds the fields that go on the record and the certificate. Two of them also feed the
// judgement: the uncertainty directly, and the temperature together with the chosen standards.
QWidget* InspectionWindow::buildRecordFields() {
    auto* box = new DesignFrame(qtText(caption::kRecordFrame), nullptr);
    auto* form = new QGridLayout(box);
    m_inspector = inputBox(qtText(caption::kInspector));
    m_date = inputBox(qtText(caption::kDate));
    // Set before the date box is connected to the standards, so this first value is handed over by
    // itself at the end of the method.
    m_date->setText(todayText());
    m_temperature = inputBox(qtText(caption::kTemperature));
    m_instrument = inputBox(qtText(caption::kInstrument));
    m_uncertainty = inputBox(qtText(caption::kUncertainty));
    m_uncertainty->setPlaceholderText(qtText(caption::kUncertaintyHint));
    m_remarks = inputBox(qtText(caption::kRemarks));
    // A note may run to pages; the register takes up to 64 KiB.
    m_remarks->setMaxLength(20000);
    // Who sent the gauges and who checks the certificates stay from one gauge to the next; the
    // item's own fields (maker, serial, condition) are of one gauge and start empty.
    m_customer = inputBox(qtText(caption::kCustomer));
    rememberTyped(*m_customer, QStringLiteral("inspection/record/customer"));
    m_maker = inputBox(qtText(caption::kMaker));
    m_serial = inputBox(qtText(caption::kSerial));
    m_condition = inputBox(qtText(caption::kCondition));
    m_humidity = inputBox(qtText(caption::kHumidity));
    m_checker = inputBox(qtText(caption::kChecker));
    rememberTyped(*m_checker, QStringLiteral("inspection/record/checker"));
    m_standards = new ReferenceStandards(this);
    // The same grid of caption and widget pairs as in a gauge panel, but with the row given
    // outright, so a new field in the middle means renumbering the rows below it.
    const auto add = [form](int row, int column, const QString& caption, QWidget* widget,
                            int span = 1) {
        form->addWidget(new QLabel(caption), row, column);
        form->addWidget(widget, row, column + 1, 1, span);
    };
    add(0, 0, qtText(caption::kCustomer), m_customer, 3);
    add(1, 0, qtText(caption::kMaker), m_maker);
    add(1, 2, qtText(caption::kSerial), m_serial);
    add(2, 0, qtText(caption::kCondition), m_condition, 3);
    add(3, 0, qtText(caption::kInspector), m_inspector);
    add(3, 2, qtText(caption::kChecker), m_checker);
    add(4, 0, qtText(caption::kDate), m_date);
    add(4, 2, qtText(caption::kUncertaintyCaption), m_uncertainty);
    add(5, 0, qtText(caption::kTemperatureCaption), m_temperature);
    add(5, 2, qtText(caption::kHumidityCaption), m_humidity);
    // An instrument is named with its model and number, "数显测长仪 JD-25-C 编号 Y-0123".
    add(6, 0, qtText(caption::kInstrument), m_instrument, 3);
    add(7, 0, qtText(caption::kWireStandard), m_standards->wireChoice(), 3);
    add(8, 0, qtText(caption::kInstrumentStandard), m_standards->instrumentChoice(), 3);
    form->addWidget(m_standards->noticeLabel(), 9, 1, 1, 3);
    add(10, 0, qtText(caption::kRemarks), m_remarks, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    connect(m_uncertainty, &QLineEdit::textChanged, this, &InspectionWindow::judge);
    // Who inspects, and with what, stay the same from one gauge to the next.
    rememberTyped(*m_inspector, QStringLiteral("inspection/inspector"));
    rememberTyped(*m_instrument, QStringLiteral("inspection/instrument"));
    // The standards feed the budget, and the room's temperature goes into it with them.
    connect(m_standards, &ReferenceStandards::changed, this, &InspectionWindow::judge);
    // Without a chosen standard a new temperature leaves the verdict as it stands, so judging
    // again at each keystroke is saved. record() reads the box afresh, so the record still gets
    // the latest text.
    connect(m_temperature, &QLineEdit::textChanged, this, [this] {
        if (!m_standards->chosen().empty())
            judge();
    });
    // Hands over today's date, which was typed in before the connection below existed; later edits
    // arrive through the signal.
    m_standards->setDate(m_date->text());
    connect(m_date, &QLineEdit::textChanged, m_standards, &ReferenceStandards::setDate);
    return box;
}

// Sets the smallest widths that depend on the font, counted in ems of the window's current font,
// so it has to run again whenever the zoom changes that font.
void InspectionWindow::fitToZoom(double zoom) {
    const qreal em = emPixels(*this);
    // Rounds up, so that a width is never a fraction of a pixel short: with an em of 13.5 pixels,
    // 7 ems are 94.5 and give 95.
    const auto ems = [em](double count) { return static_cast<int>(std::ceil(count * em)); };
    m_runText->setMinimumWidth(ems(20));
    // Wide enough for the usual texts: an instrument with its type and number, as "数显测长仪
    // JD-25-C 编号 Y-0123" (16 em), a gauge number of a dozen characters, a name of four, a date
    // and a temperature.
    m_instrument->setMinimumWidth(ems(17));
    for (const GaugePanel* panel : {&m_go, &m_notGo}) {
        panel->number->setMinimumWidth(ems(8));
        // Every verdict shows whole, the longest "未能证实合格（接近磨损极限）" too.
        int widest = 0;
        // Measures each verdict's text in the box's own font and keeps the widest, so a longer
        // verdict or translation widens the box without a number to adjust here.
        for (const Verdict verdict : kVerdicts)
            widest = std::max(widest, panel->verdict->fontMetrics().horizontalAdvance(
                                          qtText(verdictText(verdict))));
        // The measured advance covers the text alone; the extra em leaves room for the frame and
        // margins of the box.
        panel->verdict->setMinimumWidth(widest + ems(1));
    }
    // Customer, condition and remarks are not listed, because they span three columns and take
    // their width from the form.
    for (QLineEdit* box : {m_inspector, m_date, m_temperature, m_uncertainty, m_maker, m_serial,
                           m_humidity, m_checker})
        box->setMinimumWidth(ems(7));
    m_picture->setZoom(zoom);
    m_uncertaintyPanel->fitToFont();
}

// Takes over a copy of the run, or none, and brings the window into line with it. Typed readings
// are kept, so they are judged against the limits of the new run at once. `stale` says that the
// main window's inputs have since moved away from this run.
void InspectionWindow::follow(const std::optional<CompletedRun>& run, bool stale) {
    m_run = run;
    // Without a run there is nothing that could be out of date, so the flag is dropped.
    m_stale = run.has_value() && stale;
    if (m_run)
        m_runText->setText(QStringLiteral("%1  %2 %3")
                               .arg(qtText(designationOf(m_run->inputs)),
                                    qtText(caption::kFooterWire),
                                    qtText(trimBlanks(m_run->inputs.wire))));
    else
        m_runText->setText(qtText(caption::kCalculateFirst));
    m_staleNote->setText(m_stale ? qtText(caption::kStaleResults) : QString());
    // The number boxes offer the gauges of the run's thread.
    const std::optional<ThreadInputs> thread =
        m_run ? std::optional<ThreadInputs>(m_run->inputs) : std::nullopt;
    // Compares threads by designation, where no thread counts as a value of its own. Recalculating
    // the same thread, for instance with another wire, keeps the list of gauge numbers, while a
    // change from none to M10×1.5-6H or back asks for a new one.
    const auto designation = [](const std::optional<ThreadInputs>& inputs) {
        return inputs ? std::optional(designationOf(*inputs)) : std::nullopt;
    };
    if (designation(thread) != designation(m_numbersThread)) {
        m_numbersThread = thread;
        m_gaugeNumbers->refresh(thread);
    }
    // Without a run the standards are given an empty wire.
    m_standards->setWire(m_run ? qtText(trimBlanks(m_run->inputs.wire)) : QString());
    for (const GaugePanel* panel : {&m_go, &m_notGo}) {
        panel->readings->setReadOnly(!m_run);
        panel->method->setEnabled(m_run.has_value());
    }
    // Comes after m_run, m_stale and the wire are set, since the judgement and the colours are
    // worked out from them.
    judge();
}

// Recomputes everything that follows from the run and the typed texts, from scratch and at each
// edit. It keeps no partial results: m_judgement is replaced as a whole and every display is
// filled from it, so the boxes, the picture and a later record() agree.
void InspectionWindow::judge() {
    // GaugeEntry holds only a view of the readings, so the text is written into a string owned by
    // the caller. Returning an entry over a local string would leave the view dangling.
    const auto entry = [](const GaugePanel& panel, std::string& text) {
        text = panel.readings->toPlainText().toStdString();
        return GaugeEntry{static_cast<MeasuredAs>(panel.method->currentData().toInt()), text};
    };
    if (m_run) {
        // These strings back the views in `go` and `notGo` and have to live until judgeRun()
        // returns.
        std::string goText;
        std::string notGoText;
        const std::string uncertainty = m_uncertainty->text().toStdString();
        const GaugeEntry go = entry(m_go, goText);
        const GaugeEntry notGo = entry(m_notGo, notGoText);
        m_judgement = judgeRun(*m_run, go, notGo, uncertainty, judgedSetup());
    } else {
        // An empty judgement clears the boxes through the same code that fills them.
        m_judgement = {};
    }
    showGauge(m_go, m_judgement.go);
    showGauge(m_notGo, m_judgement.notGo);
    m_rule->setText(qtText(m_judgement.rule));
    m_uncertaintyPanel->showJudgement(m_judgement);

    std::optional<ZoneDiagram> diagram;
    if (m_run) {
        std::vector<std::string> go;
        std::vector<std::string> notGo;
        for (const Reading& reading : m_judgement.go.readings)
            go.push_back(reading.pitchDiameter);
        for (const Reading& reading : m_judgement.notGo.readings)
            notGo.push_back(reading.pitchDiameter);
        // The bars of ±U follow the rule each gauge was judged by.
        const auto uOf = [](const GaugeJudgement& judgement) {
            // verdict() is empty whenever `inspection` is, so a verdict guarantees that the
            // inspection may be read. Without one U is 0.
            return judgement.verdict() ? judgement.inspection->rule.U : 0.0;
        };
        diagram =
            zoneDiagram(m_run->sheet, {go, notGo, uOf(m_judgement.go), uOf(m_judgement.notGo)});
    }
    // Without a run this passes no diagram on. record() later reads the diagram back from the
    // view, so the printed picture is the one shown.
    m_picture->setDiagram(std::move(diagram));
    // Last, because the colours depend on the new verdicts in m_judgement.
    applyLook();
}

// Writes one gauge's judgement into its boxes. Missing parts become empty text, so nothing of an
// earlier judgement stays behind.
void InspectionWindow::showGauge(const GaugePanel& panel, const GaugeJudgement& judgement) {
    // A null row empties its three boxes.
    const auto limits = [](const LimitTexts* row, QLineEdit* max, QLineEdit* min, QLineEdit* wear) {
        max->setText(row ? qtText(row->max) : QString());
        min->setText(row ? qtText(row->min) : QString());
        wear->setText(row ? qtText(row->wear) : QString());
    };
    const std::optional<GaugeLimits>& gaugeLimits = judgement.limits;
    limits(gaugeLimits ? &gaugeLimits->pitchDiameter : nullptr, panel.eMax, panel.eMin,
           panel.eWear);
    // The M limits can be missing while the E limits are there, namely when the run's wire cannot
    // measure the thread.
    limits(gaugeLimits && gaugeLimits->threeWire ? &*gaugeLimits->threeWire : nullptr, panel.mMax,
           panel.mMin, panel.mWear);
    QStringList lines;
    for (const Reading& reading : judgement.readings) {
        // A reading without an E is left out, so the box can hold fewer lines than were typed;
        // each line therefore repeats the reading beside its E.
        if (!reading.pitchDiameter.empty())
            lines << qtText(caption::kReadingToPitchDiameter)
                         .arg(qtText(reading.text), qtText(reading.pitchDiameter));
    }
    const QString shown = lines.join(u'\n');
    // Setting the text resets cursor, selection and scroll position. As judge() runs at each
    // keystroke, an unchanged text is left alone.
    if (panel.readingEs->toPlainText() != shown)
        panel.readingEs->setPlainText(shown);
    panel.mean->setText(qtText(judgement.mean()));
    panel.smallest->setText(qtText(judgement.smallest()));
    panel.largest->setText(qtText(judgement.largest()));
    panel.verdict->setText(judgement.verdict() ? qtText(verdictText(*judgement.verdict()))
                                               : qtText(judgement.message));
}

// Colours the read-only line boxes found anywhere below the window, so a new value box is included
// without being listed here. Boxes to type in keep their own palette.
void InspectionWindow::applyLook() {
    const QList<QLineEdit*> boxes = findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes) {
        if (!box->isReadOnly())
            continue;
        // Starts from the window's palette, not from the box's own, which may still hold the
        // colour of the previous verdict.
        QPalette palette = this->palette();
        QColor text = palette.color(QPalette::Active, QPalette::Text);
        // Null for every box but the two verdict boxes, which then keep the normal text colour.
        const GaugeJudgement* verdictOf = box == m_go.verdict      ? &m_judgement.go
                                          : box == m_notGo.verdict ? &m_judgement.notGo
                                                                   : nullptr;
        // Comes before the test for stale results, so that grey wins over a verdict's colour.
        if (verdictOf != nullptr && verdictOf->verdict())
            text = verdictColour(*verdictOf->verdict());
        // The grey of text that is not in force, as the main window's results use it.
        if (m_stale)
            text = palette.color(QPalette::Disabled, QPalette::Text);
        // Set for the inactive state as well, so the verdict keeps its colour while another window
        // has the focus.
        palette.setColor(QPalette::Active, QPalette::Text, text);
        palette.setColor(QPalette::Inactive, QPalette::Text, text);
        box->setPalette(palette);
    }
}

// Gathers the window's state into a value that later edits cannot change, which matters where
// printing or saving goes on after the click. It takes over the judgement already shown and does
// not judge again. Without a run the thread's texts stay empty, and callers are expected to test
// m_run first.
RecordPage InspectionWindow::record() const {
    RecordPage record;
    if (m_run) {
        record.designation = qtText(designationOf(m_run->inputs));
        record.wire = qtText(trimBlanks(m_run->inputs.wire));
        // Cuts the four characters of ".pdf": "M10x1.5-6H.pdf" becomes "M10x1.5-6H", to which
        // recordFileName() adds the gauges and their numbers.
        record.fileStem = pdfFileName(m_run->inputs).chopped(4);
        if (m_run->outcome.warns(Warning::WireOutOfRange))
            record.wireWarning = qtText(warningText(Warning::WireOutOfRange));
    }
    record.stale = m_stale;
    record.goAs = static_cast<MeasuredAs>(m_go.method->currentData().toInt());
    record.notGoAs = static_cast<MeasuredAs>(m_notGo.method->currentData().toInt());
    record.judgement = m_judgement;
    // A temperature typed in full-width digits goes on the record and into the register in ASCII;
    // any other text as typed, for the register's check to name.
    const auto temperature = typedNumberText(m_temperature->text().toStdString());
    const auto humidity = typedNumberText(m_humidity->text().toStdString());
    // Filled by position, so the order must follow the declaration of RecordFields exactly. All
    // the members are QString, so two swapped entries would compile and print under each other's
    // captions.
    record.fields = {m_go.number->text(),
                     m_notGo.number->text(),
                     m_inspector->text(),
                     m_date->text(),
                     temperature ? qtText(*temperature) : m_temperature->text(),
                     m_instrument->text(),
                     m_uncertainty->text(),
                     m_remarks->text(),
                     m_customer->text(),
                     m_maker->text(),
                     m_serial->text(),
                     m_condition->text(),
                     humidity ? qtText(*humidity) : m_humidity->text(),
                     m_checker->text()};
    // The panel's inputs go in as typed and the standards beside them; the combination of both
    // that was judged comes from judgedSetup().
    record.setup = m_uncertaintyPanel->entry();
    record.standards = m_standards->chosen();
    record.diagram = m_picture->diagram();
    return record;
}

// The panel's inputs combined with the chosen standards and the room temperature, as judge()
// passes them to the core. A temperature that does not read as a number is handed on trimmed, not
// silently dropped.
SetupEntry InspectionWindow::judgedSetup() const {
    const auto temperature = typedNumberText(m_temperature->text().toStdString());
    return setupWithStandards(m_uncertaintyPanel->entry(), m_standards->chosen(),
                              temperature ? std::string(*temperature)
                                          : m_temperature->text().trimmed().toStdString());
}

// Runs on every show event, and Qt also sends one when a minimised window is restored. A reading
// already under way is left to finish instead of being started again.
void InspectionWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Standards added or recalibrated since are offered each time the window is shown.
    if (!m_standards->isReading())
        m_standards->refresh();
}

// Checks first and prints later: the run and the fields are tested at once, but the printing
// itself waits for the check of the print server.
void InspectionWindow::printRecordClicked() {
    if (!m_run) {
        showMessage(qtText(caption::kCalculateFirst));
        return;
    }
    // Not const, so that it can be moved into the callback. What is printed is this copy, even if
    // the fields are edited meanwhile.
    RecordPage current = record();
    if (const std::optional<QString> fault = recordFieldFault(current.fields)) {
        showMessage(*fault);
        return;
    }
    // The record as it was checked, once the print server has answered.
    printAfterServerCheck(
        *this, m_serverCheck, [current = std::move(current)] { return printRecord(current); },
        [this](const QString& text) { showMessage(text); });
}

void InspectionWindow::saveRecordClicked() {
    if (!m_run) {
        showMessage(qtText(caption::kCalculateFirst));
        return;
    }
    const RecordPage current = record();
    if (const std::optional<QString> fault = recordFieldFault(current.fields)) {
        showMessage(*fault);
        return;
    }
    // The folder last chosen in this window, for a record or a certificate, or the default before
    // the first choice.
    const QString folder = m_saveFolder.isEmpty() ? defaultSaveFolder() : m_saveFolder;
    // An empty path means that no file was chosen, and the method then ends without a message.
    const QString path = m_chooseSaveFile(this, QDir(folder).filePath(recordFileName(current)));
    if (path.isEmpty())
        return;
    // The dialog opens in this folder the next time, whether or not the file could be written.
    m_saveFolder = QFileInfo(path).absolutePath();
    if (const std::optional<QString> failure = saveRecordPdf(current, path))
        showMessage(*failure);
}

// The certificates of the judged gauges, once the record's fields are checked as for the record;
// nothing, with the reason told, when there is none to print.
std::optional<Certificates> InspectionWindow::checkedCertificates() {
    if (!m_run) {
        showMessage(qtText(caption::kCalculateFirst));
        return std::nullopt;
    }
    const RecordPage current = record();
    if (const std::optional<QString> fault = recordFieldFault(current.fields)) {
        showMessage(*fault);
        return std::nullopt;
    }
    Certificates certificates = recordCertificates(current);
    // A returned list thus holds at least one certificate, which saveCertificateClicked() relies
    // on when it names the file after the first.
    if (certificates.empty()) {
        showMessage(qtText(caption::kNoCertificateToPrint));
        return std::nullopt;
    }
    return certificates;
}

// Asks the register for the laboratory's name and address, puts them on the certificates and
// passes these to `then`. It returns before the answer is there, so the certificates are moved
// into the callback, which is mutable to move them out again.
void InspectionWindow::withLabIdentity(Certificates certificates,
                                       std::function<void(Certificates)> then) {
    m_labCall->start({}, {QStringLiteral("lab"), QStringLiteral("show")},
                     [certificates = std::move(certificates),
                      then = std::move(then)](const RegisterReply& reply) mutable {
                         // A cancelled call ends here: `then` is not run, so nothing is printed or
                         // saved.
                         if (reply.status == RegisterReply::Status::Cancelled)
                             return;
                         const QJsonObject lab = reply.answer.object();
                         const QString name = lab.value(QLatin1String("name")).toString();
                         // A failed call or a laboratory without a name does not stop the
                         // certificates; they go on with the `lab` that recordCertificates() left
                         // in them.
                         if (reply.status == RegisterReply::Status::Answered && !name.isEmpty()) {
                             for (threadreport::CertificateContent& content : certificates)
                                 content.lab = {
                                     name.toStdString(),
                                     lab.value(QLatin1String("address")).toString().toStdString()};
                         }
                         then(std::move(certificates));
                     });
}

// Two waits follow each other: first for the register's answer about the laboratory, then for the
// print server. The certificates move from one callback to the next, so what is printed is what
// was checked at the click.
void InspectionWindow::printCertificateClicked() {
    auto certificates = checkedCertificates();
    if (!certificates)
        return;
    withLabIdentity(std::move(*certificates), [this](Certificates certificates) {
        printAfterServerCheck(
            *this, m_serverCheck,
            [certificates = std::move(certificates)] { return printCertificates(certificates); },
            [this](const QString& text) { showMessage(text); });
    });
}

// The file dialog opens only after the register has answered. All certificates go into one file,
// named after the first.
void InspectionWindow::saveCertificateClicked() {
    auto certificates = checkedCertificates();
    if (!certificates)
        return;
    withLabIdentity(std::move(*certificates), [this](Certificates certificates) {
        const QString folder = m_saveFolder.isEmpty() ? defaultSaveFolder() : m_saveFolder;
        const QString path = m_chooseSaveFile(
            this, QDir(folder).filePath(certificateFileName(certificates.front())));
        if (path.isEmpty())
            return;
        // Remembered before the file is written, so a failed write does not lose the chosen
        // folder; saving the record shares it.
        m_saveFolder = QFileInfo(path).absolutePath();
        if (const std::optional<QString> failure = saveCertificatePdf(certificates, path))
            showMessage(*failure);
    });
}

// Copies without checking the fields, unlike printing and saving, and without a run does nothing
// and says nothing.
void InspectionWindow::copyRecord() {
    if (!m_run)
        return;
    // The clipboard takes ownership of the data, hence release().
    QGuiApplication::clipboard()->setMimeData(recordMimeData(record()).release());
}

// Blocks until the user closes the box, while its own event loop keeps handling events; a caller
// goes on only afterwards.
void InspectionWindow::showMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::NoButton, this);
    box.addButton(qtText(caption::kOk), QMessageBox::AcceptRole);
    box.exec();
}

// Starts a save and returns before it is finished: true means that it was started, not that
// anything is stored. The outcome arrives in savedToRegister().
bool InspectionWindow::saveToRegister() {
    if (!m_run) {
        showMessage(qtText(caption::kCalculateFirst));
        return false;
    }
    if (const std::optional<QString> fault = recordFieldFault(record().fields)) {
        showMessage(qtText(caption::kNotSavedToRegister) + *fault);
        return false;
    }
    // Carries the readings as typed beside the record, whose judgement holds them already split.
    const RegisterSaveRequest request{m_run->inputs, record(), m_go.readings->toPlainText(),
                                      m_notGo.readings->toPlainText()};
    // One save at a time: a second click while one runs stores nothing more.
    if (!m_registerSave->start(request, this, m_askToAddGauge,
                               [this](const RegisterSaveOutcome& outcome) {
                                   m_saveToRegister->setEnabled(true);
                                   savedToRegister(outcome);
                               }))
        return false;
    // Asks whether the save still runs instead of plainly disabling the button: had the callback
    // already come during start(), the button would otherwise stay off for good.
    m_saveToRegister->setEnabled(!m_registerSave->isRunning());
    return true;
}

// Fills in a gauge's number from outside. The number takes no part in the judgement, so nothing is
// judged again.
void InspectionWindow::setGaugeNumber(Gauge kind, const QString& number) {
    (kind == Gauge::Go ? m_go : m_notGo).number->setText(number);
}

bool InspectionWindow::isSavingToRegister() const {
    return m_registerSave->isRunning();
}

// Tells the user how the save ended. With no record stored it shows the outcome's message, or
// nothing if that is empty; otherwise it names the stored records, offers the new numbers and
// opens the gauge's history.
void InspectionWindow::savedToRegister(const RegisterSaveOutcome& outcome) {
    if (outcome.saved.empty()) {
        if (!outcome.message.isEmpty())
            showMessage(outcome.message);
        return;
    }
    QStringList records;
    for (const SavedRecord& record : outcome.saved)
        records << qtText(caption::kSavedRecordOfGauge).arg(record.number).arg(record.gauge);
    m_registerSaved->setText(
        qtText(caption::kSavedToRegister).arg(records.join(qtText(caption::kBetweenRecords))));
    // A gauge added by the save is offered from now on.
    m_gaugeNumbers->refresh(m_numbersThread);
    // The register window shows the new record in the gauge's history, the GO plug's of two.
    QWidget& owner = parentWidget() ? *parentWidget() : *this;
    // A function set in m_openRegisterWindow takes precedence; otherwise the window is opened for
    // the main window, or for this one when it has no parent.
    RegisterWindow* window =
        m_openRegisterWindow ? m_openRegisterWindow() : openRegisterWindow(owner);
    // `saved` is known not to be empty here, because the early return above has dealt with that
    // case.
    window->showGauge(outcome.saved.front().gauge);
}

} // namespace threadcalc::gui
