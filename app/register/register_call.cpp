#include "app/register/register_call.h"

#include "app/common/qt_text.h"
#include "app/common/window_captions.h"
#include "register/register_messages.h"
#include "report/file_messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <cerrno>

namespace threadcalc::gui {

namespace {

// Every line the program writes on standard error starts with its name.
constexpr QLatin1StringView kErrorHead("thread-sheet register: ");
// Between an option and what is wrong with its value: "--temperature：…".
const QString kOptionSeparator = QStringLiteral("：");

QString& overriddenProgram() {
    static QString path;
    return path;
}

// The program's failure as its JSON answer gives it: {"error": {"code", "option", "message"}}.
// False when the answer holds none (a command that answers in words, or a program that died).
bool readFailure(const QByteArray& output, RegisterReply& reply) {
    const QJsonObject error =
        QJsonDocument::fromJson(output).object().value(QLatin1String("error")).toObject();
    if (error.isEmpty())
        return false;
    reply.code = error.value(QLatin1String("code")).toString();
    reply.option = error.value(QLatin1String("option")).toString();
    reply.item = error.value(QLatin1String("item")).toInt();
    reply.message = error.value(QLatin1String("message")).toString();
    return true;
}

// The program's words on standard error without its name, for the calls that answer in words or
// as a stream, which give no JSON: the option it names and the inspection it refuses apart. A
// usage error (status 2) is its one line, followed by the way to the help, which is left out.
void readRefusal(const QByteArray& errorOutput, RegisterReply& reply) {
    QStringList lines;
    for (QString line : QString::fromUtf8(errorOutput).split(QLatin1Char('\n'))) {
        if (line.startsWith(kErrorHead))
            line.remove(0, kErrorHead.size());
        if (!line.trimmed().isEmpty())
            lines << line;
    }
    if (reply.exitStatus == 2 && lines.size() > 1)
        lines.erase(lines.begin() + 1, lines.end());
    if (lines.isEmpty())
        return;
    QString& first = lines.front();
    // "第 2 组：" before the refusal of one of several inspections saved together, in the
    // register's words around the number.
    const QStringList label = qtText(threadregister::messages::ofItem(1)).split(QLatin1Char('1'));
    if (label.size() == 2 && first.startsWith(label[0])) {
        const qsizetype end = first.indexOf(label[1], label[0].size());
        bool isNumber = false;
        const int item = end > label[0].size()
                             ? first.mid(label[0].size(), end - label[0].size()).toInt(&isNumber)
                             : 0;
        if (isNumber && item > 0) {
            reply.item = item;
            first.remove(0, end + label[1].size());
        }
    }
    const qsizetype separator = first.indexOf(kOptionSeparator);
    if (first.startsWith(QLatin1String("--")) && separator > 2 &&
        !first.left(separator).contains(QLatin1Char(' '))) {
        reply.option = first.left(separator);
        first.remove(0, separator + kOptionSeparator.size());
    }
    reply.message = lines.join(QLatin1Char('\n'));
}

} // namespace

RegisterCall::RegisterCall(QObject* parent) : QObject(parent) {}

RegisterCall::~RegisterCall() {
    drop();
}

QString RegisterCall::program() {
    if (!overriddenProgram().isEmpty())
        return overriddenProgram();
    const QString folder = QCoreApplication::applicationDirPath();
    const QString candidates[] = {
        folder + QStringLiteral("/thread-sheet-register"),
        folder + QStringLiteral("/../libexec/thread-calc/thread-sheet-register"),
        folder + QStringLiteral("/../cli/thread-sheet-register"),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isExecutable())
            return QFileInfo(candidate).canonicalFilePath();
    }
    return candidates[0];
}

void RegisterCall::setProgram(const QString& path) {
    overriddenProgram() = path;
}

void RegisterCall::start(const QString& registerText, const QStringList& arguments, Done done,
                         Answer answer) {
    const bool wasRunning = isRunning();
    drop();
    QStringList all;
    // "--name=value" throughout, so that a value that starts with a dash stays a value.
    if (!registerText.isEmpty())
        all << QStringLiteral("--register=") + registerText;
    if (answer == Answer::Json)
        all << QStringLiteral("--format=json");
    all << arguments;
    m_done = std::move(done);
    m_process = new QProcess(this);
    m_process->setProgram(program());
    m_process->setArguments(all);
    m_process->setStandardInputFile(QProcess::nullDevice());
    QProcess* process = m_process;
    // A stream's output goes to its sink as it comes; a sink that takes no more stops the child.
    if (answer == Answer::Stream && m_sink) {
        QIODevice* sink = m_sink;
        connect(process, &QProcess::readyReadStandardOutput, this, [process, sink] {
            const QByteArray data = process->readAllStandardOutput();
            if (sink->write(data) != data.size()) {
                process->setProperty("sinkFailed", true);
                process->kill();
            }
        });
    }
    connect(process, &QProcess::finished, this,
            [this, process, answer](int status, QProcess::ExitStatus how) {
                if (process != m_process)
                    return;
                RegisterReply reply;
                reply.exitStatus = status;
                const QByteArray output =
                    answer == Answer::Stream ? QByteArray() : process->readAllStandardOutput();
                const QByteArray errorOutput = process->readAllStandardError();
                // A JSON call's refusal comes as JSON, with its code, option and item; the
                // others' in the words of its standard error.
                if (status == 0 || answer != Answer::Json || !readFailure(output, reply))
                    readRefusal(errorOutput, reply);
                if (process->property("sinkFailed").toBool()) {
                    reply.message = m_sink ? m_sink->errorString() : QString();
                } else if (how == QProcess::CrashExit) {
                    reply.message = qtText(caption::kRegisterCrashed);
                } else if (status == 0 && answer == Answer::Stream) {
                    if (m_sink) {
                        const QByteArray rest = process->readAllStandardOutput();
                        if (m_sink->write(rest) != rest.size()) {
                            reply.message = m_sink->errorString();
                            finish(std::move(reply));
                            return;
                        }
                    }
                    reply.status = RegisterReply::Status::Answered;
                    reply.option.clear();
                    reply.message.clear();
                } else if (status == 0 && answer == Answer::Words) {
                    reply.status = RegisterReply::Status::Answered;
                    reply.text = QString::fromUtf8(output).trimmed();
                    reply.option.clear();
                    reply.message.clear();
                } else if (status == 0) {
                    QJsonParseError error;
                    reply.answer = QJsonDocument::fromJson(output, &error);
                    if (error.error == QJsonParseError::NoError) {
                        reply.status = RegisterReply::Status::Answered;
                        reply.option.clear();
                        reply.message.clear();
                    } else {
                        reply.message = qtText(caption::kRegisterAnswerUnreadable);
                    }
                } else if (reply.message.isEmpty()) {
                    reply.message = qtText(caption::kRegisterEndedWithoutAnswer).arg(status);
                }
                finish(std::move(reply));
            });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (process != m_process || error != QProcess::FailedToStart)
            return;
        // The cause in the words every program of ours gives for a file it cannot use.
        const QFileInfo file(process->program());
        const int errorNumber = !file.exists() ? ENOENT : !file.isExecutable() ? EACCES : 0;
        RegisterReply reply;
        reply.message =
            qtText(caption::kCannotStartRegister)
                .arg(errorNumber != 0 ? qtText(threadreport::fileErrorCause(
                                            errorNumber, threadreport::FileAccess::Read))
                                      : process->errorString());
        finish(std::move(reply));
    });
    m_process->start();
    if (!wasRunning)
        emit runningChanged(true);
}

void RegisterCall::cancel() {
    if (!isRunning())
        return;
    RegisterReply reply;
    reply.status = RegisterReply::Status::Cancelled;
    reply.message = qtText(caption::kRegisterReadCancelled);
    finish(std::move(reply));
}

void RegisterCall::drop() {
    if (!m_process)
        return;
    QProcess* process = std::exchange(m_process, nullptr);
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        // SIGKILL: a child blocked in a connect or a lock wait ends at once. It is reaped when
        // Qt sees it end, so that no waiting is done here, nor when this call is destroyed
        // before (a window closed while its call waits): the process no longer belongs to it.
        process->setParent(nullptr);
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->kill();
    } else {
        process->deleteLater();
    }
    m_done = nullptr;
}

void RegisterCall::finish(RegisterReply reply) {
    Done done = std::move(m_done);
    drop();
    emit runningChanged(false);
    if (done)
        done(reply);
}

RegisterWaitBar::RegisterWaitBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("registerWait"));
    m_text = new QLabel(qtText(caption::kReadingRegister), this);
    m_text->setObjectName(QStringLiteral("registerWaitText"));
    m_cancel = new QPushButton(qtText(caption::kCancel), this);
    m_cancel->setObjectName(QStringLiteral("cancelRegisterCall"));
    m_cancel->setAccessibleName(qtText(caption::kCancel));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    layout->addWidget(m_cancel);
    layout->addStretch(1);
    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    m_delay->setInterval(200);
    connect(m_delay, &QTimer::timeout, this, [this] { setVisible(isWaiting()); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        for (RegisterCall* call : m_calls)
            call->cancel();
        emit cancelled();
    });
    hide();
}

void RegisterWaitBar::watch(RegisterCall* call) {
    m_calls << call;
    connect(call, &RegisterCall::runningChanged, this, &RegisterWaitBar::followCalls);
    connect(call, &QObject::destroyed, this, [this, call] { m_calls.removeAll(call); });
}

void RegisterWaitBar::setText(const QString& text) {
    m_text->setText(text);
}

bool RegisterWaitBar::isWaiting() const {
    for (const RegisterCall* call : m_calls) {
        if (call->isRunning())
            return true;
    }
    return false;
}

void RegisterWaitBar::followCalls() {
    if (!isWaiting()) {
        m_delay->stop();
        hide();
    } else if (isHidden() && !m_delay->isActive()) {
        m_delay->start();
    }
}

} // namespace threadcalc::gui
