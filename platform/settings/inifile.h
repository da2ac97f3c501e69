#pragma once
// A settings file in the INI form that the programs share with people who edit it by hand: read as
// UTF-8 and, when that fails, as GBK; written back in the encoding it was read in, with every line
// that is not touched kept as it stood.

#include <QString>
#include <QStringList>

namespace Platform {

class IniFile {
public:
    explicit IniFile(const QString& path);

    // Reads the file; a missing file is an empty one. Returns false only when it exists but cannot be read.
    bool load();
    // Writes the file atomically; false when it cannot be written.
    bool save() const;

    // Sections and keys match without regard to case, as in the settings files of the old system.
    // The fallback when the key is missing or empty.
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    // One value read from a file ("" when the file is missing or cannot be read, or the key is absent).
    static QString readValue(const QString& path, const QString& section, const QString& key);
    // One value stored into a file, which is created with its section when missing. A file that exists but
    // cannot be read is left as it is: its other lines would be lost. False when nothing was stored.
    static bool storeValue(const QString& path, const QString& section, const QString& key,
                           const QString& value);

private:
    qsizetype findSection(const QString& section) const; // line index of the header, -1 when absent
    qsizetype findKey(qsizetype sectionLine, const QString& key) const;

    QString m_path;
    QStringList m_lines;
    bool m_gbk = false;
};

} // namespace Platform
