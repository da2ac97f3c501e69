/*
 * Reads the dispatcher's socket settings from the [socket] section over the struct's defaults,
 * then lets the environment override the port and supply a missing secret.
 */
#include "platform/dispatcher/dispatchersettings.h"

#include "platform/settings/inifile.h"

namespace Platform {

namespace {

// Only 1 to 65535 (after trimming) is accepted. "0", "70000", "abc" and "" all give the fallback.
quint16 portFrom(const QString& text, quint16 fallback) {
    bool ok = false;
    const uint port = text.trimmed().toUInt(&ok);
    return ok && port > 0 && port <= 65535 ? quint16(port) : fallback;
}

} // namespace

DispatcherSettings DispatcherSettings::load(const QString& iniPath) {
    DispatcherSettings settings;
    IniFile ini(iniPath);
    ini.load(); // an unreadable file leaves the defaults
    const QString section = QStringLiteral("socket");
    settings.port = portFrom(ini.value(section, QStringLiteral("port")), settings.port);
    const QString address = ini.value(section, QStringLiteral("address"));
    if (!address.isEmpty())
        settings.address = QHostAddress(address);
    settings.secret = ini.value(section, QStringLiteral("secret"));
    // toInt() gives 0 for an empty or non-numeric value, which keeps the default. Seconds become
    // milliseconds: 15 gives 15000.
    const int timeout = ini.value(section, QStringLiteral("activation_timeout")).toInt();
    if (timeout > 0)
        settings.activationTimeoutMs = timeout * 1000;
    const int answerTimeout = ini.value(section, QStringLiteral("answer_timeout")).toInt();
    if (answerTimeout > 0)
        settings.answerTimeoutMs = answerTimeout * 1000;

    // This comes after the file, so a valid KV_PORT wins. An invalid one keeps the file's port.
    if (qEnvironmentVariableIsSet("KV_PORT"))
        settings.port = portFrom(qEnvironmentVariable("KV_PORT"), settings.port);
    // The environment secret is used only when the file gave none.
    if (settings.secret.isEmpty())
        settings.secret = qEnvironmentVariable("KV_SOCKET_SECRET");
    return settings;
}

} // namespace Platform
