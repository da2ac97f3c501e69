// sockserver: the socket dispatcher program. Reads "Server.ini" [socket] from the working directory,
// listens, and passes each client on to a server object it activates from the class registry (the
// client's connection handed to the data server, or its bytes relayed).
//
// Started by hand it runs until it is stopped. The back office starts it with
//     sockserver --end-with-last-client --log sockserver.log
// so that it ends with its last client (after a short grace for a client that reconnects, and when no
// client comes at all) and writes to its own log rather than into the back office's console; the data
// server that it starts writes there too.

#include "platform/dispatcher/socketdispatcher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kGraceMs = 2000;        // after the last client left
constexpr int kFirstClientMs = 30000; // for the first client after the start

// Both output streams of this process, and so of the servers it starts, go to the end of the file.
bool writeToLog(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    return std::freopen(file.constData(), "a", stdout) && std::freopen(file.constData(), "a", stderr);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("sockserver"));
    QCommandLineParser options;
    const QCommandLineOption endWithClients(QStringLiteral("end-with-last-client"));
    const QCommandLineOption log(QStringLiteral("log"), QString(), QStringLiteral("file"));
    options.addOptions({endWithClients, log});
    options.process(app);
    if (options.isSet(log) && !writeToLog(options.value(log)))
        std::fprintf(stderr, "cannot write the log %s\n", qPrintable(options.value(log)));

    const auto settings = Platform::DispatcherSettings::load();
    Platform::SocketDispatcher dispatcher(settings);
    QString error;
    if (!dispatcher.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("sockserver listening on %s:%u\n", qPrintable(settings.address.toString()),
                dispatcher.port());
    std::fflush(stdout);

    QTimer idle;
    idle.setSingleShot(true);
    if (options.isSet(endWithClients)) {
        QObject::connect(&idle, &QTimer::timeout, &app, [&] {
            if (dispatcher.clientCount() == 0) {
                std::printf("sockserver ends: no client is left\n");
                std::fflush(stdout);
                QCoreApplication::quit();
            }
        });
        QObject::connect(&dispatcher, &Platform::SocketDispatcher::lastClientGone, &idle,
                         [&] { idle.start(kGraceMs); });
        QObject::connect(&dispatcher, &Platform::SocketDispatcher::clientArrived, &idle, &QTimer::stop);
        idle.start(kFirstClientMs);
    }
    return app.exec();
}
