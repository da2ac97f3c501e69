#pragma once
// Unit Wupinshuri: TForm8 "商品资料输入框", the goods box: add (1), copy-add (10) and edit (2) of one goods
// item with its extra units (the grid "多单位设置(F8删除)") and its picture. The inputs, the Enter chain,
// navigation and the pinyin code come from RecordInputBox; the save is the goods save of goodssave.h.

#include "backoffice/masterdata/common/recordinputbox.h"

class QLabel;
class QPushButton;

namespace Platform {
class DBGrid;
}

namespace Kavrel {

class PictureTransfer;
class TForm7;

class TForm8 : public RecordInputBox {
    Q_OBJECT
public:
    explicit TForm8(TForm7* list);
    ~TForm8() override;

    Platform::ClientDataSet* ClientDataSet2; // the extra units
    Platform::DBGrid* DBGrid1;
    QPushButton* SpeedButton1; // ">" / "<"
    QPushButton* SpeedButton2; // 打开
    QLabel* Image1;

    bool Save() override { return BitBtn4Click(); }

public slots:
    bool BitBtn4Click();      // 确定[F6] / 新增
    void SpeedButton1Click(); // the picture panel
    void SpeedButton2Click(); // choose and store a picture
    void SpeedButton3Click(); // fetch the picture of 图片路径
    // Stores the picture file and shows it; throws DataError when it is no picture or is refused.
    void StorePictureFile(const QString& file);

private:
    void LoadUnits();
    void DeleteUnitRow();
    void AfterSave();
    void ShowPicture(const QByteArray& bytes);

    std::unique_ptr<PictureTransfer> m_pictures;
};

} // namespace Kavrel
