/*
 * Reads user ids from the system: getuid for this process, and for a connected Unix socket the
 * peer's credentials, through SO_PEERCRED where it is defined and getpeereid otherwise.
 */
#include "platform/comreg/localowner.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace Platform {

#ifdef Q_OS_UNIX

qint64 currentUserId() {
    return qint64(::getuid());
}

qint64 peerUserId(qintptr socket) {
#ifdef SO_PEERCRED
    ucred peer = {};
    socklen_t size = sizeof(peer);
    if (::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return -1;
    return qint64(peer.uid);
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(socket), &uid, &gid) == 0 ? qint64(uid) : -1;
#endif
}

#else

qint64 currentUserId() {
    return -1;
}

qint64 peerUserId(qintptr) {
    return -1;
}

#endif

bool peerIsSameUser(qintptr socket) {
    const qint64 peer = peerUserId(socket);
    // Both ids are -1 off Unix, so the answer is false there, and also whenever the peer's user
    // cannot be told.
    return peer >= 0 && peer == currentUserId();
}

} // namespace Platform
