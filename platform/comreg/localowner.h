#pragma once
// What on this machine belongs to this process's user: the folder of the user's local sockets (the class
// objects, the handover sockets and their lock files) and the user at the other end of a local socket.
// Another user can make a file or listen under a name in the shared temporary folder, and nothing there
// would tell the dispatcher that its listener is not the data server: the sockets lie in a folder only this
// user can enter, and each end checks the other's user.

#include <QString>
#include <QtGlobal>

namespace Platform {

// This process's user (the uid); -1 where users are not told so (Windows).
qint64 currentUserId();

// The user running the process at the other end of a connected local socket; -1 when it cannot be told.
qint64 peerUserId(qintptr socket);

// Whether the process at the other end of a local socket runs as this process's user.
bool peerIsSameUser(qintptr socket);

// The folder of this user's local sockets, <temporary folder>/kv-<uid>, created 0700 when missing. Empty
// when it cannot be used: made by another user, a link in its place, opened to others, or not makeable;
// *problem then says which, in words for the log. Empty without a problem on Windows (named pipes).
QString privateSocketFolder(QString* problem = nullptr);

// Whether path fits in a local socket's address.
bool fitsLocalSocket(const QString& path);

} // namespace Platform
