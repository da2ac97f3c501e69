#pragma once
// Unit Wupinshuri: TForm8 "商品资料输入框", the goods box: add (1), copy-add (10) and edit (2) of one goods
// item with its extra units (the grid "多单位设置(F8删除)") and its picture. The inputs, the Enter chain,
// the checks, navigation and the pinyin code come from RecordInputBox; after the checks the goods save of
// goodssave.h stores the unit rows, the goods row and the procedure's "base" call in one transaction.

#include "backoffice/listwindows/recordinputbox.h"

class QLabel;
class QPushButton;

namespace Platform {
class DBGrid;
}

namespace Kavrel {

class PictureTransfer;

class TForm8 : public RecordInputBox {
    Q_OBJECT
public:
    explicit TForm8(const BoxTarget& target);
    ~TForm8() override;

    Platform::ClientDataSet* ClientDataSet2; // the extra units
    Platform::DBGrid* DBGrid1;
    QPushButton* SpeedButton1; // ">" / "<"
    QPushButton* SpeedButton2; // 打开
    QLabel* Image1;

public slots:
    bool BitBtn4Click() { return Save(); } // 确定[F6] / 新增
    void SpeedButton1Click();              // the picture panel
    void SpeedButton2Click();              // choose and store a picture
    void SpeedButton3Click();              // fetch the picture of 图片路径
    // Stores the picture file and shows it; throws DataError when it is no picture or is refused.
    void StorePictureFile(const QString& file);

protected:
    bool Store() override;
    bool Modified() const override;        // the unit rows too
    bool KeyDown(QKeyEvent& key) override; // F8 deletes a unit row

private:
    void LoadUnits();
    void DeleteUnitRow();
    void ShowPicture(const QByteArray& bytes);

    std::unique_ptr<PictureTransfer> m_pictures;
};

} // namespace Kavrel
