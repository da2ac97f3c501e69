// sockserver: the socket dispatcher program. Reads "Server.ini" [socket] from the working directory,
// listens, and relays each client to a server object it activates from the class registry.

#include "platform/dispatcher/socketdispatcher.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("sockserver"));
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
    return app.exec();
}
