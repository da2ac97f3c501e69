// A stand-in server for activation tests: publishes the class object of the class identifier given as its
// first argument, answers a hello that comes first on a connection (as the dispatcher sends one), echoes
// every other byte it receives, closes a connection that sends "close", and ends when its last connection
// closes. Each start and each closed connection append a line ("started", "closed") to the
// file named by FAKE_SERVER_LOG. With FAKE_SERVER_DROP=n it closes its first n connections unanswered, as
// a server does that is ending when the dispatcher asks it for an object.

#include "platform/comreg/classobject.h"
#include "platform/dataset/dataerror.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

namespace {

bool answeredHello(QLocalSocket* socket, const QByteArray& bytes) {
    using namespace Platform::Wire;
    FrameReader reader;
    reader.append(bytes);
    const auto body = reader.next();
    if (!body)
        return false;
    try {
        const Request hello = decodeRequest(*body);
        if (hello.op != Op::Hello)
            return false;
        Response answer;
        answer.id = hello.id;
        answer.version = QStringLiteral("9.4");
        socket->write(encodeFrame(encodeResponse(answer, Op::Hello)));
        return true;
    } catch (const Platform::DataError&) {
        return false;
    }
}

} // namespace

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
    int drop = qEnvironmentVariableIntValue("FAKE_SERVER_DROP");
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            if (drop > 0) {
                --drop;
                note("dropped\n");
                socket->abort();
                socket->deleteLater();
                continue;
            }
            ++open;
            auto first = std::make_shared<bool>(true);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, first] {
                const QByteArray bytes = socket->readAll();
                if (std::exchange(*first, false) && answeredHello(socket, bytes))
                    return;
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
