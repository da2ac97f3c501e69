#include "platform/dispatcher/dispatchersettings.h"

#include <QSettings>

namespace Platform {

namespace {

quint16 portFrom(const QString& text, quint16 fallback) {
    bool ok = false;
    const uint port = text.trimmed().toUInt(&ok);
    return ok && port > 0 && port <= 65535 ? quint16(port) : fallback;
}

} // namespace

DispatcherSettings DispatcherSettings::load(const QString& iniPath) {
    DispatcherSettings settings;
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("socket"));
    settings.port = portFrom(ini.value(QStringLiteral("port")).toString(), settings.port);
    const QString address = ini.value(QStringLiteral("address")).toString().trimmed();
    if (!address.isEmpty())
        settings.address = QHostAddress(address);
    settings.secret = ini.value(QStringLiteral("secret")).toString();
    const int timeout = ini.value(QStringLiteral("activation_timeout")).toInt();
    if (timeout > 0)
        settings.activationTimeoutMs = timeout * 1000;
    ini.endGroup();

    if (qEnvironmentVariableIsSet("KV_PORT"))
        settings.port = portFrom(qEnvironmentVariable("KV_PORT"), settings.port);
    if (settings.secret.isEmpty())
        settings.secret = qEnvironmentVariable("KV_SOCKET_SECRET");
    return settings;
}

} // namespace Platform
