#pragma once
// The picture files that clients show and store through the transfer row, confined to one folder.
// A client's path maps to a file under that root: "d:\pic\a.jpg" and "/pic/a.jpg" both to <root>/pic/a.jpg,
// a path already inside the root to itself. ".." and links that lead out of the root are refused.

#include <QByteArray>
#include <QString>

namespace Sedran {

class PictureStore {
public:
    explicit PictureStore(const QString& root);

    QString root() const { return m_root; }

    // The file under the root for a client's path; throws Platform::DataError when the path is empty or
    // leaves the root.
    QString resolve(const QString& clientPath) const;

    // The bytes of the picture file; throws Platform::DataError when it cannot be read.
    QByteArray load(const QString& clientPath) const;

    // Writes a new picture file, with its folders under the root; a file that exists already is left as it
    // is. Throws Platform::DataError when there are no bytes or the folder or file cannot be created.
    void store(const QString& clientPath, const QByteArray& bytes) const;

private:
    void checkInsideRoot(const QString& clientPath, const QString& file) const;

    QString m_root;
};

} // namespace Sedran
