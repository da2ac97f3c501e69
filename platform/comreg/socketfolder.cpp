#include "platform/comreg/socketfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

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

namespace {

struct Choice {
    QString folder;
    bool parentOwn = false;  // the parent must be the user's alone too (the session folder)
    bool makeParent = false; // the parent is made (0700) when missing
};

QList<Choice> choices() {
    QList<Choice> list;
    // Relative paths are no one's own: passed over, as the base-directory rules say.
    if (const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR"); QDir::isAbsolutePath(runtime))
        list.append({QDir::cleanPath(runtime) + QStringLiteral("/kv"), true, false});
    if (const QString home = qEnvironmentVariable("HOME"); QDir::isAbsolutePath(home))
        list.append({QDir::cleanPath(home) + QStringLiteral("/.cache/kv-sockets"), false, true});
    list.append({QDir::tempPath() + QStringLiteral("/kv-%1").arg(::getuid()), false, false});
    return list;
}

bool fitsLocalSocket(const QString& path) {
    return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString modeText(mode_t mode) {
    return QStringLiteral("%1").arg(mode & 0777, 3, 8, QLatin1Char('0'));
}

// Why the folder at path (who names it) is not the user's alone; empty when it is.
QString whyNotOwn(const QString& path, const QString& who) {
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return systemError();
    if (S_ISLNK(st.st_mode))
        return who + QStringLiteral("是一个链接");
    if (!S_ISDIR(st.st_mode))
        return who + QStringLiteral("不是文件夹");
    if (st.st_uid != ::getuid())
        return who + QStringLiteral("属于其他用户 (uid %1)").arg(st.st_uid);
    if ((st.st_mode & 077) != 0)
        return who + QStringLiteral("其他用户也能进入 (权限 %1)").arg(modeText(st.st_mode));
    return {};
}

// Why another user could put something else in the folder's place; empty when no one but the user or root
// can.
QString whyParentOpen(const QString& parent) {
    struct stat st = {};
    if (::stat(QFile::encodeName(parent).constData(), &st) != 0)
        return QStringLiteral("上级文件夹 %1: %2").arg(parent, systemError());
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return QStringLiteral("上级文件夹 %1 属于其他用户 (uid %2)").arg(parent).arg(st.st_uid);
    if ((st.st_mode & S_IWOTH) != 0 && (st.st_mode & S_ISVTX) == 0)
        return QStringLiteral("上级文件夹 %1 所有用户都能改动 (权限 %2)").arg(parent, modeText(st.st_mode));
    return {};
}

// Why the choice cannot hold the user's socket `name`; empty when it can (the folder made when missing).
QString whyNotUsable(const Choice& choice, const QString& name) {
    const QString path = choice.folder + QLatin1Char('/') + name;
    if (!fitsLocalSocket(path))
        return QStringLiteral("本地套接字的路径 %1 过长").arg(path);
    const QString parent = QFileInfo(choice.folder).path();
    if (choice.makeParent)
        ::mkdir(QFile::encodeName(parent).constData(), 0700);
    const QString parentWhy = choice.parentOwn
                                  ? whyNotOwn(parent, QStringLiteral("上级文件夹 %1 ").arg(parent))
                                  : whyParentOpen(parent);
    if (!parentWhy.isEmpty())
        return parentWhy;
    if (::mkdir(QFile::encodeName(choice.folder).constData(), 0700) != 0 && errno != EEXIST)
        return systemError();
    return whyNotOwn(choice.folder, QStringLiteral("它"));
}

} // namespace

QString privateSocketFolder(const QString& name, QString* passedOver) {
    QStringList why;
    QString chosen;
    for (const Choice& choice : choices()) {
        const QString problem = whyNotUsable(choice, name);
        if (problem.isEmpty()) {
            chosen = choice.folder;
            break;
        }
        why << QStringLiteral("本用户的套接字文件夹 %1 不可用: %2").arg(choice.folder, problem);
    }
    if (passedOver)
        *passedOver = why.join(QStringLiteral("; "));
    return chosen;
}

#else

QString privateSocketFolder(const QString&, QString* passedOver) {
    if (passedOver)
        passedOver->clear();
    return QString();
}

#endif

} // namespace Platform
