#include "platform/comreg/classobject.h"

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

} // namespace

QString classObjectName(const QString& clsid) {
    QString id = clsid.toLower();
    id.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    QString name = QStringLiteral("kv-%1-%2").arg(safePart(id), safePart(userName()));
    const QString suffix = qEnvironmentVariable("KV_LOCAL_NAME_SUFFIX");
    if (!suffix.isEmpty())
        name += QLatin1Char('-') + safePart(suffix);
    return name;
}

} // namespace Platform
