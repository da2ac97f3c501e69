// A stand-in server for activation tests: publishes the class object of the class identifier given as its
// first argument, echoes every byte it receives, closes a connection that sends "close", and ends when its
// last connection closes. Each start and each closed connection append a line ("started", "closed") to the
// file named by FAKE_SERVER_LOG.

#include "platform/comreg/classobject.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto note = [](const char* line) {
        QFile log(qEnvironmentVariable("FAKE_SERVER_LOG"));
        if (log.open(QIODevice::Append))
            log.write(line);
    };
    note("started\n");
    const QString name = Platform::classObjectName(app.arguments().value(1));
    QLocalServer::removeServer(name);
    QLocalServer server;
    if (!server.listen(name))
        return 2;
    int open = 0;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            ++open;
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                const QByteArray bytes = socket->readAll();
                if (bytes.endsWith("close"))
                    socket->disconnectFromServer();
                else
                    socket->write(bytes);
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, [&, socket] {
                socket->deleteLater();
                note("closed\n");
                if (--open == 0)
                    app.quit();
            });
        }
    });
    return app.exec();
}
