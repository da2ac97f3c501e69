#include "backoffice/masterdata/goods/picturetransfer.h"

#include "platform/dataset/clientdataset.h"

#include <QFile>
#include <QFileInfo>

namespace Kavrel {

using namespace Platform;
using namespace Qt::StringLiterals;

QImage DecodePicture(const QByteArray& bytes) {
    QImage picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes))
        throw DataError(u"所选文件不是图片文件"_s);
    return picture;
}

QImage ScaledForDisplay(const QImage& picture, const QSize& box) {
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QByteArray ReadPictureFile(const QString& file) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        throw DataError(u"无法读取文件 %1"_s.arg(file));
    const QByteArray bytes = input.readAll();
    DecodePicture(bytes);
    return bytes;
}

PictureTransfer::PictureTransfer(AppServer* server) : m_slot(std::make_unique<ClientDataSet>()) {
    m_slot->SetRemoteServer(server);
    m_slot->ProviderName = Rules::Providers::kPicture;
    m_slot->CommandText = u"select * from tupian"_s;
    m_slot->AddField(u"编号"_s, FieldType::Text, 10);
    m_slot->AddField(u"名称"_s, FieldType::Text, 50);
    m_slot->AddField(u"路径"_s, FieldType::Text, 100);
    m_slot->AddField(u"图片"_s, FieldType::Blob);
}

PictureTransfer::~PictureTransfer() = default;

void PictureTransfer::Send(const QString& code, const QString& path, const QByteArray* picture) {
    m_slot->Close();
    m_slot->Open();
    if (m_slot->IsEmpty())
        m_slot->Append();
    else
        m_slot->Edit();
    m_slot->FieldByName(u"编号"_s)->SetAsString(code);
    m_slot->FieldByName(u"路径"_s)->SetAsString(path);
    if (picture)
        m_slot->FieldByName(u"图片"_s)->SetValue(*picture);
    m_slot->Post();
    if (m_slot->ApplyUpdates(-1) > 0)
        throw DataError(m_slot->UpdateErrors().first().message);
}

QByteArray PictureTransfer::Fetch(const QString& path) {
    Send(u"999"_s, path, nullptr);
    m_slot->Close();
    m_slot->Open();
    return m_slot->FieldByName(u"图片"_s)->AsBytes();
}

void PictureTransfer::Store(const QString& path, const QByteArray& picture) {
    Send(QString(), path, &picture);
}

QString PictureTransfer::StoreFile(const QString& file) {
    const QByteArray bytes = ReadPictureFile(file);
    const QString path = QFileInfo(file).absoluteFilePath();
    Store(path, bytes);
    return path;
}

} // namespace Kavrel
