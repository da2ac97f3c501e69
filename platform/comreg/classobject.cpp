#include "platform/comreg/classobject.h"

#include "platform/comreg/localowner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>

namespace Platform {

namespace {

QString userName() {
    for (const char* variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("user");
}

QString safePart(QString text) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    return text.replace(unsafe, QStringLiteral("_"));
}

// The shop's folder, where its settings are and where the dispatcher and the data server it starts run: a
// second shop on the same machine gets a data server of its own instead of reaching the first one's.
QString shopFolderMark() {
    QString folder = QDir::current().canonicalPath();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    return QString::fromLatin1(
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
}

QString bareName(const QString& clsid) {
    QString id = clsid.toLower();
    id.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    QString name = QStringLiteral("kv-%1-%2").arg(safePart(id), safePart(userName()));
    const QString suffix = qEnvironmentVariable("KV_LOCAL_NAME_SUFFIX");
    return name + QLatin1Char('-') + (suffix.isEmpty() ? shopFolderMark() : safePart(suffix));
}

} // namespace

LocalSockets localSockets(const QString& clsid) {
    LocalSockets sockets;
    sockets.classObject = bareName(clsid);
    const QString folder = privateSocketFolder(&sockets.problem);
    if (folder.isEmpty())
        return sockets;
    const QString classObject = folder + QLatin1Char('/') + sockets.classObject;
    const QString handover = classObject + QStringLiteral(".handover");
    if (!fitsLocalSocket(handover)) {
        sockets.problem = QStringLiteral("本地套接字的路径 %1 过长").arg(handover);
        return sockets;
    }
    sockets.classObject = classObject;
    sockets.handover = handover;
    return sockets;
}

QString classObjectName(const QString& clsid) {
    return localSockets(clsid).classObject;
}

} // namespace Platform
