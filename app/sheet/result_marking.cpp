#include "app/sheet/result_marking.h"

#include "app/sheet/widget_sheet.h"

#include <QLineEdit>

namespace threadcalc::gui {

namespace {

// The three-wire values M of both gauges, which a wire outside its useful range makes doubtful.
bool showsWireValue(Field field) {
    return field == Field::m20 || field == Field::m27;
}

// The tolerances and wear offsets of both gauges, which count as 0 for a TD2 beyond the gauge
// tolerance tables.
bool showsGaugeTolerance(Field field) {
    return field == Field::m17 || field == Field::m19 || field == Field::m21 ||
           field == Field::m24 || field == Field::m26 || field == Field::m28;
}

// Red text on the boxes' own background.
const QColor kWarningText(192, 0, 0);

} // namespace

ResultMarking::ResultMarking(const WidgetSheet& sheet) {
    for (std::size_t i = 0; i < kOutputCount; ++i) {
        m_boxes[i] = sheet.editor(kOutputFields[i]);
        m_normal[i] = m_boxes[i]->palette();
    }
}

void ResultMarking::setStale(bool stale) {
    if (stale == m_stale)
        return;
    m_stale = stale;
    apply();
}

void ResultMarking::setWireWarning(const std::optional<QString>& warning) {
    if (warning == m_warning)
        return;
    m_warning = warning;
    apply();
}

void ResultMarking::setGaugeToleranceWarning(const std::optional<QString>& warning) {
    if (warning == m_toleranceWarning)
        return;
    m_toleranceWarning = warning;
    apply();
}

void ResultMarking::apply() {
    for (std::size_t i = 0; i < kOutputCount; ++i) {
        QPalette palette = m_normal[i];
        // The grey is the style's own colour for text that is not in force, the text colour of
        // a disabled box; the box stays enabled, so it can still be read and selected.
        const QColor grey = m_normal[i].color(QPalette::Disabled, QPalette::Text);
        const Field field = kOutputFields[i];
        const bool warned = (m_warning.has_value() && showsWireValue(field)) ||
                            (m_toleranceWarning.has_value() && showsGaugeTolerance(field));
        if (m_stale || warned) {
            const QColor text = m_stale ? grey : kWarningText;
            palette.setColor(QPalette::Active, QPalette::Text, text);
            palette.setColor(QPalette::Inactive, QPalette::Text, text);
        }
        m_boxes[i]->setPalette(palette);
        if (showsWireValue(field))
            m_boxes[i]->setToolTip(m_warning.value_or(QString()));
        if (showsGaugeTolerance(field))
            m_boxes[i]->setToolTip(m_toleranceWarning.value_or(QString()));
    }
}

} // namespace threadcalc::gui
