#pragma once

// The inspection window's 不确定度 panel: the decision rule, the wires' certificate and the inputs
// of the uncertainty budget, folded under one button so that the window stays small, and the
// evaluation of each judged gauge: the budget's lines, u_c, ν_eff, k, U, the certified wire, the
// corrections, and E + U and E − U against the limits they were judged against. The inputs are
// remembered in the program's settings between sessions. Reading and checking them is the core's
// (readSetup through judgeRun); the panel only holds their texts.

#include "app/inspection/gauge_judgement.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace threadcalc::gui {

class UncertaintyPanel final : public QWidget {
    Q_OBJECT

public:
    explicit UncertaintyPanel(QWidget* parent = nullptr);

    // The inputs as typed and chosen.
    SetupEntry entry() const;
    // Shows the evaluation of both gauges of the judgement.
    void showJudgement(const RunJudgement& judgement);

    // Sizes what its fonts do not size to the panel's font, after a change of zoom.
    void fitToFont();

    bool isExpanded() const;
    void setExpanded(bool expanded);

signals:
    // An input was typed or chosen; a choice is remembered already, a typed text once the typing
    // pauses.
    void changed();

private:
    // One input: a box to type in, or a list of choices with the core's names as their data.
    struct Input {
        SetupInput input;
        QLineEdit* box = nullptr;
        QComboBox* choices = nullptr;
    };

    // A choice is remembered as it is made; a typed input as rememberTyped remembers it.
    void rememberChoice(const Input& input) const;
    // Shows the input of the last session, and from then on remembers it.
    void restore(const Input& input);

    QToolButton* m_toggle = nullptr;
    QWidget* m_body = nullptr;
    std::vector<Input> m_inputs;
    QTableWidget* m_budget = nullptr;
};

} // namespace threadcalc::gui
