#pragma once

// The windows' one way to the gauge register: each read or write runs the register's program,
// thread-sheet-register, as a child process with --format json, and reads its answer when the
// child ends. The window's process so never opens the register's database. SQLite's POSIX locks
// belong to a process, and any close() of another descriptor on the register's file in that
// process (a file dialog that reads the folder's files for their type, an icon provider) drops
// them; another program may then delete the write-ahead log under the open connection. A call
// never blocks the event loop: a server that does not answer keeps only the child waiting, and
// cancel() kills it.

#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QIODevice;
class QLabel;
class QProcess;
class QPushButton;
class QTimer;

namespace threadcalc::gui {

struct RegisterReply {
    enum class Status { Answered, Failed, Cancelled };
    Status status = Status::Failed;
    int exitStatus = 0;   // the program's exit status, when it ended by itself
    QJsonDocument answer; // Answered: the command's JSON
    QString text;         // Answered, by a command that answers in words: what it said
    QString code;    // Failed: what kind of failure, by the program's code ("register_missing")
    QString option;  // Failed: the option that the refusal names ("--temperature")
    int item = 0;    // Failed: of several inspections saved together, the one refused, from 1
    QString message; // Failed: the refusal or failure in the program's words
};

class RegisterCall final : public QObject {
    Q_OBJECT

public:
    explicit RegisterCall(QObject* parent = nullptr);
    ~RegisterCall() override;

    using Done = std::function<void(const RegisterReply&)>;
    // How the command answers: in JSON (--format=json), in words for the user (check, backup),
    // or with a file's contents, which go to the sink as they come (setSink), so that an export
    // of any size is never held in the window.
    enum class Answer { Json, Words, Stream };
    // Runs "thread-sheet-register [--register=REGISTER] --format=json ARGUMENTS…" and calls
    // `done` from the event loop when it ends. An empty register leaves the choice to the
    // program: THREAD_CALC_REGISTER, else the default file. A call still running is dropped
    // first, without calling its `done`.
    void start(const QString& registerText, const QStringList& arguments, Done done,
               Answer answer = Answer::Json);
    bool isRunning() const { return m_process != nullptr; }
    // Where the next Stream call writes the program's output; it must outlive the call.
    void setSink(QIODevice* sink) { m_sink = sink; }
    // Kills the running child, and calls its `done` with Cancelled.
    void cancel();

    // The register's program: beside the window's program, in libexec once installed, or in the
    // build tree's cli/; setProgram names another one (the tests' and benchmarks' build tree).
    static QString program();
    static void setProgram(const QString& path);

signals:
    void runningChanged(bool running);

private:
    void finish(RegisterReply reply);
    void drop();

    QProcess* m_process = nullptr;
    Done m_done;
    QIODevice* m_sink = nullptr;
};

// "正在读取台账…" with 取消, shown while any call it watches runs (after a short while, so that a
// quick call does not flash it); 取消 cancels them all.
class RegisterWaitBar final : public QWidget {
    Q_OBJECT

public:
    explicit RegisterWaitBar(QWidget* parent = nullptr);
    void watch(RegisterCall* call);
    void setText(const QString& text);
    bool isWaiting() const;

signals:
    // 取消 was clicked: every call it watched was cancelled.
    void cancelled();

private:
    void followCalls();

    QList<RegisterCall*> m_calls;
    QLabel* m_text = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_delay = nullptr;
};

} // namespace threadcalc::gui
