#include "app/common/settings.h"

#include <QLineEdit>
#include <QTimer>

#include <optional>
#include <utility>

namespace threadcalc::gui {

namespace {

// How long typing may pause before its text is written: one write for a word typed, not one for
// each keystroke.
constexpr int kWriteDelayMs = 500;

// The memory of one box: its text is written once typing pauses, when its editing ends, and at
// the latest when the box goes with its window, so that nothing typed is lost.
class TypedText final : public QObject {
public:
    TypedText(QLineEdit& box, QString key) : QObject(&box), m_key(std::move(key)) {
        m_pause.setSingleShot(true);
        m_pause.setInterval(kWriteDelayMs);
        connect(&m_pause, &QTimer::timeout, this, &TypedText::write);
        connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_typed = text;
            m_pause.start();
        });
        connect(&box, &QLineEdit::editingFinished, this, &TypedText::write);
    }
    // Destroyed with the box, after the box's own part: what is written is the text kept here.
    ~TypedText() override { write(); }
    TypedText(const TypedText&) = delete;
    TypedText& operator=(const TypedText&) = delete;

private:
    void write() {
        m_pause.stop();
        if (!m_typed)
            return;
        QSettings settings = programSettings();
        if (m_typed->isEmpty())
            settings.remove(m_key);
        else
            settings.setValue(m_key, *m_typed);
        m_typed.reset();
    }

    QString m_key;
    QTimer m_pause;
    std::optional<QString> m_typed; // typed and not yet written
};

} // namespace

void rememberTyped(QLineEdit& box, const QString& key) {
    box.setText(programSettings().value(key).toString().left(box.maxLength()));
    new TypedText(box, key);
}

} // namespace threadcalc::gui
