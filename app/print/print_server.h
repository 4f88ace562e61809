#pragma once

// The print server that the system's printing (CUPS) talks to, and a check that it answers at
// all, made before any printing call of Qt's, which waits for the server for a minute or more on
// the window's thread. The check runs on a thread of its own and the window waits for it in its
// event loop, at most a few seconds, so that the window keeps answering while a server hangs.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace threadcalc::gui {

struct PrintServerAddress {
    QString socketPath; // a local socket, or empty for a network server
    QString host;
    int port = 631;

    // "127.0.0.1:6310", or the socket's path.
    QString text() const;
};

// The server as CUPS finds it: CUPS_SERVER, else ServerName in ~/.cups/client.conf, else in
// /etc/cups/client.conf, else the local scheduler's socket where it exists, else localhost. A
// port left out is IPP_PORT's, else 631.
PrintServerAddress configuredPrintServer();

// Reads the address from a text in CUPS_SERVER's form: "/path/to/socket", "host", "host:port",
// "[::1]:port", each with an optional "/version=…" after it.
PrintServerAddress parsePrintServer(const QString& text, int defaultPort);

// How long, in milliseconds, a print waits for the server to answer: 3000, or the whole number
// from 1 to 60000 that THREAD_CALC_PRINT_SERVER_TIMEOUT_MS holds (tests wait a shorter time).
int printServerTimeoutMs();

enum class ServerCheck {
    Answered, // it answered a request: printing may ask it
    Absent,   // nothing listens there: printing finds no printer, at once
    Silent,   // it took the connection or the request and did not answer in time
};

// Connects, sends a small HTTP request and waits for the first byte of any answer, all within
// `timeoutMs`. Blocks the calling thread for as long.
ServerCheck checkPrintServer(const PrintServerAddress& server, int timeoutMs);

// checkPrintServer on a thread of its own. `done` is called once, from the event loop of the
// thread that made the object, after `timeoutMs` at the latest; never after the object is gone.
class PrintServerCheck final : public QObject {
    Q_OBJECT

public:
    PrintServerCheck(const PrintServerAddress& server, int timeoutMs,
                     std::function<void(ServerCheck)> done, QObject* parent = nullptr);
    ~PrintServerCheck() override;

    PrintServerCheck(const PrintServerCheck&) = delete;
    PrintServerCheck& operator=(const PrintServerCheck&) = delete;

    struct Link; // what the checking thread shares with the object

private:
    void finish(ServerCheck result);

    std::function<void(ServerCheck)> m_done;
    std::shared_ptr<Link> m_link;
    QTimer* m_timer = nullptr;
    bool m_finished = false;
};

} // namespace threadcalc::gui
