/*
 * Builds the calculator's window from control specs measured in twips and ties its buttons, inputs
 * and actions to the calculation. A calculation works on the widgets through m_sheet; when it
 * completes, a snapshot of inputs and results goes into m_lastRun. Copying, the page footer, the
 * stale mark and the inspection window all draw on that snapshot, so later typing cannot alter
 * what they report. Whatever sets or resets m_lastRun has to call updateMarking and updateActions
 * afterwards, because nothing watches the member itself.
 */
#include "app/main_window.h"

#include "app/caption_label.h"
#include "app/design_frame.h"
#include "app/field_box.h"
#include "app/fonts.h"
#include "app/gauge_sketch.h"
#include "app/inspection_window.h"
#include "app/printing.h"
#include "app/sheet_clipboard.h"
#include "app/window_icon.h"
#include "app/window_layout.h"
#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "tables/measuring_wires.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace threadcalc {

namespace {

// The length goes along explicitly because a string_view need not end in a null character.
QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Position and size are converted separately, so a right edge is the sum of two converted values,
// not the conversion of their sum.
QRect pixelRect(const ControlSpec& spec) {
    return {twipsToPixels(spec.left), twipsToPixels(spec.top), twipsToPixels(spec.width),
            twipsToPixels(spec.height)};
}

// The size of the frames' font, which the other controls take.
constexpr double kFramePoints = 10.5;

// The size is set through setPointSizeF because the QFont constructor takes whole points and would
// lose the half of 10.5.
QFont designFont(double points) {
    QFont font(windowFontFamily());
    font.setPointSizeF(points);
    return font;
}

// The number of caption lines a label's design height holds, one font size per line.
int captionLines(const ControlSpec& spec, const QFont& font) {
    // A point is 20 twips, so 10.5 points make 210. A height of 420 gives two lines, 300 gives
    // 1.43 and so one, and a height under half a line is lifted from zero to one.
    const double emTwips = font.pointSizeF() * 20.0;
    return std::max(1, static_cast<int>(std::lround(spec.height / emTwips)));
}

// Option buttons keep their caption close to the indicator, as the design's narrow buttons need.
class OptionButtonStyle final : public QProxyStyle {
public:
    // Three metrics are replaced here; the rest must reach the base style, or the buttons would
    // lose their normal measures.
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // A small indicator close to the caption, so that "H" and "G" fit the design width.
        if (metric == PM_RadioButtonLabelSpacing)
            return 2;
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight)
            return 12;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Makes the bare control for a spec; buildControls then gives it name, font, colour and place. The
// parent owns the result.
QWidget* createControl(const ControlSpec& spec, QWidget* parent, QStyle* optionStyle) {
    const QString caption = qtText(spec.caption);
    switch (spec.kind) {
    case ControlKind::Frame:
        return new DesignFrame(caption, parent);
    case ControlKind::Label:
        return new CaptionLabel(caption, parent);
    case ControlKind::TextBox:
        return new FieldBox(parent);
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        // The typed text is the field's text: no completion, and nothing is added to the list.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    case ControlKind::OptionButton: {
        auto* button = new QRadioButton(caption, parent);
        // setStyle does not take ownership. The buttons share one style object, which
        // buildControls hands to the window at its end.
        button->setStyle(optionStyle);
        return button;
    }
    case ControlKind::CommandButton:
        return new QPushButton(caption, parent);
    }
    // Reached only with a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return nullptr;
}

// Finds the two boxes by object name, so it can run only after buildControls has named them. Each
// grade also carries its number as item data.
void fillLists(QWidget& window) {
    auto* grades = window.findChild<QComboBox*>(QStringLiteral("Combo4"));
    for (std::string_view grade : kGradeList)
        grades->addItem(qtText(grade), qtText(grade).toInt());
    auto* wires = window.findChild<QComboBox*>(QStringLiteral("txtd02"));
    for (std::string_view wire : kMeasuringWires)
        wires->addItem(qtText(wire));
    // No item is chosen until the window opens; the opening sets the texts.
    for (QComboBox* combo : {grades, wires}) {
        combo->setMaxVisibleItems(combo == wires ? 20 : 5);
        // The first item added to an empty box becomes current by itself, which would put its text
        // into the field; -1 undoes that.
        combo->setCurrentIndex(-1);
    }
}

} // namespace

// The steps build on each other: the sheet works on finished controls, the marking needs the
// sheet, connectCommands needs m_actions, and connectInputs needs the sheet's editors. Opening
// comes after the connections, so checking OpH already runs updateMarking and m_marking must exist
// by then.
MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    registerSongStyleFonts();
    setObjectName(qtText(kWindow.name));
    setWindowTitle(qtText(kWindow.caption));
    setWindowIcon(plugGaugeIcon());
    setFixedSize(twipsToPixels(kWindow.clientWidth), twipsToPixels(kWindow.clientHeight));
    // The window's own font is the frames' font, so that no other font is ever loaded. Captions
    // and numbers need no complex text shaping, which is slow in the large CJK fonts; every
    // control inherits that from the window.
    QFont windowFont = designFont(kFramePoints);
    windowFont.setStyleStrategy(QFont::PreferNoShaping);
    windowFont.setHintingPreference(QFont::PreferFullHinting);
    // Set before the controls are built, because buildControls measures label captions with the
    // font each label has at that moment.
    setFont(windowFont);

    buildControls();
    m_sheet = std::make_unique<WidgetSheet>(*this);
    m_marking = std::make_unique<ResultMarking>(*m_sheet);
    m_actions = addWindowActions(*this);
    connectCommands();
    connectInputs();
    orderTabs();
    open();
    updateActions();
    loadSystemFontsAfterFirstPaint(*this);
}

MainWindow::~MainWindow() = default;

// Makes the controls in one pass over the specs, then adds the inspection button and fills the
// lists.
void MainWindow::buildControls() {
    auto* optionStyle = new OptionButtonStyle;
    QHash<QString, QWidget*> containers;
    for (const ControlSpec& spec : windowControls()) {
        // A frame has to come before its contents in windowControls(). An unknown parent name
        // gives null here, and the control would become a window of its own.
        QWidget* parent = spec.parent.empty() ? this : containers.value(qtText(spec.parent));
        QWidget* control = createControl(spec, parent, optionStyle);
        control->setObjectName(qtText(spec.name));
        control->setAccessibleName(
            qtText(spec.accessibleName.empty() ? spec.caption : spec.accessibleName));
        if (!spec.tooltip.empty())
            control->setToolTip(qtText(spec.tooltip));
        // Only family and size are set in this font, so hinting and shaping still come from the
        // window's font.
        if (spec.fontPoints > 0)
            control->setFont(designFont(spec.fontPoints));
        // Changes one role in a copy of the control's palette, leaving its other colours as they
        // are.
        if (spec.textColour) {
            QPalette palette = control->palette();
            palette.setColor(
                QPalette::WindowText,
                QColor(spec.textColour->red, spec.textColour->green, spec.textColour->blue));
            control->setPalette(palette);
        }

        const QRect rect = pixelRect(spec);
        switch (spec.kind) {
        case ControlKind::Frame:
            // Registers the frame under its name, so that later specs can name it as their parent.
            containers.insert(control->objectName(), control);
            control->setGeometry(rect);
            if (spec.name == kSketchFrame) {
                auto* sketch = new GaugeSketch(sketchLines(), control);
                sketch->setObjectName(QStringLiteral("Line5"));
                sketch->setAccessibleName(QStringLiteral("螺纹塞规简图"));
            }
            break;
        case ControlKind::Label: {
            // The cast holds because createControl makes a CaptionLabel for this kind; the two
            // must change together.
            auto* label = static_cast<CaptionLabel*>(control);
            // Read after setFont above, so a size given in the spec counts in the number of lines.
            const int lines = captionLines(spec, label->font());
            // The height of the text in twips, not pixels: two lines at 10.5 points give 420.
            // roomToTheRight works in twips too, and its answer is converted afterwards.
            const int textHeight = static_cast<int>(lines * label->font().pointSizeF() * 20.0);
            label->arrange(rect, lines, twipsToPixels(roomToTheRight(spec, textHeight)));
            break;
        }
        default:
            control->setGeometry(rect);
            break;
        }
    }
    // The way into the inspection window, beside the design's controls.
    auto* inspect = new QPushButton(qtText(kInspectButton.caption),
                                    containers.value(qtText(kInspectButton.parent)));
    // connectCommands finds the button by this name, so the two must agree.
    inspect->setObjectName(qtText(kInspectButton.name));
    inspect->setAccessibleName(qtText(kInspectButton.accessibleName));
    inspect->setToolTip(QStringLiteral("打开螺纹塞规检验窗口 (Ctrl+I)"));
    inspect->setFont(designFont(kInspectButton.fontPoints));
    inspect->setGeometry(pixelRect(kInspectButton));
    fillLists(*this);
    // The window's last child, so that it goes after the buttons that use it.
    optionStyle->setParent(this);
}

// The names are those of the control specs. findChild gives null for a name that no button has,
// and the connection would then not be made, so renaming a control means changing it here too.
void MainWindow::connectCommands() {
    const auto button = [this](const char* name) {
        return findChild<QPushButton*>(QLatin1String(name));
    };
    connect(button("Command1"), &QPushButton::clicked, this, &MainWindow::calculateClicked);
    connect(button("Command5"), &QPushButton::clicked, this, &MainWindow::clearClicked);
    connect(button("Command2"), &QPushButton::clicked, this, &MainWindow::printClicked);
    connect(m_actions.print, &QAction::triggered, this, &MainWindow::printClicked);
    connect(m_actions.copySheet, &QAction::triggered, this, &MainWindow::copySheet);
    connect(m_actions.savePdf, &QAction::triggered, this, &MainWindow::saveAsPdf);
    connect(m_actions.inspect, &QAction::triggered, this, &MainWindow::openInspection);
    connect(button("cmdInspect"), &QPushButton::clicked, this, &MainWindow::openInspection);
}

void MainWindow::connectInputs() {
    for (Field field : {Field::txta, Field::txtb, Field::txtd02, Field::Combo4, Field::m1,
                        Field::tl2, Field::zl2})
        m_sheet->editor(field)->setMaxLength(kInputMaxLength);
    // Return in an input of the calculation is a click of 后计算; m1 has only its helper.
    for (Field field : {Field::txta, Field::txtb, Field::txtd02, Field::Combo4}) {
        // textChanged also reports texts set by the program, not just typing, so filling or
        // clearing a field updates the marking as well.
        QLineEdit* edit = m_sheet->editor(field);
        connect(edit, &QLineEdit::returnPressed, this, &MainWindow::calculateClicked);
        connect(edit, &QLineEdit::textChanged, this, &MainWindow::updateMarking);
    }
    // toggled is sent for switching off as well as on, so one choice can call updateMarking twice.
    // The second call does no harm, as the state is worked out afresh each time.
    for (const char* name : {"OpH", "OpG"})
        connect(findChild<QRadioButton*>(QLatin1String(name)), &QRadioButton::toggled, this,
                &MainWindow::updateMarking);
}

// Links the names in pairs: A, B, C become A to B, then B to C. The pairs must be set in this
// order for the chain to hold.
void MainWindow::orderTabs() {
    QWidget* previous = nullptr;
    for (std::string_view name : kTabOrder) {
        QWidget* next = findChild<QWidget*>(qtText(name));
        if (previous != nullptr)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void MainWindow::open() {
    openSheet(*m_sheet);
    findChild<QRadioButton*>(QStringLiteral("OpH"))->setChecked(true);
    m_sheet->editor(Field::txta)->setFocus();
}

// Runs the calculation on the sheet, and takes over its results only when it ends without a
// message.
void MainWindow::calculateClicked() {
    const CalcOutcome outcome = calculate(*m_sheet);
    // A stopped run leaves the results of the last completed run on the sheet, and with them
    // their warning.
    if (outcome.message) {
        showMessage(qtText(messageText(*outcome.message)));
        return;
    }
    // Taken after calculate has returned, so that inputs and results in the snapshot belong
    // together.
    m_lastRun = snapshotOf(*m_sheet);
    // The inputs now equal the snapshot's, so this takes away a stale mark left from earlier
    // typing.
    updateMarking();
    updateActions();
    showWireWarning(outcome.warning ? std::optional<QString>(qtText(warningText(*outcome.warning)))
                                    : std::nullopt);
}

void MainWindow::clearClicked() {
    clearSheet(*m_sheet);
    // While clearSheet runs, the old run is still held, and a changed input can mark the sheet
    // stale. The updateMarking below, with no run left, takes that mark away.
    m_lastRun.reset();
    showWireWarning(std::nullopt);
    updateMarking();
    updateActions();
}

void MainWindow::showWireWarning(const std::optional<QString>& warning) {
    m_marking->setWireWarning(warning);
}

// Results are stale when a run exists and its inputs differ from the present ones. After a run
// with 10, typing 12 marks them, and going back to 10 removes the mark without a new calculation.
void MainWindow::updateMarking() {
    m_marking->setStale(m_lastRun && m_lastRun->inputs != inputsOf(*m_sheet));
    // Comes after setStale, because updateInspection passes on the state just set.
    updateInspection();
}

// The inspection window is made at the first opening and reused from then on; this window owns it.
void MainWindow::openInspection() {
    if (m_inspection == nullptr) {
        m_inspection = new InspectionWindow(this);
        // Earlier updates passed the window by while it did not exist, so it gets the current run
        // now.
        updateInspection();
    }
    m_inspection->show();
    m_inspection->raise();
    m_inspection->activateWindow();
}

void MainWindow::updateInspection() {
    if (m_inspection != nullptr)
        m_inspection->follow(m_lastRun, m_marking->isStale());
}

// Only copying depends on a completed run. Printing and saving stay available, since pageFooter
// can do without one.
void MainWindow::updateActions() {
    m_actions.copySheet->setEnabled(m_lastRun.has_value());
    m_actions.copySheet->setStatusTip(m_lastRun
                                          ? QStringLiteral("复制最近一次完成的计算结果")
                                          : QStringLiteral("尚无完成的计算，没有可复制的结果"));
}

// The footer points into m_lastRun without owning it, so it must be used before the run is
// replaced or reset.
PageFooter MainWindow::pageFooter() const {
    return {m_lastRun ? &m_lastRun->inputs : nullptr, m_marking->isStale()};
}

void MainWindow::copySheet() {
    if (!m_lastRun)
        return;
    // Copies the snapshot, not the fields as they stand. The clipboard takes ownership of the
    // data, hence release().
    QGuiApplication::clipboard()->setMimeData(sheetMimeData(*m_lastRun).release());
}

void MainWindow::saveAsPdf() {
    // One footer serves both the suggested name and the page, so the two describe the same run.
    const PageFooter footer = pageFooter();
    const QString path = m_chooseSaveFile(this, suggestedPdfPath(footer, *this));
    // An empty path means the user cancelled, which needs no message.
    if (path.isEmpty())
        return;
    if (!savePdf(*this, footer, path))
        showMessage(kSaveFailedMessage);
}

// Success is silent; the two failures each have their own message.
void MainWindow::printClicked() {
    switch (printWindow(*this, pageFooter())) {
    case PrintOutcome::Printed:
        break;
    case PrintOutcome::NoPrinter:
        showMessage(kNoPrinterMessage);
        break;
    case PrintOutcome::Failed:
        showMessage(kPrintFailedMessage);
        break;
    }
}

// Blocks until the box is closed. The button is added with its own caption because a standard
// button would take its text from Qt's translation.
void MainWindow::showMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), text, QMessageBox::NoButton, this);
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace threadcalc
