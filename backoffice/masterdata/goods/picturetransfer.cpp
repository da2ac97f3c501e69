/*
 * Client side of the picture exchange: two transfer rows of tupian on the picture provider, one on
 * the session's server for storing and one on the ReadingServer of it for fetching. Every request
 * goes through Send, which reopens the row, writes 编号, 路径 and optionally the picture bytes, posts
 * and applies at once. Fetch then reopens the reader to read back the 图片 value the server put in
 * the row. Decoding and scaling work on memory only.
 */
#include "backoffice/masterdata/goods/picturetransfer.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"

#include <QFile>
#include <QFileInfo>

namespace Kavrel {

using namespace Platform;
using namespace Qt::StringLiterals;

QImage DecodePicture(const QByteArray& bytes) {
    QImage picture;
    // Empty bytes and bytes that do not decode both raise the same DataError.
    if (bytes.isEmpty() || !picture.loadFromData(bytes))
        throw DataError(u"所选文件不是图片文件"_s);
    return picture;
}

QImage ScaledForDisplay(const QImage& picture, const QSize& box) {
    // Only shrinks: 600x300 into a 480 box becomes 480x240, while 300x200 is returned unchanged.
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QByteArray ReadPictureFile(const QString& file) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        throw DataError(u"无法读取文件 %1"_s.arg(file));
    const QByteArray bytes = input.readAll();
    // Decoded only to check; the image is dropped, and a throw means no bytes are returned.
    DecodePicture(bytes);
    return bytes;
}

namespace {

std::unique_ptr<ClientDataSet> transferRow(AppServer* server) {
    auto slot = std::make_unique<ClientDataSet>();
    slot->SetRemoteServer(server);
    slot->ProviderName = Rules::Providers::kPicture;
    slot->CommandText = u"select * from tupian"_s;
    slot->AddField(u"编号"_s, FieldType::Text, 10);
    slot->AddField(u"名称"_s, FieldType::Text, 50);
    slot->AddField(u"路径"_s, FieldType::Text, 100);
    slot->AddField(u"图片"_s, FieldType::Blob);
    return slot;
}

} // namespace

PictureTransfer::PictureTransfer(AppServer* server)
    : m_slot(transferRow(server)), m_reader(transferRow(ReadingServer(server))) {}

PictureTransfer::~PictureTransfer() = default;

void PictureTransfer::Send(ClientDataSet& slot, const QString& code, const QString& path,
                           const QByteArray* picture) {
    // Closing and reopening first makes the row show the server's current state before it is
    // edited.
    slot.Close();
    slot.Open();
    // An empty result gets a new row; otherwise the current row is overwritten.
    if (slot.IsEmpty())
        slot.Append();
    else
        slot.Edit();
    slot.FieldByName(u"编号"_s)->SetAsString(code);
    slot.FieldByName(u"路径"_s)->SetAsString(path);
    if (picture)
        slot.FieldByName(u"图片"_s)->SetValue(*picture);
    slot.Post();
    // Any error count above zero throws with the first error's message.
    if (slot.ApplyUpdates(-1) > 0)
        throw DataError(slot.UpdateErrors().first().message);
}

QByteArray PictureTransfer::Fetch(const QString& path) {
    // Code "999" with no picture bytes makes the row a request for the file at the path.
    Send(*m_reader, u"999"_s, path, nullptr);
    m_reader->Close();
    m_reader->Open();
    return m_reader->FieldByName(u"图片"_s)->AsBytes();
}

void PictureTransfer::Store(const QString& path, const QByteArray& picture) {
    Send(*m_slot, QString(), path, &picture);
}

QString PictureTransfer::StoreFile(const QString& file) {
    const QByteArray bytes = ReadPictureFile(file);
    // The absolute path is what the server receives and what the caller gets back; a relative name
    // is resolved against the current directory.
    const QString path = QFileInfo(file).absoluteFilePath();
    Store(path, bytes);
    return path;
}

} // namespace Kavrel
