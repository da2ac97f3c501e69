/*
 * Runs a session host behind a loopback QTcpServer: each accepted socket descriptor goes straight
 * to the host as a TCP session, clients reach it through a TSocketConnection aimed at
 * serverPort(), and tests poll the host's session count.
 */
#include "tests/support/liveserver.h"

#include <QTest>

namespace TestSupport {

LiveServer::LiveServer(const Sedran::DbSettings& db, QObject* parent, quint16 port)
    : QTcpServer(parent), m_host(std::make_unique<Sedran::SessionHost>(db)) {
    listen(QHostAddress::LocalHost, port);
}

LiveServer::~LiveServer() {
    // Listening stops before the host goes, so no connection reaches incomingConnection with the
    // host already destroyed.
    close();
    m_host.reset();
}

void LiveServer::incomingConnection(qintptr descriptor) {
    m_host->startTcpSession(descriptor);
}

std::unique_ptr<Platform::TSocketConnection> LiveServer::connectClient() {
    auto connection = std::make_unique<Platform::TSocketConnection>();
    connection->Port = port();
    connection->Open();
    return connection;
}

bool LiveServer::waitForSessionCount(int count, int timeoutMs) {
    return QTest::qWaitFor([&] { return m_host->sessionCount() == count; }, timeoutMs);
}

} // namespace TestSupport
