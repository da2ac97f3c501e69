/*
 * Reads and writes Pos.ini in the working directory. TillConfigValue treats a word either as a
 * read of [config] or as a value to store there, and ReadTillTitles loads the [title] lines in one
 * pass.
 */
#include "till/core/tillconfig.h"

#include "platform/settings/inifile.h"

#include <QDir>

namespace Tolvin {

namespace {

const QString kConfig = QStringLiteral("config");
const QString kStored = QStringLiteral("10");

QString readConfig(const QString& key) {
    return Platform::IniFile::readValue(TillIniPath(), kConfig, key);
}

// A failed store is silent: the sale window goes on with what it has.
QString storeConfig(const QString& key, const QString& value) {
    Platform::IniFile::storeValue(TillIniPath(), kConfig, key, value);
    // The answer is "10" whatever storeValue did, as its outcome is never looked at.
    return kStored;
}

} // namespace

QString TillIniPath() {
    return QDir::current().filePath(QStringLiteral("Pos.ini"));
}

QString TillConfigValue(const QString& word, const QString& target) {
    // The read words are checked before the target, so "getwidth" with the target 仓库 still reads
    // scr.
    if (word == u"getwidth")
        return readConfig(QStringLiteral("scr"));
    if (word == u"getchancumin")
        return readConfig(QStringLiteral("chancu"));
    if (target.isEmpty())
        return storeConfig(QStringLiteral("scr"), word);
    if (target == u"仓库")
        return storeConfig(QStringLiteral("chancu"), word);
    return kStored;
}

TillTitles ReadTillTitles() {
    Platform::IniFile ini(TillIniPath());
    // A file that will not load gives three empty titles.
    if (!ini.load())
        return {};
    const QString section = QStringLiteral("title");
    return {ini.value(section, QStringLiteral("title1")), ini.value(section, QStringLiteral("end1")),
            ini.value(section, QStringLiteral("end2"))};
}

} // namespace Tolvin
