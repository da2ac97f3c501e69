#pragma once
// CommitBreaker: a relay that cuts the connection at a save's commit, before the server has it or after it
// answered, or from there on passes nothing to the client, as a server stopped there: for the tests of a
// save whose outcome went with the connection.

#include "platform/remote/socketconnection.h"
#include "platform/remote/wireframe.h"

#include <QCborArray>
#include <QCborMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace TestSupport {

enum class Cut {
    BeforeCommit, // the server never has the commit: nothing is stored
    AnswerLost,   // the server commits and answers, the answer never reaches the client
    CommitHeld,   // the server never has the commit, and the client hears nothing more
    AnswerHeld,   // the server commits and answers, and the client hears nothing more
};

// Whether the cut leaves the connection open and silent (a server stopped, not gone): the client's wait
// ends only with its time-out.
inline bool silent(Cut cut) {
    return cut == Cut::CommitHeld || cut == Cut::AnswerHeld;
}
// Whether the server stores the save before the cut.
inline bool committed(Cut cut) {
    return cut == Cut::AnswerLost || cut == Cut::AnswerHeld;
}

// Between a client and the data server: relays the frames both ways, and at the next request that commits
// (alone or ending a batch) breaks both connections, as a data server that ends there does, or holds
// everything from there on, as one that stops there does, until the client gives up and closes.
class CommitBreaker : public QTcpServer {
public:
    CommitBreaker(quint16 serverPort, Cut cut) : m_serverPort(serverPort), m_cut(cut) {
        listen(QHostAddress::LocalHost);
    }

    // Run once the server has answered the commit, before the answer is dropped or held: a test kills the
    // data server there, as a crash between its commit and its answer would.
    std::function<void()> commitStored;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* client = new QTcpSocket(this);
        client->setSocketDescriptor(descriptor);
        auto* server = new QTcpSocket(this);
        server->connectToHost(QHostAddress::LocalHost, m_serverPort);
        const auto cut = [client, server] {
            client->abort();
            server->abort();
        };
        for (QTcpSocket* end : {client, server}) {
            connect(end, &QTcpSocket::disconnected, this, cut);
            connect(end, &QTcpSocket::errorOccurred, this, cut);
        }
        auto fromClient = std::make_shared<Platform::Wire::FrameReader>();
        auto fromServer = std::make_shared<Platform::Wire::FrameReader>();
        auto commitId = std::make_shared<QCborValue>();
        auto held = std::make_shared<bool>(false); // nothing passes any more
        const Cut how = m_cut;
        const auto cutOrHold = [=] {
            if (silent(how))
                *held = true;
            else
                cut();
        };
        connect(client, &QTcpSocket::readyRead, this, [=, this] {
            fromClient->append(client->readAll());
            while (const auto body = fromClient->next()) {
                if (*held)
                    return;
                const QCborMap request = Platform::Wire::parseMap(*body).value_or(QCborMap());
                if (m_armed && commits(request)) {
                    m_armed = false;
                    if (!committed(how))
                        return cutOrHold();
                    *commitId = request.value(QStringLiteral("id"));
                }
                server->write(Platform::Wire::encodeFrame(*body));
            }
        });
        connect(server, &QTcpSocket::readyRead, this, [=, this] {
            fromServer->append(server->readAll());
            while (const auto body = fromServer->next()) {
                if (*held)
                    return;
                if (!commitId->isUndefined() &&
                    Platform::Wire::parseMap(*body).value_or(QCborMap()).value(QStringLiteral("id")) ==
                        *commitId) {
                    if (commitStored)
                        commitStored();
                    return cutOrHold();
                }
                client->write(Platform::Wire::encodeFrame(*body));
            }
        });
    }

private:
    static bool commits(const QCborMap& request) {
        if (request.value(QStringLiteral("op")).toString() == u"commit")
            return true;
        const QCborArray batch = request.value(QStringLiteral("requests")).toArray();
        return !batch.isEmpty() && batch.last().toMap().value(QStringLiteral("op")).toString() == u"commit";
    }

    quint16 m_serverPort;
    Cut m_cut;
    bool m_armed = true;
};

// A client's connection sent through a CommitBreaker from through() on (after the commits a test wants
// stored, such as a tracked price's), and straight to the data server again when the route goes.
class CommitBreakerRoute {
public:
    CommitBreakerRoute(Platform::TSocketConnection& connection, Cut cut)
        : m_connection(connection), m_serverPort(connection.Port), m_breaker(quint16(connection.Port), cut) {}
    ~CommitBreakerRoute() {
        if (m_through)
            connectTo(m_serverPort);
    }
    CommitBreakerRoute(const CommitBreakerRoute&) = delete;
    CommitBreakerRoute& operator=(const CommitBreakerRoute&) = delete;

    bool isListening() const { return m_breaker.isListening(); }
    // CommitBreaker::commitStored.
    void whenCommitStored(std::function<void()> run) { m_breaker.commitStored = std::move(run); }
    void through() {
        m_through = true;
        connectTo(m_breaker.serverPort());
    }

private:
    void connectTo(int port) {
        m_connection.Close();
        m_connection.Port = port;
        m_connection.Open();
    }

    Platform::TSocketConnection& m_connection;
    int m_serverPort;
    CommitBreaker m_breaker;
    bool m_through = false;
};

} // namespace TestSupport
