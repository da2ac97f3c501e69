/*
 * Reads, edits and writes an INI file as a list of its raw text lines, so comments, blank lines
 * and order are kept. load decodes the file as UTF-8, falls back to GBK, and remembers which
 * encoding it used so that save can write the same one back. Section and key lookups are
 * case-insensitive and scan the lines. setValue rewrites an existing line or inserts a new one.
 * The static helpers wrap load, value, setValue and save for one-off access.
 */
#include "platform/settings/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace Platform {

namespace {

bool isSectionHeader(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(u'[') && t.endsWith(u']');
}

QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    return t.mid(1, t.size() - 2).trimmed();
}

bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path) {}

bool IniFile::load() {
    m_lines.clear();
    m_gbk = false;
    QFile file(m_path);
    // A missing file counts as loaded and empty, so setValue and save can create it.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 byte sequence switches to a GBK decode of the whole file.
    if (utf8.hasError()) {
        QStringDecoder gbk("GBK");
        text = gbk.decode(bytes);
        m_gbk = true;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // For example, "a=1\r\n" splits into "a=1\r" and "", becomes "a=1", and loses the empty last
    // entry, so save's trailing newline restores the file exactly.
    m_lines = text.split(u'\n');
    for (QString& line : m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    return true;
}

bool IniFile::save() const {
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Lines are rejoined with '\n' only, so a CRLF file is written back with LF endings.
    const QString text = m_lines.join(u'\n') + u'\n';
    QByteArray bytes = text.toUtf8();
    if (m_gbk) {
        // A value that GBK cannot hold turns the whole file into UTF-8, which every reader accepts too.
        QStringEncoder gbk("GBK");
        const QByteArray gbkBytes = gbk.encode(text);
        if (!gbk.hasError())
            bytes = gbkBytes;
    }
    // A short write returns without committing, so QSaveFile leaves the existing file in place.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

// Returns the index of the first header whose trimmed name matches, or -1.
qsizetype IniFile::findSection(const QString& section) const {
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (isSectionHeader(m_lines[i]) && sectionName(m_lines[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype IniFile::findKey(qsizetype sectionLine, const QString& key) const {
    // Searches only until the next section header; eq > 0 skips lines that begin with '=', and
    // comment lines are skipped even when they contain '='.
    for (qsizetype i = sectionLine + 1; i < m_lines.size() && !isSectionHeader(m_lines[i]); ++i) {
        const QString& line = m_lines[i];
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && !isComment(line) && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const qsizetype sectionLine = findSection(section);
    const qsizetype keyLine = sectionLine < 0 ? -1 : findKey(sectionLine, key);
    if (keyLine < 0)
        return fallback;
    const QString& line = m_lines[keyLine];
    const QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    // A key with an empty value is treated as absent and yields the fallback.
    return value.isEmpty() ? fallback : value;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QString entry = key + u'=' + value;
    qsizetype sectionLine = findSection(section);
    if (sectionLine < 0) {
        // A new section goes at the end, with one blank separator line unless the file is empty or
        // already ends in a blank line.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section + u']');
        m_lines.append(entry);
        return;
    }
    const qsizetype keyLine = findKey(sectionLine, key);
    if (keyLine >= 0) {
        // The whole line is replaced, so spacing around '=' and any inline text after the old
        // value are lost.
        m_lines[keyLine] = entry;
        return;
    }
    // After the section's last entry, before the blank lines that separate it from the next one.
    qsizetype insertAt = sectionLine + 1;
    // For example, with lines "[a]", "x=1", "", "[b]", insertAt ends at 2, so the new entry goes
    // before the blank line.
    for (qsizetype i = sectionLine + 1; i < m_lines.size() && !isSectionHeader(m_lines[i]); ++i) {
        if (!m_lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, entry);
}

QString IniFile::readValue(const QString& path, const QString& section, const QString& key) {
    IniFile ini(path);
    // An unreadable file gives an empty string.
    return ini.load() ? ini.value(section, key) : QString();
}

bool IniFile::storeValue(const QString& path, const QString& section, const QString& key,
                         const QString& value) {
    IniFile ini(path);
    // A file that exists but cannot be read is not overwritten.
    if (!ini.load())
        return false;
    ini.setValue(section, key, value);
    return ini.save();
}

} // namespace Platform
