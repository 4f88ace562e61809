#include "app/common/settings.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

#include <optional>
#include <utility>

namespace threadcalc::gui {

namespace {

// What writes the settings: an object of a thread of its own, made with the first write and ended
// with the application once every write given to it is done; nothing once it has ended.
QObject*& writerPlace() {
    static QObject* writer = nullptr;
    return writer;
}

bool& writerEnded() {
    static bool ended = false;
    return ended;
}

QObject* settingsWriter() {
    QObject*& writer = writerPlace();
    if (writer == nullptr && !writerEnded() && QCoreApplication::instance() != nullptr) {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("settings"));
        writer = new QObject;
        writer->moveToThread(thread);
        thread->start(QThread::LowPriority);
        qAddPostRoutine([] {
            QObject*& ending = writerPlace();
            QThread* itsThread = ending->thread();
            // The writes are events of its loop, done in order: the last one waits for the rest.
            QMetaObject::invokeMethod(
                ending, [ending] { delete ending; }, Qt::BlockingQueuedConnection);
            ending = nullptr;
            writerEnded() = true;
            itsThread->quit();
            itsThread->wait();
            delete itsThread;
        });
    }
    return writer;
}

void writeNow(const QString& key, const QVariant& value) {
    QSettings settings = programSettings();
    if (value.isNull())
        settings.remove(key);
    else
        settings.setValue(key, value);
}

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
        writeSetting(m_key, m_typed->isEmpty() ? QVariant() : QVariant(*m_typed));
        m_typed.reset();
    }

    QString m_key;
    QTimer m_pause;
    std::optional<QString> m_typed; // typed and not yet written
};

} // namespace

void writeSetting(const QString& key, const QVariant& value) {
    // Without an application, or after it, the write is made here and now.
    if (QObject* writer = settingsWriter())
        QMetaObject::invokeMethod(
            writer, [key, value] { writeNow(key, value); }, Qt::QueuedConnection);
    else
        writeNow(key, value);
}

void waitForSettingsWrites() {
    if (QObject* writer = settingsWriter())
        QMetaObject::invokeMethod(
            writer, [] {}, Qt::BlockingQueuedConnection);
}

void rememberTyped(QLineEdit& box, const QString& key) {
    box.setText(programSettings().value(key).toString().left(box.maxLength()));
    new TypedText(box, key);
}

} // namespace threadcalc::gui
