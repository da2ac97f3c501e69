#include "platform/comreg/localowner.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

QString privateSocketFolder(QString* problem) {
    const QString folder = QDir::tempPath() + QStringLiteral("/kv-%1").arg(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    const auto refuse = [&](const QString& why) {
        if (problem)
            *problem = QStringLiteral("本用户的套接字文件夹 %1 不可用: %2").arg(folder, why);
        return QString();
    };
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    // A folder someone else made, or opened to others, could hold a socket of theirs under our name.
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISLNK(st.st_mode))
        return refuse(QStringLiteral("它是一个链接"));
    if (!S_ISDIR(st.st_mode))
        return refuse(QStringLiteral("它不是文件夹"));
    if (st.st_uid != ::getuid())
        return refuse(QStringLiteral("它属于其他用户 (uid %1)").arg(st.st_uid));
    if ((st.st_mode & 077) != 0)
        return refuse(
            QStringLiteral("其他用户也能进入 (权限 %1)").arg(st.st_mode & 0777, 3, 8, QLatin1Char('0')));
    return folder;
}

bool fitsLocalSocket(const QString& path) {
    return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

#else

qint64 currentUserId() {
    return -1;
}

qint64 peerUserId(qintptr) {
    return -1;
}

QString privateSocketFolder(QString*) {
    return QString();
}

bool fitsLocalSocket(const QString&) {
    return true;
}

#endif

bool peerIsSameUser(qintptr socket) {
    const qint64 peer = peerUserId(socket);
    return peer >= 0 && peer == currentUserId();
}

} // namespace Platform
