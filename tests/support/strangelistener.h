#pragma once
// A program that is not the dispatcher holding a loopback port, as a shop's PC may have one there: it takes
// connections and says nothing, closes each at once, or answers as a web server does and closes.

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace TestSupport {

class StrangeListener : public QTcpServer {
public:
    enum class Manner { Silent, Closes, AnswersAsAWebServer };

    explicit StrangeListener(Manner manner) {
        listen(QHostAddress::LocalHost, 0);
        // The silent one leaves its connections to the system, which takes them all the same.
        if (manner == Manner::Silent)
            return;
        connect(this, &QTcpServer::newConnection, this, [this, manner] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                if (manner == Manner::AnswersAsAWebServer)
                    socket->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            }
        });
    }

    // Writes Server.ini in folder, naming this port, with an answer time-out of a second (a silent
    // listener would keep a connection test waiting for half a minute); returns its path.
    QString writeSettings(const QString& folder) const {
        const QString path = QDir(folder).filePath(QStringLiteral("Server.ini"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("[socket]\nport=" + QByteArray::number(serverPort()) + "\nanswer_timeout=1\n");
        return path;
    }
};

// The column "manner" (a StrangeListener::Manner) with a row for each.
inline void addStrangeListenerRows() {
    QTest::addColumn<int>("manner");
    QTest::newRow("silent") << int(StrangeListener::Manner::Silent);
    QTest::newRow("closing at once") << int(StrangeListener::Manner::Closes);
    QTest::newRow("a web server") << int(StrangeListener::Manner::AnswersAsAWebServer);
}

} // namespace TestSupport
