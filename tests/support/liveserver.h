#pragma once
// A live data server inside the test process: a session host on a free loopback TCP port, so that
// tests talk to it through real TSocketConnections exactly as the clients do.

#include "platform/remote/socketconnection.h"
#include "svr/module/sessionhost.h"

#include <QTcpServer>
#include <memory>

namespace TestSupport {

class LiveServer : public QTcpServer {
    Q_OBJECT
public:
    // Listens at once, on a free port or the one given (a server back where it was); the database must
    // exist (see TempDatabase).
    explicit LiveServer(const Sedran::DbSettings& db, QObject* parent = nullptr, quint16 port = 0);
    ~LiveServer() override;

    Sedran::SessionHost& host() { return *m_host; }
    quint16 port() const { return serverPort(); }

    // A client connection aimed at this server, opened.
    std::unique_ptr<Platform::TSocketConnection> connectClient();
    // Waits (serving events) until the host runs exactly `count` sessions.
    bool waitForSessionCount(int count, int timeoutMs = 5000);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::unique_ptr<Sedran::SessionHost> m_host;
};

} // namespace TestSupport
