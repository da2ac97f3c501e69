/*
 * Copies a picture folder's tree, file by file, into a new folder that only its owner may use.
 */
#include "svr/setup/picturecopy.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace Sedran::Setup {

QString copyPictures(const QString& root, const QString& copy) {
    QDir target;
    // mkdir fails on a folder that exists, so a leftover copy is never merged into.
    if (!target.mkdir(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QStringLiteral("无法建立文件夹“%1” / cannot create the folder").arg(copy);
    if (!QFileInfo(root).isDir())
        return {};
    const QDir from(root);
    QDirIterator files(root,
                       QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo item = files.nextFileInfo();
        // The path relative to root is placed under copy: root/a/b.jpg becomes copy/a/b.jpg.
        const QString to = QDir(copy).filePath(from.relativeFilePath(item.filePath()));
        // mkpath succeeds on a folder that exists, so making each file's parent folder is harmless
        // and covers any order of entries.
        const QString folder = item.isDir() ? to : QFileInfo(to).path();
        if (!target.mkpath(folder))
            return QStringLiteral("无法建立文件夹“%1” / cannot create the folder").arg(folder);
        if (item.isFile() && !QFile::copy(item.filePath(), to))
            return QStringLiteral("无法复制图片“%1” / cannot copy the picture").arg(item.filePath());
    }
    return {};
}

} // namespace Sedran::Setup
