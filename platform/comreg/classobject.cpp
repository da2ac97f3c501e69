#include "platform/comreg/classobject.h"

#include "platform/comreg/socketfolder.h"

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

// The class identifier and the shop: what names a server's sockets in the user's own folder.
QString serverPart(const QString& clsid) {
    QString id = clsid.toLower();
    id.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    const QString suffix = qEnvironmentVariable("KV_LOCAL_NAME_SUFFIX");
    return safePart(id) + QLatin1Char('-') + (suffix.isEmpty() ? shopFolderMark() : safePart(suffix));
}

// In the shared temporary folder the name carries its user too.
QString bareName(const QString& server) {
    return QStringLiteral("kv-%1-%2").arg(safePart(userName()), server);
}

} // namespace

LocalSockets localSockets(const QString& clsid) {
    const QString server = serverPart(clsid);
    const QString handoverName = server + QStringLiteral(".handover");
    LocalSockets sockets;
    const QString folder = privateSocketFolder(handoverName, &sockets.problem);
    if (folder.isEmpty()) {
        sockets.classObject = bareName(server);
        return sockets;
    }
    sockets.classObject = folder + QLatin1Char('/') + server;
    sockets.handover = folder + QLatin1Char('/') + handoverName;
    return sockets;
}

QString classObjectName(const QString& clsid) {
    return localSockets(clsid).classObject;
}

} // namespace Platform
