#pragma once
// The client half of picture transfer: the session's transfer row of tupian on DataSetProvider37 asks
// the server for the picture file at a path ("999" in 编号) or carries a picture for the server to store.
// Pictures are decoded in memory; nothing is written on the client's disk. A window that may only look
// still fetches pictures: the row that asks for one stores nothing.

#include "rules/providers/catalogue.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Kavrel {

// The picture in the bytes; throws DataError "所选文件不是图片文件" when they hold none.
QImage DecodePicture(const QByteArray& bytes);

// The picture made to fit the box (kept as it is when it fits); the proportions stay.
QImage ScaledForDisplay(const QImage& picture, const QSize& box);

// A local picture file's bytes; throws DataError when it cannot be read or is no picture.
QByteArray ReadPictureFile(const QString& file);

class PictureTransfer {
public:
    explicit PictureTransfer(Platform::AppServer* server);
    ~PictureTransfer();

    // The bytes of the picture file at the server's path; throws DataError when the server cannot
    // read it.
    QByteArray Fetch(const QString& path);
    // Asks the server to keep the picture at the path (an existing file there stays as it is).
    void Store(const QString& path, const QByteArray& picture);
    // Hands a local picture file to the server under its full path, which it returns; throws DataError
    // when the file cannot be read, is no picture or is refused.
    QString StoreFile(const QString& file);

private:
    static void Send(Platform::ClientDataSet& slot, const QString& code, const QString& path,
                     const QByteArray* picture);

    std::unique_ptr<Platform::ClientDataSet> m_slot;   // stores
    std::unique_ptr<Platform::ClientDataSet> m_reader; // fetches, through a view-only server's connection
};

} // namespace Kavrel
