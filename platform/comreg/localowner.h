#pragma once
// Who this process's user is, and who is at the other end of a local socket. The local sockets lie in a
// folder only this user can enter (socketfolder.h), and each end checks the other's user as well: a
// listener of another user under one of our names would otherwise read what the dispatcher relays to it.

#include <QtGlobal>

namespace Platform {

// This process's user (the uid); -1 where users are not told so (Windows).
qint64 currentUserId();

// The user running the process at the other end of a connected local socket; -1 when it cannot be told.
qint64 peerUserId(qintptr socket);

// Whether the process at the other end of a local socket runs as this process's user.
bool peerIsSameUser(qintptr socket);

} // namespace Platform
