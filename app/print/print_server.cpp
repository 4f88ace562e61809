/*
 * Finds the configured print server and tests whether it answers, without blocking the window's
 * thread. configuredPrintServer picks a text from the environment or the configuration files and
 * parsePrintServer splits it into an address. checkPrintServer connects with non-blocking sockets,
 * sends one request and waits for a byte, measuring these waits against a single deadline.
 * PrintServerCheck runs that on a detached thread beside a timer, and whichever reports first
 * decides the result. The thread and the object share only a Link, whose mutex guards the pointer
 * back to the object.
 */
#include "app/print/print_server.h"

#include "number_text/number_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace threadcalc::gui {

namespace {

// Where Debian's scheduler listens when no other server is configured.
const QString kLocalSchedulerSocket = QStringLiteral("/run/cups/cups.sock");

// The ServerName of a CUPS client configuration file, or empty text.
QString serverNameIn(const QString& path) {
    QFile file(path);
    // A file that cannot be opened counts as one without the entry, so the caller goes on to its
    // next source.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // The first blank ends the keyword: "ServerName  host:631" gives "host:631". A commented
        // line has another first word and is passed over, as is a keyword with nothing after it.
        // The first match wins.
        const qsizetype blank = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
        if (blank > 0 &&
            line.left(blank).compare(QLatin1String("ServerName"), Qt::CaseInsensitive) == 0)
            return line.mid(blank).trimmed();
    }
    return {};
}

} // namespace

QString PrintServerAddress::text() const {
    if (!socketPath.isEmpty())
        return socketPath;
    // An IPv6 host holds colons itself, so it is bracketed to set the port apart: "::1" and 631
    // give "[::1]:631".
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    return QStringLiteral("%1:%2").arg(shownHost).arg(port);
}

PrintServerAddress parsePrintServer(const QString& text, int defaultPort) {
    PrintServerAddress server;
    server.port = defaultPort;
    QString name = text.trimmed();
    // A leading slash marks a socket path, in which colons have no meaning; the port stays at its
    // default and goes unused.
    if (name.startsWith(u'/')) {
        server.socketPath = name;
        return server;
    }
    // Cut before the port is read: "host:6310/version=1.1" would otherwise leave
    // "6310/version=1.1", which is no number.
    if (const qsizetype version = name.indexOf(QLatin1String("/version=")); version >= 0)
        name.truncate(version);
    QString portText;
    if (name.startsWith(u'[')) {
        // For "[::1]:6310" the bracket closes at index 4, so the host is the three characters from
        // 1, "::1", and the port text starts at index 6.
        const qsizetype close = name.indexOf(u']');
        server.host = name.mid(1, close - 1);
        if (close >= 0 && name.mid(close + 1).startsWith(u':'))
            portText = name.mid(close + 2);
    } else if (name.count(u':') == 1) {
        // Exactly one colon separates host and port. A bare "::1" has more and is taken whole as
        // the host below.
        const qsizetype colon = name.indexOf(u':');
        server.host = name.left(colon);
        portText = name.mid(colon + 1);
    } else {
        server.host = name;
    }
    bool ok = false;
    const int port = portText.toInt(&ok);
    // A missing, unreadable or out-of-range port, such as 70000, leaves the default in place.
    if (ok && port > 0 && port < 65536)
        server.port = port;
    // Reached by an empty text and by one like ":6310", which names only a port.
    if (server.host.isEmpty())
        server.host = QStringLiteral("localhost");
    return server;
}

PrintServerAddress configuredPrintServer() {
    bool ok = false;
    int defaultPort = qEnvironmentVariable("IPP_PORT").toInt(&ok);
    // An unset variable reads as empty text, which fails the conversion and ends up here too.
    if (!ok || defaultPort <= 0 || defaultPort >= 65536)
        defaultPort = 631;
    QString name = qEnvironmentVariable("CUPS_SERVER");
    if (name.isEmpty())
        name = serverNameIn(QDir::homePath() + QStringLiteral("/.cups/client.conf"));
    if (name.isEmpty())
        name = serverNameIn(QStringLiteral("/etc/cups/client.conf"));
    // The socket's path begins with a slash, so parsePrintServer turns it into a socketPath.
    if (name.isEmpty())
        name = QFileInfo::exists(kLocalSchedulerSocket) ? kLocalSchedulerSocket
                                                        : QStringLiteral("localhost");
    return parsePrintServer(name, defaultPort);
}

int printServerTimeoutMs() {
    constexpr int kDefault = 3000;
    const QByteArray text = qgetenv("THREAD_CALC_PRINT_SERVER_TIMEOUT_MS");
    return static_cast<int>(
        threadcalc::wholeNumberIn(
            std::string_view(text.data(), static_cast<std::size_t>(text.size())), 1, 60000)
            .value_or(kDefault));
}

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the socket is ready for `events` or the deadline passes.
bool waitFor(int descriptor, short events, Clock::time_point deadline) {
    while (true) {
        // Worked out anew on each round, so that signals interrupting poll cannot stretch the
        // wait. Less than a whole millisecond left rounds down to zero and counts as passed.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd watched{descriptor, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left));
        // Also true for an error or a hang-up on the socket; the caller's next call on it finds
        // out which.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Kept apart because checkPrintServer tries the next address after Refused but stops at TimedOut.
enum class Step { Done, Refused, TimedOut };

// A non-blocking connect, finished within the deadline.
Step connectBefore(int descriptor, const sockaddr* address, socklen_t length,
                   Clock::time_point deadline) {
    if (::connect(descriptor, address, length) == 0)
        return Step::Done;
    if (errno != EINPROGRESS && errno != EAGAIN)
        return Step::Refused;
    if (!waitFor(descriptor, POLLOUT, deadline))
        return Step::TimedOut;
    // The socket turns writable when connecting has ended, well or badly; SO_ERROR tells which.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
        return Step::Refused;
    return Step::Done;
}

// Sends the request and waits for the first byte of the answer.
ServerCheck askBefore(int descriptor, const QByteArray& host, Clock::time_point deadline) {
    // The smallest request that every HTTP server answers, IPP servers included.
    const QByteArray request =
        "OPTIONS * HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
    qsizetype sent = 0;
    while (sent < request.size()) {
        if (!waitFor(descriptor, POLLOUT, deadline))
            return ServerCheck::Silent;
        // send may take only part of the request, hence the offset. MSG_NOSIGNAL makes a
        // connection closed by the other side an error here instead of a SIGPIPE, which would end
        // the process by default.
        const ssize_t n = ::send(descriptor, request.constData() + sent,
                                 static_cast<size_t>(request.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return ServerCheck::Absent;
        sent += n;
    }
    if (!waitFor(descriptor, POLLIN, deadline))
        return ServerCheck::Silent;
    // One byte is enough, and its value is not looked at: even an HTTP error shows that the server
    // is responding.
    char first = 0;
    // An answer, or a server that closed without one, which no printing could use either.
    return ::recv(descriptor, &first, 1, 0) > 0 ? ServerCheck::Answered : ServerCheck::Absent;
}

// Owns a socket and closes it on every way out of its scope. It cannot be copied, since two owners
// would close the same number twice; a negative number, from a failed socket call, is left alone.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

} // namespace

ServerCheck checkPrintServer(const PrintServerAddress& server, int timeoutMs) {
    // Fixed once and passed to each step: of 3000 ms, a connect that takes 2000 leaves 1000 for
    // the request and the answer.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!server.socketPath.isEmpty()) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(server.socketPath);
        // The path must be shorter than the array, so that at least one zero of the cleared
        // address remains behind it as its end.
        if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
            return ServerCheck::Absent;
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (socket.get() < 0)
            return ServerCheck::Absent;
        switch (connectBefore(socket.get(), reinterpret_cast<const sockaddr*>(&address),
                              sizeof address, deadline)) {
        case Step::Refused:
            return ServerCheck::Absent;
        case Step::TimedOut:
            return ServerCheck::Silent;
        case Step::Done:
            break;
        }
        return askBefore(socket.get(), "localhost", deadline);
    }

    // A numeric address or a name from the hosts file resolves at once; a name that needs a name
    // server that hangs keeps only this thread waiting.
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    const QByteArray host = server.host.toUtf8();
    const QByteArray port = QByteArray::number(server.port);
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0)
        return ServerCheck::Absent;
    ServerCheck result = ServerCheck::Absent;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        // Lives for one round of the loop, so a refused address's socket is closed before the next
        // is opened.
        const Descriptor socket(::socket(address->ai_family,
                                         address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                         address->ai_protocol));
        if (socket.get() < 0)
            continue;
        const Step step =
            connectBefore(socket.get(), address->ai_addr, address->ai_addrlen, deadline);
        if (step == Step::Refused)
            continue;
        // The first address that connects or times out settles the result; after a timeout no time
        // is left for another.
        result =
            step == Step::TimedOut ? ServerCheck::Silent : askBefore(socket.get(), host, deadline);
        break;
    }
    ::freeaddrinfo(found);
    return result;
}

// Held by shared_ptr from both sides, so the mutex outlives whichever of object and thread ends
// first.
struct PrintServerCheck::Link {
    std::mutex mutex;
    PrintServerCheck* owner = nullptr; // none once the object is gone
};

PrintServerCheck::PrintServerCheck(const PrintServerAddress& server, int timeoutMs,
                                   std::function<void(ServerCheck)> done, QObject* parent)
    : QObject(parent), m_done(std::move(done)), m_link(std::make_shared<Link>()),
      m_timer(new QTimer(this)) {
    // Set before the thread starts, which reads it.
    m_link->owner = this;
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { finish(ServerCheck::Silent); });
    // Reports Silent on time even while the thread is still held up in a name lookup.
    m_timer->start(timeoutMs);
    // Detached: a thread still waiting when the window is done holds only its share of the link.
    std::thread([link = m_link, server, timeoutMs] {
        const ServerCheck result = checkPrintServer(server, timeoutMs);
        // Held until the call is posted, so the object cannot be destroyed between the test and
        // the use of `owner`. Queued, because finish must run on the object's own thread.
        const std::lock_guard lock(link->mutex);
        if (link->owner != nullptr)
            QMetaObject::invokeMethod(
                link->owner, [owner = link->owner, result] { owner->finish(result); },
                Qt::QueuedConnection);
    }).detach();
}

PrintServerCheck::~PrintServerCheck() {
    // The thread posts nothing more; what it posted before goes with the object.
    const std::lock_guard lock(m_link->mutex);
    m_link->owner = nullptr;
}

// Both the timer and the thread's posted call arrive on the object's thread, so a plain flag is
// enough to let the first through and drop the second.
void PrintServerCheck::finish(ServerCheck result) {
    if (m_finished)
        return;
    m_finished = true;
    m_timer->stop();
    // Last: `done` may delete this object.
    const auto done = std::move(m_done);
    // Called through the local, which stays alive even if the object and its members are deleted
    // meanwhile; no member may be used after this.
    done(result);
}

} // namespace threadcalc::gui
