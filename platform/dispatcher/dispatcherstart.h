#pragma once
// A client program's way to the dispatcher of its machine: when nothing listens on the port, the dispatcher
// beside the program is started and waited for. The back office does it at its start; both programs do it
// before they reach the data server again after a lost connection (a dispatcher started with
// --end-with-last-client ends when the data server goes, since that takes every client's connection with it).

#include <QString>

namespace Platform {

struct DispatcherStart {
    QString host = QStringLiteral("127.0.0.1");
    int port = 211;
    QString program;   // started when nothing listens on the port; empty: none
    QString log;       // where a dispatcher started here writes; empty: its own default
    int waitMs = 5000; // how long a dispatcher just started may take to listen
    // The settings file whose [socket] port names the port (the program's, and the dispatcher's it starts).
    QString settingsFile = QStringLiteral("Server.ini");

    // The dispatcher beside the program in `programDir`, writing to "sockserver.log" beside the settings
    // file "Server.ini" in `settingsDir`.
    static DispatcherStart besideProgram(const QString& programDir, const QString& settingsDir, int port);
};

// Whether something accepts connections at host:port within the time given.
bool IsListening(const QString& host, int port, int timeoutMs);

// Starts the dispatcher when nothing listens on the port and waits until it listens or the wait ends.
// A dispatcher started here ends with its last client, so it serves every program connected to it (a
// back office started after the till that started it, or before) and does not outlive them; it writes to
// its own log rather than to the program's console. Returns why nothing listens once the wait is over, in
// words for the box that ends the program's start (no program to start, or what the dispatcher said as
// it gave up, such as a port another program holds, and the setting that names the port); empty once
// something listens.
QString EnsureDispatcher(const DispatcherStart& start);

} // namespace Platform
