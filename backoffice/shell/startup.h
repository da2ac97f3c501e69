#pragma once
// The start-up steps of the back office before anyone logs in: make sure the socket dispatcher runs,
// then reach the data server at the local address or, failing that, at the fallback address.

#include "platform/dispatcher/dispatcherstart.h"
#include "platform/remote/connectiontest.h"

#include <QString>

namespace Kavrel {

struct StartupSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 211;
    QString secret;              // sent to a dispatcher that listens beyond loopback
    QString fallbackHost;        // tried once when the local address fails; empty: none
    QString dispatcherProgram;   // started when nothing listens on the port; empty: none
    QString dispatcherLog;       // where a dispatcher started here writes; empty: its own default
    int dispatcherWaitMs = 5000; // how long a dispatcher just started may take to listen

    // The dispatcher next to the program, its log beside the settings file; the port and secret that
    // the dispatcher reads too, and the fallback address ([socket] fallback_host) of the same file.
    static StartupSettings fromIni(const QString& iniPath, const QString& programDir);
    Platform::DispatcherStart dispatcher() const;
};

using Platform::IsListening;

// The dispatcher of these settings started when nothing listens on the port (dispatcherstart.h).
void EnsureDispatcher(const StartupSettings& settings);

// The connection test (platform/remote/connectiontest.h).
using Platform::ConnectAndTest;

} // namespace Kavrel
