/*
 * Maps a path a client sends onto a file inside one picture folder, then reads or writes that
 * file. resolve() turns backslashes into slashes, drops a drive letter and a leading copy of the
 * root, refuses "..", and joins what remains onto the root. checkInsideRoot() then checks the
 * deepest part that exists, links followed, against the root's real path. load() reads an existing
 * file; store() only adds new files and never overwrites one. Failures throw DataError with a
 * message for the client.
 */
#include "svr/picturestore.h"

#include "platform/dataset/dataerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Sedran {

using Platform::DataError;

namespace {

// The added slash keeps a sibling folder out: with root "/pics", "/pics2/a.jpg" is not inside.
bool isInside(const QString& path, const QString& root) {
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

PictureStore::PictureStore(const QString& root)
    : m_root(QDir::cleanPath(QFileInfo(root).absoluteFilePath())) {}

QString PictureStore::resolve(const QString& clientPath) const {
    QString path = clientPath.trimmed();
    if (path.isEmpty())
        throw DataError(QStringLiteral("图片路径为空"));
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With root "/pics", "C:\pics\a.jpg" becomes "/pics/a.jpg" here, then "/a.jpg" once the root
    // prefix is cut below.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    path.remove(drive);
    if (path.startsWith(m_root + QLatin1Char('/')))
        path = path.mid(m_root.size());

    QStringList parts;
    // Empty parts from doubled slashes are skipped, so "a//b.jpg" is read as "a/b.jpg".
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            throw DataError(QStringLiteral("图片路径 \"%1\" 超出了图片文件夹, 已拒绝").arg(clientPath));
        if (part != QLatin1String("."))
            parts << part;
    }
    if (parts.isEmpty())
        throw DataError(QStringLiteral("图片路径 \"%1\" 没有文件名").arg(clientPath));
    const QString file = m_root + QLatin1Char('/') + parts.join(QLatin1Char('/'));
    checkInsideRoot(clientPath, file);
    return file;
}

void PictureStore::checkInsideRoot(const QString& clientPath, const QString& file) const {
    const QString realRoot = QFileInfo(m_root).canonicalFilePath();
    if (realRoot.isEmpty())
        throw DataError(QStringLiteral("图片文件夹 \"%1\" 不存在").arg(m_root));
    // The deepest part of the path that exists decides where a link leads.
    QString existing = file;
    // Climbs from the file toward the root until some part exists, never above the root's own
    // length.
    while (!QFileInfo::exists(existing) && existing.size() > m_root.size()) {
        if (QFileInfo(existing).isSymLink()) // a dangling link could be created through
            throw DataError(QStringLiteral("图片路径 \"%1\" 指向图片文件夹之外, 已拒绝").arg(clientPath));
        existing = QFileInfo(existing).path();
    }
    if (!isInside(QFileInfo(existing).canonicalFilePath(), realRoot))
        throw DataError(QStringLiteral("图片路径 \"%1\" 指向图片文件夹之外, 已拒绝").arg(clientPath));
}

QByteArray PictureStore::load(const QString& clientPath) const {
    QFile file(resolve(clientPath));
    if (!QFileInfo(file.fileName()).isFile())
        throw DataError(QStringLiteral("无法打开图片文件 \"%1\": 文件不存在").arg(clientPath));
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("无法打开图片文件 \"%1\": %2").arg(clientPath, file.errorString()));
    return file.readAll();
}

void PictureStore::store(const QString& clientPath, const QByteArray& bytes) const {
    const QString path = resolve(clientPath);
    // A file or link already there, even a dangling one, is left untouched.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return;
    if (bytes.isEmpty())
        throw DataError(QStringLiteral("没有要保存到 \"%1\" 的图片数据").arg(clientPath));
    // A client names the file it picked on its own machine, so its folders rarely exist under the root yet;
    // resolve() has checked that every existing part of the path stays inside the root.
    const QString folder = QFileInfo(path).path();
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw DataError(QStringLiteral("无法创建图片文件夹 \"%1\"").arg(clientPath));
    QFile file(path);
    // NewOnly fails if another writer created the file between the check above and this open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (QFileInfo::exists(path))
            return; // another client stored it first
        throw DataError(QStringLiteral("无法创建图片文件 \"%1\": %2").arg(clientPath, file.errorString()));
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        // The partial file is removed; otherwise a later store would find it existing and keep it.
        file.remove();
        throw DataError(QStringLiteral("无法写入图片文件 \"%1\": %2").arg(clientPath, reason));
    }
}

} // namespace Sedran
