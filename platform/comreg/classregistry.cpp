/*
 * Keeps the registry as an in-memory map from key path to a map of value names to strings, read
 * from and written back to the JSON file as a whole: load replaces the map, the setters change it,
 * and save writes all of it. Lookups ignore case by going through findKey, which returns the
 * spelling a key was first stored under; each accessor then indexes the map by that spelling, not
 * by the caller's. ClassRegistryLock guards a load, change and save sequence across processes with
 * a lock file beside the registry.
 */
#include "platform/comreg/classregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace Platform {

QString ClassRegistry::defaultPath() {
    // The environment variable takes precedence over the standard location; if it is set to an
    // empty string, it counts as unset.
    const QString fromEnv = qEnvironmentVariable("KV_CLASS_REGISTRY");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kv/classes.json");
}

ClassRegistry::ClassRegistry(const QString& filePath) : m_path(filePath) {}

bool ClassRegistry::load(QString* error) {
    // Clearing first means a failed load leaves an empty registry, not the previous contents.
    m_keys.clear();
    QFile file(m_path);
    // A missing file is not an error: the registry starts empty and the first save creates the
    // file.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Anything other than a JSON object at the top level fails the load, unparsable text included.
    if (!doc.isObject()) {
        *error = QStringLiteral("%1: %2").arg(m_path, parseError.errorString());
        return false;
    }
    const QJsonObject root = doc.object();
    // Each top-level member is a key path. A member that is not an object becomes a key with no
    // values, and a value that is not a string reads as an empty string.
    for (auto key = root.begin(); key != root.end(); ++key) {
        Values values;
        const QJsonObject stored = key.value().toObject();
        for (auto v = stored.begin(); v != stored.end(); ++v)
            values.insert(v.key(), v.value().toString());
        // Keys are inserted as spelled in the file, so two spellings that differ only in case are
        // both kept.
        m_keys.insert(key.key(), values);
    }
    return true;
}

bool ClassRegistry::save(QString* error) const {
    QJsonObject root;
    for (auto key = m_keys.begin(); key != m_keys.end(); ++key) {
        QJsonObject values;
        for (auto v = key->begin(); v != key->end(); ++v)
            values.insert(v.key(), v.value());
        root.insert(key.key(), values);
    }
    // Creates the registry's folder on the first save; if that fails, QSaveFile's open reports it
    // below.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old registry file in place.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        return false;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!file.commit()) {
        *error = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        return false;
    }
    return true;
}

QString ClassRegistry::findKey(const QString& key) const {
    // This is a linear scan because QMap orders keys case-sensitively and its own lookup cannot
    // match without case. For example, "clsid\{ab}" finds a stored "CLSID\{AB}" and returns that
    // stored spelling.
    for (auto it = m_keys.begin(); it != m_keys.end(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return {};
}

void ClassRegistry::createKey(const QString& key) {
    // A key is added only when no key matches in any case, so the first spelling is the one that
    // stays.
    if (findKey(key).isEmpty())
        m_keys.insert(key, {});
}

void ClassRegistry::setValue(const QString& key, const QString& name, const QString& data) {
    createKey(key);
    // After createKey, findKey cannot return empty, so this reference is to the stored entry.
    Values& values = m_keys[findKey(key)];
    for (auto it = values.begin(); it != values.end(); ++it) {
        // A value whose name matches in any case is overwritten and keeps its stored name
        // spelling.
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            it.value() = data;
            return;
        }
    }
    values.insert(name, data);
}

bool ClassRegistry::hasKey(const QString& key) const {
    return !findKey(key).isEmpty();
}

std::optional<QString> ClassRegistry::value(const QString& key, const QString& name) const {
    const QString stored = findKey(key);
    if (stored.isEmpty())
        return std::nullopt;
    const Values& values = m_keys[stored];
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return std::nullopt;
}

bool ClassRegistry::removeKey(const QString& key) {
    // The prefix ends in a backslash, so removing "CLSID\{A}" also removes
    // "CLSID\{A}\LocalServer32" but not "CLSID\{AB}".
    const QString prefix = key + QLatin1Char('\\');
    bool removed = false;
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0 ||
            it.key().startsWith(prefix, Qt::CaseInsensitive)) {
            // erase returns the following iterator, so the loop advances by itself only when
            // nothing was removed.
            it = m_keys.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

bool ClassRegistry::removeValue(const QString& key, const QString& name) {
    const QString stored = findKey(key);
    if (stored.isEmpty())
        return false;
    Values& values = m_keys[stored];
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            values.erase(it);
            return true;
        }
    }
    return false;
}

QStringList ClassRegistry::keys() const {
    // Stored spellings, in QMap's case-sensitive order.
    return m_keys.keys();
}

ClassRegistryLock::ClassRegistryLock(const ClassRegistry& registry)
    : m_file(registry.filePath() + QStringLiteral(".lock")) {
    // The lock file sits beside the registry file, so the folder must exist before the registry
    // has ever been saved.
    QDir().mkpath(QFileInfo(registry.filePath()).absolutePath());
    // Waits up to five seconds for another holder. The outcome is not kept here; callers ask
    // isLocked. QLockFile releases the lock when this object is destroyed.
    m_file.tryLock(5000);
}

} // namespace Platform
