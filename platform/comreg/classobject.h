#pragma once
// Where a running server publishes its class object: a local socket named from the class identifier, the
// user and KV_LOCAL_NAME_SUFFIX, or without it the current folder, the shop's (so that two shops on one
// machine, parallel installations and test runs keep apart). Each connection made to it is one new server
// object. Beside it lies the server's handover socket (platform/comreg/connectionhandover.h).
//
// On Unix both lie in the user's own folder (localowner.h), where no other user can listen under their
// names. When that folder cannot be used, the class object goes to the temporary folder, as a bare name
// (which QLocalServer places there), and there is no handover socket: the dispatcher relays, and its check
// of the listener's user is what keeps another user's listener out.

#include <QString>

namespace Platform {

struct LocalSockets {
    QString classObject; // the name QLocalServer and QLocalSocket take
    QString handover;    // the handover socket's path; empty where connections are not handed over
    QString problem;     // why the sockets are not in the user's own folder, for the log; empty when they are
};

LocalSockets localSockets(const QString& clsid);
QString classObjectName(const QString& clsid);

} // namespace Platform
