#pragma once
// The pictures of the lists that show one beside the grid (goods, vehicles): the fixture's server serves a
// folder through the picture transfer, a JPEG is written there, a list shows it on a right click and a
// box stores a chosen file on the server. The checks return at the first failure; a caller that goes on
// asks QTest::currentTestFailed().

#include "svr/picturetransfer.h"
#include "tests/masterdata/masterfixture.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

// Serves the files below `root` and writes a `size` picture of one `colour` as `root`/pic/`name`; returns
// its JPEG bytes, or nothing when it could not be written. The main window's session starts again, since
// a session gets its transfer row when it starts.
inline QByteArray servePicture(MasterFixture& fx, const QString& root, QSize size, QColor colour,
                               const QString& name) {
    if (!QDir(root).mkpath(QStringLiteral("pic")))
        return {};
    Sedran::installPictureTransfer(fx.server->host(), Sedran::PictureStore(root));
    fx.form->SocketConnection1->Close();
    fx.form->SocketConnection1->Open();
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    QFile file(QDir(root).filePath(QStringLiteral("pic/") + name));
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
        return {};
    return jpeg;
}

// The row whose `column` is `withPicture` shows its picture at `size` in place of the hint (the list is
// saved as the screenshot `shot`); the row `without` shows the hint again.
template <class List>
void checkRightClickPicture(List& list, const QString& column, const QString& withPicture, QSize size,
                            const QString& without, const QString& shot) {
    QVERIFY(list.ClientDataSet1->Locate(column, withPicture));
    list.Button3Click();
    QVERIFY(!list.Image1->isHidden());
    QVERIFY(list.Label1->isHidden());
    QCOMPARE(list.Image1->pixmap().size(), size);
    list.grab().save(shot);
    QVERIFY(list.ClientDataSet1->Locate(column, without));
    list.Button3Click();
    QVERIFY(list.Image1->isHidden());
    QCOMPARE(list.Label1->text(), QStringLiteral("右键显示图片"));
}

// The box stores the picture `jpeg`, written as the local file `name` in `local`, on the server below
// `root` at the file's own path, and shows that path as its 图片路径.
template <class Box>
void checkPictureStored(Box& box, const QTemporaryDir& local, const QString& name, const QByteArray& jpeg,
                        const QString& root) {
    const QString file = local.filePath(name);
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(jpeg);
    out.close();
    box.StorePictureFile(file);
    QCOMPARE(box.InputText(QStringLiteral("图片路径")), file);
    QFile stored(root + file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), jpeg);
}
