/*
 * Keeps two lists of gauge numbers, one for each kind, and offers each through a completer that
 * lives as long as this object. A refresh starts one call of the register and returns at once; the
 * reply replaces the texts inside the existing models, so a completer fetched earlier shows the
 * new numbers without being set again. The read() signal follows when both lists are in place.
 */
#include "app/register/gauge_numbers.h"

#include "app/common/qt_text.h"
#include "app/register/register_answers.h"
#include "app/register/register_call.h"

#include <QCompleter>
#include <QStringListModel>

namespace threadcalc::gui {

namespace {

QCompleter* completerOf(QStringListModel* model, QObject* parent) {
    auto* completer = new QCompleter(model, parent);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    return completer;
}

} // namespace

// The completers are built from the models, which works because the header declares the models
// first: members are initialised in the order of declaration.
GaugeNumbers::GaugeNumbers(QObject* parent)
    : QObject(parent), m_call(new RegisterCall(this)), m_go(new QStringListModel(this)),
      m_notGo(new QStringListModel(this)), m_goCompleter(completerOf(m_go, this)),
      m_notGoCompleter(completerOf(m_notGo, this)) {}

// Any kind other than GO gets the NOT GO list, here and in numbers().
QCompleter* GaugeNumbers::completer(Gauge kind) const {
    return kind == Gauge::Go ? m_goCompleter : m_notGoCompleter;
}

QStringList GaugeNumbers::numbers(Gauge kind) const {
    return (kind == Gauge::Go ? m_go : m_notGo)->stringList();
}

bool GaugeNumbers::isReading() const {
    return m_call->isRunning();
}

void GaugeNumbers::refresh(const std::optional<ThreadInputs>& thread) {
    if (!thread) {
        // The running read is stopped before the lists are emptied, so that its reply cannot fill
        // them again with the old thread's gauges.
        if (m_call->isRunning())
            m_call->cancel();
        m_go->setStringList({});
        m_notGo->setStringList({});
        return;
    }
    // A copy for the callback, which runs after the caller's argument may be gone.
    const ThreadInputs inputs = *thread;
    // The register picks the thread's gauges by their texts; the numbers of a gauge whose
    // texts differ (10.0 for 10) are kept out here as well, as the save compares them.
    m_call->start(
        {}, {QStringLiteral("list"), QStringLiteral("--thread=") + qtText(designationOf(inputs))},
        [this, inputs](const RegisterReply& reply) {
            // Both lists start empty and are set whatever the status, so a failed read removes the
            // previous thread's numbers instead of leaving them on offer.
            QStringList go;
            QStringList notGo;
            if (reply.status == RegisterReply::Status::Answered) {
                for (const GaugeRow& gauge : gaugeRowsOf(reply.answer)) {
                    if (gauge.retired || !sameThread(gauge.thread, inputs))
                        continue;
                    (gauge.kind == Gauge::Go ? go : notGo) << gauge.id;
                }
            }
            m_go->setStringList(go);
            m_notGo->setStringList(notGo);
            emit read();
        });
}

} // namespace threadcalc::gui
