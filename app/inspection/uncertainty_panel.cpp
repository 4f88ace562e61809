/*
 * Builds a foldable panel with two tabs: the setup inputs, and a read-only table of each gauge's
 * evaluation. One static table drives the inputs: it decides whether each is a text box or a list
 * of choices and where it stands in the grid. The widgets made from it are kept in one list, which
 * reading, restoring and sizing all walk through. Inputs are restored with their signals blocked,
 * at the end of construction, so an owner hears only of later changes. The judgement comes back
 * from outside and fills the table; nothing is calculated here.
 */
#include "app/inspection/uncertainty_panel.h"
#include "app/common/qt_text.h"
#include "app/common/settings.h"
#include "app/common/window_captions.h"
#include "calc/measurement_setup.h"
#include "calc/uncertainty_messages.h"
#include "report/uncertainty_text.h"

#include "app/common/fonts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <initializer_list>

namespace threadcalc::gui {

namespace {

// The key holds the input's name and not its position, so the order of the inputs can change
// without mixing up remembered values.
QString settingsKey(SetupInput input) {
    return QStringLiteral("inspection/uncertainty/") + qtText(setupInputName(input));
}

// A choice as the list shows it, and the name the core reads; the first of each list, with no
// name, leaves the input out and so takes the core's default.
struct Choice {
    std::string_view caption;
    std::string_view name;
};

// The panel's inputs in the order of SetupInput, four to a row; a list of choices where an input
// has them.
struct PanelInput {
    SetupInput input;
    std::initializer_list<Choice> choices;
};

// An entry without choices becomes a text box, one with choices a drop-down list. The position in
// this table sets the place in the grid. In each list the empty name has to stay first, because
// restore() falls back to index 0.
const std::array<PanelInput, kSetupInputCount> kPanelInputs = {{
    {SetupInput::Decision,
     {{caption::kDecisionByUncertainty, ""},
      {caption::kSimpleDecision, decisionName(Decision::Simple)},
      {caption::kGuardedDecision, decisionName(Decision::Guarded)},
      {caption::kNonBinaryDecision, decisionName(Decision::NonBinary)}}},
    {SetupInput::WireDiameter, {}},
    {SetupInput::WireU, {}},
    {SetupInput::WireConvention,
     {{caption::kFunctionalWire, ""},
      {caption::kZeroForceWire, conventionName(WireConvention::ZeroForce)}}},
    {SetupInput::Force, {}},
    {SetupInput::WireMaterial,
     {{caption::kSteel, ""}, {caption::kCarbide, constantsOf(Material::Carbide).name}}},
    {SetupInput::GaugeMaterial,
     {{caption::kSteel, ""}, {caption::kCarbide, constantsOf(Material::Carbide).name}}},
    {SetupInput::InstrumentU, {}},
    {SetupInput::InstrumentK, {}},
    {SetupInput::Resolution, {}},
    {SetupInput::Repeatability, {}},
    {SetupInput::PitchU, {}},
    {SetupInput::HalfAngleU, {}},
    {SetupInput::Temperature, {}},
    {SetupInput::TemperatureU, {}},
}};
// Counts inputs, not grid columns: each input takes two columns, one for its label and one for its
// widget, so a row spans eight.
constexpr int kInputsPerRow = 4;

} // namespace

UncertaintyPanel::UncertaintyPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uncertaintyPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_toggle = new QToolButton;
    m_toggle->setObjectName(qtText(caption::kUncertaintyPanel));
    m_toggle->setAccessibleName(qtText(caption::kUncertaintyPanel));
    m_toggle->setText(qtText(caption::kUncertaintyPanel));
    m_toggle->setCheckable(true);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setArrowType(Qt::RightArrow);
    m_toggle->setAutoRaise(true);
    layout->addWidget(m_toggle);

    auto* tabs = new QTabWidget;
    m_body = tabs;
    auto* inputs = new QWidget;
    auto* grid = new QGridLayout(inputs);
    for (std::size_t i = 0; i < kPanelInputs.size(); ++i) {
        const PanelInput& row = kPanelInputs[i];
        const QString name = qtText(setupInputCaption(row.input));
        Input input{row.input};
        QWidget* widget = nullptr;
        // Exactly one of `box` and `choices` is set for each input; the other stays null, and the
        // remaining methods use that to tell the two kinds apart.
        if (row.choices.size() == 0) {
            input.box = new QLineEdit;
            input.box->setMaxLength(100);
            input.box->setFont(typedTextFont(QFont()));
            connect(input.box, &QLineEdit::textChanged, this, &UncertaintyPanel::changed);
            widget = input.box;
        } else {
            input.choices = new QComboBox;
            // The entries go in before the signal is connected. The first one added moves the
            // current index from -1 to 0, which would otherwise store the default over the
            // remembered choice before restore() could read it.
            for (const Choice& choice : row.choices)
                input.choices->addItem(qtText(choice.caption), qtText(choice.name));
            // Captures `input` by value: the local ends with this pass of the loop, and pointers
            // into m_inputs could dangle when the vector grows.
            connect(input.choices, &QComboBox::currentIndexChanged, this, [this, input] {
                rememberChoice(input);
                emit changed();
            });
            widget = input.choices;
        }
        widget->setObjectName(name);
        widget->setAccessibleName(name);
        const int at = static_cast<int>(i);
        // Input 6, for example, lands in row 6 / 4 = 1 with its label in column 2 * (6 % 4) = 4
        // and its widget in column 5.
        grid->addWidget(new QLabel(name), at / kInputsPerRow, 2 * (at % kInputsPerRow));
        grid->addWidget(widget, at / kInputsPerRow, 2 * (at % kInputsPerRow) + 1);
        m_inputs.push_back(input);
    }
    // The odd columns hold the widgets; they share any spare width while the labels keep their
    // own.
    for (int column = 1; column < 2 * kInputsPerRow; column += 2)
        grid->setColumnStretch(column, 1);
    auto* hint = new QLabel(qtText(caption::kBudgetHint));
    // Puts the hint into the free cells after the last input. With 15 inputs the row is (15 + 3) /
    // 4 - 1 = 3 and the column 2 * (15 % 4) = 6, right after input 14 in columns 4 and 5. This
    // relies on a last row that is not full: with 16 inputs the column would be 0, on top of input
    // 12.
    grid->addWidget(hint, (kSetupInputCount + kInputsPerRow - 1) / kInputsPerRow - 1,
                    2 * (kSetupInputCount % kInputsPerRow), 1, 2);
    tabs->addTab(inputs, qtText(caption::kSetupInputsTab));

    m_budget = new QTableWidget(0, 5);
    m_budget->setObjectName(qtText(caption::kBudgetTable));
    m_budget->setAccessibleName(qtText(caption::kBudgetTable));
    m_budget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_budget->verticalHeader()->hide();
    m_budget->setHorizontalHeaderLabels(
        {qtText(caption::kUncertaintyEvaluation), qtText(caption::kGoGauge),
         qtText(caption::kBudgetDof), qtText(caption::kNotGoGauge), qtText(caption::kBudgetDof)});
    m_budget->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_budget->horizontalHeader()->setStretchLastSection(true);
    tabs->addTab(m_budget, qtText(caption::kBudgetTable));
    layout->addWidget(tabs);
    fitToFont();

    // The texts of the last session, before any change is remembered or told.
    for (const Input& input : m_inputs)
        restore(input);
    connect(m_toggle, &QToolButton::toggled, this, &UncertaintyPanel::setExpanded);
    // Starts folded. The body's height was fixed by fitToFont() above, so unfolding later needs no
    // new measuring.
    setExpanded(false);
}

SetupEntry UncertaintyPanel::entry() const {
    SetupEntry entry;
    // Each text goes into the slot of its SetupInput, so the result does not depend on the order
    // of m_inputs. A list gives the name kept as its data, not the caption shown; its default
    // gives an empty text, which stands for an input left out.
    for (const Input& input : m_inputs) {
        entry[static_cast<std::size_t>(input.input)] =
            (input.box ? input.box->text() : input.choices->currentData().toString()).toStdString();
    }
    return entry;
}

void UncertaintyPanel::rememberChoice(const Input& input) const {
    const QString text = input.choices->currentData().toString();
    // The default is written as an invalid QVariant instead of an empty text; restore() reads
    // either one back as an empty name, which leads to the first entry.
    writeSetting(settingsKey(input.input), text.isEmpty() ? QVariant() : QVariant(text));
}

void UncertaintyPanel::restore(const Input& input) {
    // Silences the widget until this method returns, so putting back an old value neither emits
    // changed() nor writes the setting again. The cast gives both branches of the conditional one
    // pointer type.
    const QSignalBlocker quiet(input.box ? static_cast<QWidget*>(input.box) : input.choices);
    // A typed input is remembered as the record's typed fields are.
    if (input.box) {
        rememberTyped(*input.box, settingsKey(input.input));
        return;
    }
    const QString text = programSettings().value(settingsKey(input.input)).toString();
    // A name that the list does not hold (a settings file written by hand) leaves the default.
    const int index = input.choices->findData(text);
    input.choices->setCurrentIndex(index < 0 ? 0 : index);
}

void UncertaintyPanel::fitToFont() {
    // The boxes take five em, and the folded part the height of its tallest tab: the same in
    // every zoom.
    const int boxWidth = static_cast<int>(std::ceil(5 * emPixels(*this)));
    for (const Input& input : m_inputs) {
        if (input.box)
            input.box->setMinimumWidth(boxWidth);
    }
    // Releases the height fixed by an earlier call before the new one is taken from the size hint.
    // setFixedHeight() sets both limits, so the body neither grows nor shrinks with the window.
    m_body->setMinimumHeight(0);
    m_body->setMaximumHeight(QWIDGETSIZE_MAX);
    m_body->setFixedHeight(m_body->sizeHint().height());
}

bool UncertaintyPanel::isExpanded() const {
    return m_toggle->isChecked();
}

void UncertaintyPanel::setExpanded(bool expanded) {
    // Serves both a click and a call from code. Without the blocker, setChecked() would emit
    // toggled() and enter this method a second time.
    const QSignalBlocker quiet(m_toggle);
    m_toggle->setChecked(expanded);
    m_toggle->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_body->setVisible(expanded);
}

void UncertaintyPanel::showJudgement(const RunJudgement& judgement) {
    // The rows of each gauge's evaluation side by side; both list the same lines where both were
    // evaluated, and a gauge without an evaluation leaves its columns empty.
    std::vector<threadreport::EvaluationRow> go;
    std::vector<threadreport::EvaluationRow> notGo;
    if (judgement.go.inspection)
        go = threadreport::evaluationRows(*judgement.go.inspection);
    if (judgement.notGo.inspection)
        notGo = threadreport::evaluationRows(*judgement.notGo.inspection);
    std::vector<QString> captions;
    // Collects the captions in the order they first appear, those of the Go gauge first. If Go has
    // lines A, B and C and the other gauge A, C and D, the table gets the rows A, B, C and D, with
    // the Go columns of D left empty.
    for (const auto* rows : {&go, &notGo}) {
        for (const threadreport::EvaluationRow& row : *rows) {
            const QString text = qtText(row.caption);
            if (std::find(captions.begin(), captions.end(), text) == captions.end())
                captions.push_back(text);
        }
    }
    m_budget->setRowCount(static_cast<int>(captions.size()));
    // The table owns the items it is given and deletes the one it replaces, so showing a new
    // judgement leaves no old items behind.
    const auto cell = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        if (column > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_budget->setItem(row, column, item);
    };
    for (std::size_t r = 0; r < captions.size(); ++r) {
        const int row = static_cast<int>(r);
        cell(row, 0, captions[r]);
        // Every cell gets an item, even an empty one: the fill step below uses item() without a
        // null test, and this also wipes what an earlier judgement left.
        for (int column = 1; column < 5; ++column)
            cell(row, column, QString());
    }
    // The caption is the key to the row, and the search cannot fail because the captions were
    // gathered from these same rows. Within one evaluation captions need to be distinct, as a
    // repeated one would overwrite the earlier value. The value goes into `column` and the note
    // into the next, hence 1 and 3 below.
    const auto fill = [&](const std::vector<threadreport::EvaluationRow>& rows, int column) {
        for (const threadreport::EvaluationRow& row : rows) {
            const auto at = std::find(captions.begin(), captions.end(), qtText(row.caption));
            const int r = static_cast<int>(at - captions.begin());
            m_budget->item(r, column)->setText(qtText(row.value));
            m_budget->item(r, column + 1)->setText(qtText(row.note));
        }
    };
    fill(go, 1);
    fill(notGo, 3);
}

} // namespace threadcalc::gui
