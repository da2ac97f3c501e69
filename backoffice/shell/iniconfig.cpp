/*
 * Maps IniConfigValue's command words onto reads and writes of the [config] section of Server.ini.
 * The path is resolved against the working directory on every call. The fixed command words are
 * tested first, so only an unrecognised command reaches the value tests that store the command
 * itself.
 */
#include "backoffice/shell/iniconfig.h"

#include "platform/settings/inifile.h"

#include <QDir>

namespace Kavrel {

namespace {

const QString kSection = QStringLiteral("config");
const QString kWritten = QStringLiteral("10");

QString readConfig(const QString& key) {
    return Platform::IniFile::readValue(BackOfficeIniPath(), kSection, key);
}

QString writeConfig(const QString& key, const QString& value) {
    Platform::IniFile::storeValue(BackOfficeIniPath(), kSection, key, value);
    return kWritten;
}

} // namespace

QString BackOfficeIniPath() {
    return QDir::current().filePath(QStringLiteral("Server.ini"));
}

QString IniConfigValue(const QString& command, const QString& value) {
    if (command == u"getwidth")
        return readConfig(QStringLiteral("scr"));
    if (command == u"getchancumin")
        return readConfig(QStringLiteral("chancu"));
    if (command == u"读取单价小数")
        return readConfig(QStringLiteral("dianjiexiaoshu"));
    if (command == u"读取路径")
        return QDir::toNativeSeparators(QDir::currentPath());
    if (command == u"单价小数")
        return writeConfig(QStringLiteral("dianjiexiaoshu"), value);
    // For example, ("1024", "") stores scr=1024 and gives "10"; ("1024", "x") stores nothing but
    // still gives "10".
    if (value.isEmpty())
        return writeConfig(QStringLiteral("scr"), command);
    if (value == u"仓库")
        return writeConfig(QStringLiteral("chancu"), command);
    return kWritten;
}

} // namespace Kavrel
