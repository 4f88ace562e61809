/*
 * Offers the register's wire sets and instruments in two lists, remembers the pick in the settings
 * and flags picks that are overdue. A refresh asks the register for its standards, keeps those not
 * retired and refills both lists; a new wire text refills them from the standards already held. A
 * user's pick goes through one handler, which stores it, updates the flag and then emits the
 * change. While the lists are being refilled a flag mutes that handler, so rebuilding them never
 * overwrites the stored pick. Two free functions merge the chosen standards into a typed setup and
 * word the overdue notices.
 */
#include "app/inspection/reference_standards.h"

#include "app/common/qt_text.h"
#include "app/common/settings.h"
#include "app/common/window_captions.h"
#include "app/register/register_answers.h"
#include "app/register/register_call.h"
#include "number_text/number_text.h"
#include "register/dates.h"

#include <QComboBox>
#include <QLabel>
#include <QSettings>

namespace threadcalc::gui {

using threadregister::StandardKind;
using threadregister::StandardRecord;

namespace {

// The key holds the text of the kind, so the wire set and the instrument are remembered apart; if
// that text changed, earlier picks would no longer be found.
QString settingsKey(StandardKind kind) {
    return QStringLiteral("inspection/standard/") + qtText(threadregister::standardKindText(kind));
}

// What a choice shows beside the number: a wire set's certified diameter, an instrument's U.
QString valueOf(const StandardRecord& standard) {
    if (standard.kind == StandardKind::Wire)
        return qtText(caption::kStandardDiameter).arg(qtText(standard.diameter));
    return standard.u.empty() ? QString() : qtText(caption::kStandardU).arg(qtText(standard.u));
}

} // namespace

SetupEntry setupWithStandards(const SetupEntry& typed, const std::vector<StandardRecord>& standards,
                              const std::string& roomTemperature,
                              std::vector<std::string>* overridden) {
    // On this early return `overridden` is not touched, so a caller that reuses a list must clear
    // it first.
    if (standards.empty())
        return typed;
    std::array<std::optional<std::string>, kSetupInputCount> given{};
    // An empty text means the input was not given, which leaves room for a standard's value. The
    // test is on the raw text: a box holding only a space still counts as given.
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (!typed[i].empty())
            given[i] = typed[i];
    }
    const auto setup = threadregister::setupOfStandards(given, standards, roomTemperature);
    if (overridden != nullptr)
        *overridden = setup.overridden;
    SetupEntry entry;
    for (std::size_t i = 0; i < entry.size(); ++i)
        entry[i] = setup.texts[i].value_or(std::string());
    return entry;
}

QStringList overdueNotices(const std::vector<StandardRecord>& standards, const QString& date) {
    QStringList notices;
    // The text is trimmed before parsing, and a half-typed date simply yields no notices, so this
    // can run at any moment of the typing.
    const auto day = threadregister::parseDate(date.trimmed().toStdString());
    if (!day)
        return notices;
    for (const StandardRecord& standard : standards) {
        if (auto notice = threadregister::overdueNotice(standard, *day))
            notices << qtText(*notice);
    }
    return notices;
}

ReferenceStandards::ReferenceStandards(QObject* parent)
    : QObject(parent), m_call(new RegisterCall(this)) {
    const auto choice = [this](std::string_view name) {
        auto* box = new QComboBox;
        box->setObjectName(qtText(name));
        box->setAccessibleName(qtText(name));
        // Connected before the lists are first filled, so the m_filling test is what keeps clear()
        // and addItem() from being taken for a user's pick. The pick is stored before changed()
        // goes out, so listeners find the settings up to date.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (m_filling)
                return;
            remember();
            showNotice();
            emit changed();
        });
        return box;
    };
    m_wireChoice = choice(caption::kWireStandard);
    m_instrumentChoice = choice(caption::kInstrumentStandard);
    m_notice = new QLabel;
    m_notice->setObjectName(QStringLiteral("standardNotice"));
    m_notice->setWordWrap(true);
    QPalette palette = m_notice->palette();
    palette.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_notice->setPalette(palette);
    m_notice->hide();
    // Comes last because it uses both lists and, through showNotice(), the label. No standards are
    // known yet, so each list holds just its empty choice and is disabled until refresh() brings
    // some.
    fill();
}

void ReferenceStandards::refresh() {
    m_call->start({}, {QStringLiteral("standard"), QStringLiteral("list")},
                  [this](const RegisterReply& reply) {
                      // Cleared whatever the reply says: a failed read empties the lists and does
                      // not leave the standards of an earlier read on offer.
                      m_standards.clear();
                      // No register, or one that cannot be read: no choice, and nothing said.
                      if (reply.status == RegisterReply::Status::Answered) {
                          for (StandardRecord& standard : standardsOf(reply.answer)) {
                              if (!standard.retirement)
                                  m_standards.push_back(std::move(standard));
                          }
                      }
                      fill();
                      emit changed();
                  });
}

bool ReferenceStandards::isReading() const {
    return m_call->isRunning();
}

void ReferenceStandards::setWire(const QString& wire) {
    // Repeating the same text neither rebuilds the lists nor tells listeners of a change.
    if (wire == m_wire)
        return;
    m_wire = wire;
    fill();
    emit changed();
}

// Changes the flags but not the choice, so changed() is not emitted here.
void ReferenceStandards::setDate(const QString& date) {
    m_date = date;
    showNotice();
}

// Fills the choices with the standards in service, the wire sets of the run's wire only, and
// chooses what was chosen last where it is offered.
void ReferenceStandards::fill() {
    // Must stay set until both lists are complete. Clearing a list moves its current index, and
    // without the flag the handler would run remember() halfway through and replace the stored
    // ids.
    m_filling = true;
    const auto wire = textToNumber(trimBlanks(m_wire.toStdString()));
    QSettings store = programSettings();
    for (const StandardKind kind : {StandardKind::Wire, StandardKind::Instrument}) {
        QComboBox* box = kind == StandardKind::Wire ? m_wireChoice : m_instrumentChoice;
        box->clear();
        box->addItem(qtText(caption::kNoStandard), QString());
        for (const StandardRecord& standard : m_standards) {
            if (standard.kind != kind)
                continue;
            // Compares numbers, not texts, so a wire typed as 1.350 finds sets with the nominal
            // 1.35. The test for a missing wire is needed as well: two unreadable numbers compare
            // equal as empty optionals, and an empty wire would then offer sets whose nominal
            // cannot be read.
            if (kind == StandardKind::Wire && (!wire || textToNumber(standard.nominal) != wire))
                continue;
            box->addItem(
                qtText(caption::kStandardChoice).arg(qtText(standard.id), valueOf(standard)),
                qtText(standard.id));
        }
        // Looks up the remembered id, not the entry shown before. findData() gives -1 for an id
        // not on offer, and max() turns that into 0, the empty choice. The list is enabled only if
        // something besides that choice is in it.
        box->setCurrentIndex(std::max(0, box->findData(store.value(settingsKey(kind)).toString())));
        box->setEnabled(box->count() > 1);
    }
    m_filling = false;
    showNotice();
}

// Runs on a change in either list and writes both. Picking the empty choice while standards are on
// offer stores an empty id, so choosing none is remembered too.
void ReferenceStandards::remember() const {
    for (const StandardKind kind : {StandardKind::Wire, StandardKind::Instrument}) {
        const QComboBox* box = kind == StandardKind::Wire ? m_wireChoice : m_instrumentChoice;
        // Only a choice made among offered standards replaces the remembered one: a run of
        // another wire offers no wire set, and keeps the last one for the next run of its wire.
        if (box->count() > 1)
            writeSetting(settingsKey(kind), box->currentData().toString());
    }
}

void ReferenceStandards::showNotice() {
    const QStringList notices = overdueNotices(chosen(), m_date);
    m_notice->setText(notices.join(u'\n'));
    m_notice->setVisible(!notices.isEmpty());
}

// Returns copies, which stay valid when a later refresh replaces m_standards. The order of the
// boxes in the loop puts the wire set before the instrument.
std::vector<StandardRecord> ReferenceStandards::chosen() const {
    std::vector<StandardRecord> chosen;
    for (const QComboBox* box : {m_wireChoice, m_instrumentChoice}) {
        const QString id = box->currentData().toString();
        for (const StandardRecord& standard : m_standards) {
            if (!id.isEmpty() && qtText(standard.id) == id)
                chosen.push_back(standard);
        }
    }
    return chosen;
}

QStringList ReferenceStandards::offered(StandardKind kind) const {
    const QComboBox* box = kind == StandardKind::Wire ? m_wireChoice : m_instrumentChoice;
    QStringList ids;
    // Starts at 1 to skip the empty choice, which fill() puts first in each list.
    for (int i = 1; i < box->count(); ++i)
        ids << box->itemData(i).toString();
    return ids;
}

void ReferenceStandards::choose(StandardKind kind, const QString& id) {
    QComboBox* box = kind == StandardKind::Wire ? m_wireChoice : m_instrumentChoice;
    // Moves the list as a user would, so a new index is remembered and announced by the same
    // handler; choosing the entry already shown does nothing.
    box->setCurrentIndex(id.isEmpty() ? 0 : std::max(0, box->findData(id)));
}

QString ReferenceStandards::notice() const {
    return m_notice->text();
}

} // namespace threadcalc::gui
