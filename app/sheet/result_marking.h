#pragma once

// How the 47 output boxes look beyond their texts: grey while the inputs differ from those of the
// run that filled them; m20 and m27 red, with the warning as their tooltip, while the shown sheet
// carries a wire warning; and the gauge tolerance fields (m17, m19, m21, m24, m26, m28) red in the
// same way while it carries the warning that the thread has no gauge tolerances. Only the boxes'
// palettes and those tooltips change; texts, accessible names and change notifications are left
// alone.

#include "calc/fields.h"

#include <QPalette>
#include <QString>

#include <array>
#include <optional>

class QLineEdit;

namespace threadcalc::gui {

class WidgetSheet;

class ResultMarking {
public:
    // Takes the boxes' palettes as they are now as their normal look.
    explicit ResultMarking(const WidgetSheet& sheet);

    void setStale(bool stale);
    bool isStale() const { return m_stale; }

    // A warning text marks the three-wire values; std::nullopt clears the mark.
    void setWireWarning(const std::optional<QString>& warning);
    const std::optional<QString>& wireWarning() const { return m_warning; }

    // A warning text marks the gauge tolerance fields; std::nullopt clears the mark.
    void setGaugeToleranceWarning(const std::optional<QString>& warning);
    const std::optional<QString>& gaugeToleranceWarning() const { return m_toleranceWarning; }

private:
    void apply();

    std::array<QLineEdit*, kOutputCount> m_boxes{};
    std::array<QPalette, kOutputCount> m_normal{};
    bool m_stale = false;
    std::optional<QString> m_warning;
    std::optional<QString> m_toleranceWarning;
};

} // namespace threadcalc::gui
