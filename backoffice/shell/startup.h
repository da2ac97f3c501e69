#pragma once
// The start-up steps of the back office before anyone logs in: make sure the socket dispatcher runs,
// then reach the data server at the local address or, failing that, at the fallback address.

#include "platform/dispatcher/dispatcherstart.h"
#include "platform/dispatcher/portholder.h"
#include "platform/remote/connectiontest.h"
#include "platform/remote/socketconnection.h"

#include <QString>

namespace Kavrel {

// Where the dispatcher listens and which one to start (dispatcherstart.h), and what the connection needs
// besides.
struct StartupSettings : Platform::DispatcherStart {
    QString secret;       // sent to a dispatcher that listens beyond loopback
    QString fallbackHost; // tried once when the local address fails; empty: none
    int answerTimeoutMs = Platform::TSocketConnection::kDefaultTimeout; // [socket] answer_timeout

    // The dispatcher next to the program, its log beside the settings file; the port, secret and answer
    // time-out of the socket settings, and the fallback address ([socket] fallback_host) of the same file.
    static StartupSettings fromIni(const QString& iniPath, const QString& programDir);
};

using Platform::EnsureDispatcher;
using Platform::IsListening;
using Platform::whyNotConnected;

// The connection test (platform/remote/connectiontest.h).
using Platform::ConnectAndTest;

} // namespace Kavrel
