#include "app/sheet/main_window.h"

#include "app/common/fonts.h"
#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "app/common/window_icon.h"
#include "app/inspection/inspection_window.h"
#include "app/print/printing.h"
#include "app/register/register_answers.h"
#include "app/register/register_call.h"
#include "app/register/register_window.h"
#include "app/sheet/gauge_sketch.h"
#include "app/sheet/sheet_clipboard.h"
#include "app/sheet/window_layout.h"
#include "app/widgets/caption_label.h"
#include "app/widgets/design_frame.h"
#include "app/widgets/field_box.h"
#include "app/widgets/zoom_area.h"
#include "calc/calculate.h"
#include "calc/field_rules.h"
#include "report/captions.h"
#include "report/sheet_text.h"
#include "tables/grade.h"
#include "tables/measuring_wires.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace threadcalc::gui {

namespace {

QRect pixelRect(const ControlSpec& spec, double zoom) {
    return {scaledPixels(spec.left, zoom), scaledPixels(spec.top, zoom),
            scaledPixels(spec.width, zoom), scaledPixels(spec.height, zoom)};
}

QFont designFont(double points) {
    QFont font(windowFontFamily());
    font.setPointSizeF(points);
    return font;
}

// The number of caption lines a label's design height holds, one font size per line.
int captionLines(const ControlSpec& spec, double points) {
    const double emTwips = points * 20.0;
    return std::max(1, static_cast<int>(std::lround(spec.height / emTwips)));
}

} // namespace

// Option buttons keep their caption close to the indicator, as the design's narrow buttons need.
class OptionButtonStyle final : public QProxyStyle {
    Q_OBJECT

public:
    void setZoom(double zoom) { m_zoom = zoom; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // A small indicator close to the caption, so that "H" and "G" fit the design width.
        if (metric == PM_RadioButtonLabelSpacing)
            return static_cast<int>(std::lround(2 * m_zoom));
        if (metric == PM_ExclusiveIndicatorWidth || metric == PM_ExclusiveIndicatorHeight)
            return static_cast<int>(std::lround(12 * m_zoom));
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    double m_zoom = 1;
};

namespace {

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
        // Its editor condenses a text wider than the room as the text boxes do: at a small zoom
        // the list's button keeps its width and leaves the text less room. The text stays at the
        // left, where an editable list shows it.
        auto* editor = new FieldBox(combo);
        editor->setAlignment(combo->lineEdit()->alignment());
        combo->setLineEdit(editor);
        // The typed text is the field's text: no completion, and nothing is added to the list.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    case ControlKind::OptionButton: {
        auto* button = new QRadioButton(caption, parent);
        button->setStyle(optionStyle);
        return button;
    }
    case ControlKind::CommandButton:
        return new QPushButton(caption, parent);
    }
    return nullptr;
}

void fillLists(QWidget& window) {
    auto* grades = window.findChild<QComboBox*>(QStringLiteral("Combo4"));
    for (std::string_view grade : kGradeTexts)
        grades->addItem(qtText(grade), qtText(grade).toInt());
    auto* wires = window.findChild<QComboBox*>(QStringLiteral("txtd02"));
    for (std::string_view wire : kMeasuringWires)
        wires->addItem(qtText(wire));
    // No item is chosen until the window opens; the opening sets the texts.
    for (QComboBox* combo : {grades, wires}) {
        combo->setMaxVisibleItems(combo == wires ? 20 : 5);
        combo->setCurrentIndex(-1);
    }
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    registerSongStyleFonts();
    setObjectName(qtText(kWindow.name));
    setWindowTitle(qtText(kWindow.caption));
    setWindowIcon(plugGaugeIcon());

    setFont(windowFontAt(ZoomArea::rememberedZoom()));
    m_zoomArea = new ZoomArea(
        {twipsToPixels(kWindow.clientWidth), twipsToPixels(kWindow.clientHeight)}, *this);
    m_page = m_zoomArea->page();
    m_page->setObjectName(QStringLiteral("clientArea"));
    buildControls();
    m_zoomArea->layOut([this](double zoom) { return layoutControls(zoom); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_zoomArea);
    // The page's size at the remembered zoom until the window knows its screen: the zoom area
    // fits the window to it as it opens.
    setFixedSize(m_page->size());

    m_sheet = std::make_unique<WidgetSheet>(*this);
    m_marking = std::make_unique<ResultMarking>(*m_sheet);
    m_actions = addWindowActions(*this);
    m_zoomArea->addZoomActions();
    connectCommands();
    connectInputs();
    orderTabs();
    open();
    updateActions();
    // The page paints itself first; the window, under its scroll area, paints nothing itself.
    loadSystemFontsAfterFirstPaint(*m_page);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    m_optionStyle = new OptionButtonStyle;
    QHash<QString, QWidget*> containers;
    for (const ControlSpec& spec : windowControls()) {
        QWidget* parent = spec.parent.empty() ? m_page : containers.value(qtText(spec.parent));
        QWidget* control = createControl(spec, parent, m_optionStyle);
        control->setObjectName(qtText(spec.name));
        control->setAccessibleName(
            qtText(spec.accessibleName.empty() ? spec.caption : spec.accessibleName));
        if (!spec.tooltip.empty())
            control->setToolTip(qtText(spec.tooltip));
        if (spec.textColour) {
            QPalette palette = control->palette();
            palette.setColor(
                QPalette::WindowText,
                QColor(spec.textColour->red, spec.textColour->green, spec.textColour->blue));
            control->setPalette(palette);
        }
        if (spec.kind == ControlKind::Frame) {
            containers.insert(control->objectName(), control);
            if (spec.name == kSketchFrame) {
                m_sketch = new GaugeSketch(sketchLines(), control);
                m_sketch->setObjectName(QStringLiteral("Line5"));
                m_sketch->setAccessibleName(qtText(caption::kSketch));
            }
        }
        m_controls.push_back(control);
    }
    // The way into the inspection window, beside the design's controls.
    m_inspectButton = new QPushButton(qtText(kInspectButton.caption),
                                      containers.value(qtText(kInspectButton.parent)));
    m_inspectButton->setObjectName(qtText(kInspectButton.name));
    m_inspectButton->setAccessibleName(qtText(kInspectButton.accessibleName));
    m_inspectButton->setToolTip(qtText(caption::kInspectTip));
    fillLists(*m_page);
    // The window's last child, so that it goes after the buttons that use it.
    m_optionStyle->setParent(this);
}

QSize MainWindow::layoutControls(double zoom) {
    const QFont windowFont = windowFontAt(zoom);
    // Set before the controls exist at the opening zoom, which spares them a change of font each.
    if (font() != windowFont)
        setFont(windowFont);
    m_optionStyle->setZoom(zoom);

    const auto controls = windowControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlSpec& spec = controls[i];
        QWidget* control = m_controls[i];
        if (spec.fontPoints > 0)
            control->setFont(designFont(spec.fontPoints * zoom));
        else if (spec.kind == ControlKind::TextBox &&
                 (zoom != 1 || control->testAttribute(Qt::WA_SetFont)))
            // A box condenses its font for long texts (FieldBox), which makes the font its own
            // and deaf to the window's; until then it takes the window's.
            control->setFont(windowFont);
        const QRect rect = pixelRect(spec, zoom);
        switch (spec.kind) {
        case ControlKind::Frame:
            control->setGeometry(rect);
            static_cast<DesignFrame*>(control)->setZoom(zoom);
            break;
        case ControlKind::Label: {
            // The lines and the room of a caption follow from the design's sizes, so that every
            // zoom splits and condenses it alike.
            auto* label = static_cast<CaptionLabel*>(control);
            const double designPoints = spec.fontPoints > 0 ? spec.fontPoints : kFramePoints;
            const int lines = captionLines(spec, designPoints);
            const int textHeight = static_cast<int>(lines * designPoints * 20.0);
            label->arrange(rect, lines, scaledPixels(roomToTheRight(spec, textHeight), zoom));
            break;
        }
        default:
            control->setGeometry(rect);
            break;
        }
        control->update();
    }
    m_inspectButton->setFont(designFont(kInspectButton.fontPoints * zoom));
    m_inspectButton->setGeometry(pixelRect(kInspectButton, zoom));
    m_sketch->setZoom(zoom);
    return {scaledPixels(kWindow.clientWidth, zoom), scaledPixels(kWindow.clientHeight, zoom)};
}

QFont MainWindow::windowFontAt(double zoom) {
    // The window's own font is the frames' font, so that no other font is ever loaded. Captions
    // and numbers need no complex text shaping, which is slow in the large CJK fonts; every
    // control inherits that from the window.
    QFont windowFont = designFont(kFramePoints * zoom);
    windowFont.setStyleStrategy(QFont::PreferNoShaping);
    windowFont.setHintingPreference(QFont::PreferFullHinting);
    return windowFont;
}

double MainWindow::zoom() const {
    return m_zoomArea->zoom();
}

void MainWindow::setZoom(double zoom) {
    m_zoomArea->setZoom(zoom);
}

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
    connect(m_inspectButton, &QPushButton::clicked, this, &MainWindow::openInspection);
    connect(m_actions.openRegister, &QAction::triggered, this, &MainWindow::openRegister);
}

void MainWindow::connectInputs() {
    for (Field field : {Field::txta, Field::txtb, Field::txtd02, Field::Combo4, Field::m1,
                        Field::tl2, Field::zl2})
        m_sheet->editor(field)->setMaxLength(kInputMaxLength);
    // Return in an input of the calculation is a click of 后计算; m1 has only its helper.
    for (Field field : {Field::txta, Field::txtb, Field::txtd02, Field::Combo4}) {
        QLineEdit* edit = m_sheet->editor(field);
        connect(edit, &QLineEdit::returnPressed, this, &MainWindow::calculateClicked);
        connect(edit, &QLineEdit::textChanged, this, &MainWindow::updateMarking);
    }
    for (const char* name : {"OpH", "OpG"})
        connect(findChild<QRadioButton*>(QLatin1String(name)), &QRadioButton::toggled, this,
                &MainWindow::updateMarking);
    // Return on a focused button clicks it, and on H or G calculates, as in the inputs.
    for (const char* name : {"Command5", "Command1", "Command2", "OpH", "OpG"})
        findChild<QAbstractButton*>(QLatin1String(name))->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (qobject_cast<QRadioButton*>(watched) != nullptr)
                calculateClicked();
            else if (auto* button = qobject_cast<QAbstractButton*>(watched))
                button->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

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

void MainWindow::calculateClicked() {
    const CalcOutcome outcome = calculate(*m_sheet);
    // A stopped run leaves the results of the last completed run on the sheet, and with them
    // their warnings.
    if (outcome.message) {
        showMessage(qtText(messageText(*outcome.message)));
        return;
    }
    m_lastRun = snapshotOf(*m_sheet);
    setWindowTitle(titleOf(&m_lastRun->inputs));
    updateMarking();
    updateActions();
    showWarnings(outcome.warnings);
}

void MainWindow::clearClicked() {
    clearSheet(*m_sheet);
    m_lastRun.reset();
    setWindowTitle(titleOf(nullptr));
    showWarnings({});
    updateMarking();
    updateActions();
}

QString MainWindow::titleOf(const ThreadInputs* run) {
    QString title = qtText(caption::kTitle);
    if (run == nullptr)
        return title;
    // The thread of the shown results and whether ISO 261 lists it, in the title, where it moves
    // no control: "— M10×1.5 粗牙". The window manager draws the title, not the window's font.
    const std::string_view kind =
        threadreport::standardCaption(threadreport::standardOf(run->diameter, run->pitch));
    return qtText(caption::kTitleOfRun)
        .arg(title, qtText(designationOf(*run, kTitleDesignation)),
             qtText(kind.empty() ? caption::kNotStandardShort : kind));
}

void MainWindow::showWireWarning(const std::optional<QString>& warning) {
    m_marking->setWireWarning(warning);
}

void MainWindow::showWarnings(const std::vector<Warning>& warnings) {
    const auto textOf = [&warnings](Warning warning) -> std::optional<QString> {
        if (std::ranges::find(warnings, warning) == warnings.end())
            return std::nullopt;
        return qtText(warningText(warning));
    };
    m_marking->setWireWarning(textOf(Warning::WireOutOfRange));
    m_marking->setGaugeToleranceWarning(textOf(Warning::NoGaugeTolerances));
}

void MainWindow::updateMarking() {
    m_marking->setStale(m_lastRun && m_lastRun->inputs != inputsOf(*m_sheet));
    updateInspection();
}

void MainWindow::openInspection() {
    if (m_inspection == nullptr) {
        m_inspection = new InspectionWindow(this);
        m_inspection->setRegisterWindowOpener([this] { return openRegister(); });
        updateInspection();
    }
    m_inspection->show();
    m_inspection->raise();
    m_inspection->activateWindow();
}

RegisterWindow* MainWindow::openRegister() {
    RegisterWindow* window = openRegisterWindow(*this);
    connect(window, &RegisterWindow::inspectRequested, this, &MainWindow::inspectGauge,
            Qt::UniqueConnection);
    return window;
}

void MainWindow::inspectGauge(const QString& gaugeId) {
    if (m_gaugeLookup == nullptr)
        m_gaugeLookup = new RegisterCall(this);
    m_gaugeLookup->start(
        {}, {QStringLiteral("history"), QStringLiteral("--id=") + gaugeId},
        [this](const RegisterReply& reply) {
            if (reply.status == RegisterReply::Status::Cancelled)
                return;
            if (reply.status != RegisterReply::Status::Answered) {
                showMessage(reply.message);
                return;
            }
            const GaugeRow gauge = gaugeRowOf(reply.answer.object());
            const std::optional<std::string> before =
                m_lastRun ? std::optional(designationOf(m_lastRun->inputs)) : std::nullopt;
            m_sheet->setText(Field::txta, gauge.thread.diameter);
            m_sheet->setText(Field::txtb, gauge.thread.pitch);
            m_sheet->setText(Field::Combo4, gauge.thread.grade);
            const bool positionG = gauge.thread.position == positionText(Position::G);
            findChild<QRadioButton*>(positionG ? QStringLiteral("OpG") : QStringLiteral("OpH"))
                ->setChecked(true);
            m_sheet->setText(Field::txtd02, gauge.wire.toStdString());
            calculateClicked();
            openInspection();
            m_inspection->setGaugeNumber(gauge.kind, gauge.id);
            // A number in the other box belongs to a gauge of the thread before.
            if (m_lastRun && before != designationOf(m_lastRun->inputs))
                m_inspection->setGaugeNumber(gauge.kind == Gauge::Go ? Gauge::NotGo : Gauge::Go,
                                             {});
        });
}

bool MainWindow::isLookingUpGauge() const {
    return m_gaugeLookup != nullptr && m_gaugeLookup->isRunning();
}

void MainWindow::updateInspection() {
    if (m_inspection != nullptr)
        m_inspection->follow(m_lastRun, m_marking->isStale());
}

void MainWindow::updateActions() {
    m_actions.copySheet->setEnabled(m_lastRun.has_value());
    m_actions.copySheet->setStatusTip(m_lastRun ? qtText(caption::kCopyTip)
                                                : qtText(caption::kNothingToCopyTip));
}

PageFooter MainWindow::pageFooter() const {
    return {m_lastRun ? &m_lastRun->inputs : nullptr, m_marking->isStale(),
            m_lastRun && m_lastRun->outcome.warns(Warning::WireOutOfRange)};
}

void MainWindow::copySheet() {
    if (!m_lastRun)
        return;
    QGuiApplication::clipboard()->setMimeData(sheetMimeData(*m_lastRun).release());
}

void MainWindow::saveAsPdf() {
    const PageFooter footer = pageFooter();
    const QString folder = m_saveFolder.isEmpty() ? defaultSaveFolder() : m_saveFolder;
    const QString path =
        m_chooseSaveFile(this, suggestedPdfPath(footer, qtText(kWindow.caption), folder));
    if (path.isEmpty())
        return;
    // The dialog opens in this folder the next time, whether or not the file could be written.
    m_saveFolder = QFileInfo(path).absolutePath();
    if (const std::optional<QString> failure = savePdf(*m_page, footer, path))
        showMessage(*failure);
}

void MainWindow::printClicked() {
    // The page as it stands when the print server has answered.
    printAfterServerCheck(
        *this, m_serverCheck,
        [this] { return printWindow(*m_page, pageFooter(), qtText(kWindow.caption)); },
        [this](const QString& text) { showMessage(text); });
}

void MainWindow::showMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, qtText(kWindow.caption), text, QMessageBox::NoButton,
                    this);
    box.addButton(qtText(caption::kOk), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace threadcalc::gui

#include "main_window.moc"
