#pragma once
// The class registry: the keys and values that a COM-style server registers for its class, kept in one
// JSON file in place of the system registry. Key paths use backslashes ("CLSID\{...}\LocalServer32") and
// are compared without regard to case, like registry keys; the value name "" is a key's default value.

#include <QLockFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

class ClassRegistry {
public:
    // KV_CLASS_REGISTRY when set, otherwise "kv/classes.json" in the user's configuration folder.
    static QString defaultPath();

    explicit ClassRegistry(const QString& filePath = defaultPath());

    QString filePath() const { return m_path; }

    // Reads the file; a missing file is an empty registry. On failure returns false and sets error.
    bool load(QString* error);
    // Writes the file atomically, creating its folder. On failure returns false and sets error.
    bool save(QString* error) const;

    void createKey(const QString& key);
    void setValue(const QString& key, const QString& name, const QString& data); // creates the key
    bool hasKey(const QString& key) const;
    std::optional<QString> value(const QString& key, const QString& name) const;
    // Removes the key with all its subkeys; returns whether anything was there.
    bool removeKey(const QString& key);
    bool removeValue(const QString& key, const QString& name);
    QStringList keys() const; // as written, sorted

private:
    using Values = QMap<QString, QString>;
    QString findKey(const QString& key) const; // the stored spelling, or empty

    QString m_path;
    QMap<QString, Values> m_keys;
};

// Takes the registry's file lock for a read-modify-write; several servers may register at once.
class ClassRegistryLock {
public:
    explicit ClassRegistryLock(const ClassRegistry& registry);
    bool isLocked() const { return m_file.isLocked(); }

private:
    QLockFile m_file;
};

} // namespace Platform
