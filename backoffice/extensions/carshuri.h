#pragma once
// Unit Carshuri: TForm56 "车辆资料输入", the vehicle box (RecordInputBox) on the list's dataset: blank add
// (1), copy add (10) and edit (2) of every column of a vehicle. A plate and an owner are required and a
// plate is stored once; the thirteen dates read 1899-12-30 until someone sets them; 打开 hands a picture
// file to the server and keeps its path.

#include "backoffice/listwindows/recordinputbox.h"

#include <memory>

namespace Kavrel {

class PictureTransfer;

class TForm56 : public RecordInputBox {
    Q_OBJECT
public:
    explicit TForm56(const BoxTarget& target);
    ~TForm56() override;

    QPushButton* BitBtn4;      // 确定[F6], "新增" while adding
    QPushButton* BitBtn3;      // 取消
    QPushButton* BitBtn1;      // 上一记录
    QPushButton* BitBtn2;      // 下一记录
    QPushButton* SpeedButton2; // 打开

public slots:
    bool BitBtn4Click() { return Save(); }
    void SpeedButton2Click(); // choose a picture file and store it
    // Stores the picture file on the server and puts its path in 图片路径; throws DataError when it is no
    // picture or is refused.
    void StorePictureFile(const QString& file);

protected:
    QString ShownText(const BoxInput& input, const Platform::Field& field) const override;

private:
    std::unique_ptr<PictureTransfer> m_pictures;
};

RecordBoxConfig CarBoxConfig();

} // namespace Kavrel
