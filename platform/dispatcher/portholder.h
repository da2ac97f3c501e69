#pragma once
// Who holds the dispatcher's port when a client program's connection test failed there. Another program
// that took the port (a web server, some other service, a program started before the dispatcher) would
// otherwise be met only as "the connection to the data server was lost", with nothing to say what to change.
// It is told from a dispatcher honestly: every dispatcher answers a hello that names no class at once with
// a refusal in the protocol's frame, also while it is busy starting a data server for another client.

#include "platform/dispatcher/dispatcherstart.h"

#include <QString>

namespace Platform {

enum class PortHolder { Nothing, Dispatcher, AnotherProgram };

// Connects to host:port and sends a hello that names no class. An answer in the protocol is a dispatcher's;
// a connection closed unanswered while the port still takes connections, bytes that are no answer, or no
// answer within waitMs are another program's; no connection, or none any more, is nothing.
PortHolder portHolder(const QString& host, int port, int waitMs);

// The words of the start's box when the connection test at the dispatcher's port failed with `reason`:
// where another program holds the port, that it does and the setting to change (start.settingsFile's
// [socket] port, or KV_PORT where that names the port); otherwise the reason as it is.
QString whyNotConnected(const DispatcherStart& start, const QString& reason);

} // namespace Platform
