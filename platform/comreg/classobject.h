#pragma once
// Where a running server publishes its class object: a local socket named from the class identifier and
// KV_LOCAL_NAME_SUFFIX, or without it the current folder, the shop's (so that two shops on one machine,
// parallel installations and test runs keep apart). Each connection made to it is one new server object.
// Beside it lie the server's handover socket (platform/comreg/connectionhandover.h) and its lock file.
//
// On Unix they lie in the user's own folder (socketfolder.h), where no other user can listen under their
// names; the dispatcher and the data server each find it by themselves. Only when no choice of that folder
// can be used does the class object go to the temporary folder, as a bare name that carries the user
// (QLocalServer places it there), with no handover socket: the dispatcher relays, and its check of the
// listener's user is what keeps another user's listener out.

#include <QString>

namespace Platform {

struct LocalSockets {
    QString classObject; // the name QLocalServer and QLocalSocket take
    QString handover;    // the handover socket's path; empty where connections are not handed over
    // Why the first choices of the user's own folder were passed over (socketfolder.h), for the log; empty
    // when the first was taken. With an empty handover, no choice could be used.
    QString problem;
};

LocalSockets localSockets(const QString& clsid);
QString classObjectName(const QString& clsid);

} // namespace Platform
